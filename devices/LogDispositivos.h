// Categoria de log dos dispositivos do balcão.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDispositivos)

class QByteArray;
class QString;

/// Acrescenta ao arquivo de log a linha "-- dd/mm hh:nn:ss:zzz" + Texto + CR LF (o arquivo é
/// criado quando falta; falhas ao gravar são ignoradas).
void AnexarAoLog(const QString& Arquivo, const QByteArray& Texto);
