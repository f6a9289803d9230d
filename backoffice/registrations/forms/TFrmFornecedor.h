// Cadastro de fornecedores.
#pragma once

#include "core/forms/TFrmBaseGrud.h"

/// Cadastro de fornecedores. Por ora mostra só o título.
class TFrmFornecedor : public TFrmBaseGrud
{
    Q_OBJECT

public:
    explicit TFrmFornecedor(QWidget* Dono = nullptr);
};
