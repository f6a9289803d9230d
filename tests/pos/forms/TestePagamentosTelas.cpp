// Os diálogos de cartão, crediário e cheque dirigidos pelo teclado a partir da tela de
// pagamento, sobre uma venda aberta num banco real.
#include "core/ObjetosGlobais.h"
#include "core/TBaseDados.h"
#include "platform/db/TCampo.h"
#include "platform/ui/ExibicaoDialogo.h"
#include "pos/TModuloPDV.h"
#include "pos/forms/TFrmGerarParcelaCartao.h"
#include "pos/forms/TFrmPgtoPDV.h"
#include "pos/forms/TFrmReceberChequePDV.h"
#include "tests/pos/PagamentosPDV.h"
#include "tests/pos/forms/TelaVendaTeste.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <memory>

namespace {

Currency Valor(const char* Texto)
{
    // The text is parsed in Brazilian format, so "100,00" is one hundred.
    return Currency::FromString(QString::fromLatin1(Texto));
}

/// A venda 500 aberta no terminal "CAIXA01" (emitida em 25/01/2027) no módulo de dados do PDV.
class TelaPagamento : public TelaVenda
{
protected:
    // The global BaseDados and ModuloPDV pointers are aimed at objects this fixture owns. The sale
    // rows are inserted before the module is created and the sale query is opened.
    TelaPagamento()
    {
        Base.NomeTerminal = QStringLiteral("CAIXA01");
        BaseDados = &Base;
        CadastrarFormasPagamento(Ambiente);
        Ambiente.Executar(QStringLiteral(
            "INSERT INTO CONFIG_TERMINAIS (NOME, EMPRESA) VALUES ('CAIXA01', 1);"
            "INSERT INTO VENDAS (CODIGO, EMPRESA, NOME_TERMINAL, STATUS, EMISSAO, TOTAL_NF, "
            "VALOR_PRODUTOS) VALUES (500, 1, 'CAIXA01', 'ABERTO', '2027-01-25', 100, 100)"));
        Modulo = std::make_unique<TModuloPDV>();
        ModuloPDV = Modulo.get();
        Reabrir();
    }
    // The module is destroyed while BaseDados still points at Base. After that no global refers to
    // the fixture's members.
    ~TelaPagamento() override
    {
        Modulo.reset();
        BaseDados = nullptr;
    }
    // The sale query is closed and opened again with code 500 and terminal CAIXA01. This makes
    // UPDATEs run through Ambiente visible, which is why tests call it after each one.
    void Reabrir()
    {
        TConsulta& V = Modulo->QryVenda;
        V.Fechar();
        V.Param(QStringLiteral("CODIGO"), 500);
        V.Param(QStringLiteral("NOME_TERMINAL"), QStringLiteral("CAIXA01"));
        V.Abrir();
    }
    /// A tela de pagamento da venda 500 com total dado.
    std::unique_ptr<TFrmPgtoPDV> Pagamento(const char* Total)
    {
        auto Tela = std::make_unique<TFrmPgtoPDV>();
        Tela->FIDVenda = 500;
        Tela->FValorVenda = Tela->FValorProdutos = Valor(Total);
        // The payment screen reloads the sale through this hook, so it sees the same query the
        // fixture uses.
        Tela->OnReabrirVenda = [this] { Reabrir(); };
        return Tela;
    }
    int Contar(const char* Sql) { return Ambiente.Contar(QString::fromLatin1(Sql)); }

    TBaseDados Base;
    std::unique_ptr<TModuloPDV> Modulo;
};

TEST_F(TelaPagamento, CartaoDeCreditoEmTresVezesFechaOPagamento)
{
    // Payment form 11 on the sale shows up as "CREDITO 3X" in the card dialog, which is why three
    // card rows are expected.
    Ambiente.Executar(QStringLiteral("UPDATE VENDAS SET ID_FORMAPAGTO = 11 WHERE CODIGO = 500"));
    Reabrir();
    auto Tela = Pagamento("100,00");
    // Pagamento: F3 e F5; valor do cartão: 100; diálogo do cartão: Parcelar e Gravar.
    Respostas.Teclar({Qt::Key_F3, Qt::Key_F5});
    Respostas.Digitar(QStringLiteral("100"), {Qt::Key_Return});
    Respostas.Teclar({Qt::Key_F3, Qt::Key_F5});
    EXPECT_EQ(ExibirModal(*Tela), QDialog::Accepted) << Avisos().join('\n').toStdString();
    EXPECT_EQ(Tela->FCredito, Currency(100));
    EXPECT_EQ(Tela->FDebito, Currency());
    EXPECT_EQ(Tela->mReceber, Currency());
    // 100 paid on credit in three installments gives three FIN_CARTAO rows for sale 500.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FIN_CARTAO WHERE IDVENDA = 500 AND ESPECIE = "
                     "'CARTAO CREDITO'"),
              3);
    const auto Cartao = Respostas.Registros(QStringLiteral("TFrmGerarParcelaCartao"));
    ASSERT_EQ(Cartao.size(), 1);
    EXPECT_TRUE(Cartao.first().Textos.contains("Gerar Parcelas Cartão de Credito (R$ 100,00)"));
    EXPECT_TRUE(Avisos().isEmpty()) << Avisos().join('\n').toStdString();
    // Um segundo cartão maior que o que falta é recusado antes do diálogo.
    Respostas.Limpar();
    // With 40 already on credit, 60 remains. The typed 70 is larger, so it is refused with "Não há
    // saldo" and the card dialog never opens.
    Tela->FCredito = Currency(40);
    Tela->CalcularTotais();
    Respostas.Teclar({Qt::Key_F2, Qt::Key_Escape});
    Respostas.Digitar(QStringLiteral("70"), {Qt::Key_Return});
    Respostas.Teclar({Qt::Key_Return});
    Respostas.Clicar(QStringLiteral("btn_Nao"));
    ExibirModal(*Tela);
    EXPECT_TRUE(Avisos().first().contains("Não há saldo para receber"));
    EXPECT_TRUE(Respostas.Registros(QStringLiteral("TFrmGerarParcelaCartao")).isEmpty());
}

TEST_F(TelaPagamento, CartaoNaoSaiComParcelasPorGravarEF11Apaga)
{
    // The dialog is built directly over the module, with the debit lookup as its payment-form
    // source.
    TFrmGerarParcelaCartao Dialogo(*Modulo);
    Dialogo.FValorReceber = Currency(100);
    Dialogo.FIDVenda = 500;
    Dialogo.FTipo = QStringLiteral("DEBITO");
    Dialogo.dsFormaPagto = &Dialogo.QryPesqFormaDebito;
    Ambiente.Executar(QStringLiteral("UPDATE VENDAS SET ID_FORMAPAGTO = 10 WHERE CODIGO = 500"));
    Reabrir();
    // F3 gera; Esc é recusado; F11 pergunta ("sim") e apaga; Esc sai.
    Respostas.Teclar({Qt::Key_F3, Qt::Key_Escape, Qt::Key_F11, Qt::Key_Escape});
    EXPECT_EQ(ExibirModal(Dialogo), QDialog::Rejected);
    EXPECT_FALSE(Respostas.Registros(QStringLiteral("TFrmGerarParcelaCartao")).first().FicouAberto);
    const QStringList Lista = Avisos();
    ASSERT_EQ(Lista.size(), 2);
    EXPECT_TRUE(Lista.at(0).contains("Clique em Gravar para Sair (F5)."));
    EXPECT_TRUE(Lista.at(1).contains("Tem certeza de que deseja excluir parcelas?"));
    // F11 deleted the generated rows, and the debit total stays zero.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FIN_CARTAO"), 0);
    EXPECT_EQ(Dialogo.FValorDebito, Currency());
}

TEST_F(TelaPagamento, DataDoCreditoMudadaNaGradeFicaGravada)
{
    Ambiente.Executar(QStringLiteral("UPDATE VENDAS SET ID_FORMAPAGTO = 11 WHERE CODIGO = 500"));
    Reabrir();
    TFrmGerarParcelaCartao Dialogo(*Modulo);
    Dialogo.FValorReceber = Currency(90);
    Dialogo.FIDVenda = 500;
    Dialogo.FTipo = QStringLiteral("CREDITO");
    Dialogo.dsFormaPagto = &Dialogo.QryPesqFormaCredito;
    Mostrar(Dialogo);
    // The model tester aborts the test on any breach of the item-model contract during edits.
    QAbstractItemModelTester Tester(Dialogo.grdParcelas()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(Dialogo.LbFormaPagamento()->currentText(), "CREDITO 3X");
    QTest::keyClick(Dialogo.LbFormaPagamento(), Qt::Key_F3);
    QAbstractItemModel* Modelo = Dialogo.grdParcelas()->model();
    ASSERT_EQ(Modelo->rowCount(), 3);
    int Coluna = -1;
    // The column is found by its header, so the test does not depend on column order.
    for (int C = 0; C < Modelo->columnCount(); ++C)
        if (Modelo->headerData(C, Qt::Horizontal).toString() == "Data do Crédito")
            Coluna = C;
    ASSERT_GE(Coluna, 0);
    // Só a data do crédito se edita; um texto que não é data não muda nada.
    EXPECT_TRUE(Modelo->flags(Modelo->index(1, Coluna)) & Qt::ItemIsEditable);
    // 31/02/2027 is not a real date, so setData refuses it and the cell is unchanged.
    EXPECT_FALSE(Modelo->setData(Modelo->index(1, Coluna), "31/02/2027"));
    EXPECT_TRUE(Modelo->setData(Modelo->index(1, Coluna), "05/03/2027"));
    QTest::keyClick(Dialogo.LbFormaPagamento(), Qt::Key_F5);
    EXPECT_EQ(Dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(Dialogo.FValorCredito, Currency(90));
    // Only the second date changed. The first and third stay at 0 and 60 days after the 25/01
    // issue date (25/01 + 60 = 26/03).
    EXPECT_EQ(Ambiente.Texto(QStringLiteral("SELECT LIST(VENCIMENTO, '#') FROM (SELECT "
                                            "VENCIMENTO FROM FIN_CARTAO ORDER BY PARCELA)")),
              "2027-01-25#2027-03-05#2027-03-26");
}

TEST_F(TelaPagamento, CrediarioComClienteDigitadoGravaEVoltaAoPagamento)
{
    // Form 20 splits the 300 into three installments of 100.
    Ambiente.Executar(QStringLiteral("UPDATE VENDAS SET ID_FORMAPAGTO = 20, TOTAL_NF = 300 "
                                     "WHERE CODIGO = 500"));
    Reabrir();
    auto Tela = Pagamento("300,00");
    // Crediário: sem cliente F3 recusa; com o cliente digitado F3 gera e F5 grava.
    Respostas.Teclar({Qt::Key_F4, Qt::Key_F5});
    // "2" is typed as the client code. That client's CPF is copied onto the sale.
    Respostas.Digitar(QStringLiteral("2"), {Qt::Key_F3, Qt::Key_F5});
    EXPECT_EQ(ExibirModal(*Tela), QDialog::Accepted) << Avisos().join('\n').toStdString();
    EXPECT_EQ(Tela->FParcelas, Currency(300));
    EXPECT_EQ(Tela->FFormaPagtoParcela, "CREDIARIO 3X");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE ESPECIE = 'CREDITOLOJA' AND "
                     "VALOR = 100 AND CLIENTE = 2"),
              3);
    EXPECT_EQ(
        Ambiente.Texto(QStringLiteral("SELECT CLIENTE_CPFCNPJ FROM VENDAS WHERE CODIGO = 500")),
        "12345678909");
    EXPECT_TRUE(Avisos().isEmpty()) << Avisos().join('\n').toStdString();
}

TEST_F(TelaPagamento, CrediarioComClienteEFormaDaPesquisaF8)
{
    // Um cliente inativo que viria antes na ordem do nome não aparece na pesquisa.
    Ambiente.Executar(QStringLiteral("INSERT INTO CAD_CLIENTES (CODIGO, NOME, ATIVO) VALUES (3, "
                                     "'JOAO AAA INATIVO', 'NAO')"));
    auto Tela = Pagamento("100,00");
    Respostas.Teclar({Qt::Key_F4, Qt::Key_F5});
    // Cliente: F8 e "joao"; forma: Tab, F8 e "boleto"; depois F3 e F5.
    Respostas.Teclar({Qt::Key_F8, Qt::Key_Tab, Qt::Key_F8, Qt::Key_F3, Qt::Key_F5});
    Respostas.Digitar(QStringLiteral("joao"), {Qt::Key_Return});
    Respostas.Digitar(QStringLiteral("boleto"), {Qt::Key_Return});
    EXPECT_EQ(ExibirModal(*Tela), QDialog::Accepted) << Avisos().join('\n').toStdString();
    // Two searches are recorded: one for the client and one for the payment form.
    EXPECT_EQ(Respostas.Registros(QStringLiteral("TFrmProcuraCadastroPDV")).size(), 2);
    EXPECT_EQ(Tela->FParcelas, Currency(100));
    EXPECT_EQ(Tela->FFormaPagtoParcela, "BOLETO 30");
    EXPECT_EQ(Ambiente.Texto(QStringLiteral("SELECT CLIENTE || '|' || FORMA_PAGTO || '|' || "
                                            "VENCIMENTO FROM FIN_CTARECEBER")),
              "2|23|2027-02-24");
}

TEST_F(TelaPagamento, CrediarioSemFormaNemClienteRecusa)
{
    auto Tela = Pagamento("100,00");
    // Without a client or a payment form the installment dialog refuses. Nothing is written to
    // FIN_CTARECEBER and FParcelas stays zero.
    Respostas.Teclar({Qt::Key_F4, Qt::Key_Escape});
    Respostas.Teclar({Qt::Key_F3, Qt::Key_Escape});
    Respostas.Teclar({Qt::Key_Return});
    Respostas.Clicar(QStringLiteral("btn_Nao"));
    ExibirModal(*Tela);
    ASSERT_FALSE(Avisos().isEmpty());
    EXPECT_TRUE(Avisos().first().contains("É necessário informar a forma de pagamento"));
    EXPECT_EQ(Tela->FParcelas, Currency());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FIN_CTARECEBER"), 0);
}

// The key code is taken as an int and cast to Qt::Key.
void Tecla(QWidget* Alvo, int Codigo, Qt::KeyboardModifiers Modificadores = Qt::NoModifier)
{
    QTest::keyClick(Alvo, Qt::Key(Codigo), Modificadores);
}

TEST_F(TelaPagamento, ChequesDigitadosNaGradeComTotaisEExclusao)
{
    // With client 2 on the sale, the dialog shows that client's name.
    Ambiente.Executar(QStringLiteral("UPDATE VENDAS SET ID_CLIENTE = 2 WHERE CODIGO = 500"));
    Reabrir();
    TFrmReceberChequePDV Dialogo(*Modulo);
    Dialogo.FValorReceber = Currency(100);
    Dialogo.FIDVenda = 500;
    Mostrar(Dialogo);
    QAbstractItemModelTester Tester(Dialogo.grdCheques()->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(Dialogo.EditNomeCliente()->text(), "JOAO DA SILVA");
    // As linhas da grade: seta para baixo na última abre um cheque novo.
    Dialogo.grdCheques()->setFocus();
    for (const auto& [Numero, Quanto] : {std::pair{"000101", "50,00"}, std::pair{"000102", "30,00"},
                                         std::pair{"000103", "40,00"}}) {
        // Down on the last row opens a new row in insert state, and its fields are then set
        // directly on the query.
        Tecla(Dialogo.grdCheques(), Qt::Key_Down);
        TConsulta& Q = Dialogo.QryCtaReceberCheque;
        ASSERT_EQ(Q.Estado(), TEstadoConsulta::Inserindo);
        Q.Campo(QStringLiteral("CHQ_BANCO")).Definir("001");
        Q.Campo(QStringLiteral("DOCUMENTO")).Definir(Numero);
        Q.Campo(QStringLiteral("VENCIMENTO")).Definir(QDate(2027, 2, 10));
        Q.Campo(QStringLiteral("VALOR")).Definir(Valor(Quanto));
    }
    // The three cheques add up to 50 + 30 + 40 = 120.
    Tecla(Dialogo.grdCheques(), Qt::Key_Up); // sair da linha grava o cheque
    EXPECT_EQ(Dialogo.lblTotais()->text(), "Cheques: 3 | Valor Total: R$ 120,00");
    // F5 recusa o excesso; Ctrl+Delete no terceiro (confirmado) refaz os totais.
    Tecla(Dialogo.grdCheques(), Qt::Key_F5);
    EXPECT_TRUE(Dialogo.isVisible());
    Dialogo.grdCheques()->setFocus();
    // Moving to the last cheque (40) makes Ctrl+Delete remove it, leaving 120 - 40 = 80.
    Dialogo.QryCtaReceberCheque.Ultimo();
    Tecla(Dialogo.grdCheques(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Dialogo.lblTotais()->text(), "Cheques: 2 | Valor Total: R$ 80,00");
    Tecla(Dialogo.grdCheques(), Qt::Key_F5);
    EXPECT_FALSE(Dialogo.isVisible());
    EXPECT_EQ(Dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(Dialogo.FValorCheques, Currency(80));
    const QStringList Lista = Avisos();
    ASSERT_EQ(Lista.size(), 2);
    EXPECT_TRUE(Lista.at(0).contains("Valor total dos Cheque a maio, corrija."));
    EXPECT_TRUE(Lista.at(1).contains("Excluir o cheque?"));
    EXPECT_EQ(Ambiente.Texto(QStringLiteral(
                  "SELECT LIST(CHQ_BANCO || ':' || DOCUMENTO || ':' || VENCIMENTO || ':' || "
                  "CAST(VALOR AS NUMERIC(18,2)), '#') FROM (SELECT * FROM FIN_CTARECEBER ORDER "
                  "BY CODIGO)")),
              "001:000101:2027-02-10:50.00#001:000102:2027-02-10:30.00");
}

} // namespace
