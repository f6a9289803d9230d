// Atualizações numeradas do esquema sobre o esquema base real.
#include "core/TFrmAtualizaBanco.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "platform/db/TCriacaoBanco.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/TBancoTeste.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

namespace {

// Returns the level text of the row marked ATIVO = 'SIM', or a null QString when there is no such
// row. The tests compare it with zero-padded text such as "017", not with a number.
QString Nivel(TConexao& Conexao)
{
    TConsulta Q(Conexao, "SELECT VERSAO_BANCO FROM CONFIG_VERSAO WHERE ATIVO = 'SIM'");
    Q.Abrir();
    return Q.Vazia() ? QString() : Q.Campo("VERSAO_BANCO").AsString();
}

// Reads the first column of the first row as an integer. The caller must pass a query that always
// returns a row, as every COUNT(*) used here does.
int Contar(TConexao& Conexao, const QString& Sql)
{
    TConsulta Q(Conexao, Sql);
    Q.Abrir();
    return Q.Campo(0).AsInteger();
}

// Collects what the update reports through its callback. Mensagens[i] and Titulos[i] always come
// from the same call, so the tests can check a message together with its title.
struct TAvisos
{
    QStringList Mensagens, Titulos;
    TFrmAtualizaBanco::TInformar Informar()
    {
        // The lambda captures this, so the TAvisos object must outlive the TFrmAtualizaBanco that
        // calls it. In every test it is a local declared before the update object.
        return [this](const QString& M, const QString& T) {
            Mensagens << M;
            Titulos << T;
        };
    }
};

/// O que uma atualização não pode perder nem repetir, numa linha.
QString Conteudo(TConexao& Conexao)
{
    // A single-row snapshot: the level, the product count, the balance sum, the barcode count, the
    // migration movements, the distinct products with movements and the forced-writes flag. If
    // MIGRADOS differs from MIGRADOS_UNICOS, some product got two movements, so one string
    // comparison catches both lost and repeated rows.
    TConsulta Q(
        Conexao,
        "SELECT (SELECT VERSAO_BANCO FROM CONFIG_VERSAO WHERE ATIVO = 'SIM') AS NIVEL, "
        "(SELECT COUNT(*) FROM CAD_PRODUTOS) AS PRODUTOS, "
        "(SELECT SUM(ESTOQUESALDO) FROM CAD_PRODUTOS) AS SALDO, "
        "(SELECT COUNT(*) FROM CAD_PRODUTOS_CODBARRAS) AS CODIGOS, "
        "(SELECT COUNT(*) FROM MOV_ESTOQUE WHERE ORIGEM_MOVIMENTO = 'MIGRACAO') AS MIGRADOS, "
        "(SELECT COUNT(DISTINCT PRODUTO_CODIGO) FROM MOV_ESTOQUE) AS MIGRADOS_UNICOS, "
        "MON$FORCED_WRITES AS FORCADA FROM MON$DATABASE");
    Q.Abrir();
    QStringList Partes;
    // The field order is fixed, so the joined text can be compared directly with the literal
    // expected by the kill test.
    for (const char* Campo :
         {"NIVEL", "PRODUTOS", "SALDO", "CODIGOS", "MIGRADOS", "MIGRADOS_UNICOS", "FORCADA"})
        Partes << QStringLiteral("%1=%2").arg(QLatin1String(Campo), Q.Campo(Campo).AsString());
    return Partes.join(QLatin1Char(' '));
}

} // namespace

// O processo filho dos testes de morte: atualiza o banco de ORVI_TESTE_ATUALIZAR e sai.
TEST(TFrmAtualizaBanco, DISABLED_FilhoQueAtualiza)
{
    // The parent passes the database path through ORVI_TESTE_ATUALIZAR. The test is DISABLED, so
    // normal runs skip it, and the parent starts it explicitly with
    // --gtest_also_run_disabled_tests.
    TConexao Conexao;
    Conexao.Params().Definir("Database", QString::fromLocal8Bit(qgetenv("ORVI_TESTE_ATUALIZAR")));
    Conexao.Conectar();
    // Building the object runs the updates. If no exception escapes, the child exits with code 0,
    // which is what PartidaCompleta checks.
    TFrmAtualizaBanco Atualizacao(Conexao);
}

// A partida morta (kill -9) em pontos sorteados das atualizações, várias vezes seguidas: a
// partida seguinte chega sempre ao nível do programa, sem perder nem repetir linhas.
TEST(TFrmAtualizaBanco, PartidaMortaEmQualquerPontoRetomaSemPerderLinhas)
{
    TBancoTeste Banco(true);
    Banco.Executar("INSERT INTO CONFIG_EMPRESAS (EMPRESA) VALUES (1);"
                   "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 3000) DO BEGIN "
                   "INSERT INTO CAD_PRODUTOS (CODIGO, DESCRICAO, ESTOQUESALDO) VALUES (:I, "
                   "'PRODUTO ' || :I, MOD(:I, 7)); INSERT INTO CAD_PRODUTOS_CODBARRAS "
                   "(ID_PRODUTO, COD_BARRAS) VALUES (:I, '789' || :I); I = I + 1; END END");
    const QString Arquivo = Banco.Arquivo();
    const QString Original = Arquivo + ".original";
    Banco.Conexao().Desconectar(); // o motor embutido abre o arquivo num processo só
    // Como a instalação cria o banco da loja: a gravação forçada, desligada durante as
    // atualizações, tem de voltar também depois de uma morte no meio delas.
    TCriacaoBanco::DefinirGravacaoForcada(Arquivo, true);
    // Keeps a pristine copy before any update, so every round restarts from the same un-updated
    // file.
    ASSERT_TRUE(QFile::copy(Arquivo, Original));

    // The child is this same test binary, found through the Linux /proc/self/exe link.
    const QString Programa = QFileInfo("/proc/self/exe").symLinkTarget();
    // Starts the child with the database path in its environment and returns only whether it
    // started; it does not wait for the child to end. Merged channels let readAll return stdout
    // and stderr together as the failure text.
    auto Partida = [&](QProcess& Filho) {
        QProcessEnvironment Ambiente = QProcessEnvironment::systemEnvironment();
        Ambiente.insert("ORVI_TESTE_ATUALIZAR", Arquivo);
        Filho.setProcessEnvironment(Ambiente);
        Filho.setProcessChannelMode(QProcess::MergedChannels);
        Filho.start(Programa, {"--gtest_also_run_disabled_tests",
                               "--gtest_filter=TFrmAtualizaBanco.DISABLED_FilhoQueAtualiza"});
        return Filho.waitForStarted();
    };
    // Runs a child to the end within 300 s. It returns "não terminou" if the child failed to start
    // or timed out, the child's output on a crash or nonzero exit, and otherwise the Conteudo
    // snapshot. It connects only after the child has ended and disconnects again before returning,
    // because the embedded engine lets just one process open the file.
    auto PartidaCompleta = [&]() -> QString {
        QProcess Filho;
        if (!Partida(Filho) || !Filho.waitForFinished(300000))
            return "não terminou";
        if (Filho.exitStatus() != QProcess::NormalExit || Filho.exitCode() != 0)
            return QString::fromLocal8Bit(Filho.readAll());
        Banco.Conexao().Conectar();
        const QString Texto = Conteudo(Banco.Conexao());
        Banco.Conexao().Desconectar();
        return Texto;
    };

    QElapsedTimer Relogio;
    Relogio.start();
    // The first uninterrupted run both defines the expected snapshot and measures how long a full
    // update takes. That duration bounds the kill moments drawn later.
    const QString Esperado = PartidaCompleta();
    const int Duracao = int(Relogio.elapsed());
    // PRODUTOS and CODIGOS keep the seeded 3000 and SALDO keeps 8998. MIGRADOS = 3000 − 428 = 2572
    // matches the products with a nonzero balance. FORCADA=1 shows forced writes were turned back
    // on.
    ASSERT_EQ(Esperado, "NIVEL=017 PRODUTOS=3000 SALDO=8998 CODIGOS=3000 MIGRADOS=2572 "
                        "MIGRADOS_UNICOS=2572 FORCADA=1");
    // The copy file that ArquivoCopia names for this database must not remain after a successful
    // run.
    EXPECT_FALSE(QFileInfo::exists(TFrmAtualizaBanco::ArquivoCopia(Arquivo)));

    // The seed and the measured duration go into every failure message through SCOPED_TRACE, so a
    // failing round can be tied to its draws.
    const unsigned Semente = std::random_device{}();
    SCOPED_TRACE(testing::Message()
                 << "semente " << Semente << ", partida em " << Duracao << " ms");
    std::mt19937 Sorteio(Semente);
    // Kill moments fall uniformly anywhere from 0 ms to the full measured duration, and each round
    // kills 1 to 4 children in a row before the final complete run.
    std::uniform_int_distribution<int> Momento(0, Duracao);
    std::uniform_int_distribution<int> Mortes(1, 4);
    for (int Rodada = 0; Rodada < 10; ++Rodada) {
        // Restores the pristine file, so each round's kills start from the un-updated schema
        // rather than from the previous round's result.
        QFile::remove(Arquivo);
        ASSERT_TRUE(QFile::copy(Original, Arquivo));
        std::string Momentos;
        for (int Vez = Mortes(Sorteio); Vez > 0; --Vez) {
            QProcess Filho;
            ASSERT_TRUE(Partida(Filho));
            const int Espera = Momento(Sorteio);
            Momentos += std::to_string(Espera) + " ms ";
            QThread::msleep(Espera);
            // On Unix, QProcess::kill sends SIGKILL, so the child gets no chance to clean up.
            Filho.kill();
            // Waits for the killed child to end, so the file is released before the next child
            // opens it.
            ASSERT_TRUE(Filho.waitForFinished(30000));
        }
        // After any sequence of kills, one uninterrupted run must produce exactly the clean run's
        // snapshot, with no rows lost or duplicated.
        EXPECT_EQ(PartidaCompleta(), Esperado) << "mortas em " << Momentos;
        EXPECT_FALSE(QFileInfo::exists(TFrmAtualizaBanco::ArquivoCopia(Arquivo)));
    }
    // Leaves the helper's connection connected again, as it was before the test disconnected it.
    Banco.Conexao().Conectar();
}

TEST(TFrmAtualizaBanco, PrimeiraPartidaAplicaTodasUmaVez)
{
    TBancoTeste Banco(true);
    QStringList Passos;
    // Records "step/total version" for each progress callback.
    auto Progresso = [&Passos](int Passo, int Total, const TAtualizacaoInfo& Info) {
        Passos << QStringLiteral("%1/%2 %3").arg(Passo).arg(Total).arg(Info.Versao);
    };
    TFrmAtualizaBanco Primeira(Banco.Conexao(), {}, Progresso);
    // Version 5 does not appear, so 15 versions run between levels 001 and 017.
    EXPECT_EQ(Primeira.Aplicadas(),
              QVector<int>({2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
    // There are 16 callbacks: one before each of the 15 versions (0/15 … 14/15), then a final
    // 15/15 that carries version 0 to mark the end.
    ASSERT_EQ(Passos.size(), 16);
    EXPECT_EQ(Passos.first(), "0/15 2");
    EXPECT_EQ(Passos[14], "14/15 17");
    EXPECT_EQ(Passos.last(), "15/15 0");
    EXPECT_EQ(Nivel(Banco.Conexao()), "017");
    EXPECT_EQ(TFrmAtualizaBanco::VersaoPrograma(), 17);

    Passos.clear();
    // At level 017 a second start finds nothing to apply and never calls the progress callback.
    TFrmAtualizaBanco Segunda(Banco.Conexao(), {}, Progresso);
    EXPECT_TRUE(Segunda.Aplicadas().isEmpty());
    EXPECT_TRUE(Passos.isEmpty());
    EXPECT_EQ(Nivel(Banco.Conexao()), "017");

    // O que as versões criaram está lá: a tabela de movimentos com o gatilho de saldo e a regra
    // da versão 17 (ajuste com quantidade zero aceito, saída com zero recusada).
    Banco.Executar("INSERT INTO CONFIG_EMPRESAS (EMPRESA) VALUES (1);"
                   "INSERT INTO CAD_PRODUTOS (CODIGO, DESCRICAO, ESTOQUESALDO) VALUES (1, 'X', 5);"
                   "INSERT INTO MOV_ESTOQUE (PRODUTO_CODIGO, TIPO_MOVIMENTO, SUBTIPO_MOVIMENTO, "
                   "QUANTIDADE, SALDO_ANTERIOR, SALDO_ATUAL, USUARIO_ID) VALUES (1, 'A', "
                   "'INVENTARIO', 0, 5, 0, 1)");
    // The movement's SALDO_ATUAL of 0 replaced the product's balance of 5, so the balance trigger
    // exists.
    EXPECT_EQ(Contar(Banco.Conexao(), "SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE CODIGO = 1"), 0);
    // An exit ('S') with quantity zero is refused, while the adjustment with zero above was
    // accepted.
    EXPECT_ANY_THROW(Banco.Executar(
        "INSERT INTO MOV_ESTOQUE (PRODUTO_CODIGO, TIPO_MOVIMENTO, SUBTIPO_MOVIMENTO, QUANTIDADE, "
        "SALDO_ANTERIOR, SALDO_ATUAL, USUARIO_ID) VALUES (1, 'S', 'VENDA', 0, 0, 0, 1)"));
}

TEST(TFrmAtualizaBanco, ComecaDoNivelGravado)
{
    struct Caso
    {
        const char* Nivel;
        QVector<int> Esperado;
    };
    // Each case gives a stored level and the versions expected to run after it; for example, "011"
    // leads to 12 through 17.
    const Caso Casos[] = {
        {"011", {12, 13, 14, 15, 16, 17}},
        {"016", {17}},
        {"017", {}},
    };
    for (const Caso& C : Casos) {
        // Each case gets a fresh database, so no case depends on what a previous one left behind.
        TBancoTeste Banco(true);
        {
            // The schema is first brought to 017 and then only the level text is rewritten. The
            // choice of versions therefore depends on the stored level alone.
            TFrmAtualizaBanco Tudo(Banco.Conexao()); // leva o banco até o fim
        }
        // There is no WHERE clause, so every CONFIG_VERSAO row gets the level.
        Banco.Executar(QStringLiteral("UPDATE CONFIG_VERSAO SET VERSAO_BANCO = '%1'").arg(C.Nivel));
        TFrmAtualizaBanco Atualizacao(Banco.Conexao());
        EXPECT_EQ(Atualizacao.Aplicadas(), C.Esperado) << C.Nivel;
        EXPECT_EQ(Nivel(Banco.Conexao()), "017");
    }
}

TEST(TFrmAtualizaBanco, ScriptQuebradoParaComAsMensagensENaoMudaONivel)
{
    TBancoTeste Banco(true);
    // A chave estrangeira que a versão 2 derruba já não existe: o script falha ali.
    Banco.Executar("ALTER TABLE FIN_CTAPAGAR DROP CONSTRAINT FK_FIN_CTAPAGAR_IDVENDA");
    TAvisos Avisos;
    try {
        // The constructor must throw; reaching FAIL means it did not.
        TFrmAtualizaBanco Atualizacao(Banco.Conexao(), Avisos.Informar());
        FAIL() << "devia lançar";
    } catch (const EAtualizacaoBanco& E) {
        EXPECT_TRUE(QString::fromUtf8(E.what()).startsWith("Erro na atualização para versão 2: "));
    }
    // Exactly two notifications arrive: a titled error, then a second one titled "ERRO" whose
    // message has an "ERRO: " prefix.
    ASSERT_EQ(Avisos.Titulos, QStringList({"Erro na atualização", "ERRO"}));
    EXPECT_TRUE(Avisos.Mensagens[1].startsWith("ERRO: Erro na atualização para versão 2: "));
    // The level stays at the base schema's 001, because the failed version is not recorded.
    EXPECT_EQ(Nivel(Banco.Conexao()), "001");
    // Nada da versão 2 ficou: a coluna não foi renomeada.
    EXPECT_EQ(Contar(Banco.Conexao(), "SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE "
                                      "RDB$RELATION_NAME = 'FIN_CTAPAGAR' AND RDB$FIELD_NAME = "
                                      "'IDCOMPRA'"),
              0);
}

TEST(TFrmAtualizaBanco, NivelQueNaoENumeroETabelaVazia)
{
    TBancoTeste Banco(true);
    // A non-numeric level is treated like no level, so all 15 versions run.
    Banco.Executar("UPDATE CONFIG_VERSAO SET VERSAO_BANCO = 'abc'");
    TFrmAtualizaBanco Atualizacao(Banco.Conexao());
    EXPECT_EQ(Atualizacao.Aplicadas().size(), 15);
    EXPECT_EQ(Nivel(Banco.Conexao()), "017");

    TBancoTeste Vazio(true);
    // With the version table empty, all 15 versions run and exactly one row is created, with
    // system version 5.0.0.
    Vazio.Executar("DELETE FROM CONFIG_VERSAO");
    TFrmAtualizaBanco DoZero(Vazio.Conexao());
    EXPECT_EQ(DoZero.Aplicadas().size(), 15);
    TConsulta Linha(Vazio.Conexao(), "SELECT VERSAO_SISTEMA, ATIVO FROM CONFIG_VERSAO");
    Linha.Abrir();
    EXPECT_EQ(Linha.QuantidadeLinhas(), 1);
    EXPECT_EQ(Linha.Campo("VERSAO_SISTEMA").AsString(), "5.0.0");
}

TEST(TFrmAtualizaBanco, SemConexao)
{
    // A connection that was never connected makes the constructor throw and report exactly one
    // message with an "ERRO: " prefix.
    TConexao Fechada;
    TAvisos Avisos;
    EXPECT_THROW(TFrmAtualizaBanco(Fechada, Avisos.Informar()), EAtualizacaoBanco);
    EXPECT_EQ(Avisos.Mensagens, QStringList({"ERRO: Conexão com banco de dados não está ativa"}));
}

TEST(TFrmAtualizaBanco, DivisaoDosScripts)
{
    using T = TTipoExecucao;
    // The script mixes a comment, a COMMIT, a trigger whose body contains semicolons, a blank line
    // and a select split over two lines.
    const QStringList Gatilho = {"-- comentário", "ALTER TABLE A ADD B INTEGER;",
                                 "COMMIT;",       "CREATE TRIGGER T FOR A",
                                 "AS BEGIN",      "  NEW.B = 1;",
                                 "END;",          "",
                                 "SELECT 1",      "FROM RDB$DATABASE;"};
    // In line-by-line mode, comment, COMMIT and blank lines are dropped. The trigger's lines are
    // trimmed (losing the indent of "NEW.B = 1;"), joined with '\n' and marked as a block, and the
    // select's two lines are joined as well.
    const auto Comandos = TFrmAtualizaBanco::DividirScript(Gatilho, T::teLinhaALinha);
    ASSERT_EQ(Comandos.size(), 3);
    EXPECT_EQ(Comandos[0].Texto, "ALTER TABLE A ADD B INTEGER;");
    EXPECT_EQ(Comandos[1].Texto, "CREATE TRIGGER T FOR A\nAS BEGIN\nNEW.B = 1;\nEND;");
    EXPECT_TRUE(Comandos[1].Bloco);
    EXPECT_EQ(Comandos[2].Texto, "SELECT 1\nFROM RDB$DATABASE;");

    // Um bloco encerrado por COMMIT; é descartado; procedures só no outro tipo.
    const QStringList Descartado = {"EXECUTE BLOCK AS BEGIN", "X;", "COMMIT;", "Y;"};
    // Once COMMIT; interrupts an unfinished block, the block's lines are dropped and only the
    // command after it remains.
    const auto SoY = TFrmAtualizaBanco::DividirScript(Descartado, T::teLinhaALinha);
    ASSERT_EQ(SoY.size(), 1);
    EXPECT_EQ(SoY[0].Texto, "Y;");
    const QStringList Procedure = {
        "CREATE OR ALTER PROCEDURE P AS",         "BEGIN", "  X = 1;", "END;", "COMMIT;",
        "GRANT EXECUTE ON PROCEDURE P TO SYSDBA;"};
    // In teFDScript mode a procedure becomes a single block, the COMMIT is dropped and the GRANT
    // stands alone.
    const auto DoScript = TFrmAtualizaBanco::DividirScript(Procedure, T::teFDScript);
    ASSERT_EQ(DoScript.size(), 2);
    EXPECT_TRUE(DoScript[0].Bloco);
    EXPECT_EQ(DoScript[1].Texto, "GRANT EXECUTE ON PROCEDURE P TO SYSDBA;");
}
