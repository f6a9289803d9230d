// Testes do registro das telas: classes, categorias, títulos, criação pelo nome e as linhas de
// FORMULARIO que o registro gera num banco real.
#include "backoffice/finance/forms/RegistroFormulariosFinanceiro.h"
#include "backoffice/fiscal/forms/RegistroFormulariosFiscal.h"
#include "backoffice/registrations/forms/RegistroFormulariosCadastros.h"
#include "core/forms/RegistroFormularios.h"
#include "pos/forms/RegistroFormulariosPDV.h"
#include "tests/backoffice/TModuloDadosTeste.h"
#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/support/ImpressaoQt.h"

#include <QHash>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// One screen the registry is expected to know: its class name, its category, the window title it
// sets, and whether the registry marks it as inheriting the base screen. Both tests walk the Telas
// table built from this.
struct TTelaEsperada
{
    const char* Classe;
    const char* Categoria; ///< nullptr: fora do registro de classes (só criada pelo nome)
    const char* Titulo;
    // Compared with the registry's own flag. Only entries that have a category and have this true
    // must become FORMULARIO rows.
    bool HerdaBaseHeranca;
};

// Titles are compared exactly after UTF-8 decoding, so spelling and a leading space must match
// what each screen sets. The three entries with a null category can only be created by name.
const TTelaEsperada Telas[] = {
    {"TFrmClientes", "CADASTRO", "Cadastro de Clientes", true},
    {"TFrmFornecedor", "CADASTRO", "Cadastro de Fornecedores", true},
    {"TFrmBancos", "CADASTRO", "Bancos", true},
    {"TFrmColaborador", "CADASTRO", "Cadastro de Colaborador", true},
    {"TFrmContaCorrente", "CADASTRO", "Cadastro de Conta Corrente", true},
    {"TFrmFormaPagto", "CADASTRO", "Forma de Pagamento", true},
    {"TFrmTransportadora", "CADASTRO", "Cadastro de Transportadoras", true},
    {"TFrmPlanoContas", "CADASTRO", "Palno de Contas", true},
    {"TFrmUsuarios", "CADASTRO", "Cadastro de Usuário", true},
    {"TFrmCadGrupos", "ESTOQUE", "Grupo de Produtos", true},
    {"TFrmCadSubGrupo", "ESTOQUE", "Sub-Grupo de Produtos", true},
    {"TFrmProdutos", "ESTOQUE", "Cadastro de Produtos", true},
    {"TFrmAtualizarIBPT", "ESTOQUE", "Atualizar IBPT", true},
    {"TFrmBalancoEstoque", "ESTOQUE", "Balanço de Estoque", true},
    {"TFrmEtiquetaCaixa", "ESTOQUE", "Etiqueta de Volumes", true},
    {"TFrmEtiquetas", "ESTOQUE", "Impressão de Etiquetas", true},
    {"TFrmTabelaNCM", "ESTOQUE", "Cadastro NCM", true},
    {"TFrmConsultaNFCe", "VENDAS", "NFCe", true},
    {"TFrmPDV", "VENDAS", "PDV", false},
    {"TFrmNotaFiscal", "VENDAS", "Nota Fiscal Eletrônica - NFe", true},
    {"TFrmTabelaPreco", "VENDAS", "Tabela de Preços", true},
    {"TFrmPedidoVendas", "VENDAS", "Cadastro de Pedido Venda", true},
    {"TFrmContaReceber", "FINANCEIRO", "Contas a Receber - Recebimento de Titulos", true},
    {"TFrmDemonstrativos", "FINANCEIRO", "Demonstrativos", true},
    {"TFrmControleCartao", "FINANCEIRO", "Controle de Cartão de Credito e Debito", true},
    {"TFrmCofre", "FINANCEIRO", "Cofre", true},
    {"TFrmContaPagar", "FINANCEIRO", " Contas a Pagar - Baixar Pagamento de Fornecedor", true},
    {"TFrmCaixa", "FINANCEIRO", "Caixa", true},
    {"TFrmControleBancario", "FINANCEIRO", "Controle Bancario", true},
    {"TFrmCarneImprimir", "FINANCEIRO", "Carnês para Pagamento", true},
    {"TFrmRelCtaReceber", "FINANCEIRO", "Relatório de Contas a Receber", true},
    {"TFrmNfeEntrada", "COMPRAS", "Compra - Nota de Entrada [XML]", true},
    {"TFrmConfigEmpresa", "SISTEMA", "Configuração e padronização do sistema", true},
    {"TFrmUsuariosOnLine", "SISTEMA", "Usuários On-Line", true},
    {"TFrmServidorSistema", "SISTEMA", "Conectar Firebird", true},
    {"TFrmAtualiza", "SISTEMA", "Atualizador Automático", false},
    {"TFrmUsuarioLog", "SISTEMA", "Log dos Usuários", true},
    {"TFrmSintegra", "FISCAL", "Sintegra", true},
    {"TFrmBackup", "GERAL", "Backup e Restauração de dados", true},
    {"TFrmBaseGrud", "GERAL", "Base para Cadastro", true},
    {"TFrmAboutBox", nullptr, "Sistema Orvi", false},
    {"TFrmDashboard", nullptr, "Dashboard", false},
    {"TFrmCadEmpresa", nullptr, "Cadastro Empresa Nova", false},
};

class RegistroFormularios : public ::testing::Test
{
protected:
    // Runs once, before any test of the suite, so the display name is set before the first screen
    // is built.
    static void SetUpTestSuite() { AplicacaoTeste().setApplicationDisplayName("Orvi"); }

    // The class registry is global, so every test clears it and refills it from the core and from
    // each module. This keeps one test's registrations out of the next.
    void SetUp() override
    {
        LimparRegistroClasses();
        RegistrarFormulariosCore();
        RegistrarFormulariosPDV();
        RegistrarFormulariosFiscal();
        RegistrarFormulariosCadastros();
        RegistrarFormulariosFinanceiro();
    }
    // Clears the registry again so tests outside this suite start from an empty registry.
    void TearDown() override { LimparRegistroClasses(); }

    // Built before SetUp runs, so BaseDados already points at a fresh database while the screens
    // register and while the test runs.
    TModuloDadosTeste Dados;
};

TEST_F(RegistroFormularios, ClassesCategoriasETitulos)
{
    // Every entry must be creatable by name, including those kept out of the class registry.
    for (const TTelaEsperada& Tela : Telas) {
        SCOPED_TRACE(Tela.Classe);
        // The unique_ptr deletes each screen at the end of its iteration, since none has a parent.
        std::unique_ptr<QWidget> Criada(CriarFormulario(Tela.Classe));
        ASSERT_NE(Criada, nullptr);
        // The meta-object's class name shows that the factory built the requested class itself.
        EXPECT_STREQ(Criada->metaObject()->className(), Tela.Classe);
        EXPECT_EQ(Criada->windowTitle(), QString::fromUtf8(Tela.Titulo));

        const TClasseRegistrada* Classe = ProcurarClasse(Tela.Classe);
        // A screen without a category must be absent from the class registry, so its category and
        // title checks are skipped.
        if (!Tela.Categoria) {
            EXPECT_EQ(Classe, nullptr);
            continue;
        }
        ASSERT_NE(Classe, nullptr);
        EXPECT_EQ(Classe->HerdaBaseHeranca, Tela.HerdaBaseHeranca);
        // The category comes from a separate lookup by class name, not from the registry entry.
        EXPECT_EQ(TFormularioCategoria::ObterCategoria(Tela.Classe), Tela.Categoria);
        // The title getter is checked before it is called, so an empty one fails here and does not
        // crash.
        ASSERT_TRUE(Classe->ObterTitulo);
        EXPECT_EQ(Classe->ObterTitulo(), QString::fromUtf8(Tela.Titulo));
    }
    // The base screen is registered even though the table does not list it.
    EXPECT_NE(ProcurarClasse("TFrmBaseHeranca"), nullptr);
    // An unknown name yields nullptr instead of throwing.
    EXPECT_EQ(CriarFormulario("TFrmNaoExiste"), nullptr);
    // A lowercase name still finds the creator, so the lookup by name ignores case.
    EXPECT_TRUE(ExisteCriadorFormulario("tfrmclientes"));
}

TEST_F(RegistroFormularios, FormularioRecebeAsTelasDaBaseDeHeranca)
{
    // Writes the FORMULARIO rows from the registry that SetUp filled.
    Dados.Dados.ReadFormsAndCreateGrants();

    TConsulta Linhas(Dados.Dados.DBConexao,
                     "SELECT NOME_FORMULARIO, TITULO_FORMULARIO, CATEGORIA, STATUS_FORMULARIO "
                     "FROM FORMULARIO");
    Linhas.Abrir();
    // Keyed by form name. If a name is inserted twice, the later row replaces the earlier one.
    QHash<QString, std::pair<QString, QString>> Gravadas;
    for (; !Linhas.Eof(); Linhas.Proximo()) {
        EXPECT_EQ(Linhas.Campo("STATUS_FORMULARIO").AsString(), "ATIVO");
        Gravadas.insert(
            Linhas.Campo("NOME_FORMULARIO").AsString(),
            {Linhas.Campo("TITULO_FORMULARIO").AsString(), Linhas.Campo("CATEGORIA").AsString()});
    }
    // Of the table's 43 entries, 3 have no category and 2 have HerdaBaseHeranca false, so 38 rows
    // are expected.
    int Esperadas = 0;
    for (const TTelaEsperada& Tela : Telas) {
        SCOPED_TRACE(Tela.Classe);
        // Screens that are not written must not appear under their own name.
        if (!Tela.Categoria || !Tela.HerdaBaseHeranca) {
            EXPECT_FALSE(Gravadas.contains(Tela.Classe));
            continue;
        }
        ++Esperadas;
        ASSERT_TRUE(Gravadas.contains(Tela.Classe));
        EXPECT_EQ(Gravadas[Tela.Classe].first, QString::fromUtf8(Tela.Titulo));
        EXPECT_EQ(Gravadas[Tela.Classe].second, Tela.Categoria);
    }
    // Any extra row, the base screen included, would make the size 39 instead of 38.
    EXPECT_EQ(Gravadas.size(), Esperadas); // nem TFrmBaseHeranca nem outra classe a mais
}

} // namespace
