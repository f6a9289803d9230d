// Testes do TDFeSSL: certificados A1 (OpenSSL), origens, resumos, HMAC e CNPJ do certificado.
#include "fiscal/foundation/EDIDuDFeException.h"
#include "fiscal/foundation/TDFeOpenSSL.h"
#include "fiscal/foundation/TDFeSSL.h"
#include "fiscal/foundation/TDFeSSLCryptClass.h"
#include "fiscal/foundation/TDFeSSLHttpClass.h"
#include "fiscal/foundation/TDadosCertificado.h"

#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/TCertificadosTeste.h"
#include "tests/support/TPastaTemporaria.h"
#include "tests/support/TServidorSefazTeste.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Password for every PFX the tests generate. The failure cases pass a different password on
// purpose to get the wrong-password message.
const QByteArray SenhaTeste = "1234";

// Writes Dados over Arquivo. If the open fails, ASSERT_TRUE records a fatal failure and returns
// from this void helper only, so the caller keeps running with no file written.
void Gravar(const QString& Arquivo, const QByteArray& Dados)
{
    QFile Saida(Arquivo);
    ASSERT_TRUE(Saida.open(QIODevice::WriteOnly));
    Saida.write(Dados);
}

// Each test gets its own temporary folder and a TDFeSSL set to OpenSSL for both crypto and HTTP.
// The certificate generator is one shared instance reached through Instancia, so the company
// certificate and the CA file are the same in every test.
class TesteDFeSSL : public ::testing::Test
{
protected:
    TPastaTemporaria Pasta;
    TDFeSSL SSL;
    TCertificadosTeste& Certificados = TCertificadosTeste::Instancia();

    void SetUp() override
    {
        // Tests that need another setup build a local TDFeSSL and leave this one alone.
        SSL.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        SSL.SetSSLHttpLib(TSSLHttpLib::httpOpenSSL);
        SSL.SetArquivoCA(Certificados.ArquivoCA());
    }
    // Returns the full path inside the temporary folder, so callers can pass it to SetArquivoPFX
    // or overwrite it later.
    QString GravarPFX(const QString& Nome, const QByteArray& Dados)
    {
        const QString Arquivo = Pasta.Arquivo(Nome);
        Gravar(Arquivo, Dados);
        return Arquivo;
    }
};

// The holder data must be the same whether the PFX is read from a current file, from a file with
// the older encryption, or from bytes in memory.
TEST_F(TesteDFeSSL, CarregaA1DeArquivoEDadosComOsDadosDoTitular)
{
    // Legado asks the generator for the older PFX encryption. PorArquivo chooses SetArquivoPFX
    // over SetDadosPFX.
    struct TCaso
    {
        const char* Nome;
        bool Legado;
        bool PorArquivo;
    };
    for (const TCaso& Caso :
         {TCaso{"arquivo atual", false, true}, TCaso{"arquivo antigo (RC2/3DES)", true, true},
          TCaso{"dados em memória", false, false}}) {
        SCOPED_TRACE(Caso.Nome);
        // The second argument is true here. The test of a certificate without a private key passes
        // false in that position.
        const QByteArray PFX = Certificados.Empresa().PFX(SenhaTeste, true, Caso.Legado);
        // A new instance for each case, so a certificate loaded in one case cannot satisfy the
        // checks of the next.
        TDFeSSL Local;
        Local.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        if (Caso.PorArquivo)
            Local.SetArquivoPFX(GravarPFX(QStringLiteral("empresa.pfx"), PFX));
        else
            Local.SetDadosPFX(PFX);
        // CarregarCertificado is never called. The test expects the certificate getters below to
        // return the holder data once only the source and the password are set.
        Local.SetSenha(SenhaTeste);
        EXPECT_EQ(Local.CertCNPJ(), QStringLiteral("11222333000181"));
        EXPECT_EQ(Local.CertRazaoSocial(), QStringLiteral("EMPRESA TESTE LTDA"));
        EXPECT_EQ(Local.CertCertificadora(), QStringLiteral("AC ORVI TESTE"));
        EXPECT_EQ(Local.CertNumeroSerie(), Certificados.Empresa().NumeroSerie);
        EXPECT_EQ(Local.CertTipo(), TSSLTipoCertificado::tpcA1);
        // The certificate is generated to expire 365 days after today. Only the date part is
        // compared, so the time of generation does not matter.
        EXPECT_EQ(Local.CertDataVenc().date(), QDate::currentDate().addDays(365));
        EXPECT_TRUE(Local.CertificadoLido());
        // 40 characters is a SHA-1 digest (20 bytes) written as hex.
        EXPECT_EQ(Local.DadosCertificado().ThumbPrint().size(), 40);
        // The common name is the company name followed by a colon. CertCNPJ takes its digits from
        // after that colon.
        EXPECT_TRUE(Local.CertSubjectName().contains(QStringLiteral("CN=EMPRESA TESTE LTDA:")));
    }
}

// Each load failure must surface the engine's text as the exception message and leave
// CertificadoLido false.
TEST_F(TesteDFeSSL, FalhasDeCargaTrazemAMensagemDoMotor)
{
    const QByteArray PFX = Certificados.Empresa().PFX(SenhaTeste);
    struct TCaso
    {
        const char* Nome;
        // Preparar configures a new TDFeSSL for the case. Inicio is only a prefix, because the
        // wrong-password message ends with error text from OpenSSL.
        std::function<void(TDFeSSL&)> Preparar;
        QString Inicio;
    };
    const TCaso Casos[] = {
        {"sem origem", [](TDFeSSL&) {},
         QStringLiteral("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !")},
        {"senha errada",
         [&](TDFeSSL& S) {
             S.SetDadosPFX(PFX);
             S.SetSenha("errada");
         },
         QStringLiteral("Erro ao ler informações do Certificado.\r\nProvavelmente a senha está "
                        "errada\r\nError: ")},
        {"arquivo inexistente",
         [&](TDFeSSL& S) { S.SetArquivoPFX(Pasta.Arquivo(QStringLiteral("nao.pfx"))); },
         QStringLiteral("Arquivo: ") + Pasta.Arquivo(QStringLiteral("nao.pfx")) +
             QStringLiteral(" não encontrado")},
        {"número de série no OpenSSL", [](TDFeSSL& S) { S.SetNumeroSerie(QStringLiteral("1A2B")); },
         QStringLiteral("\"CarregarCertificadoDeNumeroSerie\" não suportado em: TDFeOpenSSL")},
    };
    for (const TCaso& Caso : Casos) {
        SCOPED_TRACE(Caso.Nome);
        TDFeSSL Local;
        Local.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        Caso.Preparar(Local);
        // MensagemDeErro runs the lambda and returns the exception text. When nothing is thrown it
        // returns "(nenhuma exceção)", as other tests compare against.
        const QString Texto = MensagemDeErro([&] { Local.CarregarCertificado(); });
        EXPECT_TRUE(Texto.startsWith(Caso.Inicio)) << Texto.toStdString();
        EXPECT_FALSE(Local.CertificadoLido());
    }
}

// The CNPJ comes from the digits after the colon in the common name, or from the alternative name
// when the common name has none. Digits with wrong check digits give an empty CNPJ, but the
// company name is still split off. An 11-digit number after the colon is returned as well.
TEST_F(TesteDFeSSL, CNPJDoAssuntoOuDoNomeAlternativo)
{
    struct TCaso
    {
        QString NomeComum;
        QString Alternativo;
        QString CNPJ;
        QString RazaoSocial;
    };
    const TCaso Casos[] = {
        {QStringLiteral("LOJA A:11222333000181"),
         {},
         QStringLiteral("11222333000181"),
         QStringLiteral("LOJA A")},
        {QStringLiteral("LOJA B"), QStringLiteral("11444777000161"),
         QStringLiteral("11444777000161"), QStringLiteral("LOJA B")},
        {QStringLiteral("LOJA C:12345678901234"), {}, {}, QStringLiteral("LOJA C")},
        {QStringLiteral("FULANO DE TAL:52998224725"),
         {},
         QStringLiteral("52998224725"),
         QStringLiteral("FULANO DE TAL")},
    };
    for (const TCaso& Caso : Casos) {
        SCOPED_TRACE(Caso.NomeComum.toStdString());
        // Only the names are filled in. Every other field of the request keeps its default.
        TPedidoCertificado Pedido;
        Pedido.NomeComum = Caso.NomeComum;
        Pedido.CNPJAlternativo = Caso.Alternativo;
        TDFeSSL Local;
        Local.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        Local.SetDadosPFX(Certificados.Gerar(Pedido).PFX(SenhaTeste));
        Local.SetSenha(SenhaTeste);
        EXPECT_EQ(Local.CertCNPJ(), Caso.CNPJ);
        EXPECT_EQ(Local.CertRazaoSocial(), Caso.RazaoSocial);
    }
}

// The certificate sources exclude each other. Setting the serial number clears the file path, and
// setting the file path clears the serial number.
TEST_F(TesteDFeSSL, DefinirUmaOrigemLimpaAsOutras)
{
    const QString Arquivo =
        GravarPFX(QStringLiteral("a.pfx"), Certificados.Empresa().PFX(SenhaTeste));
    SSL.SetArquivoPFX(Arquivo);
    // The serial number is normalized: " 1a 2b " becomes "1A2B", with spaces removed and letters
    // in upper case.
    SSL.SetNumeroSerie(QStringLiteral(" 1a 2b "));
    EXPECT_EQ(SSL.NumeroSerie(), QStringLiteral("1A2B"));
    EXPECT_TRUE(SSL.ArquivoPFX().isEmpty());

    SSL.SetArquivoPFX(Arquivo);
    EXPECT_TRUE(SSL.NumeroSerie().isEmpty());
    SSL.SetSenha(SenhaTeste);
    EXPECT_EQ(SSL.CertCNPJ(), QStringLiteral("11222333000181"));
    // Carregado do arquivo, o certificado passa a vir dos bytes lidos.
    EXPECT_TRUE(SSL.ArquivoPFX().isEmpty());
    EXPECT_FALSE(SSL.DadosPFX().isEmpty());
    // Loading the certificate keeps the password that was set before it.
    EXPECT_EQ(SSL.Senha(), SenhaTeste);
}

// Setting the same path a second time must read the file again, not keep the certificate already
// loaded.
TEST_F(TesteDFeSSL, MesmoArquivoDeNovoReleCertificadoRenovado)
{
    const QString Arquivo =
        GravarPFX(QStringLiteral("empresa.pfx"), Certificados.Empresa().PFX(SenhaTeste));
    SSL.SetSenha(SenhaTeste);
    SSL.SetArquivoPFX(Arquivo);
    const QString SerieAntiga = SSL.CertNumeroSerie();

    // DiasFim 730 produces a new certificate with its own serial number. The serial numbers show
    // which file contents were read.
    const TCertificadoGerado Renovado = Certificados.Gerar({.DiasFim = 730});
    Gravar(Arquivo, Renovado.PFX(SenhaTeste));
    SSL.SetArquivoPFX(Arquivo);
    EXPECT_EQ(SSL.CertNumeroSerie(), Renovado.NumeroSerie);
    EXPECT_NE(SSL.CertNumeroSerie(), SerieAntiga);
}

// Digests of "abc" in all three output forms: upper-case hex, Base64, and raw bytes.
TEST_F(TesteDFeSSL, ResumosNasTresSaidas)
{
    struct TCaso
    {
        TSSLDgst Digest;
        TSSLHashOutput Saida;
        QByteArray Esperado;
    };
    const TCaso Casos[] = {
        {TSSLDgst::dgstSHA1, TSSLHashOutput::outHexa, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {TSSLDgst::dgstSHA256, TSSLHashOutput::outBase64,
         "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0="},
        {TSSLDgst::dgstMD5, TSSLHashOutput::outBinary,
         QByteArray::fromHex("900150983cd24fb0d6963f7d28e17f72")},
        {TSSLDgst::dgstSHA512, TSSLHashOutput::outHexa,
         "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23"
         "A3FEEBBD454D4423643CE80E2A9AC94FA54CA49F"},
    };
    for (const TCaso& Caso : Casos)
        EXPECT_EQ(SSL.CalcHash(QByteArray("abc"), Caso.Digest, Caso.Saida), Caso.Esperado);
    // The expected hash is passed as raw digest bytes. The lower-case hex text is decoded with
    // fromHex before the call.
    EXPECT_TRUE(SSL.ValidarHash(QByteArray("abc"), TSSLDgst::dgstSHA1,
                                QByteArray::fromHex("a9993e364706816aba3e25717850c26c9cd0d89d")));
    EXPECT_FALSE(SSL.ValidarHash(QByteArray("abd"), TSSLDgst::dgstSHA1,
                                 QByteArray::fromHex("a9993e364706816aba3e25717850c26c9cd0d89d")));

    // A null device and empty data are both rejected before any digest is computed, each with its
    // own message.
    EXPECT_EQ(MensagemDeErro([&] {
                  SSL.CalcHash(static_cast<QIODevice*>(nullptr), TSSLDgst::dgstSHA1,
                               TSSLHashOutput::outHexa);
              }),
              QStringLiteral("Stream inválido"));
    EXPECT_EQ(MensagemDeErro(
                  [&] { SSL.CalcHash(QByteArray(), TSSLDgst::dgstSHA1, TSSLHashOutput::outHexa); }),
              QStringLiteral("Stream vazio"));
    EXPECT_EQ(MensagemDeErro([&] { SSL.ValidarHash(QByteArray("x"), TSSLDgst::dgstSHA1, {}); }),
              QStringLiteral("Hash vazio"));
    // "sha" e "sha1" são resumos diferentes no OpenSSL.
    EXPECT_TRUE(MensagemDeErro([&] {
                    // dgstSHA asks OpenSSL for the digest named "sha", which fails to load. The
                    // message starts with that name followed by CRLF.
                    SSL.CalcHash(QByteArray("abc"), TSSLDgst::dgstSHA, TSSLHashOutput::outHexa);
                }).startsWith(QStringLiteral("Erro ao carregar Digest: sha\r\n")));
}

// When the fourth argument is true, CalcHash signs with the private key. 256 bytes is the size of
// a signature from a 2048-bit RSA key.
TEST_F(TesteDFeSSL, AssinaturaRSAConfereSoComOMesmoConteudo)
{
    SSL.SetDadosPFX(Certificados.Empresa().PFX(SenhaTeste));
    SSL.SetSenha(SenhaTeste);
    const QByteArray Assinatura =
        SSL.CalcHash(QByteArray("conteúdo"), TSSLDgst::dgstSHA256, TSSLHashOutput::outBinary, true);
    EXPECT_EQ(Assinatura.size(), 256);
    EXPECT_TRUE(SSL.ValidarHash(QByteArray("conteúdo"), TSSLDgst::dgstSHA256, Assinatura, true));
    // The only change is the unaccented letter, and the same signature no longer verifies.
    EXPECT_FALSE(SSL.ValidarHash(QByteArray("conteudo"), TSSLDgst::dgstSHA256, Assinatura, true));
}

// Without a private key the certificate still loads and reports its CNPJ. Signing then throws
// EDIDuDFeExceptionNoPrivateKey.
TEST_F(TesteDFeSSL, CertificadoSemChavePrivadaNaoAssina)
{
    SSL.SetDadosPFX(Certificados.Empresa().PFX(SenhaTeste, false));
    SSL.SetSenha(SenhaTeste);
    EXPECT_EQ(SSL.CertCNPJ(), QStringLiteral("11222333000181"));
    EXPECT_THROW(SSL.CalcHash(QByteArray("x"), TSSLDgst::dgstSHA1, TSSLHashOutput::outBinary, true),
                 EDIDuDFeExceptionNoPrivateKey);
}

// HMAC must use the block size of the digest chosen. SHA-1 and SHA-256 have 64-byte blocks, and
// SHA-512 has 128-byte blocks. The 131-byte key is longer than the SHA-512 block, so it must be
// hashed first.
TEST_F(TesteDFeSSL, HMACUsaOBlocoDoProprioResumo)
{
    // Vetores das RFC 2202 e 4231 (caso 1 e chave maior que o bloco).
    struct TCaso
    {
        TSSLDgst Digest;
        QByteArray Chave;
        QByteArray Dados;
        QByteArray Esperado;
    };
    // 20 bytes of 0x0b. This key is shorter than every block size used here.
    const QByteArray Chave20(20, '\x0b');
    const QByteArray Chave131(131, '\xaa');
    const QByteArray Grande = "Test Using Larger Than Block-Size Key - Hash Key First";
    const TCaso Casos[] = {
        {TSSLDgst::dgstSHA1, Chave20, "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {TSSLDgst::dgstSHA256, Chave20, "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {TSSLDgst::dgstSHA512, Chave20, "Hi There",
         "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cde"
         "daa833b7d6b8a702038b274eaea3f4e4be9d914eeb61f1702e696c203a126854"},
        {TSSLDgst::dgstSHA512, Chave131, Grande,
         "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f352"
         "6b56d037e05f2598bd0fd2215d6a1e5295e64f73f63f0aec8b915a985d786598"},
    };
    // CalcHMAC returns raw bytes. toHex gives lower-case text to compare with the vectors.
    for (const TCaso& Caso : Casos)
        EXPECT_EQ(SSL.CalcHMAC(Caso.Dados, Caso.Chave, Caso.Digest).toHex(), Caso.Esperado);
}

// No exception is expected for a CNPJ that shares the certificate's first eight digits (another
// branch, punctuated) or for an 11-digit number. A different root raises the mismatch message, and
// wrong check digits raise the invalid-CNPJ message.
TEST_F(TesteDFeSSL, CNPJDoDocumentoContraOCertificado)
{
    SSL.SetDadosPFX(Certificados.Empresa().PFX(SenhaTeste));
    SSL.SetSenha(SenhaTeste);
    const std::pair<QString, QString> Casos[] = {
        {QStringLiteral("11.222.333/0002-62"), {}},
        {QStringLiteral("123.456.789-09"), {}},
        {QStringLiteral("11444777000161"),
         QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital")},
        {QStringLiteral("11222333000182"), QStringLiteral("Erro CNPJ Documento: CNPJ inválido")},
    };
    for (const auto& Caso : Casos)
        EXPECT_EQ(MensagemDeErro([&] { SSL.ValidarCNPJCertificado(Caso.first); }),
                  Caso.second.isEmpty() ? QStringLiteral("(nenhuma exceção)") : Caso.second)
            << Caso.first.toStdString();
}

// A rejected library throws and leaves the previous choice in place: crypto stays on OpenSSL, and
// XML signing stays xsNone.
TEST_F(TesteDFeSSL, BibliotecasRecusadasMantemAEstrategiaAtual)
{
    EXPECT_EQ(MensagemDeErro([&] { SSL.SetSSLCryptLib(TSSLCryptLib::cryCapicom); }),
              QStringLiteral(
                  "Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}"));
    EXPECT_EQ(SSL.SSLCryptLib(), TSSLCryptLib::cryOpenSSL);
    EXPECT_EQ(SSL.SSLCryptClass().NomeClasse(), QStringLiteral("TDFeOpenSSL"));
    EXPECT_TRUE(MensagemDeErro([&] {
                    SSL.SetSSLXmlSignLib(TSSLXmlSignLib::xsMsXml);
                }).startsWith(QStringLiteral("Suporte a \"xsMsXml\"")));
    EXPECT_EQ(SSL.SSLXmlSignLib(), TSSLXmlSignLib::xsNone);
    // With no library chosen, the instance uses the base TDFeSSLCryptClass, whose CalcHash throws
    // "not supported".
    TDFeSSL Nenhum;
    EXPECT_EQ(MensagemDeErro([&] {
                  Nenhum.CalcHash(QByteArray("x"), TSSLDgst::dgstSHA1, TSSLHashOutput::outHexa);
              }),
              QStringLiteral("\"CalcHash\" não suportado em: TDFeSSLCryptClass"));
    EXPECT_FALSE(Nenhum.CertificadoLido());
}

// When both a URL and a cache file are set, the certificate is downloaded only if the cached one
// has 15 days or fewer left. With 16 days left, the server receives no request.
TEST_F(TesteDFeSSL, CertificadoDeURLUsaCacheComMaisDe15Dias)
{
    TServidorSefazTeste Servidor(false);
    for (const int Dias : {16, 15}) {
        SCOPED_TRACE(Dias);
        // Novo is what the server hands out. The cache holds a different certificate that expires
        // in Dias days, so the serial number shows which one was loaded.
        const TCertificadoGerado Novo = Certificados.Gerar({.DiasFim = 365});
        Servidor.Responder({200, Novo.PFX(SenhaTeste), "application/x-pkcs12"});
        const QString Cache = GravarPFX(QStringLiteral("cache%1.pfx").arg(Dias),
                                        Certificados.Gerar({.DiasFim = Dias}).PFX(SenhaTeste));
        // Um arquivo de hoje nunca é baixado de novo: o cache precisa ser de ontem.
        QFile Arquivo(Cache);
        ASSERT_TRUE(Arquivo.open(QIODevice::ReadWrite));
        // The file is opened before setFileTime is called, then closed so the TDFeSSL below can
        // read it.
        Arquivo.setFileTime(QDateTime::currentDateTime().addDays(-1),
                            QFileDevice::FileModificationTime);
        Arquivo.close();
        // The same server serves both iterations, so new requests are counted from this point.
        const int Antes = Servidor.Recebidas().size();

        TDFeSSL Local;
        Local.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        Local.SetSSLHttpLib(TSSLHttpLib::httpOpenSSL);
        Local.SetArquivoCA(Certificados.ArquivoCA());
        Local.SetSenha(SenhaTeste);
        Local.SetURLPFX(Servidor.URL(QStringLiteral("/certificado.pfx")));
        // The URL is set before the file path. The test expects both to be kept for the cache
        // check.
        Local.SetArquivoPFX(Cache);
        Local.CarregarCertificado();
        const bool Baixou = Servidor.Recebidas().size() > Antes;
        EXPECT_EQ(Baixou, Dias <= 15);
        if (Baixou) {
            EXPECT_EQ(Local.CertNumeroSerie(), Novo.NumeroSerie);
            // A second instance reads only the cache file. This confirms that the downloaded PFX
            // was written back over it.
            TDFeSSL Conferir;
            Conferir.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
            Conferir.SetSenha(SenhaTeste);
            Conferir.SetArquivoPFX(Cache);
            EXPECT_EQ(Conferir.CertNumeroSerie(), Novo.NumeroSerie);
        }
    }
}

// DER input is not PEM and converts to an empty result. The PEM certificate converts to exactly
// the stored DER bytes.
TEST_F(TesteDFeSSL, PEMParaDER)
{
    const TCertificadoGerado& Empresa = Certificados.Empresa();
    EXPECT_TRUE(VerificarFormatoPEM(Empresa.CertificadoPem));
    EXPECT_EQ(ConverterPEMParaDER(Empresa.CertificadoPem), Empresa.CertificadoDer);
    EXPECT_FALSE(VerificarFormatoPEM(Empresa.CertificadoDer));
    EXPECT_TRUE(ConverterPEMParaDER(Empresa.CertificadoDer).isEmpty());
    // A chave PKCS#8 também é PEM; o DER dela começa por uma SEQUENCE.
    EXPECT_EQ(ConverterPEMParaDER(Empresa.ChavePem).left(1), QByteArray("\x30", 1));
}

} // namespace
