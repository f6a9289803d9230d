// Transporte da fila de impressão: filas cruas de um agendador CUPS só do teste.
#include "devices/portas/TDIDuDevice.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/TPortasTeste.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#if __has_include(<cups/cups.h>)
#include <cups/cups.h>
// Defined only when the libcups headers exist. Otherwise the file builds a single skipped test.
#define ORVI_TESTE_CUPS 1
#endif

#ifdef ORVI_TESTE_CUPS

namespace {

/// Um agendador para a suíte toda; cada teste aponta a libcups para ele.
class FilaCups : public ::testing::Test
{
protected:
    // One TCupsTeste scheduler serves the whole suite and is destroyed after its last test.
    static void SetUpTestSuite() { Cups = std::make_unique<TCupsTeste>(); }
    static void TearDownTestSuite() { Cups.reset(); }

    // Each test is skipped, with the reason, when the scheduler is unavailable. Otherwise libcups
    // is pointed at that server, and TearDown restores the default with nullptr.
    void SetUp() override
    {
        if (!Cups->Disponivel())
            GTEST_SKIP() << "sem CUPS para o teste: " << Cups->Motivo().toStdString();
        cupsSetServer(Cups->Servidor().toLocal8Bit().constData());
    }
    void TearDown() override { cupsSetServer(nullptr); }

    /// O título do último trabalho da fila.
    static QString TituloUltimoTrabalho(const char* Fila)
    {
        cups_job_t* Trabalhos = nullptr;
        // CUPS_WHICHJOBS_ALL includes completed jobs. The highest id is taken as the newest, and
        // an empty queue yields an empty title.
        const int N = cupsGetJobs2(CUPS_HTTP_DEFAULT, &Trabalhos, Fila, 0, CUPS_WHICHJOBS_ALL);
        QString Titulo;
        int Maior = 0;
        for (int I = 0; I < N; ++I)
            if (Trabalhos[I].id > Maior) {
                Maior = Trabalhos[I].id;
                Titulo = QString::fromUtf8(Trabalhos[I].title);
            }
        cupsFreeJobs(N, Trabalhos);
        return Titulo;
    }

    static std::unique_ptr<TCupsTeste> Cups;
};

std::unique_ptr<TCupsTeste> FilaCups::Cups;

} // namespace

// "Caixa" forwards to a local listener and is made the default. So "RAW:caixa", "*", "RAW:*" and
// the bare name all reach it, and the bytes, including NUL, 0xff and non-ASCII, must arrive
// unchanged. The job title must equal NomeDocumento.
TEST_F(FilaCups, TrabalhoCruChegaIntactoComOTituloDoDocumento)
{
    TEscutaTCP Impressora;
    ASSERT_EQ(Cups->AdicionarFila(QStringLiteral("Caixa"),
                                  QStringLiteral("socket://127.0.0.1:%1").arg(Impressora.Porta())),
              QString());
    ASSERT_EQ(
        Cups->Executar(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("Caixa")}),
        QString());

    TDIDuDevice Device;
    QStringList Portas;
    Device.AcharPortasRAW(Portas);
    EXPECT_TRUE(Portas.contains(QStringLiteral("RAW:Caixa"))) << Portas.join(',').toStdString();
    // Uma fila pelo nome, sem diferenciar caixa, é uma porta da fila.
    EXPECT_EQ(Device.DeduzirTipoPorta(QStringLiteral("cAIXA")), TDIDuDeviceType::dtRawPrinter);

    const QByteArray Dados("\x1b@Cupom \xe7\xe3o\x00\xff\n\x1dV\x00", 17);
    for (const char* Porta : {"RAW:caixa", "*", "RAW:*", "Caixa"}) {
        TDIDuDevice D;
        D.SetNomeDocumento(QStringLiteral("Kelmo - PDV | NFC-e"));
        D.SetTimeOutMilissegundos(10000);
        D.SetPorta(QString::fromUtf8(Porta));
        ASSERT_EQ(D.DeviceType(), TDIDuDeviceType::dtRawPrinter) << Porta;
        D.Ativar();
        D.EnviaString(Dados);
        EXPECT_EQ(Impressora.LerAteFechar(30000), Dados) << Porta;
        // Dropping the listener's connection readies it for the next port's job.
        Impressora.FecharConexao();
        EXPECT_EQ(TituloUltimoTrabalho("Caixa"), QStringLiteral("Kelmo - PDV | NFC-e")) << Porta;
        D.Desativar();
    }
}

// An unknown queue fails in Ativar, with its name in brackets.
TEST_F(FilaCups, FilaDesconhecidaNaoAtiva)
{
    TDIDuDevice Device;
    Device.SetPorta(QStringLiteral("RAW:Desconhecida"));
    EXPECT_EQ(MensagemDeErro([&] { Device.Ativar(); }),
              QStringLiteral("Impressora não encontrada [Desconhecida]"));
    EXPECT_FALSE(Device.Ativo());
}

// Both queues point at a closed port; one is disabled and the other rejects jobs. Ativar still
// succeeds, and only EnviaString fails, with a message that starts with the queue name and its
// state.
TEST_F(FilaCups, FilaParadaOuQueRecusaTrabalhosFalha)
{
    const QString Uri = QStringLiteral("socket://127.0.0.1:%1").arg(TEscutaTCP::PortaFechada());
    ASSERT_EQ(Cups->AdicionarFila(QStringLiteral("Parada"), Uri), QString());
    ASSERT_EQ(Cups->AdicionarFila(QStringLiteral("Recusa"), Uri), QString());
    ASSERT_EQ(Cups->Executar(QStringLiteral("cupsdisable"), {QStringLiteral("Parada")}), QString());
    ASSERT_EQ(Cups->Executar(QStringLiteral("cupsreject"), {QStringLiteral("Recusa")}), QString());
    const struct
    {
        const char* Porta;
        const char* Inicio;
    } Casos[] = {{"RAW:Parada", "Impressora Parada parada"},
                 {"RAW:Recusa", "Impressora Recusa não está aceitando trabalhos"}};
    for (const auto& Caso : Casos) {
        TDIDuDevice Device;
        Device.SetPorta(QString::fromUtf8(Caso.Porta));
        Device.Ativar();
        const QString Erro = MensagemDeErro([&] { Device.EnviaString("nada"); });
        EXPECT_TRUE(Erro.startsWith(QString::fromUtf8(Caso.Inicio))) << Erro.toStdString();
    }
}

// A server path with no socket behind it means no scheduler. Discovery finds nothing, "*" reports
// no default printer, and a named queue is not found. The default server is restored at the end.
TEST(TDIDuDeviceRaw, SemAgendadorNaoHaImpressoraPadrao)
{
    QTemporaryDir Pasta;
    cupsSetServer(Pasta.filePath(QStringLiteral("nao-existe.sock")).toLocal8Bit().constData());
    TDIDuDevice Device;
    Device.SetTimeOutMilissegundos(1000);
    QStringList Portas;
    Device.AcharPortasRAW(Portas);
    EXPECT_TRUE(Portas.isEmpty());
    Device.SetPorta(QStringLiteral("*"));
    EXPECT_EQ(MensagemDeErro([&] { Device.Ativar(); }),
              QStringLiteral("Erro Nenhuma impressora Padrão foi detectada"));
    Device.SetPorta(QStringLiteral("RAW:Caixa"));
    EXPECT_EQ(MensagemDeErro([&] { Device.Ativar(); }),
              QStringLiteral("Impressora não encontrada [Caixa]"));
    cupsSetServer(nullptr);
}

#else

TEST(TDIDuDeviceRaw, SemCups)
{
    GTEST_SKIP() << "compilado sem os cabeçalhos do CUPS";
}

#endif
