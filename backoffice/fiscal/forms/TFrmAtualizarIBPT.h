// Atualização da tabela do IBPT.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Atualização da tabela do IBPT. Por ora mostra só o título.
class TFrmAtualizarIBPT : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmAtualizarIBPT(QWidget* Dono = nullptr);
};
