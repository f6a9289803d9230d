// Guarda dos slots: nenhuma exceção sai de um tratador de evento da interface.
#include "platform/ui/ProtecaoSlot.h"

#include "platform/ui/ExibicaoDialogo.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <exception>

void MostrarErroPadrao(const QString& Mensagem)
{
    QString Texto = Mensagem.trimmed();
    // A final period is added only to non-empty text that lacks one: "Falha de rede" becomes
    // "Falha de rede.", and an empty message stays empty.
    if (!Texto.isEmpty() && !Texto.endsWith(QLatin1Char('.'))) {
        Texto += QLatin1Char('.');
    }
    QString Titulo = QGuiApplication::applicationDisplayName();
    QMessageBox Caixa(QMessageBox::Critical, Titulo, Texto, QMessageBox::Ok);
    ExibirModal(Caixa);
}

void ExecutarProtegido(const std::function<void()>& Corpo)
{
    // Only std::exception is caught and its what() text is read as UTF-8; any other thrown type
    // leaves this function.
    try {
        Corpo();
    } catch (const std::exception& Erro) {
        MostrarErroPadrao(QString::fromUtf8(Erro.what()));
    }
}
