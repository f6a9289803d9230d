// Diálogos do caixa do balcão dirigidos por teclas: abertura (cofre, banco, senha errada e em
// minúsculas), sangria, reforço e fechamento gravam suas linhas e imprimem o comprovante.
#include "platform/ui/TRespostasDialogo.h"
#include "pos/caixa/TCaixaPDV.h"
#include "pos/forms/TFrmAbreCaixa.h"
#include "pos/forms/TFrmFecharCaixa.h"
#include "pos/forms/TFrmRetiradaPDV.h"
#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/pos/AmbienteCaixa.h"
#include "tests/support/Amostras.h"
#include "tests/support/TDecodificadorEscPos.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fixture for the cash-register dialogs: each test gets its own cash environment, a recorder of
// scripted dialog answers, and a temporary folder whose file stands in for the receipt printer
// port.
class TelasCaixa : public ::testing::Test
{
protected:
    // The test application is built once per suite, before any dialog of any test is constructed.
    static void SetUpTestSuite() { AplicacaoTeste(); }
    // Pointing the Epson receipt printer at a file in the temporary folder lets Comprovante read
    // back exactly the bytes each dialog printed.
    void SetUp() override { A.DefinirImpressora("ppEscPosEpson", Porta()); }

    QString Porta() const { return Pasta.filePath("cupom.prn"); }
    /// O texto do comprovante impresso (e sua amostra), e a porta esvaziada para o próximo.
    QString Comprovante(const QString& Amostra)
    {
        // If nothing was printed, the open fails and an empty byte array is saved and decoded
        // instead.
        QFile F(Porta());
        const QByteArray Bytes = F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
        F.close();
        // Removing the file after reading keeps a later receipt in the same test from also
        // containing this one's bytes.
        F.remove();
        GravarAmostra(Amostra, Bytes);
        return TDecodificadorEscPos(Bytes).Texto();
    }
    /// A última mensagem mostrada ao operador: "título|mensagem".
    QString UltimoAviso() const
    {
        const auto Avisos = Respostas.Registros("TFrmAvisoSistema");
        // Only the last record counts, and its first text is skipped. With no notice recorded this
        // returns an empty string, so the comparison fails rather than indexing an empty list.
        return Avisos.isEmpty() ? QString() : Avisos.last().Textos.mid(1).join('|');
    }
    static void Digitar(QWidget& Form, const char* Campo, const QString& Texto)
    {
        // Clearing first makes the typed text replace the field instead of appending to it.
        // keyClicks goes through the field's own input handling, so filtering applies: typing
        // 8x0,5 leaves 80,5.
        auto* Edit = Form.findChild<QLineEdit*>(Campo);
        Edit->clear();
        QTest::keyClicks(Edit, Texto);
    }
    static void Escolher(QWidget& Form, bool Cofre)
    {
        // Clicking rbCofre switches the destination to the safe; with Cofre false the bank option
        // is left as the form set it.
        if (Cofre)
            Form.findChild<QRadioButton*>("rbCofre")->click();
        // One Down key on the bank/safe combo moves its selection a single entry, which these
        // tests expect to land on the first account or safe listed.
        QTest::keyClick(Form.findChild<QComboBox*>("LbBancoCofre"), Qt::Key_Down);
    }
    static void Tecla(QWidget& Form, Qt::Key Tecla)
    {
        // The key goes to whatever has focus, because the dialogs' F-key handling is reached from
        // the focused field. It falls back to the form when no child has focus.
        QTest::keyClick(Form.focusWidget() ? Form.focusWidget() : &Form, Tecla);
    }

    TAmbienteCaixa A;
    TRespostasDialogo Respostas;
    QTemporaryDir Pasta;
};

} // namespace

TEST_F(TelasCaixa, AberturaDoCofreComSenhaErradaEDepoisEmMinusculas)
{
    TFrmAbreCaixa Form;
    Form.EditID()->setText("1");
    Form.EditNome()->setText("OPERADOR");
    Form.show();
    auto* Senha = Form.findChild<QLineEdit*>("EditSenha");
    // The password field must mask its input.
    EXPECT_EQ(Senha->echoMode(), QLineEdit::Password);
    Digitar(Form, "EditValor", "150,00");
    Digitar(Form, "EditSenha", "abc2");
    // A wrong password refuses the opening before anything is written, so CAIXA stays empty.
    Tecla(Form, Qt::Key_F2);
    EXPECT_EQ(UltimoAviso(), "Atenção: OPERADOR|Senha INCORRETA.");
    EXPECT_EQ(A.Contar("SELECT COUNT(*) FROM CAIXA"), 0);

    // The lowercase form of the password is accepted. The next refusal is only for the missing
    // bank or safe choice, and still no CAIXA row is written.
    Digitar(Form, "EditSenha", "abc1");
    Tecla(Form, Qt::Key_F2);
    EXPECT_TRUE(UltimoAviso().endsWith("|selecione o BANCO ou COFRE."))
        << UltimoAviso().toStdString();
    EXPECT_EQ(A.Contar("SELECT COUNT(*) FROM CAIXA"), 0);

    Escolher(Form, true);
    // The print confirmation is scripted before F2 so the receipt reaches the port file during the
    // same key press.
    Respostas.Clicar("btnImprimir");
    Tecla(Form, Qt::Key_F2);
    EXPECT_EQ(Form.result(), QDialog::Accepted);
    // The typed 150,00 is stored as 150.0000, with a period and four decimals.
    EXPECT_EQ(A.Texto("SELECT STATUS || '|' || VLR_ABRE_CAIXA FROM CAIXA"), "ABERTO|150.0000");
    EXPECT_EQ(A.Contar("SELECT COUNT(*) FROM CAIXA_MOVIMENTO WHERE TIPO_MOVIMENTO = 'SALDO "
                       "INICIAL' AND VLR_CREDITO = 150"),
              1);
    EXPECT_EQ(A.Texto("SELECT ID_COFRE || ':' || DC || ':' || VL_DEBITO || ':' || ID_CAIXA FROM "
                      "COFRE_MOVIMENTO"),
              "4:DEBITO:150.0000:0");
    const QString Texto = Comprovante("abertura_caixa_cofre.escpos");
    EXPECT_TRUE(Texto.contains("ABERTURA DE CAIXA")) << Texto.toStdString();
    EXPECT_TRUE(Texto.contains("Valor da Abertura de Caixa: R$ 150,00")) << Texto.toStdString();
}

TEST_F(TelasCaixa, AberturaDoBancoComOPrimeiroDaListaESemOperador)
{
    TFrmAbreCaixa Form;
    Form.EditID()->setText("1");
    Form.show();
    Digitar(Form, "EditSenha", "ABC1");
    Digitar(Form, "EditValor", "8x0,5");
    // The value field drops the letter as it is typed: 8x0,5 becomes 80,5, stored later as
    // 80.5000.
    EXPECT_EQ(Form.findChild<QLineEdit*>("EditValor")->text(), "80,5");
    Escolher(Form, false);
    Tecla(Form, Qt::Key_F2);
    EXPECT_EQ(Form.result(), QDialog::Accepted);
    EXPECT_EQ(A.Texto("SELECT CTA_CORRENTE || ':' || DC || ':' || VLR_DEBITO FROM "
                      "CONTA_CORRENTE_MOVIMENTO"),
              "3:DEBITO:80.5000");

    // An operator id that doesn't exist shows a notice when the dialog is shown, and the dialog
    // then closes itself as rejected.
    TFrmAbreCaixa SemOperador;
    SemOperador.EditID()->setText("77");
    SemOperador.show();
    EXPECT_EQ(UltimoAviso(), "Atenção|Operador(a) de caixa não encontrado.");
    // The short wait lets queued events run, so the self-close has happened before visibility is
    // checked.
    QTest::qWait(20);
    EXPECT_FALSE(SemOperador.isVisible());
    EXPECT_EQ(SemOperador.result(), QDialog::Rejected);
}

TEST_F(TelasCaixa, SangriaEReforcoGravamAsLinhasEOComprovante)
{
    // The register is opened directly through CaixaPDV, so the withdrawal dialog finds an open
    // cash register without going through the opening dialog.
    CaixaPDV::AbrirCaixa([] {
        TOperacaoCaixa O;
        O.Operador = O.UsuarioLogado = 1;
        O.Terminal = TAmbienteCaixa::Terminal();
        return O;
    }());
    TFrmRetiradaPDV Retirada;
    Retirada.EditID()->setText("1");
    Retirada.EditNome()->setText("OPERADOR");
    Retirada.show();
    EXPECT_EQ(Retirada.findChild<QLineEdit*>("EditSenha")->echoMode(), QLineEdit::Password);
    Digitar(Retirada, "EditValor", "200,00");
    Digitar(Retirada, "EditSenha", "abc1");
    Tecla(Retirada, Qt::Key_F2);
    // The bank/safe choice is checked before the password: a correct password with no choice is
    // refused on the choice alone.
    EXPECT_EQ(UltimoAviso(), "Atenção|Selecione o BANCO ou COFRE.");
    Digitar(Retirada, "EditSenha", "abc#");
    Escolher(Retirada, true);
    Tecla(Retirada, Qt::Key_F2);
    EXPECT_TRUE(UltimoAviso().endsWith("|Senha incorreta.")) << UltimoAviso().toStdString();
    EXPECT_EQ(A.Contar("SELECT COUNT(*) FROM CAIXA_MOVIMENTO"), 0);
    Digitar(Retirada, "EditSenha", "abc1");
    Respostas.Clicar("btnImprimir");
    Tecla(Retirada, Qt::Key_F2);
    EXPECT_EQ(Retirada.result(), QDialog::Accepted);
    // Only the first five colon-separated fields are compared, dropping any trailing fields of the
    // movement.
    EXPECT_EQ(A.MovimentosCaixa().section(':', 0, 4),
              "SANGRIA:DEBITO:0.0000:200.0000:SANGRIA DE CAIXA - OPERADOR");
    EXPECT_TRUE(A.MovimentosCofre().startsWith("4:CREDITO:200.0000:0.0000:SANGRIA DE CAIXA Nº: "));
    const QString Texto = Comprovante("sangria_caixa_cofre.escpos");
    EXPECT_TRUE(Texto.contains("RETIRADA DO CAIXA"));
    EXPECT_TRUE(Texto.contains("Valor da Retirada do Caixa: R$ 200,00"));

    // O reforço mostra o USERNAME do operador e, com o DANFCe no cupom, o valor sem cedilha.
    A.DefinirImpressora("ppEscPosEpson", Porta(), "PDV");
    TFrmReforcoCaixaPDV Reforco;
    Reforco.EditID()->setText("1");
    Reforco.EditNome()->setText("OPERADOR");
    Reforco.show();
    EXPECT_EQ(Reforco.EditNome()->text(), "operador");
    Digitar(Reforco, "EditValor", "12345,67");
    Digitar(Reforco, "EditSenha", "Abc1");
    Escolher(Reforco, false);
    Respostas.Clicar("btnImprimir");
    Tecla(Reforco, Qt::Key_F2);
    EXPECT_EQ(Reforco.result(), QDialog::Accepted);
    // 12345,67 typed into the reinforcement is stored as 12345.6700 in the fourth field of the
    // bank movement.
    EXPECT_EQ(A.MovimentosBanco().section(':', 0, 3), "3:DEBITO:0.0000:12345.6700");
    EXPECT_TRUE(Comprovante("reforco_caixa_banco.escpos")
                    .contains("Valor do Reforco de Caixa: R$ 12.345,67"));
}

TEST_F(TelasCaixa, FechamentoPorF5ECaixaJaFechado)
{
    CaixaPDV::AbrirCaixa([] {
        TOperacaoCaixa O;
        O.Operador = O.UsuarioLogado = 1;
        O.Terminal = TAmbienteCaixa::Terminal();
        return O;
    }());
    const QString Caixa = A.Texto("SELECT MAX(ID) FROM CAIXA");
    // The same inputs feed all three closing dialogs. The cheque text abc doesn't parse, and the
    // closing below stores it as 0.0000.
    auto Preencher = [&](TFrmFecharCaixa& Form) {
        Form.Edit("EditNumeroCaixa")->setText(Caixa);
        Form.Edit("EditDinheiro")->setText("R$ 12.345,67");
        Form.Edit("EditCartao")->setText("1.000,00");
        Form.Edit("EditCheque")->setText("abc");
        Form.show();
    };
    TFrmFecharCaixa Cancelado;
    Preencher(Cancelado);
    // Escape cancels the dialog, leaving the register ABERTO.
    Tecla(Cancelado, Qt::Key_Escape);
    EXPECT_FALSE(Cancelado.Resultado);
    EXPECT_EQ(A.Texto("SELECT STATUS FROM CAIXA"), "ABERTO");

    TFrmFecharCaixa Form;
    Preencher(Form);
    Respostas.Clicar("btnImprimir");
    Tecla(Form, Qt::Key_F5);
    EXPECT_TRUE(Form.Resultado);
    // The gross sale adds cash and card: 12345.67 + 1000.00 = 13345.6700, with the unreadable
    // cheque counted as zero.
    EXPECT_EQ(A.Texto("SELECT STATUS || '|' || VLR_CAIXA_DINHEIRO || '|' || VLR_CAIXA_CHEQUE || "
                      "'|' || VLR_VENDA_BRUTA FROM CAIXA"),
              "FECHADO|12345.6700|0.0000|13345.6700");
    const QString Texto = Comprovante("fechamento_caixa.escpos");
    EXPECT_TRUE(Texto.contains("FECHAMENTO DE CAIXA"));
    // The label is padded to 54 characters, so the match also checks that the amount starts in its
    // column.
    EXPECT_TRUE(Texto.contains(QString(" Dinheiro").leftJustified(54) + "12.345,67"))
        << Texto.toStdString();

    TFrmFecharCaixa DeNovo;
    Preencher(DeNovo);
    // A second closing of the same register is refused with a notice, and Resultado stays false.
    Tecla(DeNovo, Qt::Key_F5);
    EXPECT_FALSE(DeNovo.Resultado);
    EXPECT_EQ(UltimoAviso(), "Atenção|Este caixa já está fechado.");
}
