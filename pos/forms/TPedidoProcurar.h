// A procura do pedido de venda a importar no PDV.
#pragma once

#include "pos/forms/TDialogoPDV.h"
#include "platform/db/TConsulta.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QTableView;
class TModeloConsulta;
namespace Ui {
class TPedidoProcurar;
}

/// Lista os pedidos de venda em aberto, do mais novo ao mais antigo, filtrados pelo campo
/// escolhido (pedido, cliente, data ou data de entrega). Enter escolhe a linha atual (Codigo) e
/// fecha com OK; Esc cancela.
class TPedidoProcurar : public TDialogoPDV
{
    Q_OBJECT
public:
    explicit TPedidoProcurar(QWidget* Dono = nullptr);
    ~TPedidoProcurar() override;

    QComboBox* cbxCampo() const;
    QLineEdit* edtProcurar() const;
    QTableView* grdPedidos() const;

    void Pesquisar();
    bool FormKeyDown(QKeyEvent& Tecla);

    TConsulta QryPedidos;
    int Codigo = 0;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    std::unique_ptr<Ui::TPedidoProcurar> FUi;
    TModeloConsulta* FModelo = nullptr;
};
