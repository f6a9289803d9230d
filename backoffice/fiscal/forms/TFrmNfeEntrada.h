// Entrada das notas de compra.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Entrada das notas de compra. Por ora mostra só o título.
class TFrmNfeEntrada : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmNfeEntrada(QWidget* Dono = nullptr);
};
