// Movimento do cofre.
#include "backoffice/finance/forms/TFrmCofre.h"

// Hands the owner to TFrmBaseHeranca; the body only sets the title.
TFrmCofre::TFrmCofre(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("Cofre"));
}
