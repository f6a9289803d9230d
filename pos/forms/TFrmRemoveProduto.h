// A remoção de um item da venda pelo código de barras lido.
#pragma once

#include "pos/forms/TDialogoPDV.h"

#include <memory>

class QLineEdit;
class TConsulta;
namespace Ui {
class TFrmRemoveProduto;
}

/// Enter procura nos itens da venda (FQueryItem) a primeira linha com o código de barras lido e
/// fecha: encontrada, com OK e a linha atual de FQueryItem nela (a tela a remove devolvendo o
/// estoque, como no cancelamento pelo número); não encontrada, com " Produto não encontrado ".
/// Esc fecha.
class TFrmRemoveProduto : public TDialogoPDV
{
    Q_OBJECT
public:
    explicit TFrmRemoveProduto(QWidget* Dono = nullptr);
    ~TFrmRemoveProduto() override;

    QLineEdit* EdtProduto() const;
    void RemoverItem();
    bool FormKeyDown(QKeyEvent& Tecla);

    TConsulta* FQueryItem = nullptr;

private:
    std::unique_ptr<Ui::TFrmRemoveProduto> FUi;
};

extern TFrmRemoveProduto* FrmRemoveProduto;
