// Cadastro dos subgrupos de produtos.
#include "backoffice/registrations/forms/TFrmCadSubGrupo.h"

TFrmCadSubGrupo::TFrmCadSubGrupo(QWidget* Dono) : TFrmBaseGrud(Dono)
{
    setWindowTitle(QStringLiteral("Sub-Grupo de Produtos"));
}
