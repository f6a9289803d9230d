// Informações adicionais: textos livres, campos do contribuinte e do fisco e processos.
#pragma once

#include "fiscal/foundation/ConversaoNFe.h"
#include "fiscal/nfe/modelo/TColecaoNFe.h"

#include <QString>

// This has the same two fields as TobsFiscoCollectionItem but is a distinct type, so a contributor
// note cannot be put into the obsFisco list.
struct TobsContCollectionItem
{
    QString xCampo;
    QString xTexto;

    void Assign(const TobsContCollectionItem& Origem) { *this = Origem; }
};

class TobsContCollection : public TColecaoNFe<TobsContCollectionItem>
{
};

struct TobsFiscoCollectionItem
{
    QString xCampo;
    QString xTexto;

    void Assign(const TobsFiscoCollectionItem& Origem) { *this = Origem; }
};

class TobsFiscoCollection : public TColecaoNFe<TobsFiscoCollectionItem>
{
};

/// Processo referenciado.
struct TprocRefCollectionItem
{
    QString nProc;
    // indProc defaults to ipSEFAZ, a concrete indicator, whereas tpAto starts at taNenhum.
    TpcnIndicadorProcesso indProc = TpcnIndicadorProcesso::ipSEFAZ;
    TtpAto tpAto = TtpAto::taNenhum;

    void Assign(const TprocRefCollectionItem& Origem) { *this = Origem; }
};

class TprocRefCollection : public TColecaoNFe<TprocRefCollectionItem>
{
};

// Assign replaces both texts and all three lists in one member-wise assignment.
struct TInfAdic
{
    QString infAdFisco;
    QString infCpl;
    TobsContCollection obsCont;
    TobsFiscoCollection obsFisco;
    TprocRefCollection procRef;

    void Assign(const TInfAdic& Origem) { *this = Origem; }
};
