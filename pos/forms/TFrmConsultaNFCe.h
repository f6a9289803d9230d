// Lista das NFC-e e vendas do PDV emitidas.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Lista das NFC-e e vendas do PDV emitidas. Por ora mostra só o título.
class TFrmConsultaNFCe : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmConsultaNFCe(QWidget* Dono = nullptr);
};
