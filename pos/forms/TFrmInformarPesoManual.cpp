// O peso de um produto de balança digitado pelo operador.
#include "pos/forms/TFrmInformarPesoManual.h"
#include "ui_TFrmInformarPesoManual.h"

#include "core/forms/TFrmFrameBarraTop.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/util/Formatos.h"

#include <QKeyEvent>

// Global handle, cleared by the destructor only while it still points to this instance.
TFrmInformarPesoManual* FrmInformarPesoManual = nullptr;

TFrmInformarPesoManual::TFrmInformarPesoManual(QWidget* Dono)
    : TDialogoPDV(Dono), FUi(std::make_unique<Ui::TFrmInformarPesoManual>())
{
    FUi->setupUi(this);
    FrmInformarPesoManual = this;
    FUi->FrmFrameBarraTop1->LblBarraTitulo()->setText(QStringLiteral("Peso do Produto"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    PintarBarraBotoes(*FUi->pnBotoes);
    LigarProtegido(FUi->btnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    LigarProtegido(FUi->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // Focus starts in the weight field.
    FFocoInicial = FUi->EditPeso;
    RegistrarTeclas([this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmInformarPesoManual::~TFrmInformarPesoManual()
{
    if (FrmInformarPesoManual == this)
        FrmInformarPesoManual = nullptr;
}

QLineEdit* TFrmInformarPesoManual::EditPeso() const
{
    return FUi->EditPeso;
}

bool TFrmInformarPesoManual::FormKeyDown(QKeyEvent& Tecla)
{
    // Enter, Return and F5 accept, and Esc rejects. Every other key goes through the character
    // filter below.
    switch (Tecla.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F5:
        accept();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        break;
    }
    // Só dígitos, vírgula e ponto chegam ao campo (Backspace e as teclas de edição não têm
    // texto imprimível).
    const QString Texto = Tecla.text();
    // Ctrl and Alt combinations pass through, so shortcuts such as copy and paste still reach the
    // field.
    if (Tecla.modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    // Returning true swallows the key. For example, "a" is dropped, while "7", "," or "." reach
    // the field.
    if (!Texto.isEmpty() && Texto.at(0).isPrint())
        return !(Texto.at(0).isDigit() || Texto == QLatin1String(",") ||
                 Texto == QLatin1String("."));
    return false;
}

double TFrmInformarPesoManual::Peso() const
{
    bool Ok = false;
    const double Valor = LerNumero(FUi->EditPeso->text(), &Ok);
    // Any text that LerNumero cannot parse yields 0.
    return Ok ? Valor : 0;
}
