// Cadastro de produtos.
#include "backoffice/registrations/forms/TFrmProdutos.h"

// The constructor only hands the owner to TFrmBaseGrud and sets the window title.
TFrmProdutos::TFrmProdutos(QWidget* Dono) : TFrmBaseGrud(Dono)
{
    setWindowTitle(QStringLiteral("Cadastro de Produtos"));
}
