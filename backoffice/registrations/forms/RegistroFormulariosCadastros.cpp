// Registro das telas de cadastros, estoque, etiquetas e configuração da empresa.
#include "backoffice/registrations/forms/RegistroFormulariosCadastros.h"

#include "backoffice/registrations/forms/TFrmClientes.h"
#include "backoffice/registrations/forms/TFrmFornecedor.h"
#include "backoffice/registrations/forms/TFrmBancos.h"
#include "backoffice/registrations/forms/TFrmColaborador.h"
#include "backoffice/registrations/forms/TFrmContaCorrente.h"
#include "backoffice/registrations/forms/TFrmFormaPagto.h"
#include "backoffice/registrations/forms/TFrmTransportadora.h"
#include "backoffice/registrations/forms/TFrmPlanoContas.h"
#include "backoffice/registrations/forms/TFrmCadEmpresa.h"
#include "backoffice/registrations/forms/TFrmCadGrupos.h"
#include "backoffice/registrations/forms/TFrmCadSubGrupo.h"
#include "backoffice/registrations/forms/TFrmProdutos.h"
#include "backoffice/registrations/forms/TFrmBalancoEstoque.h"
#include "backoffice/registrations/forms/TFrmEtiquetaCaixa.h"
#include "backoffice/registrations/forms/TFrmEtiquetas.h"
#include "backoffice/registrations/forms/TFrmTabelaNCM.h"
#include "backoffice/registrations/forms/TFrmConfigEmpresa.h"
#include "core/forms/RegistroFormularios.h"

// Registers each form type under a category string; the three categorized calls are followed by
// one creator-only registration.
void RegistrarFormulariosCadastros()
{
    // The registry and finance forms all share the "CADASTRO" category, so the same string is
    // passed once for the whole list of eight types.
    RegistrarFormulariosCategoria<TFrmClientes, TFrmFornecedor, TFrmBancos, TFrmColaborador,
                                  TFrmContaCorrente, TFrmFormaPagto, TFrmTransportadora,
                                  TFrmPlanoContas>(QStringLiteral("CADASTRO"));
    // The product, stock count, label and NCM table forms share the "ESTOQUE" category.
    RegistrarFormulariosCategoria<TFrmCadGrupos, TFrmCadSubGrupo, TFrmProdutos, TFrmBalancoEstoque,
                                  TFrmEtiquetaCaixa, TFrmEtiquetas, TFrmTabelaNCM>(
        QStringLiteral("ESTOQUE"));
    // TFrmConfigEmpresa goes through the single-type variant under "SISTEMA", while TFrmCadEmpresa
    // below gets only a creator and no category, so it stays out of the categorized lists.
    RegistrarFormularioCategoria<TFrmConfigEmpresa>(QStringLiteral("SISTEMA"));
    // A empresa nova é aberta pela partida, fora do registro de telas.
    RegistrarCriadorFormulario<TFrmCadEmpresa>();
}
