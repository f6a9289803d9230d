// Produto do item e os seus subgrupos: NVE, importação, exportação, rastreabilidade,
// veículo, medicamento, armamento, combustível e crédito presumido.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/ConversaoNFe.h"
#include "fiscal/nfe/modelo/TColecaoNFe.h"

#include "platform/util/Currency.h"

#include <QDateTime>
#include <QString>

// One NVE code of the item, held as plain text.
struct TNVECollectionItem
{
    QString NVE;

    // Every Assign in these model types is member-wise copy assignment. Nested groups and
    // collections are copied through their own assignment operators along with the scalar fields.
    void Assign(const TNVECollectionItem& Origem) { *this = Origem; }
};

class TNVECollection : public TColecaoNFe<TNVECollectionItem>
{
};

/// Adição de uma declaração de importação.
struct TAdiCollectionItem
{
    // nAdicao and nSeqAdi start at 0 until they are filled.
    int nAdicao = 0;
    int nSeqAdi = 0;
    QString cFabricante;
    Currency vDescDI;
    QString nDraw;

    void Assign(const TAdiCollectionItem& Origem) { *this = Origem; }
};

class TAdiCollection : public TColecaoNFe<TAdiCollectionItem>
{
};

/// Declaração de importação.
struct TDICollectionItem
{
    QString nDi;
    QDateTime dDi;
    QString xLocDesemb;
    QString UFDesemb;
    QDateTime dDesemb;
    // Enumerated fields initialised with {} are value-initialised, so they hold the enumerator
    // whose underlying value is 0.
    TpcnTipoViaTransp tpViaTransp{};
    Currency vAFRMM;
    TpcnTipoIntermedio tpIntermedio{};
    QString CNPJ;
    QString UFTerceiro;
    QString cExportador;
    // Each import declaration carries its own list of additions, and Assign copies that list
    // together with the declaration.
    TAdiCollection adi;

    void Assign(const TDICollectionItem& Origem) { *this = Origem; }
};

class TDICollection : public TColecaoNFe<TDICollectionItem>
{
};

struct TdetExportCollectionItem
{
    QString nDraw;
    QString nRE;
    QString chNFe;
    // Quantities such as qExport use the same Currency type as the monetary fields.
    Currency qExport;

    void Assign(const TdetExportCollectionItem& Origem) { *this = Origem; }
};

class TdetExportCollection : public TColecaoNFe<TdetExportCollectionItem>
{
};

/// Lote do produto (rastreabilidade).
struct TRastroCollectionItem
{
    QString nLote;
    Currency qLote;
    QDateTime dFab;
    QDateTime dVal;
    QString cAgreg;

    void Assign(const TRastroCollectionItem& Origem) { *this = Origem; }
};

class TRastroCollection : public TColecaoNFe<TRastroCollectionItem>
{
};

/// Veículo novo.
struct TveicProd
{
    TpcnTipoOperacao tpOP{};
    QString chassi;
    QString cCor;
    QString xCor;
    QString pot;
    QString Cilin;
    QString pesoL;
    QString pesoB;
    QString nSerie;
    // Stored as text. CombDescricao trims a copy before parsing, but the field itself keeps
    // whatever was set.
    QString tpComb;
    QString nMotor;
    QString CMT;
    QString dist;
    // The model and build years, the vehicle type and species, lota and tpRest are ints defaulting
    // to 0. Measures such as pot, Cilin, pesoL and pesoB stay as text.
    int anoMod = 0;
    int anoFab = 0;
    QString tpPint;
    int tpVeic = 0;
    int espVeic = 0;
    QString VIN;
    TpcnCondicaoVeiculo condVeic{};
    QString cMod;
    QString cCorDENATRAN;
    int lota = 0;
    int tpRest = 0;

    /// Rótulo do combustível para impressão ("16 - ALCOOL/GASOLINA"); um código fora da
    /// tabela volta como está.
    QString CombDescricao() const;
    void Assign(const TveicProd& Origem) { *this = Origem; }
};

struct TMedCollectionItem
{
    QString cProdANVISA;
    QString xMotivoIsencao;
    QString nLote;
    Currency qLote;
    QDateTime dFab;
    QDateTime dVal;
    Currency vPMC;

    void Assign(const TMedCollectionItem& Origem) { *this = Origem; }
};

class TMedCollection : public TColecaoNFe<TMedCollectionItem>
{
};

struct TArmaCollectionItem
{
    // tpArma is value-initialised, so it holds underlying value 0 until set.
    TpcnTipoArma tpArma{};
    QString nSerie;
    QString nCano;
    QString descr;

    void Assign(const TArmaCollectionItem& Origem) { *this = Origem; }
};

class TArmaCollection : public TColecaoNFe<TArmaCollectionItem>
{
};

/// CIDE do combustível.
struct TCIDE
{
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCIDE;

    void Assign(const TCIDE& Origem) { *this = Origem; }
};

/// ICMS do combustível (repasse).
struct TICMSComb
{
    Currency vBCICMS;
    Currency vICMS;
    Currency vBCICMSST;
    Currency vICMSST;

    void Assign(const TICMSComb& Origem) { *this = Origem; }
};

struct TICMSInter
{
    Currency vBCICMSSTDest;
    Currency vICMSSTDest;

    void Assign(const TICMSInter& Origem) { *this = Origem; }
};

struct TICMSCons
{
    Currency vBCICMSSTCons;
    Currency vICMSSTCons;
    QString UFcons;

    void Assign(const TICMSCons& Origem) { *this = Origem; }
};

/// Encerrante da bomba de combustível.
struct Tencerrante
{
    int nBico = 0;
    int nBomba = 0;
    int nTanque = 0;
    Currency vEncIni;
    Currency vEncFin;

    void Assign(const Tencerrante& Origem) { *this = Origem; }
};

struct TorigCombCollectionItem
{
    TindImport indImport{};
    int cUFOrig = 0;
    Currency pOrig;

    void Assign(const TorigCombCollectionItem& Origem) { *this = Origem; }
};

class TorigCombCollection : public TColecaoNFe<TorigCombCollectionItem>
{
};

/// Combustível.
struct TComb
{
    int cProdANP = 0;
    Currency pMixGN;
    QString descANP;
    Currency pGLP;
    Currency pGNn;
    Currency pGNi;
    Currency vPart;
    QString CODIF;
    Currency qTemp;
    QString UFcons;
    // CIDE, the three ICMS groups and the pump reading are held by value. Every fuel group carries
    // all of them, default-constructed when unused.
    TCIDE CIDE;
    TICMSComb ICMS;
    TICMSInter ICMSInter;
    TICMSCons ICMSCons;
    Tencerrante encerrante;
    Currency pBio;
    // The origin list can be replaced as a whole through SetorigComb instead of being filled item
    // by item.
    TorigCombCollection origComb;

    /// Passa a usar a lista entregue e libera a que tinha.
    void SetorigComb(std::unique_ptr<TorigCombCollection> Lista)
    {
        EntregarLista(origComb, std::move(Lista));
    }
    void Assign(const TComb& Origem) { *this = Origem; }
};

struct TCredPresumidoCollectionItem
{
    QString cCredPresumido;
    // The presumed-credit rate and amount are double rather than Currency, unlike most values in
    // this file.
    double pCredPresumido = 0;
    double vCredPresumido = 0;

    void Assign(const TCredPresumidoCollectionItem& Origem) { *this = Origem; }
};

class TCredPresumidoCollection : public TColecaoNFe<TCredPresumidoCollectionItem>
{
};

/// Produto ou serviço do item. O CFOP é guardado como vier, sem conferência nem formato.
struct TProd
{
    QString cProd;
    int nItem = 0;
    QString cEAN;
    QString cBarra;
    QString xProd;
    QString NCM;
    TNVECollection NVE;
    QString EXTIPI;
    QString CFOP;
    QString uCom;
    Currency qCom;
    // vUnCom and vUnTrib are double, while qCom, vProd, qTrib and the other amounts of the item
    // are Currency.
    double vUnCom = 0;
    Currency vProd;
    QString cEANTrib;
    QString cBarraTrib;
    QString uTrib;
    Currency qTrib;
    double vUnTrib = 0;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vOutro;
    // IndTot is value-initialised to underlying zero. indEscala and indBemMovelUsado start instead
    // at their explicit "none" enumerators.
    TpcnIndicadorTotal IndTot{};
    TDICollection DI;
    QString xPed;
    QString nItemPed;
    TdetExportCollection detExport;
    TRastroCollection rastro;
    // The vehicle and fuel groups are members by value, so every product carries both,
    // default-constructed when the item is neither.
    TveicProd veicProd;
    TMedCollection med;
    TArmaCollection arma;
    TComb comb;
    QString nRECOPI;
    QString nFCI;
    QString CEST;
    TpcnIndEscala indEscala = TpcnIndEscala::ieNenhum;
    QString CNPJFab;
    QString cBenef;
    TCredPresumidoCollection CredPresumido;
    TIndicadorEx indBemMovelUsado = TIndicadorEx::tieNenhum;

    /// Passam a usar a lista entregue e liberam a que tinham.
    void SetdetExport(std::unique_ptr<TdetExportCollection> Lista)
    {
        EntregarLista(detExport, std::move(Lista));
    }
    void SetCredPresumido(std::unique_ptr<TCredPresumidoCollection> Lista)
    {
        EntregarLista(CredPresumido, std::move(Lista));
    }
    void Assign(const TProd& Origem) { *this = Origem; }
};
