// Módulo de dados do painel.
#include "backoffice/finance/TBaseDashboard.h"

TBaseDashboard::TBaseDashboard(QObject* Dono) : QObject(Dono)
{
    setObjectName(QStringLiteral("BaseDashboard"));
}
