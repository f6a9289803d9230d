// Cadastro dos grupos de produtos.
#pragma once

#include "core/forms/TFrmBaseGrud.h"

/// Cadastro dos grupos de produtos. Por ora mostra só o título.
class TFrmCadGrupos : public TFrmBaseGrud
{
    Q_OBJECT

public:
    explicit TFrmCadGrupos(QWidget* Dono = nullptr);
};
