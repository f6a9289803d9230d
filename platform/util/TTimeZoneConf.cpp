/*
 * Parses and checks "±HH:MM" offsets and holds the process-wide configuration that TimeZoneConf
 * returns.
 */
#include "platform/util/TTimeZoneConf.h"

#include <QRegularExpression>

std::optional<int> TTimeZoneConf::LerDeslocamento(const QString& Texto)
{
    static const QRegularExpression Formato(QStringLiteral("^([+-])(\\d\\d):(\\d\\d)$"));
    const QRegularExpressionMatch Partes = Formato.match(Texto.trimmed());
    if (!Partes.hasMatch())
        return std::nullopt;
    const int Horas = Partes.captured(2).toInt();
    const int Minutos = Partes.captured(3).toInt();
    // Offsets range from -14:59 to +14:59. Example: "-03:30" gives -(3*60+30) = -210 minutes.
    if (Horas > 14 || Minutos > 59)
        return std::nullopt;
    const int Total = Horas * 60 + Minutos;
    return Partes.captured(1) == QLatin1String("-") ? -Total : Total;
}

void TTimeZoneConf::SetTimeZoneStr(const QString& Texto)
{
    const QString Limpo = Texto.trimmed();
    // Empty text is accepted and stored as empty; whatever is stored is trimmed.
    if (!Limpo.isEmpty() && !LerDeslocamento(Limpo))
        throw ETimeZoneInvalido(
            QStringLiteral("Fuso horário inválido: %1. Informe no formato -03:00")
                .arg(Texto)
                .toStdString());
    FTimeZoneStr = Limpo;
}

TTimeZoneConf& TimeZoneConf()
{
    static TTimeZoneConf Configuracao;
    return Configuracao;
}
