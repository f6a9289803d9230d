// O único caminho dos diálogos modais compartilhados, que os testes podem responder.
#include "platform/ui/ExibicaoDialogo.h"

#include "platform/ui/TRespostasDialogo.h"

#include <QDialog>

int ExibirModal(QDialog& Dialogo)
{
    if (TRespostasDialogo* Respostas = TRespostasDialogo::Instalado()) {
        return Respostas->Responder(Dialogo);
    }
    return Dialogo.exec();
}

void RegistrarExibicao(QWidget& Janela, const QString& Classe)
{
    if (TRespostasDialogo* Respostas = TRespostasDialogo::Instalado()) {
        Respostas->Registrar(Janela, Classe);
    }
}
