// Relatório de contas a receber.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Relatório de contas a receber. Por ora mostra só o título.
class TFrmRelCtaReceber : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmRelCtaReceber(QWidget* Dono = nullptr);
};
