// Cadastro de colaboradores e vendedores.
#pragma once

#include "core/forms/TFrmBaseGrud.h"

/// Cadastro de colaboradores e vendedores. Por ora mostra só o título.
class TFrmColaborador : public TFrmBaseGrud
{
    Q_OBJECT

public:
    explicit TFrmColaborador(QWidget* Dono = nullptr);
};
