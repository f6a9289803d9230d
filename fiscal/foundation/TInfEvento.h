// Modelo de um evento da NF-e: o infEvento com o seu detEvento, a resposta da autoridade a um
// evento e o item da lista que leva o evento pelo lote.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/ConversaoNFe.h"
#include "fiscal/foundation/ConversaoServicosNFe.h"
#include "fiscal/foundation/EDIDuException.h"
#include "fiscal/foundation/TColecaoDona.h"
#include "fiscal/foundation/TSignature.h"

#include "platform/util/TDIDuObjectList.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>

/// A exceção das unidades de eventos.
class EventoException : public EDIDuException
{
public:
    using EDIDuException::EDIDuException;
};

/// As listas de um evento: New e Add acrescentam, GetItem e Items lançam fora de 0..Count-1.
template <class T> using TColecaoEvento = TColecaoDona<T>;

/// Destinatário da nota num EPEC.
struct TDestinatario
{
    QString UF;
    QString CNPJCPF;
    QString idEstrangeiro;
    QString IE;
};

struct TitemPedidoCollectionItem
{
    double qtdeItem = 0;
    int numItem = 0;
};
class TitemPedidoCollection : public TColecaoEvento<TitemPedidoCollectionItem>
{
};

namespace EventoNFe {
/// Quem pode baixar a nota (evento de ator interessado); distinta da lista homônima da nota.
struct TautXMLCollectionItem
{
    QString CNPJCPF;
    void Assign(const TautXMLCollectionItem& Origem) { CNPJCPF = Origem.CNPJCPF; }
};
class TautXMLCollection : public TColecaoEvento<TautXMLCollectionItem>
{
};
} // namespace EventoNFe

/// Um pagamento da conciliação financeira (ECONF).
struct TdetPagCollectionItem
{
    TpcnIndicadorPagamento indPag = TpcnIndicadorPagamento::ipNenhum;
    TpcnFormaPagamento tPag = TpcnFormaPagamento::fpDinheiro;
    QString xPag;
    double vPag = 0;
    QDate dPag;
    QString CNPJPag;
    QString UFPag;
    QString CNPJIF;
    TpcnBandeiraCartao tBand = TpcnBandeiraCartao::bcVisa;
    QString cAut;
    QString CNPJReceb;
    QString UFReceb;
};
class TdetPagCollection : public TColecaoEvento<TdetPagCollectionItem>
{
};

/// O detEvento: uma classe serve a todos os tipos, cada tipo usa alguns campos.
class TDetEvento
{
public:
    QString versao;
    /// O nome lido de uma resposta; o escritor escreve sempre o DescEvento do evento.
    QString descEvento;
    QString xCorrecao;
    const QString& xCondUso() const { return FxCondUso; }
    /// Texto vazio guarda as condições de uso fixas da carta de correção.
    void SetxCondUso(const QString& Valor);
    QString nProt;
    QString xJust;
    int cOrgaoAutor = 0;
    TpcnTipoAutor tpAutor = TpcnTipoAutor::taEmpresaEmitente;
    QString verAplic;
    QDateTime dhEmi;
    TpcnTipoNFe tpNF = TpcnTipoNFe::tnEntrada;
    QString IE;
    TDestinatario dest;
    double vNF = 0;
    double vICMS = 0;
    double vST = 0;
    TitemPedidoCollection& itemPedido() { return *FitemPedido; }
    const TitemPedidoCollection& itemPedido() const { return *FitemPedido; }
    /// O evento passa a ser dono da lista dada (sem cópia); nula deixa uma lista vazia.
    void SetitemPedido(std::unique_ptr<TitemPedidoCollection> Valor);
    QString idPedidoCancelado;
    QString chNFeRef;
    QDateTime dhEntrega;
    QString nDoc;
    QString xNome;
    double latGPS = 0;
    double longGPS = 0;
    QString hashComprovante;
    QDateTime dhHashComprovante;
    QString nProtEvento;
    EventoNFe::TautXMLCollection& autXML() { return *FautXML; }
    const EventoNFe::TautXMLCollection& autXML() const { return *FautXML; }
    void SetautXML(std::unique_ptr<EventoNFe::TautXMLCollection> Valor);
    TAutorizacao tpAutorizacao = TAutorizacao::taNaoPermite;
    QDateTime dhTentativaEntrega;
    int nTentativa = 0;
    TtpMotivo tpMotivo = TtpMotivo::tmNaoEncontrado;
    QString xJustMotivo;
    QString hashTentativaEntrega;
    QDateTime dhHashTentativaEntrega;
    QString UF;
    TdetPagCollection& detPag() { return *FdetPag; }
    const TdetPagCollection& detPag() const { return *FdetPag; }
    void SetdetPag(std::unique_ptr<TdetPagCollection> Valor);

    /// Copia todos os campos (as listas item a item).
    void Assign(const TDetEvento& Origem);

private:
    QString FxCondUso;
    std::unique_ptr<TitemPedidoCollection> FitemPedido = std::make_unique<TitemPedidoCollection>();
    std::unique_ptr<EventoNFe::TautXMLCollection> FautXML =
        std::make_unique<EventoNFe::TautXMLCollection>();
    std::unique_ptr<TdetPagCollection> FdetPag = std::make_unique<TdetPagCollection>();
};

/// As condições de uso da carta de correção, escritas quando o chamador não dá outras.
extern const QString CondicaoUsoCCe;

/// O infEvento de um evento.
class TInfEvento
{
public:
    /// "ID" + código do tipo + dígitos da chave + sequência com dois dígitos; o escritor do lote
    /// calcula e guarda.
    QString id;
    TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
    const QString& CNPJ() const { return FCNPJ; }
    /// Guarda só os dígitos.
    void SetCNPJ(const QString& Valor);
    /// O órgão guardado, ou, com 0 guardado, os dois primeiros dígitos da chave (0 sem eles).
    int cOrgao() const;
    void SetcOrgao(int Valor) { FcOrgao = Valor; }
    QString chNFe;
    QDateTime dhEvento;
    TpcnTpEvento tpEvento = TpcnTpEvento::teNaoMapeado;
    int nSeqEvento = 0;
    QString versaoEvento;
    TDetEvento detEvento;

    /// O nome curto do tipo ("Cancelamento"); vazio para tipos fora da tabela.
    QString DescEvento() const;
    /// O código de seis dígitos do tipo.
    QString TipoEvento() const;
    /// O título impresso do tipo; "Não Definido" fora da tabela.
    static QString DescricaoTipoEvento(TpcnTpEvento TipoEvento);

    void Assign(const TInfEvento& Origem);

private:
    QString FCNPJ;
    int FcOrgao = 0;
};

struct TRetchNFePendCollectionItem
{
    QString ChavePend;
};
class TRetchNFePendCollection : public TColecaoEvento<TRetchNFePendCollectionItem>
{
};

/// A resposta da autoridade a um evento (o infEvento de um retEvento); cStat 135, 136 e 155
/// dizem que o evento foi registrado.
class TRetInfEvento
{
public:
    QString Id;
    /// O arquivo em que o serviço de eventos gravou o evento processado; a leitura não preenche.
    QString NomeArquivo;
    TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    QString chNFe;
    TpcnTpEvento tpEvento = TpcnTpEvento::teNaoMapeado;
    QString xEvento;
    int nSeqEvento = 0;
    /// O CPF quando a resposta traz CPFDest.
    QString CNPJDest;
    QString emailDest;
    int cOrgaoAutor = 0;
    QDateTime dhRegEvento;
    QString nProt;
    TRetchNFePendCollection chNFePend;
    /// O infEvento da resposta como texto (UTF-8).
    QByteArray XML;

    /// Copia os campos da resposta (sem NomeArquivo nem chNFePend).
    void Assign(const TRetInfEvento& Origem);
};

/// Um evento do lote: o evento, a sua assinatura (de um XML assinado carregado) e a resposta.
class TInfEventoCollectionItem
{
public:
    TInfEvento InfEvento;
    TSignature signature;
    TRetInfEvento RetInfEvento;
    /// O XML do evento quando ele foi carregado de um XML.
    QByteArray XML;
};
class TInfEventoCollection : public TDIDuObjectList<TInfEventoCollectionItem>
{
public:
    TInfEventoCollectionItem& Add() { return New(); }
    TInfEventoCollectionItem& GetItem(int Indice) { return Items(Indice); }
    void SetItem(int Indice, std::unique_ptr<TInfEventoCollectionItem> Valor)
    {
        TDIDuObjectList<TInfEventoCollectionItem>::SetItem(Indice, std::move(Valor));
    }
};

struct TRetInfEventoCollectionItem
{
    TRetInfEvento RetInfEvento;
};
class TRetInfEventoCollection : public TDIDuObjectList<TRetInfEventoCollectionItem>
{
public:
    TRetInfEventoCollectionItem& Add() { return New(); }
    TRetInfEventoCollectionItem& GetItem(int Indice) { return Items(Indice); }
};

/// indPag de um evento: "0" à vista, "1" a prazo, "2" outras, vazio nenhum, outro à vista.
TpcnIndicadorPagamento IndicadorPagamentoEvento(const QString& Texto);
