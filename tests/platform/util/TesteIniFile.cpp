// Arquivo INI: leitura sem distinção de maiúsculas, gravação preservando o resto do arquivo.
#include "platform/util/TIniFile.h"
#include "tests/support/ImpressaoQt.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Section and key lookups ignore case, spaces around the equals sign are trimmed, and a missing
// key returns the given default.
TEST(TIniFile, LeChavesSemDistinguirMaiusculasEPreservaOResto)
{
    TIniFile Ini =
        TIniFile::DoTexto(QStringLiteral("; configuração\r\n[PARAMETROS]\r\nDatabase = "
                                         "/dados/Orvi.fdb\r\nporta=3051\r\n\r\n[BALANCA]\r\n"
                                         "Modelo=balToledo\r\n"));
    EXPECT_EQ(Ini.LerTexto("parametros", "DATABASE"), "/dados/Orvi.fdb");
    EXPECT_EQ(Ini.LerInteiro("PARAMETROS", "Porta", 3050), 3051);
    EXPECT_EQ(Ini.LerTexto("PARAMETROS", "Server", "localhost"), "localhost");
    EXPECT_EQ(Ini.LerSecoes(), QStringList({"PARAMETROS", "BALANCA"}));

    // Writes change an existing key in place under its original spelling Database and add new keys
    // at the end of their section, before the blank line; the text comes back with \n line endings
    // and the comment kept.
    Ini.GravarInteiro("PARAMETROS", "EMPRESA", 1);
    Ini.GravarTexto("parametros", "database", "/outro.fdb");
    EXPECT_EQ(Ini.Texto(),
              "; configuração\n[PARAMETROS]\nDatabase=/outro.fdb\nporta=3051\nEMPRESA=1\n\n"
              "[BALANCA]\nModelo=balToledo\n");
}

// LerInteiro falls back to the default on bad text but trims spaces around digits;
// LerInteiroEstrito returns the default only for an absent key and throws EIniFile for non-numeric
// or empty values.
TEST(TIniFile, NumerosInvalidos)
{
    const TIniFile Ini = TIniFile::DoTexto("[P]\nporta=abc\nvazio=\nok= 12 \n");
    EXPECT_EQ(Ini.LerInteiro("P", "porta", 3050), 3050);
    EXPECT_EQ(Ini.LerInteiro("P", "ok", 0), 12);
    EXPECT_EQ(Ini.LerInteiroEstrito("P", "ausente", 7), 7);
    EXPECT_THROW(Ini.LerInteiroEstrito("P", "porta", 3050), EIniFile);
    EXPECT_THROW(Ini.LerInteiroEstrito("P", "vazio", 3050), EIniFile);
    EXPECT_DOUBLE_EQ(Ini.LerReal("P", "ok", 0), 12.0);
}

// Saving works even though folder sub does not exist yet, and a fresh TIniFile reads the empty
// Server key back without regard to case.
TEST(TIniFile, SalvaEReabreEFalhaComMensagem)
{
    QTemporaryDir Pasta;
    const QString Caminho = Pasta.filePath("sub/Orvi.ini");
    TIniFile Ini(Caminho); // ainda não existe
    Ini.GravarTexto("PARAMETROS", "Server", "");
    Ini.Salvar();
    EXPECT_TRUE(TIniFile(Caminho).ExisteChave("parametros", "server"));

    // Uma pasta do caminho que na verdade é um arquivo: falha mesmo para o root.
    QFile Arquivo(Pasta.filePath("arquivo"));
    ASSERT_TRUE(Arquivo.open(QIODevice::WriteOnly));
    Arquivo.close();
    try {
        // A regular file named arquivo sits where a directory is needed, so the write fails
        // whatever the permissions; only the message prefix is checked.
        Ini.Salvar(Pasta.filePath("arquivo/Orvi.ini"));
        FAIL() << "devia lançar";
    } catch (const EIniFile& E) {
        EXPECT_TRUE(
            QString::fromStdString(E.what()).startsWith("Não foi possível gravar o arquivo"));
    }
}
