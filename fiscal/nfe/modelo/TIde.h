// Identificação da nota (ide) com os documentos referenciados e os grupos de compra
// governamental e de pagamento antecipado.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/ConversaoNFe.h"
#include "fiscal/foundation/ConversaoReforma.h"
#include "fiscal/nfe/modelo/TColecaoNFe.h"

#include <QDateTime>
#include <QString>

/// Nota fiscal modelo 1/1A referenciada.
struct TRefNF
{
    int cUF = 0;
    QString AAMM;
    QString CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNF = 0;

    void Assign(const TRefNF& Origem) { *this = Origem; }
};

/// Nota de produtor rural referenciada.
struct TRefNFP
{
    int cUF = 0;
    QString AAMM;
    QString CNPJCPF;
    QString IE;
    QString modelo;
    int serie = 0;
    int nNF = 0;

    void Assign(const TRefNFP& Origem) { *this = Origem; }
};

/// Cupom fiscal (ECF) referenciado.
struct TRefECF
{
    TpcnECFModRef modelo = TpcnECFModRef::ECFModRefVazio;
    QString nECF;
    QString nCOO;

    void Assign(const TRefECF& Origem) { *this = Origem; }
};

/// Um documento referenciado (NFref).
struct TNFrefCollectionItem
{
    QString refNFe;
    QString refNFeSig;
    QString refCTe;
    TRefNF RefNF;
    TRefECF RefECF;
    TRefNFP RefNFP;

    void Assign(const TNFrefCollectionItem& Origem) { *this = Origem; }
};

class TNFrefCollection : public TColecaoNFe<TNFrefCollectionItem>
{
};

/// Compra governamental.
struct TgCompraGov
{
    TtpEnteGov tpEnteGov = TtpEnteGov::tcgNenhum;
    double pRedutor = 0;
    TtpOperGov tpOperGov = TtpOperGov::togNenhum;

    void Assign(const TgCompraGov& Origem) { *this = Origem; }
};

/// Chave de uma nota de pagamento antecipado.
struct TgPagAntecipadoCollectionItem
{
    QString refNFe;

    void Assign(const TgPagAntecipadoCollectionItem& Origem) { *this = Origem; }
};

class TgPagAntecipadoCollection : public TColecaoNFe<TgPagAntecipadoCollectionItem>
{
};

/// Identificação da nota. As datas nulas são "não informadas".
class TIde
{
public:
    int cUF = 0;
    int cNF = 0;
    QString natOp;
    TpcnIndicadorPagamento indPag{};
    int modelo = 0;
    int serie = 0;
    int nNF = 0;
    /// Data e hora da emissão.
    QDateTime dEmi;
    QDateTime dSaiEnt;
    QDateTime hSaiEnt;
    TpcnTipoNFe tpNF{};
    TpcnDestinoOperacao idDest{};
    int cMunFG = 0;
    /// Escrever copia a lista dada.
    TNFrefCollection NFref;
    TpcnTipoImpressao tpImp{};
    TpcnTipoEmissao tpEmis{};
    int cDV = 0;
    TpcnTipoAmbiente tpAmb{};
    TpcnFinalidadeNFe finNFe{};
    TpcnConsumidorFinal indFinal{};
    TpcnPresencaComprador indPres{};
    TindIntermed indIntermed{};
    TpcnProcessoEmissao procEmi{};
    QString verProc;
    QDateTime dhCont;
    QString xJust;
    int cMunFGIBS = 0;
    TtpNFDebito tpNFDebito = TtpNFDebito::tdNenhum;
    TtpNFCredito tpNFCredito = TtpNFCredito::tcNenhum;
    TgCompraGov gCompraGov;
    TgPagAntecipadoCollection gPagAntecipado;

    /// Passa a usar a lista entregue e libera a que tinha.
    void SetgPagAntecipado(std::unique_ptr<TgPagAntecipadoCollection> Lista)
    {
        EntregarLista(gPagAntecipado, std::move(Lista));
    }

    void Assign(const TIde& Origem) { *this = Origem; }
};
