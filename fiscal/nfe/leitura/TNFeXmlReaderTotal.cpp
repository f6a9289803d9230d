// Leitor do XML da NF-e: totais, transporte, cobrança, pagamento e os grupos finais.
#include "fiscal/nfe/leitura/TNFeXmlReader.h"

#include "fiscal/foundation/EDIDuException.h"
#include "fiscal/foundation/TDIDuXmlAttribute.h"
#include "fiscal/nfe/leitura/LeituraNFe.h"
#include "fiscal/nfe/modelo/TNFe.h"

using namespace LeituraNFe;

// Reads the closing parts of infNFe into the model that FNFe points to, which must be set before
// these readers are called: totals, transport, billing and payment, intermediary, additional
// information, export, purchase, sugarcane and technical contact. Most readers take a node that
// may be null and return without touching the model. LerCobrPag instead takes the infNFe node and
// finds cobr and pag itself, and LerVol expects a node that exists. Repeating groups are cleared
// before they are refilled, so a second read replaces rather than appends, while single groups are
// only overwritten where present. Versao() decides which ISSQN fields are read and how payments
// are laid out.
void TNFeXmlReader::LerTotal(No G)
{
    if (!G)
        return;
    TTotal& T = FNFe->Total;
    // ICMSTot, ISSQNtot and retTrib are each optional; a missing one keeps its previous totals.
    if (No I = Filho(G, QStringLiteral("ICMSTot"))) {
        TICMSTot& C = T.ICMSTot;
        C.vBC = Moeda(I, QStringLiteral("vBC"));
        C.vICMS = Moeda(I, QStringLiteral("vICMS"));
        C.vICMSDeson = Moeda(I, QStringLiteral("vICMSDeson"));
        C.vFCPUFDest = Moeda(I, QStringLiteral("vFCPUFDest"));
        C.vICMSUFDest = Moeda(I, QStringLiteral("vICMSUFDest"));
        C.vICMSUFRemet = Moeda(I, QStringLiteral("vICMSUFRemet"));
        C.vFCP = Moeda(I, QStringLiteral("vFCP"));
        C.vBCST = Moeda(I, QStringLiteral("vBCST"));
        C.vST = Moeda(I, QStringLiteral("vST"));
        C.vFCPST = Moeda(I, QStringLiteral("vFCPST"));
        C.vFCPSTRet = Moeda(I, QStringLiteral("vFCPSTRet"));
        C.qBCMono = Moeda(I, QStringLiteral("qBCMono"));
        C.vICMSMono = Moeda(I, QStringLiteral("vICMSMono"));
        C.qBCMonoReten = Moeda(I, QStringLiteral("qBCMonoReten"));
        C.vICMSMonoReten = Moeda(I, QStringLiteral("vICMSMonoReten"));
        C.qBCMonoRet = Moeda(I, QStringLiteral("qBCMonoRet"));
        C.vICMSMonoRet = Moeda(I, QStringLiteral("vICMSMonoRet"));
        C.vProd = Moeda(I, QStringLiteral("vProd"));
        C.vFrete = Moeda(I, QStringLiteral("vFrete"));
        C.vSeg = Moeda(I, QStringLiteral("vSeg"));
        C.vDesc = Moeda(I, QStringLiteral("vDesc"));
        C.vII = Moeda(I, QStringLiteral("vII"));
        C.vIPI = Moeda(I, QStringLiteral("vIPI"));
        C.vIPIDevol = Moeda(I, QStringLiteral("vIPIDevol"));
        C.vPIS = Moeda(I, QStringLiteral("vPIS"));
        C.vCOFINS = Moeda(I, QStringLiteral("vCOFINS"));
        C.vOutro = Moeda(I, QStringLiteral("vOutro"));
        C.vNF = Moeda(I, QStringLiteral("vNF"));
        C.vTotTrib = Moeda(I, QStringLiteral("vTotTrib"));
    }
    if (No S = Filho(G, QStringLiteral("ISSQNtot"))) {
        TISSQNtot& Q = T.ISSQNtot;
        Q.vServ = Moeda(S, QStringLiteral("vServ"));
        Q.vBC = Moeda(S, QStringLiteral("vBC"));
        Q.vISS = Moeda(S, QStringLiteral("vISS"));
        Q.vPIS = Moeda(S, QStringLiteral("vPIS"));
        Q.vCOFINS = Moeda(S, QStringLiteral("vCOFINS"));
        // dCompet and the fields after it are read only for layout 3.0 or later. On older versions
        // they keep their previous values even if the XML contains them.
        if (Versao() >= 3.0) {
            Q.dCompet = Data(S, QStringLiteral("dCompet"));
            Q.vDeducao = Moeda(S, QStringLiteral("vDeducao"));
            Q.vOutro = Moeda(S, QStringLiteral("vOutro"));
            Q.vDescIncond = Moeda(S, QStringLiteral("vDescIncond"));
            Q.vDescCond = Moeda(S, QStringLiteral("vDescCond"));
            Q.vISSRet = Moeda(S, QStringLiteral("vISSRet"));
            Q.cRegTrib = Codigo(StrToTpcnRegTribISSQN, S, QStringLiteral("cRegTrib"));
        }
    }
    if (No R = Filho(G, QStringLiteral("retTrib"))) {
        TretTrib& Ret = T.retTrib;
        Ret.vRetPIS = Moeda(R, QStringLiteral("vRetPIS"));
        Ret.vRetCOFINS = Moeda(R, QStringLiteral("vRetCOFINS"));
        Ret.vRetCSLL = Moeda(R, QStringLiteral("vRetCSLL"));
        Ret.vBCIRRF = Moeda(R, QStringLiteral("vBCIRRF"));
        Ret.vIRRF = Moeda(R, QStringLiteral("vIRRF"));
        Ret.vBCRetPrev = Moeda(R, QStringLiteral("vBCRetPrev"));
        Ret.vRetPrev = Moeda(R, QStringLiteral("vRetPrev"));
    }
    // The reform totals go through the readers in the reform file, which ignore a missing ISTot or
    // IBSCBSTot.
    LerISTot(Filho(G, QStringLiteral("ISTot")), T.ISTot);
    LerIBSCBSTot(Filho(G, QStringLiteral("IBSCBSTot")), T.IBSCBSTot);
    // vNFTot is read with Decimal, as the reform values are, while the ICMS totals above use
    // Moeda.
    T.vNFTot = Decimal(G, QStringLiteral("vNFTot"));
}

void TNFeXmlReader::LerTransp(No G)
{
    if (!G)
        return;
    TTransp& T = FNFe->Transp;
    T.modFrete = Codigo(StrToTpcnModalidadeFrete, G, QStringLiteral("modFrete"));
    T.vagao = Texto(G, QStringLiteral("vagao"));
    T.balsa = Texto(G, QStringLiteral("balsa"));
    // ObterCNPJCPF is given the transporta node and fills the single CNPJCPF field from it.
    if (No R = Filho(G, QStringLiteral("transporta"))) {
        T.Transporta.CNPJCPF = ObterCNPJCPF(R);
        T.Transporta.xNome = Texto(R, QStringLiteral("xNome"));
        T.Transporta.IE = Texto(R, QStringLiteral("IE"));
        T.Transporta.xEnder = Texto(R, QStringLiteral("xEnder"));
        T.Transporta.xMun = Texto(R, QStringLiteral("xMun"));
        T.Transporta.UF = Texto(R, QStringLiteral("UF"));
    }
    if (No R = Filho(G, QStringLiteral("retTransp"))) {
        T.retTransp.vServ = Moeda(R, QStringLiteral("vServ"));
        T.retTransp.vBCRet = Moeda(R, QStringLiteral("vBCRet"));
        T.retTransp.pICMSRet = Moeda(R, QStringLiteral("pICMSRet"));
        T.retTransp.vICMSRet = Moeda(R, QStringLiteral("vICMSRet"));
        T.retTransp.CFOP = Texto(R, QStringLiteral("CFOP"));
        T.retTransp.cMunFG = Inteiro(R, QStringLiteral("cMunFG"));
    }
    if (No V = Filho(G, QStringLiteral("veicTransp"))) {
        T.veicTransp.placa = Texto(V, QStringLiteral("placa"));
        T.veicTransp.UF = Texto(V, QStringLiteral("UF"));
        T.veicTransp.RNTC = Texto(V, QStringLiteral("RNTC"));
    }
    // Cleared before the loop so a repeated read does not append to earlier trailers; with no
    // reboque elements the list ends empty.
    T.Reboque.Clear();
    for (No R : Filhos(G, QStringLiteral("reboque"))) {
        TReboqueCollectionItem& Item = T.Reboque.New();
        Item.placa = Texto(R, QStringLiteral("placa"));
        Item.UF = Texto(R, QStringLiteral("UF"));
        Item.RNTC = Texto(R, QStringLiteral("RNTC"));
    }
    // LerVol appends to FNFe->Transp.Vol on its own, so this clear is what keeps the list equal to
    // the vol elements read.
    T.Vol.Clear();
    for (No V : Filhos(G, QStringLiteral("vol")))
        LerVol(V);
}

// Has no null check because it is called from LerTransp's loop over nodes returned by Filhos. Each
// call appends exactly one volume to FNFe->Transp.Vol.
void TNFeXmlReader::LerVol(No G)
{
    TVolCollectionItem& V = FNFe->Transp.Vol.New();
    V.qVol = Inteiro(G, QStringLiteral("qVol"));
    V.esp = Texto(G, QStringLiteral("esp"));
    V.marca = Texto(G, QStringLiteral("marca"));
    V.nVol = Texto(G, QStringLiteral("nVol"));
    V.pesoL = Moeda(G, QStringLiteral("pesoL"));
    V.pesoB = Moeda(G, QStringLiteral("pesoB"));
    // Each lacres element becomes one seal holding only its nLacre text.
    V.Lacres.Clear();
    for (No L : Filhos(G, QStringLiteral("lacres")))
        V.Lacres.New().nLacre = Texto(L, QStringLiteral("nLacre"));
}

// Inf is the infNFe node, not a group: cobr and pag are looked up under it, so callers pass it
// even when neither is present.
void TNFeXmlReader::LerCobrPag(No Inf)
{
    if (No Cobr = Filho(Inf, QStringLiteral("cobr"))) {
        TCobr& C = FNFe->Cobr;
        if (No Fat = Filho(Cobr, QStringLiteral("fat"))) {
            C.Fat.nFat = Texto(Fat, QStringLiteral("nFat"));
            C.Fat.vOrig = Moeda(Fat, QStringLiteral("vOrig"));
            C.Fat.vDesc = Moeda(Fat, QStringLiteral("vDesc"));
            C.Fat.vLiq = Moeda(Fat, QStringLiteral("vLiq"));
        }
        // Duplicates are cleared only inside the cobr branch, so a note without cobr keeps any
        // duplicates already in the model.
        C.Dup.Clear();
        for (No D : Filhos(Cobr, QStringLiteral("dup"))) {
            TDupCollectionItem& Dup = C.Dup.New();
            Dup.nDup = Texto(D, QStringLiteral("nDup"));
            Dup.dVenc = Data(D, QStringLiteral("dVenc"));
            Dup.vDup = Moeda(D, QStringLiteral("vDup"));
        }
    }

    // The layout version picks the payment layout. Version 2.0 returns here and leaves pag
    // untouched. Version 3.10 reads each pag element under infNFe as one payment. Version 4.00
    // reads a single pag group that holds vTroco and one detPag per payment.
    const double V = Versao();
    if (V < 3.0)
        return;
    TpagCollection& Pag = FNFe->pag;
    // Cleared before the 4.0 check below, so a 4.0 note without a pag group ends with no payment
    // items.
    Pag.Clear();
    std::vector<TDIDuXmlNode*> Pagamentos;
    if (V >= 4.0) {
        No Grupo = Filho(Inf, QStringLiteral("pag"));
        if (!Grupo)
            return;
        Pag.vTroco = Moeda(Grupo, QStringLiteral("vTroco"));
        Pagamentos = Filhos(Grupo, QStringLiteral("detPag"));
    } else {
        Pagamentos = Filhos(Inf, QStringLiteral("pag"));
    }
    for (No P : Pagamentos) {
        TpagCollectionItem& Item = Pag.New();
        Item.indPag = CodigoEstrito(StrToTpcnIndicadorPagamentoEx, P, QStringLiteral("indPag"));
        Item.tPag = Codigo(StrToTpcnFormaPagamento, P, QStringLiteral("tPag"));
        Item.xPag = Texto(P, QStringLiteral("xPag"));
        Item.vPag = Moeda(P, QStringLiteral("vPag"));
        Item.dPag = Data(P, QStringLiteral("dPag"));
        Item.CNPJPag = Texto(P, QStringLiteral("CNPJPag"));
        Item.UFPag = Texto(P, QStringLiteral("UFPag"));
        // The card block is optional; without it the card fields stay as New() created them.
        if (No Card = Filho(P, QStringLiteral("card"))) {
            Item.tpIntegra = Codigo(StrToTtpIntegra, Card, QStringLiteral("tpIntegra"));
            Item.CNPJ = Texto(Card, QStringLiteral("CNPJ"));
            Item.tBand = Codigo(StrToTpcnBandeiraCartao, Card, QStringLiteral("tBand"));
            Item.cAut = Texto(Card, QStringLiteral("cAut"));
            Item.CNPJReceb = Texto(Card, QStringLiteral("CNPJReceb"));
            Item.idTermPag = Texto(Card, QStringLiteral("idTermPag"));
        }
    }
}

// Only the intermediary's CNPJ and registration identifier are read.
void TNFeXmlReader::LerInfIntermed(No G)
{
    if (!G)
        return;
    FNFe->infIntermed.CNPJ = Texto(G, QStringLiteral("CNPJ"));
    FNFe->infIntermed.idCadIntTran = Texto(G, QStringLiteral("idCadIntTran"));
}

void TNFeXmlReader::LerInfAdic(No G)
{
    if (!G)
        return;
    TInfAdic& A = FNFe->InfAdic;
    A.infAdFisco = Texto(G, QStringLiteral("infAdFisco"));
    A.infCpl = Texto(G, QStringLiteral("infCpl"));
    // Reads the xCampo attribute of an observation. A missing attribute gives an empty string
    // instead of failing, so obsCont and obsFisco items are created either way.
    const auto Campo = [](No Obs) {
        const TDIDuXmlAttribute* Atributo = Obs->Attributes().GetItem(QStringLiteral("xCampo"));
        return Atributo ? Atributo->Content() : QString();
    };
    A.obsCont.Clear();
    for (No O : Filhos(G, QStringLiteral("obsCont"))) {
        TobsContCollectionItem& Item = A.obsCont.New();
        Item.xCampo = Campo(O);
        Item.xTexto = Texto(O, QStringLiteral("xTexto"));
    }
    A.obsFisco.Clear();
    for (No O : Filhos(G, QStringLiteral("obsFisco"))) {
        TobsFiscoCollectionItem& Item = A.obsFisco.New();
        Item.xCampo = Campo(O);
        Item.xTexto = Texto(O, QStringLiteral("xTexto"));
    }
    // Each procRef becomes one item with its process number and two coded indicators.
    A.procRef.Clear();
    for (No P : Filhos(G, QStringLiteral("procRef"))) {
        TprocRefCollectionItem& Item = A.procRef.New();
        Item.nProc = Texto(P, QStringLiteral("nProc"));
        Item.indProc = Codigo(StrToTpcnIndicadorProcesso, P, QStringLiteral("indProc"));
        Item.tpAto = Codigo(StrToTtpAto, P, QStringLiteral("tpAto"));
    }
}

void TNFeXmlReader::LerExporta(No G)
{
    if (!G)
        return;
    TExporta& E = FNFe->exporta;
    // The element is UFEmbarq while the model field is spelled UFembarq.
    E.UFembarq = Texto(G, QStringLiteral("UFEmbarq"));
    E.xLocEmbarq = Texto(G, QStringLiteral("xLocEmbarq"));
    E.UFSaidaPais = Texto(G, QStringLiteral("UFSaidaPais"));
    E.xLocExporta = Texto(G, QStringLiteral("xLocExporta"));
    E.xLocDespacho = Texto(G, QStringLiteral("xLocDespacho"));
}

void TNFeXmlReader::LerCompra(No G)
{
    if (!G)
        return;
    FNFe->compra.xNEmp = Texto(G, QStringLiteral("xNEmp"));
    FNFe->compra.xPed = Texto(G, QStringLiteral("xPed"));
    FNFe->compra.xCont = Texto(G, QStringLiteral("xCont"));
}

// Reads the sugarcane supply group: text and quantity fields, amounts, then the repeating daily
// supplies and deductions, each list cleared before refilling.
void TNFeXmlReader::LerCana(No G)
{
    if (!G)
        return;
    Tcana& C = FNFe->cana;
    C.safra = Texto(G, QStringLiteral("safra"));
    C.ref = Texto(G, QStringLiteral("ref"));
    C.qTotMes = Decimal(G, QStringLiteral("qTotMes"));
    C.qTotAnt = Decimal(G, QStringLiteral("qTotAnt"));
    C.qTotGer = Decimal(G, QStringLiteral("qTotGer"));
    C.vFor = Moeda(G, QStringLiteral("vFor"));
    C.vTotDed = Moeda(G, QStringLiteral("vTotDed"));
    C.vLiqFor = Moeda(G, QStringLiteral("vLiqFor"));
    C.fordia.Clear();
    for (No D : Filhos(G, QStringLiteral("forDia"))) {
        // O dia é obrigatório e inteiro: faltando ou com outro texto, a leitura falha.
        const TDIDuXmlAttribute* Dia = D->Attributes().GetItem(QStringLiteral("dia"));
        // The attribute text is trimmed first, so ' 12 ' reads as 12. A missing attribute gives
        // empty text, which toInt rejects, so the message then shows empty quotes.
        const QString TextoDia = Dia ? Dia->Content().trimmed() : QString();
        bool Ok = false;
        const int Valor = TextoDia.toInt(&Ok);
        if (!Ok)
            throw EDIDuException(
                QStringLiteral("'%1' não é um valor inteiro válido").arg(TextoDia));
        // The item is created only after the day validates, so a bad day leaves no half-filled
        // entry for it, though entries from earlier forDia elements remain.
        TForDiaCollectionItem& Item = C.fordia.New();
        Item.dia = Valor;
        Item.qtde = Moeda(D, QStringLiteral("qtde"));
    }
    C.deduc.Clear();
    for (No D : Filhos(G, QStringLiteral("deduc"))) {
        TDeducCollectionItem& Item = C.deduc.New();
        Item.xDed = Texto(D, QStringLiteral("xDed"));
        Item.vDed = Moeda(D, QStringLiteral("vDed"));
    }
}

// idCSRT is read with Inteiro; the other technical-contact fields are kept as text.
void TNFeXmlReader::LerInfRespTec(No G)
{
    if (!G)
        return;
    TinfRespTec& R = FNFe->infRespTec;
    R.CNPJ = Texto(G, QStringLiteral("CNPJ"));
    R.xContato = Texto(G, QStringLiteral("xContato"));
    R.email = Texto(G, QStringLiteral("email"));
    R.fone = Texto(G, QStringLiteral("fone"));
    R.idCSRT = Inteiro(G, QStringLiteral("idCSRT"));
    R.hashCSRT = Texto(G, QStringLiteral("hashCSRT"));
}
