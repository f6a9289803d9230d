// Relatório em bandas: um exemplo de várias páginas lido de volta do PDF, a visualização,
// o PDF em memória e a impressão numa fila CUPS.
#include "platform/report/TRelatorio.h"
#include "platform/report/TSaidaRelatorio.h"
#include "platform/report/forms/TFrmVisualizacaoRelatorio.h"
#include "platform/ui/TRespostasDialogo.h"

#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/support/Amostras.h"
#include "tests/support/FerramentasPdf.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/TPortasTeste.h"

#include <QBuffer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// Fixed text that goes into the Code 128 barcode and into the QR data; the PDF test reads both
// back.
const QString Chave = QStringLiteral("35240311222333000181650010000000011000000019");
const QString DadosQR = QStringLiteral("https://exemplo.orvi/qrcode?p=%1|2|2|1|ABCDEF").arg(Chave);

// The size is set in pixels so text heights match the report's pixel coordinates.
QFont Fonte(int Pixels, bool Negrito = false)
{
    QFont F(QStringLiteral("Arial"));
    F.setPixelSize(Pixels);
    F.setBold(Negrito);
    return F;
}

// Adds a label to a band, with a height of the font's pixels plus 4. The reference is returned so
// callers can fill Texto on each record or change the font.
TRotuloRelatorio& Rotulo(TPainelRelatorio& Banda, const QString& Texto, double X, double Y,
                         double L, int Pixels = 11)
{
    auto& R = Banda.Novo<TRotuloRelatorio>();
    R.Texto = Texto;
    R.Fonte = Fonte(Pixels);
    R.DefinirArea(X, Y, L, Pixels + 4);
    return R;
}

/// O relatório de exemplo: todas as bandas e controles. 100 itens, quebra pedida antes do
/// item 40, um memo longo a cada 15 itens, uma observação só nos múltiplos de 10, um
/// sub-detalhe de dois lotes nos múltiplos de 20, e um aviso que vai ao rodapé quando
/// AvisoNoRodape.
struct TRelatorioExemplo
{
    TRelatorio Relatorio;
    // Item and Lote hold the current record numbers. They are set by the Registro callbacks and
    // read by the band events.
    int Item = 0;
    int Lote = 0;
    bool AvisoNoRodape = false;

    TRelatorioExemplo()
    {
        Relatorio.Titulo = QStringLiteral("Relatório de exemplo");
        Relatorio.PalavrasChave = QStringLiteral("Orvi; exemplo; bandas");
        // L is the usable width, and every full-width control is sized to it.
        const double L = Relatorio.LarguraUtil();

        auto& Capa = Relatorio.NovaBanda(TTipoBanda::CabecalhoPagina, 20, "Capa");
        Rotulo(Capa, "SOMENTE NA PRIMEIRA PAGINA", 0, 0, L);
        // Clearing Imprimir skips the band, so the cover appears only on page 1.
        Capa.AntesImprimirBanda = [this](TBandaRelatorio&, bool& Imprimir) {
            Imprimir = Relatorio.PaginaAtual() == 1;
        };
        auto& Cabecalho = Relatorio.NovaBanda(TTipoBanda::CabecalhoPagina, 20, "Cabecalho");
        Rotulo(Cabecalho, "Orvi - cabecalho de pagina", 0, 0, L / 2);
        auto& Numero = Cabecalho.Novo<TInfoSistemaRelatorio>();
        // %PAGINA% and %TOTAL% are replaced for each page. The test expects the total of all
        // pages, so the substitution happens after layout.
        Numero.Texto = QStringLiteral("Pagina %PAGINA% de %TOTAL%");
        Numero.Fonte = Fonte(11);
        Numero.Alinhamento = Qt::AlignRight | Qt::AlignVCenter;
        Numero.DefinirArea(L / 2, 0, L / 2, 15);
        auto& Aviso = Relatorio.NovaBanda(TTipoBanda::CabecalhoPagina, 16, "Aviso");
        Rotulo(Aviso, "AVISO QUE TROCA DE LUGAR", 0, 0, L);
        // The test moves this band to the footer by changing AvisoNoRodape between two Preparar
        // calls, so this hook must run on each preparation.
        Relatorio.AntesImprimir = [this, &Aviso](TRelatorio&) {
            Aviso.Tipo = AvisoNoRodape ? TTipoBanda::RodapePagina : TTipoBanda::CabecalhoPagina;
        };

        auto& Titulo = Relatorio.NovaBanda(TTipoBanda::Titulo, 60, "Titulo");
        auto& Caixa = Titulo.Novo<TRetanguloRelatorio>();
        Caixa.DefinirArea(0, 0, L, 56);
        Caixa.Fundo = QColor(230, 230, 230);
        auto& Logo = Titulo.Novo<TImagemRelatorio>();
        QImage Figura(40, 40, QImage::Format_RGB32);
        Figura.fill(Qt::darkBlue);
        Logo.Figura = Figura;
        Logo.DefinirArea(4, 4, 48, 48);
        // The font is swapped after creation; the label keeps the height Rotulo gave it for 16
        // pixels.
        Rotulo(Titulo, "TITULO DO RELATORIO", 60, 18, L - 60, 16).Fonte = Fonte(16, true);

        auto& Colunas = Relatorio.NovaBanda(TTipoBanda::CabecalhoColunas, 18, "Colunas");
        Rotulo(Colunas, "Codigo", 0, 0, 80);
        Rotulo(Colunas, "Descricao", 80, 0, 300);
        auto& Traco = Colunas.Novo<TLinhaRelatorio>();
        // A height of 0 gives a horizontal line at y 16 under the column titles.
        Traco.DefinirArea(0, 16, L, 0);

        auto& Grupo = Relatorio.NovoSubGrupo();
        // Returning false ends the group, so items 1 to 100 are printed.
        Grupo.Registro = [this](int R) {
            Item = R;
            return R <= 100;
        };
        auto& Abertura = Grupo.NovaBanda(TTipoBanda::CabecalhoGrupo, 18, "Abertura");
        Rotulo(Abertura, "GRUPO DOS ITENS", 0, 0, L);
        auto& Detalhe = Grupo.NovaBanda(TTipoBanda::Detalhe, 16, "Detalhe");
        auto& Codigo = Rotulo(Detalhe, {}, 0, 0, 80);
        auto& Descricao = Detalhe.Novo<TMemoRelatorio>();
        Descricao.Fonte = Fonte(11);
        Descricao.DefinirArea(80, 0, L - 80, 15);
        // Item 40 asks for a page break before it prints, so it opens a page. On multiples of 15
        // the memo text is repeated 12 times, which makes the band grow taller than its 16 pixels.
        Detalhe.AntesImprimirBanda = [this, &Codigo, &Descricao](TBandaRelatorio&, bool&) {
            if (Item == 40)
                Relatorio.QuebrarPagina();
            Codigo.Texto = QStringLiteral("ITEM %1").arg(Item, 3, 10, QChar('0'));
            Descricao.Texto = QStringLiteral("Descricao do item %1").arg(Item);
            if (Item % 15 == 0)
                Descricao.Texto += QStringLiteral(" com um texto longo que quebra em varias linhas")
                                       .repeated(12);
        };
        auto& Observacao = Grupo.NovaBanda(TTipoBanda::Detalhe, 14, "Observacao");
        auto& TextoObs = Rotulo(Observacao, {}, 80, 0, 300);
        // The band is evaluated for every item but printed only on multiples of 10, which gives 10
        // observations.
        Observacao.AntesImprimirBanda = [this, &TextoObs](TBandaRelatorio&, bool& Imprimir) {
            Imprimir = Item % 10 == 0;
            TextoObs.Texto = QStringLiteral("OBSERVACAO DO ITEM %1").arg(Item);
        };
        auto& Lotes = Grupo.NovoSubGrupo();
        // For multiples of 20 this yields lots 1 and 2. For any other item the first call already
        // returns false, so no lot line prints. That gives 5 × 2 = 10 lines.
        Lotes.Registro = [this](int R) {
            Lote = R;
            return Item % 20 == 0 && R <= 2;
        };
        auto& LinhaLote = Lotes.NovaBanda(TTipoBanda::SubDetalhe, 14, "Lote");
        auto& TextoLote = Rotulo(LinhaLote, {}, 100, 0, 300);
        LinhaLote.AntesImprimirBanda = [this, &TextoLote](TBandaRelatorio&, bool&) {
            TextoLote.Texto = QStringLiteral("LOTE %1 DO ITEM %2").arg(Lote).arg(Item);
        };
        auto& Fechamento = Grupo.NovaBanda(TTipoBanda::RodapeGrupo, 18, "Fechamento");
        Rotulo(Fechamento, "TOTAL DE ITENS: 100", 0, 0, L);

        // The summary holds a bordered panel, the Code 128 of Chave and the QR code of DadosQR.
        auto& Sumario = Relatorio.NovaBanda(TTipoBanda::Sumario, 200, "Sumario");
        auto& Painel = Sumario.Novo<TPainelRelatorio>();
        Painel.Borda = true;
        Painel.DefinirArea(0, 0, L, 20);
        Rotulo(Painel, "SUMARIO FINAL", 4, 2, 200);
        auto& Barras = Sumario.Novo<TCodigoBarrasRelatorio>();
        Barras.Texto = Chave;
        Barras.DefinirArea(0, 30, 520, 50);
        auto& QR = Sumario.Novo<TQRCodeRelatorio>();
        QR.Texto = DadosQR;
        QR.DefinirArea(0, 90, 120, 120);
        // Setting Esquerda after DefinirArea moves the QR code so its left edge is 140 pixels from
        // the right of the usable width.
        QR.Esquerda = L - 140;

        auto& Rodape = Relatorio.NovaBanda(TTipoBanda::RodapePagina, 16, "Rodape");
        auto& NumRodape = Rodape.Novo<TInfoSistemaRelatorio>();
        NumRodape.Texto = QStringLiteral("Folha %PAGINA%/%TOTAL%");
        NumRodape.Fonte = Fonte(11);
        NumRodape.DefinirArea(0, 0, L, 15);
    }
};

/// Um segundo relatório curto, de duas páginas, para encadear.
struct TRelatorioSegundo
{
    TRelatorio Relatorio;
    TRelatorioSegundo()
    {
        // A 148 × 210 mm sheet, which the PDF test checks as 420 × 595 points.
        Relatorio.LarguraPapel = 148;
        Relatorio.AlturaPapel = 210;
        auto& Cabecalho = Relatorio.NovaBanda(TTipoBanda::CabecalhoPagina, 16);
        auto& Numero = Cabecalho.Novo<TInfoSistemaRelatorio>();
        Numero.Texto = QStringLiteral("Segundo %PAGINA% de %TOTAL%");
        Numero.Fonte = Fonte(11);
        Numero.DefinirArea(0, 0, 300, 15);
        auto& Detalhe = Relatorio.NovaBanda(TTipoBanda::Detalhe, 16);
        Rotulo(Detalhe, "linha do segundo", 0, 0, 300);
        // 60 detail lines of 16 pixels give two pages on this sheet.
        Relatorio.Registro = [](int R) { return R <= 60; };
    }
};

// Renders the whole document into an in-memory buffer and returns the PDF bytes.
QByteArray Pdf(const TDocumentoRelatorio& Documento)
{
    QBuffer Memoria;
    Memoria.open(QIODevice::WriteOnly);
    TSaidaRelatorio::GerarPDF(Documento, Memoria);
    return Memoria.data();
}

/// Os textos da página, de cima para baixo.
QStringList Textos(const TPaginaRelatorio& Pagina)
{
    QStringList Lista;
    for (const TItemDesenho& Item : Pagina.Itens)
        if (Item.Tipo == TItemDesenho::Texto)
            Lista << Item.Conteudo;
    return Lista;
}

// Returns the first text item starting with Inicio, or nullptr when there is none.
const TItemDesenho* AcharTexto(const TPaginaRelatorio& Pagina, const QString& Inicio)
{
    for (const TItemDesenho& Item : Pagina.Itens)
        if (Item.Tipo == TItemDesenho::Texto && Item.Conteudo.startsWith(Inicio))
            return &Item;
    return nullptr;
}

class Relatorio : public ::testing::Test
{
protected:
    // Makes sure the Qt application exists before fonts, images and widgets are used.
    void SetUp() override { AplicacaoTeste(); }
};

} // namespace

TEST_F(Relatorio, MontagemDasBandasPorPagina)
{
    TRelatorioExemplo Exemplo;
    const QList<TPaginaRelatorio> Paginas = Exemplo.Relatorio.Preparar();
    ASSERT_GE(Paginas.size(), 3);
    // Page height less the 10 mm bottom margin. Every drawn item must end above it.
    const double Limite = Paginas[0].Tamanho.height() - MmParaPixels(10);
    int Itens = 0;
    for (const TPaginaRelatorio& Pagina : Paginas) {
        const QStringList T = Textos(Pagina);
        // Cabeçalho e colunas repetidos em toda página; a capa só na primeira.
        EXPECT_TRUE(T.contains("Orvi - cabecalho de pagina")) << Pagina.Numero;
        EXPECT_EQ(T.contains("SOMENTE NA PRIMEIRA PAGINA"), Pagina.Numero == 1);
        EXPECT_TRUE(T.contains(QStringLiteral("Pagina %1 de %2").arg(Pagina.Numero).arg(Paginas.size())));
        EXPECT_TRUE(T.contains(QStringLiteral("Folha %1/%2").arg(Pagina.Numero).arg(Paginas.size())));
        // "Codigo" appears once on each page: the column header repeats on every page.
        EXPECT_EQ(T.count("Codigo"), 1) << Pagina.Numero;
        EXPECT_EQ(T.contains("TITULO DO RELATORIO"), Pagina.Numero == 1);
        // Nada passa da margem de baixo: uma banda que não cabe foi para a página seguinte.
        for (const TItemDesenho& Item : Pagina.Itens)
            EXPECT_LE(Item.Area.bottom(), Limite + 0.01) << Item.Conteudo.toStdString();
        // Counting exact "ITEM nnn" texts over all pages and getting 100 shows that no item was
        // lost or duplicated across page breaks.
        Itens += int(T.filter(QRegularExpression("^ITEM \\d{3}$")).size());
    }
    EXPECT_EQ(Itens, 100);
    // A quebra pedida: o item 40 abre uma página.
    bool Achou = false;
    for (const TPaginaRelatorio& Pagina : Paginas) {
        const QStringList Itens40 = Textos(Pagina).filter(QRegularExpression("^ITEM \\d{3}$"));
        if (Itens40.contains("ITEM 040")) {
            // ITEM 040 must be the first item on its page, which shows the break requested before
            // it took effect.
            EXPECT_EQ(Itens40.first(), "ITEM 040");
            Achou = true;
        }
    }
    EXPECT_TRUE(Achou);
    // O memo longo faz a banda crescer: a linha seguinte começa abaixo do texto todo.
    for (const TPaginaRelatorio& Pagina : Paginas) {
        const TItemDesenho* Longo = AcharTexto(Pagina, "Descricao do item 15 ");
        const TItemDesenho* Seguinte = AcharTexto(Pagina, "ITEM 016");
        // Checked only when items 15 and 16 fall on the same page.
        if (Longo && Seguinte) {
            EXPECT_GT(Longo->Area.height(), 40);
            EXPECT_GE(Seguinte->Area.top(), Longo->Area.bottom() - 0.01);
        }
    }
    // Observações só dos múltiplos de 10 e sub-detalhe só dos de 20.
    QStringList Todos;
    for (const TPaginaRelatorio& Pagina : Paginas)
        Todos << Textos(Pagina);
    EXPECT_EQ(Todos.filter("OBSERVACAO DO ITEM").size(), 10);
    EXPECT_EQ(Todos.filter(QRegularExpression("^LOTE \\d DO ITEM")),
              QStringList({"LOTE 1 DO ITEM 20", "LOTE 2 DO ITEM 20", "LOTE 1 DO ITEM 40",
                           "LOTE 2 DO ITEM 40", "LOTE 1 DO ITEM 60", "LOTE 2 DO ITEM 60",
                           "LOTE 1 DO ITEM 80", "LOTE 2 DO ITEM 80", "LOTE 1 DO ITEM 100",
                           "LOTE 2 DO ITEM 100"}));
    // The group header and footer print once for the group, not on every page.
    EXPECT_EQ(Todos.count("GRUPO DOS ITENS"), 1);
    EXPECT_EQ(Todos.count("TOTAL DE ITENS: 100"), 1);

    // A mesma banda no cabeçalho ou, trocada em tempo de execução, no rodapé.
    const TItemDesenho* AvisoEmCima = AcharTexto(Paginas[1], "AVISO QUE TROCA");
    ASSERT_NE(AvisoEmCima, nullptr);
    EXPECT_LT(AvisoEmCima->Area.top(), 100);
    Exemplo.AvisoNoRodape = true;
    const QList<TPaginaRelatorio> Trocadas = Exemplo.Relatorio.Preparar();
    const TItemDesenho* AvisoEmBaixo = AcharTexto(Trocadas[1], "AVISO QUE TROCA");
    ASSERT_NE(AvisoEmBaixo, nullptr);
    // After the switch, the same band lies within 100 pixels of the bottom of page 2.
    EXPECT_GT(AvisoEmBaixo->Area.top(), Trocadas[1].Tamanho.height() - 100);
}

TEST_F(Relatorio, RodapeSoDaPrimeiraPaginaEColunasJuntoDaBanda)
{
    // Um rodapé grande só na página 1 (escondido pelo cabeçalho das outras) e títulos que
    // enchem a página 1 quase toda: as colunas não ficam sozinhas no pé da página.
    TRelatorio R;
    // A 400-pixel footer kept only on page 1 and a title that leaves room for the column header
    // alone.
    auto& Cabecalho = R.NovaBanda(TTipoBanda::CabecalhoPagina, 20);
    auto& Rodape = R.NovaBanda(TTipoBanda::RodapePagina, 400);
    Rodape.Crescer = false;
    Rodape.Novo<TRotuloRelatorio>().Texto = "RODAPE DA PAGINA 1";
    // The header event runs on every page and turns the footer off from page 2 on.
    Cabecalho.AntesImprimirBanda = [&](TBandaRelatorio&, bool&) {
        Rodape.Visivel = R.PaginaAtual() == 1;
    };
    // The A4 height less 20 mm, the 20-pixel header and the 400-pixel footer. The title takes all
    // but 30 pixels of this, so the 20-pixel columns fit but a 20-pixel detail line after them
    // does not.
    const double Util = MmParaPixels(297 - 20) - 20 - 400;
    auto& Titulo = R.NovaBanda(TTipoBanda::Titulo, Util - 30);
    Titulo.Crescer = false;
    auto& Colunas = R.NovaBanda(TTipoBanda::CabecalhoColunas, 20);
    auto& Legenda = Colunas.Novo<TRotuloRelatorio>();
    Legenda.Texto = "COLUNAS";
    Legenda.DefinirArea(0, 0, 100, 20);
    auto& Sub = R.NovoSubGrupo();
    Sub.Registro = [](int N) { return N <= 40; };
    auto& Linha = Sub.NovaBanda(TTipoBanda::Detalhe, 20);
    Linha.Crescer = false;
    const QList<TPaginaRelatorio> Paginas = R.Preparar();
    ASSERT_EQ(Paginas.size(), 2);
    // The column header is not left alone at the foot of page 1; it moves to page 2 together with
    // the first line.
    EXPECT_EQ(Textos(Paginas[0]).count("COLUNAS"), 0) << "sem espaço para colunas e linha";
    EXPECT_TRUE(Textos(Paginas[0]).contains("RODAPE DA PAGINA 1"));
    EXPECT_FALSE(Textos(Paginas[1]).contains("RODAPE DA PAGINA 1"));
    EXPECT_EQ(Textos(Paginas[1]).count("COLUNAS"), 1);
    // Sem o rodapé, a página 2 usa a altura toda: as 40 linhas cabem nela.
    const TItemDesenho* Colunas2 = AcharTexto(Paginas[1], "COLUNAS");
    ASSERT_NE(Colunas2, nullptr);
    // Page 2 has no 400-pixel footer, so all 40 lines of 20 pixels fit, and the columns sit near
    // the top.
    EXPECT_LT(Colunas2->Area.top(), 100);
}

TEST_F(Relatorio, PapelContinuoTemAAlturaDoConteudo)
{
    TRelatorio Cupom;
    Cupom.LarguraPapel = 80;
    Cupom.FormularioContinuo = true;
    Cupom.MargemSuperior = Cupom.MargemInferior = 2;
    auto& Linha = Cupom.NovaBanda(TTipoBanda::Detalhe, 20);
    Rotulo(Linha, "linha", 0, 0, 100);
    Cupom.Registro = [](int R) { return R <= 200; }; // bem mais que uma folha A4
    const QList<TPaginaRelatorio> Paginas = Cupom.Preparar();
    ASSERT_EQ(Paginas.size(), 1);
    // One page exactly as tall as the content: 200 lines of 20 pixels plus the 2 mm top and bottom
    // margins.
    EXPECT_NEAR(Paginas[0].Tamanho.height(), 200 * 20 + 2 * MmParaPixels(2), 0.01);
    EXPECT_NEAR(Paginas[0].Tamanho.width(), MmParaPixels(80), 0.01);
}

TEST_F(Relatorio, PdfLidoDeVoltaComTextoNumeracaoECodigos)
{
    if (!FerramentasPdfDisponiveis())
        GTEST_SKIP() << "sem poppler-utils ou zbar-tools";
    TRelatorioExemplo Exemplo;
    TRelatorioSegundo Segundo;
    // Preparar on a list joins both reports into one document while each keeps its own page
    // numbering.
    const TDocumentoRelatorio Documento =
        TSaidaRelatorio::Preparar({&Exemplo.Relatorio, &Segundo.Relatorio});
    // Preparing the first report alone gives its page count. The second report adds two pages.
    const int Primeiro = int(Exemplo.Relatorio.Preparar().size());
    ASSERT_EQ(Documento.Paginas.size(), Primeiro + 2);
    const QByteArray Bytes = Pdf(Documento);
    GravarAmostra("relatorio-exemplo.pdf", Bytes);

    const QMap<QString, QString> Info = InfoDoPdf(Bytes);
    EXPECT_EQ(Info.value("Pages"), QString::number(Primeiro + 2));
    EXPECT_EQ(Info.value("Title"), QStringLiteral("Relatório de exemplo"));
    EXPECT_EQ(Info.value("Keywords"), QStringLiteral("Orvi; exemplo; bandas"));
    // 595 × 842 points is A4, while the second report's first page must be 420 × 595.
    EXPECT_TRUE(InfoDoPdf(Bytes, 1).value("Page 1 size").startsWith("595 x 842"));
    EXPECT_TRUE(InfoDoPdf(Bytes, Primeiro + 1).value(QStringLiteral("Page %1 size").arg(Primeiro + 1)).startsWith("420 x 595"));

    const QString Texto = TextoDoPdf(Bytes);
    EXPECT_TRUE(Texto.contains("TITULO DO RELATORIO"));
    EXPECT_TRUE(Texto.contains("ITEM 100"));
    // On its last page the first report shows "N de N", so its total counts only its own pages.
    EXPECT_TRUE(Texto.contains(QStringLiteral("Pagina %1 de %1").arg(Primeiro)));
    // O segundo relatório recomeça a numeração.
    EXPECT_TRUE(TextoDoPdf(Bytes, Primeiro + 1).contains("Segundo 1 de 2"));
    EXPECT_TRUE(TextoDoPdf(Bytes, Primeiro + 2).contains("Segundo 2 de 2"));

    // The barcodes are read from page Primeiro, the last page of the first report, where the
    // summary prints.
    const QStringList Codigos = CodigosDoPdf(Bytes, Primeiro, 300);
    EXPECT_TRUE(Codigos.contains("CODE-128:" + Chave)) << Codigos.join(" | ").toStdString();
    EXPECT_TRUE(Codigos.contains("QR-Code:" + DadosQR)) << Codigos.join(" | ").toStdString();
    GravarAmostra("relatorio-exemplo-ultima.png", PaginaEmPng(Bytes, Primeiro, 96));
}

TEST_F(Relatorio, PdfEmMemoriaEErros)
{
    TRelatorioSegundo Segundo;
    const QByteArray Bytes = Pdf(TSaidaRelatorio::Preparar({&Segundo.Relatorio}));
    EXPECT_TRUE(Bytes.startsWith("%PDF-"));
    EXPECT_TRUE(Bytes.endsWith("%%EOF\n"));
    // An empty document is refused with a fixed message. A path in a missing folder gives a
    // message that starts with the path.
    EXPECT_EQ(MensagemDeErro([] { TSaidaRelatorio::GerarPDF(TDocumentoRelatorio(), "/tmp/x.pdf"); }),
              QStringLiteral("Relatório sem páginas para gerar o PDF"));
    EXPECT_TRUE(MensagemDeErro([&] {
                    TSaidaRelatorio::GerarPDF(TSaidaRelatorio::Preparar({&Segundo.Relatorio}),
                                              QStringLiteral("/sem/pasta/x.pdf"));
                }).startsWith("Erro ao gravar o PDF /sem/pasta/x.pdf"));
    // Clearing the registered viewer makes Visualizar throw instead of opening a window.
    TSaidaRelatorio::DefinirVisualizacao({});
    TDocumentoRelatorio Vazio;
    EXPECT_EQ(MensagemDeErro([&] { TSaidaRelatorio::Visualizar(Vazio); }),
              QStringLiteral("Visualização de relatórios não disponível"));
}

TEST_F(Relatorio, VisualizacaoMostraPaginasESalvaPdf)
{
    TRelatorioExemplo Exemplo;
    TDocumentoRelatorio Documento = TSaidaRelatorio::Preparar({&Exemplo.Relatorio});
    {
        // TRespostasDialogo clicks btnFechar when the viewer opens, so Visualizar returns. The
        // viewer must have been shown once and closed as Accepted.
        RegistrarVisualizacaoRelatorio();
        TRespostasDialogo Respostas;
        Respostas.Clicar("btnFechar");
        TSaidaRelatorio::Visualizar(Documento);
        ASSERT_EQ(Respostas.Registros("TFrmVisualizacaoRelatorio").size(), 1);
        EXPECT_EQ(Respostas.Registros("TFrmVisualizacaoRelatorio")[0].Resultado, QDialog::Accepted);
        // Clears the viewer again so later tests do not find it registered.
        TSaidaRelatorio::DefinirVisualizacao({});
    }
    TFrmVisualizacaoRelatorio Janela(Documento);
    Janela.show();
    QTest::mouseClick(Janela.findChild<QPushButton*>("btnUltima"), Qt::LeftButton);
    // PaginaAtual is zero-based, so the last page is size - 1.
    EXPECT_EQ(Janela.PaginaAtual(), Documento.Paginas.size() - 1);
    QTest::mouseClick(Janela.findChild<QPushButton*>("btnAnterior"), Qt::LeftButton);
    EXPECT_EQ(Janela.PaginaAtual(), Documento.Paginas.size() - 2);
    QTest::mouseClick(Janela.findChild<QPushButton*>("btnZoomMais"), Qt::LeftButton);
    // One btnZoomMais click must leave the zoom at 1.25.
    EXPECT_DOUBLE_EQ(Janela.Zoom(), 1.25);
    QTemporaryDir Pasta;
    Janela.SalvarPDF(Pasta.filePath("visualizado.pdf"));
    QFile Salvo(Pasta.filePath("visualizado.pdf"));
    ASSERT_TRUE(Salvo.open(QIODevice::ReadOnly));
    const QByteArray Bytes = Salvo.readAll();
    // The saved file is read back in any case, but its page count is checked only when the PDF
    // tools exist.
    if (FerramentasPdfDisponiveis()) {
        EXPECT_EQ(InfoDoPdf(Bytes).value("Pages"), QString::number(Documento.Paginas.size()));
    }
}

TEST_F(Relatorio, ImpressaoChegaAFilaCupsDeUmAgendadorParticular)
{
    TCupsTeste Cups;
    if (!Cups.Disponivel())
        GTEST_SKIP() << "sem CUPS para o teste: " << Cups.Motivo().toStdString();
    TEscutaTCP Impressora;
    // AdicionarFila returns an empty text when the queue was added.
    ASSERT_EQ(Cups.AdicionarFila("Relatorios",
                                 QStringLiteral("socket://127.0.0.1:%1").arg(Impressora.Porta())),
              QString());
    // A libcups do Qt lê o servidor do ambiente quando a impressão é usada pela primeira vez.
    qputenv("CUPS_SERVER", Cups.Servidor().toLocal8Bit());
    TRelatorioSegundo Segundo;
    TDocumentoRelatorio Documento = TSaidaRelatorio::Preparar({&Segundo.Relatorio});
    Documento.Impressora = "Relatorios";
    Documento.Titulo = "Trabalho do teste";
    TSaidaRelatorio::Imprimir(Documento);
    // Waits up to 30 s for the connection to close. Depending on the CUPS filters, the job arrives
    // as PDF or as PostScript.
    const QByteArray Recebido = Impressora.LerAteFechar(30000);
    EXPECT_TRUE(Recebido.startsWith("%PDF") || Recebido.startsWith("%!PS"))
        << Recebido.left(40).toStdString();
    Documento.Impressora = "NaoExiste";
    // Printing to an unknown queue name fails with a message that names the queue.
    EXPECT_EQ(MensagemDeErro([&] { TSaidaRelatorio::Imprimir(Documento); }),
              QStringLiteral("Impressora não encontrada: NaoExiste"));
}
