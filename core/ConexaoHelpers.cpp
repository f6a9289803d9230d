/*
 * Turns the Orvi INI file into connection settings and scale settings. ConfigurarConexao first
 * makes sure the file exists, writing defaults through CriarINIPadrao when it does not. It then
 * reads the PARAMETROS keys and sets the "FB" driver parameters on the given connection, without
 * opening it. CarregarConfigBalanca reads the BALANCA section into Parametros.Balanca, giving each
 * key its own default.
 */
#include "core/ConexaoHelpers.h"

#include "core/TBancoDados.h"
#include "core/TInfFile.h"
#include "core/TParametros.h"
#include "core/TSistema.h"
#include "platform/db/TConexao.h"
#include "platform/util/TIniFile.h"

#include <QFileInfo>
#include <QThread>

#include <stdexcept>

void CriarINIPadrao(const TSistema& Sistema)
{
    // Writes to Sistema.ArquivoCFG(), the same path that ConfigurarConexao checks and then reads.
    TIniFile Ini(Sistema.ArquivoCFG());
    Ini.GravarTexto("PARAMETROS", "Database", IniPadrao::Database());
    // Servidor vazio: o arquivo é aberto no próprio processo, sem servidor instalado.
    Ini.GravarTexto("PARAMETROS", "Server", QString());
    Ini.Salvar();
}

void ConfigurarConexao(TConexao* aFDConnection, bool SemDatabase, const TSistema& Sistema)
{
    if (!aFDConnection)
        throw std::invalid_argument("Objeto aFDConnection não instanciado.");
    if (!QFileInfo::exists(Sistema.ArquivoCFG())) {
        CriarINIPadrao(Sistema);
        QThread::msleep(1000);
    }
    const TIniFile Ini(Sistema.ArquivoCFG());
    const QString Database =
        SemDatabase ? QString()
                    : Ini.LerTexto("PARAMETROS", "Database", IniPadrao::Database()).trimmed();
    const QString Servidor = Ini.LerTexto("PARAMETROS", "Server", IniPadrao::Server).trimmed();
    const int Porta = Ini.LerInteiroEstrito("PARAMETROS", "porta", IniPadrao::Porta);

    TParametrosConexao& Params = aFDConnection->Params();
    Params.Definir("DriverID", "FB");
    Params.Definir("Server", Servidor);
    Params.Definir("Database", Database);
    Params.Definir("User_Name", "SYSDBA");
    Params.Definir("Password", QString::fromLatin1(SenhaBancoPadrao));
    // The old Port is removed before the conditional set. Otherwise a Port left from an earlier
    // configuration would survive when porta is 0 or negative.
    Params.Remover("Port");
    if (Porta > 0)
        Params.Definir("Port", QString::number(Porta));
}

void CarregarConfigBalanca(TParametros& Parametros, const TSistema& Sistema)
{
    const TIniFile Ini(Sistema.ArquivoCFG());
    TParametrosBalanca& B = Parametros.Balanca;
    // Every value falls back to a default when its key is missing, for example TimeOut 2000 and
    // Baudrate 4800. The text values are trimmed of surrounding blanks.
    B.BalancaModelo = Ini.LerTexto("BALANCA", "Modelo", "balNenhum").trimmed();
    B.BalancaPorta = Ini.LerTexto("BALANCA", "Porta", "COM1").trimmed();
    B.BalancaTimeOut = Ini.LerInteiro("BALANCA", "TimeOut", 2000);
    B.BalancaVelocidade = Ini.LerInteiro("BALANCA", "Baudrate", 4800);
    B.BalancaMascara = Ini.LerTexto("BALANCA", "MascaraBalanca", "2CCCC0TTTTTTDV").trimmed();
}
