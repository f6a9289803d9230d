// O desconto de um item da venda, em percentual ou em valor.
#pragma once

#include "pos/forms/TDialogoPDV.h"
#include "platform/util/Currency.h"

#include <memory>

class QLineEdit;
namespace Ui {
class TFrmDescontoVenda;
}

/// Desconto do item: o operador digita o percentual (até 100) ou o valor (até FReceber) e o
/// outro campo é calculado ao sair do campo. F5 confirma; Esc cancela; Enter passa ao próximo
/// controle. Um item de total zero não recebe desconto (o percentual fica zero).
class TFrmDescontoVenda : public TDialogoPDV
{
    Q_OBJECT
public:
    explicit TFrmDescontoVenda(QWidget* Dono = nullptr);
    ~TFrmDescontoVenda() override;

    QLineEdit* EditDesconto() const;
    QLineEdit* EditDescontoValor() const;

    /// O percentual do campo EditDesconto (0 quando vazio ou inválido).
    Currency Percentual() const;
    void DefinirPercentual(Currency Valor);

    void FormShow();
    bool FormKeyDown(QKeyEvent& Tecla);
    /// Saída dos campos depois de digitar neles; falso quando o valor foi recusado.
    bool EditDescontoExit();
    bool EditDescontoValorExit();
    void CalcularValorDesconto();
    void CalcularPercentualDesconto();
    void btnConfirmarClick();

    Currency FReceber;
    bool FEditValor = false;
    bool FEditPercent = false;

protected:
    void showEvent(QShowEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    std::unique_ptr<Ui::TFrmDescontoVenda> FUi;
    bool FValidando = false;
};

extern TFrmDescontoVenda* FrmDescontoVenda;
