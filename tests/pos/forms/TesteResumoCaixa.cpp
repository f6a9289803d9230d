// Resumo financeiro do caixa: só NFC-e concluídas, ICMS por alíquota, sangrias e reforços, e
// valores grandes impressos inteiros pela pré-visualização.
#include "core/ObjetosGlobais.h"
#include "platform/ui/TRespostasDialogo.h"
#include "pos/caixa/ResumoCaixa.h"
#include "pos/caixa/TCaixaPDV.h"
#include "pos/forms/ImpressaoPDV.h"
#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/pos/AmbienteCaixa.h"
#include "tests/support/Amostras.h"
#include "tests/support/TDecodificadorEscPos.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

/// Um caixa aberto com um reforço de 300 e uma sangria de 200, e vendas de todo tipo: só a
/// autorizada (1.234.567,89) e a de contingência (50) contam; a aberta, a do terminal não
/// fiscal e a de outro caixa não; a cancelada entra nos cancelamentos.
class ResumoCaixa : public ::testing::Test
{
protected:
    // Builds the test application once for the whole suite, before the first SetUp runs.
    static void SetUpTestSuite() { AplicacaoTeste(); }

    // Opens a register for operator 1 on the test terminal and reads it back. Then it books the
    // two movements against that register and inserts six sale rows.
    void SetUp() override
    {
        TOperacaoCaixa O;
        O.Operador = O.UsuarioLogado = 1;
        O.NomeOperador = "OPERADOR";
        O.Terminal = TAmbienteCaixa::Terminal();
        CaixaPDV::AbrirCaixa(O);
        // The movements and every sale row below use the ID read here, so the register is opened
        // and read before any of them.
        Caixa = *CaixaPDV::LerCaixaAberto(1, O.Terminal);
        // Both movements reuse this operation with the same origin and account; only Valor changes
        // between the reinforcement and the withdrawal.
        O.Origem = TOrigemCaixa::Cofre;
        O.Conta = 4;
        O.Valor = Currency(300);
        CaixaPDV::LancarMovimento(TTipoMovimentoCaixa::Reforco, O, Caixa);
        O.Valor = Currency(200);
        CaixaPDV::LancarMovimento(TTipoMovimentoCaixa::Sangria, O, Caixa);
        // Placeholders in order: %1 code, %2 invoice type, %3 status, %4 operation, %5 register,
        // %6 total, %7 discount, %8 cash, %9 credit card and %10 debit card. Each arg call fills
        // the lowest-numbered placeholder still left, so the order of the calls below follows this
        // list.
        const QString Venda = QStringLiteral(
            "INSERT INTO VENDAS (CODIGO, EMPRESA, TIPO_NF, CUPOM, STATUS, OPERACAO, EMISSAO, "
            "ID_USUARIO, ID_CAIXA, TOTAL_NF, VLR_DESCONTO, VALORDINHEIRO, VALORCARTAOCREDITO, "
            "VALORCARTAODEBITO) VALUES (%1, 1, '%2', 'SIM', '%3', '%4', CURRENT_TIMESTAMP, 1, %5, "
            "%6, %7, %8, %9, %10);");
        // Placeholders: %1 sale code, %2 ICMS rate, %3 ICMS value, %4 item total; item number and
        // company are fixed at 1.
        const QString Item = QStringLiteral(
            "INSERT INTO VENDAS_ITENS (CODIGO, ITEM, EMPRESA, ICMS, VLR_ICMS, VLR_TOTAL) VALUES "
            "(%1, 1, 1, %2, %3, %4);");
        const int C = Caixa.ID;
        // All rows go to one Executar call as joined statements. Sale 1 carries most of the
        // checked totals: 1.234.567,89 with 10 of discount, paid 1.234.000 in cash, 400 by credit
        // card and 167,89 by debit card. Sales 5 and 6 get no item row, and sale 6 belongs to
        // register C + 1.
        A.Executar(Venda.arg(1)
                       .arg("NFCE", "TRANSMITIDO", "SAIDA")
                       .arg(C)
                       .arg("1234567.89")
                       .arg(10)
                       .arg(1234000)
                       .arg(400)
                       .arg(167.89) +
                   Item.arg(1).arg(18).arg(2222.22).arg("1234567.89") +
                   Venda.arg(2)
                       .arg("NFCE", "CONTIGENCIA", "SAIDA")
                       .arg(C)
                       .arg(50)
                       .arg(0)
                       .arg(50)
                       .arg(0)
                       .arg(0) +
                   Item.arg(2).arg(7).arg(3.5).arg(50) +
                   Venda.arg(3)
                       .arg("NFCE", "ABERTO", "SAIDA")
                       .arg(C)
                       .arg(500)
                       .arg(0)
                       .arg(500)
                       .arg(0)
                       .arg(0) +
                   Item.arg(3).arg(18).arg(90).arg(500) +
                   Venda.arg(4)
                       .arg("PDV", "FATURADO", "SAIDA")
                       .arg(C)
                       .arg(70)
                       .arg(0)
                       .arg(70)
                       .arg(0)
                       .arg(0) +
                   Item.arg(4).arg(18).arg(12.6).arg(70) +
                   Venda.arg(5)
                       .arg("NFCE", "CANCELADO", "CANCELADO")
                       .arg(C)
                       .arg(100)
                       .arg(0)
                       .arg(100)
                       .arg(0)
                       .arg(0) +
                   Venda.arg(6)
                       .arg("NFCE", "TRANSMITIDO", "SAIDA")
                       .arg(C + 1)
                       .arg(900)
                       .arg(0)
                       .arg(900)
                       .arg(0)
                       .arg(0));
    }

    static QString Linha(const QString& Rotulo, const QString& Valor)
    {
        return Rotulo.leftJustified(50) + " " + Valor.rightJustified(10);
    }

    // Test environment that runs the SQL inserts here and sets up the printer in the print test.
    TAmbienteCaixa A;
    // Register opened in SetUp; its ID limits the report to this register's sales.
    TCaixaAberto Caixa;
};

} // namespace

TEST_F(ResumoCaixa, TotaisDasNFCeConcluidasDoCaixa)
{
    // Report for operator 1 and this register, returned as text lines. Tem looks for whole lines,
    // so each expected string must match the spacing exactly.
    const QStringList L = GerarResumoCaixa("RESUMO", QDateTime(), 1, Caixa.ID);
    auto Tem = [&](const QString& Esperada) {
        EXPECT_TRUE(L.contains(Esperada)) << Esperada.toStdString() << "\n"
                                          << L.join('\n').toStdString();
    };
    EXPECT_EQ(L[0], "RESUMO FINANCEIRO");
    // Section header: " TOTALIZADORES " padded with dashes on the left to 39 columns, then on the
    // right to 64.
    EXPECT_EQ(L[3], QString(" TOTALIZADORES ").rightJustified(39, '-').leftJustified(64, '-'));
    // 1.234.567,89 + 50 líquidos, 100 cancelados e 10 de desconto: a coluna se alarga.
    Tem(Linha("=Venda Bruta", "1.234.727,89"));
    Tem(Linha("-Descontos", "10,00"));
    Tem(Linha("-Cancelamentos", "100,00"));
    // Net sales is gross minus discount and cancellations: 1.234.727,89 - 10 - 100 = 1.234.617,89.
    Tem(Linha("=Venda Liquida", "1.234.617,89"));
    // ICMS by rate: the rate in 30 columns, the ICMS value right-aligned in 10, nine spaces, then
    // the base in 12. Only sales 1 (18%) and 2 (7%) count, so the 18% line holds 2.222,22 and not
    // the 90 and 12,6 of sales 3 and 4.
    Tem(QString("7,00").leftJustified(30) + QString("3,50").rightJustified(10) + QString(9, ' ') +
        QString("50,00").rightJustified(12));
    // The 12-character base already fills its 12 columns, so it is written without padding.
    Tem(QString("18,00").leftJustified(30) + QString("2.222,22").rightJustified(10) +
        QString(9, ' ') + "1.234.567,89");
    // Totals: 3,50 + 2.222,22 = 2.225,72 of ICMS over 50 + 1.234.567,89 of base.
    Tem(QString("TOTAL").leftJustified(30) + QString("2.225,72").rightJustified(10) +
        QString(9, ' ') + "1.234.617,89");
    // Movement lines: the type in 25 columns, the field 0001 right-aligned in 11, 15 spaces, then
    // the value in 10.
    Tem(QString("REFORCO").leftJustified(25) + QString("0001").rightJustified(11) +
        QString(15, ' ') + QString("300,00").rightJustified(10));
    Tem(QString("SANGRIA").leftJustified(25) + QString("0001").rightJustified(11) +
        QString(15, ' ') + QString("200,00").rightJustified(10));
    // The movements total is reinforcement minus withdrawal: 300 - 200 = 100.
    Tem(QString("TOTAL").leftJustified(51) + QString("100,00").rightJustified(10));
    // Gaveta: 1.234.050 das vendas + 300 - 200; cartões 400 e 167,89.
    Tem(Linha("Dinheiro", "1.234.150,00"));
    Tem(Linha("TEFPos-Credito", "400,00"));
    Tem(Linha("TEFPos-Debito", "167,89"));
    // The drawer total adds cash and both cards: 1.234.150 + 400 + 167,89 = 1.234.717,89.
    Tem(Linha("TOTAL DA GAVETA", "1.234.717,89"));

    // Sem operador e sem caixa: a venda do outro caixa também conta.
    const QStringList Todos = GerarResumoCaixa("RESUMO", QDateTime(), 0, 0);
    // Operator 0 and register 0 drop both filters and add sale 6's 900: 1.234.617,89 + 900. The
    // open sale and the non-fiscal one still stay out.
    EXPECT_TRUE(Todos.contains(Linha("=Venda Liquida", "1.235.517,89")))
        << Todos.join('\n').toStdString();
}

TEST_F(ResumoCaixa, ImpressoNoCupomPelaPreVisualizacao)
{
    // The printer writes its ESC/POS bytes to cupom.prn in this temporary folder, which goes away
    // with Pasta when the test ends.
    QTemporaryDir Pasta;
    A.DefinirImpressora("ppEscPosEpson", Pasta.filePath("cupom.prn"));
    // Queues a click on btnImprimir for the dialog opened by the print, so the preview goes on to
    // print with no user.
    TRespostasDialogo Respostas;
    Respostas.Clicar("btnImprimir");
    ImprimirResumoCaixa(1, Caixa.ID);
    QFile F(Pasta.filePath("cupom.prn"));
    // ASSERT stops the test here if no file was written, before the bytes are read.
    ASSERT_TRUE(F.open(QIODevice::ReadOnly));
    const QByteArray Bytes = F.readAll();
    GravarAmostra("resumo_caixa.escpos", Bytes);
    // The decoder turns the raw bytes back into text, so the title and the widened gross-sales
    // line can be matched as in the list test.
    const QString Texto = TDecodificadorEscPos(Bytes).Texto();
    EXPECT_TRUE(Texto.contains(">> RESUMO FINANCEIRO <<"));
    EXPECT_TRUE(Texto.contains(Linha("=Venda Bruta", "1.234.727,89"))) << Texto.toStdString();
}
