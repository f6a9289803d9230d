// Criação do banco a partir de scripts e o executor de scripts num banco real.
#include "platform/db/EBancoDados.h"
#include "platform/db/TConsulta.h"
#include "platform/db/TCriacaoBanco.h"
#include "platform/db/TExecutorScript.h"
#include "tests/support/TBancoTeste.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(CriacaoBanco, CriaComOsScriptsEmOrdemSoQuandoFalta)
{
    TPastaTemporaria Pasta;
    const QString Arquivo = Pasta.Arquivo(QStringLiteral("Orvi/DB/Orvi.fdb"));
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
    TConsulta Q(Conexao, QStringLiteral("SELECT V FROM P_VERSAO"));
    Q.Abrir();
    EXPECT_EQ(Q.Campo("V").AsString(), QStringLiteral("001"));
    // Colação padrão sem acento nem caixa, página de 16384.
    TConsulta Busca(Conexao, QStringLiteral("SELECT COUNT(*) FROM CONFIG_VERSAO WHERE NOME = "
                                            ":N"));
    Busca.Param("N", "ACAO");
    Busca.Abrir();
    EXPECT_EQ(Busca.Campo(0).AsInteger(), 1);
    TConsulta Pagina(Conexao, QStringLiteral("SELECT MON$PAGE_SIZE AS PAGINA, MON$FORCED_WRITES "
                                             "AS FORCADA FROM MON$DATABASE"));
    Pagina.Abrir();
    EXPECT_EQ(Pagina.Campo("PAGINA").AsInteger(), 16384);
    EXPECT_EQ(Pagina.Campo("FORCADA").AsInteger(), 1); // ligada de novo depois dos scripts
}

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
        EXPECT_TRUE(E.Mensagem().startsWith(
            QStringLiteral("Erro no comando 2 (linha 3) do script \"020_erro.sql\"")))
            << E.what();
        EXPECT_EQ(E.Comando(), QStringLiteral("CREATE TABLE A (Y INT)"));
    }
    EXPECT_FALSE(QFileInfo::exists(Arquivo));
}

TEST(CriacaoBanco, ScriptsDaPastaEmOrdemDeNome)
{
    TPastaTemporaria Pasta;
    for (const char* Nome : {"020_b.sql", "010_a.sql", "leia.md"}) {
        QFile F(Pasta.Arquivo(QString::fromLatin1(Nome)));
        ASSERT_TRUE(F.open(QIODevice::WriteOnly));
        F.write("SELECT 1 FROM RDB$DATABASE;");
    }
    const auto Lista = TCriacaoBanco::ScriptsDaPasta(Pasta.Caminho());
    ASSERT_EQ(Lista.size(), 2);
    EXPECT_EQ(Lista[0].first, QStringLiteral("010_a.sql"));
    EXPECT_EQ(Lista[1].first, QStringLiteral("020_b.sql"));
}

TEST(ExecutorScript, ToleranciaDesfazENumeracao)
{
    TBancoTeste Banco;
    TExecutorScript Executor(Banco.Conexao());
    Executor.DefinirTolerancia([](const TComandoScript&, const EBancoDados& E) {
        return E.Mensagem().contains(QStringLiteral("already exists"));
    });
    const QString Script = QStringLiteral(
        "CREATE TABLE T (X INT);\nCREATE TABLE T (X INT);\nINSERT INTO T VALUES (1);\n"
        "EXECUTE BLOCK AS BEGIN INSERT INTO T VALUES (2); INSERT INTO T VALUES (3); END;\n");
    Executor.Executar(Script);
    EXPECT_EQ(Executor.ComandosExecutados(), 4);
    TConsulta Q(Banco.Conexao(), QStringLiteral("SELECT SUM(X) FROM T"));
    Q.Abrir();
    EXPECT_EQ(Q.Campo(0).AsInteger(), 6);

    // Falha não tolerada: o que não foi confirmado é desfeito.
    TExecutorScript Estrito(Banco.Conexao());
    EXPECT_THROW(Estrito.Executar(QStringLiteral("INSERT INTO T VALUES (10);\nINSERT INTO NADA "
                                                 "VALUES (1);")),
                 EBancoDados);
    Q.Reabrir();
    EXPECT_EQ(Q.Campo(0).AsInteger(), 6);
}

TEST(CriacaoBanco, EsquemaBaseDoRecursoNoNivelInicial)
{
    ASSERT_FALSE(TCriacaoBanco::ScriptsDaPasta().isEmpty());
    TBancoTeste Banco(true);
    TConsulta Q(Banco.Conexao(),
                QStringLiteral("SELECT VERSAO_BANCO FROM CONFIG_VERSAO WHERE ATIVO = 'SIM'"));
    Q.Abrir();
    EXPECT_EQ(Q.Campo("VERSAO_BANCO").AsString(), QStringLiteral("001"));
}
