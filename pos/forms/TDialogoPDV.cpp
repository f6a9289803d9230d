// Base dos diálogos do PDV: as teclas são só as do formulário.
#include "pos/forms/TDialogoPDV.h"

#include "platform/ui/Cores.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/ui/TFiltroTeclas.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace {
/// Cinza-escuro da barra dos botões dos diálogos de venda.
constexpr int COR_BARRA_BOTOES = 4276288;
} // namespace

TDialogoPDV::TDialogoPDV(QWidget* Dono) : QDialog(Dono) {}

void TDialogoPDV::RegistrarTeclas(std::function<bool(QKeyEvent&)> Tratador)
{
    // Consumida starts as true. If the handler throws, ExecutarProtegido reports the error and the
    // key still counts as consumed.
    TFiltroTeclas::Registrar(this, [Tratador = std::move(Tratador)](QKeyEvent& Tecla) {
        bool Consumida = true;
        ExecutarProtegido([&] { Consumida = Tratador(Tecla); });
        return Consumida;
    });
}

void TDialogoPDV::PintarBarraBotoes(QWidget& Barra)
{
    // Only buttons already inside the bar when this runs get white text. Buttons added later keep
    // their own colour.
    PintarFundo(Barra, CorDeTColor(COR_BARRA_BOTOES));
    for (QAbstractButton* Botao : Barra.findChildren<QAbstractButton*>())
        PintarFonte(*Botao, Qt::white);
}

// The base handler runs first, so the initial focus is set on a dialog that is already shown.
void TDialogoPDV::showEvent(QShowEvent* Evento)
{
    QDialog::showEvent(Evento);
    if (FFocoInicial)
        FFocoInicial->setFocus();
}

// Return, Enter and Escape are ignored, so QDialog's default accept and reject never fire. The
// event passes on to the parent instead.
void TDialogoPDV::keyPressEvent(QKeyEvent* Evento)
{
    switch (Evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        Evento->ignore();
        return;
    default:
        QDialog::keyPressEvent(Evento);
    }
}
