// Cadastro de produtos.
#pragma once

#include "core/forms/TFrmBaseGrud.h"

/// Cadastro de produtos. Por ora mostra só o título.
class TFrmProdutos : public TFrmBaseGrud
{
    Q_OBJECT

public:
    explicit TFrmProdutos(QWidget* Dono = nullptr);
};
