// O documento (CPF ou CNPJ) do cliente da venda.
#include "pos/forms/TFrmCPFCNPJ.h"
#include "ui_TFrmCPFCNPJ.h"

#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmFrameBarraTop.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/util/Validadores.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

// Asks for the sale customer's document and closes with OK only when it is empty, zero, or a CPF
// or CNPJ that passes validation. The field accepts digits only. Enter, F5 and the confirm button
// run the validation, and Esc or the exit button reject.
TFrmCPFCNPJ* FrmCPFCNPJ = nullptr;

TFrmCPFCNPJ::TFrmCPFCNPJ(QWidget* Dono)
    : TDialogoPDV(Dono), FUi(std::make_unique<Ui::TFrmCPFCNPJ>())
{
    FUi->setupUi(this);
    FrmCPFCNPJ = this;
    FUi->FrmFrameBarraTop1->LblBarraTitulo()->setText(QStringLiteral("Informar CPF/CNPJ"));
    // The validator allows any number of digits, including none; length is checked later in
    // ValidarDocumento.
    FUi->EditDocumento->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    PintarBarraBotoes(*FUi->pnBotoes);
    LigarProtegido(FUi->btnConfirmar, &QPushButton::clicked, this, &TFrmCPFCNPJ::ValidarDocumento);
    LigarProtegido(FUi->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // FFocoInicial appears to name the widget that gets focus first, here the document field.
    FFocoInicial = FUi->EditDocumento;
    RegistrarTeclas([this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmCPFCNPJ::~TFrmCPFCNPJ()
{
    if (FrmCPFCNPJ == this)
        FrmCPFCNPJ = nullptr;
}

QLineEdit* TFrmCPFCNPJ::EditDocumento() const
{
    return FUi->EditDocumento;
}

bool TFrmCPFCNPJ::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F5:
        ValidarDocumento();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

void TFrmCPFCNPJ::ValidarDocumento()
{
    QString Documento = FUi->EditDocumento->text().trimmed();
    bool Ok = false;
    // The number is parsed only to detect an all-zero entry. A 14-digit CNPJ still fits in a
    // qlonglong.
    const qlonglong Numero = Documento.toLongLong(&Ok);
    // A failed parse (empty text) or a zero value such as "0000" clears the field, so the dialog
    // then accepts with no document.
    if (!Ok || Numero == 0) {
        FUi->EditDocumento->clear();
        Documento.clear();
    }
    if (Documento.isEmpty()) {
        accept();
        return;
    }
    // Lengths other than 11 (CPF) or 14 (CNPJ) are rejected before any check digit is examined;
    // for example, 12 digits shows the "not CPF or CNPJ" message and leaves the dialog open.
    if (Documento.size() != 11 && Documento.size() != 14) {
        InformacaoSistema(QStringLiteral("Documento informado não é CPF ou CNPJ."),
                          QStringLiteral("Informar Documento."));
        return;
    }
    // A non-empty result from ValidarCPF is taken as a failure.
    if (Documento.size() == 11 && !ValidarCPF(Documento).isEmpty()) {
        InformacaoSistema(QStringLiteral("CPF inválido."), QStringLiteral("Informar CPF."));
        return;
    }
    // ValidarCNPJ follows the same rule: a non-empty return means the CNPJ is invalid.
    if (Documento.size() == 14 && !ValidarCNPJ(Documento).isEmpty()) {
        InformacaoSistema(QStringLiteral("CNPJ inválido."), QStringLiteral("Informar CNPJ."));
        return;
    }
    accept();
}
