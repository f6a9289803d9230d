// A notificação passageira (toast) que se fecha sozinha.
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

/// Onde a notificação aparece na área de trabalho da tela.
enum TPopupPosition
{
    ppBottomRight = 0,
    ppTopRight = 1,
    ppTopLeft = 2,
    ppBottomLeft = 3
};

/// Janela sem borda, sempre por cima, semitransparente, com uma mensagem em branco e negrito;
/// fecha-se (e se libera) quando o temporizador vence. Construída em código, sem layout desenhado.
class TPopupNotification : public QWidget
{
    Q_OBJECT
public:
    explicit TPopupNotification(QWidget* Pai = nullptr);

    /// Cria, posiciona e mostra uma notificação de AMessage por ADuration milissegundos, com
    /// um quarto da largura e um décimo da altura da área de trabalho. Devolve a notificação,
    /// que se libera sozinha (o ponteiro fica nulo); uma falha a destrói e chega ao chamador.
    static QPointer<TPopupNotification> ShowPopup(const QString& AMessage, TPopupPosition APosition,
                                                  const QColor& ABackgroundColor, int ADuration);

    /// Canto superior esquerdo de uma notificação do tamanho dado na área de trabalho.
    static QPoint Posicao(const QRect& AreaTrabalho, const QSize& Tamanho,
                          TPopupPosition APosition);

    QLabel* FLabelMessage = nullptr;
    QTimer* FTimer = nullptr;
};
