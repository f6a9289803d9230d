// Cadastro de bancos.
#include "backoffice/registrations/forms/TFrmBancos.h"

// Only the window title is set; everything else comes from TFrmBaseGrud.
TFrmBancos::TFrmBancos(QWidget* Dono) : TFrmBaseGrud(Dono)
{
    setWindowTitle(QStringLiteral("Bancos"));
}
