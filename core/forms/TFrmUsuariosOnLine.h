// Lista dos usuários conectados.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Lista dos usuários conectados. Por ora mostra só o título.
class TFrmUsuariosOnLine : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmUsuariosOnLine(QWidget* Dono = nullptr);
};
