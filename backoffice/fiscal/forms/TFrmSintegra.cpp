// Geração do arquivo do Sintegra.
#include "backoffice/fiscal/forms/TFrmSintegra.h"

TFrmSintegra::TFrmSintegra(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("Sintegra"));
}
