/*
 * Sets the default folder and INI path from CaminhoOrvi at construction. Clear empties those texts
 * and the executable name but keeps the company number, so Empresa() still answers after a Clear.
 */
#include "core/TSistema.h"

#include "platform/util/Caminhos.h"

#include <QDir>

TSistema::TSistema()
    : FPastaPadrao(CaminhoOrvi() + QLatin1Char('/')), FPastaBinarios(QStringLiteral("Binarios/")),
      FArquivoCFG(CaminhoOrvi(QStringLiteral("Binarios/Orvi.ini")))
{
}

QString TSistema::PathPrograma() const
{
    return QDir::currentPath();
}

void TSistema::Clear()
{
    FPastaDrive.clear();
    FPastaPadrao.clear();
    FPastaBinarios.clear();
    FArquivoCFG.clear();
    FExeName.clear();
}
