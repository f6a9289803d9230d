// Rotinas SQL de consulta e lançamentos financeiros: consultas de um valor com seus padrões,
// caixa, cofre, banco, foto do produto e parcelas complementares.
#include "core/ObjetosGlobais.h"
#include "core/RotinasSQLFinanceiro.h"
#include "core/TCompraItemFiscal.h"
#include "core/TParametros.h"
#include "platform/db/TConexao.h"
#include "tests/core/AmbienteRotinas.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

/// Produtos, NCM, fornecedor, compras, tabela de preço, clientes (7 em SP bloqueado, 8 no RJ),
/// transportadora, CFOP, administrador, contador, formas de pagamento e títulos da venda 10.
class TCadastros : public TAmbienteRotinas
{
public:
    // The data has: product 1 with a padded name, an NCM, supplier 3 and maker code F-100, sold by
    // scale; product 2 with reference '55' and an empty NCM; two purchases of F-100 on different
    // dates; price table 1 with ABC1 at 11.9; client 7 in SP with BLOQUEADO 'S' and CFOP 5405;
    // client 8 in RJ; CFOP 5999 with a long description; and three CREDITOLOJA receivables of sale
    // 10, two of them in company 1.
    TCadastros()
    {
        Executar(QStringLiteral(
            "INSERT INTO CAD_FORNECEDOR (CODIGO, NOME, CPF_CNPJ) VALUES (3, 'ATACADO', "
            "'11.222.333/0001-81');"
            "INSERT INTO CAD_NCM (CODIGO) VALUES ('10063021');"
            "INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, PRC_VENDA, "
            "ID_NCM, FORNECEDOR, CODIGO_FABRICANTE, BALANCA, CFOP_DENTRO_ESTADO, "
            "CFOP_FORA_ESTADO) VALUES (1, 1, 'ABC1', ' ARROZ 5KG ', 12.5, '10063021', 3, "
            "'F-100', 'SIM', 5102, 6102);"
            "INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, ID_NCM) VALUES "
            "(2, 1, '55', 'FEIJAO', '');"
            "INSERT INTO COMPRAS (CODIGO) VALUES (40);"
            "INSERT INTO COMPRAS (CODIGO) VALUES (41);"
            "INSERT INTO COMPRAS_ITENS (CODIGO, IDPRODUTO, PRODUTO, DESCRICAO, DATAENTRADA, "
            "QUANTIDADE, ICMS) VALUES (40, 1, 'F-100', 'ANTIGA', '2026-01-10', 1, 7);"
            "INSERT INTO COMPRAS_ITENS (CODIGO, IDPRODUTO, PRODUTO, DESCRICAO, DATAENTRADA, "
            "QUANTIDADE, ICMS, ICMS_VALOR, VBCST, VICMSST, PICMSST, PST, PREDBCST) VALUES (41, 1, "
            "'F-100', 'ARROZ CX', '2026-02-20', 4, 18, 7.2, 40, 4.8, 12, 1.5, 10);"
            "INSERT INTO TPRECO (CODIGO) VALUES (1);"
            "INSERT INTO TPRECO_REFERENCIAS (CODIGO, REFERENCIA, PRC_VENDA) VALUES (1, 'ABC1', "
            "11.9);"
            "INSERT INTO CAD_CLIENTES (CODIGO, NOME, END_ENDERECO, END_UF, CFOP, BLOQUEADO) "
            "VALUES (7, 'ANA', 'Rua das Flores ', 'SP', 5405, 'S');"
            "INSERT INTO CAD_CLIENTES (CODIGO, NOME, END_UF, BLOQUEADO) VALUES (8, 'BETO', "
            "'RJ', NULL);"
            "INSERT INTO CAD_TRANSPORTADORA (CODIGO, NOME) VALUES (4, ' RAPIDO ');"
            "INSERT INTO CAD_CFOP (CODIGO, DESCRICAO, DETALHE) VALUES (5999, 'venda de "
            "mercadoria com uma descricao bem longa que passa de sessenta caracteres', "
            "'valor %VSIMPLES%');"
            "INSERT INTO ADMINISTRADOR (CODIGO, NOME) VALUES (2, 'ADM LOJA');"
            "INSERT INTO CONTADOR (CODIGO, CNPJ) VALUES (5, '99888777000166');"
            "INSERT INTO CAD_FORMAPAGTO (CODIGO, NOME, TIPO_PAGAMENTO) VALUES (6, 'Dinheiro', "
            "'fpdinheiro');"
            "INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, ESPECIE, VALOR) VALUES (1, 10, "
            "'CREDITOLOJA', 30.5);"
            "INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, ESPECIE, VALOR) VALUES (1, 10, "
            "'CREDITOLOJA', 20);"
            "INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, ESPECIE, VALOR) VALUES (2, 10, "
            "'CREDITOLOJA', 99)"));
        // With IDAdm set to 2, GetNomeAdm(0) falls back to the company's administrator, "ADM
        // LOJA".
        FParametros->Empresa.IDAdm = 2;
    }
};

// These overloads render every result as text so one table can compare all the lookups. Currency
// is shown with two decimals and a decimal comma.
QString T(const QString& Texto)
{
    return Texto;
}
QString T(int Valor)
{
    return QString::number(Valor);
}
QString T(bool Valor)
{
    return Valor ? QStringLiteral("True") : QStringLiteral("False");
}
QString T(double Valor)
{
    return QString::number(Valor);
}
QString T(Currency Valor)
{
    return Valor.ToString(2);
}

// Each case has a call expected to find a row, the text it should give, a call that finds none and
// the default text for that. The same default is expected once the connection is closed.
struct TConsultaCaso
{
    const char* Nome;
    std::function<QString()> Achado;
    const char* EsperadoAchado;
    std::function<QString()> SemLinha; // o padrão quando não há linha (e sem conexão)
    const char* Padrao;
};

// The lambdas run the lookup only when called, so the same list is checked before and after
// disconnecting.
std::vector<TConsultaCaso> Consultas()
{
    // References are trimmed and matched without regard to case, so " abc1 " finds ABC1.
    // ChecarNCMProduto is true for product 2's empty NCM. SQLGetValorParcelas adds 30.5 + 20 =
    // 50.50 and leaves out company 2's 99. GetClienteCampo keeps case, while Cliente_Endereco
    // uppercases and keeps the trailing space. Client 8 in RJ gets CFOP 6102. GetCFOPDescricao is
    // uppercased and cut to 60 characters.
    return {
        {"GetIDProduto", [] { return T(GetIDProduto("ABC1")); }, "1",
         [] { return T(GetIDProduto("ZZZ")); }, "0"},
        {"ValidaReferencia", [] { return T(ValidaReferencia(" abc1 ")); }, "True",
         [] { return T(ValidaReferencia("ZZZ")); }, "False"},
        {"fncReferenciaNome", [] { return T(fncReferenciaNome(" abc1")); }, "ARROZ 5KG",
         [] { return T(fncReferenciaNome("ZZZ")); }, ""},
        {"RetornaReferenciaPrecoVenda", [] { return T(RetornaReferenciaPrecoVenda("abc1")); },
         "12.5", [] { return T(RetornaReferenciaPrecoVenda("ZZZ")); }, "0"},
        {"GetProdutoCampo", [] { return T(GetProdutoCampo("ABC1", "balanca")); }, "SIM",
         [] { return T(GetProdutoCampo("ZZZ", "BALANCA")); }, ""},
        // Nenhum produto tem a referência "2": vale o produto de CODIGO 2.
        {"GetProdutoCampo por código", [] { return T(GetProdutoCampo("2", "DESCRICAO")); },
         "FEIJAO", [] { return T(GetProdutoCampo("", "DESCRICAO")); }, ""},
        {"GetProdutoCampoValor", [] { return T(GetProdutoCampoValor("1", "PRC_VENDA")); }, "12,50",
         [] { return T(GetProdutoCampoValor("ZZZ", "PRC_VENDA")); }, "0,00"},
        {"ChecarNCMProduto (NCM vazio)", [] { return T(ChecarNCMProduto("55")); }, "True",
         [] { return T(ChecarNCMProduto("ABC1")); }, "False"},
        {"GetCNPJFabricante", [] { return T(GetCNPJFabricante("1")); }, "11222333000181",
         [] { return T(GetCNPJFabricante("2")); }, ""},
        {"ValidaReferenciaTabela", [] { return T(ValidaReferenciaTabela(1, "abc1 ")); }, "True",
         [] { return T(ValidaReferenciaTabela(2, "ABC1")); }, "False"},
        {"RetornaReferenciaPrecoTabela", [] { return T(RetornaReferenciaPrecoTabela(1, "abc1")); },
         "11.9", [] { return T(RetornaReferenciaPrecoTabela(1, "ZZZ")); }, "0"},
        {"GetClienteCampo", [] { return T(GetClienteCampo(7, "END_ENDERECO")); }, "Rua das Flores",
         [] { return T(GetClienteCampo(99, "END_ENDERECO")); }, ""},
        {"Cliente_Endereco", [] { return T(Cliente_Endereco(7, "END_ENDERECO")); },
         "RUA DAS FLORES ", [] { return T(Cliente_Endereco(99, "END_ENDERECO")); }, ""},
        {"GetTransportadoraCampo", [] { return T(GetTransportadoraCampo(4, "NOME")); }, "RAPIDO",
         [] { return T(GetTransportadoraCampo(99, "NOME")); }, ""},
        {"ChecarCreditoCliente", [] { return T(ChecarCreditoCliente(7)); }, "True",
         [] { return T(ChecarCreditoCliente(8)); }, "False"},
        {"GetChecarMesmaUF", [] { return T(GetChecarMesmaUF(8)); }, "False",
         [] { return T(GetChecarMesmaUF(99)); }, "True"},
        {"GetCFOPCliente", [] { return T(GetCFOPCliente(7)); }, "5405",
         [] { return T(GetCFOPCliente(99)); }, "0"},
        {"GetCFOPProduto", [] { return T(GetCFOPProduto(8, 1)); }, "6102",
         [] { return T(GetCFOPProduto(99, 1)); }, "0"},
        {"GetCFOP", [] { return T(GetCFOP(8)); }, "6102", [] { return T(GetCFOP(99)); }, "0"},
        {"GetCFOPDescricao", [] { return T(GetCFOPDescricao(5999)); },
         "VENDA DE MERCADORIA COM UMA DESCRICAO BEM LONGA QUE PASSA DE",
         [] { return T(GetCFOPDescricao(1)); }, ""},
        {"GetCFOPDetalhe", [] { return T(GetCFOPDetalhe(5999)); }, "VALOR %VSIMPLES%",
         [] { return T(GetCFOPDetalhe(1)); }, ""},
        {"GetNomeAdm", [] { return T(GetNomeAdm(0)); }, "ADM LOJA", [] { return T(GetNomeAdm(9)); },
         ""},
        {"GetCNPJContador", [] { return T(GetCNPJContador(5)); }, "99888777000166",
         [] { return T(GetCNPJContador(9)); }, ""},
        {"GetTipoPagamento", [] { return T(GetTipoPagamento(6)); }, "FPDINHEIRO",
         [] { return T(GetTipoPagamento(9)); }, ""},
        {"GetFormaPagamento", [] { return T(GetFormaPagamento(6)); }, "Dinheiro",
         [] { return T(GetFormaPagamento(9)); }, ""},
        {"SQLGetValorParcelas", [] { return T(SQLGetValorParcelas(10, "CREDITOLOJA")); }, "50,50",
         [] { return T(SQLGetValorParcelas(10, "CHEQUE")); }, "0,00"},
    };
}

} // namespace

TEST(RotinasConsulta, ValorAchadoEPadraoSemLinhaOuSemConexao)
{
    TCadastros C;
    for (const TConsultaCaso& Caso : Consultas()) {
        EXPECT_EQ(Caso.Achado(), QString::fromUtf8(Caso.EsperadoAchado)) << Caso.Nome;
        EXPECT_EQ(Caso.SemLinha(), QString::fromUtf8(Caso.Padrao)) << Caso.Nome;
    }
    // Lookups that find no row return their default without recording an error.
    EXPECT_TRUE(C.ErrosRegistrados().isEmpty()) << C.ErrosRegistrados().join('\n').toStdString();
    // Client 7, in SP, counts as being in the same state.
    EXPECT_TRUE(GetChecarMesmaUF(7));
    EXPECT_EQ(GetCFOP(7), 5405); // o do cliente, sem olhar o estado
    // For client 7, the product's in-state CFOP 5102 is chosen.
    EXPECT_EQ(GetCFOPProduto(7, 1), 5102);

    // Um nome que não é coluna da tabela não vira comando: padrão e registro da falha.
    EXPECT_EQ(GetProdutoCampo("ABC1", "DESCRICAO FROM RDB$DATABASE --"), "");
    // Column names are checked against the table's columns, so text that is not a column name
    // returns the default and records an error instead of running.
    EXPECT_EQ(GetClienteCampo(7, "1) OR (1=1"), "");
    // A text column read as a value gives a zero Currency and records the third error.
    EXPECT_EQ(GetProdutoCampoValor("ABC1", "DESCRICAO"), Currency()); // texto não é valor
    ASSERT_EQ(C.ErrosRegistrados().size(), 3);
    EXPECT_EQ(C.ErrosRegistrados().at(0), "Erro em GetProdutoCampo: Coluna \"DESCRICAO FROM "
                                          "RDB$DATABASE --\" não existe em CAD_PRODUTOS");

    // Sem conexão nenhuma consulta lança: todas dão o padrão.
    C.Banco.Conexao().Desconectar();
    // Once disconnected, every lookup returns its default instead of throwing.
    for (const TConsultaCaso& Caso : Consultas())
        EXPECT_EQ(Caso.Achado(), QString::fromUtf8(Caso.Padrao)) << Caso.Nome;
}

TEST(RotinasConsulta, ValoresFiscaisDaUltimaCompraPorUnidade)
{
    TCadastros C;
    // The maker code F-100 matches both purchases, and the one with the later DATAENTRADA (41, in
    // February) wins over 40.
    const auto Item = GetCompraItemFiscal("1");
    ASSERT_TRUE(Item);
    EXPECT_EQ(Item->ID, 41);
    EXPECT_EQ(Item->CodFabricante, "F-100");
    EXPECT_EQ(Item->Descricao, "ARROZ CX");
    EXPECT_EQ(Item->QTDE, Currency(4));
    EXPECT_EQ(Item->PICMS, Currency(18));
    // Amounts are divided by the 4 units: ICMS 7.2 / 4 = 1.8, ST base 40 / 4 = 10 and ICMS ST 4.8
    // / 4 = 1.2. Rates such as 18, 12, 1.5 and 10 are kept as they are.
    EXPECT_EQ(Item->VICMS, Currency::FromString("1,8"));
    EXPECT_EQ(Item->VBCST, Currency(10));
    EXPECT_EQ(Item->VICMSST, Currency::FromString("1,2"));
    EXPECT_EQ(Item->PICMSST, Currency(12));
    EXPECT_EQ(Item->PST, Currency::FromString("1,5"));
    EXPECT_EQ(Item->PREDBCST, Currency(10));
    // Product 2 has no maker code, and blank text names no product, so neither finds a purchase.
    EXPECT_FALSE(GetCompraItemFiscal("2")); // sem código do fabricante
    EXPECT_FALSE(GetCompraItemFiscal(" "));
    C.Executar("UPDATE CAD_PRODUTOS SET CODIGO_FABRICANTE = 'SEM-COMPRA' WHERE CODIGO = 1");
    // A maker code with no purchase behind it gives no result.
    EXPECT_FALSE(GetCompraItemFiscal("1"));
}

TEST(RotinasFinanceiro, CaixaSangriaComCofreBancoEConferencia)
{
    TAmbienteRotinas A;
    // The caixa opens with 150. Vendedor 0 is stored as NULL, shown here as -1, and both flags
    // start at NAO.
    SQLAbreCaixaPDV(1, 0, "CAIXA-01", 150);
    const int Caixa = A.Contar("SELECT MAX(ID) FROM CAIXA");
    EXPECT_EQ(A.Texto("SELECT STATUS || '|' || EMPRESA || '|' || COALESCE(ID_VENDEDOR, -1) || "
                      "'|' || NOME_TERMINAL || '|' || VLR_ABRE_CAIXA || '|' || ENVIADASERVIDOR "
                      "|| '|' || CONFERIDO_COFRE || '|' || CAST(DATA_ABRE_CAIXA AS DATE) FROM "
                      "CAIXA"),
              "ABERTO|1|-1|CAIXA-01|150.0000|NAO|NAO|" +
                  QDate::currentDate().toString("yyyy-MM-dd"));
    // A 250-character terminal name is cut to 200 characters, and vendedor 3 is stored.
    SQLAbreCaixaPDV(1, 3, QString(250, QLatin1Char('T')), 0);
    EXPECT_EQ(A.Texto("SELECT ID_VENDEDOR || '|' || CHAR_LENGTH(NOME_TERMINAL) FROM CAIXA WHERE "
                      "ID_VENDEDOR IS NOT NULL"),
              "3|200");

    // Saldo inicial (sem venda) e uma venda paga com cartão.
    SQLInserirControleCaixa(0, 0, 0, "CAIXA-01", 1, 0, 0, 150, "", "DINHEIRO", "SIM", 0,
                            "SALDO INICIAL", "CREDITO", "SALDO INICIAL - OPERADOR", 0, Caixa, 0);
    // Zero venda, nota, cliente, forma and bandeira values are stored as NULL and shown as "-".
    // The sale row keeps 33, 120, 7, 6 and 2, with plan account 205 and a credit of 80 in
    // C-CREDITO.
    SQLInserirControleCaixa(33, 120, 7, "CAIXA-01", 1, 0, 0, 80, "", "C-CREDITO", "SIM", 205, "PDV",
                            "CREDITO", "VENDA 33", 2, Caixa, 6);
    // Sangria: o débito no caixa e o crédito espelho no cofre (sem caixa de origem).
    SQLInserirControleCaixa(0, 0, 0, "CAIXA-01", 1, 0, 200, 0, "", "DINHEIRO", "SIM", 0, "SANGRIA",
                            "DEBITO", "SANGRIA DE CAIXA - OPERADOR", 0, Caixa, 0);
    // The cofre row is a credit of 200 for cofre 4, company 1, with ID_CAIXA 0. It is already
    // conferred, and its due date equals the entry date.
    SQLInserirValorCofre("SIM", "0", "CREDITO", 0, 0, 200, "SANGRIA DE CAIXA Nº: 1", "DINHEIRO",
                         "CAIXA-01", 4, 1);
    // The subquery orders the rows by CODIGO, and LIST joins them with '#'. CONTACAIXA − ID_CAIXA
    // equals 0 when both columns hold the same caixa. MES and ANO come from the current date.
    const QString Colunas = QStringLiteral(
        "SELECT LIST(TIPO_MOVIMENTO || ':' || DOCUMENTO || ':' || COALESCE(ID_VENDA, '-') || ':' "
        "|| COALESCE(NOTAFISCAL, '-') || ':' || COALESCE(ID_CLIENTE, '-') || ':' || "
        "COALESCE(FORMA_PAGTO, '-') || ':' || COALESCE(ID_BANDCARTAO, '-') || ':' || PLN_CONTA || "
        "':' || DC || ':' || VLR_CREDITO || ':' || VLR_DEBITO || ':' || ESPECIE || ':' || "
        "(CONTACAIXA - ID_CAIXA) || ':' || EMPRESA || ':' || MES || ':' || ANO, '#') FROM "
        "(SELECT * FROM CAIXA_MOVIMENTO ORDER BY CODIGO)");
    const QString MesAno =
        QStringLiteral("%1:%2").arg(QDate::currentDate().month()).arg(QDate::currentDate().year());
    EXPECT_EQ(A.Texto(Colunas),
              "SALDO INICIAL:0:-:-:-:-:-:0:CREDITO:150.0000:0.0000:DINHEIRO:0:1:" + MesAno +
                  "#PDV:33:33:120:7:6:2:205:CREDITO:80.0000:0.0000:C-CREDITO:0:1:" + MesAno +
                  "#SANGRIA:0:-:-:-:-:-:0:DEBITO:0.0000:200.0000:DINHEIRO:0:1:" + MesAno);
    EXPECT_EQ(A.Texto("SELECT ID_EMPRESA || '|' || ID_COFRE || '|' || ID_CAIXA || '|' || DC || "
                      "'|' || VL_CREDITO || '|' || VL_DEBITO || '|' || CONFERIDO || '|' || "
                      "ESPECIE || '|' || (DATA_VENCIMENTO - DATA_LANCAMENTO) FROM "
                      "COFRE_MOVIMENTO"),
              "1|4|0|CREDITO|200.0000|0.0000|SIM|DINHEIRO|0");

    // The bank row is a debit of 50 on account 2, effective at once, updated on the same day, with
    // plan account 0.
    SQLInserirValorBanco("SIM", 0, "DEBITO", 0, 50, 0, "REFORÇO DE CAIXA Nº: 1", "", "CAIXA-01", 2,
                         1);
    EXPECT_EQ(A.Texto("SELECT EMPRESA || '|' || CTA_CORRENTE || '|' || PLN_CONTA || '|' || DC || "
                      "'|' || VLR_DEBITO || '|' || EFETIVADO || '|' || (DATA_ATUALIZACAO - DATA) "
                      "|| '|' || HISTORICO FROM CONTA_CORRENTE_MOVIMENTO"),
              "1|2|0|DEBITO|50.0000|SIM|0|REFORÇO DE CAIXA Nº: 1");

    // Caixa fechado (ou que não existe): a mensagem e nada gravado.
    A.Executar(QStringLiteral("UPDATE CAIXA SET STATUS = 'FECHADO' WHERE ID = %1").arg(Caixa));
    // A closed caixa and caixa 999, which does not exist, give the same message.
    for (int Destino : {Caixa, 999})
        EXPECT_EQ(MensagemDeErro([&] {
                      SQLInserirControleCaixa(0, 0, 0, "CAIXA-01", 1, 0, 0, 10, "", "DINHEIRO",
                                              "SIM", 0, "REFOCO", "CREDITO", "REFORÇO", 0, Destino,
                                              0);
                  }),
                  "Erro em SQLInserirControleCaixa: Caixa está fechado: Abra o Caixa");
    // Still three movements: neither refused call wrote a row.
    EXPECT_EQ(A.Contar("SELECT COUNT(*) FROM CAIXA_MOVIMENTO"), 3);

    // Conferência do caixa fechado no cofre: marca todas as linhas do caixa; desfazer exclui só
    // as da empresa escolhida.
    A.Executar(QStringLiteral("INSERT INTO COFRE_MOVIMENTO (ID_EMPRESA, ID_CAIXA, CONFERIDO) "
                              "VALUES (1, %1, 'NAO');"
                              "INSERT INTO COFRE_MOVIMENTO (ID_EMPRESA, ID_CAIXA, CONFERIDO) "
                              "VALUES (2, %1, 'NAO')")
                   .arg(Caixa));
    // Conferring marks every cofre row of the caixa, both companies included.
    SQLUpdateCofreConferido(Caixa, "SIM");
    EXPECT_EQ(A.Contar(QStringLiteral("SELECT COUNT(*) FROM COFRE_MOVIMENTO WHERE ID_CAIXA = %1 "
                                      "AND CONFERIDO = 'SIM'")
                           .arg(Caixa)),
              2);
    // Deleting by caixa and company removes only company 2's row.
    SQLExcluirCaixaCofre(Caixa, 2);
    EXPECT_EQ(A.Texto(QStringLiteral("SELECT LIST(ID_EMPRESA) FROM COFRE_MOVIMENTO WHERE "
                                     "ID_CAIXA = %1")
                          .arg(Caixa)),
              "1");
    SQLExcluirCaixaCofre(0, 1); // caixa 0: nada
    // Two rows remain: the sangria credit, which has ID_CAIXA 0, and company 1's row. Caixa 0
    // deleted nothing.
    EXPECT_EQ(A.Contar("SELECT COUNT(*) FROM COFRE_MOVIMENTO"), 2);
}

TEST(RotinasFinanceiro, FotoDoProdutoTrocadaNumaTransacao)
{
    TAmbienteRotinas A;
    A.Executar("INSERT INTO CAD_PRODUTOS (CODIGO, DESCRICAO) VALUES (1, 'X')");
    GravarProdutoCaminhoFoto(1, "/fotos/a.jpg");
    // The second path replaces the first, so the product keeps a single photo.
    GravarProdutoCaminhoFoto(1, "/fotos/b.jpg");
    EXPECT_EQ(A.Texto("SELECT LIST(FOTO_PATH) FROM CAD_PRODUTOS_FOTOS"), "/fotos/b.jpg");
    // A inserção falha (caminho maior que a coluna): o vínculo anterior fica.
    EXPECT_TRUE(MensagemDeErro([] {
                    // The 600-character path is too long for the column, so the insert fails.
                    // Since the replacement runs in one transaction, b.jpg survives.
                    GravarProdutoCaminhoFoto(1, QString(600, 'x'));
                }).startsWith("Erro em GravarProdutoCaminhoFoto: "));
    EXPECT_EQ(A.Texto("SELECT LIST(FOTO_PATH) FROM CAD_PRODUTOS_FOTOS"), "/fotos/b.jpg");
    // The failure leaves no transaction open on the shared connection.
    EXPECT_FALSE(A.Banco.Conexao().EmTransacao());
}

TEST(RotinasFinanceiro, ParcelasComplementaresIncluidasEExcluidas)
{
    TAmbienteRotinas A;
    const QDate Data(2026, 6, 1), Vencimento(2026, 7, 1);
    A.Executar("INSERT INTO FIN_CTAPAGAR (EMPRESA, FORNECEDOR, DATA, DOCUMENTO, VALOR) VALUES "
               "(1, 3, '2026-06-01', 'NF123', 500);"
               "INSERT INTO FIN_CTARECEBER (EMPRESA, CLIENTE, VENDEDOR, DATA, DOCUMENTO, VALOR) "
               "VALUES (1, 7, 2, '2026-06-01', '123/1', 300)");

    // Action "I" inserts a complementary payable of 200, with the same value as its balance,
    // COMPLEMENTAR 'SIM' and the given due date, plan and form of payment.
    pContasPagarBaixaParcial(3, "123", "NF123", Data, Vencimento, 200, "2.01", 6, "SALDO DA NF123",
                             "I");
    EXPECT_EQ(A.Texto("SELECT EMPRESA || '|' || DOCUMENTO || '|' || VALOR || '|' || "
                      "VALOR_SALDO || '|' || HISTORICO || '|' || COMPLEMENTAR || '|' || "
                      "VENCIMENTO || '|' || PLANO_CONTAS || '|' || FORMA_PAGTO FROM FIN_CTAPAGAR "
                      "WHERE COMPLEMENTAR IS NOT NULL"),
              "1|NF123|200.0000|200.0000|SALDO DA NF123|SIM|2026-07-01|2.01|6");
    // Action "D" removes the complement of supplier 3 and NF123 but keeps the original 500.
    pContasPagarBaixaParcial(3, "", "NF123", Data, Vencimento, 0, "", 0, "", "D");
    EXPECT_EQ(A.Texto("SELECT LIST(VALOR) FROM FIN_CTAPAGAR"), "500.0000"); // o original fica

    // A receivable complement gets the document suffix "-(P)", a history prefix and COMPLEMENTAR
    // 'S'. Vendedor 0 is stored as NULL, as the second row shows.
    pContasReceberBaixaParcial(7, 2, "123", Data, Vencimento, "123/1", 100, "1.01", 6, "I");
    pContasReceberBaixaParcial(7, 0, "123", Data, Vencimento, "123/1", 50, "1.01", 6, "I");
    EXPECT_EQ(A.Texto("SELECT LIST(EMPRESA || ':' || DOCUMENTO || ':' || COALESCE(VENDEDOR, '-') "
                      "|| ':' || VALOR || ':' || HISTORICO || ':' || COMPLEMENTAR, '#') FROM "
                      "(SELECT * FROM FIN_CTARECEBER WHERE COMPLEMENTAR IS NOT NULL ORDER BY "
                      "CODIGO)"),
              "1:123/1-(P):2:100.0000:(PARCELA COMPLEMENTAR) 123/1:S#"
              "1:123/1-(P):-:50.0000:(PARCELA COMPLEMENTAR) 123/1:S");
    // O título sem vendedor sai pelo vendedor 0; o do vendedor 2, por ele; o original fica.
    pContasReceberBaixaParcial(7, 0, "", Data, Vencimento, "123/1", 0, "", 0, "D");
    // Deleting with vendedor 0 removed only the 50 complement, which has no vendedor, and left
    // vendedor 2's 100.
    EXPECT_EQ(A.Texto("SELECT LIST(VALOR) FROM FIN_CTARECEBER WHERE COMPLEMENTAR = 'S'"),
              "100.0000");
    pContasReceberBaixaParcial(7, 2, "", Data, Vencimento, "123/1", 0, "", 0, "D");
    // Only the original 300 receivable remains.
    EXPECT_EQ(A.Texto("SELECT LIST(DOCUMENTO || ':' || VALOR) FROM FIN_CTARECEBER"),
              "123/1:300.0000");
}
