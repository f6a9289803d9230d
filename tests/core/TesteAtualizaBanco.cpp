// Atualizações numeradas do esquema sobre o esquema base real.
#include "core/TFrmAtualizaBanco.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/TBancoTeste.h"

#include <gtest/gtest.h>

namespace {

QString Nivel(TConexao& Conexao)
{
    TConsulta Q(Conexao, "SELECT VERSAO_BANCO FROM CONFIG_VERSAO WHERE ATIVO = 'SIM'");
    Q.Abrir();
    return Q.Vazia() ? QString() : Q.Campo("VERSAO_BANCO").AsString();
}

int Contar(TConexao& Conexao, const QString& Sql)
{
    TConsulta Q(Conexao, Sql);
    Q.Abrir();
    return Q.Campo(0).AsInteger();
}

struct TAvisos
{
    QStringList Mensagens, Titulos;
    TFrmAtualizaBanco::TInformar Informar()
    {
        return [this](const QString& M, const QString& T) {
            Mensagens << M;
            Titulos << T;
        };
    }
};

} // namespace

TEST(TFrmAtualizaBanco, PrimeiraPartidaAplicaTodasUmaVez)
{
    TBancoTeste Banco(true);
    TFrmAtualizaBanco Primeira(Banco.Conexao());
    EXPECT_EQ(Primeira.Aplicadas(),
              QVector<int>({2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(Nivel(Banco.Conexao()), "017");
    EXPECT_EQ(TFrmAtualizaBanco::VersaoPrograma(), 17);

    TFrmAtualizaBanco Segunda(Banco.Conexao());
    EXPECT_TRUE(Segunda.Aplicadas().isEmpty());
    EXPECT_EQ(Nivel(Banco.Conexao()), "017");

    // O que as versões criaram está lá: a tabela de movimentos com o gatilho de saldo e a regra
    // da versão 17 (ajuste com quantidade zero aceito, saída com zero recusada).
    Banco.Executar("INSERT INTO CONFIG_EMPRESAS (EMPRESA) VALUES (1);"
                   "INSERT INTO CAD_PRODUTOS (CODIGO, DESCRICAO, ESTOQUESALDO) VALUES (1, 'X', 5);"
                   "INSERT INTO MOV_ESTOQUE (PRODUTO_CODIGO, TIPO_MOVIMENTO, SUBTIPO_MOVIMENTO, "
                   "QUANTIDADE, SALDO_ANTERIOR, SALDO_ATUAL, USUARIO_ID) VALUES (1, 'A', "
                   "'INVENTARIO', 0, 5, 0, 1)");
    EXPECT_EQ(Contar(Banco.Conexao(), "SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE CODIGO = 1"), 0);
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
    const Caso Casos[] = {
        {"011", {12, 13, 14, 15, 16, 17}},
        {"016", {17}},
        {"017", {}},
    };
    for (const Caso& C : Casos) {
        TBancoTeste Banco(true);
        {
            TFrmAtualizaBanco Tudo(Banco.Conexao()); // leva o banco até o fim
        }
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
        TFrmAtualizaBanco Atualizacao(Banco.Conexao(), Avisos.Informar());
        FAIL() << "devia lançar";
    } catch (const EAtualizacaoBanco& E) {
        EXPECT_TRUE(QString::fromUtf8(E.what()).startsWith("Erro na atualização para versão 2: "));
    }
    ASSERT_EQ(Avisos.Titulos, QStringList({"Erro na atualização", "ERRO"}));
    EXPECT_TRUE(Avisos.Mensagens[1].startsWith("ERRO: Erro na atualização para versão 2: "));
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
    Banco.Executar("UPDATE CONFIG_VERSAO SET VERSAO_BANCO = 'abc'");
    TFrmAtualizaBanco Atualizacao(Banco.Conexao());
    EXPECT_EQ(Atualizacao.Aplicadas().size(), 15);
    EXPECT_EQ(Nivel(Banco.Conexao()), "017");

    TBancoTeste Vazio(true);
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
    TConexao Fechada;
    TAvisos Avisos;
    EXPECT_THROW(TFrmAtualizaBanco(Fechada, Avisos.Informar()), EAtualizacaoBanco);
    EXPECT_EQ(Avisos.Mensagens, QStringList({"ERRO: Conexão com banco de dados não está ativa"}));
}

TEST(TFrmAtualizaBanco, DivisaoDosScripts)
{
    using T = TTipoExecucao;
    const QStringList Gatilho = {"-- comentário", "ALTER TABLE A ADD B INTEGER;",
                                 "COMMIT;",       "CREATE TRIGGER T FOR A",
                                 "AS BEGIN",      "  NEW.B = 1;",
                                 "END;",          "",
                                 "SELECT 1",      "FROM RDB$DATABASE;"};
    const auto Comandos = TFrmAtualizaBanco::DividirScript(Gatilho, T::teLinhaALinha);
    ASSERT_EQ(Comandos.size(), 3);
    EXPECT_EQ(Comandos[0].Texto, "ALTER TABLE A ADD B INTEGER;");
    EXPECT_EQ(Comandos[1].Texto, "CREATE TRIGGER T FOR A\nAS BEGIN\nNEW.B = 1;\nEND;");
    EXPECT_TRUE(Comandos[1].Bloco);
    EXPECT_EQ(Comandos[2].Texto, "SELECT 1\nFROM RDB$DATABASE;");

    // Um bloco encerrado por COMMIT; é descartado; procedures só no outro tipo.
    const QStringList Descartado = {"EXECUTE BLOCK AS BEGIN", "X;", "COMMIT;", "Y;"};
    const auto SoY = TFrmAtualizaBanco::DividirScript(Descartado, T::teLinhaALinha);
    ASSERT_EQ(SoY.size(), 1);
    EXPECT_EQ(SoY[0].Texto, "Y;");
    const QStringList Procedure = {
        "CREATE OR ALTER PROCEDURE P AS",         "BEGIN", "  X = 1;", "END;", "COMMIT;",
        "GRANT EXECUTE ON PROCEDURE P TO SYSDBA;"};
    const auto DoScript = TFrmAtualizaBanco::DividirScript(Procedure, T::teFDScript);
    ASSERT_EQ(DoScript.size(), 2);
    EXPECT_TRUE(DoScript[0].Bloco);
    EXPECT_EQ(DoScript[1].Texto, "GRANT EXECUTE ON PROCEDURE P TO SYSDBA;");
}
