// Cadastro das contas correntes.
#include "backoffice/registrations/forms/TFrmContaCorrente.h"

// Only the window title is set; everything else comes from TFrmBaseGrud.
TFrmContaCorrente::TFrmContaCorrente(QWidget* Dono) : TFrmBaseGrud(Dono)
{
    setWindowTitle(QStringLiteral("Cadastro de Conta Corrente"));
}
