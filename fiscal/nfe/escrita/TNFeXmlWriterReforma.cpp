// Escritor do XML da NF-e: grupos da reforma tributária (IBS, CBS e imposto seletivo), no
// formato dos schemas oficiais.
#include "fiscal/nfe/escrita/TNFeXmlWriter.h"

#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/foundation/TCampoXml.h"
#include "fiscal/nfe/escrita/TGrupoXml.h"
#include "fiscal/nfe/modelo/TNFe.h"

using T = TDIDuTipoCampo;

namespace {

// Returns true at the first strictly positive value. An empty list, zeros and negatives give
// false; for example, {0, -1, 0.01} gives true.
bool AlgumMaiorQueZero(std::initializer_list<double> Valores)
{
    for (double V : Valores)
        if (V > 0)
            return true;
    return false;
}

// Labels shared by several groups in this file, so related fields produce matching alert text.
const char* const RotuloCST = "Código da situação tributária ";
const char* const RotuloClassTrib = "Código de Classificação Tributária do IBS e CBS";
const char* const RotuloAliquotaRegular = "Valor da alíquota";
const char* const RotuloTributoRegular = "Valor do Tributo";
const char* const RotuloDiferimento = "Valor do Diferimento";
const char* const RotuloDevolvido = "Valor do tributo devolvido";
const char* const RotuloCondSus = "Valor do Crédito Presumido em condição suspensiva.";

} // namespace

// Returns null unless the reduction percentage is positive and both the entity type and the
// operation type are set. For example, a pRedutor of 10 with tpEnteGov set but tpOperGov still
// togNenhum writes nothing.
TNoXml TNFeXmlWriter::GerarGCompraGov(const TNFe& Nota)
{
    const TgCompraGov& C = Nota.Ide.gCompraGov;
    if (!(C.pRedutor > 0) || C.tpEnteGov == TtpEnteGov::tcgNenhum ||
        C.tpOperGov == TtpOperGov::togNenhum)
        return nullptr;
    TGrupoXml G(*this, QStringLiteral("gCompraGov"));
    G.Campo(T::tcStr, "B32", "tpEnteGov", 1, 1, 1, TtpEnteGovToStr(C.tpEnteGov),
            "Tipo de Ente governamental");
    G.Campo(T::tcDe4, "B33", "pRedutor", 1, 7, 1, C.pRedutor,
            "Percentual de redução de aliquota em compra governamental");
    G.Campo(T::tcStr, "B32", "tpOperGov", 1, 1, 1, TtpOperGovToStr(C.tpOperGov),
            "Tipo de Operação com o ente governamental");
    return G.Soltar();
}

TNoXml TNFeXmlWriter::GerarGPagAntecipado(const TNFe& Nota)
{
    const TgPagAntecipadoCollection& Lista = Nota.Ide.gPagAntecipado;
    const QString Descricao = QStringLiteral("Chave de acesso das NF-e referenciadas");
    // The alert for 100 or more references is raised before the empty check. Every reference is
    // still written as a refNFe field inside one group.
    if (Lista.Count() >= 100)
        AlertarOcorrencias(QStringLiteral("BB02"), QStringLiteral("refNFe"), Descricao, 99);
    // No advance payments means no group at all, rather than an empty one.
    if (Lista.Count() == 0)
        return nullptr;
    TGrupoXml G(*this, QStringLiteral("gPagAntecipado"));
    for (int I = 0; I < Lista.Count(); ++I)
        G.Campo(T::tcStr, "BB02", "refNFe", 44, 44, 1, Lista.Items(I).refNFe, Descricao);
    return G.Soltar();
}

// Writes the selective tax group. The CST and classification are always present, and the amount
// fields appear only when some value is filled.
TNoXml TNFeXmlWriter::GerarIS(const TgIS& IS)
{
    TGrupoXml G(*this, QStringLiteral("IS"));
    G.Campo(T::tcStr, "UB03", "CSTIS", 3, 3, 1, TCSTISToStr(IS.CSTIS), RotuloCST);
    G.Campo(T::tcStr, "UB04", "cClassTribIS", 6, 6, 1, IS.cClassTribIS, RotuloClassTrib);
    // When all four amounts are zero or negative and uTrib is empty, the group is closed after the
    // CST and classification only.
    if (!AlgumMaiorQueZero({IS.vBCIS, IS.pIS, IS.qTrib, IS.vIS}) && IS.uTrib.isEmpty())
        return G.Soltar();
    G.Campo(T::tcDe2, "UB06", "vBCIS", 1, 15, 1, IS.vBCIS,
            "Valor da Base de Cálculo do Imposto Seletivo");
    G.Campo(T::tcDe2, "UB07", "pIS", 1, 5, 1, IS.pIS, "Alíquota do Imposto Seletivo");
    G.Campo(T::tcDe2, "UB08", "pISEspec", 1, 5, 0, IS.pISEspec,
            "Alíquota específica por unidade de medida apropriada");
    // uTrib and qTrib are written as a pair when either one is present, so a quantity without a
    // unit still emits an empty uTrib.
    if (!IS.uTrib.isEmpty() || IS.qTrib > 0) {
        G.Campo(T::tcStr, "UB09", "uTrib", 1, 6, 1, IS.uTrib, "Unidade Tributável");
        G.Campo(T::tcDe4, "UB10", "qTrib", 1, 15, 0, IS.qTrib, "Quantidade Tributável");
    }
    G.Campo(T::tcDe2, "UB11", "vIS", 1, 15, 1, IS.vIS, "Valor do Imposto Seletivo");
    return G.Soltar();
}

// Writes the IBS/CBS group for one item. The CST decides which subgroup follows the
// classification, and then either the Zona Franca credit or the operation's presumed credit is
// appended.
TNoXml TNFeXmlWriter::GerarIBSCBS(const TIBSCBS& IBSCBS)
{
    // Returns null without setting the totals flag when the CST is unset or the classification is
    // empty.
    if (IBSCBS.CST == TCSTIBSCBS::cstNenhum || IBSCBS.cClassTrib.isEmpty())
        return nullptr;
    // This flag is what makes GerarIBSCBSTot write its group. Items must therefore be written
    // before the totals, and once set it stays true for the rest of the note.
    FpGerarGrupoIBSCBSTot = true;
    // Model 55 enables CST 550 gIBSCBS, CST 800 credit transfer and the CST 810 Zona Franca
    // credit. For model 65 these cases write only the CST and classification.
    const bool NFe = FNFe->Ide.modelo == 55;
    TGrupoXml G(*this, QStringLiteral("IBSCBS"));
    G.Campo(T::tcStr, "UB12", "CST", 3, 3, 1, TCSTIBSCBSToStr(IBSCBS.CST), RotuloCST);
    G.Campo(T::tcStr, "UB13", "cClassTrib", 6, 6, 1, IBSCBS.cClassTrib, RotuloClassTrib);

    bool ZonaFranca = false;
    switch (IBSCBS.CST) {
    case TCSTIBSCBS::cst000:
    case TCSTIBSCBS::cst200:
    case TCSTIBSCBS::cst220:
    case TCSTIBSCBS::cst510:
        G.Anexar(GerarGIBSCBS(IBSCBS.gIBSCBS));
        break;
    case TCSTIBSCBS::cst550:
        // CST 550 carries gIBSCBS only on model 55, whereas CST 000, 200, 220 and 510 carry it on
        // every model.
        if (NFe)
            G.Anexar(GerarGIBSCBS(IBSCBS.gIBSCBS));
        break;
    case TCSTIBSCBS::cst620:
        G.Anexar(GerarGIBSCBSMono(IBSCBS.gIBSCBSMono));
        break;
    case TCSTIBSCBS::cst800:
        if (NFe)
            G.Anexar(GerarGTransfCred(IBSCBS.gTransfCred));
        break;
    case TCSTIBSCBS::cst810:
        // CST 810 takes the Zona Franca path only on model 55 with a credit type set. Otherwise it
        // falls through to the operation credit check below.
        ZonaFranca =
            NFe && IBSCBS.gCredPresIBSZFM.tpCredPresIBSZFM != TTpCredPresIBSZFM::tcpNenhum;
        break;
    default:
        break;
    }

    // O crédito presumido da operação e o da Zona Franca ocupam o mesmo lugar no schema: só um
    // dos dois é escrito.
    if (ZonaFranca) {
        G.Anexar(GerarGCredPresIBSZFM(IBSCBS.gCredPresIBSZFM));
        return G.Soltar();
    }
    // These values are read from gIBSCBS whether or not the switch above wrote that group.
    const TgIBSCBSCredPres& IBS = IBSCBS.gIBSCBS.gIBSCredPres;
    const TgIBSCBSCredPres& CBS = IBSCBS.gIBSCBS.gCBSCredPres;
    // gCredPresOper appears when either percentage is positive. Each inner group is then added
    // only for a side with a positive percentage.
    if (IBS.pCredPres > 0 || CBS.pCredPres > 0) {
        TGrupoXml Oper(*this, QStringLiteral("gCredPresOper"));
        Oper.Campo(T::tcDe2, "UB55", "vBCCredPres", 1, 15, 1, IBSCBS.vBCCredPres,
                   "Valor da Base de Cálculo do Crédito Presumido da Operação");
        // The IBS code is used unless it is unset, in which case the CBS code is used. For
        // example, IBS cpNenhum with CBS set uses the CBS code.
        const TcCredPres Codigo = IBS.cCredPres != TcCredPres::cpNenhum ? IBS.cCredPres
                                                                         : CBS.cCredPres;
        Oper.Campo(T::tcStr, "UB56", "cCredPres", 2, 2, 1, TcCredPresToStr(Codigo),
                   "Código de Classificação do Crédito Presumido");
        if (IBS.pCredPres > 0)
            Oper.Anexar(GerarGCredPres(IBS, QStringLiteral("gIBSCredPres")));
        if (CBS.pCredPres > 0)
            Oper.Anexar(GerarGCredPres(CBS, QStringLiteral("gCBSCredPres")));
        G.Anexar(Oper.Soltar());
    }
    return G.Soltar();
}

// Writes the base, the UF and municipal IBS groups, the total IBS and the CBS group, in that
// sequence. The regular-taxation and government-purchase groups are added only when their
// conditions hold.
TNoXml TNFeXmlWriter::GerarGIBSCBS(const TgIBSCBS& gIBSCBS)
{
    TGrupoXml G(*this, QStringLiteral("gIBSCBS"));
    G.Campo(T::tcDe2, "UB16", "vBC", 1, 15, 1, gIBSCBS.vBC,
            "Valor da Base de Cálculo do IBS e da CBS");
    G.Anexar(GerarGIBSUF(gIBSCBS.gIBSUF));
    G.Anexar(GerarGIBSMun(gIBSCBS.gIBSMun));
    G.Campo(T::tcDe2, "UB17", "vIBS", 1, 15, 1, gIBSCBS.vIBS, "Valor do IBS");
    G.Anexar(GerarGCBS(gIBSCBS.gCBS));
    // Only the UF effective regular rate decides whether gTribRegular appears. The municipal and
    // CBS rates do not.
    if (gIBSCBS.gTribRegular.pAliqEfetRegIBSUF > 0)
        G.Anexar(GerarGTribRegular(gIBSCBS.gTribRegular));
    // The government-purchase taxation needs both a positive UF rate on the item and an entity
    // type on the note.
    if (gIBSCBS.gTribCompraGov.pAliqIBSUF > 0 &&
        FNFe->Ide.gCompraGov.tpEnteGov != TtpEnteGov::tcgNenhum)
        G.Anexar(GerarGTribCompraGov(gIBSCBS.gTribCompraGov));
    return G.Soltar();
}

namespace {

/// gRed de gIBSUF, gIBSMun ou gCBS: com redução ou alíquota efetiva, ou sempre que a compra
/// governamental tem redutor (mesmo com os valores zerados).
template <class TGrupoTributo>
bool TemReducao(const TGrupoTributo& Grupo, const TNFe& Nota)
{
    // A positive note-level reducer forces gRed into all three groups, even when the item's own
    // reduction and effective rate are both zero.
    return Grupo.gRed.pRedAliq > 0 || Grupo.gRed.pAliqEfet > 0 ||
           Nota.Ide.gCompraGov.pRedutor > 0;
}

} // namespace

// Writes the UF share. The deferral, refund and reduction subgroups each appear only under their
// own condition, and the value comes last.
TNoXml TNFeXmlWriter::GerarGIBSUF(const TgIBSUF& gIBSUF)
{
    TGrupoXml G(*this, QStringLiteral("gIBSUF"));
    G.Campo(T::tcDe4, "UB18", "pIBSUF", 1, 7, 1, gIBSUF.pIBSUF,
            "Alíquota do IBS de competência das UF");
    if (gIBSUF.gDif.pDif > 0)
        G.Anexar(GerarGDif(gIBSUF.gDif));
    if (gIBSUF.gDevTrib.vDevTrib > 0)
        G.Anexar(GerarGDevTrib(gIBSUF.gDevTrib));
    if (TemReducao(gIBSUF, *FNFe))
        G.Anexar(GerarGRed(gIBSUF.gRed));
    G.Campo(T::tcDe2, "UB35", "vIBSUF", 1, 15, 1, gIBSUF.vIBSUF,
            "Valor do IBS de competência da UF");
    return G.Soltar();
}

// Same layout as the UF share, for the municipal IBS.
TNoXml TNFeXmlWriter::GerarGIBSMun(const TgIBSMun& gIBSMun)
{
    TGrupoXml G(*this, QStringLiteral("gIBSMun"));
    G.Campo(T::tcDe4, "UB18", "pIBSMun", 1, 7, 1, gIBSMun.pIBSMun,
            "Alíquota do IBS de competência do Município");
    if (gIBSMun.gDif.pDif > 0)
        G.Anexar(GerarGDif(gIBSMun.gDif));
    if (gIBSMun.gDevTrib.vDevTrib > 0)
        G.Anexar(GerarGDevTrib(gIBSMun.gDevTrib));
    if (TemReducao(gIBSMun, *FNFe))
        G.Anexar(GerarGRed(gIBSMun.gRed));
    G.Campo(T::tcDe2, "UB35", "vIBSMun", 1, 15, 1, gIBSMun.vIBSMun,
            "Valor do IBS de competência do Município");
    return G.Soltar();
}

// Same layout again, for the CBS, with its own IDs.
TNoXml TNFeXmlWriter::GerarGCBS(const TgCBS& gCBS)
{
    TGrupoXml G(*this, QStringLiteral("gCBS"));
    G.Campo(T::tcDe4, "UB61", "pCBS", 1, 7, 1, gCBS.pCBS, "Alíquota da CBS");
    if (gCBS.gDif.pDif > 0)
        G.Anexar(GerarGDif(gCBS.gDif));
    if (gCBS.gDevTrib.vDevTrib > 0)
        G.Anexar(GerarGDevTrib(gCBS.gDevTrib));
    if (TemReducao(gCBS, *FNFe))
        G.Anexar(GerarGRed(gCBS.gRed));
    G.Campo(T::tcDe2, "UB83", "vCBS", 1, 15, 1, gCBS.vCBS, "Valor da CBS");
    return G.Soltar();
}

// Called only when the deferral percentage is positive, and writes the percentage and the deferred
// value.
TNoXml TNFeXmlWriter::GerarGDif(const TgDif& gDif)
{
    TGrupoXml G(*this, QStringLiteral("gDif"));
    G.Campo(T::tcDe4, "UB22", "pDif", 1, 7, 1, gDif.pDif, "Percentual do diferimento");
    G.Campo(T::tcDe2, "UB23", "vDif", 1, 15, 1, gDif.vDif, "Valor do Diferimento");
    return G.Soltar();
}

TNoXml TNFeXmlWriter::GerarGDevTrib(const TgDevTrib& gDevTrib)
{
    TGrupoXml G(*this, QStringLiteral("gDevTrib"));
    // Called only when the refunded amount is positive.
    G.Campo(T::tcDe2, "UB25", "vDevTrib", 1, 15, 1, gDevTrib.vDevTrib, RotuloDevolvido);
    return G.Soltar();
}

// Both the percentage and the effective rate are written, even if only one made TemReducao true.
TNoXml TNFeXmlWriter::GerarGRed(const TgRed& gRed)
{
    TGrupoXml G(*this, QStringLiteral("gRed"));
    G.Campo(T::tcDe4, "UB27", "pRedAliq", 1, 7, 1, gRed.pRedAliq,
            "Percentual da redução de alíquota");
    G.Campo(T::tcDe4, "UB28", "pAliqEfet", 1, 7, 1, gRed.pAliqEfet,
            "Aliquota Efetiva do IBS de competência das UF que será aplicada a Base de Cálculo");
    return G.Soltar();
}

// All eight fields are written whenever the group is called, including the municipal and CBS pairs
// at zero.
TNoXml TNFeXmlWriter::GerarGTribRegular(const TgTribRegular& R)
{
    TGrupoXml G(*this, QStringLiteral("gTribRegular"));
    G.Campo(T::tcStr, "#56", "CSTReg", 3, 3, 1, TCSTIBSCBSToStr(R.CSTReg), RotuloCST);
    G.Campo(T::tcStr, "#57", "cClassTribReg", 6, 6, 1, R.cClassTribReg, RotuloClassTrib);
    G.Campo(T::tcDe4, "#58", "pAliqEfetRegIBSUF", 1, 7, 1, R.pAliqEfetRegIBSUF,
            RotuloAliquotaRegular);
    G.Campo(T::tcDe2, "#59", "vTribRegIBSUF", 1, 15, 1, R.vTribRegIBSUF, RotuloTributoRegular);
    G.Campo(T::tcDe4, "#60", "pAliqEfetRegIBSMun", 1, 7, 1, R.pAliqEfetRegIBSMun,
            RotuloAliquotaRegular);
    G.Campo(T::tcDe2, "#61", "vTribRegIBSMun", 1, 15, 1, R.vTribRegIBSMun, RotuloTributoRegular);
    G.Campo(T::tcDe4, "#62", "pAliqEfetRegCBS", 1, 7, 1, R.pAliqEfetRegCBS,
            RotuloAliquotaRegular);
    G.Campo(T::tcDe2, "#63", "vTribRegCBS", 1, 15, 1, R.vTribRegCBS, RotuloTributoRegular);
    return G.Soltar();
}

TNoXml TNFeXmlWriter::GerarGCredPres(const TgIBSCBSCredPres& CredPres, const QString& NomeGrupo)
{
    // O código da classificação vai uma vez só, no grupo gCredPresOper que envolve este.
    TGrupoXml G(*this, NomeGrupo);
    G.Campo(T::tcDe4, "UB57", "pCredPres", 1, 7, 1, CredPres.pCredPres,
            "Percentual do Crédito Presumido");
    // Only one of the two amounts is written. For example, vCredPres 12.50 writes UB58, while
    // vCredPres 0 writes UB59 with vCredPresCondSus, even if that amount is also 0.
    if (CredPres.vCredPres > 0)
        G.Campo(T::tcDe2, "UB58", "vCredPres", 1, 15, 1, CredPres.vCredPres,
                "Valor do Crédito Presumido");
    else
        G.Campo(T::tcDe2, "UB59", "vCredPresCondSus", 1, 15, 1, CredPres.vCredPresCondSus,
                RotuloCondSus);
    return G.Soltar();
}

// Called only with a positive UF rate and a government entity on the note, and writes all six
// rates and values.
TNoXml TNFeXmlWriter::GerarGTribCompraGov(const TgTribCompraGov& C)
{
    TGrupoXml G(*this, QStringLiteral("gTribCompraGov"));
    G.Campo(T::tcDe4, "#1", "pAliqIBSUF", 1, 7, 1, C.pAliqIBSUF, "Aliquota do IBS UF");
    G.Campo(T::tcDe2, "#1", "vTribIBSUF", 1, 15, 1, C.vTribIBSUF,
            "Valor da Tributação do IBS UF");
    G.Campo(T::tcDe4, "#1", "pAliqIBSMun", 1, 7, 1, C.pAliqIBSMun, "Aliquota do IBS Municipal");
    G.Campo(T::tcDe2, "#1", "vTribIBSMun", 1, 15, 1, C.vTribIBSMun,
            "Valor da Tributação do IBS Municipal");
    G.Campo(T::tcDe4, "#1", "pAliqCBS", 1, 7, 1, C.pAliqCBS, "Aliquota do CBS");
    G.Campo(T::tcDe2, "#1", "vTribCBS", 1, 15, 1, C.vTribCBS, "Valor da Tributação do CBS");
    return G.Soltar();
}

TNoXml TNFeXmlWriter::GerarGIBSCBSMono(const TgIBSCBSMono& M)
{
    // Cada bloco vai no seu subgrupo do schema; num bloco escrito a quantidade é obrigatória.
    TGrupoXml G(*this, QStringLiteral("gIBSCBSMono"));
    // qBCMono is not part of the trigger, so a block with only a quantity is omitted. The item
    // totals UB104 and UB105 are written in every case.
    if (AlgumMaiorQueZero({M.adRemIBS, M.adRemCBS, M.vIBSMono, M.vCBSMono})) {
        TGrupoXml B(*this, QStringLiteral("gMonoPadrao"));
        B.Campo(T::tcDe4, "UB85", "qBCMono", 1, 15, 1, M.qBCMono, "Quantidade tributada");
        B.Campo(T::tcDe4, "UB86", "adRemIBS", 1, 7, 1, M.adRemIBS, "Alíquota ad rem do IBS");
        B.Campo(T::tcDe4, "UB87", "adRemCBS", 1, 7, 1, M.adRemCBS, "Alíqutoa ad rem da CBS");
        B.Campo(T::tcDe2, "UB88", "vIBSMono", 1, 15, 1, M.vIBSMono, "Valor do IBS monofásico");
        B.Campo(T::tcDe2, "UB89", "vCBSMono", 1, 15, 1, M.vCBSMono, "Valor da CBS monofásica");
        G.Anexar(B.Soltar());
    }
    // The withholding block is triggered by any of its four rates or values, and its quantity is
    // always written inside it.
    if (AlgumMaiorQueZero({M.adRemIBSReten, M.vIBSMonoReten, M.adRemCBSReten, M.vCBSMonoReten})) {
        const char* const Aliquota = "Alíquota ad rem do imposto sujeito a retenção";
        TGrupoXml B(*this, QStringLiteral("gMonoReten"));
        B.Campo(T::tcDe4, "UB91", "qBCMonoReten", 1, 15, 1, M.qBCMonoReten,
                "Quantidade tributada sujeita a retenção");
        B.Campo(T::tcDe4, "UB92", "adRemIBSReten", 1, 7, 1, M.adRemIBSReten, Aliquota);
        B.Campo(T::tcDe2, "UB93", "vIBSMonoReten", 1, 15, 1, M.vIBSMonoReten,
                "Valor do IBS monofásico sujeito a retenção");
        B.Campo(T::tcDe4, "UB92", "adRemCBSReten", 1, 7, 1, M.adRemCBSReten, Aliquota);
        B.Campo(T::tcDe2, "UB93", "vCBSMonoReten", 1, 15, 1, M.vCBSMonoReten,
                "Valor total da CBS monofásica sujeita a retenção");
        G.Anexar(B.Soltar());
    }
    // Previously retained monophase amounts follow the same rule as the withholding block.
    if (AlgumMaiorQueZero({M.adRemIBSRet, M.vIBSMonoRet, M.adRemCBSRet, M.vCBSMonoRet})) {
        TGrupoXml B(*this, QStringLiteral("gMonoRet"));
        B.Campo(T::tcDe4, "UB91", "qBCMonoRet", 1, 15, 1, M.qBCMonoRet,
                "Quantidade tributada retida anteriormente");
        B.Campo(T::tcDe4, "UB92", "adRemIBSRet", 1, 7, 1, M.adRemIBSRet,
                "Alíquota ad rem do IBS retido anteriormente");
        B.Campo(T::tcDe2, "UB93", "vIBSMonoRet", 1, 15, 1, M.vIBSMonoRet,
                "Valor do IBS monofásico retido anteriormente");
        B.Campo(T::tcDe4, "UB92", "adRemCBSRet", 1, 7, 1, M.adRemCBSRet,
                "Alíquota ad rem da CBS retida anteriormente");
        B.Campo(T::tcDe2, "UB93", "vCBSMonoRet", 1, 15, 1, M.vCBSMonoRet,
                "Valor da CBS monofásica retida anteriormente");
        G.Anexar(B.Soltar());
    }
    // The deferral block has no quantity field, only percentages and deferred values.
    if (AlgumMaiorQueZero({M.pDifIBS, M.vIBSMonoDif, M.pDifCBS, M.vCBSMonoDif})) {
        const char* const Percentual = "Percentual do diferimento do imposto monofásico";
        TGrupoXml B(*this, QStringLiteral("gMonoDif"));
        B.Campo(T::tcDe4, "UB100", "pDifIBS", 1, 7, 1, M.pDifIBS, Percentual);
        B.Campo(T::tcDe2, "UB101", "vIBSMonoDif", 1, 15, 1, M.vIBSMonoDif,
                "Valor do IBS mono diferido.");
        B.Campo(T::tcDe4, "UB102", "pDifCBS", 1, 7, 1, M.pDifCBS, Percentual);
        B.Campo(T::tcDe2, "UB103", "vCBSMonoDif", 1, 15, 1, M.vCBSMonoDif,
                "Valor do CBS Mono diferido.");
        G.Anexar(B.Soltar());
    }
    G.Campo(T::tcDe2, "UB104", "vTotIBSMonoItem", 1, 15, 1, M.vTotIBSMonoItem,
            "Total de IBS Monofásico.");
    G.Campo(T::tcDe2, "UB105", "vTotCBSMonoItem", 1, 15, 1, M.vTotCBSMonoItem,
            "Total da CBS Monofásica");
    return G.Soltar();
}

// Reached only for CST 800 on model 55, and writes both amounts unconditionally.
TNoXml TNFeXmlWriter::GerarGTransfCred(const TgTransfCred& gTransfCred)
{
    TGrupoXml G(*this, QStringLiteral("gTransfCred"));
    G.Campo(T::tcDe2, "UB85", "vIBS", 1, 15, 1, gTransfCred.vIBS, "Valor da IBS");
    G.Campo(T::tcDe2, "UB86", "vCBS", 1, 15, 1, gTransfCred.vCBS, "Valor da CBS");
    return G.Soltar();
}

TNoXml TNFeXmlWriter::GerarGCredPresIBSZFM(const TCredPresIBSZFM& Z)
{
    TGrupoXml G(*this, QStringLiteral("gCredPresIBSZFM"));
    // An invalid competApur writes an empty string. A valid one is formatted as year and month,
    // yyyy-MM, which gives the 7 characters the field expects.
    G.Campo(T::tcStr, "UB84", "competApur", 7, 7, 1,
            Z.competApur.isValid() ? Z.competApur.toString(QStringLiteral("yyyy-MM")) : QString(),
            "Ano e mês de referência do período de apuração");
    G.Campo(T::tcStr, "UB85", "tpCredPresIBSZFM", 1, 15, 1,
            TTpCredPresIBSZFMToStr(Z.tpCredPresIBSZFM),
            "Classificação de acordo com o art. 450, § 1º, da LC 214/25 para o cálculo do "
            "crédito presumido na ZFM");
    G.Campo(T::tcDe2, "UB86", "vCredPresIBSZFM", 1, 15, 1, Z.vCredPresIBSZFM,
            "Valor do crédito presumido calculado sobre o saldo devedor apurado");
    return G.Soltar();
}

TNoXml TNFeXmlWriter::GerarDFeReferenciado(const TDFeReferenciado& D)
{
    // A blank key means no referenced document, and null is returned. A non-blank key is written
    // and also validated.
    if (D.chaveAcesso.trimmed().isEmpty())
        return nullptr;
    const QString Descricao = QStringLiteral("Chave de acesso do DF-e referenciado");
    TGrupoXml G(*this, QStringLiteral("DFeReferenciado"));
    G.Campo(T::tcStr, "VB02", "chaveAcesso", 44, 44, 1, D.chaveAcesso, Descricao);
    if (!ValidarChaveAcesso(D.chaveAcesso))
        AdicionarAlerta(QStringLiteral("VB02"), QStringLiteral("chaveAcesso"), Descricao,
                        TCampoXml::ConteudoInvalido);
    G.Campo(T::tcInt, "VB03", "nItem", 1, 3, 0, D.nItem, "Numero do item");
    return G.Soltar();
}

TNoXml TNFeXmlWriter::GerarISTot(const TISTot& ISTot)
{
    // The selective tax total is written only when it is positive.
    if (!(ISTot.vIS > 0))
        return nullptr;
    TGrupoXml G(*this, QStringLiteral("ISTot"));
    G.Campo(T::tcDe2, "W35", "vIS", 1, 15, 1, ISTot.vIS, "Valor Total do Imposto Seletivo");
    return G.Soltar();
}

// Writes the IBS/CBS totals only if at least one item passed through GerarIBSCBS. Each total
// subgroup is added only when one of its amounts is positive.
TNoXml TNFeXmlWriter::GerarIBSCBSTot(const TIBSCBSTot& Tot)
{
    if (!FpGerarGrupoIBSCBSTot)
        return nullptr;
    TGrupoXml G(*this, QStringLiteral("IBSCBSTot"));
    G.Campo(T::tcDe2, "W35", "vBCIBSCBS", 1, 15, 1, Tot.vBCIBSCBS,
            "Valor total da BC do IBS e da CBS");
    const TgIBSTot& IBS = Tot.gIBS;
    // gIBS is triggered by the IBS value or by either deferral. Refunds and presumed credits alone
    // do not trigger it.
    if (AlgumMaiorQueZero({IBS.vIBS, IBS.gIBSUFTot.vDif, IBS.gIBSMunTot.vDif}))
        G.Anexar(GerarGIBSTot(IBS));
    if (AlgumMaiorQueZero({Tot.gCBS.vCBS, Tot.gCBS.vDif}))
        G.Anexar(GerarGCBSTot(Tot.gCBS));
    const TgMono& M = Tot.gMono;
    // gMono is triggered by any of the six monophase values and, once triggered, writes all six.
    if (AlgumMaiorQueZero({M.vIBSMono, M.vCBSMono, M.vIBSMonoReten, M.vCBSMonoReten, M.vIBSMonoRet,
                       M.vCBSMonoRet}))
        G.Anexar(GerarGMonoTot(M));
    return G.Soltar();
}

// Writes the UF and municipal subtotals before the IBS value and both credit fields, which are
// written even at zero.
TNoXml TNFeXmlWriter::GerarGIBSTot(const TgIBSTot& gIBS)
{
    TGrupoXml G(*this, QStringLiteral("gIBS"));
    G.Anexar(GerarGIBSUFTot(gIBS.gIBSUFTot));
    G.Anexar(GerarGIBSMunTot(gIBS.gIBSMunTot));
    G.Campo(T::tcDe2, "W48", "vIBS", 1, 15, 1, gIBS.vIBS, "Valor da IBS");
    G.Campo(T::tcDe2, "W48", "vCredPres", 1, 15, 1, gIBS.vCredPres, "Valor do Crédito Presumido");
    G.Campo(T::tcDe2, "W49", "vCredPresCondSus", 1, 15, 1, gIBS.vCredPresCondSus, RotuloCondSus);
    return G.Soltar();
}

// Writes deferral, refund and value for the UF, in that sequence, even when some are zero.
TNoXml TNFeXmlWriter::GerarGIBSUFTot(const TgIBSUFTot& Tot)
{
    TGrupoXml G(*this, QStringLiteral("gIBSUF"));
    G.Campo(T::tcDe2, "W38", "vDif", 1, 15, 1, Tot.vDif, RotuloDiferimento);
    G.Campo(T::tcDe2, "W39", "vDevTrib", 1, 15, 1, Tot.vDevTrib, RotuloDevolvido);
    G.Campo(T::tcDe2, "W41", "vIBSUF", 1, 15, 1, Tot.vIBSUF, "Valor do IBS de competência da UF");
    return G.Soltar();
}

// Writes the same three fields for the municipality, with their own IDs.
TNoXml TNFeXmlWriter::GerarGIBSMunTot(const TgIBSMunTot& Tot)
{
    TGrupoXml G(*this, QStringLiteral("gIBSMun"));
    G.Campo(T::tcDe2, "W43", "vDif", 1, 15, 1, Tot.vDif, RotuloDiferimento);
    G.Campo(T::tcDe2, "W44", "vDevTrib", 1, 15, 1, Tot.vDevTrib, RotuloDevolvido);
    G.Campo(T::tcDe2, "W46", "vIBSMun", 1, 15, 1, Tot.vIBSMun,
            "Valor do IBS de competência do Município");
    return G.Soltar();
}

// Writes the CBS totals and both presumed credit amounts, without individual presence checks.
TNoXml TNFeXmlWriter::GerarGCBSTot(const TgCBSTot& gCBS)
{
    TGrupoXml G(*this, QStringLiteral("gCBS"));
    G.Campo(T::tcDe2, "W53", "vDif", 1, 15, 1, gCBS.vDif, RotuloDiferimento);
    G.Campo(T::tcDe2, "W54", "vDevTrib", 1, 15, 1, gCBS.vDevTrib, RotuloDevolvido);
    G.Campo(T::tcDe2, "W56", "vCBS", 1, 15, 1, gCBS.vCBS, "Valor da CBS");
    G.Campo(T::tcDe2, "W56a", "vCredPres", 1, 15, 1, gCBS.vCredPres,
            "Valor total do crédito presumido");
    G.Campo(T::tcDe2, "W56b", "vCredPresCondSus", 1, 15, 1, gCBS.vCredPresCondSus, RotuloCondSus);
    return G.Soltar();
}

// Writes all six monophase totals, zeros included, once GerarIBSCBSTot has decided the group
// exists.
TNoXml TNFeXmlWriter::GerarGMonoTot(const TgMono& M)
{
    TGrupoXml G(*this, QStringLiteral("gMono"));
    G.Campo(T::tcDe2, "W58", "vIBSMono", 1, 15, 1, M.vIBSMono, "Valor do IBS monofásico");
    G.Campo(T::tcDe2, "W59", "vCBSMono", 1, 15, 1, M.vCBSMono, "Valor da CBS monofásica");
    G.Campo(T::tcDe2, "W58", "vIBSMonoReten", 1, 15, 1, M.vIBSMonoReten,
            "Valor do IBS monofásico sujeito a retenção");
    G.Campo(T::tcDe2, "W59", "vCBSMonoReten", 1, 15, 1, M.vCBSMonoReten,
            "Valor total da CBS monofásica sujeita a retenção");
    G.Campo(T::tcDe2, "W58", "vIBSMonoRet", 1, 15, 1, M.vIBSMonoRet,
            "Valor do IBS monofásico retido anteriormente");
    G.Campo(T::tcDe2, "W59", "vCBSMonoRet", 1, 15, 1, M.vCBSMonoRet,
            "Valor da CBS monofásica retida anteriormente");
    return G.Soltar();
}
