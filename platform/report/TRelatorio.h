// Relatório em bandas: controles, bandas, grupos com registros e a montagem das páginas.
#pragma once

#include "platform/report/TPaginaRelatorio.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class TMontagemRelatorio;

/// Erro de montagem ou de saída de um relatório.
class ERelatorio : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Base dos controles de uma banda. Posição e tamanho em 1/96 polegada, relativos à banda
/// (ou ao painel que contém o controle).
class TControleRelatorio
{
public:
    virtual ~TControleRelatorio() = default;

    QString Nome;
    double Esquerda = 0;
    double Topo = 0;
    double Largura = 0;
    double Altura = 0;
    bool Visivel = true;
    /// Chamado antes de cada impressão do controle; Imprimir começa com Visivel.
    std::function<void(TControleRelatorio& Controle, bool& Imprimir)> AntesImprimir;

    QRectF Area() const { return {Esquerda, Topo, Largura, Altura}; }
    void DefinirArea(double AEsquerda, double ATopo, double ALargura, double AAltura);

    /// Altura que o controle ocupa impresso (maior que Altura nos que crescem).
    virtual double AlturaImpressa(const TMontagemRelatorio& Montagem) const;
    /// Acrescenta os itens de desenho do controle com a origem dada.
    virtual void Desenhar(TMontagemRelatorio& Montagem, QPointF Origem) const = 0;

    /// O que o último AntesImprimir decidiu.
    bool Imprime() const { return FImprime; }

private:
    friend class TMontagemRelatorio;
    bool FImprime = true;
};

/// Texto de uma linha; com AutoTamanho a largura segue o texto.
class TRotuloRelatorio : public TControleRelatorio
{
public:
    QString Texto;
    QFont Fonte;
    QColor Cor = Qt::black;
    QColor Fundo;
    int Alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    bool AutoTamanho = false;

    double AlturaImpressa(const TMontagemRelatorio& Montagem) const override;
    void Desenhar(TMontagemRelatorio& Montagem, QPointF Origem) const override;
};

/// Informação do sistema: número da página e total do relatório. Em Formato, "%PAGINA%" e
/// "%TOTAL%" são trocados na montagem ("Página %PAGINA% de %TOTAL%").
class TInfoSistemaRelatorio : public TRotuloRelatorio
{
public:
    TInfoSistemaRelatorio() { Texto = QStringLiteral("%PAGINA%"); }
};

/// Texto de várias linhas quebrado na largura; com AutoTamanho cresce (e faz crescer a banda).
class TMemoRelatorio : public TControleRelatorio
{
public:
    QString Texto;
    QFont Fonte;
    QColor Cor = Qt::black;
    int Alinhamento = Qt::AlignLeft | Qt::AlignTop;
    bool AutoTamanho = true;

    /// Altura do texto quebrado na largura do controle.
    double AlturaTexto(const TMontagemRelatorio& Montagem) const;
    double AlturaImpressa(const TMontagemRelatorio& Montagem) const override;
    void Desenhar(TMontagemRelatorio& Montagem, QPointF Origem) const override;
};

/// Traço de um canto a outro da área (horizontal quando Altura é 0).
class TLinhaRelatorio : public TControleRelatorio
{
public:
    double Espessura = 1;
    QColor Cor = Qt::black;
    void Desenhar(TMontagemRelatorio& Montagem, QPointF Origem) const override;
};

/// Retângulo com borda e, quando Fundo é válida, preenchido.
class TRetanguloRelatorio : public TControleRelatorio
{
public:
    double Espessura = 1;
    QColor Cor = Qt::black;
    QColor Fundo;
    bool Borda = true;
    void Desenhar(TMontagemRelatorio& Montagem, QPointF Origem) const override;
};

/// Imagem. Esticar preenche a área; Ajustar (sem Esticar) cabe mantendo a proporção;
/// nenhum dos dois: tamanho natural a 96 pontos por polegada. Centralizar centra na área.
class TImagemRelatorio : public TControleRelatorio
{
public:
    QImage Figura;
    bool Ajustar = false;
    bool Esticar = true;
    bool Centralizar = false;
    bool Suavizar = true;
    bool AutoTamanho = false; ///< a área toma o tamanho natural da figura
    void Desenhar(TMontagemRelatorio& Montagem, QPointF Origem) const override;
};

/// QR Code do texto (bytes UTF-8, zona de silêncio de um módulo), ampliado sem suavizar e
/// centrado no maior quadrado que cabe na área.
class TQRCodeRelatorio : public TControleRelatorio
{
public:
    QString Texto;
    void Desenhar(TMontagemRelatorio& Montagem, QPointF Origem) const override;
};

/// A figura do QR Code do texto, um pixel por módulo, com um módulo de zona de silêncio.
QImage ImagemQRCode(const QString& Texto);

/// Código de barras Code 128 C dos dígitos, com dez módulos de zona de silêncio de cada lado.
class TCodigoBarrasRelatorio : public TControleRelatorio
{
public:
    QString Texto;
    void Desenhar(TMontagemRelatorio& Montagem, QPointF Origem) const override;
};

/// Painel: caixa com controles dentro, posicionados relativos a ele; cresce com eles.
class TPainelRelatorio : public TControleRelatorio
{
public:
    bool Borda = false;
    QColor Fundo;
    bool AutoTamanho = true; ///< cresce para conter os controles que crescem
    /// Empilha os controles impressos de cima para baixo, na ordem; o Topo de cada um vira o
    /// espaço acima dele. Um controle escondido não deixa buraco.
    bool Empilhar = false;
    std::vector<std::unique_ptr<TControleRelatorio>> Controles;

    template <class T> T& Novo(const QString& ANome = {})
    {
        auto Controle = std::make_unique<T>();
        Controle->Nome = ANome;
        T& Ref = *Controle;
        Controles.push_back(std::move(Controle));
        return Ref;
    }
    double AlturaImpressa(const TMontagemRelatorio& Montagem) const override;
    void Desenhar(TMontagemRelatorio& Montagem, QPointF Origem) const override;
};

/// Tipos de banda. Cabeçalho e rodapé de página podem ser trocados em tempo de execução.
enum class TTipoBanda
{
    CabecalhoPagina,
    Titulo,
    CabecalhoColunas,
    Detalhe,
    SubDetalhe,
    CabecalhoGrupo,
    RodapeGrupo,
    Sumario,
    RodapePagina,
};

/// Uma banda: faixa da largura da página com seus controles (um painel sem borda).
class TBandaRelatorio : public TPainelRelatorio
{
public:
    TTipoBanda Tipo = TTipoBanda::Detalhe;
    /// Falso: a banda tem sempre a Altura desenhada (o que passa é cortado).
    bool Crescer = true;
    /// Pede página nova antes desta banda (pode ser mudado no AntesImprimir).
    bool PaginaNovaAntes = false;
    /// Chamado antes de cada impressão da banda; Imprimir começa com Visivel.
    std::function<void(TBandaRelatorio& Banda, bool& Imprimir)> AntesImprimirBanda;
};

/// Grupo de bandas percorrido por registros: cabeçalhos uma vez, para cada registro os
/// detalhes e os subgrupos (sub-detalhe), e os rodapés no fim. O próprio relatório é o grupo
/// de fora: títulos no começo e sumário no fim.
class TGrupoRelatorio
{
public:
    virtual ~TGrupoRelatorio() = default;

    /// Chamado com 1, 2, 3...: verdadeiro enquanto houver o registro; sem ele, um registro só.
    std::function<bool(int Registro)> Registro;

    TBandaRelatorio& NovaBanda(TTipoBanda Tipo, double Altura, const QString& Nome = {});
    TGrupoRelatorio& NovoSubGrupo();

    std::vector<std::unique_ptr<TBandaRelatorio>> Bandas;
    std::vector<std::unique_ptr<TGrupoRelatorio>> SubGrupos;
};

/// Um relatório: papel, margens, bandas e grupos. Preparar monta as páginas uma vez; o
/// documento pronto é desenhado igual na visualização, na impressora e no PDF.
class TRelatorio : public TGrupoRelatorio
{
public:
    TRelatorio();

    double LarguraPapel = 210;  ///< milímetros
    double AlturaPapel = 297;   ///< milímetros; ignorada em FormularioContinuo
    double MargemSuperior = 10; ///< milímetros
    double MargemInferior = 10;
    double MargemEsquerda = 10;
    double MargemDireita = 10;
    /// Papel contínuo: uma página só, da altura do conteúdo.
    bool FormularioContinuo = false;
    QFont Fonte;
    QString Titulo;
    QString PalavrasChave;
    bool MostrarProgresso = false;
    /// Chamado antes da montagem.
    std::function<void(TRelatorio&)> AntesImprimir;

    /// Número da página em montagem (1 na primeira) — para os AntesImprimir.
    int PaginaAtual() const { return FPaginaAtual; }
    /// Pede página nova antes da próxima banda do corpo.
    void QuebrarPagina() { FQuebraPedida = true; }

    /// Largura útil em 1/96 polegada.
    double LarguraUtil() const;

    /// Monta as páginas. Uma banda que não cabe passa à página seguinte, com cabeçalhos.
    QList<TPaginaRelatorio> Preparar();

    /// Janela de progresso (instalada pelas telas): recebe o número da página montada.
    using TProgresso = std::function<void(const QString& Titulo, int Pagina)>;
    static void DefinirProgresso(TProgresso Funcao);

private:
    friend class TMontagemRelatorio;
    int FPaginaAtual = 0;
    bool FQuebraPedida = false;
};

/// O estado da montagem das páginas e a medida de texto (1/96 polegada), usado pelos
/// controles ao desenhar.
class TMontagemRelatorio
{
public:
    explicit TMontagemRelatorio(TRelatorio& Relatorio);
    ~TMontagemRelatorio();

    QList<TPaginaRelatorio> Montar();

    /// Métricas da fonte medidas a 96 pontos por polegada.
    QFontMetricsF Metricas(const QFont& Fonte) const;
    void Acrescentar(TItemDesenho Item);

private:
    bool BandaImprime(TBandaRelatorio& Banda);
    double AlturaBanda(const TBandaRelatorio& Banda) const;
    void ColocarBanda(TBandaRelatorio& Banda, bool Corpo);
    void PercorrerGrupo(TGrupoRelatorio& Grupo);
    void ColocarBandasDoTipo(TGrupoRelatorio& Grupo, std::initializer_list<TTipoBanda> Tipos);
    void AbrirPagina();
    void FecharPagina();
    void ColetarBandasPagina(TGrupoRelatorio& Grupo, std::vector<TBandaRelatorio*>& Lista);
    double ReservaRodape();

    TRelatorio& FRelatorio;
    QImage FMedida;
    QList<TPaginaRelatorio> FPaginas;
    TPaginaRelatorio* FPagina = nullptr;
    double FY = 0;
    bool FCorpoNaPagina = false;
    bool FColunasPendentes = false;
    double FLimite = 0;
    std::vector<TBandaRelatorio*> FBandasPagina;
};

/// Escolhe as famílias livres de mesmas métricas para "Arial", "Times New Roman",
/// "Courier New" e "Lucida Console". Chamada pelo construtor de TRelatorio.
void RegistrarFontesRelatorio();

/// Métricas da fonte como a montagem mede: 96 pontos por polegada, sem ajuste à grade.
QFontMetricsF MetricasRelatorio(const QFont& Fonte);

/// Converte milímetros em 1/96 polegada.
constexpr double MmParaPixels(double Mm) { return Mm * 96.0 / 25.4; }
