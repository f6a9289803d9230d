// Lista dos pedidos de venda.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Lista dos pedidos de venda. Por ora mostra só o título.
class TFrmPedidoVendas : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmPedidoVendas(QWidget* Dono = nullptr);
};
