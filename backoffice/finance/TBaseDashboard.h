// Módulo de dados do painel: as consultas que o painel resume.
#pragma once

#include <QObject>

/// O módulo de dados do painel, criado pela janela principal na partida, com ela como dona.
/// As consultas do painel ainda não existem.
class TBaseDashboard : public QObject
{
    Q_OBJECT

public:
    explicit TBaseDashboard(QObject* Dono = nullptr);
};
