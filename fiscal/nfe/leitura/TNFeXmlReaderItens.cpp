// Leitor do XML da NF-e: itens, produto com os seus subgrupos e tributos do item.
#include "fiscal/nfe/leitura/TNFeXmlReader.h"

#include "fiscal/foundation/TDIDuXmlAttribute.h"
#include "fiscal/nfe/leitura/LeituraNFe.h"
#include "fiscal/nfe/modelo/TNFe.h"

using namespace LeituraNFe;

void TNFeXmlReader::LerDet(No Det)
{
    // Os itens são numerados pela posição no documento; o atributo nItem não é lido.
    TDetCollectionItem& Item = FNFe->Det.New();
    // Count() is taken after New(), so numbering starts at 1: the third det element gets nItem 3.
    Item.Prod.nItem = FNFe->Det.Count();
    Item.infAdProd = Texto(Det, QStringLiteral("infAdProd"));
    LerProd(Filho(Det, QStringLiteral("prod")), Item);
    // Taxes are read after the product. The IPI default inside depends on Ide.tpNF, which
    // LerInfNFe has already filled.
    LerImposto(Filho(Det, QStringLiteral("imposto")), Item);
    if (No Devol = Filho(Det, QStringLiteral("impostoDevol"))) {
        // pDevol and vIPIDevol pass through Moeda and are rounded to four places. IPI is looked up
        // only inside impostoDevol.
        Item.pDevol = Moeda(Devol, QStringLiteral("pDevol"));
        if (No IPI = Filho(Devol, QStringLiteral("IPI")))
            Item.vIPIDevol = Moeda(IPI, QStringLiteral("vIPIDevol"));
    }
    LerObsItem(Filho(Det, QStringLiteral("obsItem")), Item);
    // vItem sits directly under det, not under prod or imposto.
    Item.vItem = Moeda(Det, QStringLiteral("vItem"));
    LerDFeReferenciado(Filho(Det, QStringLiteral("DFeReferenciado")), Item);
}

void TNFeXmlReader::LerProd(No G, TDetCollectionItem& Item)
{
    if (!G)
        return;
    TProd& P = Item.Prod;
    P.cProd = Texto(G, QStringLiteral("cProd"));
    P.cEAN = Texto(G, QStringLiteral("cEAN"));
    P.cBarra = Texto(G, QStringLiteral("cBarra"));
    P.xProd = Texto(G, QStringLiteral("xProd"));
    P.NCM = Texto(G, QStringLiteral("NCM"));
    P.CEST = Texto(G, QStringLiteral("CEST"));
    // Below layout 4.0, indEscala, CNPJFab, cBenef and the presumed-credit list are skipped and
    // keep their previous contents.
    if (Versao() >= 4.0) {
        P.indEscala = Codigo(StrToTpcnIndEscala, G, QStringLiteral("indEscala"));
        P.CNPJFab = Texto(G, QStringLiteral("CNPJFab"));
        P.cBenef = Texto(G, QStringLiteral("cBenef"));
        for (No Cred : Filhos(G, QStringLiteral("gCred"))) {
            TCredPresumidoCollectionItem& C = P.CredPresumido.New();
            C.cCredPresumido = Texto(Cred, QStringLiteral("cCredPresumido"));
            // The presumed-credit values use Decimal, so they keep every written digit with no
            // rounding to four places.
            C.pCredPresumido = Decimal(Cred, QStringLiteral("pCredPresumido"));
            C.vCredPresumido = Decimal(Cred, QStringLiteral("vCredPresumido"));
        }
    }
    P.EXTIPI = Texto(G, QStringLiteral("EXTIPI"));
    P.CFOP = Texto(G, QStringLiteral("CFOP"));
    P.uCom = Texto(G, QStringLiteral("uCom"));
    // Quantities and totals use Moeda, rounded to four places, while unit values use Decimal. For
    // example, the text "1.2345678" stays as 1.2345678 in vUnCom but would become 1.2346 in qCom.
    P.qCom = Moeda(G, QStringLiteral("qCom"));
    P.vUnCom = Decimal(G, QStringLiteral("vUnCom"));
    P.vProd = Moeda(G, QStringLiteral("vProd"));
    P.cEANTrib = Texto(G, QStringLiteral("cEANTrib"));
    P.cBarraTrib = Texto(G, QStringLiteral("cBarraTrib"));
    P.uTrib = Texto(G, QStringLiteral("uTrib"));
    P.qTrib = Moeda(G, QStringLiteral("qTrib"));
    P.vUnTrib = Decimal(G, QStringLiteral("vUnTrib"));
    P.vFrete = Moeda(G, QStringLiteral("vFrete"));
    P.vSeg = Moeda(G, QStringLiteral("vSeg"));
    P.vDesc = Moeda(G, QStringLiteral("vDesc"));
    P.vOutro = Moeda(G, QStringLiteral("vOutro"));
    // The tag is indTot (lower-case i), although the field is IndTot.
    P.IndTot = Codigo(StrToTpcnIndicadorTotal, G, QStringLiteral("indTot"));
    P.xPed = Texto(G, QStringLiteral("xPed"));
    P.nItemPed = Texto(G, QStringLiteral("nItemPed"));
    P.nRECOPI = Texto(G, QStringLiteral("nRECOPI"));
    P.nFCI = Texto(G, QStringLiteral("nFCI"));
    P.indBemMovelUsado = Codigo(StrToTIndicadorEx, G, QStringLiteral("indBemMovelUsado"));
    for (No NVE : Filhos(G, QStringLiteral("NVE")))
        P.NVE.New().NVE = AparaTexto(NVE->Content());

    // Each repeating list is cleared before its loop, so it holds only the groups of this prod, in
    // document order.
    P.DI.Clear();
    for (No DI : Filhos(G, QStringLiteral("DI")))
        LerDI(DI, Item);
    P.detExport.Clear();
    for (No E : Filhos(G, QStringLiteral("detExport")))
        LerDetExport(E, Item);
    P.rastro.Clear();
    for (No R : Filhos(G, QStringLiteral("rastro")))
        LerRastro(R, Item);
    // veicProd and comb are single groups. Their readers return early when the group is missing.
    LerVeicProd(Filho(G, QStringLiteral("veicProd")), Item);
    P.med.Clear();
    for (No M : Filhos(G, QStringLiteral("med")))
        LerMed(M, Item);
    P.arma.Clear();
    for (No A : Filhos(G, QStringLiteral("arma")))
        LerArma(A, Item);
    LerComb(Filho(G, QStringLiteral("comb")), Item);
}

void TNFeXmlReader::LerDI(No G, TDetCollectionItem& Item)
{
    // Each DI element appends one entry, and its adi list is then built from that DI's own
    // children.
    TDICollectionItem& D = Item.Prod.DI.New();
    D.nDi = Texto(G, QStringLiteral("nDI"));
    D.dDi = Data(G, QStringLiteral("dDI"));
    D.xLocDesemb = Texto(G, QStringLiteral("xLocDesemb"));
    D.UFDesemb = Texto(G, QStringLiteral("UFDesemb"));
    D.dDesemb = Data(G, QStringLiteral("dDesemb"));
    // tpViaTransp is written as a number, so it passes through the integer first: "07" becomes 7
    // and then "7" for the converter. A missing tag gives "0".
    D.tpViaTransp = CodigoInteiro(StrToTpcnTipoViaTransp, G, QStringLiteral("tpViaTransp"));
    D.vAFRMM = Moeda(G, QStringLiteral("vAFRMM"));
    D.tpIntermedio = CodigoInteiro(StrToTpcnTipoIntermedio, G, QStringLiteral("tpIntermedio"));
    D.CNPJ = ObterCNPJCPF(G);
    D.UFTerceiro = Texto(G, QStringLiteral("UFTerceiro"));
    D.cExportador = Texto(G, QStringLiteral("cExportador"));
    D.adi.Clear();
    for (No A : Filhos(G, QStringLiteral("adi"))) {
        TAdiCollectionItem& Adi = D.adi.New();
        Adi.nAdicao = Inteiro(A, QStringLiteral("nAdicao"));
        // The tag read is nSeqAdic, although the field is nSeqAdi.
        Adi.nSeqAdi = Inteiro(A, QStringLiteral("nSeqAdic"));
        Adi.cFabricante = Texto(A, QStringLiteral("cFabricante"));
        Adi.vDescDI = Moeda(A, QStringLiteral("vDescDI"));
        Adi.nDraw = Texto(A, QStringLiteral("nDraw"));
    }
}

void TNFeXmlReader::LerDetExport(No G, TDetCollectionItem& Item)
{
    TdetExportCollectionItem& E = Item.Prod.detExport.New();
    E.nDraw = Texto(G, QStringLiteral("nDraw"));
    // Without exportInd, only nDraw is filled; nRE, chNFe and qExport keep their defaults.
    if (No Ind = Filho(G, QStringLiteral("exportInd"))) {
        E.nRE = Texto(Ind, QStringLiteral("nRE"));
        E.chNFe = Texto(Ind, QStringLiteral("chNFe"));
        E.qExport = Moeda(Ind, QStringLiteral("qExport"));
    }
}

void TNFeXmlReader::LerRastro(No G, TDetCollectionItem& Item)
{
    TRastroCollectionItem& R = Item.Prod.rastro.New();
    R.nLote = Texto(G, QStringLiteral("nLote"));
    R.qLote = Moeda(G, QStringLiteral("qLote"));
    R.dFab = Data(G, QStringLiteral("dFab"));
    R.dVal = Data(G, QStringLiteral("dVal"));
    R.cAgreg = Texto(G, QStringLiteral("cAgreg"));
}

void TNFeXmlReader::LerVeicProd(No G, TDetCollectionItem& Item)
{
    if (!G)
        return;
    TveicProd& V = Item.Prod.veicProd;
    // The tag read is tpOp, which is stored in tpOP.
    V.tpOP = Codigo(StrToTpcnTipoOperacao, G, QStringLiteral("tpOp"));
    V.chassi = Texto(G, QStringLiteral("chassi"));
    V.cCor = Texto(G, QStringLiteral("cCor"));
    V.xCor = Texto(G, QStringLiteral("xCor"));
    V.pot = Texto(G, QStringLiteral("pot"));
    V.Cilin = Texto(G, QStringLiteral("cilin"));
    V.pesoL = Texto(G, QStringLiteral("pesoL"));
    V.pesoB = Texto(G, QStringLiteral("pesoB"));
    V.nSerie = Texto(G, QStringLiteral("nSerie"));
    V.tpComb = Texto(G, QStringLiteral("tpComb"));
    V.nMotor = Texto(G, QStringLiteral("nMotor"));
    V.CMT = Texto(G, QStringLiteral("CMT"));
    V.dist = Texto(G, QStringLiteral("dist"));
    // Model and manufacturing years, vehicle type, species, seating and restriction are read as
    // integers, so any non-digit characters are dropped.
    V.anoMod = Inteiro(G, QStringLiteral("anoMod"));
    V.anoFab = Inteiro(G, QStringLiteral("anoFab"));
    V.tpPint = Texto(G, QStringLiteral("tpPint"));
    V.tpVeic = Inteiro(G, QStringLiteral("tpVeic"));
    V.espVeic = Inteiro(G, QStringLiteral("espVeic"));
    V.VIN = Texto(G, QStringLiteral("VIN"));
    V.condVeic = Codigo(StrToTpcnCondicaoVeiculo, G, QStringLiteral("condVeic"));
    V.cMod = Texto(G, QStringLiteral("cMod"));
    V.cCorDENATRAN = Texto(G, QStringLiteral("cCorDENATRAN"));
    V.lota = Inteiro(G, QStringLiteral("lota"));
    V.tpRest = Inteiro(G, QStringLiteral("tpRest"));
}

void TNFeXmlReader::LerMed(No G, TDetCollectionItem& Item)
{
    // Each med element appends one entry; qLote and vPMC are rounded to four places by Moeda.
    TMedCollectionItem& M = Item.Prod.med.New();
    M.cProdANVISA = Texto(G, QStringLiteral("cProdANVISA"));
    M.xMotivoIsencao = Texto(G, QStringLiteral("xMotivoIsencao"));
    M.nLote = Texto(G, QStringLiteral("nLote"));
    M.qLote = Moeda(G, QStringLiteral("qLote"));
    M.dFab = Data(G, QStringLiteral("dFab"));
    M.dVal = Data(G, QStringLiteral("dVal"));
    M.vPMC = Moeda(G, QStringLiteral("vPMC"));
}

void TNFeXmlReader::LerArma(No G, TDetCollectionItem& Item)
{
    TArmaCollectionItem& A = Item.Prod.arma.New();
    // tpArma uses a tolerant converter, so an unknown code doesn't raise.
    A.tpArma = Codigo(StrToTpcnTipoArma, G, QStringLiteral("tpArma"));
    A.nSerie = Texto(G, QStringLiteral("nSerie"));
    A.nCano = Texto(G, QStringLiteral("nCano"));
    A.descr = Texto(G, QStringLiteral("descr"));
}

void TNFeXmlReader::LerComb(No G, TDetCollectionItem& Item)
{
    if (!G)
        return;
    TComb& C = Item.Prod.comb;
    C.cProdANP = Inteiro(G, QStringLiteral("cProdANP"));
    // The percentages pMixGN, pGLP, pGNn, pGNi and pBio are stored as Currency, which keeps four
    // decimal places.
    C.pMixGN = Moeda(G, QStringLiteral("pMixGN"));
    C.descANP = Texto(G, QStringLiteral("descANP"));
    C.pGLP = Moeda(G, QStringLiteral("pGLP"));
    C.pGNn = Moeda(G, QStringLiteral("pGNn"));
    C.pGNi = Moeda(G, QStringLiteral("pGNi"));
    C.vPart = Moeda(G, QStringLiteral("vPart"));
    C.CODIF = Texto(G, QStringLiteral("CODIF"));
    C.qTemp = Moeda(G, QStringLiteral("qTemp"));
    // As duas grafias: UFCons é a do leiaute; UFcons (c minúsculo) vai para o ICMS consumido.
    C.UFcons = Texto(G, QStringLiteral("UFCons"));
    // This value is replaced further down when an ICMSCons group exists, by that group's UFCons.
    C.ICMSCons.UFcons = Texto(G, QStringLiteral("UFcons"));
    if (No Cide = Filho(G, QStringLiteral("CIDE"))) {
        C.CIDE.qBCProd = Moeda(Cide, QStringLiteral("qBCProd"));
        C.CIDE.vAliqProd = Moeda(Cide, QStringLiteral("vAliqProd"));
        C.CIDE.vCIDE = Moeda(Cide, QStringLiteral("vCIDE"));
    }
    if (No E = Filho(G, QStringLiteral("encerrante"))) {
        C.encerrante.nBico = Inteiro(E, QStringLiteral("nBico"));
        C.encerrante.nBomba = Inteiro(E, QStringLiteral("nBomba"));
        C.encerrante.nTanque = Inteiro(E, QStringLiteral("nTanque"));
        C.encerrante.vEncIni = Moeda(E, QStringLiteral("vEncIni"));
        C.encerrante.vEncFin = Moeda(E, QStringLiteral("vEncFin"));
    }
    C.pBio = Moeda(G, QStringLiteral("pBio"));
    // Each origComb element appends one entry, with indImport read by a tolerant converter.
    for (No O : Filhos(G, QStringLiteral("origComb"))) {
        TorigCombCollectionItem& Orig = C.origComb.New();
        Orig.indImport = Codigo(StrToTindImport, O, QStringLiteral("indImport"));
        Orig.cUFOrig = Inteiro(O, QStringLiteral("cUFOrig"));
        Orig.pOrig = Moeda(O, QStringLiteral("pOrig"));
    }
    // The ICMSComb group fills C.ICMS; ICMSInter and ICMSCons fill their own members and are each
    // optional.
    if (No I = Filho(G, QStringLiteral("ICMSComb"))) {
        C.ICMS.vBCICMS = Moeda(I, QStringLiteral("vBCICMS"));
        C.ICMS.vICMS = Moeda(I, QStringLiteral("vICMS"));
        C.ICMS.vBCICMSST = Moeda(I, QStringLiteral("vBCICMSST"));
        C.ICMS.vICMSST = Moeda(I, QStringLiteral("vICMSST"));
    }
    if (No I = Filho(G, QStringLiteral("ICMSInter"))) {
        C.ICMSInter.vBCICMSSTDest = Moeda(I, QStringLiteral("vBCICMSSTDest"));
        C.ICMSInter.vICMSSTDest = Moeda(I, QStringLiteral("vICMSSTDest"));
    }
    if (No I = Filho(G, QStringLiteral("ICMSCons"))) {
        C.ICMSCons.vBCICMSSTCons = Moeda(I, QStringLiteral("vBCICMSSTCons"));
        C.ICMSCons.vICMSSTCons = Moeda(I, QStringLiteral("vICMSSTCons"));
        C.ICMSCons.UFcons = Texto(I, QStringLiteral("UFCons"));
    }
}

namespace {

/// Os grupos de ICMS na ordem de leitura: havendo mais de um, vale o último lido.
const char* const GruposICMS[] = {
    "ICMS00",    "ICMS02",    "ICMS10",    "ICMS15",    "ICMS20",    "ICMS30",    "ICMS40",
    "ICMS51",    "ICMS53",    "ICMS60",    "ICMS61",    "ICMS70",    "ICMS90",    "ICMSSN101",
    "ICMSSN102", "ICMSSN201", "ICMSSN202", "ICMSSN500", "ICMSSN900", "ICMSPart",  "ICMSST"};

} // namespace

void TNFeXmlReader::LerImposto(No G, TDetCollectionItem& Item)
{
    if (!G)
        return;
    TImposto& I = Item.Imposto;
    I.vTotTrib = Moeda(G, QStringLiteral("vTotTrib"));

    if (No ICMS = Filho(G, QStringLiteral("ICMS"))) {
        // Every group present is read in GruposICMS order, and each LerICMS call rewrites all
        // fields. So with ICMS00 and ICMSPart both present, ICMSPart wins even for fields it
        // lacks, which become zero or empty.
        for (const char* Nome : GruposICMS)
            if (No Grupo = Filho(ICMS, QString::fromLatin1(Nome)))
                LerICMS(Grupo, Item);
        TpcnCSTIcms& CST = I.ICMS.CST;
        // After the groups, the CST is narrowed by the special group present. ICMSPart turns 10
        // into cstPart10 and 90 into cstPart90; ICMSST turns 41 into cstRep41 and 60 into
        // cstRep60. ICMSPart is tested first, so when both groups exist only its rule applies.
        if (Filho(ICMS, QStringLiteral("ICMSPart"))) {
            if (CST == TpcnCSTIcms::cst10)
                CST = TpcnCSTIcms::cstPart10;
            else if (CST == TpcnCSTIcms::cst90)
                CST = TpcnCSTIcms::cstPart90;
        } else if (Filho(ICMS, QStringLiteral("ICMSST"))) {
            if (CST == TpcnCSTIcms::cst41)
                CST = TpcnCSTIcms::cstRep41;
            else if (CST == TpcnCSTIcms::cst60)
                CST = TpcnCSTIcms::cstRep60;
        }
    }

    // All ICMSUFDest values, rates included, go through Moeda and are rounded to four places.
    if (No U = Filho(G, QStringLiteral("ICMSUFDest"))) {
        TICMSUFDest& D = I.ICMSUFDest;
        D.vBCUFDest = Moeda(U, QStringLiteral("vBCUFDest"));
        D.vBCFCPUFDest = Moeda(U, QStringLiteral("vBCFCPUFDest"));
        D.pFCPUFDest = Moeda(U, QStringLiteral("pFCPUFDest"));
        D.pICMSUFDest = Moeda(U, QStringLiteral("pICMSUFDest"));
        D.pICMSInter = Moeda(U, QStringLiteral("pICMSInter"));
        D.pICMSInterPart = Moeda(U, QStringLiteral("pICMSInterPart"));
        D.vFCPUFDest = Moeda(U, QStringLiteral("vFCPUFDest"));
        D.vICMSUFDest = Moeda(U, QStringLiteral("vICMSUFDest"));
        D.vICMSUFRemet = Moeda(U, QStringLiteral("vICMSUFRemet"));
    }

    LerIPI(Filho(G, QStringLiteral("IPI")), Item);

    if (No II = Filho(G, QStringLiteral("II"))) {
        // The field vBc is filled from the tag vBC.
        I.II.vBc = Moeda(II, QStringLiteral("vBC"));
        I.II.vDespAdu = Moeda(II, QStringLiteral("vDespAdu"));
        I.II.vII = Moeda(II, QStringLiteral("vII"));
        I.II.vIOF = Moeda(II, QStringLiteral("vIOF"));
    }

    if (No PIS = Filho(G, QStringLiteral("PIS"))) {
        TPIS& P = I.PIS;
        const QString CST = QStringLiteral("CST");
        // The PIS subgroups are tested in the order Aliq, Qtde, NT, Outr. Each one present
        // overwrites CST and its own fields, so the later subgroup wins where they overlap.
        if (No A = Filho(PIS, QStringLiteral("PISAliq"))) {
            P.CST = Codigo(StrToTpcnCstPis, A, CST);
            P.vBC = Moeda(A, QStringLiteral("vBC"));
            P.pPIS = Moeda(A, QStringLiteral("pPIS"));
            P.vPIS = Moeda(A, QStringLiteral("vPIS"));
        }
        if (No Q = Filho(PIS, QStringLiteral("PISQtde"))) {
            P.CST = Codigo(StrToTpcnCstPis, Q, CST);
            P.qBCProd = Moeda(Q, QStringLiteral("qBCProd"));
            P.vAliqProd = Moeda(Q, QStringLiteral("vAliqProd"));
            P.vPIS = Moeda(Q, QStringLiteral("vPIS"));
        }
        if (No NT = Filho(PIS, QStringLiteral("PISNT")))
            P.CST = Codigo(StrToTpcnCstPis, NT, CST);
        if (No O = Filho(PIS, QStringLiteral("PISOutr"))) {
            P.CST = Codigo(StrToTpcnCstPis, O, CST);
            P.vBC = Moeda(O, QStringLiteral("vBC"));
            P.pPIS = Moeda(O, QStringLiteral("pPIS"));
            P.qBCProd = Moeda(O, QStringLiteral("qBCProd"));
            P.vAliqProd = Moeda(O, QStringLiteral("vAliqProd"));
            P.vPIS = Moeda(O, QStringLiteral("vPIS"));
        }
    }
    // PISST carries no CST. Only values and the sum indicator are read.
    if (No ST = Filho(G, QStringLiteral("PISST"))) {
        TPISST& P = I.PISST;
        P.vBc = Moeda(ST, QStringLiteral("vBC"));
        P.pPis = Moeda(ST, QStringLiteral("pPIS"));
        P.qBCProd = Moeda(ST, QStringLiteral("qBCProd"));
        P.vAliqProd = Moeda(ST, QStringLiteral("vAliqProd"));
        P.vPIS = Moeda(ST, QStringLiteral("vPIS"));
        P.indSomaPISST = Codigo(StrToTIndSomaPISST, ST, QStringLiteral("indSomaPISST"));
    }

    if (No COFINS = Filho(G, QStringLiteral("COFINS"))) {
        TCOFINS& C = I.COFINS;
        const QString CST = QStringLiteral("CST");
        // The COFINS subgroups follow the same order and overwrite rule as PIS: Aliq, Qtde, NT,
        // then Outr.
        if (No A = Filho(COFINS, QStringLiteral("COFINSAliq"))) {
            C.CST = Codigo(StrToTpcnCstCofins, A, CST);
            C.vBC = Moeda(A, QStringLiteral("vBC"));
            C.pCOFINS = Moeda(A, QStringLiteral("pCOFINS"));
            C.vCOFINS = Moeda(A, QStringLiteral("vCOFINS"));
        }
        if (No Q = Filho(COFINS, QStringLiteral("COFINSQtde"))) {
            C.CST = Codigo(StrToTpcnCstCofins, Q, CST);
            C.qBCProd = Moeda(Q, QStringLiteral("qBCProd"));
            C.vAliqProd = Moeda(Q, QStringLiteral("vAliqProd"));
            C.vCOFINS = Moeda(Q, QStringLiteral("vCOFINS"));
        }
        if (No NT = Filho(COFINS, QStringLiteral("COFINSNT")))
            C.CST = Codigo(StrToTpcnCstCofins, NT, CST);
        if (No O = Filho(COFINS, QStringLiteral("COFINSOutr"))) {
            C.CST = Codigo(StrToTpcnCstCofins, O, CST);
            C.vBC = Moeda(O, QStringLiteral("vBC"));
            C.pCOFINS = Moeda(O, QStringLiteral("pCOFINS"));
            C.qBCProd = Moeda(O, QStringLiteral("qBCProd"));
            C.vAliqProd = Moeda(O, QStringLiteral("vAliqProd"));
            C.vCOFINS = Moeda(O, QStringLiteral("vCOFINS"));
        }
    }
    if (No ST = Filho(G, QStringLiteral("COFINSST"))) {
        TCOFINSST& C = I.COFINSST;
        C.vBC = Moeda(ST, QStringLiteral("vBC"));
        C.pCOFINS = Moeda(ST, QStringLiteral("pCOFINS"));
        C.qBCProd = Moeda(ST, QStringLiteral("qBCProd"));
        C.vAliqProd = Moeda(ST, QStringLiteral("vAliqProd"));
        C.vCOFINS = Moeda(ST, QStringLiteral("vCOFINS"));
        C.indSomaCOFINSST = Codigo(StrToTIndSomaCOFINSST, ST, QStringLiteral("indSomaCOFINSST"));
    }

    // ISSQN codes cSitTrib, indISS and indIncentivo use tolerant converters; cMunFG, cMun and
    // cPais are plain integers.
    if (No S = Filho(G, QStringLiteral("ISSQN"))) {
        TISSQN& Q = I.ISSQN;
        Q.vBC = Moeda(S, QStringLiteral("vBC"));
        Q.vAliq = Moeda(S, QStringLiteral("vAliq"));
        Q.vISSQN = Moeda(S, QStringLiteral("vISSQN"));
        Q.cMunFG = Inteiro(S, QStringLiteral("cMunFG"));
        Q.cListServ = Texto(S, QStringLiteral("cListServ"));
        Q.cSitTrib = Codigo(StrToTpcnISSQNcSitTrib, S, QStringLiteral("cSitTrib"));
        Q.vDeducao = Moeda(S, QStringLiteral("vDeducao"));
        Q.vOutro = Moeda(S, QStringLiteral("vOutro"));
        Q.vDescIncond = Moeda(S, QStringLiteral("vDescIncond"));
        Q.vDescCond = Moeda(S, QStringLiteral("vDescCond"));
        Q.vISSRet = Moeda(S, QStringLiteral("vISSRet"));
        Q.indISS = Codigo(StrToTpcnindISS, S, QStringLiteral("indISS"));
        Q.cServico = Texto(S, QStringLiteral("cServico"));
        Q.cMun = Inteiro(S, QStringLiteral("cMun"));
        Q.cPais = Inteiro(S, QStringLiteral("cPais"));
        Q.nProcesso = Texto(S, QStringLiteral("nProcesso"));
        Q.indIncentivo = Codigo(StrToTpcnindIncentivo, S, QStringLiteral("indIncentivo"));
    }

    // IS and IBSCBS are called with whatever Filho returns, null included.
    LerIS(Filho(G, QStringLiteral("IS")), I.ISel);
    LerIBSCBS(Filho(G, QStringLiteral("IBSCBS")), I.IBSCBS);
}

void TNFeXmlReader::LerIPI(No G, TDetCollectionItem& Item)
{
    if (!G)
        return;
    TIPI& P = Item.Imposto.IPI;
    P.clEnq = Texto(G, QStringLiteral("clEnq"));
    P.CNPJProd = Texto(G, QStringLiteral("CNPJProd"));
    P.cSelo = Texto(G, QStringLiteral("cSelo"));
    P.qSelo = Inteiro(G, QStringLiteral("qSelo"));
    P.cEnq = Texto(G, QStringLiteral("cEnq"));
    // Sem situação no grupo, a da direção da nota: entrada 53, saída 03.
    if (FNFe->Ide.tpNF == TpcnTipoNFe::tnEntrada)
        P.CST = TpcnCstIpi::ipi53;
    else if (FNFe->Ide.tpNF == TpcnTipoNFe::tnSaida)
        P.CST = TpcnCstIpi::ipi03;
    // IPITrib or IPINT, when present, replace the default CST. If both exist, IPINT is read last
    // and its CST is kept.
    if (No T = Filho(G, QStringLiteral("IPITrib"))) {
        P.CST = Codigo(StrToTpcnCstIpi, T, QStringLiteral("CST"));
        P.vBC = Moeda(T, QStringLiteral("vBC"));
        P.qUnid = Moeda(T, QStringLiteral("qUnid"));
        P.vUnid = Moeda(T, QStringLiteral("vUnid"));
        P.pIPI = Moeda(T, QStringLiteral("pIPI"));
        P.vIPI = Moeda(T, QStringLiteral("vIPI"));
    }
    if (No NT = Filho(G, QStringLiteral("IPINT")))
        P.CST = Codigo(StrToTpcnCstIpi, NT, QStringLiteral("CST"));
}

void TNFeXmlReader::LerICMS(No G, TDetCollectionItem& Item)
{
    TICMS& I = Item.Imposto.ICMS;
    I.orig = Codigo(StrToTpcnOrigemMercadoria, G, QStringLiteral("orig"));
    I.CST = Codigo(StrToTpcnCSTIcms, G, QStringLiteral("CST"));
    // CSOSN is written as a number and passes through the integer first: "102" reaches the
    // converter as "102", and a missing tag as "0".
    I.CSOSN = CodigoInteiro(StrToTpcnCSOSNIcms, G, QStringLiteral("CSOSN"));
    I.modBC = Codigo(StrToTpcnDeterminacaoBaseIcms, G, QStringLiteral("modBC"));
    I.pRedBC = Moeda(G, QStringLiteral("pRedBC"));
    I.vBC = Moeda(G, QStringLiteral("vBC"));
    I.pICMS = Moeda(G, QStringLiteral("pICMS"));
    I.vICMSOp = Moeda(G, QStringLiteral("vICMSOp"));
    I.pDif = Moeda(G, QStringLiteral("pDif"));
    I.vICMSDif = Moeda(G, QStringLiteral("vICMSDif"));
    I.vICMS = Moeda(G, QStringLiteral("vICMS"));
    I.vBCFCP = Moeda(G, QStringLiteral("vBCFCP"));
    I.pFCP = Moeda(G, QStringLiteral("pFCP"));
    I.vFCP = Moeda(G, QStringLiteral("vFCP"));
    I.modBCST = Codigo(StrToTpcnDeterminacaoBaseIcmsST, G, QStringLiteral("modBCST"));
    I.pMVAST = Moeda(G, QStringLiteral("pMVAST"));
    I.pRedBCST = Moeda(G, QStringLiteral("pRedBCST"));
    I.vBCST = Moeda(G, QStringLiteral("vBCST"));
    I.pICMSST = Moeda(G, QStringLiteral("pICMSST"));
    I.vICMSST = Moeda(G, QStringLiteral("vICMSST"));
    I.vBCFCPST = Moeda(G, QStringLiteral("vBCFCPST"));
    I.pFCPST = Moeda(G, QStringLiteral("pFCPST"));
    I.vFCPST = Moeda(G, QStringLiteral("vFCPST"));
    I.UFST = Texto(G, QStringLiteral("UFST"));
    I.pBCOp = Moeda(G, QStringLiteral("pBCOp"));
    I.vBCSTRet = Moeda(G, QStringLiteral("vBCSTRet"));
    I.vICMSSTRet = Moeda(G, QStringLiteral("vICMSSTRet"));
    I.vICMSDeson = Moeda(G, QStringLiteral("vICMSDeson"));
    I.vBCFCPSTRet = Moeda(G, QStringLiteral("vBCFCPSTRet"));
    I.pFCPSTRet = Moeda(G, QStringLiteral("pFCPSTRet"));
    I.vFCPSTRet = Moeda(G, QStringLiteral("vFCPSTRet"));
    I.pST = Moeda(G, QStringLiteral("pST"));
    I.motDesICMS = Codigo(StrToTpcnMotivoDesoneracaoICMS, G, QStringLiteral("motDesICMS"));
    I.pCredSN = Moeda(G, QStringLiteral("pCredSN"));
    I.vCredICMSSN = Moeda(G, QStringLiteral("vCredICMSSN"));
    I.vBCSTDest = Moeda(G, QStringLiteral("vBCSTDest"));
    I.vICMSSTDest = Moeda(G, QStringLiteral("vICMSSTDest"));
    I.pRedBCEfet = Moeda(G, QStringLiteral("pRedBCEfet"));
    I.vBCEfet = Moeda(G, QStringLiteral("vBCEfet"));
    I.pICMSEfet = Moeda(G, QStringLiteral("pICMSEfet"));
    I.vICMSEfet = Moeda(G, QStringLiteral("vICMSEfet"));
    I.vICMSSubstituto = Moeda(G, QStringLiteral("vICMSSubstituto"));
    I.vICMSSTDeson = Moeda(G, QStringLiteral("vICMSSTDeson"));
    I.motDesICMSST = Codigo(StrToTpcnMotivoDesoneracaoICMS, G, QStringLiteral("motDesICMSST"));
    I.pFCPDif = Moeda(G, QStringLiteral("pFCPDif"));
    I.vFCPDif = Moeda(G, QStringLiteral("vFCPDif"));
    I.vFCPEfet = Moeda(G, QStringLiteral("vFCPEfet"));
    I.adRemICMS = Moeda(G, QStringLiteral("adRemICMS"));
    I.vICMSMono = Moeda(G, QStringLiteral("vICMSMono"));
    I.adRemICMSReten = Moeda(G, QStringLiteral("adRemICMSReten"));
    I.vICMSMonoReten = Moeda(G, QStringLiteral("vICMSMonoReten"));
    I.vICMSMonoDif = Moeda(G, QStringLiteral("vICMSMonoDif"));
    I.adRemICMSRet = Moeda(G, QStringLiteral("adRemICMSRet"));
    I.vICMSMonoRet = Moeda(G, QStringLiteral("vICMSMonoRet"));
    I.qBCMono = Moeda(G, QStringLiteral("qBCMono"));
    I.qBCMonoReten = Moeda(G, QStringLiteral("qBCMonoReten"));
    I.pRedAdRem = Moeda(G, QStringLiteral("pRedAdRem"));
    // motRedAdRem is read only when pRedAdRem is nonzero. Otherwise it keeps what the field
    // already held, which may be a value from an earlier ICMS group.
    if (I.pRedAdRem != Currency())
        I.motRedAdRem = Codigo(StrToTmotRedAdRem, G, QStringLiteral("motRedAdRem"));
    I.qBCMonoRet = Moeda(G, QStringLiteral("qBCMonoRet"));
    I.vICMSMonoOp = Moeda(G, QStringLiteral("vICMSMonoOp"));
    const QString Deduz = Texto(G, QStringLiteral("indDeduzDeson"));
    // Three states keep an absent tag apart from a written 0: "1" gives tieSim, "0" gives tieNao,
    // and anything else, empty included, gives tieNenhum.
    I.indDeduzDeson = Deduz == QLatin1String("1")   ? TIndicadorEx::tieSim
                      : Deduz == QLatin1String("0") ? TIndicadorEx::tieNao
                                                    : TIndicadorEx::tieNenhum;
    I.cBenefRBC = Texto(G, QStringLiteral("cBenefRBC"));
}

void TNFeXmlReader::LerObsItem(No G, TDetCollectionItem& Item)
{
    if (!G)
        return;
    // The lambda accepts null, so obsCont and obsFisco are each optional.
    const auto Ler = [](No Obs, TobsItem& Destino) {
        if (!Obs)
            return;
        // xCampo is an attribute, not a child element. When it is missing, the previous xCampo is
        // kept; when present, its content is taken untrimmed.
        if (const TDIDuXmlAttribute* Campo = Obs->Attributes().GetItem(QStringLiteral("xCampo")))
            Destino.xCampo = Campo->Content();
        Destino.xTexto = Texto(Obs, QStringLiteral("xTexto"));
    };
    Ler(Filho(G, QStringLiteral("obsCont")), Item.obsCont);
    Ler(Filho(G, QStringLiteral("obsFisco")), Item.obsFisco);
}

void TNFeXmlReader::LerDFeReferenciado(No G, TDetCollectionItem& Item)
{
    if (!G)
        return;
    Item.DFeReferenciado.chaveAcesso = Texto(G, QStringLiteral("chaveAcesso"));
    // nItem here is the referenced document's item number, read as an integer; a missing tag gives
    // 0.
    Item.DFeReferenciado.nItem = Inteiro(G, QStringLiteral("nItem"));
}
