// Configuração da empresa e do terminal.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Configuração da empresa e do terminal. Por ora mostra só o título.
class TFrmConfigEmpresa : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmConfigEmpresa(QWidget* Dono = nullptr);
};
