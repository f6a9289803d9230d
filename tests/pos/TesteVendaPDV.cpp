// A venda no balcão pela lógica da tela: itens, balança, pendentes, cancelamento e conclusão
// não fiscal, com o banco real.
#include "tests/pos/AmbientePDV.h"

#include "core/RotinasSQL.h"
#include "devices/balanca/TDIDuInStore.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/TPortasTeste.h"

#include <gtest/gtest.h>

namespace {

/// As linhas da venda: "ITEM REFERENCIA QUANTIDADE VLR_UNIT VLR_TOTAL".
QStringList Linhas(TAmbientePDV& A, int Venda)
{
    // Quantity is shown with three decimals and prices with two, so a weighed line reads like "6
    // 2002 0,350 40,00 14,00".
    TConsulta Q(A.Banco.Conexao(),
                QStringLiteral("SELECT ITEM, CODIGOBARRA, QUANTIDADE, VLR_UNIT, VLR_TOTAL FROM "
                               "VENDAS_ITENS WHERE CODIGO = :C ORDER BY ITEM"));
    Q.Param(QStringLiteral("C"), Venda);
    Q.Abrir();
    QStringList R;
    for (Q.Primeiro(); !Q.Eof(); Q.Proximo())
        R << QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(Q.Campo(0).AsInteger())
                 .arg(Q.Campo(1).AsString())
                 .arg(Q.Campo(2).AsCurrency().ToString(3))
                 .arg(Q.Campo(3).AsCurrency().ToString(2))
                 .arg(Q.Campo(4).AsCurrency().ToString(2));
    return R;
}

/// Um código de etiqueta de peso da máscara 2CCCC0TTTTTTDV (total em centavos).
QString Etiqueta(const QString& Codigo, int Centavos)
{
    // Builds the twelve leading digits: "2", the four-character code, "0" and the centavos padded
    // to six. For example, "2002" with 1400 gives "220020001400", and the EAN-13 check digit is
    // then appended.
    const QString Doze = QStringLiteral("2") + Codigo + QStringLiteral("0") +
                         QStringLiteral("%1").arg(Centavos, 6, 10, QLatin1Char('0'));
    return Doze + QString::number(TDIDuInStore::DigitoEAN13(Doze));
}

// Delimiters wrapped around the six-character weight field of each frame the fake scale sends.
const QByteArray STX("\x02");
const QByteArray ETX("\x03");

} // namespace

TEST(VendaPDV, ItensPorReferenciaCodigoDeBarrasQuantidadePrecoEEtiqueta)
{
    TAmbientePDV A;
    const int Venda = A.NovaVenda();
    ASSERT_GT(Venda, 0);
    // A new sale uses its own CODIGO as the fiscal note number and starts as ABERTO.
    EXPECT_EQ(A.Coluna(QStringLiteral("NUMERO_NOTAFISCAL")).toInt(), Venda);
    EXPECT_EQ(A.Coluna(QStringLiteral("STATUS")).toString(), QStringLiteral("ABERTO"));

    EXPECT_TRUE(A.Item(QStringLiteral("1001")));
    EXPECT_TRUE(A.Item(QStringLiteral("7891000315507")));
    // The quantity applies to the next item only. Afterwards EditQtde is back to "1", as checked
    // below.
    ASSERT_TRUE(A.Venda->InformarQuantidade(QStringLiteral("3")));
    EXPECT_TRUE(A.Item(QStringLiteral("1001")));
    A.Venda->InformarPrecoDigitado(QStringLiteral("12,50"));
    EXPECT_TRUE(A.Item(QStringLiteral("1001")));
    // A pesquisa: o texto é parte da descrição, entra a primeira linha.
    EXPECT_TRUE(A.Item(QStringLiteral("ARROZ")));
    // Etiqueta de peso do queijo (código 0002, R$ 14,00 a R$ 40,00/kg = 0,350 kg).
    EXPECT_TRUE(A.Item(Etiqueta(QStringLiteral("2002"), 1400)));
    EXPECT_EQ(Linhas(A, Venda),
              (QStringList{"1 1001 1,000 25,90 25,90", "2 1001 1,000 25,90 25,90",
                           "3 1001 3,000 25,90 77,70", "4 1001 1,000 12,50 12,50",
                           "5 1001 1,000 25,90 25,90", "6 2002 0,350 40,00 14,00"}));
    // Product 1 gave up 1+1+3+1+1 = 7 units (100 to 93), and product 2 gave up 0,350 kg (50 to
    // 49,65).
    EXPECT_DOUBLE_EQ(A.Saldo(1), 93);
    EXPECT_DOUBLE_EQ(A.Saldo(2), 49.65);
    // 25,90 × 3 + 77,70 + 12,50 + 14,00 = 181,90.
    EXPECT_DOUBLE_EQ(A.Coluna(QStringLiteral("TOTAL_NF")).toDouble(), 181.90);
    EXPECT_EQ(A.Coluna(QStringLiteral("QTDE_PRODUTOS")).toInt(), 6);
    EXPECT_EQ(A.Venda->EditQtde, QStringLiteral("1"));
    EXPECT_TRUE(A.Venda->EditValorVenda.isEmpty());
    EXPECT_TRUE(A.Mensagens.isEmpty()) << A.Mensagens.join("\n").toStdString();

    // "*" com sete caracteres ou mais é recusado.
    EXPECT_FALSE(A.Venda->InformarQuantidade(QStringLiteral("1234567")));
    EXPECT_EQ(A.Mensagens.last(), QStringLiteral("ATENÇÃO|Quantidade inválida."));
}

TEST(VendaPDV, EntradaRecusadaNaoGravaNada)
{
    TAmbientePDV A;
    // Before F3 there is no sale, so the item is refused with a prompt.
    EXPECT_FALSE(A.Item(QStringLiteral("1001")));
    EXPECT_EQ(A.Mensagens.value(0),
              QStringLiteral("ATENÇÃO|Inicie uma nova venda, pressionando F3"));
    const int Venda = A.NovaVenda();
    // Baseline count of stock movements, compared again after the rollback case below.
    const int Movimentos = A.Contar(QStringLiteral("SELECT COUNT(*) FROM MOV_ESTOQUE"));
    struct TCaso
    {
        const char* Texto;
        const char* Quantidade;
        QString Mensagem; // vazio: nada é dito
    };
    // Three refusals: unknown text produces no message, product 3003 fails on its NCM, and 5005
    // asks for 2 units with only 1 in stock.
    const TCaso Casos[] = {
        {"NADA QUE EXISTA", "1", QString()},
        {"3003", "1",
         QStringLiteral("Código NCM do produto Inválido!|Produto: \"NCM ERRADO\"\rCorrija no "
                        "cadastro do produto.")},
        {"5005", "2",
         QStringLiteral("ESTOQUE INSUFICIENTE|Estoque insuficiente para o produto \"5005\".\r"
                        "Disponível: 1.000, Solicitado: 2.000")},
    };
    for (const TCaso& C : Casos) {
        A.Mensagens.clear();
        // Each case sets a quantity first, so the EditQtde check shows it is reset to "1" even
        // when the entry fails.
        A.Venda->InformarQuantidade(QString::fromUtf8(C.Quantidade));
        EXPECT_FALSE(A.Item(QString::fromUtf8(C.Texto))) << C.Texto;
        EXPECT_EQ(A.Mensagens.value(0), C.Mensagem) << C.Texto;
        EXPECT_EQ(A.Venda->EditQtde, QStringLiteral("1"));
    }
    // Produto sem alíquotas do IBPT: a linha não entra e o estoque que saiu volta.
    A.Mensagens.clear();
    // The unchanged saldo 10, the same movement count and zero lines together show the whole
    // insert was undone.
    EXPECT_FALSE(A.Item(QStringLiteral("4004")));
    ASSERT_EQ(A.Mensagens.size(), 1);
    EXPECT_TRUE(A.Mensagens.value(0).startsWith(
        QStringLiteral("PDV|Erro ao inserir o item na venda. O estoque do produto não foi "
                       "alterado.")))
        << A.Mensagens.value(0).toStdString();
    EXPECT_DOUBLE_EQ(A.Saldo(4), 10);
    EXPECT_EQ(A.Contar(QStringLiteral("SELECT COUNT(*) FROM MOV_ESTOQUE")), Movimentos);
    EXPECT_EQ(
        A.Contar(QStringLiteral("SELECT COUNT(*) FROM VENDAS_ITENS WHERE CODIGO = %1").arg(Venda)),
        0);
}

TEST(VendaPDV, RemocaoDevolveEstoqueEDescontoSemTotal)
{
    TAmbientePDV A;
    const int Venda = A.NovaVenda();
    A.Item(QStringLiteral("1001"));
    A.Venda->InformarQuantidade(QStringLiteral("2"));
    A.Item(QStringLiteral("1001"));
    A.Item(QStringLiteral("5005"));
    // Three units of product 1 (1 + 2) went out, taking stock from 100 to 97.
    EXPECT_DOUBLE_EQ(A.Saldo(1), 97);
    // F4 pelo número e F11 pelo código de barras: o estoque volta e as linhas se renumeram.
    EXPECT_TRUE(A.Venda->ExcluirItem(2));
    EXPECT_DOUBLE_EQ(A.Saldo(1), 99);
    EXPECT_TRUE(A.Venda->RemoverItemCodigoBarras(QStringLiteral("5005")));
    EXPECT_DOUBLE_EQ(A.Saldo(5), 1);
    // After both removals only the first line remains, still numbered 1.
    EXPECT_EQ(Linhas(A, Venda), QStringList{"1 1001 1,000 25,90 25,90"});
    EXPECT_DOUBLE_EQ(A.Coluna(QStringLiteral("TOTAL_NF")).toDouble(), 25.90);
    // A line number past the end is refused.
    EXPECT_FALSE(A.Venda->ExcluirItem(7));
    // Desconto de 10% na linha atual.
    EXPECT_TRUE(A.Venda->DescontoItem(10));
    // 10% off 25,90 gives 23,31.
    EXPECT_DOUBLE_EQ(A.Coluna(QStringLiteral("TOTAL_NF")).toDouble(), 23.31);
}

TEST(VendaPDV, PendenteRestauradaOuDescartadaSemTocarOutroOperador)
{
    TAmbientePDV A;
    // Venda aberta de outro operador no mesmo terminal.
    A.Executar(QStringLiteral("INSERT INTO VENDAS (CODIGO, EMPRESA, STATUS, NOME_TERMINAL, "
                              "ID_USUARIO) VALUES (900, 1, 'ABERTO', 'CAIXA01', 2)"));
    const int Primeira = A.NovaVenda();
    A.Item(QStringLiteral("1001"));
    A.Venda->InformarQuantidade(QStringLiteral("4"));
    A.Item(QStringLiteral("1001"));
    // 1 + 4 units went out, taking stock from 100 to 95.
    EXPECT_DOUBLE_EQ(A.Saldo(1), 95);
    // A tela fechou com a venda aberta: a próxima F3 oferece restaurá-la.
    A.Venda->EncerrarVenda();
    // Resposta answers the restore question: true reopens the pending sale, and false discards it.
    A.Resposta = true;
    EXPECT_EQ(A.NovaVenda(), Primeira);
    // FItemID continues from the two restored lines, and the total is 5 × 25,90 = 129,50.
    EXPECT_EQ(A.Venda->FItemID, 2);
    EXPECT_DOUBLE_EQ(A.Coluna(QStringLiteral("TOTAL_NF")).toDouble(), 129.50);
    // Descartada: o estoque volta e a venda sai; a do outro operador fica.
    A.Venda->EncerrarVenda();
    A.Resposta = false;
    const int Nova = A.NovaVenda();
    EXPECT_NE(Nova, Primeira);
    // Discarding returned the five units and deleted the sale row.
    EXPECT_DOUBLE_EQ(A.Saldo(1), 100);
    EXPECT_EQ(
        A.Contar(QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE CODIGO = %1").arg(Primeira)), 0);
    EXPECT_EQ(A.Contar(QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE CODIGO = 900")), 1);
}

TEST(VendaPDV, CancelamentoNumaTransacaoComCartoesETitulos)
{
    TAmbientePDV A;
    const int Venda = A.NovaVenda();
    A.Venda->InformarQuantidade(QStringLiteral("5"));
    A.Item(QStringLiteral("1001"));
    // A card and a receivable title are attached with plain SQL, so the cancellation has to clear
    // them too.
    A.Executar(QStringLiteral("INSERT INTO FIN_CARTAO (EMPRESA, IDVENDA, ESPECIE, VALOR) VALUES "
                              "(1, %1, 'CARTAO DEBITO', 10);"
                              "INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, ESPECIE, VALOR) "
                              "VALUES (1, %1, 'CREDITOLOJA', 20)")
                   .arg(Venda));
    EXPECT_TRUE(A.Venda->CancelarVenda());
    EXPECT_DOUBLE_EQ(A.Saldo(1), 100);
    // Each entry completes "SELECT COUNT(*) FROM <table> WHERE <column> = <sale>".
    for (const char* Tabela : {"VENDAS WHERE CODIGO", "VENDAS_ITENS WHERE CODIGO",
                               "FIN_CARTAO WHERE IDVENDA", "FIN_CTARECEBER WHERE IDVENDA"})
        EXPECT_EQ(A.Contar(QStringLiteral("SELECT COUNT(*) FROM %1 = %2")
                               .arg(QString::fromUtf8(Tabela))
                               .arg(Venda)),
                  0)
            << Tabela;
    EXPECT_FALSE(A.Venda->FVendaIniciada);
}

TEST(VendaPDV, BalancaPesaPelaPortaECadaResultado)
{
    TAmbientePDV A;
    // The slave side of the pseudo-terminal pair is configured as the scale port, and
    // TBalancaFalsa answers on the pair with the frames it is given.
    TParPty Pty;
    A.ConfigurarBalanca(QStringLiteral("balGenerica"), Pty.NomeEscravo());
    const int Venda = A.NovaVenda();
    // Enter num produto de balança sem peso: o diálogo manual cancelado deixa a linha com 0,
    // que segura o próximo item e o pagamento.
    A.PesoManual = -1;
    EXPECT_TRUE(A.Item(QStringLiteral("2002")));
    EXPECT_EQ(Linhas(A, Venda), QStringList{"1 2002 0,000 40,00 0,00"});
    A.Mensagens.clear();
    // The zero-weight line blocks any further item until it is weighed.
    EXPECT_FALSE(A.Item(QStringLiteral("1001")));
    EXPECT_EQ(A.Mensagens.value(0),
              QStringLiteral("Balança|Produto [QUEIJO MINAS KG] ainda não foi pesado na balança"));

    struct TCaso
    {
        QByteArray Quadro;
        QString Mensagem;
    };
    // Each frame is an error the scale can report. The last case sends nothing, so no weight
    // arrives. In every case the line stays at 0.
    const TCaso Casos[] = {
        {STX + "NNNNNN" + ETX, QStringLiteral("Balança|Peso Negativo.")},
        {STX + "SSSSSS" + ETX, QStringLiteral("Balança|Sobrecarga de Peso.")},
        {STX + "000000" + ETX,
         QStringLiteral("Balança|TimeOut (coloque o produto sobre a Balança)\r\nTente nova "
                        "leitura do peso.")},
        {QByteArray(), QStringLiteral("Balança|Peso não foi recebido.")},
    };
    for (const TCaso& C : Casos) {
        A.Mensagens.clear();
        // Each fake scale lives only for its loop pass or block, so it is gone before the next one
        // is built on the same pair.
        TBalancaFalsa Falsa(Pty,
                            C.Quadro.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{C.Quadro});
        EXPECT_FALSE(A.Venda->PesarItem());
        EXPECT_EQ(A.Mensagens.value(0), C.Mensagem) << C.Quadro.toStdString();
        EXPECT_EQ(Linhas(A, Venda), QStringList{"1 2002 0,000 40,00 0,00"});
    }
    {
        TBalancaFalsa Falsa(Pty, {STX + "000350" + ETX});
        EXPECT_TRUE(A.Venda->PesarItem());
    }
    // "000350" is read as 0,350 kg: 0,350 × 40,00 = 14,00, and stock goes from 50 to 49,65.
    EXPECT_EQ(Linhas(A, Venda), QStringList{"1 2002 0,350 40,00 14,00"});
    EXPECT_DOUBLE_EQ(A.Saldo(2), 49.65);
    // Pesar de novo devolve o peso anterior ao estoque.
    {
        TBalancaFalsa Falsa(Pty, {STX + "001000" + ETX});
        EXPECT_TRUE(A.Venda->PesarItem());
    }
    EXPECT_EQ(Linhas(A, Venda), QStringList{"1 2002 1,000 40,00 40,00"});
    // The earlier 0,350 comes back and 1,000 goes out: 49,65 + 0,350 − 1,000 = 49.
    EXPECT_DOUBLE_EQ(A.Saldo(2), 49);
    // Um produto que não é de balança.
    A.Item(QStringLiteral("1001"));
    A.Mensagens.clear();
    EXPECT_FALSE(A.Venda->PesarItem());
    EXPECT_EQ(A.Mensagens.value(0), QStringLiteral("Balança|Peso não se aplica a esse produto."));
}

TEST(VendaPDV, BalancaSemPortaEPesoManual)
{
    TAmbientePDV A;
    // With an empty port the item still enters using the manual weight, but "/" cannot reach a
    // scale.
    A.ConfigurarBalanca(QStringLiteral("balGenerica"), QString());
    A.NovaVenda();
    A.PesoManual = 0.5;
    EXPECT_TRUE(A.Item(QStringLiteral("2002")));
    // 50 − 0,5 = 49,5.
    EXPECT_DOUBLE_EQ(A.Saldo(2), 49.5);
    A.Mensagens.clear();
    EXPECT_FALSE(A.Venda->PesarItem());
    EXPECT_EQ(A.Mensagens.value(0),
              QStringLiteral("Balança|Porta de conexão a balança não foi configurada!"));
    // Sem modelo (balNenhum) o "/" pede o peso à mão.
    A.ConfigurarBalanca(QStringLiteral("balNenhum"), QStringLiteral("COM1"));
    A.PesoManual = 0.25;
    EXPECT_TRUE(A.Venda->PesarItem());
    EXPECT_DOUBLE_EQ(A.Saldo(2), 49.75);
}

TEST(VendaPDV, ConclusaoNaoFiscalComTrocoELancamentoDeCaixa)
{
    TAmbientePDV A;
    const int Venda = A.NovaVenda();
    // F5 sem valor a receber.
    EXPECT_FALSE(A.Venda->ConcluirVenda());
    EXPECT_EQ(A.Mensagens.value(0),
              QStringLiteral("Erro na Venda|Não há valor a receber na venda."));
    // The typed price makes a single line of 87,35, which is the sale total used below.
    A.Venda->InformarPrecoDigitado(QStringLiteral("87,35"));
    A.Item(QStringLiteral("1001"));
    // Menos que o total: a venda fica aberta com o pagamento gravado.
    A.Pagamento = [](TPagamentoPDV& P) {
        P.Recebido = P.Dinheiro = Currency::FromString(QStringLiteral("80"));
        return true;
    };
    A.Mensagens.clear();
    EXPECT_FALSE(A.Venda->ConcluirVenda());
    EXPECT_EQ(A.Mensagens.value(0),
              QStringLiteral("Pendência no Pagamento|O valor total recebido (80,00) é menor que o "
                             "valor total da venda (87,35).\r\nPor favor, ajuste o pagamento."));
    EXPECT_EQ(A.Coluna(QStringLiteral("STATUS")).toString(), QStringLiteral("ABERTO"));
    // Diálogo cancelado: os pagamentos de todas as espécies se limpam, cartões e títulos juntos.
    A.Executar(QStringLiteral("UPDATE VENDAS SET VLR_PIX = 5, VALORPRAZO = 7 WHERE CODIGO = %1;"
                              "INSERT INTO FIN_CARTAO (EMPRESA, IDVENDA, ESPECIE, VALOR) VALUES "
                              "(1, %1, 'CARTAO CREDITO', 10)")
                   .arg(Venda));
    // With no callback the dialog counts as cancelled. That zeroes the received value and the PIX
    // and credit columns, and deletes the card row added above.
    A.Pagamento = nullptr;
    EXPECT_FALSE(A.Venda->ConcluirVenda());
    EXPECT_DOUBLE_EQ(A.Coluna(QStringLiteral("VALORRECEBIDO")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(A.Coluna(QStringLiteral("VLR_PIX + VALORPRAZO")).toDouble(), 0);
    EXPECT_EQ(
        A.Contar(QStringLiteral("SELECT COUNT(*) FROM FIN_CARTAO WHERE IDVENDA = %1").arg(Venda)),
        0);
    // 100,00 em dinheiro: troco 12,65 e o caixa recebe 87,35.
    int Cupom = 0;
    // Receives the sale code for the non-fiscal receipt. Returning true reports the print as done.
    A.Venda->OnCupomNaoFiscal = [&Cupom](int Codigo) {
        Cupom = Codigo;
        return true;
    };
    A.Pagamento = [](TPagamentoPDV& P) {
        EXPECT_EQ(P.ValorVenda, Currency::FromString(QStringLiteral("87,35")));
        P.Recebido = P.Dinheiro = Currency(100);
        // 100 − 87,35 = 12,65 of change.
        P.Troco = P.Recebido - P.ValorVenda;
        return true;
    };
    A.Mensagens.clear();
    ASSERT_TRUE(A.Venda->ConcluirVenda()) << A.Mensagens.join("\n").toStdString();
    EXPECT_EQ(Cupom, Venda);
    EXPECT_TRUE(A.Mensagens.isEmpty()) << A.Mensagens.join("\n").toStdString();
    // The sale code is passed explicitly because the concluded sale is no longer the one held
    // open.
    EXPECT_EQ(A.Coluna(QStringLiteral("STATUS"), Venda).toString(), QStringLiteral("FATURADO"));
    EXPECT_DOUBLE_EQ(A.Coluna(QStringLiteral("TROCO"), Venda).toDouble(), 12.65);
    // Cash is stored net of change, 87,35 rather than the 100 handed over, and that is the amount
    // the cashier movement credits.
    EXPECT_DOUBLE_EQ(A.Coluna(QStringLiteral("VALORDINHEIRO"), Venda).toDouble(), 87.35);
    EXPECT_EQ(A.Texto(QStringLiteral("SELECT TIPO_MOVIMENTO || '|' || ESPECIE || '|' || "
                                     "CAST(VLR_CREDITO AS NUMERIC(18,2)) || '|' || NOTAFISCAL "
                                     "FROM CAIXA_MOVIMENTO WHERE ID_VENDA = %1")
                          .arg(Venda)),
              QStringLiteral("A VISTA|DINHEIRO|87.35|%1").arg(Venda));
    EXPECT_TRUE(
        A.Texto(
             QStringLiteral("SELECT HISTORICO FROM CAIXA_MOVIMENTO WHERE ID_VENDA = %1").arg(Venda))
            .startsWith(QStringLiteral("ORIGEM: PDV | CÓDIGO DA VENDA: ")));
    EXPECT_FALSE(A.Venda->FVendaIniciada);
}

TEST(VendaPDV, PedidoImportadoTiraEstoqueEDescartaAPendenteDevolvendo)
{
    TAmbientePDV A;
    // Order 50 holds two units of product 1 at 20 each and the last unit of 5005 at 7,50 with a
    // discount of 10.
    A.Executar(QStringLiteral(
        "INSERT INTO PEDIDOS (CODIGO, STATUS, CLIENTE) VALUES (50, 'NAO', 1);"
        "INSERT INTO PEDIDOS_ITENS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, VLR_UNIT, QTDE, "
        "DESCONTO) VALUES (50, 1, '1001', 'ARROZ 5KG', 20, 2, 0);"
        "INSERT INTO PEDIDOS_ITENS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, VLR_UNIT, QTDE, "
        "DESCONTO) VALUES (50, 1, '5005', 'ULTIMA UNIDADE', 7.5, 1, 10)"));
    // Uma venda pendente do operador: a importação a descarta, devolvendo o estoque dela.
    const int Pendente = A.NovaVenda();
    A.Item(QStringLiteral("1001"));
    A.Venda->EncerrarVenda();
    EXPECT_DOUBLE_EQ(A.Saldo(1), 99);

    // The import discards the pending sale and returns its unit (99 to 100), then takes 2 units
    // (down to 98) into a new sale.
    ASSERT_TRUE(A.Venda->ImportarItensPedido(50)) << A.Mensagens.join("\n").toStdString();
    A.Venda->AplicarDadosPedido(50);
    const int Venda = A.Venda->CodigoVenda();
    EXPECT_NE(Venda, Pendente);
    EXPECT_EQ(
        A.Contar(QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE CODIGO = %1").arg(Pendente)), 0);
    EXPECT_EQ(Linhas(A, Venda),
              (QStringList{"1 1001 2,000 20,00 40,00", "2 5005 1,000 7,50 6,75"}));
    EXPECT_DOUBLE_EQ(A.Saldo(1), 98);
    EXPECT_DOUBLE_EQ(A.Saldo(5), 0);
    EXPECT_EQ(A.Coluna(QStringLiteral("ID_PEDIDO")).toInt(), 50);
    EXPECT_EQ(A.Coluna(QStringLiteral("ID_CLIENTE")).toInt(), 1);
    EXPECT_DOUBLE_EQ(A.Coluna(QStringLiteral("TOTAL_NF")).toDouble(), 46.75);
    // Cancelada, devolve só o que tirou.
    EXPECT_TRUE(A.Venda->CancelarVenda());
    EXPECT_DOUBLE_EQ(A.Saldo(1), 100);
    EXPECT_DOUBLE_EQ(A.Saldo(5), 1);
}

TEST(VendaPDV, DocumentoDoClienteComOuSemMascara)
{
    TAmbientePDV A;
    A.Executar(QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, NOME, CPF_CNPJ, END_CEP, "
                              "DDD_FONE, FONE, END_IDCIDADE) VALUES (7, 'MARIA', "
                              "'529.982.247-25', '01001-000', '(11)', '3333-4444', 3550308);"
                              "INSERT INTO CAD_CLIENTES (CODIGO, NOME, CPF_CNPJ) VALUES (8, "
                              "'JOSE', '11144477735')"));
    struct TCaso
    {
        const char* Documento;
        int Cliente;
    };
    // Client 7 is stored masked and is found by both the masked and the bare CPF. Client 8 is
    // stored bare, and its masked form finds nothing (0). Documento keeps the text exactly as
    // typed.
    for (const TCaso C : {TCaso{"529.982.247-25", 7}, TCaso{"52998224725", 7},
                          TCaso{"11144477735", 8}, TCaso{"111.444.777-35", 0}}) {
        TClienteRecord R;
        R.GetCliente(QString::fromUtf8(C.Documento));
        EXPECT_EQ(R.IDCliente, C.Cliente) << C.Documento;
        EXPECT_EQ(R.Documento, QString::fromUtf8(C.Documento));
    }
    TClienteRecord Maria;
    Maria.GetByID(7);
    // CEP "01001-000" becomes the integer 1001000, losing its leading zero. The phone joins DDD
    // and number as digits only, and Pais is BRASIL although the row sets none.
    EXPECT_EQ(Maria.CEP, 1001000);
    EXPECT_EQ(Maria.Fone, QStringLiteral("1133334444"));
    EXPECT_EQ(Maria.Pais, QStringLiteral("BRASIL"));
    // F9 na venda: o cliente e o documento vão para a venda.
    A.NovaVenda();
    QStringList Status;
    // OnStatus collects the status lines, and the last one names the client.
    A.Venda->OnStatus = [&Status](const QString& Texto) { Status << Texto; };
    A.Venda->InformarCPF(QStringLiteral("52998224725"));
    EXPECT_EQ(A.Coluna(QStringLiteral("ID_CLIENTE")).toInt(), 7);
    EXPECT_EQ(A.Coluna(QStringLiteral("CLIENTE_CPFCNPJ")).toString(),
              QStringLiteral("52998224725"));
    EXPECT_EQ(Status.last(), QStringLiteral("CLIENTE: MARIA"));
}

TEST(VendaPDV, CaixaDeNumeroGrandeNaLinhaDeStatus)
{
    TAmbientePDV A;
    // Closes the existing cashier and opens number 1000 for the same terminal and user.
    A.Executar(QStringLiteral("UPDATE CAIXA SET STATUS = 'FECHADO';"
                              "INSERT INTO CAIXA (ID, EMPRESA, ID_USUARIO, NOME_TERMINAL, STATUS) "
                              "VALUES (1000, 1, 1, 'CAIXA01', 'ABERTO')"));
    // Reloads the cashier for the sale logic before its status text is read.
    A.Venda->CheckTblMovimento();
    EXPECT_EQ(A.Venda->DadosCaixa(), QStringLiteral("CAIXA Nº 1000 | Status: ABERTO"));
    A.NovaVenda();
    EXPECT_EQ(A.Coluna(QStringLiteral("ID_CAIXA")).toInt(), 1000);
}
