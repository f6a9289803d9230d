// Demonstrativos de vendas e resultado.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Demonstrativos de vendas e resultado. Por ora mostra só o título.
class TFrmDemonstrativos : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmDemonstrativos(QWidget* Dono = nullptr);
};
