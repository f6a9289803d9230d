// Caixas da empresa e seus movimentos.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Caixas da empresa e seus movimentos. Por ora mostra só o título.
class TFrmCaixa : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmCaixa(QWidget* Dono = nullptr);
};
