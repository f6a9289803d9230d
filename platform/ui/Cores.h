// Cores do sistema: os valores TColor (inteiros BGR) convertidos para QColor.
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

/// Converte um valor TColor (0x00BBGGRR: o vermelho no byte baixo) para QColor.
constexpr QColor CorDeTColor(int Valor)
{
    return QColor(Valor & 0xFF, (Valor >> 8) & 0xFF, (Valor >> 16) & 0xFF);
}

/// Barras de título, avisos de informação e o fundo padrão das notificações.
inline constexpr int COR_INFORMACAO = 10576407;
/// Painel do botão de confirmação dos diálogos.
inline constexpr int COR_CONFIRMAR = 16024898;
/// Notificações de erro (vermelho).
inline constexpr int COR_ERRO = 255;
/// Fundo da linha selecionada nas grades.
inline constexpr int COR_SELECAO_GRADE = 16752190;
/// Fonte dos botões rápidos sob o mouse (azul-marinho) e fora dele (branco).
inline constexpr int COR_BOTAO_REALCE = 0x800000;
inline constexpr int COR_BOTAO_NORMAL = 0xFFFFFF;
/// Cinza da área de trabalho da aplicação.
inline constexpr int COR_AREA_TRABALHO = 0xABABAB;
/// Cinza escuro do painel do botão de cancelar dos diálogos, onde a legenda branca se lê.
inline constexpr int COR_CANCELAR_DIALOGO = 0x6E6E6E;

/// Pinta o fundo do controle com a cor dada (paleta, não folha de estilo).
inline void PintarFundo(QWidget& Controle, const QColor& Cor)
{
    QPalette Paleta = Controle.palette();
    Paleta.setColor(QPalette::Window, Cor);
    Controle.setPalette(Paleta);
    Controle.setAutoFillBackground(true);
}

/// Cor da fonte do controle (paleta: texto de janela, de botão e de campo).
inline void PintarFonte(QWidget& Controle, const QColor& Cor)
{
    QPalette Paleta = Controle.palette();
    Paleta.setColor(QPalette::WindowText, Cor);
    Paleta.setColor(QPalette::ButtonText, Cor);
    Paleta.setColor(QPalette::Text, Cor);
    Controle.setPalette(Paleta);
}
