// Movimento do cofre.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Movimento do cofre. Por ora mostra só o título.
class TFrmCofre : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmCofre(QWidget* Dono = nullptr);
};
