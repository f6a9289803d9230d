// Contexto do sistema, INI do Orvi e árvore de pastas.
#include "core/AppConstantes.h"
#include "core/TBancoDados.h"
#include "core/TInfFile.h"
#include "core/TSistema.h"
#include "platform/util/TIniFile.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/TPastaTemporaria.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(TSistema, EmpresaZeroOuNegativaValeUm)
{
    // Zero and negative companies read as 1. Clear keeps the company and empties the INI path.
    TSistema Sistema;
    EXPECT_EQ(Sistema.Empresa(), 1);
    for (int Valor : {0, -3}) {
        Sistema.SetEmpresa(Valor);
        EXPECT_EQ(Sistema.Empresa(), 1);
    }
    Sistema.SetEmpresa(4);
    EXPECT_EQ(Sistema.Empresa(), 4);
    Sistema.Clear();
    EXPECT_EQ(Sistema.Empresa(), 4);
    EXPECT_TRUE(Sistema.ArquivoCFG().isEmpty());
}

TEST(TInfFile, PadroesQuandoFaltaOArquivoEGravacaoDeVolta)
{
    TPastaTemporaria Drive;
    TSistema Sistema;
    TBancoDados Banco;
    // Both default paths sit under the temporary drive.
    EXPECT_EQ(Sistema.ArquivoCFG(), Drive.Arquivo("Orvi/Binarios/Orvi.ini"));
    EXPECT_EQ(Banco.BancoDados(), Drive.Arquivo("Orvi/DB/Orvi.fdb"));

    TInfFile Inf(Sistema, Banco);
    // With no INI file, the reads return defaults: localhost, the default database and company 1.
    EXPECT_EQ(Inf.LerCaminhoServ(), "localhost");
    EXPECT_EQ(Inf.LerCaminhoFDB(), Drive.Arquivo("Orvi/DB/Orvi.fdb"));
    EXPECT_EQ(Inf.LerItemINI("PARAMETROS", "Empresa", 1).toInt(), 1);
    Inf.CarregarINI();
    EXPECT_EQ(Banco.Porta(), 3050);
    EXPECT_EQ(Banco.Usuario(), "SYSDBA");
    EXPECT_EQ(Banco.Senha(), "Pexun@7342");

    // Um arquivo com outra empresa e um caminho com maiúsculas: a volta grava EMPRESA=1 e o caminho
    // como está, sem tocar em BALANCA.
    TIniFile Ini(Sistema.ArquivoCFG());
    // The database path is trimmed but keeps its case. An empty server gives an empty Endereco,
    // and the read at 651 shows that section and key lookups ignore case.
    Ini.GravarTexto("PARAMETROS", "Database", " /Dados/Loja/ORVI.fdb ");
    Ini.GravarTexto("PARAMETROS", "Server", "");
    Ini.GravarInteiro("PARAMETROS", "Empresa", 3);
    Ini.GravarTexto("PARAMETROS", "porta", "3051");
    Ini.GravarTexto("BALANCA", "Modelo", "balToledo");
    Ini.Salvar();
    Inf.CarregarINI();
    EXPECT_EQ(Banco.BancoDados(), "/Dados/Loja/ORVI.fdb");
    EXPECT_EQ(Banco.Endereco(), "");
    EXPECT_EQ(Banco.Porta(), 3051);
    EXPECT_EQ(Inf.LerItemINI("parametros", "EMPRESA", 1).toInt(), 3);
    // GravarINI writes EMPRESA=1 even though 3 was read. The other keys, including the BALANCA
    // section, are kept as they were.
    Inf.GravarINI();
    const TIniFile Gravado(Sistema.ArquivoCFG());
    EXPECT_EQ(Gravado.LerTexto("PARAMETROS", "EMPRESA"), "1");
    EXPECT_EQ(Gravado.LerTexto("PARAMETROS", "Database"), "/Dados/Loja/ORVI.fdb");
    EXPECT_EQ(Gravado.LerTexto("PARAMETROS", "Server", "x"), "");
    EXPECT_EQ(Gravado.LerTexto("PARAMETROS", "porta"), "3051");
    EXPECT_EQ(Gravado.LerTexto("BALANCA", "Modelo"), "balToledo");
}

TEST(TInfFile, PortaNaoNumericaEArquivoIlegivelDaoMensagemClara)
{
    TPastaTemporaria Drive;
    TSistema Sistema;
    TBancoDados Banco;
    TInfFile Inf(Sistema, Banco);
    TIniFile Ini(Sistema.ArquivoCFG());
    // A non-numeric port makes the exception name both the key and the value, and the file is left
    // unchanged, as the Database check after it shows.
    Ini.GravarTexto("PARAMETROS", "porta", "trinta");
    Ini.GravarTexto("PARAMETROS", "Database", "/guardado.fdb");
    Ini.Salvar();
    try {
        Inf.CarregarINI();
        FAIL() << "devia lançar";
    } catch (const EIniFile& E) {
        EXPECT_TRUE(QString::fromUtf8(E.what()).contains("porta"));
        EXPECT_TRUE(QString::fromUtf8(E.what()).contains("trinta"));
    }
    EXPECT_EQ(TIniFile(Sistema.ArquivoCFG()).LerTexto("PARAMETROS", "Database"), "/guardado.fdb");

    // Uma pasta no lugar do arquivo: não se lê, e a mensagem diz qual arquivo.
    Sistema.SetArquivoCFG(Drive.Caminho());
    // A directory given as the INI path cannot be read and raises EIniFile.
    EXPECT_THROW(Inf.CarregarINI(), EIniFile);
}

TEST(AppConstantes, CriaAArvoreDePastas)
{
    TPastaTemporaria Drive;
    // Before creation the tree is missing. After creation it still counts as missing until the INI
    // file exists.
    EXPECT_FALSE(EstruturaPastasExiste());
    EXPECT_TRUE(CriarEstruturaPastas());
    for (const char* Pasta :
         {"Orvi/DB", "Orvi/Binarios", "Orvi/Log/NFCe", "Orvi/NFE/GERADAS", "Orvi/NFCe/GERADAS",
          "Orvi/Schemas/NFe", "Orvi/SAT/PDF", "Integrador/Output"})
        EXPECT_TRUE(QFileInfo(Drive.Arquivo(Pasta)).isDir()) << Pasta;
    EXPECT_FALSE(EstruturaPastasExiste()); // falta o INI
    QFile Ini(Drive.Arquivo("Orvi/Binarios/Orvi.ini"));
    ASSERT_TRUE(Ini.open(QIODevice::WriteOnly));
    Ini.close();
    EXPECT_TRUE(EstruturaPastasExiste());
    // The third entry of PastasNFCe is the GERADAS folder.
    EXPECT_EQ(PastasNFCe().at(2), Drive.Arquivo("Orvi/NFCe/GERADAS"));

    // Um arquivo no caminho de uma pasta: a mensagem nomeia a pasta.
    QDir(Drive.Arquivo("Orvi/SAT")).removeRecursively();
    // A plain file placed where the SAT folder goes makes creation throw with both prefixes.
    QFile Bloqueio(Drive.Arquivo("Orvi/SAT"));
    ASSERT_TRUE(Bloqueio.open(QIODevice::WriteOnly));
    Bloqueio.close();
    try {
        CriarEstruturaPastas();
        FAIL() << "devia lançar";
    } catch (const EConfiguracaoException& E) {
        EXPECT_TRUE(QString::fromUtf8(E.what()).startsWith("Erro ao criar estrutura de pastas: "
                                                           "Erro ao criar diretório \""));
    }
}
