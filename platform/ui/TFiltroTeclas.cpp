// Pré-visualização das teclas pelos formulários, por um filtro de eventos da aplicação.
#include "platform/ui/TFiltroTeclas.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

TFiltroTeclas& TFiltroTeclas::Instancia()
{
    // Built once, on first use: it is parented to the application object and installed as its
    // filter, so a QCoreApplication must already exist.
    static TFiltroTeclas* Filtro = [] {
        auto* Novo = new TFiltroTeclas;
        Novo->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(Novo);
        return Novo;
    }();
    return *Filtro;
}

void TFiltroTeclas::Registrar(QWidget* Formulario, TTratador Tratador)
{
    TFiltroTeclas& Filtro = Instancia();
    // The destroyed connection is made only for a new form, so registering the same form again
    // just replaces its handler.
    if (!Filtro.FTratadores.contains(Formulario)) {
        connect(Formulario, &QObject::destroyed, &Filtro,
                [&Filtro](QObject* Objeto) { Filtro.FTratadores.remove(Objeto); });
    }
    Filtro.FTratadores.insert(Formulario, std::move(Tratador));
}

void TFiltroTeclas::Remover(QWidget* Formulario)
{
    Instancia().FTratadores.remove(Formulario);
}

bool TFiltroTeclas::eventFilter(QObject* Objeto, QEvent* Evento)
{
    // A key release ends the deduplication of the key that was pressed.
    if (Evento->type() == QEvent::KeyRelease) {
        FUltimoEvento = nullptr;
        return false;
    }
    if (Evento->type() != QEvent::KeyPress || !Objeto->isWidgetType() || FTratadores.isEmpty()) {
        return false;
    }
    // The same event is now offered to the parent of the last receiver: it was already previewed,
    // so only the receiver is moved up.
    if (Evento == FUltimoEvento && FUltimoReceptor && Objeto == FUltimoReceptor->parent()) {
        FUltimoReceptor = Objeto; // a mesma tecla subindo para o pai: já foi vista
        return false;
    }
    FUltimoEvento = Evento;
    FUltimoReceptor = Objeto;
    auto* Tecla = static_cast<QKeyEvent*>(Evento);
    // Walks from the receiving widget up through its parents, innermost form first, and stops at
    // the window.
    for (auto* W = static_cast<QWidget*>(Objeto); W; W = W->parentWidget()) {
        auto Item = FTratadores.constFind(W);
        if (Item != FTratadores.constEnd()) {
            // Cópia: o tratador pode fechar e destruir o formulário.
            TTratador Tratador = Item.value();
            QPointer<QObject> Receptor(Objeto);
            QPointer<QWidget> Guarda(W);
            const bool Consumida = Tratador(*Tecla);
            // The handler may send key events of its own through this filter, which overwrite
            // these fields; they are restored for the rest of this key's propagation.
            FUltimoEvento = Evento;
            FUltimoReceptor = Receptor;
            // Receptor destruído pelo tratador: a tecla não pode seguir adiante.
            if (Consumida || !Receptor || !Guarda) {
                return true;
            }
        }
        if (W->isWindow()) {
            break;
        }
    }
    return false;
}
