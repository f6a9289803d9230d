// As caixas de mensagem padrão (um botão OK), com o nome do usuário à frente.
#include "core/forms/CaixasMensagem.h"

#include "core/ObjetosGlobais.h"
#include "core/RotinasGerais.h"
#include "core/TUsuario.h"
#include "platform/ui/ExibicaoDialogo.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

void Mostrar(QMessageBox::Icon Icone, const QString& Titulo, const QString& Texto)
{
    // Only an OK button, so the caller gets no answer back.
    QMessageBox Caixa(Icone, Titulo, Texto, QMessageBox::Ok);
    ExibirModal(Caixa);
}

} // namespace

QString ComNomeUsuario(const QString& Mensagem)
{
    // With no global user, or a name that EstaVazio treats as empty, the message is shown as it
    // is. For example, user ANA and "Salvo" give "ANA, ", then CR LF, then "Salvo".
    const QString Nome = FUsuario ? FUsuario->Nome() : QString();
    if (EstaVazio(Nome)) {
        return Mensagem;
    }
    return Nome + QStringLiteral(", \r\n") + Mensagem;
}

void MsgAtencao(const QString& Mensagem)
{
    Mostrar(QMessageBox::Warning, QStringLiteral("Atenção"), ComNomeUsuario(Mensagem));
}

void MsgAlerta(const QString& Mensagem)
{
    Mostrar(QMessageBox::Warning, QStringLiteral("Mensagem"), ComNomeUsuario(Mensagem));
}

void MsgInformacao(const QString& Mensagem)
{
    Mostrar(QMessageBox::Information, QStringLiteral("Informação"), ComNomeUsuario(Mensagem));
}

void MsgErro(const QString& Mensagem)
{
    // Errors skip ComNomeUsuario, so they never carry the user's name.
    Mostrar(QMessageBox::Critical, QStringLiteral("[Problema]"), Mensagem);
}

bool PerguntarSimNao(const QString& Titulo, const QString& Texto)
{
    QMessageBox Caixa(QMessageBox::Question, Titulo, Texto);
    QPushButton* Sim = Caixa.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    Caixa.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    Caixa.setDefaultButton(Sim);
    ExibirModal(Caixa);
    // Any way of closing other than "Sim" leaves clickedButton different from Sim, so the answer
    // is false.
    return Caixa.clickedButton() == Sim;
}
