// Balança: protocolo genérico, leituras por uma balança falsa no pseudo-terminal e o monitor.
#include "devices/balanca/TDIDuBAL.h"
#include "devices/portas/TDIDuDevice.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/TPortasTeste.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <clocale>
#include <memory>

namespace {

// STX and ETX frame each scale reply in the generic cases below.
const QByteArray STX("\x02");
const QByteArray ETX("\x03");

/// Uma balança genérica (campo de 6 caracteres a partir do segundo) no pseudo-terminal.
class BalancaPty : public ::testing::Test
{
protected:
    // PosIni 2 and PosFim 6 take six characters starting right after STX.
    void SetUp() override
    {
        Balanca.SetModelo(TDIDuBALModelo::balGenerica);
        Balanca.SetPosIni(2);
        Balanca.SetPosFim(6);
        Balanca.SetPorta(Pty.NomeEscravo());
    }

    // The test points the scale at the pseudo-terminal's slave side, through NomeEscravo.
    TParPty Pty;
    TDIDuBAL Balanca;
};

} // namespace

TEST(TDIDuBALClass, FormatoGenericoDaResposta)
{
    // Each case traced: "001500" reads as 1.500 with three implied decimals. An explicit comma or
    // dot ("01,250") is read as written. A sign or leading blanks are skipped. A field of all I, N
    // or S gives -1, -2 or -10. Any other text, an empty reply or PosIni 0 gives 0. With 1 and 5,
    // "12345kg" gives 12.345.
    const struct
    {
        int PosIni;
        int PosFim;
        QByteArray Resposta;
        double Peso;
    } Casos[] = {
        {2, 6, STX + "001500" + ETX, 1.5},
        {2, 6, STX + "01,250" + ETX, 1.25},
        {2, 6, STX + "01.250" + ETX, 1.25},
        {2, 6, STX + "+01500" + ETX, 1.5},
        {2, 6, STX + "  2500" + ETX, 2.5},
        {2, 6, STX + "IIIIII" + ETX, -1},
        {2, 6, STX + "NNNNNN" + ETX, -2},
        {2, 6, STX + "SSSSSS" + ETX, -10},
        {2, 6, STX + "xx1,5x" + ETX, 0},
        {2, 6, STX + "      " + ETX, 0},
        {2, 6, QByteArray(), 0},
        {0, 0, STX + "001500" + ETX, 0},
        {1, 5, "12345kg", 12.345},
    };
    // Nem o locale do processo nem o padrão do Qt mudam a leitura.
    const char* LocaleAnterior = std::setlocale(LC_NUMERIC, nullptr);
    // The string is copied because the next setlocale call may overwrite the buffer its pointer
    // refers to.
    const std::string Anterior = LocaleAnterior ? LocaleAnterior : "C";
    // German formatting uses a comma as the decimal separator, so a parse that followed either
    // locale would misread "01.250".
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TDIDuBAL Balanca;
    Balanca.SetModelo(TDIDuBALModelo::balGenerica);
    for (const auto& Caso : Casos) {
        Balanca.SetPosIni(Caso.PosIni);
        Balanca.SetPosFim(Caso.PosFim);
        EXPECT_DOUBLE_EQ(Balanca.InterpretarRepostaPeso(Caso.Resposta), Caso.Peso)
            << Caso.Resposta.toStdString();
    }
    // Both locales are restored so later tests parse in their usual settings.
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, Anterior.c_str());
}

TEST_F(BalancaPty, LePesoPedeEInterpretaEVoltaAoEstadoAnterior)
{
    // The fake scale answers with the listed frames, one per request, and counts the requests.
    TBalancaFalsa Falsa(Pty, {STX + "001500" + ETX});
    double Avisado = 0;
    QByteArray RespostaAvisada;
    Balanca.SetOnLePeso([&](double Peso, const QByteArray& Resposta) {
        Avisado = Peso;
        RespostaAvisada = Resposta;
    });
    Balanca.SetMonitorarBalanca(true);
    // The scale was inactive, so LePeso opens it for this one reading and closes it again. The
    // monitor flag survives the round trip.
    EXPECT_DOUBLE_EQ(Balanca.LePeso(5000), 1.5);
    EXPECT_EQ(Falsa.Pedidos(), 1);
    EXPECT_DOUBLE_EQ(Balanca.UltimoPesoLido(), 1.5);
    EXPECT_EQ(Balanca.UltimaResposta(), STX + "001500" + ETX);
    EXPECT_DOUBLE_EQ(Avisado, 1.5);
    EXPECT_EQ(RespostaAvisada, STX + "001500" + ETX);
    EXPECT_FALSE(Balanca.Ativo());
    EXPECT_FALSE(Balanca.Device().Ativo());
    EXPECT_TRUE(Balanca.MonitorarBalanca());
}

TEST_F(BalancaPty, InstavelEDepoisEstavel)
{
    // Two unstable frames make the scale ask again; the third frame is stable. The scale was
    // active beforehand and stays active.
    TBalancaFalsa Falsa(Pty, {STX + "IIIIII" + ETX, STX + "IIIIII" + ETX, STX + "002340" + ETX});
    Balanca.Ativar();
    EXPECT_DOUBLE_EQ(Balanca.LePeso(10000), 2.34);
    EXPECT_EQ(Falsa.Pedidos(), 3);
    EXPECT_TRUE(Balanca.Ativo());
}

TEST_F(BalancaPty, EstadosQueNaoSaoInstabilidadeEncerramNaPrimeira)
{
    const struct
    {
        QByteArray Quadro;
        double Peso;
    } Casos[] = {
        {STX + "NNNNNN" + ETX, -2}, {STX + "SSSSSS" + ETX, -10}, {STX + "000000" + ETX, 0}};
    for (const auto& Caso : Casos) {
        // N, S and a zero weight are final answers: the second queued frame is never requested.
        TBalancaFalsa Falsa(Pty, {Caso.Quadro, STX + "001000" + ETX});
        EXPECT_DOUBLE_EQ(Balanca.LePeso(5000), Caso.Peso) << Caso.Quadro.toStdString();
        EXPECT_EQ(Falsa.Pedidos(), 1);
    }
}

TEST_F(BalancaPty, BalancaCaladaDaMenosNoveDepoisDoTempo)
{
    TBalancaFalsa Falsa(Pty, {});
    QElapsedTimer Relogio;
    Relogio.start();
    // A silent scale yields -9. The 300 passed here is shorter than one read wait, which is why
    // the elapsed time is still at least one second.
    EXPECT_DOUBLE_EQ(Balanca.LePeso(300), -9);
    // Cada leitura espera ao menos um segundo; nada além disso.
    EXPECT_GE(Relogio.elapsed(), 1000);
    EXPECT_LT(Relogio.elapsed(), 6000);
    EXPECT_GE(Falsa.Pedidos(), 1);
    EXPECT_TRUE(Balanca.UltimaResposta().isEmpty());
    EXPECT_FALSE(Balanca.Ativo());
}

TEST_F(BalancaPty, PortaQueNaoAbreLancaEDeixaInativa)
{
    TDIDuBAL Ausente;
    Ausente.SetModelo(TDIDuBALModelo::balGenerica);
    Ausente.SetPorta(QStringLiteral("/dev/pts/999999"));
    Ausente.SetMonitorarBalanca(true);
    // The error names the port. Neither LePeso nor Ativar leaves the scale active, and the monitor
    // flag stays as it was.
    EXPECT_EQ(MensagemDeErro([&] { Ausente.LePeso(300); }),
              QStringLiteral("Porta /dev/pts/999999 não encontrada"));
    EXPECT_FALSE(Ausente.Ativo());
    EXPECT_TRUE(Ausente.MonitorarBalanca());
    EXPECT_EQ(MensagemDeErro([&] { Ausente.Ativar(); }),
              QStringLiteral("Porta /dev/pts/999999 não encontrada"));
    EXPECT_FALSE(Ausente.Ativo());
}

TEST_F(BalancaPty, MonitorLeABalancaQueEnviaSozinha)
{
    // The monitor runs on the event loop, so a QCoreApplication is created when the test binary
    // has none.
    std::unique_ptr<QCoreApplication> App;
    int Argc = 1;
    char Nome[] = "orvi_tests_devices";
    char* Argv[] = {Nome, nullptr};
    if (!QCoreApplication::instance())
        App = std::make_unique<QCoreApplication>(Argc, Argv);

    QEventLoop Laco;
    QList<double> Pesos;
    Balanca.SetOnLePeso([&](double Peso, const QByteArray&) {
        Pesos << Peso;
        Laco.quit();
    });
    // A 50 ms interval lets the monitor poll quickly. The 10 s single shot below only guards
    // against a hang.
    Balanca.SetIntervalo(50);
    Balanca.SetMonitorarBalanca(true);
    Balanca.Ativar();
    // The scale sends a frame unprompted; the callback stores the weight and quits the loop.
    Pty.Escrever(STX + "000750" + ETX);
    QTimer::singleShot(10000, &Laco, &QEventLoop::quit);
    Laco.exec();
    ASSERT_EQ(Pesos, QList<double>{0.75});
    // Nada foi pedido à balança: o monitor só lê.
    EXPECT_TRUE(Pty.Ler(1, 100).isEmpty());

    // Intervalo 0 para o monitor mesmo com MonitorarBalanca ligado.
    Balanca.SetIntervalo(0);
    Pty.Escrever(STX + "000900" + ETX);
    QTimer::singleShot(300, &Laco, &QEventLoop::quit);
    Laco.exec();
    EXPECT_EQ(Pesos.size(), 1);
    // The unread bytes left in the device show that the monitor stopped reading.
    EXPECT_GT(Balanca.Device().BytesParaLer(), 0);
}

TEST(TDIDuBAL, ModeloSoMudaComABalancaInativa)
{
    TDIDuBAL Balanca;
    Balanca.SetPosIni(3);
    Balanca.SetPosFim(4);
    Balanca.SetModelo(TDIDuBALModelo::balGenerica);
    // Setting the same model again keeps the same driver object and does not reset PosIni or
    // PosFim.
    TDIDuBALClass* Driver = &Balanca.BAL();
    Balanca.SetModelo(TDIDuBALModelo::balGenerica);
    EXPECT_EQ(&Balanca.BAL(), Driver);
    EXPECT_EQ(Balanca.PosIni(), 3);
    EXPECT_EQ(Balanca.PosFim(), 4);
    EXPECT_EQ(Balanca.ModeloStr(), QStringLiteral("Generica"));

    // With the port "NULL", Ativar succeeds here, so the change of model can be tried on an active
    // scale.
    Balanca.SetPorta(QStringLiteral("NULL"));
    Balanca.Ativar();
    EXPECT_EQ(MensagemDeErro([&] { Balanca.SetModelo(TDIDuBALModelo::balNenhum); }),
              QStringLiteral("Não é possível mudar o Modelo com DIDuBAL Ativo"));
    EXPECT_EQ(Balanca.Modelo(), TDIDuBALModelo::balGenerica);
    Balanca.Desativar();

    // A rejected model leaves the previous one in place, and the generic driver refuses
    // EnviarPrecoKg.
    EXPECT_EQ(MensagemDeErro([&] { Balanca.SetModelo(TDIDuBALModelo::balToledo); }),
              QStringLiteral("Modelo de balança balToledo não disponível"));
    EXPECT_EQ(Balanca.Modelo(), TDIDuBALModelo::balGenerica);
    EXPECT_EQ(MensagemDeErro([&] { Balanca.BAL().EnviarPrecoKg(1000, 39.9); }),
              QStringLiteral("Modelo Generica não possui essa funcionalidade"));
    // A driver created without an owning TDIDuBAL is refused in its constructor.
    EXPECT_EQ(MensagemDeErro([] { TDIDuBALClass Solto(nullptr); }),
              QStringLiteral("Essa Classe deve ser instanciada por TDIDuBAL"));
}

TEST(TDIDuBAL, PadroesDoComponente)
{
    TDIDuBAL Balanca;
    EXPECT_EQ(Balanca.Porta(), QStringLiteral("COM1"));
    // The device's default 1000 ms timeout matches the minimum wait seen in the silent-scale test.
    EXPECT_EQ(Balanca.Device().TimeOutMilissegundos(), 1000);
    EXPECT_EQ(Balanca.Intervalo(), 200);
    EXPECT_EQ(Balanca.Modelo(), TDIDuBALModelo::balNenhum);
    EXPECT_FALSE(Balanca.MonitorarBalanca());
    TDIDuBALModelo Modelo = TDIDuBALModelo::balNenhum;
    // ModeloPorNome takes the full enum name, prefix included, and returns false for an unknown
    // name.
    EXPECT_TRUE(ModeloPorNome(QStringLiteral("balWeightechWT3000IR_ABS"), Modelo));
    EXPECT_EQ(Modelo, TDIDuBALModelo::balWeightechWT3000IR_ABS);
    EXPECT_EQ(NomeEnum(TDIDuBALModelo::balGenerica), QStringLiteral("balGenerica"));
    EXPECT_FALSE(ModeloPorNome(QStringLiteral("balInexistente"), Modelo));
}

TEST_F(BalancaPty, LogDaBalancaComPedidosERespostas)
{
    QTemporaryDir Pasta;
    Balanca.SetArqLOG(Pasta.filePath(QStringLiteral("balanca.log")));
    QStringList Oferecidas;
    // The handler sees every line. Setting Tratado on the UltimoPesoLido line keeps that line out
    // of the file, while the other lines are still written.
    Balanca.SetOnGravarLog([&](const QString& Linha, bool& Tratado) {
        Oferecidas << Linha;
        Tratado = Linha.contains(QLatin1String("UltimoPesoLido"));
    });
    TBalancaFalsa Falsa(Pty, {STX + "001500" + ETX});
    ASSERT_DOUBLE_EQ(Balanca.LePeso(5000), 1.5);
    QFile Log(Balanca.ArqLOG());
    ASSERT_TRUE(Log.open(QIODevice::ReadOnly));
    const QByteArray Texto = Log.readAll();
    EXPECT_TRUE(Texto.contains("ATIVAR - ")) << Texto.toStdString();
    EXPECT_TRUE(Texto.contains(" - Modelo: Generica - Porta: " + Pty.NomeEscravo().toUtf8()));
    // The log marks the request with "TX ->" and the reply with "RX <-", as the raw bytes
    // exchanged.
    EXPECT_TRUE(Texto.contains(" TX -> \x05"));
    EXPECT_TRUE(Texto.contains(" RX <- " + STX + "001500" + ETX));
    // A linha tratada pelo dono não vai ao arquivo.
    EXPECT_FALSE(Texto.contains("UltimoPesoLido"));
    EXPECT_TRUE(Oferecidas.filter(QStringLiteral("UltimoPesoLido: 1.5 - Resposta: ")).size() == 1);
}
