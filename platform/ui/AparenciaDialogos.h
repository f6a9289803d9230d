// A aparência comum dos diálogos sem borda: moldura, botões legíveis e a área da mensagem.
#pragma once

class QPlainTextEdit;
class QToolButton;
class QWidget;

/// Largura, em pixels, da moldura dos diálogos sem borda.
inline constexpr int LarguraMolduraDialogo = 2;

/// Desenha a moldura na borda do diálogo; chamado do paintEvent dele.
void DesenharMolduraDialogo(QWidget& Dialogo);
/// Legenda branca e em negrito sobre o painel colorido do botão, que só escurece sob o mouse
/// e ao ser pressionado: a legenda fica legível em todos os estados.
void EstilizarBotaoDialogo(QToolButton& Botao);
/// Ajusta a altura do memo ao seu texto (com a barra de rolagem só quando passa de Maxima).
void AjustarAlturaAoTexto(QPlainTextEdit& Memo, int Maxima);
