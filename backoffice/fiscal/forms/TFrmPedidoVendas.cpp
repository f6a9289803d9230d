// Lista dos pedidos de venda.
#include "backoffice/fiscal/forms/TFrmPedidoVendas.h"

TFrmPedidoVendas::TFrmPedidoVendas(QWidget* Dono) : TFrmBaseHeranca(Dono)
{
    setWindowTitle(QStringLiteral("Cadastro de Pedido Venda"));
}
