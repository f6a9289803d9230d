// Controlador de estoque e rotinas de estoque da venda: movimentos, regras de saldo, trava do
// produto, estorno de venda e de item, e dois terminais pelo servidor.
#include "core/ObjetosGlobais.h"
#include "core/RotinasSQL.h"
#include "core/TEstoqueController.h"
#include "core/TSistema.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "platform/db/TTransacao.h"
#include "tests/core/AmbienteRotinas.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/TServidorFirebirdTeste.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

/// Produtos 1 e 2 sem saldo e a venda 20 com um item de cada (3 e 2 unidades).
class TEstoque : public TAmbienteRotinas
{
public:
    // Product 1 gets a minimum stock of 4 and product 2 none, so only product 1 can show up as low
    // stock. Sale 20 holds 3 units of product 1 as item 1 and 2 units of product 2 as item 2, and
    // the sale reversal tests return exactly these quantities.
    TEstoque()
    {
        Executar(QStringLiteral(
            "INSERT INTO CAD_PRODUTOS (CODIGO, REFERENCIA, DESCRICAO, ESTOQUEMINIMO) VALUES "
            "(1, 'A1', 'ARROZ', 4);"
            "INSERT INTO CAD_PRODUTOS (CODIGO, REFERENCIA, DESCRICAO) VALUES (2, 'B2', 'FEIJAO');"
            "INSERT INTO VENDAS (CODIGO, EMPRESA, STATUS) VALUES (20, 1, 'ABERTO');"
            "INSERT INTO VENDAS_ITENS (CODIGO, ITEM, ID_PRODUTO, QUANTIDADE, VLR_UNIT) VALUES "
            "(20, 1, 1, 3, 10);"
            "INSERT INTO VENDAS_ITENS (CODIGO, ITEM, ID_PRODUTO, QUANTIDADE, VLR_UNIT) VALUES "
            "(20, 2, 2, 2, 7.5)"));
    }

    // Reads ESTOQUESALDO straight from the table rather than through the controller, so a test can
    // compare the stored balance with what the controller reports or writes.
    double Saldo(int Produto)
    {
        return Valor(QStringLiteral("SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE CODIGO = %1")
                         .arg(Produto))
            .toDouble();
    }

    /// Os movimentos do produto em ordem: "tipo subtipo quantidade anterior>atual cancelado".
    QStringList Movimentos(int Produto)
    {
        // ORDER BY ID lists the movements in the order they were written. The quantities are
        // printed with 0 decimals, so a row reads "E COMPRA 5 10>15 NAO".
        TConsulta Q(Banco.Conexao(),
                    QStringLiteral("SELECT TIPO_MOVIMENTO, SUBTIPO_MOVIMENTO, QUANTIDADE, "
                                   "SALDO_ANTERIOR, SALDO_ATUAL, CANCELADO FROM MOV_ESTOQUE WHERE "
                                   "PRODUTO_CODIGO = %1 ORDER BY ID")
                        .arg(Produto));
        Q.Abrir();
        QStringList Linhas;
        for (Q.Primeiro(); !Q.Eof(); Q.Proximo())
            Linhas << QStringLiteral("%1 %2 %3 %4>%5 %6")
                          .arg(Q.Campo(0).AsString(), Q.Campo(1).AsString(),
                               Q.Campo(2).AsCurrency().ToString(0),
                               Q.Campo(3).AsCurrency().ToString(0),
                               Q.Campo(4).AsCurrency().ToString(0), Q.Campo(5).AsString());
        return Linhas;
    }
};

// Every movement built here costs 2.5 per unit and belongs to user 1. For example, the 5-unit
// purchase below stores a VALOR_TOTAL of 5 × 2.5 = 12.5.
TMovimentacaoEstoque Movimento(int Produto, double Quantidade, TTipoMovimento Tipo,
                               TSubtipoMovimento Subtipo)
{
    TMovimentacaoEstoque M;
    M.ProdutoID = Produto;
    M.Quantidade = Quantidade;
    M.TipoMovimento = Tipo;
    M.SubtipoMovimento = Subtipo;
    M.ValorUnitario = 2.5;
    M.UsuarioID = 1;
    return M;
}

} // namespace

TEST(TEstoqueController, EntradasSaidasAjustesEIntegridade)
{
    TEstoque E;
    // The settings row for company 2 exists and that company is selected, so each movement is
    // stamped with EMPRESA 2, which the LIST(DISTINCT EMPRESA) check confirms.
    E.Executar("INSERT INTO CONFIG_EMPRESAS (EMPRESA) VALUES (2)");
    FSistema->SetEmpresa(2);
    // In the tests of this file, the second argument decides whether a sale may take the balance
    // below zero and the third whether stock is controlled at all.
    TEstoqueController C(E.Banco.Conexao(), false, true);
    C.AjustarEstoque(1, 10, "Contagem inicial", 1);
    C.MovimentarEstoque(Movimento(1, 5, TTipoMovimento::tmEntrada, TSubtipoMovimento::stCompra));
    C.MovimentarEstoque(Movimento(1, 3, TTipoMovimento::tmSaida, TSubtipoMovimento::stVenda));
    C.MovimentarEstoque(
        Movimento(1, 2, TTipoMovimento::tmTransferencia, TSubtipoMovimento::stTransferencia));
    C.MovimentarEstoque(Movimento(1, 1, TTipoMovimento::tmEntrada, TSubtipoMovimento::stDevolucao));
    C.MovimentarEstoque(Movimento(1, 7, TTipoMovimento::tmAjuste, TSubtipoMovimento::stInventario));
    // Trace of the balance: the adjustment sets 0>10, the purchase adds 5 (10>15), the sale takes
    // 3 (15>12), the transfer takes 2 (12>10) and the return adds 1 (10>11) and is flagged SIM in
    // CANCELADO. The inventory sets the absolute count of 7, so it records quantity 7 with 11>7
    // rather than a difference.
    EXPECT_EQ(E.Movimentos(1), QStringList({"A AJUSTE 10 0>10 NAO", "E COMPRA 5 10>15 NAO",
                                            "S VENDA 3 15>12 NAO", "T TRANSFERENCIA 2 12>10 NAO",
                                            "E DEVOLUCAO 1 10>11 SIM", "A INVENTARIO 7 11>7 NAO"}));
    EXPECT_DOUBLE_EQ(C.ConsultarSaldo(1), 7);
    EXPECT_EQ(E.Texto("SELECT LIST(DISTINCT EMPRESA) FROM MOV_ESTOQUE"), "2");
    // A manual adjustment is written with DOCUMENTO AJUSTE-MANUAL, the reason text as OBSERVACAO
    // and a zero VALOR_TOTAL, even though no unit price is given.
    EXPECT_EQ(E.Texto("SELECT DOCUMENTO || '|' || OBSERVACAO || '|' || VALOR_TOTAL FROM "
                      "MOV_ESTOQUE WHERE SUBTIPO_MOVIMENTO = 'AJUSTE'"),
              "AJUSTE-MANUAL|Contagem inicial|0.0000");
    EXPECT_DOUBLE_EQ(
        E.Valor("SELECT VALOR_TOTAL FROM MOV_ESTOQUE WHERE SUBTIPO_MOVIMENTO = 'COMPRA'")
            .toDouble(),
        12.5);
    // Abaixo do mínimo (4) depois de zerar; os movimentos do período, o último primeiro.
    C.AjustarEstoque(1, 0, "Perda total", 1);
    // After the zeroing adjustment, product 1's stored balance of 0 is below its minimum of 4.
    // Product 2 has no minimum, so it is not counted as low stock.
    EXPECT_DOUBLE_EQ(E.Saldo(1), 0);
    EXPECT_EQ(C.ObterProdutosBaixoEstoque()->QuantidadeLinhas(), 1);
    // Seven movements fall in today's range: the six above plus the zeroing one. The cursor starts
    // on the newest row, so its OBSERVACAO is the last reason given, and DESCRICAO comes from the
    // product join.
    auto Periodo = C.ObterMovimentacoes(1, QDate::currentDate(), QDate::currentDate());
    EXPECT_EQ(Periodo->QuantidadeLinhas(), 7);
    EXPECT_EQ(Periodo->Campo("OBSERVACAO").AsString(), "Perda total");
    EXPECT_EQ(Periodo->Campo("DESCRICAO").AsString(), "ARROZ");

    // Ajustes e devoluções não são divergência; um saldo mexido por fora é.
    EXPECT_TRUE(C.ValidarIntegridadeEstoque());
    // Changing the stored balance by only 0.02, outside the movement chain, is enough to make the
    // balance disagree with the last SALDO_ATUAL.
    E.Executar("UPDATE CAD_PRODUTOS SET ESTOQUESALDO = 0.02 WHERE CODIGO = 1");
    EXPECT_FALSE(C.ValidarIntegridadeEstoque());
}

TEST(TEstoqueController, RegrasDeSaldoEConfiguracaoDaEmpresa)
{
    TEstoque E;
    TEstoqueController Recusa(E.Banco.Conexao(), false, true);
    Recusa.AjustarEstoque(1, 2, "Contagem", 1);
    const auto Saida3 = Movimento(1, 3, TTipoMovimento::tmSaida, TSubtipoMovimento::stVenda);
    // The balance is 2 and the request is 3, so the controller that refuses negative stock throws.
    // The message shows both numbers with four decimals and a decimal comma.
    EXPECT_EQ(MensagemDeErro([&] { Recusa.MovimentarEstoque(Saida3); }),
              "Estoque insuficiente. Disponível: 2,0000, Solicitado: 3,0000");
    EXPECT_EQ(MensagemDeErro([&] {
                  Recusa.MovimentarEstoque(
                      Movimento(1, 0, TTipoMovimento::tmSaida, TSubtipoMovimento::stVenda));
              }),
              "Quantidade deve ser maior que zero");
    // Only the first adjustment is stored: neither refused call wrote a movement, and the zero
    // quantity was rejected before any balance check.
    EXPECT_EQ(E.Contar("SELECT COUNT(*) FROM MOV_ESTOQUE"), 1);
    TEstoqueController Permite(E.Banco.Conexao(), true, true);
    Permite.MovimentarEstoque(Saida3);
    // The same 3-unit sale passes when negative stock is allowed and takes the balance from 2 to
    // -1.
    EXPECT_EQ(E.Movimentos(1).last(), "S VENDA 3 2>-1 NAO");
    TEstoqueController SemControle(E.Banco.Conexao(), false, false);
    // An unknown product is rejected even when stock is not controlled.
    EXPECT_EQ(MensagemDeErro([&] {
                  SemControle.MovimentarEstoque(
                      Movimento(99, 1, TTipoMovimento::tmEntrada, TSubtipoMovimento::stCompra));
              }),
              "Produto 99 não encontrado");
    // Asking for the available stock of an unknown product returns 0 instead of throwing.
    EXPECT_DOUBLE_EQ(SemControle.ConsultarEstoqueDisponivel(99), 0);

    // O construtor de um argumento: controle sempre ligado; negativo só com "SIM" na empresa.
    const struct
    {
        const char* Configuracao;
        int Empresa;
        bool Negativo;
    } Casos[] = {{"SIM", 1, true}, {"NAO", 1, false}, {"SIM", 7, false}};
    // The UPDATE has no WHERE clause, so every settings row takes the value. The company selected
    // decides which row the one-argument constructor reads: "SIM" with company 1 allows negative
    // stock, "NAO" does not, and the same "SIM" read under company 7 still gives false.
    for (const auto& Caso : Casos) {
        E.Executar(QStringLiteral("UPDATE CONFIG_EMPRESAS SET CONF_ESTOQUENEGATIVO = '%1'")
                       .arg(QLatin1String(Caso.Configuracao)));
        FSistema->SetEmpresa(Caso.Empresa);
        TEstoqueController Lido(E.Banco.Conexao());
        EXPECT_TRUE(Lido.ControlaEstoque());
        EXPECT_EQ(Lido.PermiteEstoqueNegativo(), Caso.Negativo)
            << Caso.Configuracao << " empresa " << Caso.Empresa;
    }
}

TEST(RotinasEstoque, SaidaDaVendaEstornoDoItemEDaVenda)
{
    TEstoque E;
    // The temporary controllers use the one-argument constructor, so they follow company 1's
    // settings. Products 1 and 2 start at 10 and 4 units.
    TEstoqueController(E.Banco.Conexao()).AjustarEstoque(1, 10, "Contagem", 1);
    TEstoqueController(E.Banco.Conexao()).AjustarEstoque(2, 4, "Contagem", 1);
    // These calls take product 1 from 10 to 7 and product 2 from 4 to 2, each written as a sale
    // movement of document 20.
    EXPECT_TRUE(MovimentarEstoqueVenda(1, "20", 1, 3, 10, "PDV"));
    EXPECT_TRUE(MovimentarEstoqueVenda(2, "20", 1, 2, 7.5, "PDV"));
    // The origin passed in ("PDV") becomes the VENDA-PDV document and appears in the observation.
    // The sale number fills both NUMERO_DOCUMENTO and REFERENCIA_ID, and the stock location is
    // LOJA.
    EXPECT_EQ(E.Texto("SELECT DOCUMENTO || '|' || NUMERO_DOCUMENTO || '|' || OBSERVACAO || '|' || "
                      "ORIGEM_MOVIMENTO || '|' || REFERENCIA_ID || '|' || LOCAL_ESTOQUE || '|' "
                      "|| EMPRESA FROM MOV_ESTOQUE WHERE PRODUTO_CODIGO = 1 AND "
                      "TIPO_MOVIMENTO = 'S'"),
              "VENDA-PDV|20|Venda realizada via PDV|VENDA|20|LOJA|1");
    // A empresa não vende sem estoque: a mensagem traz o disponível e o pedido.
    EXPECT_FALSE(MovimentarEstoqueVenda(2, "20", 1, 5, 7.5, "PDV"));
    // A failure returns false and records a warning shaped "title|message" with an empty title.
    // Only 2 units remain, so the request for 5 is refused without writing anything.
    EXPECT_EQ(E.Avisos,
              QStringList{"|Erro ao movimentar estoque: Estoque insuficiente. Disponível: "
                          "2,0000, Solicitado: 5,0000"});
    EXPECT_FALSE(MovimentarEstoqueVenda(77, "20", 1, 1, 1, "PDV"));
    EXPECT_EQ(E.Avisos.last(), "|Erro ao movimentar estoque: Produto 77 não encontrado");

    // Returning item 2 puts its 2 units back (2>4). The document is CANCELAMENTO-ITEM, and the
    // number "20-ITEM-2" is built from the sale and the item.
    EXPECT_TRUE(EstornarEstoqueItem(2, "20", 2, 2, 7.5, 1));
    EXPECT_EQ(E.Movimentos(2).last(), "E DEVOLUCAO 2 2>4 SIM");
    EXPECT_EQ(E.Texto("SELECT DOCUMENTO || '|' || NUMERO_DOCUMENTO || '|' || OBSERVACAO || '|' || "
                      "REFERENCIA_ID FROM MOV_ESTOQUE WHERE DOCUMENTO = 'CANCELAMENTO-ITEM'"),
              "CANCELAMENTO-ITEM|20-ITEM-2|Cancelamento do item 2 da venda 20|20");
    // Item 2 is deleted so the whole-sale reversal below only returns item 1; otherwise product 2
    // would get its 2 units back a second time.
    E.Executar("DELETE FROM VENDAS_ITENS WHERE ITEM = 2");

    EXPECT_TRUE(EstornarEstoqueVenda(20, "nfce", "Venda cancelada"));
    // Item 1's 3 units come back, taking product 1 from 7 to 10.
    EXPECT_EQ(E.Movimentos(1).last(), "E DEVOLUCAO 3 7>10 SIM");
    // Product 2 still has only its adjustment, sale and item return, because its item no longer
    // belongs to the sale.
    EXPECT_EQ(E.Movimentos(2).size(), 3);
    // The origin "nfce" is uppercased in DOCUMENTO and ORIGEM_MOVIMENTO but kept as typed in the
    // observation. The observation also carries an empty terminal and the user OPERADOR. Its
    // trailing date changes on every run, so only the prefix is compared.
    const QString Observacao =
        E.Texto("SELECT DOCUMENTO || '|' || ORIGEM_MOVIMENTO || '|' || OBSERVACAO FROM MOV_ESTOQUE "
                "WHERE DOCUMENTO STARTING WITH 'CANCEL-'");
    EXPECT_TRUE(Observacao.startsWith("CANCEL-NFCE-20|NFCE|Venda cancelada - nfce (ID: 20) - "
                                      "Terminal:  - Usuario: OPERADOR - Data: "))
        << Observacao.toStdString();
    // De novo, por outra tela: a venda já voltou ao estoque, nada se repete.
    EXPECT_TRUE(EstornarEstoqueVenda(20, "PDV", "Venda cancelada"));
    // Product 1 still has three movements: the second reversal returns true without writing, even
    // though it came from a different origin.
    EXPECT_EQ(E.Movimentos(1).size(), 3);
    // Venda sem itens: False e nada gravado.
    E.Executar("DELETE FROM VENDAS_ITENS");
    // With no items, the reversal returns false.
    EXPECT_FALSE(EstornarEstoqueVenda(20, "PDV", "Venda cancelada"));
    // Six movements in total: two adjustments, two sales, the item return and the sale return.
    EXPECT_EQ(E.Contar("SELECT COUNT(*) FROM MOV_ESTOQUE"), 6);
    // Both warnings are the earlier failed sales: a sale with no items adds none.
    EXPECT_EQ(E.Avisos.size(), 2);
}

TEST(RotinasEstoque, TravaDeOutroTerminalAlemDoTempoNaoGravaNada)
{
    TEstoque E;
    TEstoqueController(E.Banco.Conexao()).AjustarEstoque(1, 10, "Contagem", 1);
    TEstoqueController(E.Banco.Conexao()).AjustarEstoque(2, 10, "Contagem", 1);
    // Lock wait on the test connection is set to 1, so a row held by the other connection makes
    // the routine fail quickly instead of waiting for that transaction to end.
    E.Banco.Conexao().DefinirTempoEsperaBloqueio(1);
    auto Outro = E.Banco.NovaConexao();
    {
        TTransacao Trava(*Outro);
        // FOR UPDATE WITH LOCK holds product 2's row until Trava goes out of scope at the end of
        // the block.
        TConsulta Linha(Trava, "SELECT CODIGO FROM CAD_PRODUTOS WHERE CODIGO = 2 FOR UPDATE "
                               "WITH LOCK");
        Linha.Abrir();
        EXPECT_FALSE(MovimentarEstoqueVenda(2, "20", 1, 1, 1, "PDV"));
        ASSERT_EQ(E.Avisos.size(), 1);
        // Only the prefix is checked, because the rest of the text is the database's own lock
        // error.
        EXPECT_TRUE(E.Avisos.at(0).startsWith("|Erro ao movimentar estoque: "))
            << E.Avisos.at(0).toStdString();

        // O estorno da venda trava no segundo item: o primeiro também não volta.
        EXPECT_FALSE(EstornarEstoqueVenda(20, "PDV", "Venda cancelada"));
        // The reversal's warning has the title "Erro", unlike the empty title of a failed sale.
        EXPECT_TRUE(E.Avisos.at(1).startsWith("Erro|Erro ao cancelar estoque: "))
            << E.Avisos.at(1).toStdString();
        // Only the two adjustments remain: product 1's return was undone together with the failed
        // one for product 2.
        EXPECT_EQ(E.Contar("SELECT COUNT(*) FROM MOV_ESTOQUE"), 2);
        EXPECT_DOUBLE_EQ(E.Saldo(1), 10);
    }
    // Solta a trava: a nova tentativa devolve os dois itens, uma vez.
    EXPECT_TRUE(EstornarEstoqueVenda(20, "PDV", "Venda cancelada"));
    // Once the lock is released, each item gets exactly one return row under CANCEL-PDV-20.
    EXPECT_EQ(E.Contar("SELECT COUNT(*) FROM MOV_ESTOQUE WHERE DOCUMENTO = 'CANCEL-PDV-20'"), 2);
    // Product 1 goes from 10 to 13 (3 units back), and product 2 from 10 to 12 (2 units back).
    EXPECT_DOUBLE_EQ(E.Saldo(1), 13);
    EXPECT_DOUBLE_EQ(E.Saldo(2), 12);

    // Dentro da transação que o chamador abriu, a falha desfaz só o que a rotina fez.
    E.Executar("DELETE FROM MOV_ESTOQUE WHERE DOCUMENTO = 'CANCEL-PDV-20'");
    // The caller opens a transaction on the shared connection, and the status change below is part
    // of it.
    E.Banco.Conexao().IniciarTransacao();
    TConsulta(E.Banco.Conexao(), "UPDATE VENDAS SET STATUS = 'CANCELADO' WHERE CODIGO = 20")
        .Executar();
    {
        TTransacao Trava(*Outro);
        TConsulta Linha(Trava, "SELECT CODIGO FROM CAD_PRODUTOS WHERE CODIGO = 2 FOR UPDATE "
                               "WITH LOCK");
        Linha.Abrir();
        // The lock makes the reversal fail inside the caller's transaction.
        EXPECT_FALSE(EstornarEstoqueVenda(20, "PDV", "Venda cancelada"));
    }
    // The routine neither committed nor ended the caller's transaction, so committing here still
    // keeps the status change and stores no return rows.
    EXPECT_TRUE(E.Banco.Conexao().EmTransacao());
    E.Banco.Conexao().Commit();
    EXPECT_EQ(E.Texto("SELECT STATUS FROM VENDAS WHERE CODIGO = 20"), "CANCELADO");
    EXPECT_EQ(E.Contar("SELECT COUNT(*) FROM MOV_ESTOQUE WHERE DOCUMENTO = 'CANCEL-PDV-20'"), 0);
}

TEST(RotinasEstoque, DoisTerminaisPeloServidorSaidasEncadeadas)
{
    TEstoque E;
    TEstoqueController(E.Banco.Conexao()).AjustarEstoque(1, 1000, "Contagem", 1);
    // The local connection is closed before the server opens the same database file for the
    // terminals.
    E.Banco.Conexao().Desconectar();
    TServidorFirebirdTeste Servidor;
    // Each of the two terminals makes 200 one-unit sales of product 1. Each returns its failure
    // text, and an empty string means it had none.
    const QStringList Falhas = RodarTerminais(Servidor, E.Banco.Arquivo(), "estoque", 200, 1);
    EXPECT_EQ(Falhas, QStringList({"", ""}));

    TConexao Remota;
    Servidor.Configurar(Remota, E.Banco.Arquivo());
    Remota.Conectar();
    TConsulta Q(Remota, "SELECT SALDO_ANTERIOR, SALDO_ATUAL, REFERENCIA_ID FROM MOV_ESTOQUE "
                        "WHERE PRODUTO_CODIGO = 1 AND TIPO_MOVIMENTO = 'S' ORDER BY ID");
    Q.Abrir();
    // 2 terminals × 200 sales = 400 sale movements.
    ASSERT_EQ(Q.QuantidadeLinhas(), 400);
    double Esperado = 1000;
    int Alternancias = 0, TerminalAnterior = 1;
    for (Q.Primeiro(); !Q.Eof(); Q.Proximo()) {
        // Every SALDO_ANTERIOR must equal the SALDO_ATUAL of the previous row. Any concurrent sale
        // that lost or repeated an update would break this chain from 1000 down.
        ASSERT_DOUBLE_EQ(Q.Campo(0).AsDouble(), Esperado);
        ASSERT_DOUBLE_EQ(Q.Campo(1).AsDouble(), Esperado - 1);
        Esperado -= 1;
        // REFERENCIA_ID divided by 1000 gives the terminal of each sale. Counting how often it
        // changes from row to row shows whether the two terminals' sales actually overlapped in
        // time.
        const int Terminal = Q.Campo(2).AsInteger() / 1000;
        Alternancias += Terminal != TerminalAnterior;
        TerminalAnterior = Terminal;
    }
    EXPECT_GT(Alternancias, 2) << "os terminais não se intercalaram";
    TConsulta Saldo(Remota, "SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE CODIGO = 1");
    Saldo.Abrir();
    // 1000 − 400 one-unit sales = 600.
    EXPECT_DOUBLE_EQ(Saldo.Campo(0).AsDouble(), 600);
}

TEST(GerarNumeroNFCe, DoisTerminaisPeloServidorNumerosDistintosESeguidos)
{
    TAmbienteRotinas A;
    // The NFC-e sequence starts at 100, so the first number handed out should be 101.
    A.Executar("UPDATE CONFIG_EMPRESAS SET NFCE_SEQUENCIA = 100");
    A.Banco.Conexao().Desconectar();
    TServidorFirebirdTeste Servidor;
    // Each of the two terminals asks for 500 numbers and prints them one per line.
    const QStringList Saidas = RodarTerminais(Servidor, A.Banco.Arquivo(), "nfce", 500, 0);
    QSet<int> Numeros;
    for (const QString& Saida : Saidas)
        for (const QString& Numero : Saida.split(QLatin1Char('\n')))
            Numeros.insert(Numero.toInt());
    // 1000 distinct values from 1000 requests means no number was issued twice.
    EXPECT_EQ(Numeros.size(), 1000);
    QSet<int> Esperados;
    for (int N = 101; N <= 1100; ++N)
        Esperados.insert(N);
    // Matching exactly 101 to 1100 also rules out gaps in the sequence.
    EXPECT_EQ(Numeros, Esperados);
}
