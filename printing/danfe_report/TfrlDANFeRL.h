// Formulários do DANFE em bandas: a base (relatório, nota, impressão e PDF) e o retrato A4.
#pragma once

#include "platform/report/TRelatorio.h"

#include <QColor>

#include <memory>
#include <vector>

class QIODevice;
class TDIDuNFeDANFeRL;
class TNFe;
struct TEventoDANFE;
struct TInutilizacaoDANFE;

/// Base dos formulários do DANFE: um relatório por nota.
class TfrlDANFeRL
{
public:
    TfrlDANFeRL(TDIDuNFeDANFeRL& ADANFe, TNFe& ANFe);
    virtual ~TfrlDANFeRL();

    TRelatorio RLNFe;

    /// Imprime ou mostra as notas num trabalho só; cada nota recomeça a numeração.
    static void Imprimir(TDIDuNFeDANFeRL& ADANFe, const std::vector<TNFe*>& ANotas);
    /// Grava o PDF da nota no arquivo (pasta criada) e devolve o nome final.
    static QString SalvarPDF(TDIDuNFeDANFeRL& ADANFe, TNFe& ANFe, const QString& AFile);
    static void SalvarPDF(TDIDuNFeDANFeRL& ADANFe, TNFe& ANFe, QIODevice& AStream);

protected:
    /// Monta e preenche as bandas.
    virtual void Montar() = 0;
    void PreencherDocumentoPDF();

    TNFe& fpNFe;
    TDIDuNFeDANFeRL& fpDANFe;
    QColor fpCorDestaqueProdutos = QColor(0xE5, 0xE5, 0xE5);
    double fpAuxDiferencaPDF = 0;
    int fpQuantItens = 0;

private:
    static std::unique_ptr<TfrlDANFeRL> Criar(TDIDuNFeDANFeRL& ADANFe, TNFe& ANFe, bool PDF);
};

/// As folhas A4 do evento e da inutilização, com os dados que o cupom imprime para os mesmos
/// documentos; a nota (opcional) dá o emitente e a identificação da nota.
class TfrlDANFeRLFolha
{
public:
    static std::unique_ptr<TRelatorio> Evento(TDIDuNFeDANFeRL& ADANFe, const TEventoDANFE& AEvento,
                                              const TNFe* ANFe);
    static std::unique_ptr<TRelatorio>
    Inutilizacao(TDIDuNFeDANFeRL& ADANFe, const TInutilizacaoDANFE& AInut, const TNFe* ANFe);
    /// Imprime ou mostra as folhas num trabalho só; ArquivoPadrao é o da gravação na visualização.
    static void Imprimir(TDIDuNFeDANFeRL& ADANFe, const std::vector<TRelatorio*>& AFolhas,
                         const QString& ArquivoPadrao);
    /// Grava o PDF da folha no arquivo (pasta criada) e devolve o nome final.
    static QString SalvarPDF(TDIDuNFeDANFeRL& ADANFe, TRelatorio& AFolha, const QString& AFile);
    static void SalvarPDF(TDIDuNFeDANFeRL& ADANFe, TRelatorio& AFolha, QIODevice& AStream);
};

/// O DANFE retrato em A4.
class TfrlDANFeRLRetrato : public TfrlDANFeRL
{
public:
    using TfrlDANFeRL::TfrlDANFeRL;

protected:
    void Montar() override;

private:
    struct TPartes;
    void MontarCanhoto(TBandaRelatorio& Banda, bool Barra);
    void MontarEmitente(TBandaRelatorio& Banda);
    void MontarDestinatario();
    void MontarLocal(bool Retirada);
    void MontarFatura();
    void MontarDuplicatas();
    void MontarPagamentos();
    void MontarImposto();
    void MontarTransporte();
    void MontarAvisos();
    void MontarItens();
    void MontarISSQN();
    void MontarDadosAdicionais();
    void AplicarStatus();
    QFont FonteValor(double Delta = 0) const;
    QFont FonteRotulo(int Pixels = 7, bool Negrito = false) const;
    QString TextoContingenciaDados() const;

    double W = 742;
    int FNumItem = 0;
    QString FContinuacao;
    TMemoRelatorio* FXmotivo = nullptr;
    TCodigoBarrasRelatorio* FCodigoBarras = nullptr;
    TRotuloRelatorio* FProtocoloDescricao = nullptr;
    TRotuloRelatorio* FProtocolo = nullptr;
    TMemoRelatorio* FHomologacao = nullptr;
    TBandaRelatorio* FCanceladaDenegada = nullptr;
    TRotuloRelatorio* FCanceladaTexto = nullptr;
    TRotuloRelatorio* FCabecalhoItensTitulo = nullptr;
    TBandaRelatorio* FCabecalhoItens = nullptr;
    std::vector<TBandaRelatorio*> FSoPrimeiraPagina;
    TImagemRelatorio* FMarcaDagua = nullptr;
};
