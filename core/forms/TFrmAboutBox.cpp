// Janela "Sobre" do programa.
#include "core/forms/TFrmAboutBox.h"

#include <QGuiApplication>

TFrmAboutBox::TFrmAboutBox(QWidget* Dono) : QDialog(Dono)
{
    setWindowTitle(QStringLiteral("Sistema ") + QGuiApplication::applicationDisplayName());
}
