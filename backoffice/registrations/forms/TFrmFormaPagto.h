// Cadastro das formas de pagamento.
#pragma once

#include "core/forms/TFrmBaseGrud.h"

/// Cadastro das formas de pagamento. Por ora mostra só o título.
class TFrmFormaPagto : public TFrmBaseGrud
{
    Q_OBJECT

public:
    explicit TFrmFormaPagto(QWidget* Dono = nullptr);
};
