// Etiquetas dos volumes de uma nota.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Etiquetas dos volumes de uma nota. Por ora mostra só o título.
class TFrmEtiquetaCaixa : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmEtiquetaCaixa(QWidget* Dono = nullptr);
};
