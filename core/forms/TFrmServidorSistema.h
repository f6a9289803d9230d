// Configuração da conexão com o servidor do banco.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Configuração da conexão com o servidor do banco. Por ora mostra só o título.
class TFrmServidorSistema : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmServidorSistema(QWidget* Dono = nullptr);
};
