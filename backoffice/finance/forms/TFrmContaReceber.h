// Contas a receber por cliente.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Contas a receber por cliente. Por ora mostra só o título.
class TFrmContaReceber : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmContaReceber(QWidget* Dono = nullptr);
};
