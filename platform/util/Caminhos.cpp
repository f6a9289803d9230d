/*
 * Builds folder paths: the drive is $ORVI_DRIVE or the home folder, path-cleaned, and every path
 * sits under its "Orvi" subfolder.
 */
#include "platform/util/Caminhos.h"

#include <QDir>

QString DriveOrvi()
{
    const QString Drive = qEnvironmentVariable("ORVI_DRIVE");
    return QDir::cleanPath(Drive.isEmpty() ? QDir::homePath() : Drive);
}

QString CaminhoOrvi(const QString& Relativo)
{
    QString Caminho = DriveOrvi() + QStringLiteral("/Orvi");
    if (!Relativo.isEmpty())
        Caminho += QLatin1Char('/') + Relativo;
    return Caminho;
}
