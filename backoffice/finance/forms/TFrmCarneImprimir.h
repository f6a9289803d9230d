// Impressão de carnês.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Impressão de carnês. Por ora mostra só o título.
class TFrmCarneImprimir : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmCarneImprimir(QWidget* Dono = nullptr);
};
