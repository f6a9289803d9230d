// Lista das NF-e da empresa.
#include "backoffice/fiscal/forms/TFrmNotaFiscal.h"

TFrmNotaFiscal::TFrmNotaFiscal(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("Nota Fiscal Eletrônica - NFe"));
}
