// Cadastro do plano de contas.
#pragma once

#include "core/forms/TFrmBaseGrud.h"

/// Cadastro do plano de contas. Por ora mostra só o título.
class TFrmPlanoContas : public TFrmBaseGrud
{
    Q_OBJECT

public:
    explicit TFrmPlanoContas(QWidget* Dono = nullptr);
};
