// Ponto de entrada do Orvi.
#include "core/AppConstantes.h"
#include "core/ObjetosGlobais.h"
#include "core/TInfFile.h"
#include "core/TSistema.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication App(argc, argv);
    InicializarPastas();
    try {
        CriarObjetosGlobais();
        if (!QFileInfo::exists(FSistema->ArquivoCFG()))
            FInfFile->GravarINI();
        FInfFile->CarregarINI();
    } catch (const std::exception& E) {
        QMessageBox::critical(nullptr, QStringLiteral("Orvi"),
                              QStringLiteral("Erro na inicialização do sistema: %1")
                                  .arg(QString::fromUtf8(E.what())));
        return 1;
    }
    QMainWindow Janela;
    Janela.setWindowTitle(QStringLiteral("Bem vindo(a) ao Orvi"));
    Janela.showMaximized();
    return App.exec();
}
