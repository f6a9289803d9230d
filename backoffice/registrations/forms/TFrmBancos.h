// Cadastro de bancos.
#pragma once

#include "core/forms/TFrmBaseGrud.h"

/// Cadastro de bancos. Por ora mostra só o título.
class TFrmBancos : public TFrmBaseGrud
{
    Q_OBJECT

public:
    explicit TFrmBancos(QWidget* Dono = nullptr);
};
