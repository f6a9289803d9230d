// A consulta de preço: o primeiro produto que começa pelo texto passado ou digitado.
#pragma once

#include "pos/forms/TDialogoPDV.h"
#include "platform/db/TConsulta.h"

#include <memory>

class QLabel;
class QLineEdit;
namespace Ui {
class TFrmBuscaPreco;
}

/// A cada mudança do campo (em maiúsculas) mostra código, descrição e preço do primeiro produto
/// ativo cuja descrição, referência ou código de barras começa pelo texto. Del limpa; Esc fecha.
class TFrmBuscaPreco : public TDialogoPDV
{
    Q_OBJECT
public:
    explicit TFrmBuscaPreco(QWidget* Dono = nullptr);
    ~TFrmBuscaPreco() override;

    QLineEdit* EdtProduto() const;
    QLabel* lblCodigo() const;
    QLabel* LblPreco() const;

    void EdtProdutoChange();
    void LimparProduto();
    bool FormKeyDown(QKeyEvent& Tecla);

    TConsulta qryProduto;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    std::unique_ptr<Ui::TFrmBuscaPreco> FUi;
};

extern TFrmBuscaPreco* FrmBuscaPreco;

/// Faz o campo passar o que se digita para maiúsculas, mantendo o cursor.
void CampoMaiusculas(QLineEdit& Campo);
