// Configuração da empresa e do terminal.
#include "backoffice/registrations/forms/TFrmConfigEmpresa.h"

TFrmConfigEmpresa::TFrmConfigEmpresa(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("Configuração e padronização do sistema"));
}
