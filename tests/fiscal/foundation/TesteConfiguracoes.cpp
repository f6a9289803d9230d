// Testes das configurações do motor fiscal: padrões, correções, bibliotecas, senha, INI e pastas.
#include "fiscal/foundation/EDIDuDFeException.h"
#include "fiscal/foundation/TArquivosConf.h"
#include "fiscal/foundation/TCertificadosConf.h"
#include "fiscal/foundation/TConfiguracoes.h"
#include "fiscal/foundation/TDIDuDFe.h"
#include "fiscal/foundation/TGeralConf.h"
#include "fiscal/foundation/TRespTecConf.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "platform/util/TIniFile.h"

#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/TCertificadosTeste.h"
#include "tests/support/TPastaTemporaria.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

/// Componente com nome de modelo, para as pastas separadas por modelo.
class TComponenteNFe : public TDIDuDFe
{
public:
    // A fixed model name lets SetSepararPorModelo add an NFe folder, as the path cases below
    // expect.
    QString GetNomeModeloDFe() override { return QStringLiteral("NFe"); }
};

// The test checks the defaults of an ownerless TConfiguracoes, then checks that setters refuse
// invalid values.
TEST(TesteConfiguracoes, PadroesECorrecoesDosValores)
{
    TConfiguracoes Conf;
    TWebServicesConf& WS = Conf.WebServices();
    EXPECT_EQ(WS.UF(), QStringLiteral("SP"));
    EXPECT_EQ(WS.UFCodigo(), 35);
    EXPECT_EQ(WS.Ambiente(), TpcnTipoAmbiente::taHomologacao);
    EXPECT_EQ(WS.AmbienteCodigo(), 2);
    EXPECT_EQ(WS.TimeOut(), 5000);
    EXPECT_EQ(WS.Tentativas(), 5);
    EXPECT_EQ(WS.IntervaloTentativas(), 1000u);
    EXPECT_EQ(WS.SSLType(), TSSLType::LT_TLSv1_2);
    EXPECT_EQ(WS.QuebradeLinha(), QStringLiteral("|"));
    EXPECT_EQ(Conf.Geral().FormaEmissaoCodigo(), 1);
    EXPECT_TRUE(Conf.Certificados().VerificarValidade());
    EXPECT_TRUE(Conf.Arquivos().PathSalvar().isEmpty()); // sem dono, sem pasta padrão

    // Lowercase, unknown and empty UF codes are all ignored and leave UF at SP.
    for (const char* Invalida : {"sp", "XX", ""}) {
        WS.SetUF(QString::fromLatin1(Invalida));
        EXPECT_EQ(WS.UF(), QStringLiteral("SP"));
    }
    WS.SetUF(QStringLiteral("RJ"));
    EXPECT_EQ(WS.UFCodigo(), 33);
    // An attempt count of -1 and an interval of 0 are not taken; the values stay at 5 and 1000.
    WS.SetTentativas(-1);
    EXPECT_EQ(WS.Tentativas(), 5);
    WS.SetIntervaloTentativas(0);
    EXPECT_EQ(WS.IntervaloTentativas(), 1000u);

    // An empty format, or one without the %MSG% marker, falls back to the default; "[%MSG%]" is
    // kept as given.
    const std::pair<QString, QString> Formatos[] = {
        {{}, TGeralConf::FormatoAlertaPadrao()},
        {QStringLiteral("sem marcas"), TGeralConf::FormatoAlertaPadrao()},
        {QStringLiteral("[%MSG%]"), QStringLiteral("[%MSG%]")},
    };
    for (const auto& [Valor, Esperado] : Formatos) {
        Conf.Geral().SetFormatoAlerta(Valor);
        EXPECT_EQ(Conf.Geral().FormatoAlerta(), Esperado);
    }

    // An owner that is a QObject but not a TDIDuDFe makes the constructor throw.
    QObject NaoComponente;
    EXPECT_EQ(MensagemDeErro([&] { TConfiguracoes Errada(&NaoComponente); }),
              QStringLiteral("Owner de TConfiguracoes deve ser do tipo TDIDuDFe"));
}

// Choosing a library set fills in the separate crypt, HTTP and XML-signing choices and reaches the
// component's SSL. Changing one part reports libCustom, and putting it back reports libWinCrypt
// again.
TEST(TesteConfiguracoes, ConjuntoDeBibliotecasChegaAoSSL)
{
    TDIDuDFe Componente;
    TGeralConf& Geral = Componente.Configuracoes().Geral();
    Geral.SetSSLLib(TSSLLib::libWinCrypt);
    EXPECT_EQ(Geral.SSLCryptLib(), TSSLCryptLib::cryWinCrypt);
    EXPECT_EQ(Geral.SSLHttpLib(), TSSLHttpLib::httpWinHttp);
    EXPECT_EQ(Geral.SSLXmlSignLib(), TSSLXmlSignLib::xsLibXml2);
    EXPECT_EQ(Componente.SSL().SSLCryptLib(), TSSLCryptLib::cryWinCrypt);
    EXPECT_EQ(Geral.SSLLib(), TSSLLib::libWinCrypt);
    Geral.SetSSLHttpLib(TSSLHttpLib::httpOpenSSL);
    EXPECT_EQ(Geral.SSLLib(), TSSLLib::libCustom);
    Geral.SetSSLHttpLib(TSSLHttpLib::httpWinHttp);
    EXPECT_EQ(Geral.SSLLib(), TSSLLib::libWinCrypt);

    // O SSL recusa o Capicom: a configuração fica como estava.
    EXPECT_TRUE(MensagemDeErro([&] {
                    Geral.SetSSLLib(TSSLLib::libCapicom);
                }).startsWith(QStringLiteral("Suporte a libCapicom")));
    EXPECT_EQ(Geral.SSLCryptLib(), TSSLCryptLib::cryWinCrypt);
    EXPECT_EQ(Geral.SSLLib(), TSSLLib::libWinCrypt);
}

TEST(TesteConfiguracoes, CertificadoPelasConfiguracoes)
{
    TPastaTemporaria Pasta;
    TCertificadosTeste& Certificados = TCertificadosTeste::Instancia();
    const QString Arquivo = Pasta.Arquivo(QStringLiteral("empresa.pfx"));
    // The lambda overwrites the same file, so the later SetArquivoPFX reads new content from an
    // unchanged path.
    auto Gravar = [&](const QByteArray& Dados) {
        QFile Saida(Arquivo);
        ASSERT_TRUE(Saida.open(QIODevice::WriteOnly));
        Saida.write(Dados);
    };
    Gravar(Certificados.Empresa().PFX("1234"));

    TDIDuDFe Componente;
    TConfiguracoes& Conf = Componente.Configuracoes();
    Conf.Geral().SetSSLLib(TSSLLib::libOpenSSL);
    // The password is set before the file, and the serial check right after SetArquivoPFX shows
    // the certificate is already loaded.
    Conf.Certificados().SetSenha("1234");
    Conf.Certificados().SetArquivoPFX(Arquivo);
    EXPECT_EQ(Conf.Certificados().Senha(), QByteArray("1234"));
    EXPECT_EQ(Componente.SSL().CertNumeroSerie(), Certificados.Empresa().NumeroSerie);

    // A mesma senha de novo não descarrega o certificado.
    Conf.Certificados().SetSenha("1234");
    EXPECT_TRUE(Componente.SSL().CertificadoLido());

    // O mesmo arquivo de novo lê o certificado renovado.
    const TCertificadoGerado Renovado = Certificados.Gerar({.DiasFim = 700});
    Gravar(Renovado.PFX("1234"));
    Conf.Certificados().SetArquivoPFX(Arquivo);
    EXPECT_EQ(Componente.SSL().CertNumeroSerie(), Renovado.NumeroSerie);

    // O número de série por último vira a origem.
    Conf.Certificados().SetNumeroSerie(QStringLiteral("ab cd"));
    EXPECT_EQ(Componente.SSL().NumeroSerie(), QStringLiteral("ABCD"));
    EXPECT_TRUE(Componente.SSL().ArquivoPFX().isEmpty());
}

// Every section is written to a TIniFile, then read into a new object that uses the same
// encryption key.
TEST(TesteConfiguracoes, ArquivoINIIdaEVolta)
{
    TPastaTemporaria Pasta;
    TIniFile Ini;
    {
        // The writer lives in an inner block and is destroyed before reading, so only the INI
        // content carries over.
        TConfiguracoes Conf(nullptr, QStringLiteral("NFe"));
        Conf.SetChaveCryptINI("chave");
        Conf.Geral().SetFormaEmissao(TpcnTipoEmissao::teOffLine);
        Conf.Geral().SetSalvar(false);
        Conf.WebServices().SetUF(QStringLiteral("PR"));
        Conf.WebServices().SetAmbiente(TpcnTipoAmbiente::taProducao);
        Conf.WebServices().SetTimeOut(15000);
        Conf.WebServices().SetProxyHost(QStringLiteral("proxy.loja"));
        Conf.WebServices().SetProxyPass(QStringLiteral("segredo"));
        Conf.Certificados().SetArquivoPFX(QStringLiteral("/certificados/loja.pfx"));
        Conf.Certificados().SetSenha("s3nh@");
        Conf.Arquivos().SetSepararPorDia(true);
        Conf.Arquivos().SetPathSalvar(Pasta.Arquivo(QStringLiteral("docs")));
        Conf.RespTec().SetIdCSRT(7);
        Conf.GravarIni(Ini);
    }
    // The emission form is stored as an integer under the section named by the constructor's "NFe"
    // argument. The default of -1 would show a missing key.
    EXPECT_EQ(Ini.LerInteiro(QStringLiteral("NFe"), QStringLiteral("FormaEmissao"), -1), 8);
    EXPECT_NE(Ini.LerTexto(QStringLiteral("DFe"), QStringLiteral("Senha")),
              QStringLiteral("czNuaEA=")); // não é o Base64 da senha pura
    // The proxy password, like the certificate password, is not stored as the plain Base64 of its
    // text.
    EXPECT_NE(Ini.LerTexto(QStringLiteral("Proxy"), QStringLiteral("Senha")),
              QStringLiteral("c2VncmVkbw=="));

    TConfiguracoes Lida(nullptr, QStringLiteral("NFe"));
    // The reader is given the same key that GravarIni used before LerIni runs.
    Lida.SetChaveCryptINI("chave");
    Lida.LerIni(Ini);
    EXPECT_EQ(Lida.Geral().FormaEmissao(), TpcnTipoEmissao::teOffLine);
    EXPECT_FALSE(Lida.Geral().Salvar());
    EXPECT_EQ(Lida.WebServices().UF(), QStringLiteral("PR"));
    EXPECT_EQ(Lida.WebServices().UFCodigo(), 41);
    EXPECT_EQ(Lida.WebServices().Ambiente(), TpcnTipoAmbiente::taProducao);
    EXPECT_EQ(Lida.WebServices().TimeOut(), 15000);
    EXPECT_EQ(Lida.WebServices().ProxyPass(), QStringLiteral("segredo"));
    EXPECT_EQ(Lida.Certificados().ArquivoPFX(), QStringLiteral("/certificados/loja.pfx"));
    EXPECT_EQ(Lida.Certificados().Senha(), QByteArray("s3nh@"));
    // SepararPorDia was saved; after reading it back, SepararPorMes is on too.
    EXPECT_TRUE(Lida.Arquivos().SepararPorMes());
    EXPECT_EQ(Lida.RespTec().IdCSRT(), 7);
}

TEST(TesteConfiguracoes, PastasSeparadas)
{
    TPastaTemporaria Pasta;
    // A fixed moment makes the year, month and day folder names predictable.
    const QDateTime Marco(QDate(2024, 3, 5), QTime(10, 0));
    struct TCaso
    {
        const char* Nome;
        std::function<void(TArquivosConf&)> Preparar;
        QString Base;
        QString Literal;
        QString Esperado;
    };
    const QString Docs = Pasta.Arquivo(QStringLiteral("docs"));
    const TCaso Casos[] = {
        {"só o mês",
         [](TArquivosConf& A) { A.SetSepararPorMes(true); },
         Docs,
         {},
         Docs + QStringLiteral("/202403")},
        {"ano e mês",
         [](TArquivosConf& A) {
             A.SetSepararPorAno(true);
             A.SetSepararPorMes(true);
         },
         Docs,
         {},
         Docs + QStringLiteral("/2024/03")},
        {"dia liga o mês",
         [](TArquivosConf& A) {
             A.SetSepararPorAno(true);
             A.SetSepararPorDia(true);
         },
         Docs,
         {},
         Docs + QStringLiteral("/2024/03/05")},
        {"CNPJ, modelo e literal",
         [](TArquivosConf& A) {
             A.SetSepararPorCNPJ(true);
             A.SetSepararPorModelo(true);
             A.SetAdicionarLiteral(true);
         },
         Docs, QStringLiteral("Evento"), Docs + QStringLiteral("/11222333000181/NFe/Evento")},
        {"literal já no fim", [](TArquivosConf& A) { A.SetAdicionarLiteral(true); },
         Docs + QStringLiteral("/Inu"), QStringLiteral("Inu"), Docs + QStringLiteral("/Inu")},
    };
    for (const TCaso& Caso : Casos) {
        SCOPED_TRACE(Caso.Nome);
        TComponenteNFe Componente;
        TArquivosConf& Arquivos = Componente.Configuracoes().Arquivos();
        Caso.Preparar(Arquivos);
        // The CNPJ is passed formatted, but the folder name holds only its digits.
        const QString Caminho = Arquivos.GetPath(Caso.Base, Caso.Literal,
                                                 QStringLiteral("11.222.333/0001-81"), {}, Marco);
        EXPECT_EQ(Caminho, Caso.Esperado);
        EXPECT_TRUE(QDir(Caminho).exists());
    }

    TComponenteNFe Componente;
    TArquivosConf& A = Componente.Configuracoes().Arquivos();
    // Turning day on also turns month on, and turning month off also turns day off.
    A.SetSepararPorDia(true);
    EXPECT_TRUE(A.SepararPorMes());
    A.SetSepararPorMes(false);
    EXPECT_FALSE(A.SepararPorDia());
    // With a component as owner and no path set, PathSalvar falls back to Docs/ under the program
    // folder, unlike the ownerless case above.
    EXPECT_EQ(A.PathSalvar(), TArquivosConf::PastaPrograma() + QStringLiteral("Docs/"));
    EXPECT_EQ(A.IniServicos(), TArquivosConf::PastaPrograma() + QStringLiteral("DIDuServicos.ini"));
}

} // namespace
