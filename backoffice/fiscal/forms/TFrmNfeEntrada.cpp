// Entrada das notas de compra.
#include "backoffice/fiscal/forms/TFrmNfeEntrada.h"

TFrmNfeEntrada::TFrmNfeEntrada(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("Compra - Nota de Entrada [XML]"));
}
