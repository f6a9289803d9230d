// A aparência comum dos diálogos sem borda: moldura, botões legíveis e a área da mensagem.
#include "platform/ui/AparenciaDialogos.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolButton>

// The pen straddles the rectangle edge, so insetting by half its width keeps the whole stroke
// inside the widget: with width 2, the inset is 1. MiterJoin keeps the corners square.
void DesenharMolduraDialogo(QWidget& Dialogo)
{
    QPainter Pintor(&Dialogo);
    QPen Caneta(QColor(0x3C, 0x3C, 0x3C));
    Caneta.setWidth(LarguraMolduraDialogo);
    Caneta.setJoinStyle(Qt::MiterJoin);
    Pintor.setPen(Caneta);
    Pintor.setBrush(Qt::NoBrush);
    const int Meia = LarguraMolduraDialogo / 2;
    Pintor.drawRect(Dialogo.rect().adjusted(Meia, Meia, -Meia, -Meia));
}

// The disabled state keeps the caption near-white, so it stays readable on the coloured panel.
void EstilizarBotaoDialogo(QToolButton& Botao)
{
    Botao.setStyleSheet(QStringLiteral(
        "QToolButton { color: white; font-weight: bold; border: none; background: transparent; "
        "padding: 4px 10px; }"
        "QToolButton:hover { color: white; background: rgba(0, 0, 0, 70); }"
        "QToolButton:pressed { color: white; background: rgba(0, 0, 0, 120); }"
        "QToolButton:disabled { color: rgb(225, 225, 225); }"));
}

// The scrollbar's width is always subtracted, so the measured wrapping matches the narrower layout
// with the bar shown. The width never drops below 1. The 100000-pixel height only leaves the
// measurement unbounded vertically.
void AjustarAlturaAoTexto(QPlainTextEdit& Memo, int Maxima)
{
    const QMargins Margens = Memo.contentsMargins();
    const int Documento = int(Memo.document()->documentMargin());
    const int Largura = qMax(1, Memo.width() - Margens.left() - Margens.right() - 2 * Documento -
                                    Memo.verticalScrollBar()->sizeHint().width());
    const QRect Texto =
        QFontMetrics(Memo.font())
            .boundingRect(QRect(0, 0, Largura, 100000), Qt::TextWordWrap, Memo.toPlainText());
    const int Altura = Texto.height() + 2 * Documento + Margens.top() + Margens.bottom() + 2;
    // The scrollbar appears only when the text needs more than Maxima, and the height is then
    // capped at Maxima.
    Memo.setVerticalScrollBarPolicy(Altura > Maxima ? Qt::ScrollBarAsNeeded
                                                    : Qt::ScrollBarAlwaysOff);
    Memo.setFixedHeight(qMin(Altura, Maxima));
}
