// Lista das NFC-e e vendas do PDV emitidas.
#include "pos/forms/TFrmConsultaNFCe.h"

TFrmConsultaNFCe::TFrmConsultaNFCe(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("NFCe"));
}
