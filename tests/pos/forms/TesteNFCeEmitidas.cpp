// As NFC-e emitidas na tela do caixa e os diálogos de cancelamento, inutilização e situação,
// com o módulo de dados das NF-e ligado à SEFAZ local.
#include "tests/pos/forms/BalcaoNFCe.h"

#include "backoffice/fiscal/TdmNFe.h"
#include "core/ObjetosGlobais.h"
#include "core/TParametros.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "platform/db/TConsulta.h"
#include "platform/report/TSaidaRelatorio.h"
#include "platform/ui/ExibicaoDialogo.h"
#include "platform/ui/TRespostasDialogo.h"
#include "pos/RotinasAuxiliares.h"
#include "pos/forms/TFrmInutilizarNFCe.h"
#include "pos/forms/TFrmManutencaoNFCePDV.h"
#include "pos/forms/TFrmNFCeCancelar.h"
#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/TPortasTeste.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// Só os diálogos, sem banco: as respostas dos avisos e perguntas.
class DialogoNFCe : public ::testing::Test
{
protected:
    // Being static, this suite setup is inherited by TelaNFCeEmitidas, so both suites start the
    // test application once before their first test.
    static void SetUpTestSuite() { AplicacaoTeste(); }
    // Answers are queued before the action that opens dialogs and are consumed in the order the
    // dialogs appear; Registros afterwards returns what each dialog showed, so Limpar is needed
    // wherever a test checks first() or size().
    TRespostasDialogo Respostas;
};

class TelaNFCeEmitidas : public DialogoNFCe
{
protected:
    /// Abre a tela (fora da tela) para a venda da lógica do balcão.
    void Abrir(TBalcaoNFCe& N)
    {
        // The form reads the sale logic through a borrowed pointer into the counter's own sale
        // object, so Abrir needs the counter already built and its sales already made.
        Tela = std::make_unique<TFrmManutencaoNFCePDV>();
        Tela->FVendaPDV = N.B.A.Venda.get();
        // A reprint on a non-fiscal terminal only records the sale code here, so the test can
        // check which sale was asked for without a printer.
        Tela->OnCupomNaoFiscal = [this](int Venda) { Cupons << Venda; };
        // WA_DontShowOnScreen lets show() and isVisible() behave as for a real window without one
        // appearing, and processEvents runs the events queued by showing before the test reads the
        // grid.
        Tela->setAttribute(Qt::WA_DontShowOnScreen);
        Tela->show();
        QCoreApplication::processEvents();
    }
    /// A linha da venda na grade passa a ser a atual.
    void Selecionar(int Venda)
    {
        TConsulta& Q = Tela->QryNFe();
        // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
        // after a failed lookup.
        ASSERT_TRUE(Q.Localizar(QStringLiteral("CODIGO"), Venda));
        // The row found by Localizar becomes the grid's current index at column 0, which is the
        // row the buttons act on.
        Tela->DBGrid1()->setCurrentIndex(Tela->DBGrid1()->model()->index(Q.Linha(), 0));
    }
    QStringList Avisos() const
    {
        QStringList Lista;
        // Both kinds of warning are collected in display order, each flattened with '|', so tests
        // can match text in any label and look at last() for the latest one.
        for (const auto& R : Respostas.Registros())
            if (R.Classe == QLatin1String("TFrmAvisoSistema") ||
                R.Classe == QLatin1String("QMessageBox"))
                Lista << R.Textos.join(QLatin1Char('|'));
        return Lista;
    }
    QList<int> Listadas() const
    {
        QList<int> Codigos;
        TConsulta& Q = Tela->QryNFe();
        // This walk leaves the query cursor past the last row; Selecionar locates again by code,
        // so a test can list and then select.
        for (Q.Primeiro(); !Q.Eof(); Q.Proximo())
            Codigos << Q.Campo(QStringLiteral("CODIGO")).AsInteger();
        return Codigos;
    }
    void Clicar(const char* Botao)
    {
        // click() emits the signal synchronously, so every dialog the handler opens uses up its
        // queued answers before Clicar returns.
        Tela->findChild<QPushButton*>(QString::fromLatin1(Botao))->click();
    }

    std::unique_ptr<TFrmManutencaoNFCePDV> Tela;
    QList<int> Cupons;
};

} // namespace

TEST_F(DialogoNFCe, JustificativaDe14CaracteresRecusadaE15Aceita)
{
    TFrmNFCeCancelar Dialogo;
    Dialogo.FIDVenda = QStringLiteral("7");
    Dialogo.FIDNF = QStringLiteral("123");
    Dialogo.FTipoNF = QStringLiteral("NFCE");
    // 14 caracteres (aparados): o aviso e o diálogo continua aberto até o Esc.
    Respostas.Digitar(QStringLiteral("  Quatorze letra  "), {Qt::Key_F5});
    Respostas.Teclar({Qt::Key_Return});
    EXPECT_EQ(ExibirModal(Dialogo), QDialog::Rejected);
    // The note number is padded to six digits, 123 becoming 000123, and NFCE is shown as "NFC-e";
    // the SAT pass below keeps its type as typed.
    EXPECT_EQ(Dialogo.windowTitle(), QStringLiteral("NFC-e Número: 000123 | Cancelar "));
    EXPECT_EQ(Dialogo.painelCaracteres()->text(), QStringLiteral(" caracteres: 14"));
    // Exactly two records: the cancel dialog itself and the one warning.
    ASSERT_EQ(Respostas.Registros().size(), 2);
    EXPECT_TRUE(Respostas.Registros(QStringLiteral("TFrmAvisoSistema"))
                    .first()
                    .Textos.join(u'|')
                    .contains(QStringLiteral(
                        "Escreva uma justificativa válida para o cancelamento da NFC-e Número: "
                        "000123.\nO minimo é 15 caracteres.")));
    EXPECT_TRUE(Respostas.Registros(QStringLiteral("TFrmNFCeCancelar")).first().FicouAberto);

    // 15: a pergunta; sim fecha com OK e a justificativa aparada; não fecha cancelando.
    for (const bool Sim : {true, false}) {
        // A fresh dialog for each pass, since the first one kept its rejected state.
        TFrmNFCeCancelar Outro;
        Outro.FIDNF = QStringLiteral("45");
        Outro.FTipoNF = QStringLiteral("SAT");
        Respostas.Limpar();
        // Trimmed, "Quinze letras.." has 6 + 1 + 8 = 15 characters, which passes the minimum;
        // Return answers yes and Escape answers no to the confirmation.
        Respostas.Digitar(QStringLiteral(" Quinze letras.. "), {Qt::Key_F5});
        Respostas.Teclar({Sim ? Qt::Key_Return : Qt::Key_Escape});
        EXPECT_EQ(ExibirModal(Outro), Sim ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_TRUE(Respostas.Registros(QStringLiteral("TFrmAvisoSistema"))
                        .first()
                        .Textos.join(u'|')
                        .contains(QStringLiteral("Tem certeza que deseja CANCELAR?")));
        // The trimmed justification is stored only when the answer was yes.
        EXPECT_EQ(Outro.FJustificativa, Sim ? QStringLiteral("Quinze letras..") : QString());
        EXPECT_EQ(Outro.windowTitle(), QStringLiteral("SAT Número: 000045 | Cancelar "));
    }
}

TEST_F(TelaNFCeEmitidas, TerminalFiscalListaOCaixaDoOperadorEReenviaANotaOffline)
{
    TBalcaoNFCe N;
    const int Autorizada = N.Vender();
    // The second sale is made in contingency, so it is still waiting to be sent.
    const int Offline = N.Vender(true);
    // De outro operador, de outro caixa e ainda aberta: fora da lista.
    N.B.Vender();
    // Three sales that must stay off the list: the open one just made, a copy in the same cash
    // register under user 2, and one in cash register 999.
    N.B.A.Executar(
        QStringLiteral(
            "INSERT INTO VENDAS (EMPRESA, TIPO_NF, STATUS, NFE_TRANSMITIDO, ID_CAIXA, ID_USUARIO) "
            "SELECT 1, 'NFCE', 'TRANSMITIDO', 'SIM', ID_CAIXA, 2 FROM VENDAS WHERE CODIGO = %1;"
            "INSERT INTO VENDAS (EMPRESA, TIPO_NF, STATUS, NFE_TRANSMITIDO, ID_CAIXA, ID_USUARIO) "
            "VALUES (1, 'NFCE', 'TRANSMITIDO', 'SIM', 999, 1)")
            .arg(Autorizada));
    Abrir(N);
    EXPECT_EQ(Tela->windowTitle(), QStringLiteral("Vendas Emitidas (NFC-e)"));
    EXPECT_TRUE(Tela->btnSituacao()->isVisible());
    EXPECT_TRUE(Tela->btnReenviar()->isVisible());
    // Only the two sales of this operator and cash register are listed, the later one first.
    EXPECT_EQ(Listadas(), QList<int>({Offline, Autorizada}));
    EXPECT_EQ(Tela->DBGrid1()->model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("Nota Fiscal"));

    // O reenvio pelo protocolo: 150 (autorizada fora do prazo) é "SIM", também em contingência.
    Selecionar(Offline);
    // Code 150 is recorded as transmitted, the same as 100, even though the note was issued in
    // contingency.
    Clicar("btnReenviar");
    EXPECT_EQ(Avisos(), QStringList());
    EXPECT_EQ(N.Linha(Offline), QStringLiteral("SIM|SAIDA|SIM|150"));
    EXPECT_EQ(N.B.Sefaz.Autorizador.Falhas(), QStringList());
    Selecionar(Offline);
    // Sending the same note a second time is refused with a warning.
    Clicar("btnReenviar");
    ASSERT_EQ(Avisos().size(), 1);
    EXPECT_TRUE(
        Avisos().first().contains(QStringLiteral("Documento já foi enviado para a SEFAZ.")));

    // A situação na autoridade, no diálogo de informações.
    Respostas.Limpar();
    Selecionar(Autorizada);
    // The Escape closes the information dialog that the status query opens.
    Respostas.Teclar({Qt::Key_Escape});
    Clicar("btnSituacao");
    const auto Informacao = Respostas.Registros(QStringLiteral("TFrmInformacaoNFCe"));
    ASSERT_EQ(Informacao.size(), 1);
    EXPECT_TRUE(
        Informacao.first().Textos.join(u'|').contains(QStringLiteral("Código Retorno...: 100")));
    // The engine's note list is empty again after the status query.
    EXPECT_EQ(N.Modulo.DIDuNFe1.NotasFiscais().Count(), 0);

    // O arquivo XML sumiu: o aviso e nada mais.
    Respostas.Limpar();
    // NFE_ARQUIVO holds the path of the stored XML; once it is deleted, the status query stops at
    // the warning and opens no information dialog.
    const QString Arquivo = N.B.A.Coluna(QStringLiteral("NFE_ARQUIVO"), Autorizada).toString();
    ASSERT_TRUE(QFile::remove(Arquivo));
    Clicar("btnSituacao");
    EXPECT_EQ(Avisos().size(), 1);
    EXPECT_TRUE(
        Avisos().first().contains(QStringLiteral("Arquivo XML não foi encontrado.\n") + Arquivo));
    EXPECT_TRUE(Respostas.Registros(QStringLiteral("TFrmInformacaoNFCe")).isEmpty());
}

TEST_F(TelaNFCeEmitidas, CancelamentoRegistradoCom135Ou155EOutraRespostaNaoMudaAVenda)
{
    TBalcaoNFCe N;
    const int Vendas[] = {N.Vender(), N.Vender()};
    // Each sale gets an unpaid cheque and an unpaid debit-card entry, so the check after
    // cancelling shows both being removed.
    for (const int Venda : Vendas)
        N.B.A.Executar(
            QStringLiteral(
                "INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, ESPECIE, TIPO, QUITADO) VALUES "
                "(1, %1, 'CHEQUE', 'RECEBER', 'NAO');"
                "INSERT INTO FIN_CARTAO (EMPRESA, IDVENDA, ESPECIE, TIPO, QUITADO) VALUES "
                "(1, %1, 'CARTAO DEBITO', 'RECEBER', 'NAO')")
                .arg(Venda));
    // The account set here comes back after the return code in RetornoCancelamento, as in "135|9".
    FParametros->PlanoContas.VendasCancelada = 9;
    Abrir(N);
    for (const int Venda : Vendas) {
        const bool ForaDePrazo = Venda == Vendas[1];
        // The first sale is cancelled in time (135) and the second out of time (155); both must
        // leave the same row behind.
        N.B.Sefaz.Autorizador.CancelamentoForaDePrazo = ForaDePrazo;
        Respostas.Limpar();
        Selecionar(Venda);
        // Queued in order: the justification confirmed with F5, Return for "yes", and Escape for
        // the information dialog.
        Respostas.Digitar(QStringLiteral("Cliente desistiu da compra"), {Qt::Key_F5});
        Respostas.Teclar({Qt::Key_Return});
        Respostas.Teclar({Qt::Key_Escape});
        Clicar("btnCancelar");
        EXPECT_EQ(N.B.Sefaz.Autorizador.Falhas(), QStringList());
        EXPECT_EQ(N.Linha(Venda), QStringLiteral("CANCELADO|CANCELADO|SIM|3"));
        EXPECT_EQ(N.RetornoCancelamento(Venda),
                  QStringLiteral("%1|9").arg(ForaDePrazo ? 155 : 135));
        EXPECT_EQ(N.ContasDaVenda(Venda), 0);
        EXPECT_EQ(Respostas.Registros(QStringLiteral("TFrmInformacaoNFCe")).size(), 1);
        EXPECT_TRUE(Avisos().last().contains(QStringLiteral("Venda cancelada com sucesso.")));
    }
    EXPECT_EQ(N.B.A.Saldo(1), 100);

    // Cancelada de novo na tela: a recusa, nenhum envio.
    const int Pedidos = N.B.Sefaz.Autorizador.Payloads().size();
    Respostas.Limpar();
    Selecionar(Vendas[0]);
    Clicar("btnCancelar");
    EXPECT_TRUE(Avisos().last().contains(QStringLiteral("Documento fiscal já foi cancelado.")));
    EXPECT_EQ(N.B.Sefaz.Autorizador.Payloads().size(), Pedidos);

    // A venda volta a parecer autorizada: a autoridade responde 573 e a venda fica como está.
    N.B.A.Executar(QStringLiteral("UPDATE VENDAS SET OPERACAO = 'SAIDA', STATUS = 'TRANSMITIDO', "
                                  "NFE_SITUACAOCODIGO = '100' WHERE CODIGO = %1")
                       .arg(Vendas[0]));
    const QString Antes = N.Linha(Vendas[0]);
    Respostas.Limpar();
    Selecionar(Vendas[0]);
    Respostas.Digitar(QStringLiteral("Cliente desistiu da compra"), {Qt::Key_F5});
    Respostas.Teclar({Qt::Key_Return});
    Clicar("btnCancelar");
    EXPECT_TRUE(Avisos().last().contains(QStringLiteral("Código:573")))
        << Avisos().join("\n").toStdString();
    EXPECT_EQ(N.Linha(Vendas[0]), Antes);

    // A autoridade não responde a tempo: o erro do motor, e a venda fica como está.
    N.Modulo.DIDuNFe1.Configuracoes().WebServices().SetTimeOut(1000);
    N.B.Sefaz.Autorizador.Defeito = TDefeitoResposta::Atraso;
    N.B.Sefaz.Autorizador.AtrasoMs = 3000;
    Respostas.Limpar();
    Selecionar(Vendas[0]);
    Respostas.Digitar(QStringLiteral("Cliente desistiu da compra"), {Qt::Key_F5});
    Respostas.Teclar({Qt::Key_Return});
    Clicar("btnCancelar");
    EXPECT_TRUE(Avisos().last().contains(QStringLiteral("Connection Time Out")))
        << Avisos().join("\n").toStdString();
    EXPECT_EQ(N.Linha(Vendas[0]), Antes);
}

TEST_F(TelaNFCeEmitidas, ReimpressaoDoDANFCeCanceladoPeloDANFCeDeRelatorio)
{
    TBalcaoNFCe N;
    const int Venda = N.Vender();
    N.B.A.Executar(
        QStringLiteral("UPDATE VENDAS SET STATUS = 'CANCELADO' WHERE CODIGO = %1").arg(Venda));
    QStringList Textos;
    // The report viewer is replaced by a collector of each item's text on each page, so the DANFCe
    // is read back without being shown.
    TSaidaRelatorio::DefinirVisualizacao([&Textos](TDocumentoRelatorio& Documento) {
        for (const auto& P : Documento.Paginas)
            for (const auto& Item : P.Itens)
                Textos << Item.Conteudo;
    });
    Abrir(N);
    Selecionar(Venda);
    Clicar("btnReimprimir");
    // The default viewer is restored before the assertions, so later tests are not left with this
    // collector.
    TSaidaRelatorio::DefinirVisualizacao({});
    EXPECT_EQ(Avisos(), QStringList());
    EXPECT_TRUE(Textos.contains(QStringLiteral("DOCUMENTO CANCELADO")))
        << Textos.join("\n").toStdString();
    EXPECT_EQ(Tela->mLogRegistro,
              QStringLiteral("Imprimiu DANFE da Nota Fiscal Eletrônica %1")
                  .arg(N.B.A.Coluna(QStringLiteral("NUMERO_NOTAFISCAL"), Venda).toInt()));
    // After the reprint, the engine's DANFE is again the module's NF-e report.
    EXPECT_EQ(N.Modulo.DIDuNFe1.DANFE(), N.Modulo.DANFENFe());
}

TEST_F(TelaNFCeEmitidas, TerminalNaoFiscalReimprimeOComprovanteECancelaAVenda)
{
    TBalcaoNFCe N(false);
    // The payment step pays 100.00 in cash with the change worked out from the sale total, and
    // returning true lets ConcluirVenda go on without the payment screen.
    N.B.A.Pagamento = [](TPagamentoPDV& P) {
        P.Recebido = P.Dinheiro = Currency(100);
        P.Troco = P.Recebido - P.ValorVenda;
        return true;
    };
    const int Venda = N.B.Vender();
    ASSERT_TRUE(N.B.A.Venda->ConcluirVenda()) << N.B.A.Mensagens.join("\n").toStdString();
    Abrir(N);
    EXPECT_EQ(Tela->windowTitle(), QStringLiteral("Vendas Emitidas (PDV)"));
    // On a non-fiscal terminal the status and resend buttons are hidden.
    EXPECT_FALSE(Tela->btnSituacao()->isVisible());
    EXPECT_FALSE(Tela->btnReenviar()->isVisible());
    EXPECT_EQ(Listadas(), QList<int>({Venda}));
    QStringList Titulos;
    for (int C = 0; C < Tela->DBGrid1()->model()->columnCount(); ++C)
        Titulos << Tela->DBGrid1()->model()->headerData(C, Qt::Horizontal).toString();
    EXPECT_EQ(Titulos, QStringList({"Data", "Venda", "Tipo", "Qtd Produtos", "Valor Total"}));

    Selecionar(Venda);
    Clicar("btnReimprimir");
    EXPECT_EQ(Cupons, QList<int>({Venda}));

    // Return answers "yes" to the cancel question, whose sale number is padded to six digits.
    Respostas.Teclar({Qt::Key_Return});
    Clicar("btnCancelar");
    EXPECT_TRUE(Respostas.Registros().first().Textos.join(u'|').contains(
        QStringLiteral("Deseja cancelar a venda %1 ?").arg(Venda, 6, 10, QLatin1Char('0'))));
    EXPECT_EQ(N.B.A.Texto(QStringLiteral("SELECT OPERACAO || '|' || NFE_SITUACAOSEFAZ || '|' || "
                                         "IIF(CANCELAMENTO_DATA IS NULL, 'SEM DATA', 'COM DATA') "
                                         "FROM VENDAS WHERE CODIGO = %1")
                              .arg(Venda)),
              QStringLiteral("CANCELADO|CANCELADO|COM DATA"));
    EXPECT_TRUE(Avisos().last().contains(QStringLiteral("Venda cancelada com sucesso.")));
    EXPECT_EQ(N.B.A.Saldo(1), 100);
    // The cancelled sale is still listed after cancelling.
    EXPECT_EQ(Listadas(), QList<int>({Venda}));
}

TEST_F(TelaNFCeEmitidas, InutilizacaoPeloDialogo)
{
    TBalcaoNFCe N;
    // The certificates are loaded before the dialog sends the inutilization request.
    N.Modulo.SetCertificados();
    TFrmInutilizarNFCe Dialogo;
    Dialogo.edtAno()->setText(QStringLiteral("26"));
    Dialogo.edtModelo()->setText(QStringLiteral("65"));
    Dialogo.edtSerie()->setText(QStringLiteral("1"));
    Dialogo.edtNumInicial()->setText(QStringLiteral("30"));
    Dialogo.edtNumFinal()->setText(QStringLiteral("31"));
    Dialogo.edtJustificativa()->setText(QStringLiteral("Quatorze letra"));
    // The click on OK is queued before the dialog opens; the same dialog is shown again below with
    // a longer justification.
    Respostas.Clicar(QStringLiteral("btnOk"));
    ExibirModal(Dialogo);
    EXPECT_TRUE(Avisos().last().contains(
        QStringLiteral("Justificativa de Inutilização deve ter mais de 15 caracteres!")));
    // The 14-character justification is refused before anything reaches the authority.
    EXPECT_TRUE(N.B.Sefaz.Autorizador.Payloads().isEmpty());

    Dialogo.edtJustificativa()->setText(QStringLiteral("QUEBRA DE SEQUÊNCIA DE NUMERAÇÃO"));
    Respostas.Clicar(QStringLiteral("btnOk"));
    ExibirModal(Dialogo);
    EXPECT_TRUE(Avisos().last().contains(QStringLiteral("Inutilizado com sucesso!")))
        << Avisos().join("\n").toStdString();
    EXPECT_EQ(N.B.Sefaz.Autorizador.Falhas(), QStringList());
    // Each number in the range 30 to 31 gets its own row marked 'I', so the count is 2.
    EXPECT_EQ(N.B.A.Contar(QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE NUMERO_NOTAFISCAL "
                                          "IN (30, 31) AND NFE_SITUACAOCODIGO = 'I' AND "
                                          "MODELO = '65'")),
              2);
}
