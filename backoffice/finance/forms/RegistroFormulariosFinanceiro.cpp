// Registro das telas do financeiro e o painel.
#include "backoffice/finance/forms/RegistroFormulariosFinanceiro.h"

#include "backoffice/finance/forms/TFrmContaReceber.h"
#include "backoffice/finance/forms/TFrmDemonstrativos.h"
#include "backoffice/finance/forms/TFrmControleCartao.h"
#include "backoffice/finance/forms/TFrmCofre.h"
#include "backoffice/finance/forms/TFrmContaPagar.h"
#include "backoffice/finance/forms/TFrmCaixa.h"
#include "backoffice/finance/forms/TFrmControleBancario.h"
#include "backoffice/finance/forms/TFrmCarneImprimir.h"
#include "backoffice/finance/forms/TFrmRelCtaReceber.h"
#include "backoffice/finance/forms/TFrmDashboard.h"
#include "core/forms/RegistroFormularios.h"

// Called once at startup, before the main window exists, so every financial screen can be created
// by name from then on.
void RegistrarFormulariosFinanceiro()
{
    // Puts all nine financial screens under the "FINANCEIRO" category in a single call; a screen
    // added to this module must be added to this template list.
    RegistrarFormulariosCategoria<TFrmContaReceber, TFrmDemonstrativos, TFrmControleCartao,
                                  TFrmCofre, TFrmContaPagar, TFrmCaixa, TFrmControleBancario,
                                  TFrmCarneImprimir, TFrmRelCtaReceber>(
        QStringLiteral("FINANCEIRO"));
    // The dashboard gets only a name-based creator and no category, because it is a plain QWidget
    // that the main window places in its own tab.
    RegistrarCriadorFormulario<TFrmDashboard>();
}
