// O painel da primeira aba da janela principal.
#pragma once

#include <QWidget>

/// O painel, encaixado pela janela principal na aba "Dashboard" e nunca fechado. Fora do
/// registro de telas. Por ora mostra só o título.
class TFrmDashboard : public QWidget
{
    Q_OBJECT

public:
    explicit TFrmDashboard(QWidget* Dono = nullptr);

    /// Refaz os gráficos com as consultas do módulo de dados do painel; a janela principal
    /// chama sempre que a aba do painel fica ativa. Os gráficos ainda não existem: nada faz.
    void AtualizarGrafico();
};
