// Cadastro das tabelas de preços.
#pragma once

#include "core/forms/TFrmBaseGrud.h"

/// Cadastro das tabelas de preços. Por ora mostra só o título.
class TFrmTabelaPreco : public TFrmBaseGrud
{
    Q_OBJECT

public:
    explicit TFrmTabelaPreco(QWidget* Dono = nullptr);
};
