// O pintor de células das grades: preto no branco, e a linha selecionada em azul com texto branco.
#include "platform/ui/TDesenhoCelulaGrid.h"

#include "platform/ui/Cores.h"

#include <QAbstractItemView>
#include <QPainter>

void TDesenhoCelulaGrid::initStyleOption(QStyleOptionViewItem* Opcao,
                                         const QModelIndex& Indice) const
{
    // The base fills text, icon and state from the model first; the colors set below then override
    // whatever the model or style chose.
    QStyledItemDelegate::initStyleOption(Opcao, Indice);
    const bool Selecionada = Opcao->state.testFlag(QStyle::State_Selected);
    const QColor Fundo = Selecionada ? CorDeTColor(COR_SELECAO_GRADE) : QColor(Qt::white);
    const QColor Fonte = Selecionada ? QColor(Qt::white) : QColor(Qt::black);
    Opcao->backgroundBrush = Fundo;
    // Every palette group gets the same colors, so a selected row keeps blue and white when the
    // view loses focus or is disabled, and Highlight and Base match the chosen background.
    for (auto Grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        Opcao->palette.setColor(Grupo, QPalette::Text, Fonte);
        Opcao->palette.setColor(Grupo, QPalette::HighlightedText, Fonte);
        Opcao->palette.setColor(Grupo, QPalette::Highlight, Fundo);
        Opcao->palette.setColor(Grupo, QPalette::Base, Fundo);
    }
}

void TDesenhoCelulaGrid::paint(QPainter* Pintor, const QStyleOptionViewItem& Opcao,
                               const QModelIndex& Indice) const
{
    QStyleOptionViewItem Copia(Opcao);
    initStyleOption(&Copia, Indice);
    // The background is painted over the whole cell before the default drawing, which then draws
    // the content with the adjusted copy.
    Pintor->fillRect(Copia.rect, Copia.backgroundBrush);
    QStyledItemDelegate::paint(Pintor, Copia, Indice);
}

void DesenharCelulaGrid(QAbstractItemView* Grade)
{
    // A null grid is ignored; the delegate is parented to the grid, so it is deleted with it.
    if (Grade) {
        Grade->setItemDelegate(new TDesenhoCelulaGrid(Grade));
    }
}
