// O número do item a cancelar na venda.
#pragma once

#include "pos/forms/TDialogoPDV.h"

#include <memory>

class QLineEdit;
namespace Ui {
class TFrmExcluirItem;
}

/// Pede o número do item (só dígitos). Enter ou F5 confirmam; Esc cancela.
class TFrmExcluirItem : public TDialogoPDV
{
    Q_OBJECT
public:
    explicit TFrmExcluirItem(QWidget* Dono = nullptr);
    ~TFrmExcluirItem() override;

    QLineEdit* EditNumItem() const;
    bool FormKeyDown(QKeyEvent& Tecla);

private:
    std::unique_ptr<Ui::TFrmExcluirItem> FUi;
};

extern TFrmExcluirItem* FrmExcluirItem;
