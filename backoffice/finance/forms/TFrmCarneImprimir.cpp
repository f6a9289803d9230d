// Impressão de carnês.
#include "backoffice/finance/forms/TFrmCarneImprimir.h"

// Hands the owner to TFrmBaseHeranca; the body only sets the title.
TFrmCarneImprimir::TFrmCarneImprimir(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("Carnês para Pagamento"));
}
