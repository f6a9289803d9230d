// Testes do provedor de repositório: token SoftHSM2 (A3, PKCS#11) e pasta de certificados A1.
#include "fiscal/foundation/EDIDuDFeException.h"
#include "fiscal/foundation/TDFeSSL.h"
#include "fiscal/foundation/TDFeSSLCryptClass.h"
#include "fiscal/foundation/TDFeWinCrypt.h"
#include "fiscal/foundation/TDadosCertificado.h"

#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/NotaExemplo.h"
#include "tests/support/TCertificadosTeste.h"
#include "tests/support/TPastaTemporaria.h"
#include "tests/support/TServidorSefazTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Tests the signing provider against a real PKCS#11 token and a folder of A1 certificates. The
// suite builds one SoftHSM2 token for the whole run, holding the company's key and certificate
// under the same id 01, and each test then gets a fresh TDFeSSL set up by Preparar. If the tools
// are missing or the token cannot be made, every test is skipped with the reason. The tests cover
// serial lookup, PIN caching, wrong PINs, the selection hook and TLS client authentication.
const QString ModuloSoftHSM = QStringLiteral("/usr/lib/softhsm/libsofthsm2.so");
const QByteArray PIN = "1234";

// Runs a program and waits up to 60 seconds for it. stdout and stderr are merged, so Saida also
// carries the tool's error text. Returns true only for a normal exit with code 0.
bool Rodar(const QString& Programa, const QStringList& Argumentos, QString& Saida)
{
    QProcess Processo;
    Processo.setProcessChannelMode(QProcess::MergedChannels);
    Processo.start(Programa, Argumentos);
    Processo.waitForFinished(60000);
    Saida = QString::fromUtf8(Processo.readAll());
    return Processo.exitStatus() == QProcess::NormalExit && Processo.exitCode() == 0;
}

/// Um token SoftHSM2 criado para o processo de teste, com a chave e o certificado da empresa
/// importados (id 01).
class TesteDFeWinCrypt : public ::testing::Test
{
protected:
    // Static, so the token folder lives for the whole suite rather than for one test.
    static inline std::unique_ptr<QTemporaryDir> PastaToken;
    // Empty means the token is ready. Otherwise it holds the reason, and SetUp skips every test
    // with it.
    static inline QString Falha;

    static void SetUpTestSuite()
    {
        if (!QFileInfo::exists(ModuloSoftHSM) ||
            QStandardPaths::findExecutable(QStringLiteral("softhsm2-util")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pkcs11-tool")).isEmpty()) {
            Falha = QStringLiteral("SoftHSM2 ou opensc não instalados");
            return;
        }
        // SOFTHSM2_CONF is set in this process's environment. Both the child tools and the module
        // loaded by TDFeSSL therefore read this config and see only the token made here.
        PastaToken = std::make_unique<QTemporaryDir>();
        const QString Pasta = PastaToken->path();
        QDir().mkpath(Pasta + QStringLiteral("/tokens"));
        QFile Conf(Pasta + QStringLiteral("/softhsm2.conf"));
        Conf.open(QIODevice::WriteOnly);
        Conf.write("directories.tokendir = " + Pasta.toUtf8() +
                   "/tokens\nobjectstore.backend = file\nlog.level = ERROR\n");
        Conf.close();
        qputenv("SOFTHSM2_CONF", Conf.fileName().toUtf8());

        const TCertificadoGerado& Empresa = TCertificadosTeste::Instancia().Empresa();
        QFile Chave(Pasta + QStringLiteral("/chave.pem"));
        Chave.open(QIODevice::WriteOnly);
        Chave.write(Empresa.ChavePem);
        Chave.close();
        QFile Certificado(Pasta + QStringLiteral("/certificado.der"));
        Certificado.open(QIODevice::WriteOnly);
        Certificado.write(Empresa.CertificadoDer);
        Certificado.close();

        QString Saida;
        // The || chain stops at the first failing command, so Saida holds that command's output.
        // The key and the certificate share id 01, which is how PKCS#11 pairs them.
        if (!Rodar(QStringLiteral("softhsm2-util"),
                   {"--init-token", "--free", "--label", "ORVI", "--pin", PIN, "--so-pin", "5678"},
                   Saida) ||
            !Rodar(QStringLiteral("softhsm2-util"),
                   {"--import", Chave.fileName(), "--token", "ORVI", "--label", "empresa", "--id",
                    "01", "--pin", PIN},
                   Saida) ||
            !Rodar(QStringLiteral("pkcs11-tool"),
                   {"--module", ModuloSoftHSM, "--token-label", "ORVI", "--login", "--pin", PIN,
                    "--write-object", Certificado.fileName(), "--type", "cert", "--id", "01",
                    "--label", "empresa"},
                   Saida))
            Falha = QStringLiteral("Falha ao preparar o token: ") + Saida;
    }

    void SetUp() override
    {
        if (!Falha.isEmpty())
            GTEST_SKIP() << Falha.toStdString();
        Preparar(SSL);
    }

    // Static so that any extra TDFeSSL in a test can be set up the same way.
    static void Preparar(TDFeSSL& S)
    {
        S.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
        S.SetSSLHttpLib(TSSLHttpLib::httpWinHttp);
        S.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
        S.SetModuloPKCS11(ModuloSoftHSM);
        S.SetArquivoCA(TCertificadosTeste::Instancia().ArquivoCA());
    }

    TPastaTemporaria Pasta;
    TDFeSSL SSL;
    const TCertificadoGerado& Empresa = TCertificadosTeste::Instancia().Empresa();
};

/// O número de série como alguém o digitaria: minúsculas e brancos.
QString SerieDigitada(const QString& Serie)
{
    // Splits the serial into pairs, lowercases them and adds a space after each. For example,
    // "0A1B" becomes "0a 1b ".
    QString Digitada;
    for (qsizetype I = 0; I < Serie.size(); I += 2)
        Digitada += Serie.mid(I, 2).toLower() + u' ';
    return Digitada;
}

// Takes the serial in its typed form. Reading the CNPJ and the A3 type proves the lookup ignores
// case and spaces.
TEST_F(TesteDFeWinCrypt, CertificadoDoTokenAssinaEApresentaOPINUmaVez)
{
    SSL.SetSenha(PIN);
    SSL.SetNumeroSerie(SerieDigitada(Empresa.NumeroSerie));
    EXPECT_EQ(SSL.CertCNPJ(), QStringLiteral("11222333000181"));
    EXPECT_EQ(SSL.CertTipo(), TSSLTipoCertificado::tpcA3);
    // CertificadosComPIN is searched with a trailing comma, so the serial must match in full, not
    // as a prefix of a longer one.
    EXPECT_TRUE(TDFeWinCrypt::CertificadosComPIN().contains(Empresa.NumeroSerie + u','));

    const QByteArray Assinado =
        SSL.Assinar(NotaExemplo(2), QStringLiteral("NFe"), QStringLiteral("infNFe"));
    QString Erro;
    EXPECT_TRUE(SSL.VerificarAssinatura(Assinado, Erro, QStringLiteral("infNFe")))
        << Erro.toStdString();
    // Conferir não troca o certificado do token: o PIN segue apresentado para a próxima
    // assinatura, até o certificado ser descarregado.
    EXPECT_TRUE(SSL.CertificadoLido());
    EXPECT_TRUE(TDFeWinCrypt::CertificadosComPIN().contains(Empresa.NumeroSerie + u','));
    SSL.DescarregarCertificado();
    EXPECT_FALSE(TDFeWinCrypt::CertificadosComPIN().contains(Empresa.NumeroSerie + u','));

    // O repositório calcula SHA-1 também para dgstSHA; RIPEMD-160 não é oferecido.
    EXPECT_EQ(SSL.CalcHash(QByteArray("abc"), TSSLDgst::dgstSHA, TSSLHashOutput::outHexa),
              QByteArray("A9993E364706816ABA3E25717850C26C9CD0D89D"));
    // Asking for RIPEMD-160 throws rather than returning an empty hash.
    EXPECT_EQ(MensagemDeErro([&] {
                  SSL.CalcHash(QByteArray("abc"), TSSLDgst::dgstRMD160, TSSLHashOutput::outHexa);
              }),
              QStringLiteral("Digest rmd160 não suportado em TDFeWinCrypt"));
}

TEST_F(TesteDFeWinCrypt, PINErradoLimpaASenha)
{
    SSL.SetSenha("9999");
    SSL.SetNumeroSerie(Empresa.NumeroSerie);
    EXPECT_EQ(
        MensagemDeErro([&] { SSL.CarregarCertificado(); }),
        QStringLiteral("O cartão não pode ser acessado porque o PIN errado foi apresentado."));
    // The wrong PIN is dropped, so the next load will not send it again.
    EXPECT_TRUE(SSL.Senha().isEmpty());
}

TEST_F(TesteDFeWinCrypt, SerieNoTokenOuNaPastaDeCertificados)
{
    // Um A1 guardado na pasta de certificados do Orvi, achado pelo número de série.
    const TCertificadoGerado A1 = TCertificadosTeste::Instancia().Gerar({});
    // A1 files are looked up by serial in PastaCertificados, and the PFX is opened with the PIN
    // set by SetSenha.
    QDir().mkpath(TDFeWinCrypt::PastaCertificados());
    QFile Arquivo(TDFeWinCrypt::PastaCertificados() + QStringLiteral("/loja.pfx"));
    ASSERT_TRUE(Arquivo.open(QIODevice::WriteOnly));
    Arquivo.write(A1.PFX(PIN));
    Arquivo.close();
    SSL.SetSenha(PIN);
    SSL.SetNumeroSerie(A1.NumeroSerie);
    EXPECT_EQ(SSL.CertTipo(), TSSLTipoCertificado::tpcA1);
    EXPECT_EQ(SSL.CertNumeroSerie(), A1.NumeroSerie);

    SSL.SetNumeroSerie(QStringLiteral("ABCDEF"));
    EXPECT_EQ(MensagemDeErro([&] { SSL.CarregarCertificado(); }),
              QStringLiteral("Certificado Série: \"ABCDEF\", não encontrado!"));

    // LerCertificadosStore lists both sources together: the token's certificate and the A1 file in
    // the folder.
    SSL.LerCertificadosStore();
    QStringList Series;
    for (int I = 0; I < SSL.ListaCertificados().Count(); ++I)
        Series.append(SSL.ListaCertificados()[I].NumeroSerie());
    EXPECT_TRUE(Series.contains(Empresa.NumeroSerie));
    EXPECT_TRUE(Series.contains(A1.NumeroSerie));
}

TEST_F(TesteDFeWinCrypt, SelecaoPelaTelaOuCancelada)
{
    SSL.SetSenha(PIN);
    // Runs the cancel case first, then the pick case, on the same TDFeSSL.
    for (const bool Cancelar : {true, false}) {
        SCOPED_TRACE(Cancelar);
        QString Titulo;
        // The hook gets the list and the title and returns an index. Returning -1 means the user
        // cancelled, which leaves the serial empty and no certificate loaded.
        TDFeWinCrypt::DefinirSelecaoCertificado(
            [&](const TListaCertificados& Lista, const QString& T, const QString&) {
                Titulo = T;
                for (int I = 0; I < Lista.Count(); ++I)
                    if (!Cancelar && Lista[I].NumeroSerie() == Empresa.NumeroSerie)
                        return I;
                return -1;
            });
        const QString Serie = SSL.SelecionarCertificado();
        EXPECT_EQ(Titulo, QStringLiteral("Selecione um Certificado"));
        EXPECT_EQ(Serie, Cancelar ? QString() : Empresa.NumeroSerie);
        EXPECT_EQ(SSL.CertificadoLido(), !Cancelar);
    }
    // The hook is static and captures locals by reference. Clearing it keeps later tests from
    // calling a lambda whose captured variables are gone.
    TDFeWinCrypt::DefinirSelecaoCertificado(nullptr);
}

TEST_F(TesteDFeWinCrypt, TLSComAChaveDoToken)
{
    TServidorSefazTeste Servidor;
    Servidor.Responder({200, "<ok/>"});
    SSL.SetSenha(PIN);
    SSL.SetNumeroSerie(Empresa.NumeroSerie);
    QByteArray Envelope = "<x/>";
    EXPECT_EQ(SSL.Enviar(Envelope, Servidor.URL(), {}), QByteArray("<ok/>"));
    // value(0) returns a default entry if no request arrived, so the check fails instead of
    // reading past the end. The subject shows that the token's key did the TLS client
    // authentication.
    EXPECT_TRUE(Servidor.Recebidas().value(0).CertificadoCliente.contains(
        QStringLiteral("EMPRESA TESTE LTDA")));
}

} // namespace
