// Cadastro de clientes.
#pragma once

#include "core/forms/TFrmBaseGrud.h"

/// Cadastro de clientes. Por ora mostra só o título.
class TFrmClientes : public TFrmBaseGrud
{
    Q_OBJECT

public:
    explicit TFrmClientes(QWidget* Dono = nullptr);
};
