// Transporte: transportador, retenção do ICMS do transporte, veículo, volumes e reboques.
#pragma once

#include "fiscal/foundation/ConversaoNFe.h"
#include "fiscal/nfe/modelo/TColecaoNFe.h"

#include "platform/util/Currency.h"

#include <QString>

struct TTransporta
{
    QString CNPJCPF;
    QString xNome;
    QString IE;
    QString xEnder;
    QString xMun;
    QString UF;

    void Assign(const TTransporta& Origem) { *this = Origem; }
};

struct TretTransp
{
    Currency vServ;
    Currency vBCRet;
    Currency pICMSRet;
    Currency vICMSRet;
    QString CFOP;
    // The municipality of the taxable event is an int defaulting to 0, while the CFOP of the
    // transport is kept as text.
    int cMunFG = 0;

    void Assign(const TretTransp& Origem) { *this = Origem; }
};

struct TveicTransp
{
    QString placa;
    QString UF;
    QString RNTC;

    void Assign(const TveicTransp& Origem) { *this = Origem; }
};

struct TLacresCollectionItem
{
    QString nLacre;

    void Assign(const TLacresCollectionItem& Origem) { *this = Origem; }
};

class TLacresCollection : public TColecaoNFe<TLacresCollectionItem>
{
};

// Each volume carries its own list of seals, so copying a volume copies its seals as well.
struct TVolCollectionItem
{
    int qVol = 0;
    QString esp;
    QString marca;
    QString nVol;
    // Weights here are Currency, whereas the vehicle group of the product keeps its weights as
    // text.
    Currency pesoL;
    Currency pesoB;
    TLacresCollection Lacres;

    void Assign(const TVolCollectionItem& Origem) { *this = Origem; }
};

class TVolCollection : public TColecaoNFe<TVolCollectionItem>
{
};

struct TReboqueCollectionItem
{
    QString placa;
    QString UF;
    QString RNTC;

    void Assign(const TReboqueCollectionItem& Origem) { *this = Origem; }
};

class TReboqueCollection : public TColecaoNFe<TReboqueCollectionItem>
{
};

// modFrete defaults to mfContaEmitente, so a note whose transport is never filled still states
// that freight mode. The carrier, withholding and vehicle groups are always present by value,
// while volumes and trailers are collections that may be empty.
struct TTransp
{
    TpcnModalidadeFrete modFrete = TpcnModalidadeFrete::mfContaEmitente;
    TTransporta Transporta;
    TretTransp retTransp;
    TveicTransp veicTransp;
    TVolCollection Vol;
    TReboqueCollection Reboque;
    QString vagao;
    QString balsa;

    void Assign(const TTransp& Origem) { *this = Origem; }
};
