// Cadastro das contas correntes.
#pragma once

#include "core/forms/TFrmBaseGrud.h"

/// Cadastro das contas correntes. Por ora mostra só o título.
class TFrmContaCorrente : public TFrmBaseGrud
{
    Q_OBJECT

public:
    explicit TFrmContaCorrente(QWidget* Dono = nullptr);
};
