// O fechamento da venda: as formas de pagamento, o troco e o que falta receber.
#include "pos/forms/TFrmPgtoPDV.h"
#include "ui_TFrmPgtoPDV.h"

#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmFrameBarraTop.h"
#include "core/ObjetosGlobais.h"
#include "core/TParametros.h"
#include "pos/forms/TFrmPagamentoPIXPDV.h"
#include "pos/forms/TFrmRecebimento.h"
#include "platform/ui/Cores.h"
#include "platform/ui/ExibicaoDialogo.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/util/Formatos.h"

#include <QKeyEvent>

// This global follows the same pattern as the other dialogs: it is set in the constructor and
// cleared in the destructor only while it still points here.
TFrmPgtoPDV* FrmPgtoPDV = nullptr;

namespace {

// Prefixes "R$ " to the value formatted with two decimals.
QString Reais(Currency Valor)
{
    return QStringLiteral("R$ ") + FormatarValor(Valor, 2);
}

} // namespace

TFrmPgtoPDV::TFrmPgtoPDV(QWidget* Dono)
    : TDialogoPDV(Dono), FUi(std::make_unique<Ui::TFrmPgtoPDV>())
{
    FUi->setupUi(this);
    FrmPgtoPDV = this;
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The window is frameless and fixed at 802 by 497 pixels.
    setFixedSize(802, 497);
    PintarFundo(*this, Qt::white);
    FUi->FrmFrameBarraTop1->LblBarraTitulo()->setText(QStringLiteral("Fecharmento da Venda"));
    PintarBarraBotoes(*FUi->pnBotoes);
    LigarProtegido(FUi->btnDinheiro, &QPushButton::clicked, this, &TFrmPgtoPDV::ReceberDinheiro);
    LigarProtegido(FUi->btnPIX, &QPushButton::clicked, this, &TFrmPgtoPDV::btnPIXClick);
    LigarProtegido(FUi->btnOk, &QPushButton::clicked, this, &TFrmPgtoPDV::ConcluirPagamento);
    LigarProtegido(FUi->btnLimpPagamento, &QPushButton::clicked, this,
                   &TFrmPgtoPDV::btnLimpPagamentoClick);
    LigarProtegido(FUi->btnSair, &QPushButton::clicked, this, &TFrmPgtoPDV::btnSairClick);
    // Cartões, crediário e cheque abrem os seus diálogos quando eles existirem; até lá as
    // teclas e os botões não fazem nada.
    setResult(QDialog::Rejected);
    // With the result already set to Rejected, a dialog closed by any route other than accept
    // reports a cancel. LimparValores then zeroes every payment total and fills the labels.
    LimparValores();
    RegistrarTeclas([this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmPgtoPDV::~TFrmPgtoPDV()
{
    if (FrmPgtoPDV == this)
        FrmPgtoPDV = nullptr;
}

QLabel* TFrmPgtoPDV::lblPagar() const
{
    return FUi->lblPagar;
}
QLabel* TFrmPgtoPDV::lblRecebido() const
{
    return FUi->lblRecebido;
}
QLabel* TFrmPgtoPDV::lblDesconto() const
{
    return FUi->lblDesconto;
}
QLabel* TFrmPgtoPDV::lblReceber() const
{
    return FUi->lblReceber;
}
QLabel* TFrmPgtoPDV::lblTroco() const
{
    return FUi->lblTroco;
}
QGroupBox* TFrmPgtoPDV::grpTroco() const
{
    return FUi->grpTroco;
}
QGroupBox* TFrmPgtoPDV::grpDesconto() const
{
    return FUi->grpDesconto;
}
QPlainTextEdit* TFrmPgtoPDV::MemRecebimento() const
{
    return FUi->MemRecebimento;
}

// FormShow runs on every showing, so the sale is reread and the totals are recomputed each time
// the dialog appears.
void TFrmPgtoPDV::showEvent(QShowEvent* Evento)
{
    TDialogoPDV::showEvent(Evento);
    ExecutarProtegido([this] { FormShow(); });
}

void TFrmPgtoPDV::FormShow()
{
    // The OnReabrirVenda callback, if set, runs before FValorVenda is displayed and used in
    // CalcularTotais.
    ReabrirVenda();
    FUi->lblPagar->setText(Reais(FValorVenda));
    CalcularTotais();
    FUi->btnDinheiro->setFocus();
}

// F2, F3, F4, F6, Return and Enter are consumed with no action, so they cannot reach any button.
bool TFrmPgtoPDV::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    case Qt::Key_F1:
        ReceberDinheiro();
        return true;
    case Qt::Key_F5:
        ConcluirPagamento();
        return true;
    case Qt::Key_F7:
        // F7 goes through click() rather than calling btnPIXClick, so it takes the same protected
        // connection as the button.
        FUi->btnPIX->click();
        return true;
    case Qt::Key_F11:
        btnLimpPagamentoClick();
        return true;
    case Qt::Key_Escape:
        btnSairClick();
        return true;
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F6:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

void TFrmPgtoPDV::CalcularTotais()
{
    // FTroco is only assigned when the sale is overpaid, so this reset keeps an earlier change
    // amount from surviving a recount.
    mReceber = FRecebido = FTroco = Currency();
    // Received is the sum of every payment form, rounded to 2 places. For a sale of 100.00 with
    // 30.00 in PIX, mReceber is 70.00 and FTroco is 0. With 120.00 in cash, FTroco is 20.00 and
    // mReceber is clamped to 0.
    FRecebido = ArredondarMeioPar(FDinheiro + FDebito + FCredito + FParcelas + FCheque + FPIX, 2);
    mReceber = FValorVenda - FRecebido;
    if (FRecebido > FValorVenda) {
        FTroco = FRecebido - FValorVenda;
        mReceber = Currency();
    }
    FUi->lblRecebido->setText(Reais(FRecebido));
    FUi->lblReceber->setText(Reais(mReceber));
    FUi->lblTroco->setText(Reais(FTroco));
    FUi->lblDesconto->setText(Reais(FValDesconto));
    // The change and discount boxes are shown only when their values are positive.
    FUi->grpTroco->setVisible(FTroco > Currency());
    FUi->grpDesconto->setVisible(FValDesconto > Currency());

    // O detalhamento: rótulos de 23 caracteres e valores alinhados em 8.
    QStringList Linhas{QString(), QString()};
    // Labels are padded to 23 characters and values to 8, giving 31-character lines that match the
    // 31-dash rule below. rightJustified pads but does not cut longer text.
    const auto Linha = [](const char* Rotulo, Currency Valor) {
        return QString::fromUtf8(Rotulo).rightJustified(23) +
               FormatarValor(Valor, 2).rightJustified(8);
    };
    // The memo starts with two blank lines, then the product total only if positive, then another
    // blank line.
    if (FValorProdutos > Currency())
        Linhas << Linha("Valor Total: ", FValorProdutos);
    Linhas << QString();
    const std::pair<const char*, Currency> Itens[] = {{"Desconto: ", FValDesconto},
                                                      {"Dinheiro: ", FDinheiro},
                                                      {"Cartão de Débito: ", FDebito},
                                                      {"Cartão de Crédito: ", FCredito},
                                                      {"Parcelado (Crediário): ", FParcelas},
                                                      {"Cheque: ", FCheque},
                                                      {"PIX: ", FPIX}};
    // Only non-zero entries are listed, and the discount is listed among the payment forms.
    for (const auto& [Rotulo, Valor] : Itens) {
        if (Valor != Currency())
            Linhas << Linha(Rotulo, Valor);
    }
    if (FRecebido > Currency())
        Linhas << QString(31, QLatin1Char('-'));
    FUi->MemRecebimento->setPlainText(Linhas.join(QLatin1Char('\n')));
}

// Only payments, discount, change and the instalment form text are cleared. FValorVenda and
// FValorProdutos stay, so the recount shows the whole sale as still due.
void TFrmPgtoPDV::LimparValores()
{
    FUi->MemRecebimento->clear();
    FUi->grpTroco->hide();
    FUi->grpDesconto->hide();
    FDinheiro = FDebito = FCredito = FParcelas = mReceber = FRecebido = FTroco = FPIX = FCheque =
        FValDesconto = Currency();
    FFormaPagtoParcela.clear();
    CalcularTotais();
}

Currency TFrmPgtoPDV::InformarValor(const QString& Caption, bool Cartao, Currency Valor,
                                    const QString& Tipo)
{
    // Nothing is asked when nothing remains to receive. Both that case and a cancelled dialog
    // return 0, which callers add as no payment.
    if (mReceber <= Currency()) {
        InformacaoSistema(QStringLiteral("Não há valor a receber."), QString());
        return Currency();
    }
    TFrmRecebimento Dialogo(this);
    Dialogo.lblTipoPagamento()->setText(Caption.trimmed());
    Dialogo.FVReceber = Valor;
    Dialogo.FCartao = Cartao;
    // The type is passed to the dialog only for card payments.
    if (Cartao)
        Dialogo.FTipo = Tipo;
    if (ExibirModal(Dialogo) != QDialog::Accepted)
        return Currency();
    // The typed value is returned unchecked against the amount due. For cash, any excess becomes
    // change in CalcularTotais.
    return Dialogo.FVRecebido;
}

void TFrmPgtoPDV::ReceberDinheiro()
{
    if (FRecebido >= FValorVenda) {
        InformacaoSistema(QStringLiteral("Não há saldo para receber em dinheiro"),
                          QStringLiteral("Recebimento Dinheiro"));
        return;
    }
    // Cash accumulates, so two cash entries add up. The suggested value is the current amount due.
    FDinheiro +=
        InformarValor(QStringLiteral("Dinheiro"), false, mReceber, QStringLiteral("DINHEIRO"));
    CalcularTotais();
}

void TFrmPgtoPDV::btnPIXClick()
{
    // A PIX needs the company's bank account configured. A null FParametros counts as not
    // configured.
    if (!FParametros || FParametros->Empresa.IDBancoPIX <= 0) {
        InformacaoSistema(
            QStringLiteral(
                "Devera selecionar uma conta corrente padrão\rnas configurações da empresa."),
            QStringLiteral("Pagamento PIX"));
        return;
    }
    if (FRecebido >= FValorVenda) {
        InformacaoSistema(QStringLiteral("Não há saldo para receber"),
                          QStringLiteral("Gerar Recebimento PIX"));
        return;
    }
    ReceberPIX();
}

void TFrmPgtoPDV::ReceberPIX()
{
    const Currency Valor = InformarValor(QStringLiteral("Recebimento PIX"), false, mReceber,
                                         QStringLiteral("VALOR PIX"));
    if (Valor <= Currency())
        return;
    // PIX cannot exceed what is due, since it gives no change. With a sale of 100.00 and 40.00
    // received, up to 60.00 is accepted and 70.00 is refused.
    if (Valor > FValorVenda - FRecebido) {
        InformacaoSistema(QStringLiteral("Não há saldo para receber"),
                          QStringLiteral("Gerar Recebimento PIX"));
        return;
    }
    // FParametros is used here without a check; btnPIXClick has already confirmed it is set.
    const QString Informacao =
        FParametros->Empresa.Nome + QStringLiteral(" - NFCe: ") + QString::number(NumeroNotaFiscal);
    // Cada código é do valor pago agora; um segundo PIX soma ao primeiro, e um PIX cancelado
    // não apaga o que já foi confirmado.
    bool Confirmado = false;
    // If the QR code dialog throws, the totals are refreshed before rethrowing, so the labels
    // match the unchanged FPIX.
    try {
        Confirmado = TFrmPagamentoPIXPDV::ExibirPagamentoPIX(FIDVenda, Informacao, Valor, this);
    } catch (...) {
        CalcularTotais();
        throw;
    }
    if (Confirmado)
        FPIX += Valor;
    CalcularTotais();
    // This runs whether or not the PIX was confirmed. It closes with OK when nothing is due, and
    // otherwise shows the insufficient-payment notice.
    ConcluirPagamento();
}

void TFrmPgtoPDV::ConcluirPagamento()
{
    CalcularTotais();
    // Overpayment leaves mReceber at 0, so a sale paid with change still concludes.
    if (mReceber > Currency()) {
        InformacaoSistema(QStringLiteral("Valor pago é insuficiente para concluir venda."),
                          QStringLiteral("Conclusão da Venda"));
        return;
    }
    accept();
}

void TFrmPgtoPDV::btnLimpPagamentoClick()
{
    if (PerguntaSistema(QStringLiteral("Pagamento"), QString(),
                        QStringLiteral("Limpar os pagamentos ja realizados?"),
                        QStringLiteral("PERGUNTA"), QStringLiteral("PERGUNTA")))
        LimparPagamentos();
}

// The order is: zero the screen values, run the external routine that erases the stored payments,
// then reread the sale. An exception from the callback propagates and skips the reread.
void TFrmPgtoPDV::LimparPagamentos()
{
    // Todas as formas juntas: os valores da tela, os cartões e títulos da venda e as colunas de
    // pagamento gravadas. Uma falha aparece ao operador (não se finge limpo o que ficou).
    LimparValores();
    if (OnLimparPagamentos)
        OnLimparPagamentos();
    ReabrirVenda();
    CalcularTotais();
}

void TFrmPgtoPDV::btnSairClick()
{
    if (!PerguntaSistema(QStringLiteral("Pagamento"), QString(),
                         QStringLiteral("Deseja Cancelar o pagamento?\rEssa ação irá limpar os "
                                        "pagamentos já realizados"),
                         QStringLiteral("PERGUNTA"), QStringLiteral("PERGUNTA")))
        return;
    // Only std::exception is caught and shown. Even after a failed clear, the sale id is reset and
    // the dialog closes as rejected.
    try {
        LimparPagamentos();
    } catch (const std::exception& Falha) {
        MostrarErroPadrao(QString::fromUtf8(Falha.what()));
    }
    FIDVenda = 0;
    reject();
}

// Does nothing when no callback is set.
void TFrmPgtoPDV::ReabrirVenda()
{
    if (OnReabrirVenda)
        OnReabrirVenda();
}
