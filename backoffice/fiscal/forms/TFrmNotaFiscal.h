// Lista das NF-e da empresa.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Lista das NF-e da empresa. Por ora mostra só o título.
class TFrmNotaFiscal : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmNotaFiscal(QWidget* Dono = nullptr);
};
