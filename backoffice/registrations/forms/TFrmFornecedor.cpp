// Cadastro de fornecedores.
#include "backoffice/registrations/forms/TFrmFornecedor.h"

// Only the window title is set; everything else comes from TFrmBaseGrud.
TFrmFornecedor::TFrmFornecedor(QWidget* Dono) : TFrmBaseGrud(Dono)
{
    setWindowTitle(QStringLiteral("Cadastro de Fornecedores"));
}
