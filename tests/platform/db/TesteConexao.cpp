// Conexão: cadeia a partir dos parâmetros, falhas claras e o servidor particular.
#include "platform/db/EBancoDados.h"
#include "platform/db/TConexao.h"
#include "platform/db/TConsulta.h"
#include "platform/db/TTransacao.h"
#include "tests/support/TBancoTeste.h"
#include "tests/support/TServidorFirebirdTeste.h"

#include <QDeadlineTimer>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(ParametrosConexao, NomesSemCaixaEMontagemDaCadeia)
{
    // An empty server gives a bare path. An empty port or a port of 0 is left out, while any other
    // port is added as /port. The server name is trimmed.
    struct
    {
        const char* Servidor;
        const char* Porta;
        const char* Esperado;
    } Casos[] = {
        {"", "3050", "/dados/Orvi.fdb"},
        {"localhost", "", "localhost:/dados/Orvi.fdb"},
        {"192.168.0.10", "3051", "192.168.0.10/3051:/dados/Orvi.fdb"},
        {" srv ", "0", "srv:/dados/Orvi.fdb"},
    };
    for (const auto& C : Casos) {
        TConexao Conexao;
        // The keys are spelled DATABASE, server and Port, so parameter names must match regardless
        // of case.
        Conexao.Params().Definir(QStringLiteral("DATABASE"), QStringLiteral("/dados/Orvi.fdb"));
        Conexao.Params().Definir(QStringLiteral("server"), QString::fromUtf8(C.Servidor));
        Conexao.Params().Definir(QStringLiteral("Port"), QString::fromUtf8(C.Porta));
        EXPECT_EQ(Conexao.CadeiaConexao().toStdString(), C.Esperado);
    }
    TParametrosConexao P;
    P.Definir(QStringLiteral("Port"), QStringLiteral("3050"));
    // Port and then PORT update a single entry, so the later value 0 wins. Lookup and removal also
    // ignore case.
    P.Definir(QStringLiteral("PORT"), QStringLiteral("0"));
    EXPECT_EQ(P.Nomes().size(), 1);
    EXPECT_EQ(P.Valor(QStringLiteral("port")), QStringLiteral("0"));
    P.Remover(QStringLiteral("pOrT"));
    EXPECT_FALSE(P.Contem(QStringLiteral("Port")));
}

TEST(Conexao, ArquivoInexistenteDaMensagemClara)
{
    TPastaTemporaria Pasta;
    TConexao Conexao;
    Conexao.Params().Definir(QStringLiteral("Database"), Pasta.Arquivo(QStringLiteral("nao.fdb")));
    try {
        Conexao.Conectar();
        FAIL() << "conectou";
    } catch (const EBancoDados& E) {
        // The message for a missing file must say it could not be opened and must include the file
        // name. The connection stays disconnected.
        EXPECT_TRUE(E.Mensagem().contains(QStringLiteral("não pôde ser aberto"))) << E.what();
        EXPECT_TRUE(E.Mensagem().contains(QStringLiteral("nao.fdb"))) << E.what();
    }
    EXPECT_FALSE(Conexao.Conectado());
}

// Each test gets its own database file and its own Firebird test server. Conectar opens
// connections through that server.
class Servidor : public ::testing::Test
{
protected:
    /// Banco com uma tabela, feito pelo motor embutido e depois aberto pelo servidor.
    void SetUp() override
    {
        Banco.Executar(QStringLiteral(
            "CREATE TABLE CONFIG_EMPRESAS (EMPRESA INTEGER PRIMARY KEY, NFCE_SEQUENCIA INTEGER, "
            "NOME VARCHAR(40), CIDADE VARCHAR(40));"
            "INSERT INTO CONFIG_EMPRESAS VALUES (1, 0, 'Loja', 'Recife');"));
        // The embedded connection is closed after setup, so from then on the file is opened only
        // through the server.
        Banco.Conexao().Desconectar();
    }
    std::unique_ptr<TConexao> Conectar()
    {
        auto C = std::make_unique<TConexao>();
        Fb.Configurar(*C, Banco.Arquivo());
        // Each connection gets the same lock wait of 10, set before Conectar.
        C->DefinirTempoEsperaBloqueio(10);
        C->Conectar();
        return C;
    }
    TBancoTeste Banco;
    TServidorFirebirdTeste Fb;
};

TEST_F(Servidor, CredenciaisErradasEServidorQueNaoResponde)
{
    TConexao Errada;
    Fb.Configurar(Errada, Banco.Arquivo());
    Errada.Params().Definir(QStringLiteral("Password"), QStringLiteral("errada"));
    try {
        Errada.Conectar();
        FAIL() << "conectou com senha errada";
    } catch (const EBancoDados& E) {
        EXPECT_TRUE(E.Mensagem().contains(QStringLiteral("usuário ou senha"))) << E.what();
    }
    TConexao SemServidor;
    Fb.Configurar(SemServidor, Banco.Arquivo());
    // Uses port 1, or port 2 if the server happens to be on 1, so that nothing listens there. The
    // error must then say the server did not respond.
    SemServidor.Params().Definir(QStringLiteral("Port"), QString::number(Fb.Porta() == 1 ? 2 : 1));
    try {
        SemServidor.Conectar();
        FAIL() << "conectou sem servidor";
    } catch (const EBancoDados& E) {
        EXPECT_TRUE(E.Mensagem().contains(QStringLiteral("não respondeu"))) << E.what();
    }
    // Nada se perdeu: a conexão certa lê a linha.
    auto Certa = Conectar();
    TConsulta Q(*Certa, QStringLiteral("SELECT NOME FROM CONFIG_EMPRESAS"));
    Q.Abrir();
    EXPECT_EQ(Q.Campo(0).AsString(), QStringLiteral("Loja"));
}

TEST_F(Servidor, NumerosTiradosEmParaleloNaoSeRepetem)
{
    // Two threads each take 150 numbers from the same row, starting from 0. All 300 must differ,
    // and the largest must be 300, so no increment was lost.
    constexpr int PorThread = 150;
    std::vector<QList<int>> Numeros(2);
    std::vector<std::thread> Threads;
    std::atomic<int> Falhas{0};
    for (int T = 0; T < 2; ++T) {
        // Each thread uses its own connection. Any exception is counted instead of leaving the
        // thread, where it would end the process.
        Threads.emplace_back([&, T] {
            try {
                auto C = Conectar();
                TConsulta Q(*C, QStringLiteral("UPDATE CONFIG_EMPRESAS SET NFCE_SEQUENCIA = "
                                               "NFCE_SEQUENCIA + 1 WHERE EMPRESA = :EMPRESA "
                                               "RETURNING NFCE_SEQUENCIA"));
                Q.Param("EMPRESA", 1);
                for (int I = 0; I < PorThread; ++I) {
                    // Conflito com o outro terminal: tenta de novo, como a rotina de numeração.
                    for (int Tentativa = 0;; ++Tentativa) {
                        try {
                            Q.Executar();
                            break;
                        } catch (const EBancoDados& E) {
                            // Only lock conflicts are retried. An attempt that fails with
                            // Tentativa at 51 is rethrown, so there are at most 52 attempts per
                            // number.
                            if (!E.EhConflitoBloqueio() || Tentativa > 50)
                                throw;
                        }
                    }
                    // After each successful update, the thread reads the value returned by
                    // RETURNING.
                    Numeros[size_t(T)] << Q.Campo(0).AsInteger();
                }
            } catch (...) {
                ++Falhas;
            }
        });
    }
    for (auto& T : Threads)
        T.join();
    ASSERT_EQ(Falhas, 0);
    QSet<int> Todos;
    for (const auto& L : Numeros)
        for (int N : L)
            Todos.insert(N);
    EXPECT_EQ(Todos.size(), 2 * PorThread);
    EXPECT_TRUE(Todos.contains(2 * PorThread));
}

TEST_F(Servidor, ForUpdateWithLockSerializaDoisEscritores)
{
    auto A = Conectar();
    auto B = Conectar();
    TTransacao TA(*A);
    TConsulta LockA(TA, QStringLiteral("SELECT NFCE_SEQUENCIA FROM CONFIG_EMPRESAS WHERE EMPRESA "
                                       "= 1 FOR UPDATE WITH LOCK"));
    LockA.Abrir();
    const int Lido = LockA.Campo(0).AsInteger();

    std::atomic<bool> BTerminou{false};
    int LidoPorB = -1;
    // B runs on another thread because its Abrir blocks until A commits.
    std::thread Outro([&] {
        TTransacao TB(*B);
        TConsulta LockB(TB, QStringLiteral("SELECT NFCE_SEQUENCIA FROM CONFIG_EMPRESAS WHERE "
                                           "EMPRESA = 1 FOR UPDATE WITH LOCK"));
        LockB.Abrir(); // espera A terminar
        LidoPorB = LockB.Campo(0).AsInteger();
        TConsulta Grava(TB, QStringLiteral("UPDATE CONFIG_EMPRESAS SET NFCE_SEQUENCIA = :N "
                                           "WHERE EMPRESA = 1"));
        Grava.Param("N", LidoPorB + 1);
        Grava.Executar();
        TB.Commit();
        BTerminou = true;
    });
    // The 300 ms pause gives B time to reach the lock. If B had already finished, A's lock would
    // not have held it.
    QThread::msleep(300);
    EXPECT_FALSE(BTerminou); // B está parado no bloqueio de A
    TConsulta GravaA(TA, QStringLiteral("UPDATE CONFIG_EMPRESAS SET NFCE_SEQUENCIA = :N WHERE "
                                        "EMPRESA = 1"));
    GravaA.Param("N", Lido + 1);
    GravaA.Executar();
    TA.Commit();
    Outro.join();
    // B reads the value A committed, so B writes Lido + 2 and the final read sees both increments.
    EXPECT_EQ(LidoPorB, Lido + 1); // B leu o valor que A gravou
    TConsulta Final(*A, QStringLiteral("SELECT NFCE_SEQUENCIA FROM CONFIG_EMPRESAS"));
    Final.Abrir();
    EXPECT_EQ(Final.Campo(0).AsInteger(), Lido + 2);
}

// Tela is read before B changes CIDADE. Gravar must write only the edited NOME column, otherwise
// the stale Recife would overwrite Olinda.
TEST_F(Servidor, GravarUmaColunaPreservaAlteracaoConcorrenteDeOutra)
{
    auto A = Conectar();
    auto B = Conectar();
    TConsulta Tela(*A, QStringLiteral("SELECT * FROM CONFIG_EMPRESAS"));
    Tela.Abrir();
    TConsulta Outro(*B, QStringLiteral("UPDATE CONFIG_EMPRESAS SET CIDADE = 'Olinda'"));
    Outro.Executar();
    Tela.Editar();
    Tela.Campo("NOME").Definir("Loja Nova");
    Tela.Gravar();
    TConsulta Final(*B, QStringLiteral("SELECT NOME, CIDADE FROM CONFIG_EMPRESAS"));
    Final.Abrir();
    EXPECT_EQ(Final.Campo("NOME").AsString(), QStringLiteral("Loja Nova"));
    EXPECT_EQ(Final.Campo("CIDADE").AsString(), QStringLiteral("Olinda"));
}
