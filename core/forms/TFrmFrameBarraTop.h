// A barra de título embutida no topo de várias telas.
#pragma once

#include <QWidget>

#include <memory>

class QLabel;
namespace Ui {
class TFrmFrameBarraTop;
}

/// Faixa de 35 pixels na cor da barra de título, com o título da tela centralizado em branco.
class TFrmFrameBarraTop : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmFrameBarraTop(QWidget* Pai = nullptr);
    ~TFrmFrameBarraTop() override;

    /// O rótulo onde a tela põe o seu título.
    QLabel* LblBarraTitulo() const;

private:
    std::unique_ptr<Ui::TFrmFrameBarraTop> FUi;
};
