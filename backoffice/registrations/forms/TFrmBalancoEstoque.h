// Balanço (contagem) de estoque.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Balanço (contagem) de estoque. Por ora mostra só o título.
class TFrmBalancoEstoque : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmBalancoEstoque(QWidget* Dono = nullptr);
};
