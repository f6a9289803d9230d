// Provedor abstrato de certificados e resumos do motor fiscal.
#pragma once

#include "fiscal/foundation/TDFeSSL.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class QIODevice;
struct x509_st;
struct evp_pkey_st;

/// Certificado, chave e cadeia (objetos do OpenSSL, do provedor) que o transporte apresenta ao
/// servidor. Vazio quando o provedor não tem um contexto próprio: o transporte usa então os
/// dados PKCS#12 com a senha.
struct TContextoCertificado
{
    x509_st* Certificado = nullptr;
    evp_pkey_st* Chave = nullptr;
    QList<x509_st*> Cadeia;
};

/// Base dos provedores de certificado (OpenSSL, token PKCS#11). As operações não oferecidas
/// lançam EDIDuDFeException com o nome da classe.
class TDFeSSLCryptClass
{
public:
    explicit TDFeSSLCryptClass(TDFeSSL& ADFeSSL);
    virtual ~TDFeSSLCryptClass();
    TDFeSSLCryptClass(const TDFeSSLCryptClass&) = delete;
    TDFeSSLCryptClass& operator=(const TDFeSSLCryptClass&) = delete;

    virtual QString NomeClasse() const { return QStringLiteral("TDFeSSLCryptClass"); }

    /// Carrega o certificado pela primeira origem definida (URL, dados, arquivo, série).
    void CarregarCertificado();
    virtual TContextoCertificado ContextoCertificado();
    virtual QByteArray GetCertPFXData();
    virtual void CarregarCertificadoDeArquivoPFX();
    virtual void CarregarCertificadoDeURLPFX();
    virtual void CarregarCertificadoDeDadosPFX();
    virtual void CarregarCertificadoDeNumeroSerie();
    virtual void LerDadosCertificado();
    virtual void Clear();
    virtual QString Versao();
    /// Resumo da AStream (do início); com Assina, a assinatura RSA (PKCS #1 v1.5) dele.
    virtual QByteArray CalcHash(QIODevice& AStream, TSSLDgst Digest, bool Assina);
    virtual bool ValidarHash(QIODevice& AStream, TSSLDgst Digest, const QByteArray& Hash,
                             bool Assinado);
    virtual void DescarregarCertificado();
    virtual QString SelecionarCertificado();
    virtual void LerCertificadosStore();
    virtual bool CarregarCertificadoPublico(const QByteArray& DadosX509Base64);

    bool CertificadoLido() const { return FpCertificadoLido; }
    QByteArray CertPFXData() { return GetCertPFXData(); }
    QString CertNumeroSerie();
    QString CertIssuerName();
    QString CertCertificadora();
    QDateTime CertDataVenc();
    QString CertSubjectName();
    QString CertRazaoSocial();
    QString CertCNPJ();
    TSSLTipoCertificado CertTipo();
    TDadosCertificado& DadosCertificado() { return *FpDadosCertificado; }
    TListaCertificados& ListaCertificados() { return *FpListaCertificados; }

protected:
    [[noreturn]] void NaoSuportado(const char* Operacao) const;
    void CarregarSeNecessario();

    std::unique_ptr<TDadosCertificado> FpDadosCertificado;
    std::unique_ptr<TListaCertificados> FpListaCertificados;
    TDFeSSL& FpDFeSSL;
    bool FpCertificadoLido = false;
};
