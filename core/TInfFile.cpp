/*
 * Reads and writes the INI file named by TSistema::ArquivoCFG. CarregarINI moves the connection
 * settings into TBancoDados and GravarINI writes them back out. Each method opens its own
 * TIniFile, so a value written by one call is seen by the next.
 */
#include "core/TInfFile.h"

#include "core/TBancoDados.h"
#include "core/TSistema.h"
#include "platform/util/Caminhos.h"
#include "platform/util/TIniFile.h"

QString IniPadrao::Database()
{
    return CaminhoOrvi(QStringLiteral("DB/Orvi.fdb"));
}

TInfFile::TInfFile(TSistema& Sistema, TBancoDados& BancoDados)
    : FSistema(Sistema), FBancoDados(BancoDados)
{
}

// Missing keys fall back to IniPadrao. The user and password come from the program, not from the
// file.
void TInfFile::CarregarINI()
{
    const TIniFile Ini(FSistema.ArquivoCFG());
    FBancoDados.SetBancoDados(Ini.LerTexto("PARAMETROS", "Database", IniPadrao::Database()));
    FBancoDados.SetEndereco(Ini.LerTexto("PARAMETROS", "Server", IniPadrao::Server));
    FBancoDados.SetPorta(Ini.LerInteiroEstrito("PARAMETROS", "porta", IniPadrao::Porta));
    FBancoDados.SetUsuario(QStringLiteral("SYSDBA"));
    FBancoDados.SetSenha(QString::fromLatin1(SenhaBancoPadrao));
}

void TInfFile::GravarINI()
{
    TIniFile Ini(FSistema.ArquivoCFG());
    Ini.GravarInteiro("PARAMETROS", "EMPRESA", 1);
    Ini.GravarTexto("PARAMETROS", "Server", FBancoDados.Endereco());
    // O caminho mantém as maiúsculas: no Linux os nomes de arquivo as distinguem.
    Ini.GravarTexto("PARAMETROS", "Database", FBancoDados.BancoDados());
    Ini.Salvar();
}

QString TInfFile::LerCaminhoServ()
{
    return TIniFile(FSistema.ArquivoCFG()).LerTexto("PARAMETROS", "Server", IniPadrao::Server);
}

QString TInfFile::LerCaminhoFDB()
{
    return TIniFile(FSistema.ArquivoCFG())
        .LerTexto("PARAMETROS", "Database", IniPadrao::Database());
}

// The default goes through QVariant::toInt, so a non-numeric default becomes 0. The result always
// holds an integer.
QVariant TInfFile::LerItemINI(const QString& strSessao, const QString& strChave,
                              const QVariant& ValueDefault)
{
    const TIniFile Ini(FSistema.ArquivoCFG());
    return Ini.LerInteiroEstrito(strSessao, strChave, ValueDefault.toInt());
}

// Only integers are stored: a non-numeric Valor is written as 0.
void TInfFile::GravarItemINI(const QString& strSessao, const QString& strChave,
                             const QVariant& Valor)
{
    TIniFile Ini(FSistema.ArquivoCFG());
    Ini.GravarInteiro(strSessao, strChave, Valor.toInt());
    Ini.Salvar();
}
