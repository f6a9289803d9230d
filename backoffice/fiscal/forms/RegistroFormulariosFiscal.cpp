// Registro das telas fiscais da retaguarda (NF-e, pedidos, preços, entrada, IBPT, Sintegra).
#include "backoffice/fiscal/forms/RegistroFormulariosFiscal.h"

#include "backoffice/fiscal/forms/TFrmNotaFiscal.h"
#include "backoffice/fiscal/forms/TFrmTabelaPreco.h"
#include "backoffice/fiscal/forms/TFrmPedidoVendas.h"
#include "backoffice/fiscal/forms/TFrmNfeEntrada.h"
#include "backoffice/fiscal/forms/TFrmAtualizarIBPT.h"
#include "backoffice/fiscal/forms/TFrmSintegra.h"
#include "core/forms/RegistroFormularios.h"

// Called once at startup, before the main window exists, so these screens can be created by name.
void RegistrarFormulariosFiscal()
{
    // The price table screen derives from TFrmBaseGrud, not TFrmBaseHeranca, and is still
    // registered with the others.
    RegistrarFormulariosCategoria<TFrmNotaFiscal, TFrmTabelaPreco, TFrmPedidoVendas>(
        QStringLiteral("VENDAS"));
    // The remaining three screens each go to a different category, so each is registered alone.
    RegistrarFormularioCategoria<TFrmNfeEntrada>(QStringLiteral("COMPRAS"));
    RegistrarFormularioCategoria<TFrmAtualizarIBPT>(QStringLiteral("ESTOQUE"));
    RegistrarFormularioCategoria<TFrmSintegra>(QStringLiteral("FISCAL"));
}
