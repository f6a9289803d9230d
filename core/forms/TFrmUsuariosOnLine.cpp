// Lista dos usuários conectados.
#include "core/forms/TFrmUsuariosOnLine.h"

TFrmUsuariosOnLine::TFrmUsuariosOnLine(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("Usuários On-Line"));
}
