// Demonstrativos de vendas e resultado.
#include "backoffice/finance/forms/TFrmDemonstrativos.h"

TFrmDemonstrativos::TFrmDemonstrativos(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("Demonstrativos"));
}
