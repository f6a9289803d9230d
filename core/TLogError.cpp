/*
 * Formats one line per event and appends it to a log file, opening and closing the file on each
 * call. NomePrograma supplies both the file name (with its extension removed) and the program
 * field of each line.
 */
#include "core/TLogError.h"

#include "platform/util/Caminhos.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Values outside the four enumerators give an empty level text.
QString TextoNivel(TLogSeverity Nivel)
{
    switch (Nivel) {
    case TLogSeverity::lsInfo:
        return QStringLiteral("INFO");
    case TLogSeverity::lsWarning:
        return QStringLiteral("WARNING");
    case TLogSeverity::lsError:
        return QStringLiteral("ERROR");
    case TLogSeverity::lsCritical:
        return QStringLiteral("CRITICAL");
    }
    return {};
}

// Only the last extension is removed, and only when the dot is not the first character: 'Orvi.exe'
// gives 'Orvi.log', while '.orvi' stays whole.
QString ArquivoPadrao()
{
    QString Nome = TLogError::NomePrograma();
    const int Ponto = Nome.lastIndexOf(QLatin1Char('.'));
    if (Ponto > 0)
        Nome.truncate(Ponto);
    return CaminhoOrvi(QStringLiteral("Binarios/%1.log").arg(Nome));
}

} // namespace

TLogError::TLogError() : FLogFile(ArquivoPadrao()) {}

TLogError::TLogError(const QString& ArquivoLog) : FLogFile(ArquivoLog) {}

TLogError& TLogError::GetInstance()
{
    return ObterLogError();
}

// Without a QCoreApplication the path comes from the Linux /proc/self/exe link. When no usable
// name is found the text is 'Orvi'.
QString TLogError::NomePrograma()
{
    QString Caminho =
        QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    if (Caminho.isEmpty())
        Caminho = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString Nome = QFileInfo(Caminho).fileName();
    return Nome.isEmpty() ? QStringLiteral("Orvi") : Nome;
}

// The thread number is the kernel thread id from gettid, not a Qt thread id. A failed open, write
// or flush throws EInOutError with Qt's error text.
void TLogError::Log(const QString& AMessage, TLogSeverity ASeverity)
{
    const QString Linha =
        QStringLiteral("[%1] %2 [Thread %3] %4: %5\r\n")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                 TextoNivel(ASeverity))
            .arg(long(syscall(SYS_gettid)))
            .arg(NomePrograma(), AMessage);
    QFile Arquivo(FLogFile);
    if (!Arquivo.open(QIODevice::WriteOnly | QIODevice::Append) ||
        Arquivo.write(Linha.toUtf8()) < 0 || !Arquivo.flush())
        throw EInOutError(QStringLiteral("Erro de E/S ao gravar o log \"%1\": %2")
                              .arg(FLogFile, Arquivo.errorString())
                              .toStdString());
}

void TLogError::LogException(const QString& AMessage, const std::exception& E,
                             TLogSeverity ASeverity)
{
    Log(QStringLiteral("%1 - Exception: %2").arg(AMessage, QString::fromUtf8(E.what())), ASeverity);
}

// Each getter owns a separate static built on its first call; the two share nothing except the
// default file.
TLogError& ObterLogErrorApp()
{
    static TLogError Instancia;
    return Instancia;
}

TLogError& ObterLogError()
{
    static TLogError Instancia;
    return Instancia;
}
