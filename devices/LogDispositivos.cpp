// Categoria de log dos dispositivos do balcão.
#include "devices/LogDispositivos.h"

#include <QDateTime>
#include <QFile>

// The category's default level is Info, so debug messages are off unless enabled.
Q_LOGGING_CATEGORY(lcDispositivos, "orvi.devices", QtInfoMsg)

void AnexarAoLog(const QString& Arquivo, const QByteArray& Texto)
{
    QFile Log(Arquivo);
    // Append keeps earlier lines; an open failure drops the line silently.
    if (!Log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    Log.write(
        "-- " +
        QDateTime::currentDateTime().toString(QStringLiteral("dd/MM hh:mm:ss:zzz")).toLatin1() +
        Texto + "\r\n");
}
