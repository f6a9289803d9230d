// Contas a pagar.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Contas a pagar. Por ora mostra só o título.
class TFrmContaPagar : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmContaPagar(QWidget* Dono = nullptr);
};
