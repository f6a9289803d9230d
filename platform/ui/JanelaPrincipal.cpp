// O que as telas precisam saber da janela principal: onde ela está e como se encaixam nela.
#include "platform/ui/JanelaPrincipal.h"

#include "platform/ui/Cores.h"

#include <QEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

namespace {

QPointer<QWidget>& Principal()
{
    static QPointer<QWidget> Janela;
    return Janela;
}

/// Troca a cor da fonte de um botão rápido quando o mouse entra e sai.
class TRealceBotao : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override
    {
        if (Evento->type() == QEvent::Enter || Evento->type() == QEvent::Leave) {
            auto* Botao = static_cast<QWidget*>(Objeto);
            QPalette Paleta = Botao->palette();
            const int Cor = Evento->type() == QEvent::Enter ? COR_BOTAO_REALCE : COR_BOTAO_NORMAL;
            Paleta.setColor(QPalette::ButtonText, CorDeTColor(Cor));
            Botao->setPalette(Paleta);
        }
        return false;
    }
};

} // namespace

void DefinirJanelaPrincipal(QWidget* Janela)
{
    Principal() = Janela;
}

QWidget* JanelaPrincipal()
{
    return Principal();
}

QWidget* AbaHospedeira(const QWidget* Tela)
{
    QWidget* Pagina = Tela ? Tela->parentWidget() : nullptr;
    auto* Pilha = Pagina ? qobject_cast<QStackedWidget*>(Pagina->parentWidget()) : nullptr;
    auto* Abas = Pilha ? qobject_cast<QTabWidget*>(Pilha->parentWidget()) : nullptr;
    return Abas && Abas->indexOf(Pagina) >= 0 ? Pagina : nullptr;
}

void ConfigurarSpeedButtons(QWidget* Pai)
{
    if (!Pai) {
        return;
    }
    for (QToolButton* Botao : Pai->findChildren<QToolButton*>()) {
        if (!Botao->findChild<TRealceBotao*>(QString(), Qt::FindDirectChildrenOnly)) {
            Botao->installEventFilter(new TRealceBotao(Botao));
        }
    }
}
