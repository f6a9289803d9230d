// O número do item a cancelar na venda.
#include "pos/forms/TFrmExcluirItem.h"
#include "ui_TFrmExcluirItem.h"

#include "core/forms/TFrmFrameBarraTop.h"
#include "platform/ui/ProtecaoSlot.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

// Cleared by the destructor only while it still points to this instance.
TFrmExcluirItem* FrmExcluirItem = nullptr;

TFrmExcluirItem::TFrmExcluirItem(QWidget* Dono)
    : TDialogoPDV(Dono), FUi(std::make_unique<Ui::TFrmExcluirItem>())
{
    FUi->setupUi(this);
    FrmExcluirItem = this;
    FUi->FrmFrameBarraTop1->LblBarraTitulo()->setText(QStringLiteral("Deletar Item"));
    // The pattern also accepts an empty field, so confirming can return empty text, and the caller
    // must handle that case.
    FUi->EditNumItem->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    PintarBarraBotoes(*FUi->pnBotoes);
    LigarProtegido(FUi->btnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    LigarProtegido(FUi->btnSair, &QPushButton::clicked, this, &QDialog::reject);
    FFocoInicial = FUi->EditNumItem;
    RegistrarTeclas([this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmExcluirItem::~TFrmExcluirItem()
{
    if (FrmExcluirItem == this)
        FrmExcluirItem = nullptr;
}

QLineEdit* TFrmExcluirItem::EditNumItem() const
{
    return FUi->EditNumItem;
}

bool TFrmExcluirItem::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    // Enter confirms immediately here. In the discount dialog, Enter only moves focus.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F5:
        accept();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}
