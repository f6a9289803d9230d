// A tela de abertura, mostrada enquanto o programa se prepara.
#pragma once

#include <QWidget>

#include <memory>

class QLabel;
namespace Ui {
class TFrmSplash;
}

/// Janela sem borda de 650 x 245, centralizada, com a barra de título que mostra o andamento da
/// partida. Fechar a libera; ao ser destruída esvazia FrmSplash.
class TFrmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmSplash(QWidget* Pai = nullptr);
    ~TFrmSplash() override;

    /// O rótulo da barra de título, onde aparece o passo da partida.
    QLabel* LblBarraTitulo() const;

private:
    std::unique_ptr<Ui::TFrmSplash> FUi;
};

/// A tela de abertura enquanto existe.
extern TFrmSplash* FrmSplash;
