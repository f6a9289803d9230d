// O valor de uma forma de pagamento, pedido pela tela de pagamento.
#pragma once

#include "pos/forms/TDialogoPDV.h"
#include "platform/util/Currency.h"

#include <QString>

#include <memory>

class QLabel;
class QLineEdit;
namespace Ui {
class TFrmRecebimento;
}

/// Pede um valor maior que zero. Enter, F5 ou "F5 - Confirmar" confirmam (FVRecebido); Esc ou
/// "Sair (Esc)" cancelam.
class TFrmRecebimento : public TDialogoPDV
{
    Q_OBJECT
public:
    explicit TFrmRecebimento(QWidget* Dono = nullptr);
    ~TFrmRecebimento() override;

    QLabel* lblTipoPagamento() const;
    QLineEdit* EditValor() const;

    bool FormKeyDown(QKeyEvent& Tecla);
    void btnOkClick();

    bool FCartao = false;
    QString FTipo;
    Currency FVReceber;
    Currency FVRecebido;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    std::unique_ptr<Ui::TFrmRecebimento> FUi;
};

extern TFrmRecebimento* FrmRecebimento;
