// DANFE de NF-e no gerador de relatórios: impressora, visualização e PDF (arquivo ou fluxo).
#pragma once

#include "printing/base/TDIDuNFeDANFEClass.h"

#include <QColor>

#include <memory>
#include <utility>
#include <vector>

class TfrlDANFeRL;
struct TEventoDANFE;
struct TInutilizacaoDANFE;

enum class TNomeFonte
{
    nfTimesNewRoman,
    nfCourierNew,
    nfArial
};

/// Fontes dos campos do DANFE.
class TFonte
{
public:
    TNomeFonte Nome = TNomeFonte::nfTimesNewRoman;
    bool Negrito = false;
    int TamanhoFonteRazaoSocial = 8;
    int TamanhoFonteEndereco = 0; ///< 0 ou menos: 7
    int TamanhoFonteDemaisCampos = 8;
    int TamanhoFonteInformacoesComplementares = 8;
};

/// O DANFE em bandas. Só o retrato é montado: paisagem, simplificado e etiqueta lançam "não
/// implementado em". Várias notas saem num trabalho só, cada uma recomeçando a numeração das
/// páginas; o PDF em lote grava um arquivo por nota.
class TDIDuNFeDANFeRL : public TDIDuNFeDANFEClass
{
public:
    TDIDuNFeDANFeRL();
    QString NomeClasse() const override { return QStringLiteral("TDIDuNFeDANFeRL"); }

    QString MarcadAgua;
    int LarguraCodProd = 54;
    TFonte Fonte;
    int AltLinhaComun = 30;
    int EspacoEntreProdutos = 7;
    bool AlternaCoresProdutos = false;
    QColor CorDestaqueProdutos = QColor(0xFF, 0xFF, 0xFF);
    int TamanhoLogoHeight = 0;
    int TamanhoLogoWidth = 0;
    int RecuoEndereco = 0;
    int RecuoEmpresa = 0;
    bool LogoemCima = false;
    int RecuoLogo = 0;
    bool ImprimeContinuacaoDadosAdicionaisPrimeiraPagina = false;

    bool ExibeEAN() const { return FExibeEAN; }
    /// Sempre falso no retrato.
    virtual void SetExibeEAN(bool Value);
    void SetTipoDANFE(TpcnTipoImpressao Value) override;

    void ImprimirDANFE(TNFe* ANFe) override;
    void ImprimirDANFEPDF(TNFe* ANFe) override;
    void ImprimirDANFEPDF(QIODevice& AStream, TNFe* ANFe) override;
    /// Sem fluxo lança "AStream precisa estar definido"; sem nota, as do componente, cada
    /// uma esvaziando o fluxo antes.
    void ImprimirDANFEPDF(QIODevice* AStream, TNFe* ANFe);

    /// Os eventos do componente numa folha A4 cada; sem nota, cada evento com a nota carregada
    /// de mesma chave (ou sem nota, quando nenhuma casa).
    void ImprimirEVENTO(TNFe* ANFe) override;
    /// Um PDF por evento, com o nome pelos dígitos do Id do evento + "-procEventoNFe.pdf".
    void ImprimirEVENTOPDF(TNFe* ANFe) override;
    /// Com a nota, só o primeiro evento dela (ou o primeiro da lista); sem nota, cada evento
    /// esvaziando o fluxo antes.
    void ImprimirEVENTOPDF(QIODevice& AStream, TNFe* ANFe) override;
    /// A inutilização do componente numa folha A4, com o emitente da nota quando houver.
    void ImprimirINUTILIZACAO(TNFe* ANFe) override;
    /// Nome pelos dígitos do Id da inutilização + "-procInutNFe.pdf".
    void ImprimirINUTILIZACAOPDF(TNFe* ANFe) override;
    void ImprimirINUTILIZACAOPDF(QIODevice& AStream, TNFe* ANFe) override;

    /// O formulário do leiaute escolhido por TipoDANFE e Etiqueta.
    std::unique_ptr<TfrlDANFeRL> CriarFormulario(TNFe& Nota);

private:
    std::vector<TNFe*> Notas(TNFe* ANFe);
    QString ArquivoDaNota(const TNFe& Nota, bool Lote);
    /// PathPDF com o nome padrão, ou NomeDocumento quando definido e não for lote.
    QString ArquivoPDFNomeado(const QString& NomePadrao, bool Lote);
    /// Os eventos do componente, cada um com a sua nota pela regra de ImprimirEVENTO.
    std::vector<std::pair<TEventoDANFE, TNFe*>> EventosComNota(TNFe* ANFe);
    const TInutilizacaoDANFE& InutilizacaoDoComponente();
    TNFe* NotaDaInutilizacao(TNFe* ANFe);
    bool FExibeEAN = false;
};
