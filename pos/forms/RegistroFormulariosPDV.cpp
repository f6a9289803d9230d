// Registro das telas do PDV (venda e NFC-e emitidas).
#include "pos/forms/RegistroFormulariosPDV.h"

#include "pos/forms/TFrmConsultaNFCe.h"
#include "pos/forms/TFrmManutencaoNFCePDV.h"
#include "pos/forms/TFrmPDV.h"
#include "core/forms/RegistroFormularios.h"

void RegistrarFormulariosPDV()
{
    RegistrarFormulariosCategoria<TFrmConsultaNFCe, TFrmPDV, TFrmManutencaoNFCePDV>(QStringLiteral("VENDAS"));
}
