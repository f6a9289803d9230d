// Respostas roteirizadas dos diálogos compartilhados, para os testes.
#include "platform/ui/TRespostasDialogo.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

TRespostasDialogo*& Atual()
{
    // Holds the instance in use now; constructors and destructors swap it.
    static TRespostasDialogo* Instancia = nullptr;
    return Instancia;
}

void EnviarTecla(QDialog& Dialogo, int Tecla, const QString& Texto = {})
{
    // Keys go to the focused control, or else to the dialog itself. The pointer tracks whether the
    // press destroyed the target, and the release is sent only if the target survived.
    QPointer<QWidget> Alvo = Dialogo.focusWidget() ? Dialogo.focusWidget() : &Dialogo;
    QKeyEvent Pressionada(QEvent::KeyPress, Tecla, Qt::NoModifier, Texto);
    QCoreApplication::sendEvent(Alvo, &Pressionada);
    if (Alvo) {
        QKeyEvent Solta(QEvent::KeyRelease, Tecla, Qt::NoModifier, Texto);
        QCoreApplication::sendEvent(Alvo, &Solta);
    }
}

} // namespace

// Each new instance remembers the current one and replaces it, and the destructor puts the old one
// back, so instances must be destroyed in reverse order of creation.
TRespostasDialogo::TRespostasDialogo() : FAnterior(Atual())
{
    Atual() = this;
}

TRespostasDialogo::~TRespostasDialogo()
{
    Atual() = FAnterior;
}

TRespostasDialogo* TRespostasDialogo::Instalado()
{
    return Atual();
}

void TRespostasDialogo::Teclar(std::initializer_list<int> Teclas)
{
    // Each Teclar, Digitar or Clicar call queues one script, and the next dialogs consume the
    // scripts in order.
    FRoteiros.push_back({QList<int>(Teclas), {}, {}});
}

void TRespostasDialogo::Digitar(const QString& Texto, std::initializer_list<int> Teclas)
{
    FRoteiros.push_back({QList<int>(Teclas), {}, Texto});
}

void TRespostasDialogo::Clicar(const QString& Botao)
{
    FRoteiros.push_back({{}, Botao, {}});
}

QList<TRegistroDialogo> TRespostasDialogo::Registros(const QString& Classe) const
{
    QList<TRegistroDialogo> Lista;
    for (const auto& R : FRegistros) {
        if (R.Classe == Classe) {
            Lista.append(R);
        }
    }
    return Lista;
}

TRegistroDialogo TRespostasDialogo::Descrever(QWidget& Janela, const QString& Classe)
{
    TRegistroDialogo R;
    R.Classe = Classe.isEmpty() ? QString::fromLatin1(Janela.metaObject()->className()) : Classe;
    R.Titulo = Janela.windowTitle();
    R.Cor = Janela.palette().color(QPalette::Window);
    for (QWidget* Filho : Janela.findChildren<QWidget*>()) {
        // Only controls visible relative to the window count. Labels and text editors add their
        // non-empty text, buttons add their caption, and other controls add nothing.
        if (!Filho->isVisibleTo(&Janela)) {
            continue;
        }
        QString Texto;
        if (auto* Rotulo = qobject_cast<QLabel*>(Filho)) {
            Texto = Rotulo->text();
        } else if (auto* Memo = qobject_cast<QPlainTextEdit*>(Filho)) {
            Texto = Memo->toPlainText();
        } else if (auto* Rico = qobject_cast<QTextEdit*>(Filho)) {
            Texto = Rico->toPlainText();
        } else if (auto* Botao = qobject_cast<QAbstractButton*>(Filho)) {
            R.Botoes.append(Botao->text());
            continue;
        }
        if (!Texto.isEmpty()) {
            R.Textos.append(Texto);
        }
    }
    return R;
}

int TRespostasDialogo::Responder(QDialog& Dialogo)
{
    QPointer<QDialog> Guarda(&Dialogo);
    // Preset to Rejected, so a dialog closed without setting a result reports rejection.
    Dialogo.setResult(QDialog::Rejected);
    // Shown without appearing on screen, so its controls become visible and receive the key
    // events.
    Dialogo.setAttribute(Qt::WA_DontShowOnScreen);
    Dialogo.show();
    TRegistroDialogo Registro = Descrever(Dialogo, {});

    // With the queue empty, the script is a single Enter.
    TRoteiro Roteiro{{Qt::Key_Return}, {}, {}};
    if (!FRoteiros.empty()) {
        Roteiro = FRoteiros.front();
        FRoteiros.pop_front();
    }
    if (!Roteiro.Botao.isEmpty()) {
        // The button is looked up by objectName first, then by caption; an unknown button is not
        // clicked but still counts as one step.
        QAbstractButton* Alvo = Dialogo.findChild<QAbstractButton*>(Roteiro.Botao);
        if (!Alvo) {
            for (QAbstractButton* B : Dialogo.findChildren<QAbstractButton*>()) {
                if (B->text() == Roteiro.Botao) {
                    Alvo = B;
                    break;
                }
            }
        }
        if (Alvo) {
            Alvo->click();
        }
        Registro.Passos = 1;
    }
    for (const QChar Caractere : Roteiro.Texto) {
        if (!Guarda || !Dialogo.isVisible()) {
            break;
        }
        const QChar Maiuscula = Caractere.toUpper();
        // For letters and digits, the uppercased ASCII code equals the Qt key: 'a' becomes 0x41,
        // which is Qt::Key_A, sent with text "a". Other characters go as Key_unknown, carrying
        // only their text.
        const int Tecla =
            Maiuscula.unicode() < 0x80 ? int(Maiuscula.unicode()) : int(Qt::Key_unknown);
        EnviarTecla(Dialogo, Tecla, QString(Caractere));
        ++Registro.Passos;
    }
    for (int Tecla : Roteiro.Teclas) {
        if (!Guarda || !Dialogo.isVisible()) {
            break;
        }
        EnviarTecla(Dialogo, Tecla);
        ++Registro.Passos;
    }
    // A dialog still open after the script is flagged and rejected, so the caller never waits on
    // it.
    if (Guarda && Dialogo.isVisible()) {
        Registro.FicouAberto = true;
        Dialogo.reject();
    }
    // A dialog destroyed during the script counts as Rejected.
    Registro.Resultado = Guarda ? Dialogo.result() : QDialog::Rejected;
    FRegistros.append(Registro);
    return Registro.Resultado;
}

void TRespostasDialogo::Registrar(QWidget& Janela, const QString& Classe)
{
    TRegistroDialogo Registro = Descrever(Janela, Classe);
    Registro.Modal = false;
    FRegistros.append(Registro);
}
