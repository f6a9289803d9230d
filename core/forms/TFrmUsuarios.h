// Cadastro dos usuários e das suas permissões.
#pragma once

#include "core/forms/TFrmBaseGrud.h"

/// Cadastro dos usuários e das suas permissões. Por ora mostra só o título.
class TFrmUsuarios : public TFrmBaseGrud
{
    Q_OBJECT

public:
    explicit TFrmUsuarios(QWidget* Dono = nullptr);
};
