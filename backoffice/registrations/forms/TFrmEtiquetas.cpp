// Impressão de etiquetas de produtos.
#include "backoffice/registrations/forms/TFrmEtiquetas.h"

TFrmEtiquetas::TFrmEtiquetas(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("Impressão de Etiquetas"));
}
