// Páginas prontas de um relatório: listas de desenho que a visualização, a impressora e o PDF
// desenham do mesmo jeito.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

/// Um item de desenho, em unidades de 1/96 polegada a partir do canto da página.
struct TItemDesenho
{
    enum TTipo { Texto, Linha, Retangulo, Imagem };
    TTipo Tipo = Texto;
    QRectF Area;
    QLineF Traco;           ///< Linha
    QString Conteudo;       ///< Texto (com "%PAGINA%" e "%TOTAL%" antes da numeração)
    QFont Fonte;
    QColor Cor = Qt::black; ///< texto, traço ou borda
    QColor Fundo;           ///< inválida: sem preenchimento
    int Alinhamento = 0;    ///< Qt::Alignment
    bool QuebraPalavra = false;
    bool Borda = false;     ///< Retangulo
    double Espessura = 1;   ///< traço e borda
    QImage Figura;
    bool Suavizar = false;  ///< Imagem: falso amplia módulo a módulo, sem interpolação
    bool Numerar = false;   ///< Texto com "%PAGINA%" e "%TOTAL%" a trocar
};

/// Uma página pronta: tamanho em 1/96 polegada, número dentro do seu relatório e itens.
struct TPaginaRelatorio
{
    QSizeF Tamanho;
    int Numero = 0;
    int Total = 0;
    QList<TItemDesenho> Itens;
};

/// O documento de um ou mais relatórios encadeados, pronto para ver, imprimir ou exportar.
struct TDocumentoRelatorio
{
    QList<TPaginaRelatorio> Paginas;
    QString Titulo;          ///< título do PDF e nome do trabalho de impressão
    QString PalavrasChave;   ///< palavras-chave do PDF
    QString Impressora;      ///< fila da impressora; vazio: a padrão
    int Copias = 1;
    /// Mostra o diálogo da impressora antes de imprimir (quando as telas instalaram um).
    bool MostrarDialogoImpressora = false;
    QString ArquivoPadraoPDF; ///< sugestão de nome ao salvar como PDF na visualização
};

/// Desenha a página no pintor, que deve estar na escala do dispositivo (1 unidade = 1 pixel
/// do dispositivo); a escala de 1/96 polegada é aplicada aqui pela resolução do dispositivo.
void DesenharPagina(QPainter& Pintor, const TPaginaRelatorio& Pagina);
