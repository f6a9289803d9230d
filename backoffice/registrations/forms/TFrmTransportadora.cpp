// Cadastro de transportadoras.
#include "backoffice/registrations/forms/TFrmTransportadora.h"

// The constructor only hands the owner to TFrmBaseGrud and sets the window title.
TFrmTransportadora::TFrmTransportadora(QWidget* Dono) : TFrmBaseGrud(Dono)
{
    setWindowTitle(QStringLiteral("Cadastro de Transportadoras"));
}
