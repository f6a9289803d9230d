// Balanço (contagem) de estoque.
#include "backoffice/registrations/forms/TFrmBalancoEstoque.h"

// Only the window title is set here; everything else comes from TFrmBaseHeranca.
TFrmBalancoEstoque::TFrmBalancoEstoque(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("Balanço de Estoque"));
}
