// O pintor de células das grades: preto no branco, e a linha selecionada em azul com texto branco.
#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

/// Delegado único das grades das telas: fonte preta e fundo branco; na célula selecionada, fundo
/// azul (TColor 16752190) e fonte branca; o resto é o desenho padrão da célula.
class TDesenhoCelulaGrid : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* Pintor, const QStyleOptionViewItem& Opcao,
               const QModelIndex& Indice) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* Opcao, const QModelIndex& Indice) const override;
};

/// Põe o pintor das células na grade (ele pertence à grade).
void DesenharCelulaGrid(QAbstractItemView* Grade);
