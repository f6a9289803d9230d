// O peso de um produto de balança digitado pelo operador.
#pragma once

#include "pos/forms/TDialogoPDV.h"

#include <memory>

class QLineEdit;
namespace Ui {
class TFrmInformarPesoManual;
}

/// Pede o peso (dígitos, vírgula e ponto; outros caracteres são descartados). Enter ou F5
/// confirmam; Esc cancela. Sem borda, centralizado na tela.
class TFrmInformarPesoManual : public TDialogoPDV
{
    Q_OBJECT
public:
    explicit TFrmInformarPesoManual(QWidget* Dono = nullptr);
    ~TFrmInformarPesoManual() override;

    QLineEdit* EditPeso() const;
    bool FormKeyDown(QKeyEvent& Tecla);
    /// O peso digitado (0 quando não é número).
    double Peso() const;

private:
    std::unique_ptr<Ui::TFrmInformarPesoManual> FUi;
};

extern TFrmInformarPesoManual* FrmInformarPesoManual;
