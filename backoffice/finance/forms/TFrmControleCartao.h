// Recebimentos de cartão.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Recebimentos de cartão. Por ora mostra só o título.
class TFrmControleCartao : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmControleCartao(QWidget* Dono = nullptr);
};
