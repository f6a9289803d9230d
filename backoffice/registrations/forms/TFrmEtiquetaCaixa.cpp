// Etiquetas dos volumes de uma nota.
#include "backoffice/registrations/forms/TFrmEtiquetaCaixa.h"

TFrmEtiquetaCaixa::TFrmEtiquetaCaixa(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("Etiqueta de Volumes"));
}
