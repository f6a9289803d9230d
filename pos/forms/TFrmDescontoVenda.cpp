// O desconto de um item da venda, em percentual ou em valor.
#include "pos/forms/TFrmDescontoVenda.h"
#include "ui_TFrmDescontoVenda.h"

#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmFrameBarraTop.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/util/Formatos.h"

#include <QKeyEvent>
#include <QScopedValueRollback>

// Set by the constructor and cleared by the destructor only while it still points to this
// instance, so destroying an older dialog never clears a newer one.
TFrmDescontoVenda* FrmDescontoVenda = nullptr;

namespace {

// Serves as the 100% cap and as the factor that converts between a percentage and a money value.
const Currency Cem(100);

// Empty or unparsable text becomes Currency() instead of what LerValor returned, so a blank field
// counts as zero in the limit checks and in the calculations.
Currency LerCampo(const QLineEdit& Campo)
{
    bool Ok = false;
    const Currency Valor = LerValor(Campo.text(), &Ok);
    return Ok ? Valor : Currency();
}

} // namespace

TFrmDescontoVenda::TFrmDescontoVenda(QWidget* Dono)
    : TDialogoPDV(Dono), FUi(std::make_unique<Ui::TFrmDescontoVenda>())
{
    FUi->setupUi(this);
    FrmDescontoVenda = this;
    FUi->FrmFrameBarraTop1->LblBarraTitulo()->setText(QStringLiteral("Desconto"));
    PintarBarraBotoes(*FUi->pnBotoes);
    FUi->EditDesconto->installEventFilter(this);
    FUi->EditDescontoValor->installEventFilter(this);
    // textEdited fires only when the user types, not on setText, so filling a computed value does
    // not change these flags. After any typing, exactly one flag is true: the field typed in last.
    connect(FUi->EditDesconto, &QLineEdit::textEdited, this, [this] {
        FEditPercent = true;
        FEditValor = false;
    });
    connect(FUi->EditDescontoValor, &QLineEdit::textEdited, this, [this] {
        FEditValor = true;
        FEditPercent = false;
    });
    LigarProtegido(FUi->btnConfirmar, &QPushButton::clicked, this,
                   &TFrmDescontoVenda::btnConfirmarClick);
    LigarProtegido(FUi->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    RegistrarTeclas([this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmDescontoVenda::~TFrmDescontoVenda()
{
    if (FrmDescontoVenda == this)
        FrmDescontoVenda = nullptr;
}

QLineEdit* TFrmDescontoVenda::EditDesconto() const
{
    return FUi->EditDesconto;
}

QLineEdit* TFrmDescontoVenda::EditDescontoValor() const
{
    return FUi->EditDescontoValor;
}

Currency TFrmDescontoVenda::Percentual() const
{
    return LerCampo(*FUi->EditDesconto);
}

void TFrmDescontoVenda::DefinirPercentual(Currency Valor)
{
    FUi->EditDesconto->setText(FormatarValor(Valor, 2));
}

void TFrmDescontoVenda::showEvent(QShowEvent* Evento)
{
    TDialogoPDV::showEvent(Evento);
    FormShow();
}

void TFrmDescontoVenda::FormShow()
{
    FUi->lblReceber->setText(QStringLiteral("A Receber: R$ ") + FormatarValor(FReceber, 2));
    FUi->EditDesconto->setFocus();
    FUi->EditDesconto->selectAll();
}

bool TFrmDescontoVenda::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // Só a saída para outro controle da tela conta (não a troca de janela nem o fechamento).
    const auto Saida = [&] {
        const Qt::FocusReason Motivo = static_cast<QFocusEvent*>(Evento)->reason();
        return isVisible() && Motivo != Qt::ActiveWindowFocusReason &&
               Motivo != Qt::PopupFocusReason;
    };
    // FValidando blocks re-entry. The exit handlers show a message and call setFocus, and both
    // produce further FocusOut events.
    if (Evento->type() == QEvent::FocusOut && !FValidando && Saida()) {
        ExecutarProtegido([&] {
            if (Objeto == FUi->EditDesconto)
                EditDescontoExit();
            else if (Objeto == FUi->EditDescontoValor)
                EditDescontoValorExit();
        });
    }
    return TDialogoPDV::eventFilter(Objeto, Evento);
}

bool TFrmDescontoVenda::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    case Qt::Key_F5:
        btnConfirmarClick();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Moving focus raises FocusOut on the current field, which runs the same validation as
        // leaving it with the mouse.
        focusNextChild();
        return true;
    default:
        return false;
    }
}

bool TFrmDescontoVenda::EditDescontoExit()
{
    // Only the field typed in last is validated. After typing a value, leaving the percentage
    // field does not overwrite that value.
    if (!FEditPercent)
        return true;
    // The rollback restores FValidando on every return path, including the early return after a
    // refusal.
    QScopedValueRollback Guarda(FValidando, true);
    // For example, typing 150 shows the limit message, clears the field and puts focus back in it.
    // Exactly 100 is accepted.
    if (Percentual() > Cem) {
        InformacaoSistema(QStringLiteral("Limite é 100%"), QString());
        FUi->EditDesconto->clear();
        FUi->EditDesconto->setFocus();
        return false;
    }
    CalcularValorDesconto();
    return true;
}

bool TFrmDescontoVenda::EditDescontoValorExit()
{
    if (!FEditValor)
        return true;
    QScopedValueRollback Guarda(FValidando, true);
    // A value equal to FReceber is accepted and gives a discount of 100%.
    if (LerCampo(*FUi->EditDescontoValor) > FReceber) {
        InformacaoSistema(QStringLiteral("Limite é R$ ") + FormatarValor(FReceber, 2), QString());
        FUi->EditDescontoValor->clear();
        FUi->EditDescontoValor->setFocus();
        return false;
    }
    CalcularPercentualDesconto();
    return true;
}

void TFrmDescontoVenda::CalcularValorDesconto()
{
    // For example, FReceber 33.33 at 10% gives 3.333, rounded to 3.33 before it is shown.
    const Currency Valor = ArredondarMeioPar(FReceber * Percentual() / Cem, 2);
    FUi->EditDescontoValor->setText(FormatarValor(Valor, 2));
}

void TFrmDescontoVenda::CalcularPercentualDesconto()
{
    // Sobre um total zero não há desconto (nem divisão por zero).
    Currency Percentual;
    // For example, FReceber 80.00 with a value of 10.00 gives 10 × 100 / 80 = 12.50%.
    if (FReceber > Currency())
        Percentual = ArredondarMeioPar(LerCampo(*FUi->EditDescontoValor) * Cem / FReceber, 2);
    DefinirPercentual(Percentual);
}

void TFrmDescontoVenda::btnConfirmarClick()
{
    // O campo em que se digitou por último vale, mesmo sem ter saído dele.
    if (!(FEditPercent ? EditDescontoExit() : EditDescontoValorExit()))
        return;
    // A zero total always confirms with 0%, whatever was typed.
    if (FReceber <= Currency())
        DefinirPercentual(Currency());
    accept();
}
