// Criação do banco a partir de scripts e o executor de scripts num banco real.
#include "platform/db/EBancoDados.h"
#include "platform/db/TConsulta.h"
#include "platform/db/TCriacaoBanco.h"
#include "platform/db/TExecutorScript.h"
#include "tests/support/TBancoTeste.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <random>

namespace {

/// O que distingue um banco pronto: tabelas, municípios do último script, nível e gravação
/// forçada. Vazio quando o arquivo não abre.
QString Impressao(const QString& Arquivo)
{
    try {
        TConexao Conexao;
        Conexao.Params().Definir(QStringLiteral("Database"), Arquivo);
        Conexao.Conectar();
        TConsulta Q(Conexao,
                    QStringLiteral("SELECT (SELECT COUNT(*) FROM RDB$RELATIONS) AS TABELAS, "
                                   "(SELECT COUNT(*) FROM CAD_MUNICIPIOS) AS MUNICIPIOS, "
                                   "(SELECT VERSAO_BANCO FROM CONFIG_VERSAO) AS NIVEL, "
                                   "MON$FORCED_WRITES AS FORCADA FROM MON$DATABASE"));
        Q.Abrir();
        return QStringLiteral("%1 tabelas, %2 municípios, nível %3, gravação forçada %4")
            .arg(Q.Campo("TABELAS").AsInteger())
            .arg(Q.Campo("MUNICIPIOS").AsInteger())
            .arg(Q.Campo("NIVEL").AsString())
            .arg(Q.Campo("FORCADA").AsInteger());
    } catch (const std::exception& E) {
        return QStringLiteral("não abre: ") + QString::fromUtf8(E.what());
    }
}

} // namespace

// CriarSeNaoExistir returns true when it builds the file and false when the file is already there.
// The second call passes an empty script list, so its false result also shows that the existing
// database is left alone.
TEST(CriacaoBanco, CriaComOsScriptsEmOrdemSoQuandoFalta)
{
    TPastaTemporaria Pasta;
    // The path nests two folders below the temporary folder, so creation is exercised on a
    // location whose subfolders are not there beforehand.
    const QString Arquivo = Pasta.Arquivo(QStringLiteral("Orvi/DB/Orvi.fdb"));
    // The first script switches the terminator with SET TERM so the procedure body, which contains
    // semicolons, runs as one command. The second script inserts the version row and commits. The
    // accented name is what the later search relies on.
    const QList<TCriacaoBanco::TScript> Scripts{
        {QStringLiteral("010_tabelas.sql"),
         QStringLiteral("CREATE TABLE CONFIG_VERSAO (VERSAO_BANCO VARCHAR(3), NOME VARCHAR(10));\n"
                        "SET TERM ^ ;\nCREATE PROCEDURE P_VERSAO RETURNS (V VARCHAR(3)) AS\n"
                        "BEGIN\n  SELECT FIRST 1 VERSAO_BANCO FROM CONFIG_VERSAO INTO :V;\n"
                        "  SUSPEND;\nEND^\nSET TERM ; ^\n")},
        {QStringLiteral("090_dados.sql"),
         QStringLiteral("INSERT INTO CONFIG_VERSAO VALUES ('001', 'ação');\nCOMMIT;\n")},
    };
    EXPECT_TRUE(TCriacaoBanco::CriarSeNaoExistir(Arquivo, Scripts));
    EXPECT_FALSE(TCriacaoBanco::CriarSeNaoExistir(Arquivo, {}));

    TConexao Conexao;
    Conexao.Params().Definir(QStringLiteral("Database"), Arquivo);
    Conexao.Conectar();
    // Reading from the procedure shows that the SET TERM block became one command and that the
    // data script ran after it.
    TConsulta Q(Conexao, QStringLiteral("SELECT V FROM P_VERSAO"));
    Q.Abrir();
    EXPECT_EQ(Q.Campo("V").AsString(), QStringLiteral("001"));
    // Colação padrão sem acento nem caixa, página de 16384.
    TConsulta Busca(Conexao, QStringLiteral("SELECT COUNT(*) FROM CONFIG_VERSAO WHERE NOME = "
                                            ":N"));
    // 'ACAO' matches the stored 'ação' only if the default collation ignores both accents and
    // case.
    Busca.Param("N", "ACAO");
    Busca.Abrir();
    EXPECT_EQ(Busca.Campo(0).AsInteger(), 1);
    TConsulta Pagina(Conexao, QStringLiteral("SELECT MON$PAGE_SIZE AS PAGINA, MON$FORCED_WRITES "
                                             "AS FORCADA FROM MON$DATABASE"));
    Pagina.Abrir();
    EXPECT_EQ(Pagina.Campo("PAGINA").AsInteger(), 16384);
    EXPECT_EQ(Pagina.Campo("FORCADA").AsInteger(), 1); // ligada de novo depois dos scripts
}

// A failing script aborts creation with a message that names the command, its line and the script.
// Neither the final file nor the temporary file remains afterwards.
TEST(CriacaoBanco, FalhaDizOComandoERemoveOArquivo)
{
    TPastaTemporaria Pasta;
    const QString Arquivo = Pasta.Arquivo(QStringLiteral("novo.fdb"));
    const QList<TCriacaoBanco::TScript> Scripts{
        {QStringLiteral("010_ok.sql"), QStringLiteral("CREATE TABLE A (X INT);")},
        {QStringLiteral("020_erro.sql"),
         QStringLiteral("CREATE TABLE B (X INT);\n\nCREATE TABLE A (Y INT);\n")},
    };
    try {
        TCriacaoBanco::Criar(Arquivo, Scripts);
        FAIL() << "criou com script errado";
    } catch (const EBancoDados& E) {
        // The command number and line are counted within the failing script, not across all
        // scripts: "comando 2" and "linha 3" refer to 020_erro.sql alone.
        EXPECT_TRUE(E.Mensagem().startsWith(
            QStringLiteral("Erro no comando 2 (linha 3) do script \"020_erro.sql\"")))
            << E.what();
        // Comando carries the failing statement as split from the script, without its terminating
        // semicolon.
        EXPECT_EQ(E.Comando(), QStringLiteral("CREATE TABLE A (Y INT)"));
    }
    EXPECT_FALSE(QFileInfo::exists(Arquivo));
    // ArquivoTemporario is the side path that creation writes before the database becomes the
    // final file. Checking it shows that failure also cleans up that path.
    EXPECT_FALSE(QFileInfo::exists(TCriacaoBanco::ArquivoTemporario(Arquivo)));
}

// A ferramenta de instalação morta (kill -9) em pontos sorteados: o arquivo final ou não existe
// ou é um banco pronto, e a execução seguinte sempre termina o serviço.
TEST(CriacaoBanco, CriacaoMortaEmQualquerPontoNuncaPassaPorPronta)
{
    TPastaTemporaria Pasta; // o drive do processo filho
    const QString Arquivo = Pasta.Arquivo(QStringLiteral("Orvi/DB/Orvi.fdb"));
    // Runs the creation executable named by the ORVI_CRIAR_BANCO macro with no arguments. The
    // child's error channel is forwarded so its messages appear in the test output.
    auto Iniciar = [](QProcess& Filho) {
        Filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Filho.start(QStringLiteral(ORVI_CRIAR_BANCO), QStringList());
        return Filho.waitForStarted();
    };

    // One uninterrupted run first measures how long creation takes and records the fingerprint of
    // a ready database. Later kill moments are drawn between 0 and that duration.
    QElapsedTimer Relogio;
    Relogio.start();
    {
        QProcess Filho;
        ASSERT_TRUE(Iniciar(Filho));
        ASSERT_TRUE(Filho.waitForFinished(120000));
        ASSERT_EQ(Filho.exitCode(), 0);
    }
    const int Duracao = int(Relogio.elapsed());
    const QString Pronto = Impressao(Arquivo);
    ASSERT_TRUE(Pronto.endsWith(QStringLiteral("nível 001, gravação forçada 1")))
        << qPrintable(Pronto);
    // Removing the ready file makes each killed run start from no database.
    ASSERT_TRUE(QFile::remove(Arquivo));

    // The seed changes on every run and is printed through SCOPED_TRACE together with the
    // duration, so a failing sequence of kill moments can be replayed.
    const unsigned Semente = std::random_device{}();
    SCOPED_TRACE(testing::Message()
                 << "semente " << Semente << ", criação em " << Duracao << " ms");
    std::mt19937 Sorteio(Semente);
    std::uniform_int_distribution<int> Momento(0, Duracao);
    int Interrompidas = 0;
    // 24 kills at random moments. After each one, the final file must be either absent, which
    // counts as interrupted, or identical to the ready fingerprint; a partial database must never
    // appear under the final name.
    for (int Vez = 0; Vez < 24; ++Vez) {
        QProcess Filho;
        ASSERT_TRUE(Iniciar(Filho));
        QThread::msleep(Momento(Sorteio));
        // On Unix, QProcess::kill sends SIGKILL, so the child gets no chance to clean up and may
        // leave its temporary file behind.
        Filho.kill();
        ASSERT_TRUE(Filho.waitForFinished(30000));
        if (!QFileInfo::exists(Arquivo)) {
            ++Interrompidas;
            continue;
        }
        EXPECT_EQ(Impressao(Arquivo), Pronto) << "vez " << Vez;
        ASSERT_TRUE(QFile::remove(Arquivo));
    }
    // At least one kill has to land before the final file appears. Otherwise no run was actually
    // interrupted during creation.
    EXPECT_GT(Interrompidas, 0);

    // Depois da última morte (com a sobra dela ao lado) a execução seguinte cria o banco pronto,
    // e a outra encontra o banco e sai sem tocar nele.
    for (int Vez = 0; Vez < 2; ++Vez) {
        QProcess Filho;
        ASSERT_TRUE(Iniciar(Filho));
        ASSERT_TRUE(Filho.waitForFinished(120000));
        // NormalExit is checked along with the exit code, because the code alone does not show
        // that the child ended on its own.
        EXPECT_EQ(Filho.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Filho.exitCode(), 0);
        EXPECT_EQ(Impressao(Arquivo), Pronto);
    }
    // The leftover from the last kill must be gone once the recovering run has finished.
    EXPECT_FALSE(QFileInfo::exists(TCriacaoBanco::ArquivoTemporario(Arquivo)));
}

// Only the two .sql files are listed, in name order, even though 020 is written before 010. The
// file leia.md is not listed.
TEST(CriacaoBanco, ScriptsDaPastaEmOrdemDeNome)
{
    TPastaTemporaria Pasta;
    for (const char* Nome : {"020_b.sql", "010_a.sql", "leia.md"}) {
        QFile F(Pasta.Arquivo(QString::fromLatin1(Nome)));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        // The content does not matter here; only the file names are checked.
        F.write("SELECT 1 FROM RDB$DATABASE;");
    }
    const auto Lista = TCriacaoBanco::ScriptsDaPasta(Pasta.Caminho());
    ASSERT_EQ(Lista.size(), 2);
    // Each entry's first member is the file name.
    EXPECT_EQ(Lista[0].first, QStringLiteral("010_a.sql"));
    EXPECT_EQ(Lista[1].first, QStringLiteral("020_b.sql"));
}

// A tolerance callback lets matching errors be skipped while the script continues.
// ComandosExecutados reaches 4, so the tolerated duplicate CREATE is still counted among the
// executed commands.
TEST(ExecutorScript, ToleranciaDesfazENumeracao)
{
    TBancoTeste Banco;
    TExecutorScript Executor(Banco.Conexao());
    // Returning true skips the error. Here only "already exists" messages are tolerated, so the
    // second CREATE TABLE T is passed over.
    Executor.DefinirTolerancia([](const TComandoScript&, const EBancoDados& E) {
        return E.Mensagem().contains(QStringLiteral("already exists"));
    });
    const QString Script = QStringLiteral(
        "CREATE TABLE T (X INT);\nCREATE TABLE T (X INT);\nINSERT INTO T VALUES (1);\n"
        "EXECUTE BLOCK AS BEGIN INSERT INTO T VALUES (2); INSERT INTO T VALUES (3); END;\n");
    // The EXECUTE BLOCK has no SET TERM, so the splitter must end it at the ";" after its END, not
    // at the inner semicolons.
    Executor.Executar(Script);
    EXPECT_EQ(Executor.ComandosExecutados(), 4);
    TConsulta Q(Banco.Conexao(), QStringLiteral("SELECT SUM(X) FROM T"));
    Q.Abrir();
    // 1 + 2 + 3 = 6 shows that the single insert and both inserts inside the block ran.
    EXPECT_EQ(Q.Campo(0).AsInteger(), 6);

    // Falha não tolerada: o que não foi confirmado é desfeito.
    TExecutorScript Estrito(Banco.Conexao());
    // Estrito has no tolerance, so the missing table NADA throws. The earlier insert of 10 was not
    // committed and is undone.
    EXPECT_THROW(Estrito.Executar(QStringLiteral("INSERT INTO T VALUES (10);\nINSERT INTO NADA "
                                                 "VALUES (1);")),
                 EBancoDados);
    // Reabrir reruns the same sum, which must still be 6 after the rollback.
    Q.Reabrir();
    EXPECT_EQ(Q.Campo(0).AsInteger(), 6);
}

// ScriptsDaPasta with no argument must find the built-in schema scripts. The database from
// TBancoTeste(true) must hold an active CONFIG_VERSAO row at level 001.
TEST(CriacaoBanco, EsquemaBaseDoRecursoNoNivelInicial)
{
    ASSERT_FALSE(TCriacaoBanco::ScriptsDaPasta().isEmpty());
    TBancoTeste Banco(true);
    TConsulta Q(Banco.Conexao(),
                QStringLiteral("SELECT VERSAO_BANCO FROM CONFIG_VERSAO WHERE ATIVO = 'SIM'"));
    Q.Abrir();
    EXPECT_EQ(Q.Campo("VERSAO_BANCO").AsString(), QStringLiteral("001"));
}
