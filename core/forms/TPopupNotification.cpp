// A notificação passageira (toast) que se fecha sozinha.
#include "core/forms/TPopupNotification.h"

#include "platform/ui/Cores.h"
#include "platform/ui/ExibicaoDialogo.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

TPopupNotification::TPopupNotification(QWidget* Pai)
    : QWidget(Pai, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // Closing deletes the widget, so the timer's timeout both hides and frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Showing the popup does not take focus from the window the user is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Opacity 220/255, about 0.86.
    setWindowOpacity(220.0 / 255.0);
    PintarFundo(*this, CorDeTColor(COR_INFORMACAO));

    FLabelMessage = new QLabel(this);
    FLabelMessage->setObjectName(QStringLiteral("FLabelMessage"));
    FLabelMessage->setAlignment(Qt::AlignCenter);
    FLabelMessage->setTextFormat(Qt::PlainText);
    // With the Ignored policy, the message length never resizes the window; ShowPopup sets the
    // size from the screen.
    FLabelMessage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    QFont Fonte(QStringLiteral("Segoe UI"), 11);
    Fonte.setBold(true);
    FLabelMessage->setFont(Fonte);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(FLabelMessage);

    FTimer = new QTimer(this);
    // Default 2 s; ShowPopup replaces it with ADuration.
    FTimer->setInterval(2000);
    connect(FTimer, &QTimer::timeout, this, &QWidget::close);
}

QPoint TPopupNotification::Posicao(const QRect& Area, const QSize& Tamanho,
                                   TPopupPosition APosition)
{
    // Example: area 0,0,1920x1040 and popup 480x104 give Direita = 1920-480-20 = 1420 and Abaixo =
    // 1040-104-20 = 916.
    const int Direita = Area.x() + Area.width() - Tamanho.width() - 20;
    const int Abaixo = Area.y() + Area.height() - Tamanho.height() - 20;
    switch (APosition) {
    case ppTopRight:
        return {Direita, Area.y() + 130};
    case ppTopLeft:
        return {Area.x() + 20, Area.y() + 60};
    case ppBottomLeft:
        return {Area.x() + 20, Abaixo};
    case ppBottomRight:
    // Any value outside the four known ones falls back to bottom right.
    default:
        return {Direita, Abaixo};
    }
}

QPointer<TPopupNotification> TPopupNotification::ShowPopup(const QString& AMessage,
                                                           TPopupPosition APosition,
                                                           const QColor& ABackgroundColor,
                                                           int ADuration)
{
    // Held by unique_ptr until shown, so an exception in the setup steps destroys it instead of
    // leaking it.
    auto Popup = std::make_unique<TPopupNotification>();
    Popup->FLabelMessage->setText(AMessage);
    PintarFonte(*Popup->FLabelMessage, Qt::white);
    PintarFundo(*Popup, ABackgroundColor);
    // Fallback area when there is no primary screen; it yields a 200x60 popup.
    QRect Area(0, 0, 800, 600);
    if (QScreen* Tela = QGuiApplication::primaryScreen()) {
        Area = Tela->availableGeometry();
    }
    Popup->resize(Area.width() / 4, Area.height() / 10);
    Popup->move(Posicao(Area, Popup->size(), APosition));
    Popup->FTimer->setInterval(ADuration);
    Popup->FTimer->start();
    Popup->show();
    RegistrarExibicao(*Popup, QStringLiteral("TPopupNotification"));
    QPointer<TPopupNotification> Mostrada = Popup.release();
    // Processing pending events lets the popup paint now, even if the caller then blocks.
    QCoreApplication::processEvents();
    return Mostrada;
}
