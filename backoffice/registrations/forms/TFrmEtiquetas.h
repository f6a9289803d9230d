// Impressão de etiquetas de produtos.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Impressão de etiquetas de produtos. Por ora mostra só o título.
class TFrmEtiquetas : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmEtiquetas(QWidget* Dono = nullptr);
};
