// Consulta do registro de uso dos usuários.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Consulta do registro de uso dos usuários. Por ora mostra só o título.
class TFrmUsuarioLog : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmUsuarioLog(QWidget* Dono = nullptr);
};
