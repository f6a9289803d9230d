// Cópia de segurança e restauração do banco.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

/// Cópia de segurança e restauração do banco. Por ora mostra só o título.
class TFrmBackup : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmBackup(QWidget* Dono = nullptr);
};
