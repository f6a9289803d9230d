// Testes do transporte HTTPS contra o serviço de teste em 127.0.0.1.
#include "platform/net/TTransporteHttps.h"

#include "tests/support/TCertificadosTeste.h"
#include "tests/support/TServidorSefazTeste.h"

#include <gtest/gtest.h>

#include <openssl/bio.h>
#include <openssl/pem.h>

namespace {

/// Certificado e chave de um TCertificadoGerado, em objetos do OpenSSL.
struct TCredencial
{
    // Both objects are owned by this struct and freed in the destructor.
    X509* Certificado = nullptr;
    EVP_PKEY* Chave = nullptr;
    explicit TCredencial(const TCertificadoGerado& Gerado)
    {
        // A length of -1 makes the BIO read up to the NUL; the PEM bytes of a QByteArray end with
        // one.
        BIO* Bio = BIO_new_mem_buf(Gerado.CertificadoPem.constData(), -1);
        Certificado = PEM_read_bio_X509(Bio, nullptr, nullptr, nullptr);
        BIO_free(Bio);
        Bio = BIO_new_mem_buf(Gerado.ChavePem.constData(), -1);
        Chave = PEM_read_bio_PrivateKey(Bio, nullptr, nullptr, nullptr);
        BIO_free(Bio);
    }
    ~TCredencial()
    {
        X509_free(Certificado);
        EVP_PKEY_free(Chave);
    }
};

// Each test gets its own server and a transport set up with the test authority file, a 5000 ms
// timeout and the company client certificate.
class TTransporteHttpsTeste : public ::testing::Test
{
protected:
    TServidorSefazTeste Servidor;
    TTransporteHttps Transporte;
    // Built before SetUp runs, so the certificate and key are ready when SetUp hands them to the
    // transport.
    TCredencial Empresa{TCertificadosTeste::Instancia().Empresa()};

    void SetUp() override
    {
        Transporte.ArquivoCA = TCertificadosTeste::Instancia().ArquivoCA();
        Transporte.TimeOutMs = 5000;
        Transporte.DefinirCertificadoCliente(Empresa.Certificado, Empresa.Chave);
    }
};

TEST_F(TTransporteHttpsTeste, PostComCertificadoDoClienteEntregaCorpoECabecalhos)
{
    Servidor.Responder({200, "<ok>resposta</ok>"});
    // The body includes a non-ASCII character. The server must receive exactly the same bytes and
    // both extra headers.
    ASSERT_TRUE(Transporte.Executar(
        "POST", Servidor.URL(), "<envio>á</envio>",
        {"Content-Type: application/soap+xml; charset=utf-8", "SOAPAction: \"urn:acao\""}));
    EXPECT_EQ(Transporte.CodigoHttp(), 200);
    EXPECT_EQ(Transporte.CodigoInterno(), 0);
    EXPECT_EQ(Transporte.CorpoResposta(), QByteArray("<ok>resposta</ok>"));
    EXPECT_TRUE(Transporte.CabecalhosResposta().contains(
        QStringLiteral("Content-Type: application/soap+xml; charset=utf-8")));

    const auto Recebidas = Servidor.Recebidas();
    ASSERT_EQ(Recebidas.size(), 1);
    EXPECT_EQ(Recebidas[0].Metodo, "POST");
    EXPECT_EQ(Recebidas[0].Caminho, "/ws/NFeAutorizacao4.asmx");
    EXPECT_EQ(Recebidas[0].Corpo, QByteArray("<envio>á</envio>"));
    EXPECT_EQ(Recebidas[0].Cabecalho("SOAPAction"), "\"urn:acao\"");
    // No Expect header means the body is sent without a 100-continue exchange.
    EXPECT_FALSE(Recebidas[0].TemCabecalho("Expect"));
    // The server recorded the client certificate from the handshake, which shows the certificate
    // was presented.
    EXPECT_TRUE(Recebidas[0].CertificadoCliente.contains(QStringLiteral("EMPRESA TESTE LTDA")));
}

// A 500 is still a completed exchange: Executar returns true, and the code and body are available.
// Only transport failures return false.
TEST_F(TTransporteHttpsTeste, CodigoHttpDeErroAindaEhUmaResposta)
{
    Servidor.Responder({500, "<falha/>"});
    EXPECT_TRUE(Transporte.Executar("GET", Servidor.URL(), {}, {}));
    EXPECT_EQ(Transporte.CodigoHttp(), 500);
    EXPECT_EQ(Transporte.CorpoResposta(), QByteArray("<falha/>"));
    EXPECT_EQ(Servidor.Recebidas().value(0).Metodo, "GET");
}

// Each case breaks one part of the TLS setup on a fresh client. Every case must fail with a
// non-zero internal code other than the timeout code, an HTTP code of 0 and a description.
TEST_F(TTransporteHttpsTeste, FalhasDeConexaoTrazemCodigoInternoEDescricao)
{
    struct TCaso
    {
        const char* Nome;
        std::function<void(TTransporteHttps&)> Preparar;
        bool ServidorRecusa;
    };
    // A certificate issued by a different authority, which the server does not accept.
    TCredencial Estranho(TCertificadosTeste::Instancia().Gerar({.AutoridadeEstranha = true}));
    const TCaso Casos[] = {
        {"sem certificado do cliente", [](TTransporteHttps& T) { T.LimparCertificadoCliente(); },
         true},
        {"certificado de outra autoridade",
         [&](TTransporteHttps& T) {
             T.DefinirCertificadoCliente(Estranho.Certificado, Estranho.Chave);
         },
         true},
        {"servidor sem autoridade confiável", [](TTransporteHttps& T) { T.ArquivoCA.clear(); },
         false},
        {"arquivo de autoridades inexistente",
         [](TTransporteHttps& T) { T.ArquivoCA = QStringLiteral("/nao/existe/ca.pem"); }, false},
    };
    for (const TCaso& Caso : Casos) {
        SCOPED_TRACE(Caso.Nome);
        TTransporteHttps Cliente;
        Cliente.ArquivoCA = TCertificadosTeste::Instancia().ArquivoCA();
        Cliente.DefinirCertificadoCliente(Empresa.Certificado, Empresa.Chave);
        Caso.Preparar(Cliente);
        // Where the server rejects the client, its refusal counter must grow. When the client
        // distrusts the server, the refusal happens on the client side, so the counter is not
        // checked.
        const int RecusadosAntes = Servidor.HandshakesRecusados();
        EXPECT_FALSE(Cliente.Executar("POST", Servidor.URL(), "<x/>", {}));
        EXPECT_NE(Cliente.CodigoInterno(), 0);
        EXPECT_NE(Cliente.CodigoInterno(), TTransporteHttps::CodigoTimeOut);
        EXPECT_EQ(Cliente.CodigoHttp(), 0);
        EXPECT_FALSE(Cliente.DescricaoErro().isEmpty());
        if (Caso.ServidorRecusa) {
            EXPECT_GT(Servidor.HandshakesRecusados(), RecusadosAntes);
        }
    }
    // No case got as far as delivering a request.
    EXPECT_TRUE(Servidor.Recebidas().isEmpty());
}

TEST_F(TTransporteHttpsTeste, ServidorParadoEsgotaOTempoComCodigo10060)
{
    // With TimeOutMs cut to 300, the slow reply must end in CodigoTimeOut rather than another
    // error, and with no HTTP code.
    Servidor.Responder({200, "<tarde/>", "text/xml", 10000});
    Transporte.TimeOutMs = 300;
    EXPECT_FALSE(Transporte.Executar("POST", Servidor.URL(), "<x/>", {}));
    EXPECT_EQ(Transporte.CodigoInterno(), TTransporteHttps::CodigoTimeOut);
    EXPECT_EQ(Transporte.CodigoHttp(), 0);
}

} // namespace
