// Contas a receber por cliente.
#include "backoffice/finance/forms/TFrmContaReceber.h"

TFrmContaReceber::TFrmContaReceber(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("Contas a Receber - Recebimento de Titulos"));
}
