// Relatório de contas a receber.
#include "backoffice/finance/forms/TFrmRelCtaReceber.h"

TFrmRelCtaReceber::TFrmRelCtaReceber(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("Relatório de Contas a Receber"));
}
