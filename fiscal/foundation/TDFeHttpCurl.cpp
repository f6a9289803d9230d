/*
 * Sends a request over HTTPS for TDFeSSL through a TTransporteHttps. On each Execute it takes the
 * trust roots, timeout, minimum TLS version and proxy from the owning TDFeSSL. The client
 * certificate comes from the crypt class's loaded context or, when none is loaded, from its
 * PKCS#12 data with the password, and it is set only for the length of the call. The reply's
 * status, internal code, body and headers are copied back into the inherited fields.
 */
#include "fiscal/foundation/TDFeHttpCurl.h"

#include "fiscal/foundation/EDIDuDFeException.h"
#include "fiscal/foundation/TDFeSSLCryptClass.h"
#include "fiscal/foundation/TDFeOpenSSL.h"
#include "platform/net/TTransporteHttps.h"

#include <QFile>

#include <openssl/err.h>
#include <openssl/x509.h>

namespace {

/// Certificado e chave lidos dos dados PKCS#12, liberados no destrutor.
struct TCredencialPFX
{
    X509* Certificado = nullptr;
    EVP_PKEY* Chave = nullptr;
    QList<X509*> Cadeia;

    bool Ler(const QByteArray& Dados, const QByteArray& Senha)
    {
        return LerDadosPKCS12(Dados, Senha, Certificado, Chave, Cadeia);
    }
    // The destructor frees whatever Ler obtained, including when a throw leaves Execute early.
    ~TCredencialPFX() { LiberarCredencial(Certificado, Chave, Cadeia); }
};

} // namespace

TDFeHttpCurl::TDFeHttpCurl(TDFeSSL& ADFeSSL)
    : TDFeSSLHttpClass(ADFeSSL), FTransporte(std::make_unique<TTransporteHttps>())
{
    CarregarProvedoresOpenSSL();
}

TDFeHttpCurl::~TDFeHttpCurl() = default;

std::unique_ptr<TDFeSSLHttpClass> TDFeHttpCurl::NovaInstancia() const
{
    return std::make_unique<TDFeHttpCurl>(FpDFeSSL);
}

QString TDFeHttpCurl::GetLastErrorDesc() const
{
    return FTransporte->DescricaoErro();
}

void TDFeHttpCurl::Abortar()
{
    FTransporte->Abortar();
}

QList<QByteArray> AutoridadesFiscaisConfiaveis()
{
    // The list is built once per process from the Qt resource. If the resource cannot be opened,
    // it stays empty and only the other roots apply.
    static const QList<QByteArray> Autoridades = [] {
        QList<QByteArray> Lista;
        QFile Raiz(QStringLiteral(":/icp-brasil/ICP-Brasilv10.pem"));
        if (Raiz.open(QIODevice::ReadOnly))
            Lista.append(Raiz.readAll());
        return Lista;
    }();
    return Autoridades;
}

void TDFeHttpCurl::Execute()
{
    LimparResposta();
    TTransporteHttps& T = *FTransporte;
    T.ArquivoCA = FpDFeSSL.ArquivoCA();
    T.AutoridadesPEM = AutoridadesFiscaisConfiaveis();
    T.TimeOutMs = FpDFeSSL.TimeOut();
    // Only LT_TLSv1_3 raises the floor, and any other SSLType maps to TLS 1.2.
    T.VersaoMinima =
        FpDFeSSL.SSLType() == TSSLType::LT_TLSv1_3 ? TVersaoTLS::TLSv1_3 : TVersaoTLS::TLSv1_2;
    T.ProxyHost = FpDFeSSL.ProxyHost();
    T.ProxyPort = FpDFeSSL.ProxyPort();
    T.ProxyUser = FpDFeSSL.ProxyUser();
    T.ProxyPass = FpDFeSSL.ProxyPass();

    // PFX lives until the end of Execute, so the pointers handed to the transport stay valid
    // through the request.
    TCredencialPFX PFX;
    // The certificate is cleared before and after the request, so none from an earlier call, and
    // none pointing at freed PFX data, stays on the transport.
    T.LimparCertificadoCliente();
    if (FpDFeSSL.UseCertificateHTTP()) {
        const TContextoCertificado Contexto = FpDFeSSL.SSLCryptClass().ContextoCertificado();
        // A loaded certificate must come with its key. With no loaded certificate, the raw PKCS#12
        // data is parsed here instead, and no data means no client certificate is sent.
        if (Contexto.Certificado) {
            if (!Contexto.Chave)
                throw EDIDuDFeExceptionNoPrivateKey(
                    QStringLiteral("Falha ao localizar o Certificado com a Chave Privada."));
            T.DefinirCertificadoCliente(Contexto.Certificado, Contexto.Chave, Contexto.Cadeia);
        } else {
            const QByteArray Dados = FpDFeSSL.SSLCryptClass().CertPFXData();
            if (!Dados.isEmpty()) {
                if (!PFX.Ler(Dados, FpDFeSSL.Senha()))
                    throw EDIDuDFeException(QStringLiteral("Erro ao ler informações do "
                                                           "Certificado.\r\nProvavelmente a "
                                                           "senha está errada\r\n") +
                                            TextoUltimoErroOpenSSL());
                if (!PFX.Chave)
                    throw EDIDuDFeExceptionNoPrivateKey(
                        QStringLiteral("Falha ao localizar o Certificado com a Chave Privada."));
                T.DefinirCertificadoCliente(PFX.Certificado, PFX.Chave, PFX.Cadeia);
            }
        }
    }

    QStringList Cabecalhos;
    if (!MimeType.isEmpty())
        Cabecalhos.append(QStringLiteral("Content-Type: ") + MimeType);
    if (!SoapAction.isEmpty())
        Cabecalhos.append(QStringLiteral("SOAPAction: \"") + SoapAction + u'"');
    // Caller headers come after the generated Content-Type and SOAPAction.
    Cabecalhos += HeaderReq;

    T.Executar(Method.toLatin1(), URL, DataReq, Cabecalhos);
    T.LimparCertificadoCliente();
    HTTPResultCode = T.CodigoHttp();
    InternalErrorCode = T.CodigoInterno();
    DataResp = T.CorpoResposta();
    HeaderResp = T.CabecalhosResposta();
}
