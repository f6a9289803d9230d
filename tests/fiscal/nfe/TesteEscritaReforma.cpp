// Grupos da reforma tributária (IBS, CBS e imposto seletivo) montados pelo modelo, escritos,
// assinados e validados pelo schema oficial, com a forma de cada grupo conferida na saída.
#include "tests/fiscal/nfe/NotaTeste.h"

#include "tests/support/ImpressaoQt.h"

#include <gtest/gtest.h>

using namespace NotaTeste;

namespace {

// The IBSCBS and Tot paths repeat the "NFe/infNFe" prefix as literal text instead of building on
// Inf, so a change to the root path has to be made in all three constants. Every path is a chain
// of element names joined by slashes, passed to the TXmlLido calls Filhos, Texto and Existe.
const QString Inf = QStringLiteral("NFe/infNFe");
const QString IBSCBS = QStringLiteral("NFe/infNFe/det/imposto/IBSCBS");
const QString Tot = QStringLiteral("NFe/infNFe/total/IBSCBSTot");
/// Chaves de acesso válidas (dígito do módulo 11 conferido).
const QString ChaveA = QStringLiteral("35240311222333000181550010000000011000000015");
const QString ChaveB = QStringLiteral("35240311222333000181650010000001231102030407");

// Turns a brace list of Latin-1 literals into a QStringList, so the expected child names can be
// compared with EXPECT_EQ against Filhos. That comparison checks both which elements are present
// and the order they appear in.
QStringList L(std::initializer_list<const char*> Nomes)
{
    QStringList Lista;
    for (const char* Nome : Nomes)
        Lista.append(QString::fromLatin1(Nome));
    return Lista;
}

// Returns a reference into the item's own IBSCBS group, so assignments made through it change the
// note itself. Item must be an existing index of N.Det; AcrescentarItem is what adds items beyond
// the first.
TIBSCBS& Reforma(TNFe& N, int Item = 0)
{
    return N.Det.Items(Item).Imposto.IBSCBS;
}

/// IBS e CBS de um item de R$ 10,00 nas alíquotas de teste, com os totais da nota.
void Tributar(TNFe& N, TCSTIBSCBS CST, int Item = 0)
{
    // Fills the item's group and also adds to the note's totals. Because the totals use +=,
    // calling Tributar once for each of two items would give vBCIBSCBS 20 and vIBS 0.04.
    TIBSCBS& I = Reforma(N, Item);
    I.CST = CST;
    I.cClassTrib = QStringLiteral("000001");
    TgIBSCBS& G = I.gIBSCBS;
    G.vBC = 10;
    G.gIBSUF.pIBSUF = 0.1;
    G.gIBSUF.vIBSUF = 0.01;
    G.gIBSMun.pIBSMun = 0.05;
    G.gIBSMun.vIBSMun = 0.01;
    // vIBS 0.02 is the sum of the state share (0.01) and the municipal share (0.01), which keeps
    // the item consistent with the totals filled below.
    G.vIBS = 0.02;
    G.gCBS.pCBS = 0.9;
    G.gCBS.vCBS = 0.09;
    TIBSCBSTot& T = N.Total.IBSCBSTot;
    T.vBCIBSCBS += 10;
    T.gIBS.gIBSUFTot.vIBSUF += 0.01;
    T.gIBS.gIBSMunTot.vIBSMun += 0.01;
    T.gIBS.vIBS += 0.02;
    T.gCBS.vCBS += 0.09;
    // vNFTot is recomputed from the running totals on each call, not accumulated. The cst000 check
    // expects 10.11, which is the filled vNF of 10.00 plus 0.02 of IBS plus 0.09 of CBS.
    N.Total.vNFTot = N.Total.ICMSTot.vNF.ToDouble() + T.gIBS.vIBS + T.gCBS.vCBS;
}

// Child order of gIBSCBS when only Tributar fills it. Variants that also fill gTribCompraGov or
// gTribRegular append that name to this list, which shows those groups are written after gCBS.
const QStringList GrupoCompleto = {"vBC", "gIBSUF", "gIBSMun", "vIBS", "gCBS"};

} // namespace

// Each TVariante holds a name, an NFC-e flag that selects PreencherNFCe over PreencherNFe, a
// preparation lambda applied to the already filled note, and a check run on the signed XML. The
// name is also passed to GerarAssinarValidar. The list is a function-local static, built on the
// first call and returned by reference.
const std::vector<TVariante>& NotaTeste::VariantesReforma()
{
    static const std::vector<TVariante> Lista = {
        {QStringLiteral("reforma_nfe_cst000"), false,
         [](TNFe& N) { Tributar(N, TCSTIBSCBS::cst000); },
         [](const TXmlLido& X, const TNFe&) {
             // Under cst000 only gIBSCBS follows cClassTrib. Amounts are written with two
             // decimals, for example "0.02", and rates with four, for example "0.1000".
             EXPECT_EQ(X.Filhos(IBSCBS), L({"CST", "cClassTrib", "gIBSCBS"}));
             EXPECT_EQ(X.Texto(IBSCBS + "/CST"), "000");
             EXPECT_EQ(X.Filhos(IBSCBS + "/gIBSCBS"), GrupoCompleto);
             EXPECT_EQ(X.Texto(IBSCBS + "/gIBSCBS/vIBS"), "0.02");
             EXPECT_EQ(X.Filhos(IBSCBS + "/gIBSCBS/gIBSUF"), L({"pIBSUF", "vIBSUF"}));
             EXPECT_EQ(X.Texto(IBSCBS + "/gIBSCBS/gIBSUF/pIBSUF"), "0.1000");
             EXPECT_EQ(X.Texto(IBSCBS + "/gIBSCBS/gCBS/pCBS"), "0.9000");
             // IBSCBSTot is written between ICMSTot and vNFTot; in the imposto seletivo variant,
             // ISTot comes before it.
             EXPECT_EQ(X.Filhos(Inf + "/total"), L({"ICMSTot", "IBSCBSTot", "vNFTot"}));
             EXPECT_EQ(X.Filhos(Tot), L({"vBCIBSCBS", "gIBS", "gCBS"}));
             // Tributar never sets vCredPres, vCredPresCondSus, vDif or vDevTrib, yet the totals
             // list them, so these elements are written even at zero.
             EXPECT_EQ(X.Filhos(Tot + "/gIBS"),
                       L({"gIBSUF", "gIBSMun", "vIBS", "vCredPres", "vCredPresCondSus"}));
             EXPECT_EQ(X.Filhos(Tot + "/gCBS"),
                       L({"vDif", "vDevTrib", "vCBS", "vCredPres", "vCredPresCondSus"}));
             EXPECT_EQ(X.Texto(Inf + "/total/vNFTot"), "10.11");
         }},
        {QStringLiteral("reforma_nfe_cst200_compra_governamental"), false,
         [](TNFe& N) {
             // Setting pRedutor to 12.5 is what brings gCompraGov into the output. The second test
             // shows the group left out when both types are set but the redutor is not.
             N.Ide.gCompraGov.tpEnteGov = TtpEnteGov::tcgMunicipios;
             N.Ide.gCompraGov.pRedutor = 12.5;
             N.Ide.gCompraGov.tpOperGov = TtpOperGov::togFornecimento;
             Tributar(N, TCSTIBSCBS::cst200);
             TgTribCompraGov& C = Reforma(N).gIBSCBS.gTribCompraGov;
             C.pAliqIBSUF = 0.1;
             C.vTribIBSUF = 0.01;
             C.pAliqIBSMun = 0.05;
             C.vTribIBSMun = 0.01;
             C.pAliqCBS = 0.9;
             C.vTribCBS = 0.09;
         },
         [](const TXmlLido& X, const TNFe&) {
             const QStringList Ide = X.Filhos(Inf + "/ide");
             // gCompraGov is the last child of ide.
             EXPECT_EQ(Ide.last(), "gCompraGov");
             EXPECT_EQ(X.Filhos(Inf + "/ide/gCompraGov"),
                       L({"tpEnteGov", "pRedutor", "tpOperGov"}));
             // tcgMunicipios is written as "4", and pRedutor with four decimals.
             EXPECT_EQ(X.Texto(Inf + "/ide/gCompraGov/tpEnteGov"), "4");
             EXPECT_EQ(X.Texto(Inf + "/ide/gCompraGov/pRedutor"), "12.5000");
             // O redutor da compra governamental força gRed nos três grupos, mesmo zerado.
             for (const char* Grupo : {"gIBSUF", "gIBSMun", "gCBS"}) {
                 const QString Caminho = IBSCBS + "/gIBSCBS/" + QString::fromLatin1(Grupo);
                 // gRed is the second child of each share, right after its rate element (pIBSUF,
                 // pIBSMun or pCBS). Its pRedAliq is never set and is written as 0.0000.
                 EXPECT_EQ(X.Filhos(Caminho).at(1), "gRed") << Grupo;
                 EXPECT_EQ(X.Texto(Caminho + "/gRed/pRedAliq"), "0.0000");
             }
             // gTribCompraGov is appended after the complete group, and its six children alternate
             // rate and amount for the state, municipal and CBS shares.
             EXPECT_EQ(X.Filhos(IBSCBS + "/gIBSCBS"), GrupoCompleto + L({"gTribCompraGov"}));
             EXPECT_EQ(X.Filhos(IBSCBS + "/gIBSCBS/gTribCompraGov"),
                       L({"pAliqIBSUF", "vTribIBSUF", "pAliqIBSMun", "vTribIBSMun", "pAliqCBS",
                          "vTribCBS"}));
         }},
        {QStringLiteral("reforma_nfce_cst220"), true,
         [](TNFe& N) { Tributar(N, TCSTIBSCBS::cst220); },
         [](const TXmlLido& X, const TNFe&) {
             // An NFC-e taxed with cst220 writes the full gIBSCBS group and IBSCBSTot, the same as
             // an NF-e.
             EXPECT_EQ(X.Texto(IBSCBS + "/CST"), "220");
             EXPECT_EQ(X.Filhos(IBSCBS + "/gIBSCBS"), GrupoCompleto);
             EXPECT_TRUE(X.Existe(Tot));
         }},
        {QStringLiteral("reforma_nfe_cst510_diferimento_e_devolucao"), false,
         [](TNFe& N) {
             // cst510 adds gDif to the state and CBS shares, gDevTrib to the municipal share, and
             // gRed to CBS. A pDif of 50 halves the state amount of 0.01 to 0.005. pAliqEfet 0.36
             // is the 0.9 rate reduced by pRedAliq 60, that is 0.9 × 0.4.
             Tributar(N, TCSTIBSCBS::cst510);
             TgIBSCBS& G = Reforma(N).gIBSCBS;
             G.gIBSUF.gDif.pDif = 50;
             G.gIBSUF.gDif.vDif = 0.005;
             G.gIBSMun.gDevTrib.vDevTrib = 0.01;
             G.gCBS.gDif.pDif = 50;
             G.gCBS.gDif.vDif = 0.05;
             G.gCBS.gRed.pRedAliq = 60;
             G.gCBS.gRed.pAliqEfet = 0.36;
             // The totals are set by hand, with the deferred amounts rounded to cents: 0.005
             // becomes 0.01, and half of 0.09 becomes 0.05.
             N.Total.IBSCBSTot.gIBS.gIBSUFTot.vDif = 0.01;
             N.Total.IBSCBSTot.gCBS.vDif = 0.05;
         },
         [](const TXmlLido& X, const TNFe&) {
             const QString G = IBSCBS + "/gIBSCBS";
             // The sub-groups are written between the rate and the amount; in CBS, gDif comes
             // before gRed and both come before vCBS.
             EXPECT_EQ(X.Filhos(G + "/gIBSUF"), L({"pIBSUF", "gDif", "vIBSUF"}));
             EXPECT_EQ(X.Filhos(G + "/gIBSUF/gDif"), L({"pDif", "vDif"}));
             EXPECT_EQ(X.Texto(G + "/gIBSUF/gDif/pDif"), "50.0000");
             EXPECT_EQ(X.Filhos(G + "/gIBSMun"), L({"pIBSMun", "gDevTrib", "vIBSMun"}));
             EXPECT_EQ(X.Filhos(G + "/gCBS"), L({"pCBS", "gDif", "gRed", "vCBS"}));
             EXPECT_EQ(X.Texto(G + "/gCBS/gRed/pAliqEfet"), "0.3600");
         }},
        {QStringLiteral("reforma_nfe_cst550"), false,
         [](TNFe& N) { Tributar(N, TCSTIBSCBS::cst550); },
         [](const TXmlLido& X, const TNFe&) {
             // With model 55, cst550 writes gIBSCBS. The NFC-e variant below fills the same values
             // but writes only CST and cClassTrib, while still writing IBSCBSTot.
             EXPECT_EQ(X.Filhos(IBSCBS), L({"CST", "cClassTrib", "gIBSCBS"}));
         }},
        {QStringLiteral("reforma_nfce_cst550"), true,
         [](TNFe& N) { Tributar(N, TCSTIBSCBS::cst550); },
         [](const TXmlLido& X, const TNFe&) {
             EXPECT_EQ(X.Filhos(IBSCBS), L({"CST", "cClassTrib"}));
             EXPECT_TRUE(X.Existe(Tot));
         }},
        {QStringLiteral("reforma_nfe_cst620_monofasico"), false,
         [](TNFe& N) {
             // Tributar is not called here, so only the monofásico group is filled. The totals
             // then carry gMono and no gIBS or gCBS, with vBCIBSCBS still written although nothing
             // set it.
             TIBSCBS& I = Reforma(N);
             I.CST = TCSTIBSCBS::cst620;
             I.cClassTrib = QStringLiteral("620001");
             TgIBSCBSMono& M = I.gIBSCBSMono;
             // Each amount is quantity times ad rem rate: 100 × 0.12 = 12 and 100 × 0.31 = 31 in
             // the standard block, 50 gives 6 and 15.5 for retenção, and 20 gives 2.4 and 6.2 for
             // the retained block.
             M.qBCMono = 100;
             M.adRemIBS = 0.12;
             M.adRemCBS = 0.31;
             M.vIBSMono = 12;
             M.vCBSMono = 31;
             M.qBCMonoReten = 50;
             M.adRemIBSReten = 0.12;
             M.vIBSMonoReten = 6;
             M.adRemCBSReten = 0.31;
             M.vCBSMonoReten = 15.5;
             M.qBCMonoRet = 20;
             M.adRemIBSRet = 0.12;
             M.vIBSMonoRet = 2.4;
             M.adRemCBSRet = 0.31;
             M.vCBSMonoRet = 6.2;
             // Deferring 12.3456% of 12 gives 1.48, and of 31 gives 3.83. The item totals are what
             // remains after the deferral: 12 − 1.48 = 10.52 and 31 − 3.83 = 27.17.
             M.pDifIBS = 12.3456;
             M.vIBSMonoDif = 1.48;
             M.pDifCBS = 12.3456;
             M.vCBSMonoDif = 3.83;
             M.vTotIBSMonoItem = 10.52;
             M.vTotCBSMonoItem = 27.17;
             // The note totals repeat the item's standard, retenção and retained amounts and carry
             // no deferred amounts.
             TgMono& T = N.Total.IBSCBSTot.gMono;
             T.vIBSMono = 12;
             T.vCBSMono = 31;
             T.vIBSMonoReten = 6;
             T.vCBSMonoReten = 15.5;
             T.vIBSMonoRet = 2.4;
             T.vCBSMonoRet = 6.2;
         },
         [](const TXmlLido& X, const TNFe&) {
             const QString M = IBSCBS + "/gIBSCBSMono";
             EXPECT_EQ(X.Filhos(IBSCBS), L({"CST", "cClassTrib", "gIBSCBSMono"}));
             // The sub-groups are written in the order padrão, retenção, retido and diferimento,
             // followed by the two item totals.
             EXPECT_EQ(X.Filhos(M), L({"gMonoPadrao", "gMonoReten", "gMonoRet", "gMonoDif",
                                       "vTotIBSMonoItem", "vTotCBSMonoItem"}));
             EXPECT_EQ(X.Filhos(M + "/gMonoPadrao"),
                       L({"qBCMono", "adRemIBS", "adRemCBS", "vIBSMono", "vCBSMono"}));
             EXPECT_EQ(X.Filhos(M + "/gMonoReten"), L({"qBCMonoReten", "adRemIBSReten",
                                                       "vIBSMonoReten", "adRemCBSReten",
                                                       "vCBSMonoReten"}));
             EXPECT_EQ(X.Filhos(M + "/gMonoRet"), L({"qBCMonoRet", "adRemIBSRet", "vIBSMonoRet",
                                                     "adRemCBSRet", "vCBSMonoRet"}));
             EXPECT_EQ(X.Filhos(M + "/gMonoDif"),
                       L({"pDifIBS", "vIBSMonoDif", "pDifCBS", "vCBSMonoDif"}));
             // As duas alíquotas do diferimento com quatro casas.
             EXPECT_EQ(X.Texto(M + "/gMonoDif/pDifIBS"), "12.3456");
             EXPECT_EQ(X.Texto(M + "/gMonoDif/pDifCBS"), "12.3456");
             EXPECT_EQ(X.Filhos(Tot), L({"vBCIBSCBS", "gMono"}));
             EXPECT_EQ(X.Filhos(Tot + "/gMono"),
                       L({"vIBSMono", "vCBSMono", "vIBSMonoReten", "vCBSMonoReten",
                          "vIBSMonoRet", "vCBSMonoRet"}));
         }},
        {QStringLiteral("reforma_nfe_cst620_so_retido_e_zerado"), false,
         [](TNFe& N) {
             // AcrescentarItem(N, 2) brings the note to two items, as the det count check in
             // another variant shows. Both items get cst620 and classification 620001, but only
             // the first receives a value.
             AcrescentarItem(N, 2);
             for (int Item : {0, 1}) {
                 TIBSCBS& I = Reforma(N, Item);
                 I.CST = TCSTIBSCBS::cst620;
                 I.cClassTrib = QStringLiteral("620001");
             }
             // Só o bloco retido anteriormente, com a quantidade zerada mas escrita.
             Reforma(N).gIBSCBSMono.vIBSMonoRet = 1.5;
             N.Total.IBSCBSTot.gMono.vIBSMonoRet = 1.5;
         },
         [](const TXmlLido& X, const TNFe&) {
             const QString M = IBSCBS + "/gIBSCBSMono";
             // Setting vIBSMonoRet alone is enough for gMonoRet to be written, with its unset
             // quantity as 0.0000. The other three sub-groups are left out, while the two item
             // totals are still written.
             EXPECT_EQ(X.Filhos(M), L({"gMonoRet", "vTotIBSMonoItem", "vTotCBSMonoItem"}));
             EXPECT_EQ(X.Texto(M + "/gMonoRet/qBCMonoRet"), "0.0000");
         }},
        {QStringLiteral("reforma_nfe_cst800_transferencia_de_credito"), false,
         [](TNFe& N) {
             // Only gTransfCred is filled. With no Tributar call, IBSCBSTot shrinks to vBCIBSCBS
             // alone.
             TIBSCBS& I = Reforma(N);
             I.CST = TCSTIBSCBS::cst800;
             I.cClassTrib = QStringLiteral("800001");
             I.gTransfCred.vIBS = 3.25;
             I.gTransfCred.vCBS = 8.75;
         },
         [](const TXmlLido& X, const TNFe&) {
             EXPECT_EQ(X.Filhos(IBSCBS), L({"CST", "cClassTrib", "gTransfCred"}));
             EXPECT_EQ(X.Filhos(IBSCBS + "/gTransfCred"), L({"vIBS", "vCBS"}));
             EXPECT_EQ(X.Texto(IBSCBS + "/gTransfCred/vCBS"), "8.75");
             EXPECT_EQ(X.Filhos(Tot), L({"vBCIBSCBS"}));
         }},
        {QStringLiteral("reforma_nfe_cst810_zona_franca"), false,
         [](TNFe& N) {
             TIBSCBS& I = Reforma(N);
             I.CST = TCSTIBSCBS::cst810;
             I.cClassTrib = QStringLiteral("810001");
             // competApur keeps only the year and month, so QDate(2026, 2, 1) is written as
             // "2026-02". tcpBensCapital is written as "2", and the unset vCredPresIBSZFM as 0.00.
             I.gCredPresIBSZFM.competApur = QDate(2026, 2, 1);
             I.gCredPresIBSZFM.tpCredPresIBSZFM = TTpCredPresIBSZFM::tcpBensCapital;
             // O crédito da operação não vai junto do da Zona Franca.
             I.gIBSCBS.gIBSCredPres.pCredPres = 1;
             I.gIBSCBS.gIBSCredPres.cCredPres = TcCredPres::cp01;
         },
         [](const TXmlLido& X, const TNFe&) {
             // Neither gIBSCBS nor gCredPresOper appears: the operation credit filled in
             // preparation is not written next to the Zona Franca group.
             EXPECT_EQ(X.Filhos(IBSCBS), L({"CST", "cClassTrib", "gCredPresIBSZFM"}));
             EXPECT_EQ(X.Filhos(IBSCBS + "/gCredPresIBSZFM"),
                       L({"competApur", "tpCredPresIBSZFM", "vCredPresIBSZFM"}));
             EXPECT_EQ(X.Texto(IBSCBS + "/gCredPresIBSZFM/competApur"), "2026-02");
             EXPECT_EQ(X.Texto(IBSCBS + "/gCredPresIBSZFM/tpCredPresIBSZFM"), "2");
             EXPECT_EQ(X.Texto(IBSCBS + "/gCredPresIBSZFM/vCredPresIBSZFM"), "0.00");
         }},
        {QStringLiteral("reforma_nfe_cst410_sem_subgrupo"), false,
         [](TNFe& N) {
             // cst410 receives the full Tributar values, yet the item writes no sub-group at all.
             Tributar(N, TCSTIBSCBS::cst410);
         },
         [](const TXmlLido& X, const TNFe&) {
             EXPECT_EQ(X.Filhos(IBSCBS), L({"CST", "cClassTrib"}));
             EXPECT_EQ(X.Texto(IBSCBS + "/CST"), "410");
         }},
        {QStringLiteral("reforma_nfe_tributacao_regular_e_credito_presumido"), false,
         [](TNFe& N) {
             Tributar(N, TCSTIBSCBS::cst000);
             TIBSCBS& I = Reforma(N);
             // gTribRegular repeats the main rates and amounts under its own CST and
             // classification, and is appended after gCBS.
             TgTribRegular& R = I.gIBSCBS.gTribRegular;
             R.CSTReg = TCSTIBSCBS::cst000;
             R.cClassTribReg = QStringLiteral("000001");
             R.pAliqEfetRegIBSUF = 0.1;
             R.vTribRegIBSUF = 0.01;
             R.pAliqEfetRegIBSMun = 0.05;
             R.vTribRegIBSMun = 0.01;
             R.pAliqEfetRegCBS = 0.9;
             R.vTribRegCBS = 0.09;
             // The base and both credit groups, although filled inside gIBSCBS, are written in
             // gCredPresOper, a sibling that follows gIBSCBS. 1.5% of the base of 10 gives
             // vCredPres 0.15, and 2% gives vCredPresCondSus 0.2.
             I.vBCCredPres = 10;
             I.gIBSCBS.gIBSCredPres.cCredPres = TcCredPres::cp03;
             I.gIBSCBS.gIBSCredPres.pCredPres = 1.5;
             I.gIBSCBS.gIBSCredPres.vCredPres = 0.15;
             I.gIBSCBS.gCBSCredPres.pCredPres = 2;
             I.gIBSCBS.gCBSCredPres.vCredPresCondSus = 0.2;
             N.Total.IBSCBSTot.gIBS.vCredPres = 0.15;
             N.Total.IBSCBSTot.gCBS.vCredPresCondSus = 0.2;
         },
         [](const TXmlLido& X, const TNFe&) {
             EXPECT_EQ(X.Filhos(IBSCBS), L({"CST", "cClassTrib", "gIBSCBS", "gCredPresOper"}));
             EXPECT_EQ(X.Filhos(IBSCBS + "/gIBSCBS"), GrupoCompleto + L({"gTribRegular"}));
             EXPECT_EQ(X.Texto(IBSCBS + "/gIBSCBS/gTribRegular/CSTReg"), "000");
             const QString C = IBSCBS + "/gCredPresOper";
             EXPECT_EQ(X.Filhos(C), L({"vBCCredPres", "cCredPres", "gIBSCredPres",
                                       "gCBSCredPres"}));
             // cCredPres is written once, as the two digits "03", taken from the IBS credit
             // because only that credit sets it.
             EXPECT_EQ(X.Texto(C + "/cCredPres"), "03");
             EXPECT_EQ(X.Filhos(C + "/gIBSCredPres"), L({"pCredPres", "vCredPres"}));
             // Each credit group writes only the amount that was set on it: vCredPres for IBS and
             // vCredPresCondSus for CBS.
             EXPECT_EQ(X.Filhos(C + "/gCBSCredPres"), L({"pCredPres", "vCredPresCondSus"}));
         }},
        {QStringLiteral("reforma_nfe_imposto_seletivo_com_quantidade"), false,
         [](TNFe& N) {
             Tributar(N, TCSTIBSCBS::cst000);
             // The ISel member is written as the IS element. vIS 1.75 combines 2.5% of the base of
             // 10 (0.25) with qTrib 2 × pISEspec 0.75 (1.5).
             TgIS& S = N.Det.Items(0).Imposto.ISel;
             S.CSTIS = TCSTIS::cstis000;
             S.cClassTribIS = QStringLiteral("000001");
             S.vBCIS = 10;
             S.pIS = 2.5;
             S.pISEspec = 0.75;
             S.uTrib = QStringLiteral("LT");
             S.qTrib = 2;
             S.vIS = 1.75;
             N.Total.ISTot.vIS = 1.75;
         },
         [](const TXmlLido& X, const TNFe&) {
             const QString S = Inf + "/det/imposto/IS";
             // mid(0, 1) checks only that ICMS is still the first child of imposto once IS is
             // added.
             EXPECT_EQ(X.Filhos(Inf + "/det/imposto").mid(0, 1), L({"ICMS"}));
             EXPECT_EQ(X.Filhos(S), L({"CSTIS", "cClassTribIS", "vBCIS", "pIS", "pISEspec",
                                       "uTrib", "qTrib", "vIS"}));
             EXPECT_EQ(X.Texto(S + "/qTrib"), "2.0000");
             // ISTot is written between ICMSTot and IBSCBSTot.
             EXPECT_EQ(X.Filhos(Inf + "/total"),
                       L({"ICMSTot", "ISTot", "IBSCBSTot", "vNFTot"}));
             EXPECT_EQ(X.Texto(Inf + "/total/ISTot/vIS"), "1.75");
         }},
        {QStringLiteral("reforma_nfe_imposto_seletivo_sem_quantidade"), false,
         [](TNFe& N) {
             // Without uTrib, qTrib and pISEspec those elements are left out. vIS 0.25 is 2.5% of
             // the base of 10.
             TgIS& S = N.Det.Items(0).Imposto.ISel;
             S.CSTIS = TCSTIS::cstis000;
             S.cClassTribIS = QStringLiteral("000001");
             S.vBCIS = 10;
             S.pIS = 2.5;
             S.vIS = 0.25;
             N.Total.ISTot.vIS = 0.25;
         },
         [](const TXmlLido& X, const TNFe&) {
             EXPECT_EQ(X.Filhos(Inf + "/det/imposto/IS"),
                       L({"CSTIS", "cClassTribIS", "vBCIS", "pIS", "vIS"}));
             // Without Tributar the item has no IBSCBS group. The totals then hold no IBSCBSTot
             // and no vNFTot, only ICMSTot and ISTot.
             EXPECT_FALSE(X.Existe(Inf + "/det/imposto/IBSCBS"));
             EXPECT_EQ(X.Filhos(Inf + "/total"), L({"ICMSTot", "ISTot"}));
         }},
        {QStringLiteral("reforma_nfe_pagamento_antecipado_e_dfe_referenciado"), false,
         [](TNFe& N) {
             // cMunFGIBS must be written right after cMunFG. The two gPagAntecipado entries keep
             // their order, and DFeReferenciado is written as the last child of det.
             N.Ide.cMunFGIBS = 3550308;
             N.Ide.gPagAntecipado.New().refNFe = ChaveA;
             N.Ide.gPagAntecipado.New().refNFe = ChaveB;
             N.Det.Items(0).DFeReferenciado.chaveAcesso = ChaveA;
             N.Det.Items(0).DFeReferenciado.nItem = 3;
             Tributar(N, TCSTIBSCBS::cst000);
         },
         [](const TXmlLido& X, const TNFe&) {
             const QStringList Ide = X.Filhos(Inf + "/ide");
             EXPECT_EQ(Ide.at(Ide.indexOf("cMunFG") + 1), "cMunFGIBS");
             EXPECT_EQ(X.Texto(Inf + "/ide/cMunFGIBS"), "3550308");
             EXPECT_EQ(Ide.last(), "gPagAntecipado");
             EXPECT_EQ(X.Filhos(Inf + "/ide/gPagAntecipado"), L({"refNFe", "refNFe"}));
             EXPECT_EQ(X.Filhos(Inf + "/det").last(), "DFeReferenciado");
             EXPECT_EQ(X.Filhos(Inf + "/det/DFeReferenciado"), L({"chaveAcesso", "nItem"}));
             EXPECT_EQ(X.Texto(Inf + "/det/DFeReferenciado/nItem"), "3");
         }},
        {QStringLiteral("reforma_nfe_nota_de_debito"), false,
         [](TNFe& N) {
             // fnDebito is written as "6" and tdMultaJuros as "04", with a referenced NF-e added
             // to the note as well.
             N.Ide.finNFe = TpcnFinalidadeNFe::fnDebito;
             N.Ide.tpNFDebito = TtpNFDebito::tdMultaJuros;
             N.Ide.NFref.New().refNFe = ChaveA;
             Tributar(N, TCSTIBSCBS::cst000);
         },
         [](const TXmlLido& X, const TNFe&) {
             EXPECT_EQ(X.Texto(Inf + "/ide/finNFe"), "6");
             EXPECT_EQ(X.Texto(Inf + "/ide/tpNFDebito"), "04");
         }},
        {QStringLiteral("reforma_nfe_nota_de_credito"), false,
         [](TNFe& N) {
             // fnCredito is written as "5" and tcApropriacaoCreditoPresumido as "02".
             N.Ide.finNFe = TpcnFinalidadeNFe::fnCredito;
             N.Ide.tpNFCredito = TtpNFCredito::tcApropriacaoCreditoPresumido;
             N.Ide.NFref.New().refNFe = ChaveA;
             Tributar(N, TCSTIBSCBS::cst000);
         },
         [](const TXmlLido& X, const TNFe&) {
             EXPECT_EQ(X.Texto(Inf + "/ide/finNFe"), "5");
             EXPECT_EQ(X.Texto(Inf + "/ide/tpNFCredito"), "02");
         }},
        {QStringLiteral("reforma_nfe_primeiro_item_tributado_ultimo_nao"), false,
         [](TNFe& N) {
             // Tributar runs before the second item is added, so only item 0 is taxed. IBSCBSTot
             // must still be written for the note.
             Tributar(N, TCSTIBSCBS::cst000);
             AcrescentarItem(N, 2);
         },
         [](const TXmlLido& X, const TNFe&) {
             EXPECT_EQ(X.Quantos(Inf, "det"), 2);
             EXPECT_TRUE(X.Existe(Tot));
         }},
        {QStringLiteral("reforma_nfe_sem_classificacao_nao_escreve"), false,
         [](TNFe& N) {
             Tributar(N, TCSTIBSCBS::cst000);
             // Clearing cClassTrib after Tributar drops the item's IBSCBS group entirely.
             Reforma(N).cClassTrib.clear();
         },
         [](const TXmlLido& X, const TNFe&) {
             EXPECT_FALSE(X.Existe(IBSCBS));
             // Os totais preenchidos não bastam: nenhum item escreveu o grupo.
             EXPECT_EQ(X.Filhos(Inf + "/total"), L({"ICMSTot", "vNFTot"}));
         }},
    };
    return Lista;
}

// Each variant gets a fresh TNota, filled as NF-e or NFC-e according to its flag and then
// prepared. The note must generate, sign and pass the schema with an empty Erro and no alerts, and
// its signed bytes are parsed for Conferir. SCOPED_TRACE labels every failure with the variant's
// name, and EXPECT keeps the loop going after one.
TEST(TesteEscritaReforma, GruposValidosPeloSchemaEAssinados)
{
    for (const TVariante& V : VariantesReforma()) {
        SCOPED_TRACE(V.Nome.toStdString());
        TNota N;
        V.NFCe ? PreencherNFCe(N.Nota) : PreencherNFe(N.Nota);
        V.Preparar(N.Nota);
        QString Erro;
        const QByteArray Assinado = N.GerarAssinarValidar(V.Nome, Erro);
        // On failure the signed XML is printed together with the error to help diagnosis.
        EXPECT_TRUE(Erro.isEmpty()) << Erro.toStdString() << "\n" << Assinado.toStdString();
        EXPECT_TRUE(N.Alertas().isEmpty()) << N.Alertas().join('\n').toStdString();
        V.Conferir(TXmlLido(Assinado), N.Nota);
    }
}

TEST(TesteEscritaReforma, AlertasDoPagamentoAntecipadoEDaChaveReferenciada)
{
    // The common prefix of the over-the-maximum alert; the test appends the limit to it.
    const QString Maximo =
        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ");
    TNota N;
    PreencherNFe(N.Nota);
    // All 100 refNFe entries are still written, as the count check shows, while the alert reports
    // a maximum of 99.
    for (int I = 0; I < 100; ++I)
        N.Nota.Ide.gPagAntecipado.New().refNFe = ChaveA;
    // Replacing the last of the 44 characters of ChaveA, which ends in "5", with "9" makes the
    // reported key invalid. The key is still written, and without an nItem. Gerar is used instead
    // of GerarAssinarValidar, so the schema does not reject the note.
    N.Nota.Det.Items(0).DFeReferenciado.chaveAcesso = ChaveA.left(43) + QLatin1Char('9');
    const TXmlLido X(N.Gerar());
    EXPECT_EQ(X.Quantos(Inf + "/ide/gPagAntecipado", "refNFe"), 100);
    EXPECT_EQ(X.Filhos(Inf + "/det/DFeReferenciado"), L({"chaveAcesso"}));
    EXPECT_EQ(N.Alertas(),
              QStringList({QStringLiteral("TAG:%TAGNIVEL% ID:BB02/refNFe(Chave de acesso das "
                                          "NF-e referenciadas) - ") +
                               Maximo + QStringLiteral("99."),
                           QStringLiteral("TAG:%TAGNIVEL% ID:VB02/chaveAcesso(Chave de acesso "
                                          "do DF-e referenciado) - Conteúdo inválido.")}));

    // Sem redutor, a compra governamental fica de fora mesmo com os dois tipos.
    TNota Sem;
    // Both types are set but pRedutor stays unset, and gCompraGov is left out.
    PreencherNFe(Sem.Nota);
    Sem.Nota.Ide.gCompraGov.tpEnteGov = TtpEnteGov::tcgUniao;
    Sem.Nota.Ide.gCompraGov.tpOperGov = TtpOperGov::togFornecimento;
    EXPECT_FALSE(TXmlLido(Sem.Gerar()).Existe(Inf + "/ide/gCompraGov"));
}
