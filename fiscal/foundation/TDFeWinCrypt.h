// Provedor de certificados do "repositório": tokens e cartões A3 (PKCS#11) e a pasta de A1.
#pragma once

#include "fiscal/foundation/TDFeSSLCryptClass.h"

#include <functional>

struct x509_st;
struct evp_pkey_st;

/// O provedor que as configurações "WINCRYPT" escolhem. O repositório de certificados é o
/// conjunto dos tokens e cartões A3 do módulo PKCS#11 (a senha do certificado é o PIN,
/// apresentado uma vez por certificado e execução) e, para A1 escolhidos por número de série,
/// os arquivos .pfx/.p12 da pasta Certificados do Orvi. Também importa dados PKCS#12.
class TDFeWinCrypt : public TDFeSSLCryptClass
{
public:
    /// Mostra a lista ao usuário e devolve o índice escolhido (-1: cancelado). A tela fica na
    /// camada de telas; o motor só conhece esta função.
    using TSelecaoCertificado = std::function<int(const TListaCertificados& Lista,
                                                  const QString& Titulo, const QString& Texto)>;
    static void DefinirSelecaoCertificado(TSelecaoCertificado Funcao);
    /// Números de série cujo PIN já foi apresentado nesta execução, cada um seguido de ",".
    static QString CertificadosComPIN();
    /// A pasta dos certificados A1 procurados por número de série.
    static QString PastaCertificados();

    explicit TDFeWinCrypt(TDFeSSL& ADFeSSL);
    ~TDFeWinCrypt() override;

    QString NomeClasse() const override { return QStringLiteral("TDFeWinCrypt"); }
    TContextoCertificado ContextoCertificado() override;
    QByteArray GetCertPFXData() override;
    void CarregarCertificadoDeDadosPFX() override;
    void CarregarCertificadoDeNumeroSerie() override;
    void LerDadosCertificado() override;
    QString Versao() override;
    QByteArray CalcHash(QIODevice& AStream, TSSLDgst Digest, bool Assina) override;
    bool ValidarHash(QIODevice& AStream, TSSLDgst Digest, const QByteArray& Hash,
                     bool Assinado) override;
    void DescarregarCertificado() override;
    QString SelecionarCertificado() override;
    void LerCertificadosStore() override;
    bool CarregarCertificadoPublico(const QByteArray& DadosX509Base64) override;

private:
    struct TToken;
    void LiberarCertificado();
    void ObterChaveDoToken();
    QString ModuloEfetivo() const;

    x509_st* FCert = nullptr;
    evp_pkey_st* FChave = nullptr;
    QList<x509_st*> FCadeia;
    /// Token do certificado carregado (nulo para A1).
    std::unique_ptr<TToken> FToken;
};
