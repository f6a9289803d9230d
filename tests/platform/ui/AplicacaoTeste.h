// A QApplication única dos testes de telas (plataforma offscreen).
#pragma once

#include <QApplication>

/// Cria na primeira chamada a aplicação do processo de teste e a devolve.
inline QApplication& AplicacaoTeste()
{
    static int Argc = 1;
    static char Nome[] = "orvi-testes";
    static char* Argv[] = {Nome, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication* Aplicacao = new QApplication(Argc, Argv);
    return *Aplicacao;
}
