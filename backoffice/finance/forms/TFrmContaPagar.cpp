// Contas a pagar.
#include "backoffice/finance/forms/TFrmContaPagar.h"

// Hands the owner to TFrmBaseHeranca; the body only sets the window title.
TFrmContaPagar::TFrmContaPagar(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral(" Contas a Pagar - Baixar Pagamento de Fornecedor"));
}
