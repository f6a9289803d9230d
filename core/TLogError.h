// O arquivo de log ao lado do programa: uma linha por evento.
#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

enum class TLogSeverity
{
    lsInfo,
    lsWarning,
    lsError,
    lsCritical
};

/// Falha de entrada e saída ao gravar o log; chega ao chamador.
class EInOutError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Grava linhas "[aaaa-mm-dd hh:nn:ss] NIVEL [Thread n] programa: mensagem" (UTF-8, CR LF) no
/// arquivo Orvi/Binarios/Orvi.log. Cada chamada abre, grava e fecha o arquivo.
/// Há duas instâncias, a da janela principal e a do resto do programa, no mesmo arquivo.
class TLogError
{
public:
    /// O arquivo é o nome do programa com a extensão ".log", na pasta Binarios do Orvi.
    TLogError();
    explicit TLogError(const QString& ArquivoLog);

    /// A instância do resto do programa.
    static TLogError& GetInstance();

    void Log(const QString& AMessage, TLogSeverity ASeverity = TLogSeverity::lsInfo);
    void LogMessage(const QString& AMessage, TLogSeverity ASeverity = TLogSeverity::lsInfo)
    {
        Log(AMessage, ASeverity);
    }
    /// Linha "AMessage - Exception: mensagem da exceção".
    void LogException(const QString& AMessage, const std::exception& E,
                      TLogSeverity ASeverity = TLogSeverity::lsError);

    QString ArquivoLog() const { return FLogFile; }

    /// O nome do programa na linha de log (o executável, sem pasta).
    static QString NomePrograma();

private:
    QString FLogFile;
};

/// A instância da janela principal.
TLogError& ObterLogErrorApp();
/// A instância usada pelas demais telas e rotinas.
TLogError& ObterLogError();
