// Leitor do XML da NF-e: grupos da reforma tributária do item (IS e IBSCBS) e dos totais.
#include "fiscal/nfe/leitura/TNFeXmlReader.h"

#include "fiscal/foundation/EDIDuException.h"
#include "fiscal/nfe/leitura/LeituraNFe.h"
#include "fiscal/nfe/modelo/TNFe.h"

using namespace LeituraNFe;

// Copies the tax-reform groups of an item (IS and IBSCBS) and of the note totals (ISTot and
// IBSCBSTot) from XML nodes into the NF-e model. Every reader takes a node that may be null and
// returns at once when it is, so callers pass the result of Filho straight in. An absent optional
// group therefore leaves its model fields as they were. LerIBSCBS fans out to the group readers,
// and LerGIBSCBS reads its UF, municipal and CBS subgroups through the shared LerGDif, LerGDevTrib
// and LerGRed helpers. The totals go from LerIBSCBSTot to LerGIBSTot, LerGCBSTot and LerGMono.
// Nothing here clears fields first, so only values found in the XML are overwritten.
void TNFeXmlReader::LerIS(No G, TgIS& IS)
{
    if (!G)
        return;
    IS.CSTIS = CodigoEstrito(StrToTCSTIS, G, QStringLiteral("CSTIS"));
    IS.cClassTribIS = Texto(G, QStringLiteral("cClassTribIS"));
    IS.vBCIS = Decimal(G, QStringLiteral("vBCIS"));
    IS.pIS = Decimal(G, QStringLiteral("pIS"));
    IS.pISEspec = Decimal(G, QStringLiteral("pISEspec"));
    IS.uTrib = Texto(G, QStringLiteral("uTrib"));
    IS.qTrib = Decimal(G, QStringLiteral("qTrib"));
    IS.vIS = Decimal(G, QStringLiteral("vIS"));
}

// CST goes through CodigoEstrito with StrToTCSTIBSCBS, the same converter later used for CSTReg in
// gTribRegular.
void TNFeXmlReader::LerIBSCBS(No G, TIBSCBS& IBSCBS)
{
    if (!G)
        return;
    IBSCBS.CST = CodigoEstrito(StrToTCSTIBSCBS, G, QStringLiteral("CST"));
    IBSCBS.cClassTrib = Texto(G, QStringLiteral("cClassTrib"));
    LerGIBSCBS(Filho(G, QStringLiteral("gIBSCBS")), IBSCBS.gIBSCBS);
    LerGIBSCBSMono(Filho(G, QStringLiteral("gIBSCBSMono")), IBSCBS.gIBSCBSMono);
    LerGTransfCred(Filho(G, QStringLiteral("gTransfCred")), IBSCBS.gTransfCred);
    LerGCredPresOper(Filho(G, QStringLiteral("gCredPresOper")), IBSCBS);
    LerGCredPresIBSZFM(Filho(G, QStringLiteral("gCredPresIBSZFM")), IBSCBS.gCredPresIBSZFM);
}

// The UF, municipal and CBS subgroups have the same shape (rate, gDif, gDevTrib, gRed, value) and
// are read the same way. Each one is optional, and a missing one leaves its rate and value
// untouched in I.
void TNFeXmlReader::LerGIBSCBS(No G, TgIBSCBS& I)
{
    if (!G)
        return;
    I.vBC = Decimal(G, QStringLiteral("vBC"));
    if (No UF = Filho(G, QStringLiteral("gIBSUF"))) {
        I.gIBSUF.pIBSUF = Decimal(UF, QStringLiteral("pIBSUF"));
        LerGDif(Filho(UF, QStringLiteral("gDif")), I.gIBSUF.gDif);
        LerGDevTrib(Filho(UF, QStringLiteral("gDevTrib")), I.gIBSUF.gDevTrib);
        LerGRed(Filho(UF, QStringLiteral("gRed")), I.gIBSUF.gRed);
        I.gIBSUF.vIBSUF = Decimal(UF, QStringLiteral("vIBSUF"));
    }
    if (No Mun = Filho(G, QStringLiteral("gIBSMun"))) {
        I.gIBSMun.pIBSMun = Decimal(Mun, QStringLiteral("pIBSMun"));
        LerGDif(Filho(Mun, QStringLiteral("gDif")), I.gIBSMun.gDif);
        LerGDevTrib(Filho(Mun, QStringLiteral("gDevTrib")), I.gIBSMun.gDevTrib);
        LerGRed(Filho(Mun, QStringLiteral("gRed")), I.gIBSMun.gRed);
        I.gIBSMun.vIBSMun = Decimal(Mun, QStringLiteral("vIBSMun"));
    }
    // vIBS sits directly under gIBSCBS, not inside either IBS subgroup, so it is read from G even
    // when both subgroups are absent.
    I.vIBS = Decimal(G, QStringLiteral("vIBS"));
    if (No CBS = Filho(G, QStringLiteral("gCBS"))) {
        I.gCBS.pCBS = Decimal(CBS, QStringLiteral("pCBS"));
        LerGDif(Filho(CBS, QStringLiteral("gDif")), I.gCBS.gDif);
        LerGDevTrib(Filho(CBS, QStringLiteral("gDevTrib")), I.gCBS.gDevTrib);
        LerGRed(Filho(CBS, QStringLiteral("gRed")), I.gCBS.gRed);
        I.gCBS.vCBS = Decimal(CBS, QStringLiteral("vCBS"));
    }
    LerGTribRegular(Filho(G, QStringLiteral("gTribRegular")), I.gTribRegular);
    LerGTribCompraGov(Filho(G, QStringLiteral("gTribCompraGov")), I.gTribCompraGov);
}

// Shared by the UF, municipal and CBS subgroups of gIBSCBS; reads the deferral rate and amount
// into whichever gDif it is given.
void TNFeXmlReader::LerGDif(No G, TgDif& gDif)
{
    if (!G)
        return;
    gDif.pDif = Decimal(G, QStringLiteral("pDif"));
    gDif.vDif = Decimal(G, QStringLiteral("vDif"));
}

void TNFeXmlReader::LerGDevTrib(No G, TgDevTrib& gDevTrib)
{
    if (!G)
        return;
    gDevTrib.vDevTrib = Decimal(G, QStringLiteral("vDevTrib"));
}

void TNFeXmlReader::LerGRed(No G, TgRed& gRed)
{
    if (!G)
        return;
    gRed.pRedAliq = Decimal(G, QStringLiteral("pRedAliq"));
    gRed.pAliqEfet = Decimal(G, QStringLiteral("pAliqEfet"));
}

// Reads the regular-taxation group: its own CST and class code plus an effective rate and an
// amount for each of IBS UF, IBS municipal and CBS.
void TNFeXmlReader::LerGTribRegular(No G, TgTribRegular& R)
{
    if (!G)
        return;
    R.CSTReg = CodigoEstrito(StrToTCSTIBSCBS, G, QStringLiteral("CSTReg"));
    R.cClassTribReg = Texto(G, QStringLiteral("cClassTribReg"));
    R.pAliqEfetRegIBSUF = Decimal(G, QStringLiteral("pAliqEfetRegIBSUF"));
    R.vTribRegIBSUF = Decimal(G, QStringLiteral("vTribRegIBSUF"));
    R.pAliqEfetRegIBSMun = Decimal(G, QStringLiteral("pAliqEfetRegIBSMun"));
    R.vTribRegIBSMun = Decimal(G, QStringLiteral("vTribRegIBSMun"));
    R.pAliqEfetRegCBS = Decimal(G, QStringLiteral("pAliqEfetRegCBS"));
    R.vTribRegCBS = Decimal(G, QStringLiteral("vTribRegCBS"));
}

// Writes into IBSCBS.gIBSCBS even when the XML has no gIBSCBS group, because in the model the
// presumed-credit subgroups live under gIBSCBS and not under gCredPresOper.
void TNFeXmlReader::LerGCredPresOper(No G, TIBSCBS& IBSCBS)
{
    if (!G)
        return;
    // Um código para os dois créditos: vai para os dois grupos do modelo.
    IBSCBS.vBCCredPres = Decimal(G, QStringLiteral("vBCCredPres"));
    const TcCredPres Codigo = CodigoEstrito(StrToTcCredPres, G, QStringLiteral("cCredPres"));
    TgIBSCBS& I = IBSCBS.gIBSCBS;
    // The code is stored before the subgroups are read, so each model group receives it even when
    // its own XML subgroup is missing.
    I.gIBSCredPres.cCredPres = Codigo;
    I.gCBSCredPres.cCredPres = Codigo;
    LerGCredPres(Filho(G, QStringLiteral("gIBSCredPres")), I.gIBSCredPres);
    LerGCredPres(Filho(G, QStringLiteral("gCBSCredPres")), I.gCBSCredPres);
}

// Fills one presumed-credit group with the rate, the amount and the amount under suspensive
// condition; the code field is set by the caller, not here.
void TNFeXmlReader::LerGCredPres(No G, TgIBSCBSCredPres& C)
{
    if (!G)
        return;
    C.pCredPres = Decimal(G, QStringLiteral("pCredPres"));
    C.vCredPres = Decimal(G, QStringLiteral("vCredPres"));
    C.vCredPresCondSus = Decimal(G, QStringLiteral("vCredPresCondSus"));
}

void TNFeXmlReader::LerGTribCompraGov(No G, TgTribCompraGov& C)
{
    if (!G)
        return;
    C.pAliqIBSUF = Decimal(G, QStringLiteral("pAliqIBSUF"));
    C.vTribIBSUF = Decimal(G, QStringLiteral("vTribIBSUF"));
    C.pAliqIBSMun = Decimal(G, QStringLiteral("pAliqIBSMun"));
    C.vTribIBSMun = Decimal(G, QStringLiteral("vTribIBSMun"));
    C.pAliqCBS = Decimal(G, QStringLiteral("pAliqCBS"));
    C.vTribCBS = Decimal(G, QStringLiteral("vTribCBS"));
}

// The four optional blocks gMonoPadrao, gMonoReten, gMonoRet and gMonoDif are flattened into M
// with suffixed field names, so they never overwrite each other. A missing block leaves its fields
// as they were.
void TNFeXmlReader::LerGIBSCBSMono(No G, TgIBSCBSMono& M)
{
    if (!G)
        return;
    if (No B = Filho(G, QStringLiteral("gMonoPadrao"))) {
        M.qBCMono = Decimal(B, QStringLiteral("qBCMono"));
        M.adRemIBS = Decimal(B, QStringLiteral("adRemIBS"));
        M.adRemCBS = Decimal(B, QStringLiteral("adRemCBS"));
        M.vIBSMono = Decimal(B, QStringLiteral("vIBSMono"));
        M.vCBSMono = Decimal(B, QStringLiteral("vCBSMono"));
    }
    if (No B = Filho(G, QStringLiteral("gMonoReten"))) {
        M.qBCMonoReten = Decimal(B, QStringLiteral("qBCMonoReten"));
        M.adRemIBSReten = Decimal(B, QStringLiteral("adRemIBSReten"));
        M.vIBSMonoReten = Decimal(B, QStringLiteral("vIBSMonoReten"));
        M.adRemCBSReten = Decimal(B, QStringLiteral("adRemCBSReten"));
        M.vCBSMonoReten = Decimal(B, QStringLiteral("vCBSMonoReten"));
    }
    if (No B = Filho(G, QStringLiteral("gMonoRet"))) {
        M.qBCMonoRet = Decimal(B, QStringLiteral("qBCMonoRet"));
        M.adRemIBSRet = Decimal(B, QStringLiteral("adRemIBSRet"));
        M.vIBSMonoRet = Decimal(B, QStringLiteral("vIBSMonoRet"));
        M.adRemCBSRet = Decimal(B, QStringLiteral("adRemCBSRet"));
        M.vCBSMonoRet = Decimal(B, QStringLiteral("vCBSMonoRet"));
    }
    if (No B = Filho(G, QStringLiteral("gMonoDif"))) {
        M.pDifIBS = Decimal(B, QStringLiteral("pDifIBS"));
        M.vIBSMonoDif = Decimal(B, QStringLiteral("vIBSMonoDif"));
        M.pDifCBS = Decimal(B, QStringLiteral("pDifCBS"));
        M.vCBSMonoDif = Decimal(B, QStringLiteral("vCBSMonoDif"));
    }
    // The item totals sit directly under gIBSCBSMono and are read whenever that group exists,
    // whichever blocks are present.
    M.vTotIBSMonoItem = Decimal(G, QStringLiteral("vTotIBSMonoItem"));
    M.vTotCBSMonoItem = Decimal(G, QStringLiteral("vTotCBSMonoItem"));
}

void TNFeXmlReader::LerGTransfCred(No G, TgTransfCred& T)
{
    if (!G)
        return;
    T.vIBS = Decimal(G, QStringLiteral("vIBS"));
    T.vCBS = Decimal(G, QStringLiteral("vCBS"));
}

// competApur is optional. Empty text skips the parse and keeps the previous date, while any
// non-empty text must parse as a year-month or the read throws EDIDuException.
void TNFeXmlReader::LerGCredPresIBSZFM(No G, TCredPresIBSZFM& Z)
{
    if (!G)
        return;
    const QString Competencia = Texto(G, QStringLiteral("competApur"));
    if (!Competencia.isEmpty()) {
        // Ano e mês (AAAA-MM); outro texto é uma data inválida como as demais.
        Z.competApur = QDate::fromString(Competencia, QStringLiteral("yyyy-MM"));
        if (!Z.competApur.isValid())
            throw EDIDuException(
                QStringLiteral("'%1' não é uma data e hora válida").arg(Competencia));
    }
    // The credit type is read after the date, so a bad date throws before the type and value are
    // touched.
    Z.tpCredPresIBSZFM =
        CodigoEstrito(StrToTTpCredPresIBSZFM, G, QStringLiteral("tpCredPresIBSZFM"));
    Z.vCredPresIBSZFM = Decimal(G, QStringLiteral("vCredPresIBSZFM"));
}

void TNFeXmlReader::LerISTot(No G, TISTot& ISTot)
{
    if (!G)
        return;
    ISTot.vIS = Decimal(G, QStringLiteral("vIS"));
}

void TNFeXmlReader::LerIBSCBSTot(No G, TIBSCBSTot& Tot)
{
    if (!G)
        return;
    Tot.vBCIBSCBS = Decimal(G, QStringLiteral("vBCIBSCBS"));
    LerGIBSTot(Filho(G, QStringLiteral("gIBS")), Tot.gIBS);
    LerGCBSTot(Filho(G, QStringLiteral("gCBS")), Tot.gCBS);
    LerGMono(Filho(G, QStringLiteral("gMono")), Tot.gMono);
}

// Unlike the item groups, the UF and municipal totals hold vDif and vDevTrib as plain values
// rather than as nested gDif and gDevTrib groups.
void TNFeXmlReader::LerGIBSTot(No G, TgIBSTot& gIBS)
{
    if (!G)
        return;
    if (No UF = Filho(G, QStringLiteral("gIBSUF"))) {
        gIBS.gIBSUFTot.vDif = Decimal(UF, QStringLiteral("vDif"));
        gIBS.gIBSUFTot.vDevTrib = Decimal(UF, QStringLiteral("vDevTrib"));
        gIBS.gIBSUFTot.vIBSUF = Decimal(UF, QStringLiteral("vIBSUF"));
    }
    if (No Mun = Filho(G, QStringLiteral("gIBSMun"))) {
        gIBS.gIBSMunTot.vDif = Decimal(Mun, QStringLiteral("vDif"));
        gIBS.gIBSMunTot.vDevTrib = Decimal(Mun, QStringLiteral("vDevTrib"));
        gIBS.gIBSMunTot.vIBSMun = Decimal(Mun, QStringLiteral("vIBSMun"));
    }
    // vIBS and the presumed-credit totals sit directly under gIBS, so they are read even when both
    // subgroups are absent.
    gIBS.vIBS = Decimal(G, QStringLiteral("vIBS"));
    gIBS.vCredPres = Decimal(G, QStringLiteral("vCredPres"));
    gIBS.vCredPresCondSus = Decimal(G, QStringLiteral("vCredPresCondSus"));
}

// The CBS total is flat: deferral, returned tax, the CBS amount and the presumed credits are all
// direct children.
void TNFeXmlReader::LerGCBSTot(No G, TgCBSTot& gCBS)
{
    if (!G)
        return;
    gCBS.vDif = Decimal(G, QStringLiteral("vDif"));
    gCBS.vDevTrib = Decimal(G, QStringLiteral("vDevTrib"));
    gCBS.vCBS = Decimal(G, QStringLiteral("vCBS"));
    gCBS.vCredPres = Decimal(G, QStringLiteral("vCredPres"));
    gCBS.vCredPresCondSus = Decimal(G, QStringLiteral("vCredPresCondSus"));
}

void TNFeXmlReader::LerGMono(No G, TgMono& gMono)
{
    if (!G)
        return;
    gMono.vIBSMono = Decimal(G, QStringLiteral("vIBSMono"));
    gMono.vCBSMono = Decimal(G, QStringLiteral("vCBSMono"));
    gMono.vIBSMonoReten = Decimal(G, QStringLiteral("vIBSMonoReten"));
    gMono.vCBSMonoReten = Decimal(G, QStringLiteral("vCBSMonoReten"));
    gMono.vIBSMonoRet = Decimal(G, QStringLiteral("vIBSMonoRet"));
    gMono.vCBSMonoRet = Decimal(G, QStringLiteral("vCBSMonoRet"));
}
