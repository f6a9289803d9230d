// Ponto de entrada do Orvi.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication App(argc, argv);
    QMainWindow Janela;
    Janela.setWindowTitle(QStringLiteral("Orvi"));
    Janela.show();
    return App.exec();
}
