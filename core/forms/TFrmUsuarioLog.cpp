// Consulta do registro de uso dos usuários.
#include "core/forms/TFrmUsuarioLog.h"

TFrmUsuarioLog::TFrmUsuarioLog(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("Log dos Usuários"));
}
