// Cadastro do plano de contas.
#include "backoffice/registrations/forms/TFrmPlanoContas.h"

TFrmPlanoContas::TFrmPlanoContas(QWidget* Dono) : TFrmBaseGrud(Dono)
{
    setWindowTitle(QStringLiteral("Palno de Contas"));
}
