// Tela de venda do PDV.
#include "pos/forms/TFrmPDV.h"

TFrmPDV::TFrmPDV(QWidget* Dono) : QDialog(Dono)
{
    setWindowTitle(QStringLiteral("PDV"));
}
