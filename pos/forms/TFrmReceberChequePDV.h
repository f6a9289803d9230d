// O diálogo dos cheques que pagam a venda.
#pragma once

#include "pos/forms/TDialogoPDV.h"
#include "pos/pagamentos/TChequesVendaPDV.h"

#include <memory>

class QLabel;
class QLineEdit;
class QTableView;
class TModeloEdicaoPDV;
namespace Ui {
class TFrmReceberChequePDV;
}

/// O cliente da venda e uma linha por cheque, gravada ao sair da linha; Insert ou seta para
/// baixo na última linha abrem um cheque novo, Ctrl+Delete apaga o atual, F5 grava e fecha, Esc
/// sai. Quem chama lê FValorCheques.
class TFrmReceberChequePDV : public TDialogoPDV, public TChequesVendaPDV
{
    Q_OBJECT
public:
    explicit TFrmReceberChequePDV(TModuloPDV& Modulo, QWidget* Dono = nullptr);
    ~TFrmReceberChequePDV() override;

    QLineEdit* EditCliente() const;
    QLineEdit* EditNomeCliente() const;
    QLabel* lblTotais() const;
    QTableView* grdCheques() const;

    void FormShow();
    bool FormKeyDown(QKeyEvent& Tecla);
    void EditClienteExit();
    void btnGravarClick();
    void btnSairClick();
    void done(int Resultado) override;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    void MostrarTotais();
    /// A célula da grade na linha atual da consulta.
    void MostrarLinhaAtual();
    std::unique_ptr<Ui::TFrmReceberChequePDV> FUi;
    TModeloEdicaoPDV* FModelo = nullptr;
};

extern TFrmReceberChequePDV* FrmReceberChequePDV;
