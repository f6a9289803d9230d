// Caixas da empresa e seus movimentos.
#include "backoffice/finance/forms/TFrmCaixa.h"

TFrmCaixa::TFrmCaixa(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("Caixa"));
}
