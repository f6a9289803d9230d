// Troca de parâmetros nomeados e divisão de scripts, sem banco.
#include "platform/db/TExecutorScript.h"
#include "platform/db/TLexicoSql.h"

#include <gtest/gtest.h>

// Converter replaces each :NAME outside quotes, identifiers and comments with "?". Nomes lists the
// names in order of use and in upper case; a name is repeated once per use. Colons inside time
// literals and variables in EXECUTE BLOCK bodies give no names.
TEST(SqlParametrizado, TrocaSoForaDeLiteraisEComentarios)
{
    struct
    {
        const char* Entrada;
        const char* Sql;
        QStringList Nomes;
    } Casos[] = {
        {"SELECT * FROM T WHERE A = :A AND B = :b",
         "SELECT * FROM T WHERE A = ? AND B = ?",
         {"A", "B"}},
        {"UPDATE T SET X = :V WHERE Y = :V", "UPDATE T SET X = ? WHERE Y = ?", {"V", "V"}},
        {"SELECT ':NAO', \"A:B\" FROM T WHERE C = :SIM",
         "SELECT ':NAO', \"A:B\" FROM T WHERE C = ?",
         {"SIM"}},
        {"SELECT 'it''s :X' FROM T -- :Y\nWHERE Z = :Z /* :W */",
         "SELECT 'it''s :X' FROM T -- :Y\nWHERE Z = ? /* :W */",
         {"Z"}},
        {"SELECT * FROM T WHERE D = :DATA_1", "SELECT * FROM T WHERE D = ?", {"DATA_1"}},
        {"SELECT CAST('10:30:00' AS TIME) FROM RDB$DATABASE",
         "SELECT CAST('10:30:00' AS TIME) FROM RDB$DATABASE",
         {}},
        // Corpos PSQL usam :VARIAVEL: ficam como estão.
        {"EXECUTE BLOCK AS DECLARE X INT; BEGIN SELECT 1 FROM RDB$DATABASE INTO :X; END",
         "EXECUTE BLOCK AS DECLARE X INT; BEGIN SELECT 1 FROM RDB$DATABASE INTO :X; END",
         {}},
    };
    for (const auto& C : Casos) {
        // Sql is the text sent to the database; Nomes maps each "?" in turn to a parameter name.
        const TSqlParametrizado R = TSqlParametrizado::Converter(QString::fromUtf8(C.Entrada));
        EXPECT_EQ(R.Sql.toStdString(), C.Sql) << C.Entrada;
        EXPECT_EQ(R.Nomes, C.Nomes) << C.Entrada;
    }
}

// Dividir splits on the terminator outside literals and comments. SET TERM changes the terminator
// and is not emitted. SET NAMES and SET SQL DIALECT are dropped. A last command with no terminator
// is kept, and a script holding only blanks and comments gives no commands.
TEST(ExecutorScript, DivideComandosBlocosETerminadores)
{
    struct
    {
        const char* Script;
        QStringList Comandos;
    } Casos[] = {
        {"CREATE TABLE A (X INT);\n-- comentário; com ponto e vírgula\nINSERT INTO A VALUES (1);",
         {"CREATE TABLE A (X INT)", "INSERT INTO A VALUES (1)"}},
        {"INSERT INTO A VALUES (';'); /* ; */ COMMIT;", {"INSERT INTO A VALUES (';')", "COMMIT"}},
        {"SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN EXIT; END^\nSET TERM ; ^\nSELECT 1 FROM R;",
         {"CREATE PROCEDURE P AS BEGIN EXIT; END", "SELECT 1 FROM R"}},
        // Sem SET TERM: o corpo vai até o ";" depois do END que o fecha.
        {"CREATE TRIGGER T FOR A BEFORE INSERT AS\nDECLARE V INT;\nBEGIN\n  IF (1=1) THEN\n  "
         "BEGIN\n    V = CASE WHEN 1=1 THEN 1 ELSE 2 END;\n  END\nEND;\nDROP TABLE B;",
         {"CREATE TRIGGER T FOR A BEFORE INSERT AS\nDECLARE V INT;\nBEGIN\n  IF (1=1) THEN\n  "
          "BEGIN\n    V = CASE WHEN 1=1 THEN 1 ELSE 2 END;\n  END\nEND",
          "DROP TABLE B"}},
        {"EXECUTE BLOCK AS BEGIN INSERT INTO A VALUES (1); END;\nALTER TRIGGER T INACTIVE;",
         {"EXECUTE BLOCK AS BEGIN INSERT INTO A VALUES (1); END", "ALTER TRIGGER T INACTIVE"}},
        {"SET NAMES UTF8;\nSET SQL DIALECT 3;\nCREATE TABLE C (X INT)", {"CREATE TABLE C (X INT)"}},
        {"  \n-- só comentário\n", {}},
    };
    for (const auto& C : Casos) {
        const auto Lista = TExecutorScript::Dividir(QString::fromUtf8(C.Script));
        QStringList Textos;
        for (const auto& Cmd : Lista)
            Textos << Cmd.Texto;
        EXPECT_EQ(Textos, C.Comandos) << C.Script;
    }
}

// Numero counts from 1. Linha is the line where the command starts, 3 here because of the blank
// line. Lower-case "commit work" still gets the Commit type.
TEST(ExecutorScript, NumeraComandosMarcaCommitELinha)
{
    const auto Lista = TExecutorScript::Dividir(
        QStringLiteral("CREATE TABLE A (X INT);\n\nINSERT INTO A VALUES (1);\ncommit work;\n"));
    ASSERT_EQ(Lista.size(), 3);
    EXPECT_EQ(Lista[1].Numero, 2);
    EXPECT_EQ(Lista[1].Linha, 3);
    EXPECT_EQ(Lista[2].Tipo, TComandoScript::TTipo::Commit);
}
