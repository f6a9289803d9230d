// Cadastro dos subgrupos de produtos.
#pragma once

#include "core/forms/TFrmBaseGrud.h"

/// Cadastro dos subgrupos de produtos. Por ora mostra só o título.
class TFrmCadSubGrupo : public TFrmBaseGrud
{
    Q_OBJECT

public:
    explicit TFrmCadSubGrupo(QWidget* Dono = nullptr);
};
