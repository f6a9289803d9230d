// Geração do arquivo do Sintegra.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Geração do arquivo do Sintegra. Por ora mostra só o título.
class TFrmSintegra : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmSintegra(QWidget* Dono = nullptr);
};
