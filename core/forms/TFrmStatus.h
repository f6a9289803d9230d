// A janela de status das operações demoradas, e as rotinas que a mostram e fecham.
#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;
class TFrmFrameBarraTop;
namespace Ui {
class TFrmStatus;
}

/// Janela sem borda de 800 x 100, preta, centralizada: título, mensagem e barra de progresso.
/// Há uma só, na global FrmStatus; quem informa progresso ajusta pgbStatus por ela.
class TFrmStatus : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmStatus(QWidget* Pai = nullptr);
    ~TFrmStatus() override;

    TFrmFrameBarraTop* FrmFrameBarraTop1() const;
    QLabel* lblStatus() const;
    QProgressBar* pgbStatus() const;

    /// Põe a janela no centro da área de trabalho da tela.
    void Centralizar();

private:
    std::unique_ptr<Ui::TFrmStatus> FUi;
};

/// A janela de status enquanto existe.
extern TFrmStatus* FrmStatus;

/// Mostrar: cria a janela se falta, põe título e mensagem, esconde a barra de progresso, mostra
/// e traz à frente. Não mostrar: esconde a janela, que fica para a próxima vez.
/// Processa os eventos pendentes antes de voltar, também quando algo falha.
void ExibirStatus(const QString& Titulo, const QString& Mensagem, bool Mostrar);
/// Como ExibirStatus, mas processa os eventos também antes; mostrar zera o mínimo da barra (sem
/// mexer na sua visibilidade); não mostrar fecha e libera a janela, e a próxima será nova.
void ExibirStatusProgresso(const QString& Titulo, const QString& Mensagem, bool Mostrar);
