// A tela de abertura, mostrada enquanto o programa se prepara.
#include "core/forms/TFrmSplash.h"
#include "ui_TFrmSplash.h"

#include "core/forms/TFrmFrameBarraTop.h"
#include "platform/ui/Cores.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

// Set elsewhere to the splash while it exists. The destructor clears it only when it still points
// at the instance being destroyed, so a newer splash stored here is kept.
TFrmSplash* FrmSplash = nullptr;

namespace {

// A marca desenhada da abertura: um quadrado arredondado com o nome do sistema.
QPixmap Marca(int Lado)
{
    // Draws on a transparent square of side Lado: a filled rounded square with a corner radius of
    // one eighth of the side, and "Orvi" in bold white, centered, at one third of the side. For
    // 160 that is a radius of 20 and text 53 pixels tall.
    QPixmap Imagem(Lado, Lado);
    Imagem.fill(Qt::transparent);
    QPainter Pintor(&Imagem);
    Pintor.setRenderHint(QPainter::Antialiasing);
    Pintor.setPen(Qt::NoPen);
    Pintor.setBrush(CorDeTColor(10377728));
    Pintor.drawRoundedRect(QRectF(0, 0, Lado, Lado), Lado / 8.0, Lado / 8.0);
    QFont Fonte(QStringLiteral("Segoe UI"));
    Fonte.setPixelSize(Lado / 3);
    Fonte.setBold(true);
    Pintor.setFont(Fonte);
    Pintor.setPen(Qt::white);
    Pintor.drawText(QRect(0, 0, Lado, Lado), Qt::AlignCenter, QStringLiteral("Orvi"));
    return Imagem;
}

} // namespace

TFrmSplash::TFrmSplash(QWidget* Pai) : QWidget(Pai), FUi(std::make_unique<Ui::TFrmSplash>())
{
    FUi->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Closing the window deletes it, which runs the destructor and empties FrmSplash.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(650, 245);
    PintarFundo(*this, Qt::white);
    FUi->Image1->setPixmap(Marca(160));
    // Centers on the full geometry of the primary screen. With no primary screen the window stays
    // where Qt places it.
    if (QScreen* Tela = QGuiApplication::primaryScreen()) {
        QRect Area(QPoint(), size());
        Area.moveCenter(Tela->geometry().center());
        move(Area.topLeft());
    }
}

TFrmSplash::~TFrmSplash()
{
    if (FrmSplash == this)
        FrmSplash = nullptr;
}

QLabel* TFrmSplash::LblBarraTitulo() const
{
    return FUi->FrmFrameBarraTop1->LblBarraTitulo();
}
