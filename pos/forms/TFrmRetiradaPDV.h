// Sangria do caixa do balcão: o dinheiro sai do caixa aberto para um banco ou cofre.
#pragma once

#include "pos/caixa/TCaixaPDV.h"

#include <QDialog>
#include <QString>

#include <memory>

class QKeyEvent;
class QLineEdit;
namespace Ui {
class TFrmRetiradaPDV;
}

/// Retirada do caixa aberto do operador, confirmada pela senha, com o lançamento espelho no
/// banco ou cofre e o comprovante. O chamador preenche EditID e EditNome; OK depois da
/// operação. F2 conclui, Esc sai. O reforço (TFrmReforcoCaixaPDV) é o gêmeo.
class TFrmRetiradaPDV : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmRetiradaPDV(QWidget* Pai = nullptr);
    ~TFrmRetiradaPDV() override;

    QLineEdit* EditID() const;
    QLineEdit* EditNome() const;
    QLineEdit* EditValor() const;

    void CarregarOperador();
    bool FormKeyDown(QKeyEvent& Tecla);
    void RadioGroup1Click();
    void btnOkClick();
    void btnCancelarClick();

protected:
    TFrmRetiradaPDV(TTipoMovimentoCaixa Tipo, QWidget* Pai);
    void showEvent(QShowEvent* Evento) override;

private:
    std::unique_ptr<Ui::TFrmRetiradaPDV> FUi;
    TTipoMovimentoCaixa FTipo;
    QString FSenha;
};

/// Reforço (suprimento) do caixa aberto: o dinheiro entra de um banco ou cofre.
class TFrmReforcoCaixaPDV : public TFrmRetiradaPDV
{
    Q_OBJECT

public:
    explicit TFrmReforcoCaixaPDV(QWidget* Pai = nullptr);
};
