// Os diálogos pequenos da tela de venda, dirigidos pelo teclado como o operador faz.
#include "pos/forms/TFrmBuscaPreco.h"
#include "pos/forms/TFrmCPFCNPJ.h"
#include "pos/forms/TFrmConsVendedor.h"
#include "pos/forms/TFrmDescontoVenda.h"
#include "pos/forms/TFrmExcluirItem.h"
#include "pos/forms/TFrmInformarPesoManual.h"
#include "pos/forms/TFrmPesqProdutoAvancado.h"
#include "pos/forms/TFrmRecebimento.h"
#include "pos/forms/TFrmRemoveProduto.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "platform/ui/ExibicaoDialogo.h"
#include "tests/pos/forms/TelaVendaTeste.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

TEST_F(TelaVenda, DocumentoDoClienteValidadoAntesDeFechar)
{
    struct Caso
    {
        const char* Digitado;
        bool Aceito;
        const char* Documento;
        const char* Aviso;
    };
    const Caso Casos[] = {
        {"00000000000", true, "", nullptr},
        {"", true, "", nullptr},
        {"1234", false, "1234", "Documento informado não é CPF ou CNPJ."},
        {"12345678900", false, "12345678900", "CPF inválido."},
        {"52998224725", true, "52998224725", nullptr},
        {"11222333000180", false, "11222333000180", "CNPJ inválido."},
        {"11222333000181", true, "11222333000181", nullptr},
        // Letras e pontuação não entram; o excesso de 14 dígitos também não.
        {"529.982.247-25", true, "52998224725", nullptr},
    };
    // Each case builds a fresh dialog. Respostas.Limpar drops earlier records, so first() below
    // refers to this case only.
    for (const Caso& C : Casos) {
        SCOPED_TRACE(C.Digitado);
        Respostas.Limpar();
        TFrmCPFCNPJ Dialogo;
        // The global FrmCPFCNPJ points at the live dialog while it exists. After the loop, with
        // every dialog destroyed, it must be null again.
        EXPECT_EQ(FrmCPFCNPJ, &Dialogo);
        // Typing and Return are queued first, then ExibirModal runs the dialog, which consumes
        // them.
        Respostas.Digitar(QString::fromUtf8(C.Digitado), {Qt::Key_Return});
        EXPECT_EQ(ExibirModal(Dialogo), C.Aceito ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(Dialogo.EditDocumento()->text(), QString::fromUtf8(C.Documento));
        if (C.Aviso) {
            ASSERT_EQ(Avisos().size(), 1);
            EXPECT_TRUE(Avisos().first().contains(QString::fromUtf8(C.Aviso)))
                << Avisos().first().toStdString();
            // FicouAberto shows the warning left the dialog open instead of closing it.
            EXPECT_TRUE(Respostas.Registros(QStringLiteral("TFrmCPFCNPJ")).first().FicouAberto);
        } else {
            EXPECT_TRUE(Avisos().isEmpty());
        }
    }
    EXPECT_EQ(FrmCPFCNPJ, nullptr);
    // F5 também valida; Esc cancela.
    TFrmCPFCNPJ Dialogo;
    Respostas.Digitar(QStringLiteral("52998224725"), {Qt::Key_F5});
    EXPECT_EQ(ExibirModal(Dialogo), QDialog::Accepted);
    Respostas.Digitar(QStringLiteral("1"), {Qt::Key_Escape});
    EXPECT_EQ(ExibirModal(Dialogo), QDialog::Rejected);
}

TEST_F(TelaVenda, DescontoEmPercentualOuValorComOsLimites)
{
    TFrmDescontoVenda Dialogo;
    Dialogo.FReceber = Currency(25);
    // Starts from a zero percentage with 25,00 to receive.
    Dialogo.DefinirPercentual(Currency());
    Mostrar(Dialogo);
    EXPECT_EQ(Dialogo.findChild<QLabel*>(QStringLiteral("lblReceber"))->text(),
              "A Receber: R$ 25,00");
    // 10% de 25,00: o valor aparece ao sair do campo (Enter passa ao próximo).
    Dialogo.EditDesconto()->selectAll();
    QTest::keyClicks(Dialogo.EditDesconto(), QStringLiteral("10"));
    QTest::keyClick(Dialogo.EditDesconto(), Qt::Key_Return);
    // 10% of 25,00 gives 2,50. It is filled in when Return moves focus on, and the dialog stays
    // open.
    EXPECT_EQ(Dialogo.EditDescontoValor()->text(), "2,50");
    EXPECT_TRUE(Dialogo.isVisible());
    // 30,00 passa do total: aviso e o campo limpo; 5,00 dá 20%.
    Dialogo.EditDescontoValor()->selectAll();
    QTest::keyClicks(Dialogo.EditDescontoValor(), QStringLiteral("30,00"));
    QTest::keyClick(Dialogo.EditDescontoValor(), Qt::Key_Return);
    ASSERT_EQ(Avisos().size(), 1);
    EXPECT_TRUE(Avisos().last().contains("Limite é R$ 25,00"));
    EXPECT_TRUE(Dialogo.EditDescontoValor()->text().isEmpty());
    // 5,00 of 25,00 is 20%, and F5 accepts with that percentage.
    QTest::keyClicks(Dialogo.EditDescontoValor(), QStringLiteral("5"));
    QTest::keyClick(Dialogo.EditDescontoValor(), Qt::Key_F5);
    EXPECT_EQ(Dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(Dialogo.Percentual(), Currency(20));

    // 101%: aviso, campo limpo e o diálogo não fecha.
    TFrmDescontoVenda Outro;
    Outro.FReceber = Currency(25);
    Mostrar(Outro);
    QTest::keyClicks(Outro.EditDesconto(), QStringLiteral("101"));
    QTest::keyClick(Outro.EditDesconto(), Qt::Key_F5);
    EXPECT_TRUE(Avisos().last().contains("Limite é 100%"));
    EXPECT_TRUE(Outro.EditDesconto()->text().isEmpty());
    EXPECT_TRUE(Outro.isVisible());
    QTest::keyClick(Outro.EditDesconto(), Qt::Key_Escape);
    EXPECT_EQ(Outro.result(), QDialog::Rejected);
}

TEST_F(TelaVenda, DescontoSobreItemDeTotalZeroNaoDivide)
{
    TFrmDescontoVenda Dialogo;
    // With zero to receive, turning a value into a percentage has no base. A value of 0 must give
    // 0% and no warning rather than dividing.
    Dialogo.FReceber = Currency();
    Dialogo.DefinirPercentual(Currency(10));
    Mostrar(Dialogo);
    Dialogo.EditDescontoValor()->setFocus();
    QTest::keyClicks(Dialogo.EditDescontoValor(), QStringLiteral("0"));
    QTest::keyClick(Dialogo.EditDescontoValor(), Qt::Key_F5);
    EXPECT_EQ(Dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(Dialogo.Percentual(), Currency());
    EXPECT_TRUE(Avisos().isEmpty());
}

TEST_F(TelaVenda, NumeroDoItemEPesoManualSoAceitamOQueCabe)
{
    TFrmExcluirItem Item;
    // Only digits are kept, so "1a2" becomes item number "12".
    Respostas.Digitar(QStringLiteral("1a2"), {Qt::Key_Return});
    EXPECT_EQ(ExibirModal(Item), QDialog::Accepted);
    EXPECT_EQ(Item.EditNumItem()->text(), "12");
    Respostas.Teclar({Qt::Key_Escape});
    EXPECT_EQ(ExibirModal(Item), QDialog::Rejected);

    TFrmInformarPesoManual Peso;
    EXPECT_TRUE(Peso.windowFlags() & Qt::FramelessWindowHint);
    // Letters and the minus sign are dropped from "0,3x5-0", leaving "0,350" (three decimals),
    // which reads as 0.35.
    Respostas.Digitar(QStringLiteral("0,3x5-0"), {Qt::Key_F5});
    EXPECT_EQ(ExibirModal(Peso), QDialog::Accepted);
    EXPECT_EQ(Peso.EditPeso()->text(), "0,350");
    EXPECT_DOUBLE_EQ(Peso.Peso(), 0.35);
    // A text with no digits, such as ",,", reads as weight 0.
    Peso.EditPeso()->setText(QStringLiteral(",,"));
    EXPECT_EQ(Peso.Peso(), 0);
}

TEST_F(TelaVenda, ListaDeVendedoresTomaALinhaAtualAoFechar)
{
    TFrmConsVendedor Lista;
    // Preset id 1 places the cursor on that seller. Esc still takes the current row, and only two
    // sellers are listed.
    Lista.idVendedor = 1;
    // Esc com o cursor num vendedor ainda o escolhe; o gerente não aparece.
    Respostas.Teclar({Qt::Key_Escape});
    ExibirModal(Lista);
    EXPECT_EQ(Lista.QryVendedor.QuantidadeLinhas(), 2);
    EXPECT_EQ(Lista.idVendedor, 1);
    EXPECT_EQ(Lista.vNome, "MARIA SOUZA");
    // Baixo no campo e Enter: o próximo da lista (por nome: JOSE, MARIA).
    Lista.idVendedor = 2;
    Respostas.Teclar({Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(ExibirModal(Lista), QDialog::Accepted);
    EXPECT_EQ(Lista.idVendedor, 1);
    // O nome digitado filtra; nada encontrado dá 0 e vazio.
    Respostas.Digitar(QStringLiteral("jo"), {Qt::Key_Return});
    ExibirModal(Lista);
    EXPECT_EQ(Lista.idVendedor, 2);
    EXPECT_EQ(Lista.vNome, "JOSE LIMA");
    Lista.edtLoc()->clear();
    // A filter matching nobody leaves id 0 and an empty name, even on Esc.
    Respostas.Digitar(QStringLiteral("XYZ"), {Qt::Key_Escape});
    ExibirModal(Lista);
    EXPECT_EQ(Lista.idVendedor, 0);
    EXPECT_TRUE(Lista.vNome.isEmpty());
}

TEST_F(TelaVenda, BuscaPrecoMostraOPrimeiroQueComecaPeloTexto)
{
    TFrmBuscaPreco Busca;
    Mostrar(Busca);
    // Each text is typed into a cleared field, which turns it to upper case. The labels show the
    // first product that matches by the text's start, and "ZZZ" matches none and blanks them.
    for (const auto& [Texto, Codigo, Preco] :
         {std::tuple{"caf", "1 - CAFE TORRADO 500G", "R$ 12,50"},
          std::tuple{"ACU0", "2 - ACUCAR CRISTAL 1KG", "R$ 4,90"},
          std::tuple{"7891000", "1 - CAFE TORRADO 500G", "R$ 12,50"}, std::tuple{"ZZZ", "", ""}}) {
        Busca.EdtProduto()->clear();
        QTest::keyClicks(Busca.EdtProduto(), QString::fromUtf8(Texto));
        EXPECT_EQ(Busca.EdtProduto()->text(), QString::fromUtf8(Texto).toUpper());
        EXPECT_EQ(Busca.lblCodigo()->text(), Codigo);
        EXPECT_EQ(Busca.LblPreco()->text(), Preco);
    }
    QTest::keyClicks(Busca.EdtProduto(), QStringLiteral("QUE"));
    // Delete empties the field and the code label.
    QTest::keyClick(Busca.EdtProduto(), Qt::Key_Delete);
    EXPECT_TRUE(Busca.EdtProduto()->text().isEmpty());
    EXPECT_TRUE(Busca.lblCodigo()->text().isEmpty());
}

TEST_F(TelaVenda, RemocaoPorCodigoDeBarrasAchaSoAPrimeiraLinha)
{
    // Three rows, two of them with barcode '555' (items 2 and 3).
    TConsulta Itens(Ambiente.Banco.Conexao(),
                    QStringLiteral("SELECT 1 AS ITEM, '789' AS CODIGOBARRA FROM RDB$DATABASE "
                                   "UNION ALL SELECT 2, '555' FROM RDB$DATABASE "
                                   "UNION ALL SELECT 3, '555' FROM RDB$DATABASE"));
    Itens.Abrir();
    TFrmRemoveProduto Dialogo;
    // FQueryItem only points at Itens. Itens is declared before the dialog, so it outlives it.
    Dialogo.FQueryItem = &Itens;
    // The cursor starts on the last row. Landing on item 2 shows the search scans from the first
    // row and stops at the first match.
    Itens.Ultimo();
    Respostas.Digitar(QStringLiteral("555"), {Qt::Key_Return});
    EXPECT_EQ(ExibirModal(Dialogo), QDialog::Accepted);
    EXPECT_EQ(Itens.Campo(QStringLiteral("ITEM")).AsInteger(), 2);
    EXPECT_TRUE(Dialogo.EdtProduto()->text().isEmpty());
    // Ausente: a caixa simples e o diálogo fecha sem OK.
    Respostas.Digitar(QStringLiteral("000"), {Qt::Key_Return});
    EXPECT_EQ(ExibirModal(Dialogo), QDialog::Rejected);
    const auto Caixas = Respostas.Registros(QStringLiteral("QMessageBox"));
    ASSERT_EQ(Caixas.size(), 1);
    EXPECT_TRUE(Caixas.first().Textos.contains(" Produto não encontrado "));
}

TEST_F(TelaVenda, PesquisaDetalhadaFiltraPorParametrosEEscolheNaGrade)
{
    TFrmPesqProdutoAvancado Pesquisa;
    Mostrar(Pesquisa);
    // F3, F7 and F4 move focus to the description, barcode and reference fields. Each keystroke
    // re-runs QryPesquisa.
    QTest::keyClick(&Pesquisa, Qt::Key_F3);
    QTest::keyClicks(Pesquisa.edtDescricao(), QStringLiteral("CRISTAL"));
    EXPECT_EQ(Pesquisa.QryPesquisa.QuantidadeLinhas(), 1);
    // Aspas no texto não quebram nada: vão como parâmetro.
    Pesquisa.edtDescricao()->setText(QStringLiteral("O'X"));
    EXPECT_EQ(Pesquisa.QryPesquisa.QuantidadeLinhas(), 0);
    Pesquisa.edtDescricao()->clear();
    QTest::keyClick(&Pesquisa, Qt::Key_F7);
    QTest::keyClicks(Pesquisa.edtBarra(), QStringLiteral("7891000100103"));
    EXPECT_EQ(Pesquisa.QryPesquisa.QuantidadeLinhas(), 1);
    Pesquisa.edtBarra()->clear();
    QTest::keyClick(&Pesquisa, Qt::Key_F4);
    QTest::keyClicks(Pesquisa.edtReferencia(), QStringLiteral("QUE"));
    ASSERT_EQ(Pesquisa.QryPesquisa.QuantidadeLinhas(), 1);
    // F8 moves focus to the grid, and Return there accepts the selected row into vCodigo,
    // vReferencia and vDescricao.
    QTest::keyClick(&Pesquisa, Qt::Key_F8);
    EXPECT_EQ(QApplication::focusWidget(), Pesquisa.DBGrid1());
    QTest::keyClick(Pesquisa.DBGrid1(), Qt::Key_Return);
    EXPECT_EQ(Pesquisa.result(), QDialog::Accepted);
    EXPECT_EQ(Pesquisa.vCodigo, 3);
    EXPECT_EQ(Pesquisa.vReferencia, "QUE03");
    EXPECT_EQ(Pesquisa.vDescricao, "QUEIJO MUSSARELA KG");
}

TEST_F(TelaVenda, ValorDoRecebimentoMaiorQueZero)
{
    TFrmRecebimento Dialogo;
    Dialogo.lblTipoPagamento()->setText(QStringLiteral("Dinheiro"));
    EXPECT_EQ(Dialogo.EditValor()->text(), "0,00");
    // Enter com zero: aviso e fica aberto.
    Respostas.Teclar({Qt::Key_Return});
    EXPECT_EQ(ExibirModal(Dialogo), QDialog::Rejected);
    ASSERT_EQ(Avisos().size(), 1);
    EXPECT_TRUE(Avisos().first().contains("Nenhum valor informado."));
    Respostas.Digitar(QStringLiteral("100,00"), {Qt::Key_Return});
    EXPECT_EQ(ExibirModal(Dialogo), QDialog::Accepted);
    EXPECT_EQ(Dialogo.FVRecebido, Currency(100));
    Respostas.Teclar({Qt::Key_Escape});
    EXPECT_EQ(ExibirModal(Dialogo), QDialog::Rejected);
}

} // namespace
