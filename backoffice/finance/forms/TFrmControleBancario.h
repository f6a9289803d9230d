// Saldo e extrato das contas correntes.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Saldo e extrato das contas correntes. Por ora mostra só o título.
class TFrmControleBancario : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmControleBancario(QWidget* Dono = nullptr);
};
