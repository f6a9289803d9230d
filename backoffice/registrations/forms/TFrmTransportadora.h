// Cadastro de transportadoras.
#pragma once

#include "core/forms/TFrmBaseGrud.h"

/// Cadastro de transportadoras. Por ora mostra só o título.
class TFrmTransportadora : public TFrmBaseGrud
{
    Q_OBJECT

public:
    explicit TFrmTransportadora(QWidget* Dono = nullptr);
};
