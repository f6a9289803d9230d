// O valor de uma forma de pagamento, pedido pela tela de pagamento.
#include "pos/forms/TFrmRecebimento.h"
#include "ui_TFrmRecebimento.h"

#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmFrameBarraTop.h"
#include "platform/ui/Cores.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/util/Formatos.h"

#include <QKeyEvent>

// Asks for the amount paid with one payment method. The field opens holding a formatted zero,
// already selected. Enter, Return or F5 run btnOkClick, and Esc rejects. btnOkClick accepts only a
// parsed value above zero, stores it in FVRecebido for the caller and rewrites the field. The
// global FrmRecebimento points at the most recently built instance.
TFrmRecebimento* FrmRecebimento = nullptr;

TFrmRecebimento::TFrmRecebimento(QWidget* Dono)
    : TDialogoPDV(Dono), FUi(std::make_unique<Ui::TFrmRecebimento>())
{
    FUi->setupUi(this);
    FrmRecebimento = this;
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(275, 200);
    PintarFundo(*this, Qt::white);
    FUi->FrmFrameBarraTop1->LblBarraTitulo()->setText(QStringLiteral("Informe valor"));
    // Because the field starts at zero, confirming without typing fails the above-zero check in
    // btnOkClick.
    FUi->EditValor->setText(FormatarValor(Currency(), 2));
    PintarBarraBotoes(*FUi->pnBotoes);
    LigarProtegido(FUi->btnOk, &QPushButton::clicked, this, &TFrmRecebimento::btnOkClick);
    LigarProtegido(FUi->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    RegistrarTeclas([this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmRecebimento::~TFrmRecebimento()
{
    // The global is cleared only if it still points here, so destroying an older dialog does not
    // null a newer one.
    if (FrmRecebimento == this)
        FrmRecebimento = nullptr;
}

QLabel* TFrmRecebimento::lblTipoPagamento() const
{
    return FUi->lblTipoPagamento;
}

QLineEdit* TFrmRecebimento::EditValor() const
{
    return FUi->EditValor;
}

void TFrmRecebimento::showEvent(QShowEvent* Evento)
{
    TDialogoPDV::showEvent(Evento);
    // Focus and select-all on every show let the first keystroke replace the old value.
    FUi->EditValor->setFocus();
    FUi->EditValor->selectAll();
}

bool TFrmRecebimento::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F5:
        btnOkClick();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

void TFrmRecebimento::btnOkClick()
{
    bool Ok = false;
    Currency Valor = LerValor(FUi->EditValor->text(), &Ok);
    // Text that does not parse (for example "abc") and a zero or negative amount (for example
    // "0,00") both give the same warning and keep the dialog open.
    if (!Ok || Valor <= Currency()) {
        InformacaoSistema(QStringLiteral("Nenhum valor informado."), QString());
        FUi->EditValor->setFocus();
        FUi->EditValor->selectAll();
        return;
    }
    FVRecebido = Valor;
    // The field is rewritten with two decimals, so it shows the amount exactly as it was read.
    FUi->EditValor->setText(FormatarValor(Valor, 2));
    accept();
}
