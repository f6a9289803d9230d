// Tabela de comandos de um dialeto de impressora de cupom.
#pragma once

#include <QByteArray>

/// Os bytes de cada comando simples do dialeto; vazio quando a impressora não tem o comando.
struct TDIDuPosComandos
{
    QByteArray Beep;
    QByteArray AlinhadoCentro;
    QByteArray AlinhadoDireita;
    QByteArray AlinhadoEsquerda;
    QByteArray CorteParcial;
    QByteArray DesligaAlturaDupla;
    QByteArray DesligaInvertido;
    QByteArray DesligaModoPagina;
    QByteArray EspacoEntreLinhasPadrao;
    QByteArray ImprimePagina;
    QByteArray LigaAlturaDupla;
    QByteArray LigaInvertido;
    QByteArray FonteNormal;
    QByteArray LigaCondensado;
    QByteArray CorteTotal;
    QByteArray EspacoEntreLinhas;
    QByteArray LigaExpandido;
    QByteArray DesligaCondensado;
    QByteArray DesligaExpandido;
    QByteArray DesligaItalico;
    QByteArray DesligaNegrito;
    QByteArray DesligaSublinhado;
    QByteArray FonteA;
    QByteArray FonteB;
    QByteArray LigaItalico;
    QByteArray LigaModoPagina;
    QByteArray LigaNegrito;
    QByteArray LigaSublinhado;
    QByteArray PuloDeLinha = "\n";
    QByteArray PuloDePagina = "\f";
    QByteArray Zera;

    /// Esvazia todos os comandos, menos o pulo de linha (LF) e o de página (FF).
    void Clear() { *this = TDIDuPosComandos(); }
};

/// Razão entre a largura de uma coluna normal e a de uma condensada ou expandida.
struct TDIDuPosRazaoColunaFonte
{
    double Condensada = 0.75;
    double Expandida = 2.0;
};
