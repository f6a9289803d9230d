// O arquivo INI do Orvi (seções PARAMETROS e BALANCA).
#pragma once

#include <QString>
#include <QVariant>

class TBancoDados;
class TSistema;

/// Acesso ao arquivo INI nomeado por TSistema::ArquivoCFG. Cada operação abre o arquivo,
/// faz o seu trabalho e o fecha; nada fica aberto entre chamadas.
/// Falhas de leitura ou gravação lançam EIniFile; um número inválido também.
class TInfFile
{
public:
    TInfFile(TSistema& Sistema, TBancoDados& BancoDados);

    /// Lê Database, Server e porta para as configurações de conexão; usuário e senha fixos.
    void CarregarINI();
    /// Grava EMPRESA=1, Server e Database (a porta não é gravada).
    void GravarINI();
    QString LerCaminhoServ();
    QString LerCaminhoFDB();
    /// Valor inteiro da chave, ou o padrão convertido para inteiro quando ausente.
    QVariant LerItemINI(const QString& strSessao, const QString& strChave,
                        const QVariant& ValueDefault);
    void GravarItemINI(const QString& strSessao, const QString& strChave, const QVariant& Valor);

private:
    TSistema& FSistema;
    TBancoDados& FBancoDados;
};

/// Padrões do INI.
namespace IniPadrao {
QString Database(); ///< <drive>/Orvi/DB/Orvi.fdb
inline constexpr const char* Server = "localhost";
inline constexpr int Porta = 3050;
} // namespace IniPadrao
