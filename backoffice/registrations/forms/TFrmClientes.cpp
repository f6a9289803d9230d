// Cadastro de clientes.
#include "backoffice/registrations/forms/TFrmClientes.h"

TFrmClientes::TFrmClientes(QWidget* Dono) : TFrmBaseGrud(Dono)
{
    // Only the window title is set; everything else comes from TFrmBaseGrud.
    setWindowTitle(QStringLiteral("Cadastro de Clientes"));
}
