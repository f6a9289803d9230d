// O diálogo das parcelas de um pagamento em cartão de débito ou crédito.
#pragma once

#include "pos/forms/TDialogoPDV.h"
#include "pos/pagamentos/TParcelasCartaoPDV.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QTableView;
class QTabWidget;
class TModeloConsulta;
class TModeloEdicaoPDV;
namespace Ui {
class TFrmGerarParcelaCartao;
}

/// Escolhe a forma de pagamento do cartão, a bandeira e o NSU, gera as parcelas (F3), deixa
/// mudar as datas de crédito e grava (F5); F11 apaga a fatura atual, Esc sai sem parcelas
/// pendentes. Quem chama lê FValorDebito e FValorCredito.
class TFrmGerarParcelaCartao : public TDialogoPDV, public TParcelasCartaoPDV
{
    Q_OBJECT
public:
    explicit TFrmGerarParcelaCartao(TModuloPDV& Modulo, QWidget* Dono = nullptr);
    ~TFrmGerarParcelaCartao() override;

    QComboBox* LbFormaPagamento() const;
    QComboBox* LbBandeira() const;
    QLineEdit* EditNSU() const;
    QTableView* grdFatura() const;
    QTableView* grdParcelas() const;
    QTabWidget* pgcParcelas() const;

    void FormShow();
    bool FormKeyDown(QKeyEvent& Tecla);
    void btnParcelarClick();
    void btnGravarClick();
    void btnExcluirClick();
    void btnSairClick();
    void done(int Resultado) override;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    std::unique_ptr<Ui::TFrmGerarParcelaCartao> FUi;
    TModeloConsulta* FModeloFatura = nullptr;
    TModeloEdicaoPDV* FModeloParcelas = nullptr;
};

extern TFrmGerarParcelaCartao* FrmGerarParcelaCartao;
