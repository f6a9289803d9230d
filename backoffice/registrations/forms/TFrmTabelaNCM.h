// Cadastro da tabela NCM.
#pragma once

#include "core/forms/TFrmBaseGrud.h"

/// Cadastro da tabela NCM. Por ora mostra só o título.
class TFrmTabelaNCM : public TFrmBaseGrud
{
    Q_OBJECT

public:
    explicit TFrmTabelaNCM(QWidget* Dono = nullptr);
};
