// Tributos do item: ICMS, IPI, II, PIS, COFINS e as substituições, ISSQN, ICMS da UF de
// destino e os grupos da reforma.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/ConversaoNFe.h"
#include "fiscal/nfe/modelo/TIBSCBS.h"

#include "platform/util/Currency.h"

#include <QString>

/// ICMS do item, com os campos de todos os grupos (o escritor escolhe o grupo pelo CST ou
/// pelo CSOSN).
struct TICMS
{
    // Enum fields initialised with {} start at the enumerator whose value is 0, not at a separate
    // "none" entry, while indDeduzDeson starts explicitly at tieNenhum. Currency fields use
    // Currency's default constructor.
    TpcnOrigemMercadoria orig{};
    // CST and CSOSN are both stored, and the struct enforces no rule that only one is set; each
    // keeps its zero value until filled.
    TpcnCSTIcms CST{};
    TpcnCSOSNIcms CSOSN{};
    TpcnDeterminacaoBaseIcms modBC{};
    Currency pRedBC;
    Currency vBC;
    Currency pICMS;
    Currency vICMS;
    TpcnDeterminacaoBaseIcmsST modBCST{};
    Currency pMVAST;
    Currency pRedBCST;
    Currency vBCST;
    Currency pICMSST;
    Currency vICMSST;
    QString UFST;
    Currency pBCOp;
    Currency vBCSTRet;
    Currency vICMSSTRet;
    TpcnMotivoDesoneracaoICMS motDesICMS{};
    Currency pCredSN;
    Currency vCredICMSSN;
    Currency vBCSTDest;
    Currency vICMSSTDest;
    Currency vICMSDeson;
    Currency vICMSOp;
    Currency pDif;
    Currency vICMSDif;
    Currency vBCFCP;
    Currency pFCP;
    Currency vFCP;
    Currency vBCFCPST;
    Currency pFCPST;
    Currency vFCPST;
    Currency vBCFCPSTRet;
    Currency pFCPSTRet;
    Currency vFCPSTRet;
    Currency pST;
    Currency pRedBCEfet;
    Currency vBCEfet;
    Currency pICMSEfet;
    Currency vICMSEfet;
    Currency vICMSSubstituto;
    Currency vICMSSTDeson;
    TpcnMotivoDesoneracaoICMS motDesICMSST{};
    Currency pFCPDif;
    Currency vFCPDif;
    Currency vFCPEfet;
    // The monophasic fields come in three sets marked by suffix (none, Reten and Ret), each with
    // an ad rem rate, a value and a quantity base. Here they are Currency, not the double used in
    // TgIBSCBSMono.
    Currency adRemICMS;
    Currency vICMSMono;
    Currency qBCMono;
    Currency adRemICMSReten;
    Currency vICMSMonoReten;
    Currency qBCMonoReten;
    Currency pRedAdRem;
    TmotRedAdRem motRedAdRem{};
    Currency vICMSMonoOp;
    Currency vICMSMonoDif;
    Currency adRemICMSRet;
    Currency vICMSMonoRet;
    Currency qBCMonoRet;
    TIndicadorEx indDeduzDeson = TIndicadorEx::tieNenhum;
    QString cBenefRBC;

    void Assign(const TICMS& Origem) { *this = Origem; }
};

// qSelo is an int defaulting to 0 while the other amounts are Currency; CST starts at its enum's
// zero value.
struct TIPI
{
    QString clEnq;
    QString CNPJProd;
    QString cSelo;
    int qSelo = 0;
    QString cEnq;
    TpcnCstIpi CST{};
    Currency vBC;
    Currency qUnid;
    Currency vUnid;
    Currency pIPI;
    Currency vIPI;

    void Assign(const TIPI& Origem) { *this = Origem; }
};

/// Imposto de importação.
struct TII
{
    // The base here is named vBc, as in TPISST, while TIPI, TPIS and TCOFINS use vBC.
    Currency vBc;
    Currency vDespAdu;
    Currency vII;
    Currency vIOF;

    void Assign(const TII& Origem) { *this = Origem; }
};

struct TPIS
{
    TpcnCstPis CST{};
    Currency vBC;
    Currency pPIS;
    Currency vPIS;
    Currency qBCProd;
    Currency vAliqProd;

    void Assign(const TPIS& Origem) { *this = Origem; }
};

// indSomaPISST starts at ispNenhum rather than at a value-initialised enumerator.
struct TPISST
{
    Currency vBc;
    Currency pPis;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vPIS;
    TIndSomaPISST indSomaPISST = TIndSomaPISST::ispNenhum;

    void Assign(const TPISST& Origem) { *this = Origem; }
};

// TCOFINS stores vBCProd alongside qBCProd, a field TPIS does not have.
struct TCOFINS
{
    TpcnCstCofins CST{};
    Currency vBC;
    Currency pCOFINS;
    Currency vCOFINS;
    Currency vBCProd;
    Currency vAliqProd;
    Currency qBCProd;

    void Assign(const TCOFINS& Origem) { *this = Origem; }
};

struct TCOFINSST
{
    Currency vBC;
    Currency pCOFINS;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCOFINS;
    TIndSomaCOFINSST indSomaCOFINSST = TIndSomaCOFINSST::iscNenhum;

    void Assign(const TCOFINSST& Origem) { *this = Origem; }
};

// cMunFG, cMun and cPais are integer codes defaulting to 0; the four indicator enums start
// value-initialised.
struct TISSQN
{
    Currency vBC;
    Currency vAliq;
    Currency vISSQN;
    int cMunFG = 0;
    QString cListServ;
    TpcnISSQNcSitTrib cSitTrib{};
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    TpcnindISSRet indISSRet{};
    Currency vISSRet;
    TpcnindISS indISS{};
    QString cServico;
    int cMun = 0;
    int cPais = 0;
    QString nProcesso;
    TpcnindIncentivo indIncentivo{};

    void Assign(const TISSQN& Origem) { *this = Origem; }
};

/// ICMS da UF de destino na venda interestadual a consumidor final.
struct TICMSUFDest
{
    Currency vBCUFDest;
    Currency vBCFCPUFDest;
    Currency pFCPUFDest;
    Currency pICMSUFDest;
    Currency pICMSInter;
    Currency pICMSInterPart;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;

    void Assign(const TICMSUFDest& Origem) { *this = Origem; }
};

// Every tax group is a value member, so each item always carries ICMS, IPI, II, PIS, COFINS, ISSQN
// and the reform groups at once. Assign copies all of them member-wise.
struct TImposto
{
    Currency vTotTrib;
    TICMS ICMS;
    TIPI IPI;
    TII II;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
    TICMSUFDest ICMSUFDest;
    // The selective tax group lives here as ISel, beside IBSCBS rather than inside it, since
    // TIBSCBS has no TgIS member.
    TgIS ISel;
    TIBSCBS IBSCBS;

    void Assign(const TImposto& Origem) { *this = Origem; }
};
