// A tela de pagamento dirigida pelo teclado: dinheiro com troco, falta, limpeza e saída.
#include "pos/forms/TFrmPgtoPDV.h"
#include "platform/ui/ExibicaoDialogo.h"
#include "tests/pos/forms/TelaVendaTeste.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace {

Currency Valor(const char* Texto)
{
    return Currency::FromString(QString::fromLatin1(Texto));
}

/// A tela de uma venda de total dado, com os ganchos contados.
struct Pagamento
{
    explicit Pagamento(const char* Total)
    {
        Tela.FValorVenda = Valor(Total);
        Tela.FValorProdutos = Valor(Total);
        Tela.OnLimparPagamentos = [this] { ++Limpezas; };
        Tela.OnReabrirVenda = [this] { ++Releituras; };
    }
    TFrmPgtoPDV Tela;
    int Limpezas = 0;
    int Releituras = 0;
};

TEST_F(TelaVenda, DinheiroComTrocoFechaComF5)
{
    Pagamento P("87,35");
    Respostas.Teclar({Qt::Key_F1, Qt::Key_F5});
    Respostas.Digitar(QStringLiteral("100,00"), {Qt::Key_Return});
    EXPECT_EQ(ExibirModal(P.Tela), QDialog::Accepted);
    EXPECT_EQ(P.Tela.FDinheiro, Currency(100));
    EXPECT_EQ(P.Tela.FTroco, Valor("12,65"));
    EXPECT_EQ(P.Tela.mReceber, Currency());
    EXPECT_EQ(P.Tela.FRecebido, Currency(100));
    EXPECT_EQ(P.Tela.lblPagar()->text(), "R$ 87,35");
    EXPECT_EQ(P.Tela.lblTroco()->text(), "R$ 12,65");
    EXPECT_EQ(P.Tela.lblReceber()->text(), "R$ 0,00");
    EXPECT_TRUE(P.Tela.grpTroco()->isVisibleTo(&P.Tela));
    EXPECT_FALSE(P.Tela.grpDesconto()->isVisibleTo(&P.Tela));
    const QStringList Memo = P.Tela.MemRecebimento()->toPlainText().split('\n');
    EXPECT_TRUE(Memo.contains("          Valor Total:    87,35"));
    EXPECT_TRUE(Memo.contains("             Dinheiro:   100,00"));
    EXPECT_EQ(Memo.last(), QString(31, '-'));
    EXPECT_EQ(P.Releituras, 1);
    // O diálogo de valor mostrou a forma.
    const auto Valores = Respostas.Registros(QStringLiteral("TFrmRecebimento"));
    ASSERT_EQ(Valores.size(), 1);
    EXPECT_TRUE(Valores.first().Textos.contains("Dinheiro"));
    EXPECT_TRUE(Avisos().isEmpty());
}

TEST_F(TelaVenda, PagamentoInsuficienteSegundoDinheiroESaldoCoberto)
{
    Pagamento P("100,00");
    // 50,00: F5 recusa; mais 50,00 somam e cobrem; outro F1 já não tem saldo; F5 fecha exato.
    Respostas.Teclar({Qt::Key_F1, Qt::Key_F5, Qt::Key_F1, Qt::Key_F1, Qt::Key_F5});
    // Os diálogos na ordem em que aparecem: valor, aviso, valor, aviso.
    Respostas.Digitar(QStringLiteral("50"), {Qt::Key_Return});
    Respostas.Teclar({Qt::Key_Return});
    Respostas.Digitar(QStringLiteral("50"), {Qt::Key_Return});
    Respostas.Teclar({Qt::Key_Return});
    EXPECT_EQ(ExibirModal(P.Tela), QDialog::Accepted);
    const QStringList Lista = Avisos();
    ASSERT_EQ(Lista.size(), 2);
    EXPECT_TRUE(Lista.at(0).contains("Valor pago é insuficiente para concluir venda."));
    EXPECT_TRUE(Lista.at(0).contains("Conclusão da Venda"));
    EXPECT_TRUE(Lista.at(1).contains("Não há saldo para receber em dinheiro"));
    EXPECT_EQ(P.Tela.FDinheiro, Currency(100));
    EXPECT_EQ(P.Tela.FTroco, Currency());
    EXPECT_FALSE(P.Tela.grpTroco()->isVisibleTo(&P.Tela));
}

TEST_F(TelaVenda, RecebidoArredondadoMeioPar)
{
    Pagamento P("20,00");
    for (const auto& [Dinheiro, Recebido] :
         {std::pair{"10,005", "10,00"}, std::pair{"10,015", "10,02"}, std::pair{"5,004", "5,00"}}) {
        P.Tela.FDinheiro = Valor(Dinheiro);
        P.Tela.CalcularTotais();
        EXPECT_EQ(P.Tela.FRecebido, Valor(Recebido)) << Dinheiro;
        EXPECT_EQ(P.Tela.mReceber, Currency(20) - Valor(Recebido));
    }
}

TEST_F(TelaVenda, OutrasFormasNadaFazemEF11LimpaTudo)
{
    Pagamento P("30,00");
    P.Tela.FValDesconto = Valor("2,00");
    P.Tela.FDebito = Currency(10);
    P.Tela.FPIX = Currency(5);
    // F2, F3, F4 e F6 ainda não abrem nada; F11 pergunta ("sim") e zera todas as formas.
    Respostas.Teclar({Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F6, Qt::Key_F11, Qt::Key_F5});
    EXPECT_EQ(ExibirModal(P.Tela), QDialog::Rejected);
    const auto Registros = Respostas.Registros();
    ASSERT_GE(Registros.size(), 3);
    EXPECT_EQ(Registros.at(0).Classe, "TFrmAvisoSistema"); // a pergunta do F11
    EXPECT_TRUE(Registros.at(0).Textos.join('|').contains("Limpar os pagamentos ja realizados?"));
    EXPECT_EQ(P.Limpezas, 1);
    EXPECT_EQ(P.Tela.FDebito, Currency());
    EXPECT_EQ(P.Tela.FPIX, Currency());
    EXPECT_EQ(P.Tela.FValDesconto, Currency());
    EXPECT_EQ(P.Tela.mReceber, Currency(30));
    EXPECT_TRUE(Avisos().last().contains("Valor pago é insuficiente para concluir venda."));
}

TEST_F(TelaVenda, SairPerguntaENoNaoMantemOsValores)
{
    Pagamento P("40,00");
    P.Tela.FDinheiro = Currency(15);
    P.Tela.FIDVenda = 7;
    // Esc com "não": fica aberta com o que havia; depois Esc com "sim": limpa e sai.
    Respostas.Teclar({Qt::Key_Escape});
    Respostas.Clicar(QStringLiteral("btn_Nao"));
    EXPECT_EQ(ExibirModal(P.Tela), QDialog::Rejected);
    EXPECT_TRUE(Respostas.Registros(QStringLiteral("TFrmPgtoPDV")).last().FicouAberto);
    EXPECT_EQ(P.Tela.FDinheiro, Currency(15));
    EXPECT_EQ(P.Tela.FIDVenda, 7);
    EXPECT_EQ(P.Limpezas, 0);
    Respostas.Teclar({Qt::Key_Escape});
    EXPECT_EQ(ExibirModal(P.Tela), QDialog::Rejected);
    EXPECT_FALSE(Respostas.Registros(QStringLiteral("TFrmPgtoPDV")).last().FicouAberto);
    EXPECT_EQ(P.Tela.FDinheiro, Currency());
    EXPECT_EQ(P.Tela.FIDVenda, 0);
    EXPECT_EQ(P.Limpezas, 1);
}

} // namespace
