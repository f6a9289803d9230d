// Transporte das chamadas às autoridades: raízes confiadas, resposta limitada e a cópia do
// certificado legível só pelo dono.
#include "tests/support/ImpressaoQt.h"
#include "tests/support/TCertificadosTeste.h"
#include "tests/support/TPastaTemporaria.h"
#include "tests/support/TServidorSefazTeste.h"

#include "fiscal/foundation/TDFeHttpCurl.h"
#include "fiscal/foundation/TDFeSSL.h"
#include "platform/net/TTransporteHttps.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

TEST(TesteWebServicesTransporte, CadeiaSoPassaComARaizConfiada)
{
    TServidorSefazTeste Servidor(false);
    Servidor.Responder({200, "ok", "text/plain"});
    // Without AutoridadesPEM the test CA is not trusted, so the request fails and the body stays
    // empty. With the CA PEM set, the GET returns ok.
    for (const bool Confiada : {false, true}) {
        SCOPED_TRACE(Confiada);
        TTransporteHttps Transporte;
        if (Confiada)
            Transporte.AutoridadesPEM = {TCertificadosTeste::Instancia().CAPem()};
        const bool Ok = Transporte.Executar("GET", Servidor.URL(QStringLiteral("/")), {}, {});
        EXPECT_EQ(Ok, Confiada) << Transporte.DescricaoErro().toStdString();
        EXPECT_EQ(Transporte.CorpoResposta(), Confiada ? QByteArray("ok") : QByteArray());
    }
}

TEST(TesteWebServicesTransporte, RaizICPBrasilVaiNosRecursos)
{
    // The bundled list of trusted authorities must hold exactly one PEM certificate.
    const QList<QByteArray> Autoridades = AutoridadesFiscaisConfiaveis();
    ASSERT_EQ(Autoridades.size(), 1);
    // The memory BIO reads the PEM bytes in place. It is freed right after parsing and before the
    // certificate is used.
    BIO* Bio = BIO_new_mem_buf(Autoridades[0].constData(), int(Autoridades[0].size()));
    X509* Raiz = PEM_read_bio_X509(Bio, nullptr, nullptr, nullptr);
    BIO_free(Bio);
    ASSERT_NE(Raiz, nullptr);
    unsigned char Resumo[EVP_MAX_MD_SIZE];
    unsigned int Tamanho = 0;
    // Takes the SHA-256 fingerprint of the root and formats it as uppercase hex separated by
    // colons. It must equal the pinned value below.
    X509_digest(Raiz, EVP_sha256(), Resumo, &Tamanho);
    X509_free(Raiz);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(Resumo), int(Tamanho)).toHex(':').toUpper(),
              QByteArray("6E:0B:FF:06:9A:26:99:4C:15:DE:2C:48:88:CC:54:AF:84:88:2E:54:95:B7:FB:"
                         "F6:6B:E9:CC:FF:EC:74:89:F6"));
}

TEST(TesteWebServicesTransporte, RespostaAcimaDoLimiteTerminaComErro)
{
    TServidorSefazTeste Servidor(false);
    // A 3 MB body is sent against a 2 MB limit. The transfer must fail, report the limit in MB and
    // leave CorpoResposta empty.
    Servidor.Responder({200, QByteArray(3 * 1024 * 1024, 'x'), "text/plain"});
    TTransporteHttps Transporte;
    Transporte.AutoridadesPEM = {TCertificadosTeste::Instancia().CAPem()};
    Transporte.LimiteResposta = 2 * 1024 * 1024;
    EXPECT_FALSE(Transporte.Executar("GET", Servidor.URL(QStringLiteral("/")), {}, {}));
    EXPECT_EQ(Transporte.DescricaoErro(),
              QStringLiteral("Resposta do servidor maior que o limite de 2 MB"));
    EXPECT_TRUE(Transporte.CorpoResposta().isEmpty());

    // O limite padrão é generoso: dezenas de MB, não centenas.
    EXPECT_GE(TTransporteHttps().LimiteResposta, 32LL * 1024 * 1024);
    EXPECT_LE(TTransporteHttps().LimiteResposta, 128LL * 1024 * 1024);
}

TEST(TesteWebServicesTransporte, CopiaDoCertificadoSoParaODono)
{
    TPastaTemporaria Pasta;
    TServidorSefazTeste Servidor(false);
    TCertificadosTeste& Certificados = TCertificadosTeste::Instancia();
    // The test server serves the company PFX protected by password 1234. CarregarCertificado is
    // expected to download it from URLPFX and save it at ArquivoPFX.
    Servidor.Responder({200, Certificados.Empresa().PFX("1234"), "application/x-pkcs12"});
    const QString Copia = Pasta.Arquivo(QStringLiteral("empresa.pfx"));
    TDFeSSL SSL;
    SSL.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    SSL.SetSSLHttpLib(TSSLHttpLib::httpOpenSSL);
    SSL.SetArquivoCA(Certificados.ArquivoCA());
    SSL.SetSenha("1234");
    SSL.SetURLPFX(Servidor.URL(QStringLiteral("/certificado.pfx")));
    SSL.SetArquivoPFX(Copia);
    SSL.CarregarCertificado();
    ASSERT_TRUE(QFileInfo::exists(Copia));
    // Clearing the current user's read and write bits leaves only owner read and write. Group and
    // others must have no access to the saved copy.
    EXPECT_EQ(QFile::permissions(Copia) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
