// Provedor de certificados e resumos sobre o OpenSSL (arquivos A1 PKCS#12).
#pragma once

#include "fiscal/foundation/TDFeSSLCryptClass.h"

struct x509_st;
struct evp_pkey_st;

/// Lê o certificado A1 de dados PKCS#12 (arquivo, dados ou URL) e calcula e confere resumos e
/// assinaturas RSA com o OpenSSL. Não tem repositório: seleção, listagem e carga por número de
/// série não são oferecidas.
class TDFeOpenSSL : public TDFeSSLCryptClass
{
public:
    explicit TDFeOpenSSL(TDFeSSL& ADFeSSL);
    ~TDFeOpenSSL() override;

    QString NomeClasse() const override { return QStringLiteral("TDFeOpenSSL"); }
    TContextoCertificado ContextoCertificado() override;
    void CarregarCertificadoDeDadosPFX() override;
    void LerDadosCertificado() override;
    void Clear() override;
    QString Versao() override;
    QByteArray CalcHash(QIODevice& AStream, TSSLDgst Digest, bool Assina) override;
    bool ValidarHash(QIODevice& AStream, TSSLDgst Digest, const QByteArray& Hash,
                     bool Assinado) override;
    void DescarregarCertificado() override;
    bool CarregarCertificadoPublico(const QByteArray& DadosX509Base64) override;

    QString OpenSSLVersion();
    bool OpenSSLOldVersion();

    /// Preenche Dados a partir de um certificado X.509 (também usado pelo provedor de tokens).
    static void PreencherDadosCertificado(x509_st* Certificado, TDadosCertificado& Dados);
    /// Nome do resumo no OpenSSL ("md2", "md4", "md5", "rmd160", "sha", "sha1", ...).
    static QByteArray NomeDigest(TSSLDgst Digest);
    /// Resumo (ou, com Chave, assinatura RSA PKCS #1 v1.5) da AStream, lida do início.
    static QByteArray ResumirOuAssinar(QIODevice& AStream, TSSLDgst Digest, evp_pkey_st* Chave);
    /// Confere uma assinatura RSA com a chave pública do certificado (resultado 1 do OpenSSL).
    static bool ConferirAssinatura(QIODevice& AStream, TSSLDgst Digest, const QByteArray& Hash,
                                   x509_st* Certificado);

private:
    evp_pkey_st* FPrivKey = nullptr;
    x509_st* FCert = nullptr;
    QList<x509_st*> FCadeia;
    QString FVersion;
    bool FOldVersion = false;
};

/// Carrega (uma vez por processo) os provedores padrão e legado do OpenSSL: arquivos A1 antigos
/// usam RC2 e 3DES.
void CarregarProvedoresOpenSSL();
/// Lê dados PKCS#12 com a senha: o certificado do titular (o da chave ou, sem chave, o primeiro
/// que não é de autoridade), a chave (pode faltar) e os demais certificados. O chamador libera
/// o que recebe. Falso quando os dados não abrem ou não há certificado.
bool LerDadosPKCS12(const QByteArray& Dados, const QByteArray& Senha, x509_st*& Certificado,
                    evp_pkey_st*& Chave, QList<x509_st*>& Cadeia);
/// Libera certificado, chave e cadeia e deixa os três vazios.
void LiberarCredencial(x509_st*& Certificado, evp_pkey_st*& Chave, QList<x509_st*>& Cadeia);
/// Certificado X.509 do DER em Base64 (brancos ignorados); nulo quando não é um certificado.
x509_st* CertificadoDeBase64(const QByteArray& DadosX509Base64);
/// Libera um certificado lido por CertificadoDeBase64 (nulo é aceito).
void LiberarCertificado(x509_st* Certificado);
/// Verdadeiro quando o texto tem "BEGIN" e, depois, "END".
bool VerificarFormatoPEM(const QByteArray& Texto);
/// DER de um certificado ou chave em PEM; vazio quando o texto não é PEM.
QByteArray ConverterPEMParaDER(const QByteArray& Texto);
/// "Error: <código> - <texto>" do último erro do OpenSSL.
QString TextoUltimoErroOpenSSL();
