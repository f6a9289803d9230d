// Totais da nota: ICMS, ISSQN, retenções, imposto seletivo e IBS/CBS.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"

#include "platform/util/Currency.h"

#include <QDateTime>

// Note-level ICMS totals, all default-constructed Currency. This includes the monophase bases
// qBCMono, qBCMonoReten and qBCMonoRet, which are quantities but share the money type.
struct TICMSTot
{
    Currency vBC;
    Currency vICMS;
    Currency vICMSDeson;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;
    Currency vFCP;
    Currency vBCST;
    Currency vST;
    Currency vFCPST;
    Currency vFCPSTRet;
    Currency vProd;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vII;
    Currency vIPI;
    Currency vIPIDevol;
    Currency vPIS;
    Currency vCOFINS;
    Currency vOutro;
    Currency vNF;
    Currency vTotTrib;
    Currency vICMSMono;
    Currency vICMSMonoReten;
    Currency vICMSMonoRet;
    Currency qBCMono;
    Currency qBCMonoReten;
    Currency qBCMonoRet;

    void Assign(const TICMSTot& Origem) { *this = Origem; }
};

struct TISSQNtot
{
    Currency vServ;
    Currency vBC;
    Currency vISS;
    Currency vPIS;
    Currency vCOFINS;
    QDateTime dCompet;
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    Currency vISSRet;
    // cRegTrib starts at RTISSMicroempresaMunicipal rather than at a neutral value. A total that
    // never sets it still carries that regime, and Assign copies it along.
    TpcnRegTribISSQN cRegTrib = TpcnRegTribISSQN::RTISSMicroempresaMunicipal;

    void Assign(const TISSQNtot& Origem) { *this = Origem; }
};

/// Retenções de tributos.
struct TretTrib
{
    Currency vRetPIS;
    Currency vRetCOFINS;
    Currency vRetCSLL;
    Currency vBCIRRF;
    Currency vIRRF;
    Currency vBCRetPrev;
    Currency vRetPrev;

    void Assign(const TretTrib& Origem) { *this = Origem; }
};

// The selective-tax and IBS/CBS groups from here on use double, unlike the ICMS, ISSQN and
// retention totals above, which use Currency.
struct TISTot
{
    double vIS = 0;

    void Assign(const TISTot& Origem) { *this = Origem; }
};

struct TgIBSUFTot
{
    double vDif = 0;
    double vDevTrib = 0;
    double vIBSUF = 0;

    void Assign(const TgIBSUFTot& Origem) { *this = Origem; }
};

struct TgIBSMunTot
{
    double vDif = 0;
    double vDevTrib = 0;
    double vIBSMun = 0;

    void Assign(const TgIBSMunTot& Origem) { *this = Origem; }
};

// The IBS total nests separate state and municipal subtotals, each with its own deferred and
// returned-tax amounts, beside the overall vIBS and the presumed credits.
struct TgIBSTot
{
    TgIBSUFTot gIBSUFTot;
    TgIBSMunTot gIBSMunTot;
    double vIBS = 0;
    double vCredPres = 0;
    double vCredPresCondSus = 0;

    void Assign(const TgIBSTot& Origem) { *this = Origem; }
};

struct TgCBSTot
{
    double vDif = 0;
    double vDevTrib = 0;
    double vCBS = 0;
    double vCredPres = 0;
    double vCredPresCondSus = 0;

    void Assign(const TgCBSTot& Origem) { *this = Origem; }
};

struct TgMono
{
    double vIBSMono = 0;
    double vCBSMono = 0;
    double vIBSMonoReten = 0;
    double vCBSMonoReten = 0;
    double vIBSMonoRet = 0;
    double vCBSMonoRet = 0;

    void Assign(const TgMono& Origem) { *this = Origem; }
};

struct TIBSCBSTot
{
    double vBCIBSCBS = 0;
    TgIBSTot gIBS;
    TgCBSTot gCBS;
    TgMono gMono;

    void Assign(const TIBSCBSTot& Origem) { *this = Origem; }
};

// Holds every total group by value. Assign copies them together with vNFTot, which is a separate
// double and not the Currency vNF inside ICMSTot.
struct TTotal
{
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TretTrib retTrib;
    TISTot ISTot;
    TIBSCBSTot IBSCBSTot;
    double vNFTot = 0;

    void Assign(const TTotal& Origem) { *this = Origem; }
};
