// O diálogo das parcelas do crediário da venda.
#pragma once

#include "pos/forms/TDialogoPDV.h"
#include "pos/pagamentos/TParcelasCrediarioPDV.h"

#include <memory>

class QLineEdit;
class QTableView;
class TModeloEdicaoPDV;
namespace Ui {
class TFrmGeraParcelasPDV;
}

/// O cliente e a forma de pagamento da venda, as parcelas geradas (F3) e ajustadas na grade,
/// gravadas (F5) ou apagadas (F11). Quem chama lê FValorParcelas e EditNomeFormaPagto.
class TFrmGeraParcelasPDV : public TDialogoPDV, public TParcelasCrediarioPDV
{
    Q_OBJECT
public:
    explicit TFrmGeraParcelasPDV(TModuloPDV& Modulo, QWidget* Dono = nullptr);
    ~TFrmGeraParcelasPDV() override;

    QLineEdit* EditCliente() const;
    QLineEdit* EditNomeCliente() const;
    QLineEdit* EditPagamento() const;
    QLineEdit* EditNomeFormaPagto() const;
    QTableView* grdParcelas() const;

    void FormShow();
    bool FormKeyDown(QKeyEvent& Tecla);
    void EditClienteExit();
    void EditPagamentoExit();
    /// F8 ou "...": a pesquisa de clientes ativos ou das formas de crediário e boleto.
    void ProcurarCliente();
    void ProcurarFormaPagto();
    void btnGerarParcelasClick();
    void btnGravarClick();
    void btnExcluirClick();
    void btnSairClick();
    void done(int Resultado) override;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    void MostrarNomes();
    std::unique_ptr<Ui::TFrmGeraParcelasPDV> FUi;
    TModeloEdicaoPDV* FModelo = nullptr;
};

extern TFrmGeraParcelasPDV* FrmGeraParcelasPDV;
