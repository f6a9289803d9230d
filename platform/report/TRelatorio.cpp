// Montagem das páginas de um relatório em bandas.
#include "platform/report/TRelatorio.h"

#include "platform/report/CodigoBarras128.h"
#include "platform/util/QRCode.h"

#include <QFontMetricsF>

#include <algorithm>
#include <mutex>

namespace
{

// A function-local static holds one progress callback shared by every report; DefinirProgresso
// replaces it, and AbrirPagina calls it only when it is set and the report has MostrarProgresso.
TRelatorio::TProgresso& Progresso()
{
    static TRelatorio::TProgresso Funcao;
    return Funcao;
}

/// A fonte como a montagem e o desenho a usam: sem ajuste à grade de pixels, para que a
/// medida não dependa do dispositivo.
QFont FonteSemHinting(QFont Fonte)
{
    Fonte.setHintingPreference(QFont::PreferNoHinting);
    return Fonte;
}

} // namespace

void RegistrarFontesRelatorio()
{
    static std::once_flag Feito;
    // call_once registers the substitutions a single time, even when several threads build reports
    // at once; later calls do nothing.
    std::call_once(Feito, [] {
        // Famílias livres com as mesmas larguras de letra das do Windows.
        QFont::insertSubstitutions("Arial", {"Liberation Sans", "Arimo", "Nimbus Sans"});
        QFont::insertSubstitutions("Times New Roman",
                                   {"Liberation Serif", "Tinos", "Nimbus Roman"});
        QFont::insertSubstitutions("Courier New",
                                   {"Liberation Mono", "Cousine", "Nimbus Mono PS"});
        QFont::insertSubstitutions("Lucida Console", {"DejaVu Sans Mono", "Liberation Mono"});
    });
}

// --- Controles ---------------------------------------------------------------------------

void TControleRelatorio::DefinirArea(double AEsquerda, double ATopo, double ALargura,
                                     double AAltura)
{
    Esquerda = AEsquerda;
    Topo = ATopo;
    Largura = ALargura;
    Altura = AAltura;
}

double TControleRelatorio::AlturaImpressa(const TMontagemRelatorio&) const
{
    return Altura;
}

double TRotuloRelatorio::AlturaImpressa(const TMontagemRelatorio& Montagem) const
{
    // A label never prints shorter than its font's line height, so a label with Altura 0 still
    // reserves Metricas(Fonte).height().
    return std::max(Altura, Montagem.Metricas(Fonte).height());
}

void TRotuloRelatorio::Desenhar(TMontagemRelatorio& Montagem, QPointF Origem) const
{
    TItemDesenho Item;
    Item.Tipo = TItemDesenho::Texto;
    double L = Largura;
    // AutoTamanho replaces the set width with the text's horizontal advance measured at 96 dpi, so
    // the rectangle hugs the text.
    if (AutoTamanho)
        L = Montagem.Metricas(Fonte).horizontalAdvance(Texto);
    Item.Area = QRectF(Origem.x() + Esquerda, Origem.y() + Topo, L, AlturaImpressa(Montagem));
    Item.Conteudo = Texto;
    Item.Fonte = Fonte;
    Item.Cor = Cor;
    Item.Fundo = Fundo;
    Item.Alinhamento = Alinhamento;
    // Only TInfoSistemaRelatorio labels are flagged, so Montar swaps %PAGINA% and %TOTAL% in them
    // once the page count is known; the same tokens in a plain label stay literal.
    Item.Numerar = dynamic_cast<const TInfoSistemaRelatorio*>(this) != nullptr;
    Montagem.Acrescentar(Item);
}

double TMemoRelatorio::AlturaTexto(const TMontagemRelatorio& Montagem) const
{
    // Empty text measures 0, so with AutoTamanho the memo falls back to its own Altura.
    if (Texto.isEmpty())
        return 0;
    const QFontMetricsF M = Montagem.Metricas(Fonte);
    // Measured inside a box of the control's width and 1e7 tall with word wrap, so the result is
    // the height of all wrapped lines rather than being limited by Altura.
    return M.boundingRect(QRectF(0, 0, Largura, 1e7), Alinhamento | Qt::TextWordWrap, Texto)
        .height();
}

double TMemoRelatorio::AlturaImpressa(const TMontagemRelatorio& Montagem) const
{
    return AutoTamanho ? std::max(Altura, AlturaTexto(Montagem)) : Altura;
}

void TMemoRelatorio::Desenhar(TMontagemRelatorio& Montagem, QPointF Origem) const
{
    TItemDesenho Item;
    Item.Tipo = TItemDesenho::Texto;
    // Uses the printed height so the drawn box matches the space the band reserved for a grown
    // memo.
    Item.Area = QRectF(Origem.x() + Esquerda, Origem.y() + Topo, Largura, AlturaImpressa(Montagem));
    Item.Conteudo = Texto;
    Item.Fonte = Fonte;
    Item.Cor = Cor;
    Item.Alinhamento = Alinhamento;
    Item.QuebraPalavra = true;
    Montagem.Acrescentar(Item);
}

void TLinhaRelatorio::Desenhar(TMontagemRelatorio& Montagem, QPointF Origem) const
{
    TItemDesenho Item;
    Item.Tipo = TItemDesenho::Linha;
    const QPointF A(Origem.x() + Esquerda, Origem.y() + Topo);
    // The line runs from the corner to the opposite corner, so Altura 0 gives a horizontal line
    // and Largura 0 a vertical one.
    Item.Traco = QLineF(A, A + QPointF(Largura, Altura));
    Item.Area = QRectF(A, QSizeF(Largura, Altura));
    Item.Cor = Cor;
    Item.Espessura = Espessura;
    Montagem.Acrescentar(Item);
}

void TRetanguloRelatorio::Desenhar(TMontagemRelatorio& Montagem, QPointF Origem) const
{
    TItemDesenho Item;
    Item.Tipo = TItemDesenho::Retangulo;
    Item.Area = QRectF(Origem.x() + Esquerda, Origem.y() + Topo, Largura, Altura);
    Item.Cor = Cor;
    Item.Fundo = Fundo;
    Item.Borda = Borda;
    Item.Espessura = Espessura;
    Montagem.Acrescentar(Item);
}

void TImagemRelatorio::Desenhar(TMontagemRelatorio& Montagem, QPointF Origem) const
{
    if (Figura.isNull())
        return;
    const QRectF Caixa(Origem.x() + Esquerda, Origem.y() + Topo, Largura, Altura);
    QSizeF Tamanho = Figura.size(); // um pixel da figura por 1/96 polegada
    // Priority is AutoTamanho, then Esticar, then Ajustar. Because Esticar defaults to true,
    // Ajustar only takes effect once Esticar is cleared. Example: with Ajustar, a 200x100 figure
    // in a 50x50 box becomes 50x25.
    if (AutoTamanho)
        Tamanho = Figura.size();
    else if (Esticar)
        Tamanho = Caixa.size();
    else if (Ajustar)
        Tamanho = QSizeF(Figura.size()).scaled(Caixa.size(), Qt::KeepAspectRatio);
    QPointF Canto = Caixa.topLeft();
    // Centering splits the leftover space evenly, so the 50x25 figure above is placed 12.5 units
    // down. A figure larger than the box gets a negative offset.
    if (Centralizar && !AutoTamanho)
        Canto += QPointF((Caixa.width() - Tamanho.width()) / 2,
                         (Caixa.height() - Tamanho.height()) / 2);
    TItemDesenho Item;
    Item.Tipo = TItemDesenho::Imagem;
    Item.Area = QRectF(Canto, Tamanho);
    Item.Figura = Figura;
    Item.Suavizar = Suavizar;
    Montagem.Acrescentar(Item);
}

QImage ImagemQRCode(const QString& Texto)
{
    const TMatrizQRCode Matriz = GerarQRCode(Texto, 1);
    // One pixel per module in a 1-bit image. Index 1 is black and 0 is white, so Preto maps
    // directly to the pixel index.
    QImage Figura(Matriz.Lado, Matriz.Lado, QImage::Format_Mono);
    Figura.setColor(0, qRgb(255, 255, 255));
    Figura.setColor(1, qRgb(0, 0, 0));
    for (int Y = 0; Y < Matriz.Lado; ++Y)
        for (int X = 0; X < Matriz.Lado; ++X)
            Figura.setPixel(X, Y, Matriz.Preto(X, Y) ? 1 : 0);
    return Figura;
}

void TQRCodeRelatorio::Desenhar(TMontagemRelatorio& Montagem, QPointF Origem) const
{
    // Blank or whitespace-only text draws nothing and never reaches the QR generator.
    if (Texto.trimmed().isEmpty())
        return;
    // The code is drawn square on the smaller side, and the leftover of the other side is split so
    // the square is centred. Example: a 100x60 area gives a 60x60 square shifted 20 units right.
    const double Lado = std::min(Largura, Altura);
    TItemDesenho Item;
    Item.Tipo = TItemDesenho::Imagem;
    Item.Area = QRectF(Origem.x() + Esquerda + (Largura - Lado) / 2,
                       Origem.y() + Topo + (Altura - Lado) / 2, Lado, Lado);
    Item.Figura = ImagemQRCode(Texto);
    Item.Suavizar = false;
    Montagem.Acrescentar(Item);
}

void TCodigoBarrasRelatorio::Desenhar(TMontagemRelatorio& Montagem, QPointF Origem) const
{
    // Empty text draws nothing. Any non-digit character makes BarrasCode128C throw
    // std::runtime_error, which leaves this method without adding items.
    if (Texto.isEmpty())
        return;
    const QList<int> Barras = BarrasCode128C(Texto);
    // The 20 extra modules are the two ten-module quiet zones; the bar widths add the rest, and
    // Largura is divided among all of them.
    int Modulos = 20;
    for (int B : Barras)
        Modulos += B;
    const double Modulo = Largura / Modulos;
    // Drawing starts after the left quiet zone. Example: bars summing 90 modules plus 20 over a
    // Largura of 220 give a Modulo of 2, so the first bar starts 20 units in.
    double X = Origem.x() + Esquerda + 10 * Modulo;
    for (int I = 0; I < Barras.size(); ++I) {
        const double W = Barras[I] * Modulo;
        // Even indices are bars and odd indices are spaces; a space only advances X.
        if (I % 2 == 0) {
            TItemDesenho Item;
            Item.Tipo = TItemDesenho::Retangulo;
            Item.Area = QRectF(X, Origem.y() + Topo, W, Altura);
            Item.Fundo = Qt::black;
            Item.Borda = false;
            Montagem.Acrescentar(Item);
        }
        X += W;
    }
}

double TPainelRelatorio::AlturaImpressa(const TMontagemRelatorio& Montagem) const
{
    double A = Altura;
    double Pilha = 0;
    // Without AutoTamanho or Empilhar the panel keeps its own Altura whatever its children
    // measure.
    if (AutoTamanho || Empilhar)
        for (const auto& C : Controles)
            if (C->Imprime()) {
                // Imprime() holds the verdict of the last BandaImprime pass, so this must run
                // after that pass to leave hidden controls out.
                Pilha += C->Topo + C->AlturaImpressa(Montagem);
                // When stacked, this is the running sum of each printed control's Topo plus its
                // height. In free layout it is the lowest bottom edge. It is never below Altura.
                // Example: stacked memos with Topo 2 and heights 10 and 15 give 29.
                A = std::max(A, Empilhar ? Pilha : C->Topo + C->AlturaImpressa(Montagem));
            }
    return A;
}

void TPainelRelatorio::Desenhar(TMontagemRelatorio& Montagem, QPointF Origem) const
{
    const QPointF Canto(Origem.x() + Esquerda, Origem.y() + Topo);
    // The box is added before the children's items and spans the grown height, not only Altura.
    if (Borda || Fundo.isValid()) {
        TItemDesenho Caixa;
        Caixa.Tipo = TItemDesenho::Retangulo;
        Caixa.Area = QRectF(Canto, QSizeF(Largura, AlturaImpressa(Montagem)));
        Caixa.Fundo = Fundo;
        Caixa.Borda = Borda;
        Montagem.Acrescentar(Caixa);
    }
    double Pilha = 0;
    for (const auto& C : Controles)
        if (C->Imprime()) {
            if (Empilhar) {
                // O controle desenha no seu Topo; a origem desce o que a pilha já ocupou.
                C->Desenhar(Montagem, Canto + QPointF(0, Pilha));
                // Advances by the same amount that AlturaImpressa adds, so the panel's computed
                // height matches what is actually drawn.
                Pilha += C->Topo + C->AlturaImpressa(Montagem);
            } else {
                // In free layout every printed control uses the panel corner as its origin and is
                // placed by its own Esquerda and Topo.
                C->Desenhar(Montagem, Canto);
            }
        }
}

// --- Grupos e relatório ------------------------------------------------------------------

TBandaRelatorio& TGrupoRelatorio::NovaBanda(TTipoBanda Tipo, double Altura, const QString& Nome)
{
    // The group owns the band through unique_ptr. The returned reference stays valid while the
    // group lives, because growth of the vector moves only the pointers.
    auto Banda = std::make_unique<TBandaRelatorio>();
    Banda->Tipo = Tipo;
    Banda->Altura = Altura;
    Banda->Nome = Nome;
    TBandaRelatorio& Ref = *Banda;
    Bandas.push_back(std::move(Banda));
    return Ref;
}

TGrupoRelatorio& TGrupoRelatorio::NovoSubGrupo()
{
    SubGrupos.push_back(std::make_unique<TGrupoRelatorio>());
    return *SubGrupos.back();
}

TRelatorio::TRelatorio()
{
    // Registers the substitutions before the first QFont is built, so "Arial" can resolve to a
    // metric-compatible family.
    RegistrarFontesRelatorio();
    Fonte = QFont("Arial");
    Fonte.setPixelSize(9);
}

double TRelatorio::LarguraUtil() const
{
    // Paper width minus the side margins, converted from millimetres. Example: 210 − 10 − 10 = 190
    // mm, which is about 718.1 units.
    return MmParaPixels(LarguraPapel - MargemEsquerda - MargemDireita);
}

QList<TPaginaRelatorio> TRelatorio::Preparar()
{
    // Each call builds a fresh assembly, so every Preparar restarts page numbering and reruns all
    // callbacks.
    TMontagemRelatorio Montagem(*this);
    return Montagem.Montar();
}

void TRelatorio::DefinirProgresso(TProgresso Funcao)
{
    // Replaces the callback for every report, since it is stored in a single static.
    Progresso() = std::move(Funcao);
}

// --- Montagem ----------------------------------------------------------------------------

TMontagemRelatorio::TMontagemRelatorio(TRelatorio& Relatorio)
    : FRelatorio(Relatorio), FMedida(1, 1, QImage::Format_RGB32)
{
    // 3780 pontos por metro: a resolução lógica da imagem dá 96 pontos por polegada.
    FMedida.setDotsPerMeterX(3780);
    FMedida.setDotsPerMeterY(3780);
}

TMontagemRelatorio::~TMontagemRelatorio() = default;

QFontMetricsF TMontagemRelatorio::Metricas(const QFont& Fonte) const
{
    // Measuring against the 96 dpi image instead of a screen or printer keeps layout heights
    // independent of the output device.
    return QFontMetricsF(FonteSemHinting(Fonte), &FMedida);
}

QFontMetricsF MetricasRelatorio(const QFont& Fonte)
{
    RegistrarFontesRelatorio();
    // Built once on the first call and then shared. It has the same 3780 dots per metre as the
    // assembly's FMedida, so measurements taken outside an assembly agree with those taken inside.
    static const QImage Medida = [] {
        QImage Imagem(1, 1, QImage::Format_RGB32);
        Imagem.setDotsPerMeterX(3780);
        Imagem.setDotsPerMeterY(3780);
        return Imagem;
    }();
    return QFontMetricsF(FonteSemHinting(Fonte), &Medida);
}

void TMontagemRelatorio::Acrescentar(TItemDesenho Item)
{
    // Every item's font has hinting turned off again to match how it was measured, including items
    // whose control never set a font.
    Item.Fonte = FonteSemHinting(Item.Fonte);
    // FPagina must point at an open page, so controls can only draw after AbrirPagina has run.
    FPagina->Itens << std::move(Item);
}

QList<TPaginaRelatorio> TMontagemRelatorio::Montar()
{
    FPaginas.clear();
    // Resetting the page counter and any pending break lets the same report be prepared again.
    FRelatorio.FPaginaAtual = 0;
    FRelatorio.FQuebraPedida = false;
    // The report's AntesImprimir runs before the page bands are collected, so it can still change
    // which bands exist and their types.
    if (FRelatorio.AntesImprimir)
        FRelatorio.AntesImprimir(FRelatorio);
    FBandasPagina.clear();
    // Only the report's own bands are scanned; page header, footer and column header bands inside
    // subgroups are not collected.
    ColetarBandasPagina(FRelatorio, FBandasPagina);
    AbrirPagina();
    PercorrerGrupo(FRelatorio);
    FecharPagina();
    const int Total = int(FPaginas.size());
    // Numbers are filled in only after every page exists, so %TOTAL% is the final count. Example:
    // on page 2 of 5, "Página %PAGINA% de %TOTAL%" becomes "Página 2 de 5".
    for (int I = 0; I < Total; ++I) {
        TPaginaRelatorio& Pagina = FPaginas[I];
        Pagina.Numero = I + 1;
        Pagina.Total = Total;
        for (TItemDesenho& Item : Pagina.Itens)
            if (Item.Numerar)
                Item.Conteudo = Item.Conteudo.replace("%PAGINA%", QString::number(I + 1))
                                    .replace("%TOTAL%", QString::number(Total));
    }
    return FPaginas;
}

void TMontagemRelatorio::ColetarBandasPagina(TGrupoRelatorio& Grupo,
                                             std::vector<TBandaRelatorio*>& Lista)
{
    for (auto& Banda : Grupo.Bandas)
        if (Banda->Tipo == TTipoBanda::CabecalhoPagina || Banda->Tipo == TTipoBanda::RodapePagina ||
            Banda->Tipo == TTipoBanda::CabecalhoColunas)
            Lista.push_back(Banda.get());
}

bool TMontagemRelatorio::BandaImprime(TBandaRelatorio& Banda)
{
    // Imprimir starts from Visivel on every call, so one callback's decision does not carry over
    // to the next printing.
    bool Imprimir = Banda.Visivel;
    if (Banda.AntesImprimirBanda)
        Banda.AntesImprimirBanda(Banda, Imprimir);
    if (!Imprimir)
        return false;
    // Os controles decidem depois da banda, que pode ter mudado textos e visibilidade.
    std::function<void(std::vector<std::unique_ptr<TControleRelatorio>>&)> Decidir =
        [&](std::vector<std::unique_ptr<TControleRelatorio>>& Controles) {
            for (auto& C : Controles) {
                bool Imprime = C->Visivel;
                if (C->AntesImprimir)
                    C->AntesImprimir(*C, Imprime);
                C->FImprime = Imprime;
                // Decidir is a std::function so that it can call itself for panels nested at any
                // depth; each verdict is stored in FImprime for AlturaImpressa and Desenhar.
                if (auto* Painel = dynamic_cast<TPainelRelatorio*>(C.get()))
                    Decidir(Painel->Controles);
            }
        };
    // The controls of a hidden band are not re-evaluated, so their FImprime keeps the value from
    // an earlier pass.
    Decidir(Banda.Controles);
    return true;
}

double TMontagemRelatorio::AlturaBanda(const TBandaRelatorio& Banda) const
{
    // A band that does not grow always takes Altura. A growing band takes the panel's printed
    // height, which depends on the controls that will print.
    return Banda.Crescer ? Banda.AlturaImpressa(*this) : Banda.Altura;
}

double TMontagemRelatorio::ReservaRodape()
{
    double Reserva = 0;
    // The reserve counts footers by Visivel alone, without running AntesImprimirBanda;
    // FecharPagina runs those callbacks when it draws.
    for (TBandaRelatorio* Banda : FBandasPagina)
        if (Banda->Tipo == TTipoBanda::RodapePagina && Banda->Visivel)
            Reserva += AlturaBanda(*Banda);
    return Reserva;
}

void TMontagemRelatorio::AbrirPagina()
{
    // FPagina is re-pointed right after each append, because appending may move the stored pages.
    FPaginas.append(TPaginaRelatorio());
    FPagina = &FPaginas.last();
    // The counter is the number of pages opened so far, so the callbacks of page headers see the
    // new page's number.
    FRelatorio.FPaginaAtual = int(FPaginas.size());
    FPagina->Tamanho = QSizeF(MmParaPixels(FRelatorio.LarguraPapel),
                              MmParaPixels(FRelatorio.AlturaPapel));
    FY = MmParaPixels(FRelatorio.MargemSuperior);
    FCorpoNaPagina = false;
    // Column headers become pending on each new page and are placed before the first body band
    // that is not a title.
    FColunasPendentes = true;
    if (FRelatorio.MostrarProgresso && Progresso())
        Progresso()(FRelatorio.Titulo, FRelatorio.FPaginaAtual);
    // Page headers run their AntesImprimirBanda on every page, and a header that declines takes no
    // space.
    for (TBandaRelatorio* Banda : FBandasPagina)
        if (Banda->Tipo == TTipoBanda::CabecalhoPagina && BandaImprime(*Banda)) {
            const double H = AlturaBanda(*Banda);
            // The origin subtracts the band's own Esquerda and Topo, which the panel's Desenhar
            // adds back, so the band lands at the left margin and at FY.
            Banda->Desenhar(*this, QPointF(MmParaPixels(FRelatorio.MargemEsquerda) - Banda->Esquerda,
                                           FY - Banda->Topo));
            FY += H;
        }
    // O espaço dos rodapés vem depois dos cabeçalhos, que podem esconder um rodapé na página.
    FLimite = FRelatorio.FormularioContinuo
                  ? 1e12
                  : FPagina->Tamanho.height() - MmParaPixels(FRelatorio.MargemInferior) -
                        ReservaRodape();
}

void TMontagemRelatorio::FecharPagina()
{
    // Footer heights are gathered first so that the footers can be stacked upward from the bottom
    // margin.
    std::vector<std::pair<TBandaRelatorio*, double>> Rodapes;
    double Soma = 0;
    for (TBandaRelatorio* Banda : FBandasPagina)
        if (Banda->Tipo == TTipoBanda::RodapePagina && BandaImprime(*Banda)) {
            Rodapes.emplace_back(Banda, AlturaBanda(*Banda));
            Soma += Rodapes.back().second;
        }
    const double Inferior = MmParaPixels(FRelatorio.MargemInferior);
    // On continuous forms the page height becomes the content used plus footers and margin.
    // Example: FY 500, footers 40 and a 10 mm margin (about 37.8) give 577.8.
    if (FRelatorio.FormularioContinuo)
        FPagina->Tamanho.setHeight(FY + Soma + Inferior);
    double Y = FPagina->Tamanho.height() - Inferior - Soma;
    for (auto& [Banda, H] : Rodapes) {
        Banda->Desenhar(*this, QPointF(MmParaPixels(FRelatorio.MargemEsquerda) - Banda->Esquerda,
                                       Y - Banda->Topo));
        Y += H;
    }
}

void TMontagemRelatorio::ColocarBanda(TBandaRelatorio& Banda, bool Corpo)
{
    // A band that declines to print leaves a requested break pending for the next band and does
    // not place the column headers.
    if (!BandaImprime(Banda))
        return;
    const bool Continuo = FRelatorio.FormularioContinuo;
    // A requested break or PaginaNovaAntes opens a page only when body content is already on it,
    // which avoids a blank page; continuous forms ignore breaks.
    if (Corpo && (FRelatorio.FQuebraPedida || Banda.PaginaNovaAntes) && FCorpoNaPagina &&
        !Continuo) {
        FecharPagina();
        AbrirPagina();
    }
    // The request is consumed even when no break happened because the page had no body yet.
    FRelatorio.FQuebraPedida = false;
    if (Corpo && FColunasPendentes && Banda.Tipo != TTipoBanda::Titulo && FCorpoNaPagina &&
        !Continuo) {
        // Os cabeçalhos de colunas vão junto com a primeira banda que os segue: sem espaço
        // para os dois, ambos passam à página seguinte.
        double Colunas = 0;
        for (TBandaRelatorio* C : FBandasPagina)
            if (C->Tipo == TTipoBanda::CabecalhoColunas && C->Visivel)
                Colunas += AlturaBanda(*C);
        // Example: FY 900, column headers 20 and a band of 30 against FLimite 940 give 950 > 940,
        // so both move to the next page.
        if (FY + Colunas + AlturaBanda(Banda) > FLimite) {
            FecharPagina();
            AbrirPagina();
            // The band's callback runs again on the new page and may now decline.
            if (!BandaImprime(Banda))
                return;
        }
    }
    // Column headers are placed with Corpo false, so they neither re-enter this block nor count as
    // body content.
    if (Corpo && FColunasPendentes && Banda.Tipo != TTipoBanda::Titulo) {
        FColunasPendentes = false;
        for (TBandaRelatorio* Colunas : FBandasPagina)
            if (Colunas->Tipo == TTipoBanda::CabecalhoColunas)
                ColocarBanda(*Colunas, false);
    }
    double H = AlturaBanda(Banda);
    // The band moves only when the page already holds body content, so a band taller than an empty
    // page is drawn where it is.
    if (Corpo && !Continuo && FCorpoNaPagina && FY + H > FLimite) {
        FecharPagina();
        AbrirPagina();
        // A title on the fresh page leaves the column headers pending; any other band repeats them
        // at the top.
        if (Banda.Tipo != TTipoBanda::Titulo) {
            FColunasPendentes = false;
            for (TBandaRelatorio* Colunas : FBandasPagina)
                if (Colunas->Tipo == TTipoBanda::CabecalhoColunas)
                    ColocarBanda(*Colunas, false);
        }
        // O AntesImprimir da banda vê a página nova.
        if (!BandaImprime(Banda))
            return;
        // The height is measured again because the callback may have changed texts or visibility.
        H = AlturaBanda(Banda);
    }
    Banda.Desenhar(*this, QPointF(MmParaPixels(FRelatorio.MargemEsquerda) - Banda.Esquerda,
                                  FY - Banda.Topo));
    FY += H;
    // Only body bands mark the page as occupied, so headers alone never trigger a move to another
    // page.
    if (Corpo)
        FCorpoNaPagina = true;
}

void TMontagemRelatorio::ColocarBandasDoTipo(TGrupoRelatorio& Grupo,
                                             std::initializer_list<TTipoBanda> Tipos)
{
    // Bands are placed in the order they were added to the group, not sorted by the order of the
    // listed types.
    for (auto& Banda : Grupo.Bandas)
        if (std::find(Tipos.begin(), Tipos.end(), Banda->Tipo) != Tipos.end())
            ColocarBanda(*Banda, true);
}

void TMontagemRelatorio::PercorrerGrupo(TGrupoRelatorio& Grupo)
{
    ColocarBandasDoTipo(Grupo, {TTipoBanda::Titulo, TTipoBanda::CabecalhoGrupo});
    for (int Registro = 1;; ++Registro) {
        // With a Registro callback the loop runs while it returns true for 1, 2, 3 and so on;
        // without one there is exactly one pass. If the callback is false for 1, no details or
        // subgroups print, but the headers and footers still do.
        if (Grupo.Registro ? !Grupo.Registro(Registro) : Registro > 1)
            break;
        ColocarBandasDoTipo(Grupo, {TTipoBanda::Detalhe, TTipoBanda::SubDetalhe});
        // Subgroups are walked in full for every record of their parent, which gives nested
        // detail.
        for (auto& Sub : Grupo.SubGrupos)
            PercorrerGrupo(*Sub);
    }
    ColocarBandasDoTipo(Grupo, {TTipoBanda::RodapeGrupo, TTipoBanda::Sumario});
}
