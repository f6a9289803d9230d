// Cadastro dos grupos de produtos.
#include "backoffice/registrations/forms/TFrmCadGrupos.h"

TFrmCadGrupos::TFrmCadGrupos(QWidget* Dono) : TFrmBaseGrud(Dono)
{
    setWindowTitle(QStringLiteral("Grupo de Produtos"));
}
