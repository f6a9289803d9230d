// Rotinas SQL de venda: itens com descontos e tributos, itens e situação da venda, parcelas,
// numeração da NFC-e, NSU e última venda do cliente.
#include "core/ObjetosGlobais.h"
#include "core/RotinasSQL.h"
#include "core/TParametros.h"
#include "core/TSistema.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "tests/core/AmbienteRotinas.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"

#include <gtest/gtest.h>

namespace {

/// Venda 10 aberta; três produtos: 789001 em promoção de 10% (nacional, ICMS 18, PIS 1,65,
/// COFINS 7,6, CFOP 5405), 789002 importado sem promoção nem CFOP, 789003 sem linha no IBPT.
class TVenda : public TAmbienteRotinas
{
public:
    // Sale 10 of company 1 is created before any item is added. Product 3's NCM has no CAD_IBPT
    // row, product 2 has CFOP 0, and product 2's price has three decimal places, so the rounding
    // of the unit price shows in the cases.
    TVenda()
    {
        Executar(QStringLiteral(
            "INSERT INTO CAD_IBPT (ID, EXTIPI, TIPO, ALIQ_NACIONAL, ALIQ_IMPORTADO, "
            "ALIQ_ESTADUAL, ALIQ_MUNICIPAL) VALUES ('22030000', '', 0, 13.45, 20.1, 18, 0);"
            "INSERT INTO CAD_IBPT (ID, EXTIPI, TIPO, ALIQ_NACIONAL, ALIQ_IMPORTADO, "
            "ALIQ_ESTADUAL, ALIQ_MUNICIPAL) VALUES ('85171231', '', 0, 15, 20.1, 12, 2);"
            "INSERT INTO CAD_PRODUTOS (CODIGO, REFERENCIA, DESCRICAO, UNIDADE, PRC_VENDA, "
            "PRC_CUSTO, PROMOCAO, PROMOCAODESCONTO, ID_NCM, ID_CEST, ID_CST_ORIGEM, ALIQ_ICMS, "
            "ALIQ_PIS, ALIQ_COFINS, CFOP_DENTRO_ESTADO) VALUES (1, '789001', 'CERVEJA LATA', "
            "'UN', 5, 3, 'SIM', 10, '22030000', '0302100', 0, 18, 1.65, 7.6, 5405);"
            "INSERT INTO CAD_PRODUTOS (CODIGO, REFERENCIA, DESCRICAO, PRC_VENDA, ID_NCM, "
            "ID_CST_ORIGEM, ALIQ_IPI, CFOP_DENTRO_ESTADO) VALUES (2, '789002', 'FONE', 3.335, "
            "'85171231', 1, 5, 0);"
            "INSERT INTO CAD_PRODUTOS (CODIGO, REFERENCIA, DESCRICAO, PRC_VENDA, ID_NCM) VALUES "
            "(3, '789003', 'SEM IBPT', 2, '99999999');"
            "INSERT INTO VENDAS (CODIGO, EMPRESA, STATUS) VALUES (10, 1, 'ABERTO')"));
    }

    // The product row is looked up by reference and passed to SQLInserirItemVenda already opened,
    // with company 1, sale 10 and the given item number. A unit price and percentage of "0" are
    // the defaults, and the tests read the return value as 1 when a row is inserted and 0 when it
    // is refused.
    int Inserir(const QString& Referencia, int Item, const char* Quantidade,
                const char* Unitario = "0", const char* Percentual = "0")
    {
        TConsulta Produto(Banco.Conexao(),
                          QStringLiteral("SELECT * FROM CAD_PRODUTOS WHERE REFERENCIA = :R"));
        Produto.Param(QStringLiteral("R"), Referencia);
        Produto.Abrir();
        return SQLInserirItemVenda(1, 10, Item, Currency::FromString(Quantidade), Produto, false,
                                   Currency::FromString(Unitario),
                                   Currency::FromString(Percentual));
    }

    /// Os valores gravados do item, com duas casas, separados por "|".
    QString Item(int Numero, const QString& Colunas)
    {
        // The column list and item number are placed directly in the SQL text, so each test can
        // pick whichever columns it checks.
        TConsulta Q(Banco.Conexao(),
                    QStringLiteral("SELECT %1 FROM VENDAS_ITENS WHERE CODIGO = 10 AND ITEM = %2")
                        .arg(Colunas)
                        .arg(Numero));
        Q.Abrir();
        // Returning a marker instead of empty text makes a missing row fail visibly against an
        // expected string.
        if (Q.Vazia())
            return QStringLiteral("(sem item)");
        QStringList Valores;
        // Decimal columns are printed with two places and every other column as text, so a NULL
        // column appears as an empty field, as STATUS does in the check of item 1.
        for (TCampo* C : Q.Campos())
            Valores << (C->Tipo() == TTipoCampo::Decimal ? C->AsCurrency().ToString(2)
                                                         : C->AsString());
        return Valores.join(QLatin1Char('|'));
    }
};

// The order of these columns is the order of the fields in every Esperado string below.
const QString Valores = QStringLiteral(
    "QUANTIDADE, VLR_UNIT, VLR_BRUTO, VLR_DESCONTO, VLR_TOTAL, VLR_ICMS, VLR_IPI, VPIS, VCOFINS, "
    "IN_VL_FEDERAL, IN_VL_ESTADUAL, IN_VL_MUNICIPAL, CFOP");

} // namespace

TEST(SQLInserirItemVenda, PrecoDescontoTributosEAproximados)
{
    struct TCaso
    {
        const char* Referencia;
        const char* Quantidade;
        const char* Unitario;
        const char* Percentual;
        // QUANTIDADE|VLR_UNIT|VLR_BRUTO|VLR_DESCONTO|VLR_TOTAL|ICMS|IPI|PIS|COFINS|
        // federal|estadual|municipal aproximados|CFOP
        const char* Esperado;
    };
    // Case 1 worked through: 2 x 5,00 gives a gross of 10,00, and the 10% promotion gives a
    // discount of 1,00 and a total of 9,00. The taxes come from the gross, not the total: ICMS 18%
    // is 1,80, PIS 1,65% is 0,165 -> 0,16, COFINS 7,6% is 0,76 and federal 13,45% is 1,345 ->
    // 1,34. In case 5, 3 x 3,335 gives a gross of 10,00, IPI 5% is 0,50 and imported federal 20,1%
    // is 2,01.
    const TCaso Casos[] = {
        // Promoção de 10% sobre 2 x 5,00; PIS 0,165 e federal 1,345 vão ao par.
        {"789001", "2", "0", "0",
         "2,00|5,00|10,00|1,00|9,00|1,80|0,00|0,16|0,76|1,34|1,80|0,00|5405"},
        // O percentual dado toma o lugar da promoção (não soma).
        {"789001", "2", "0", "20",
         "2,00|5,00|10,00|2,00|8,00|1,80|0,00|0,16|0,76|1,34|1,80|0,00|5405"},
        // Desconto maior que o bruto fica no bruto.
        {"789001", "2", "0", "150",
         "2,00|5,00|10,00|10,00|0,00|1,80|0,00|0,16|0,76|1,34|1,80|0,00|5405"},
        // Quantidade -1 vale 1.
        {"789001", "-1", "0", "0",
         "1,00|5,00|5,00|0,50|4,50|0,90|0,00|0,08|0,38|0,67|0,90|0,00|5405"},
        // Importado (federal de importados), IPI 5%, sem CFOP no produto: o dos parâmetros.
        {"789002", "3", "0", "0",
         "3,00|3,34|10,00|0,00|10,00|0,00|0,50|0,00|0,00|2,01|1,20|0,20|5102"},
        // Preço digitado; 10% de 1,25 = 0,125 vai ao par: 0,12.
        {"789002", "1", "1,25", "10",
         "1,00|1,25|1,25|0,12|1,13|0,00|0,06|0,00|0,00|0,25|0,15|0,02|5102"},
    };
    // One fixture serves all six cases, so item numbers 1 to 6 build up in sale 10 and each case
    // checks only its own item.
    TVenda V;
    int Numero = 0;
    for (const TCaso& C : Casos) {
        ++Numero;
        EXPECT_EQ(V.Inserir(C.Referencia, Numero, C.Quantidade, C.Unitario, C.Percentual), 1);
        EXPECT_EQ(V.Item(Numero, Valores), C.Esperado) << "caso " << Numero;
    }
    // The DESCONTO column of item 1 stays 0,00 although that item has its promotional discount,
    // while item 2 stores the 20 typed in, so the column holds only the given percentage.
    EXPECT_EQ(V.Item(1, "EMPRESA, STATUS, ID_PRODUTO, CODIGOBARRA, DESCRICAO, UND, NCM, CEST, "
                        "VLR_CUSTO_PRODUTO, IN_ALIQ_FEDERAL, DESCONTO"),
              "1||1|789001|CERVEJA LATA|UN|22030000|0302100|3,00|13,45|0,00");
    EXPECT_EQ(V.Item(2, "DESCONTO"), "20,00");
    EXPECT_TRUE(V.ErrosRegistrados().isEmpty());
}

TEST(SQLInserirItemVenda, ProdutoSemIBPTNaoInsereERegistraOErro)
{
    TVenda V;
    // NCM 99999999 has no IBPT row, so nothing is inserted and the error text, carrying the
    // routine's name, is registered.
    EXPECT_EQ(V.Inserir("789003", 1, "1"), 0);
    EXPECT_EQ(V.Contar("SELECT COUNT(*) FROM VENDAS_ITENS"), 0);
    EXPECT_EQ(V.ErrosRegistrados(),
              QStringList{"Erro em SQLInserirItemVenda: NCM não encontrada na tabela IBPT!"});
}

TEST(SQLUpdateDescontoItem, SomaPromocaoEPercentualSobreOBrutoDoItem)
{
    TVenda V;
    // Item 1 takes the product's price; item 2 is sold at a typed unit price of 4,00.
    ASSERT_EQ(V.Inserir("789001", 1, "2"), 1);
    ASSERT_EQ(V.Inserir("789001", 2, "2", "4"), 1); // vendido a 4,00 digitado
    // O preço do produto muda depois da venda: os itens guardam o deles.
    V.Executar("UPDATE CAD_PRODUTOS SET PRC_VENDA = 9.99 WHERE CODIGO = 1");

    // Here the new 20% is added to the 10% promotion, giving 30% of the stored gross of 10,00,
    // which is 3,00. ICMS stays at 1,80 of the gross, and the new product price of 9,99 is not
    // used.
    EXPECT_EQ(SQLUpdateDescontoItem(10, 1, "789001", Currency(20)), 1);
    EXPECT_EQ(V.Item(1, "VLR_UNIT, VLR_BRUTO, DESCONTO, VLR_DESCONTO, VLR_TOTAL, VLR_ICMS"),
              "5,00|10,00|20,00|3,00|7,00|1,80");
    EXPECT_EQ(SQLUpdateDescontoItem(10, 2, "789001", Currency(20)), 1);
    // Item 2: 30% of 8,00 is 2,40, leaving 5,60; federal is 13,45% of the gross, 1,076 -> 1,08.
    EXPECT_EQ(V.Item(2, "VLR_UNIT, VLR_BRUTO, VLR_DESCONTO, VLR_TOTAL, IN_VL_FEDERAL"),
              "4,00|8,00|2,40|5,60|1,08");

    // Referência desconhecida, ou item que não é dela: nada muda.
    EXPECT_EQ(SQLUpdateDescontoItem(10, 1, "000000", Currency(50)), 0);
    // Item 9 does not exist. The following check shows that neither refused call changed item 1.
    EXPECT_EQ(SQLUpdateDescontoItem(10, 9, "789001", Currency(50)), 0);
    EXPECT_EQ(V.Item(1, "VLR_DESCONTO, VLR_TOTAL"), "3,00|7,00");
}

TEST(RotinasVenda, ItensRenumeradosSituacaoECliente)
{
    TVenda V;
    for (int Item = 1; Item <= 4; ++Item)
        ASSERT_EQ(V.Inserir(Item == 2 ? "789002" : "789001", Item, "1"), 1);
    // Item 2's reference matches, so it is removed; the call for item 3 names another product's
    // reference and leaves item 3.
    SQLCancelarItemVenda(10, 2, "789002", QString());
    SQLCancelarItemVenda(10, 3, "789002", QString()); // código de outro item: fica
    // After renumbering, the remaining items 1, 3 and 4 become 1, 2 and 3 with no gap.
    SQLUpdateNumItem(10);
    EXPECT_EQ(V.Texto("SELECT LIST(ITEM, ',') FROM (SELECT ITEM FROM VENDAS_ITENS "
                      "WHERE CODIGO = 10 ORDER BY ITEM)"),
              "1,2,3");

    // The status also sets OPERACAO: FATURADO gives SAIDA and CANCELADO gives CANCELADO.
    SQLUpdateVendaStatus(10, "FATURADO");
    EXPECT_EQ(V.Texto("SELECT STATUS || '|' || OPERACAO FROM VENDAS WHERE CODIGO = 10"),
              "FATURADO|SAIDA");
    SQLUpdateVendaStatus(10, "CANCELADO");
    EXPECT_EQ(V.Texto("SELECT STATUS || '|' || OPERACAO FROM VENDAS WHERE CODIGO = 10"),
              "CANCELADO|CANCELADO");

    SQLUpdateVendaIDCliente(10, 7, "123.456.789-09");
    EXPECT_EQ(V.Texto("SELECT ID_CLIENTE || '|' || CLIENTE_CPFCNPJ FROM VENDAS"),
              "7|123.456.789-09");
    // Client 0 with an empty document writes NULL to both columns rather than zero and empty text.
    SQLUpdateVendaIDCliente(10, 0, "");
    EXPECT_EQ(V.Contar("SELECT COUNT(*) FROM VENDAS WHERE ID_CLIENTE IS NULL AND "
                       "CLIENTE_CPFCNPJ IS NULL"),
              1);

    // Um texto com aspas é só um valor.
    V.Executar("INSERT INTO PEDIDOS (CODIGO, SITUACAO) VALUES (5, 'NORMAL')");
    // The stored text equals the input character for character, so the quote and the WHERE clause
    // inside it changed only that one column.
    SQLUpdatePedidoStatus(5, "X' WHERE 1=1 --");
    EXPECT_EQ(V.Texto("SELECT SITUACAO FROM PEDIDOS WHERE CODIGO = 5"), "X' WHERE 1=1 --");

    // Uma falha do banco chega com o nome da rotina, fica registrada e não muda nada.
    const QString Falha =
        MensagemDeErro([] { SQLUpdateVendaStatus(10, QString(30, QLatin1Char('X'))); });
    // A 30-character status makes the database refuse the update; the message carries the routine
    // name and is registered once, and STATUS keeps its earlier value.
    EXPECT_TRUE(Falha.startsWith("Erro em SQLUpdateVendaStatus: ")) << Falha.toStdString();
    EXPECT_EQ(V.ErrosRegistrados(), QStringList{Falha});
    EXPECT_EQ(V.Texto("SELECT STATUS FROM VENDAS WHERE CODIGO = 10"), "CANCELADO");

    // Deleting the sale also leaves no item rows in VENDAS_ITENS.
    SQLExcluirVenda(10);
    EXPECT_EQ(V.Contar("SELECT COUNT(*) FROM VENDAS_ITENS"), 0);
}

TEST(RotinasVenda, ParcelasCanceladasUmaVezETitulosDaEmpresa)
{
    // Company 1 has one open receivable with a note and one already settled marked ANTES; company
    // 2 has one receivable. The card rows A1 and B2 belong to company 1 and C3 to company 2.
    TVenda V;
    V.Executar("INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, VALOR, OBSERVACAO) "
               "VALUES (1, 10, 50, 'ENTRADA');"
               "INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, VALOR, MOTIVO_BAIXA, QUITADO) "
               "VALUES (1, 10, 30, 999, 'ANTES');"
               "INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, VALOR) VALUES (2, 10, 20);"
               "INSERT INTO FIN_CARTAO (EMPRESA, IDVENDA, CARTAO_NSU) VALUES (1, 10, 'A1');"
               "INSERT INTO FIN_CARTAO (EMPRESA, IDVENDA, CARTAO_NSU) VALUES (1, 10, 'B2');"
               "INSERT INTO FIN_CARTAO (EMPRESA, IDVENDA, CARTAO_NSU) VALUES (2, 10, 'C3')");
    const QString Parcelas = QStringLiteral(
        "SELECT LIST(QUITADO || ':' || VALOR_SALDO || ':' || MOTIVO_BAIXA || ':' || "
        "COALESCE(OBSERVACAO, ''), '#') FROM (SELECT * FROM FIN_CTARECEBER ORDER BY CODIGO)");
    TConsulta Faturas(V.Banco.Conexao());
    // Only the open receivable of company 1 is returned, not the settled one or company 2's.
    GetFaturaNFe(Faturas, 1, 10); // a parcela em aberto da empresa 1
    EXPECT_EQ(Faturas.QuantidadeLinhas(), 1);

    // The open receivable gets QUITADO 'CENCELADO', a zero balance, reason 999 and its note
    // extended with the sale number and today's date, while the ANTES row keeps its values.
    CancelarParcelas(10);
    const QString Depois = V.Texto(Parcelas);
    EXPECT_TRUE(Depois.startsWith("CENCELADO:0.0000:999:ENTRADA - CANCELADO VENDA ID:10 EM " +
                                  QDate::currentDate().toString("dd/MM/yyyy")))
        << Depois.toStdString();
    EXPECT_TRUE(Depois.contains("#ANTES:30.0000:999:#")) << Depois.toStdString();
    EXPECT_EQ(V.Contar("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE DATA_PAGTO = CURRENT_DATE"), 2);
    // A second call must leave the text exactly as it was, so the note is not extended twice.
    CancelarParcelas(10);
    EXPECT_EQ(V.Texto(Parcelas), Depois);

    GetFaturaNFe(Faturas, 1, 10);
    EXPECT_TRUE(Faturas.Vazia());

    // SQLExcluirCtaCartao2 removes only the card row with NSU B2; the two calls that follow remove
    // company 1's remaining rows and leave company 2's card and receivable.
    SQLExcluirCtaCartao2(10, "B2");
    EXPECT_EQ(V.Texto("SELECT LIST(CARTAO_NSU) FROM FIN_CARTAO"), "A1,C3");
    SQLExcluirCtaCartao(10);
    SQLExcluirCtaReceber(10);
    EXPECT_EQ(V.Texto("SELECT LIST(CARTAO_NSU) FROM FIN_CARTAO"), "C3");
    EXPECT_EQ(V.Contar("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE EMPRESA = 2"), 1);
    EXPECT_EQ(V.Contar("SELECT COUNT(*) FROM FIN_CTARECEBER"), 1);
}

TEST(GerarNumeroNFCe, NumerosSeguidosEEmpresaSemLinha)
{
    // The base fixture is enough here, since no sale or product is needed.
    TAmbienteRotinas A;
    A.Executar("UPDATE CONFIG_EMPRESAS SET NFCE_SEQUENCIA = 41");
    // Each call returns the stored sequence plus one and keeps it, so 41 gives 42 and then 43, and
    // each number is logged under NUMERACAO.
    EXPECT_EQ(GerarNumeroNFCe(1), 42);
    EXPECT_EQ(GerarNumeroNFCe(1), 43);
    EXPECT_EQ(A.Texto("SELECT LIST(ACAO, '#') FROM USUARIOLOG WHERE MODULO = 'NUMERACAO'"),
              "NFCe número 42 gerado para empresa 1#NFCe número 43 gerado para empresa 1");

    // Company 9 has no CONFIG_EMPRESAS row: the call fails after five attempts, each logged with
    // its own number and the same cause.
    EXPECT_EQ(MensagemDeErro([] { GerarNumeroNFCe(9); }),
              "Erro ao obter número NFCe após 5 tentativas: Empresa ID 9 não encontrada na "
              "tabela CONFIG_EMPRESAS");
    EXPECT_EQ(A.Contar("SELECT COUNT(*) FROM USUARIOLOG WHERE MODULO = 'NUMERACAO' AND ACAO "
                       "STARTING WITH 'Tentativa '"),
              5);
    EXPECT_EQ(A.Texto("SELECT FIRST 1 ACAO FROM USUARIOLOG WHERE ACAO STARTING WITH "
                      "'Tentativa 5'"),
              "Tentativa 5 - Erro ao gerar número NFCe: Empresa ID 9 não encontrada na tabela "
              "CONFIG_EMPRESAS");
}

TEST(RotinasVenda, NSUDaEmpresaAtualEUltimaVendaDoCliente)
{
    TAmbienteRotinas A;
    A.Executar("INSERT INTO CONFIG_EMPRESAS (EMPRESA, NFE_ULTNSU) VALUES (2, '000000000000005')");
    // The current company decides which CONFIG_EMPRESAS row GetNumeroultNSU writes to, so company
    // 1's NFE_ULTNSU stays NULL.
    FSistema->SetEmpresa(2);
    GetNumeroultNSU("000000000000123");
    EXPECT_EQ(A.Texto("SELECT LIST(EMPRESA || ':' || COALESCE(NFE_ULTNSU, '-')) FROM "
                      "CONFIG_EMPRESAS"),
              "1:-,2:000000000000123");
    EXPECT_EQ(FParametros->NFE.ultNSU, "000000000000123");
    // A 25-character NSU does not fit, so neither the table nor FParametros changes, and exactly
    // one error is registered.
    GetNumeroultNSU(QString(25, QLatin1Char('9'))); // não cabe: nada muda, fica o registro
    EXPECT_EQ(FParametros->NFE.ultNSU, "000000000000123");
    EXPECT_EQ(A.ErrosRegistrados().size(), 1);
    EXPECT_TRUE(A.ErrosRegistrados().at(0).startsWith("Erro em GetNumeroultNSU: "));

    FSistema->SetEmpresa(1);
    A.Executar("INSERT INTO CAD_CLIENTES (CODIGO, NOME) VALUES (7, 'ANA');"
               "INSERT INTO PEDIDOS (EMPRESA, CLIENTE, DATA) VALUES (1, 7, '2026-03-02');"
               "INSERT INTO PEDIDOS (EMPRESA, CLIENTE, DATA) VALUES (2, 7, '2026-05-09');"
               "INSERT INTO VENDAS (EMPRESA, ID_CLIENTE, EMISSAO) VALUES (1, 7, '2026-04-01')");
    // For PEDIDO the date comes from company 1's order, not from company 2's later one; for NFE it
    // comes from the sale's emission date.
    prcRegistrarUltimaVenda(7, "PEDIDO");
    EXPECT_EQ(A.Texto("SELECT ULTIMAVENDA_DATA || '|' || ULTIMAVENDA_ORIGEM FROM CAD_CLIENTES"),
              "2026-03-02|PEDIDO");
    prcRegistrarUltimaVenda(7, "NFE");
    EXPECT_EQ(A.Texto("SELECT ULTIMAVENDA_DATA || '|' || ULTIMAVENDA_ORIGEM FROM CAD_CLIENTES"),
              "2026-04-01|NFE");
    EXPECT_TRUE(MensagemDeErro([] {
                    // The origin is case-sensitive: "nfe" fails with the routine's name in the
                    // message.
                    prcRegistrarUltimaVenda(7, "nfe");
                }).startsWith("Erro em prcRegistrarUltimaVenda: "));
}
