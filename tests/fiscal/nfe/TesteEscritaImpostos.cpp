// Testes dos grupos de impostos do item no XML da NF-e: cada nota montada pelo modelo, gerada,
// assinada, validada pelo schema oficial e conferida pelo xmlsec1.
#include "tests/fiscal/nfe/NotaTeste.h"

#include "fiscal/nfe/escrita/TNFeXmlWriterOptions.h"

#include "tests/support/ImpressaoQt.h"

#include <QList>
#include <QPair>

#include <gtest/gtest.h>

#include <functional>

using namespace NotaTeste;

namespace {

// Builds a Currency from a fractional amount; Currency(int) is used for whole values.
Currency M(double Valor)
{
    return Currency::FromDouble(Valor);
}

// Base path of the item's tax group; each note here has one det, so the path reaches it.
const QString Imposto = QStringLiteral("NFe/infNFe/det/imposto");

/// Uma variante de tributação: o que se muda na NF-e de teste (regime normal, SP, 4.00, um
/// item), o grupo esperado (abaixo de imposto), os seus filhos em ordem e valores escritos.
struct TCaso
{
    // Also names the sample file ("imposto-" plus Nome) and, through NomeDoCaso, the gtest case.
    const char* Nome;
    // Runs after PreencherNFe, so it overrides the base note; the options are the writer's own and
    // apply to the next generation.
    std::function<void(TNFe&, TNFeXmlWriterOptions&)> Preparar;
    /// Caminho abaixo de imposto (ou do item, começando por "../").
    QString Grupo;
    // Exact ordered list of the group's element children; any extra, missing or reordered element
    // fails.
    QStringList Filhos;
    /// Caminho (relativo ao grupo, ou a imposto quando começa por "/") e texto esperado.
    QList<QPair<QString, QString>> Valores = {};
    /// Filhos de imposto, em ordem (vazio: não confere).
    QStringList FilhosImposto = {};
    /// Trechos esperados nos alertas, um por alerta (vazio: nenhum alerta).
    QStringList Alertas = {};
};

TDetCollectionItem& Item(TNFe& Nota)
{
    // Each note here has exactly one det, so index 0 is the only item.
    return Nota.Det.Items(0);
}

// Replaces the item's whole ICMS with a default TICMS. The CST 00 values set by AcrescentarItem
// are gone, but the ICMSTot sums it made (vBC 10, vICMS 1.80) stay. Only origin and CST are set,
// and the CRT stays the base note's normal regime unless a case changes it.
TICMS& NovoICMS(TNFe& Nota, TpcnCSTIcms CST)
{
    TICMS& I = Item(Nota).Imposto.ICMS;
    I = TICMS{};
    I.orig = TpcnOrigemMercadoria::oeNacional;
    I.CST = CST;
    return I;
}

TICMS& NovoSN(TNFe& Nota, TpcnCSOSNIcms CSOSN)
{
    // CRT is switched first so the issuer is Simples Nacional; the ICMS is then reset the same way
    // as in NovoICMS.
    Nota.Emit.CRT = TpcnCRT::crtSimplesNacional;
    TICMS& I = Item(Nota).Imposto.ICMS;
    I = TICMS{};
    I.orig = TpcnOrigemMercadoria::oeNacional;
    I.CSOSN = CSOSN;
    return I;
}

// Own ICMS: 18% of base 10 is 1.80.
void Proprio(TICMS& I)
{
    I.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
    I.vBC = Currency(10);
    I.pICMS = Currency(18);
    I.vICMS = M(1.8);
}

// ST derived from Proprio's figures: base 10 plus 40% MVA is 14, 18% of 14 is 2.52, and less the
// own 1.80 that leaves 0.72.
void ST(TICMS& I)
{
    I.modBCST = TpcnDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
    I.pMVAST = Currency(40);
    I.vBCST = Currency(14);
    I.pICMSST = Currency(18);
    I.vICMSST = M(0.72);
}

// FCP of 2% on the own base: 0.20 on 10.
void FCP(TICMS& I)
{
    I.vBCFCP = Currency(10);
    I.pFCP = Currency(2);
    I.vFCP = M(0.2);
}

// FCP on the ST base: 2% of 14 is 0.28.
void FCPST(TICMS& I)
{
    I.vBCFCPST = Currency(14);
    I.pFCPST = Currency(2);
    I.vFCPST = M(0.28);
}

// Builds the one-item NF-e, applies the case, then generates, signs and validates it, expecting no
// error. The alerts must match in number, and each expected fragment must appear among them. Then
// the group's children, the listed texts and, when given, imposto's own children are compared.
void Conferir(const TCaso& Caso)
{
    SCOPED_TRACE(Caso.Nome);
    TNota N;
    PreencherNFe(N.Nota, 1);
    Caso.Preparar(N.Nota, N.Escritor.Opcoes());
    QString Erro;
    const QByteArray Xml =
        N.GerarAssinarValidar(QStringLiteral("imposto-%1").arg(QLatin1String(Caso.Nome)), Erro);
    EXPECT_TRUE(Erro.isEmpty()) << Erro.toStdString();
    const QStringList Alertas = N.Alertas();
    // The count is checked first, so an unexpected extra alert fails even when each expected
    // fragment is found. Fragments are searched in the joined text, not matched to one alert each.
    EXPECT_EQ(Alertas.size(), Caso.Alertas.size()) << Alertas.join(QLatin1Char('\n')).toStdString();
    for (const QString& Trecho : Caso.Alertas)
        EXPECT_TRUE(Alertas.join(QLatin1Char('\n')).contains(Trecho)) << Trecho.toStdString();
    const TXmlLido Lido(Xml);
    // Um grupo começado por "../" fica no item (det), não em imposto.
    const QString Grupo = Caso.Grupo.startsWith(QLatin1String("../"))
                              ? QStringLiteral("NFe/infNFe/det/") + Caso.Grupo.mid(3)
                              : Imposto + QLatin1Char('/') + Caso.Grupo;
    EXPECT_EQ(Lido.Filhos(Grupo), Caso.Filhos) << Grupo.toStdString();
    // Um caminho começado por "/" parte de imposto; os outros, do grupo do caso.
    for (const auto& [Caminho, Valor] : Caso.Valores) {
        // "/COFINS/COFINSAliq/CST" is appended to the imposto path as is, since it already starts
        // with the slash.
        const QString Completo = Caminho.startsWith(QLatin1Char('/'))
                                     ? Imposto + Caminho
                                     : Grupo + QLatin1Char('/') + Caminho;
        EXPECT_EQ(Lido.Texto(Completo), Valor) << Completo.toStdString();
    }
    if (!Caso.FilhosImposto.isEmpty()) {
        EXPECT_EQ(Lido.Filhos(Imposto), Caso.FilhosImposto);
    }
}

// Element names in schema order, joined with QStringList's + to spell each group's expected
// children.
const QStringList Proprios = {"modBC", "vBC", "pICMS", "vICMS"};
const QStringList TrioFCP = {"vBCFCP", "pFCP", "vFCP"};
const QStringList LinhasST = {"modBCST", "pMVAST", "vBCST", "pICMSST", "vICMSST"};
const QStringList TrioFCPST = {"vBCFCPST", "pFCPST", "vFCPST"};
const QStringList Efetiva = {"pRedBCEfet", "vBCEfet", "pICMSEfet", "vICMSEfet"};

// Each ICMS case sets one CST on the base normal-regime note and names the group and children the
// writer must produce.
const TCaso CasosICMS[] = {
    {"icms00-fcp",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         TICMS& I = NovoICMS(N, TpcnCSTIcms::cst00);
         Proprio(I);
         // Only pFCP is set, yet the group still carries vFCP, written as 0.00. Imposto has no IPI
         // because the item's IPI is untouched.
         I.pFCP = Currency(2);
     },
     "ICMS/ICMS00",
     QStringList{"orig", "CST"} + Proprios + QStringList{"pFCP", "vFCP"},
     {{"CST", "00"}, {"pICMS", "18.0000"}, {"pFCP", "2.0000"}, {"vFCP", "0.00"}},
     {"ICMS", "PIS", "COFINS"}},
    {"icms10",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // Every block on one CST 10: own, FCP, ST, FCP-ST and the ST exemption. The texts show
         // enums written as codes, with MVA as 4 and this exemption motive as 3.
         TICMS& I = NovoICMS(N, TpcnCSTIcms::cst10);
         Proprio(I);
         FCP(I);
         ST(I);
         FCPST(I);
         I.vICMSSTDeson = Currency(1);
         I.motDesICMSST = TpcnMotivoDesoneracaoICMS::mdiProdutorAgropecuario;
     },
     "ICMS/ICMS10",
     QStringList{"orig", "CST"} + Proprios + TrioFCP + LinhasST + TrioFCPST +
         QStringList{"vICMSSTDeson", "motDesICMSST"},
     {{"CST", "10"}, {"modBCST", "4"}, {"vICMSST", "0.72"}, {"motDesICMSST", "3"}}},
    {"icmspart10",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // In the sharing group ICMSPart, pRedBC goes between vBC and pICMS, and the CST text is
         // 10 although the enum is the sharing one.
         TICMS& I = NovoICMS(N, TpcnCSTIcms::cstPart10);
         Proprio(I);
         I.pRedBC = Currency(10);
         ST(I);
         I.pBCOp = Currency(50);
         I.UFST = QStringLiteral("RJ");
     },
     "ICMS/ICMSPart",
     QStringList{"orig", "CST", "modBC", "vBC", "pRedBC", "pICMS", "vICMS"} + LinhasST +
         QStringList{"pBCOp", "UFST"},
     {{"CST", "10"}, {"pRedBC", "10.00"}, {"pBCOp", "50.0000"}, {"UFST", "RJ"}}},
    {"icms20-desoneracao",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // In ICMS20 pRedBC comes before vBC, unlike ICMSPart; indDeduzDeson tieSim is written as
         // 1 and mdiOutros as 9.
         TICMS& I = NovoICMS(N, TpcnCSTIcms::cst20);
         Proprio(I);
         I.pRedBC = Currency(10);
         FCP(I);
         I.vICMSDeson = Currency(1);
         I.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiOutros;
         I.indDeduzDeson = TIndicadorEx::tieSim;
     },
     "ICMS/ICMS20",
     QStringList{"orig", "CST", "modBC", "pRedBC", "vBC", "pICMS", "vICMS"} + TrioFCP +
         QStringList{"vICMSDeson", "motDesICMS", "indDeduzDeson"},
     {{"motDesICMS", "9"}, {"indDeduzDeson", "1"}}},
    {"icms30",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // ICMS30 has no own-ICMS fields, only ST, FCP-ST and the exemption.
         TICMS& I = NovoICMS(N, TpcnCSTIcms::cst30);
         ST(I);
         FCPST(I);
         I.vICMSDeson = Currency(1);
         I.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiOutros;
     },
     "ICMS/ICMS30",
     QStringList{"orig", "CST"} + LinhasST + TrioFCPST + QStringList{"vICMSDeson", "motDesICMS"},
     {{"CST", "30"}}},
    {"icms40-desoneracao",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // CST 40, 41 and 50 all use group ICMS40; the next two cases differ only in the CST text.
         TICMS& I = NovoICMS(N, TpcnCSTIcms::cst40);
         I.vICMSDeson = Currency(5);
         I.vICMS = Currency(5); // não é escrito a partir do 3.10
         I.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiTaxi;
     },
     "ICMS/ICMS40",
     {"orig", "CST", "vICMSDeson", "motDesICMS"},
     {{"CST", "40"}, {"vICMSDeson", "5.00"}, {"motDesICMS", "1"}}},
    {"icms41",
     [](TNFe& N, TNFeXmlWriterOptions&) { NovoICMS(N, TpcnCSTIcms::cst41); },
     "ICMS/ICMS40",
     {"orig", "CST"},
     {{"CST", "41"}}},
    {"icms50",
     [](TNFe& N, TNFeXmlWriterOptions&) { NovoICMS(N, TpcnCSTIcms::cst50); },
     "ICMS/ICMS40",
     {"orig", "CST"},
     {{"CST", "50"}}},
    {"icms51-sp",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // In the base note's state, CST 51 with just modBC gives only orig, CST and modBC, with
         // modBC written as 3.
         NovoICMS(N, TpcnCSTIcms::cst51).modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
     },
     "ICMS/ICMS51",
     {"orig", "CST", "modBC"},
     {{"modBC", "3"}}},
    {"icms51-rj",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // The state and municipality codes are switched to another state's, and the same CST 51
         // input is now written with the full body, unset amounts as zeros.
         N.Ide.cUF = 33;
         N.Ide.cMunFG = 3304557;
         NovoICMS(N, TpcnCSTIcms::cst51).modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
     },
     "ICMS/ICMS51",
     {"orig", "CST", "modBC", "pRedBC", "vBC", "pICMS", "vICMSOp", "pDif", "vICMSDif", "vICMS"},
     {{"pRedBC", "0.0000"}, {"vICMSOp", "0.00"}, {"vICMS", "0.00"}}},
    {"icms51-diferimento-fcp",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // Deferral: 50% of the 1.80 own ICMS is 0.90 deferred and 0.90 due, and the 0.20 FCP is
         // likewise split into 0.10 deferred and 0.10 effective.
         TICMS& I = NovoICMS(N, TpcnCSTIcms::cst51);
         Proprio(I);
         I.cBenefRBC = QStringLiteral("SP123456");
         I.vICMSOp = M(1.8);
         I.pDif = Currency(50);
         I.vICMSDif = M(0.9);
         I.vICMS = M(0.9);
         I.pFCPDif = Currency(50);
         I.vFCPDif = M(0.1);
         I.vFCPEfet = M(0.1);
     },
     "ICMS/ICMS51",
     {"orig", "CST", "modBC", "cBenefRBC", "vBC", "pICMS", "vICMSOp", "pDif", "vICMSDif", "vICMS",
      "pFCPDif", "vFCPDif", "vFCPEfet"},
     {{"cBenefRBC", "SP123456"}, {"pDif", "50.0000"}}},
    {"icms60-938-906",
     [](TNFe& N, TNFeXmlWriterOptions& O) {
         // The base NF-e is not a final-consumer note, so indFinal is set here for the 906 option.
         // 938 always adds the four retained-ST tags as zeros, and 906 in production adds the
         // effective group.
         NovoICMS(N, TpcnCSTIcms::cst60);
         N.Ide.indFinal = TpcnConsumidorFinal::cfConsumidorFinal;
         O.ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtSempre;
         O.ForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtSomenteProducao;
     },
     "ICMS/ICMS60",
     QStringList{"orig", "CST", "vBCSTRet", "pST", "vICMSSubstituto", "vICMSSTRet"} + Efetiva,
     {{"vBCSTRet", "0.00"}, {"pST", "0.0000"}, {"vICMSSubstituto", "0.00"}, {"vICMSEfet", "0.00"}}},
    {"icms60-sem-forcar",
     [](TNFe& N, TNFeXmlWriterOptions& O) {
         NovoICMS(N, TpcnCSTIcms::cst60);
         // 938 só em homologação e 906 só para consumidor final: nenhum vale nesta nota.
         O.ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtSomenteHomologacao;
         O.ForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtSempre;
     },
     "ICMS/ICMS60",
     {"orig", "CST"}},
    {"icms60-retido-efetiva",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // With retained and effective values set, both blocks appear without any option.
         // vICMSSubstituto is absent because it is unset, while the unset pRedBCEfet is written as
         // zero.
         TICMS& I = NovoICMS(N, TpcnCSTIcms::cst60);
         I.vBCSTRet = Currency(10);
         I.pST = Currency(18);
         I.vICMSSTRet = M(1.8);
         I.vBCFCPSTRet = Currency(10);
         I.pFCPSTRet = Currency(2);
         I.vFCPSTRet = M(0.2);
         I.pICMSEfet = Currency(18);
         I.vBCEfet = Currency(10);
         I.vICMSEfet = M(1.8);
     },
     "ICMS/ICMS60",
     QStringList{"orig", "CST", "vBCSTRet", "pST", "vICMSSTRet", "vBCFCPSTRet", "pFCPSTRet",
                 "vFCPSTRet"} +
         Efetiva,
     {{"pRedBCEfet", "0.0000"}, {"pICMSEfet", "18.0000"}}},
    {"icms70",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // The widest CST: own ICMS with reduction, FCP, ST, FCP-ST and both exemptions, in that
         // order.
         TICMS& I = NovoICMS(N, TpcnCSTIcms::cst70);
         Proprio(I);
         I.pRedBC = Currency(10);
         FCP(I);
         ST(I);
         FCPST(I);
         I.vICMSDeson = Currency(1);
         I.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiOutros;
         I.vICMSSTDeson = Currency(1);
         I.motDesICMSST = TpcnMotivoDesoneracaoICMS::mdiProdutorAgropecuario;
     },
     "ICMS/ICMS70",
     QStringList{"orig", "CST", "modBC", "pRedBC", "vBC", "pICMS", "vICMS"} + TrioFCP + LinhasST +
         TrioFCPST + QStringList{"vICMSDeson", "motDesICMS", "vICMSSTDeson", "motDesICMSST"},
     {{"motDesICMS", "9"}, {"motDesICMSST", "3"}}},
    {"icms90",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // In ICMS90 pRedBC follows vBC and is written with four decimals, unlike ICMSPart's two;
         // pMVAST has two.
         TICMS& I = NovoICMS(N, TpcnCSTIcms::cst90);
         Proprio(I);
         I.pRedBC = Currency(5);
         FCP(I);
         ST(I);
         FCPST(I);
         I.vICMSDeson = Currency(1);
         I.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiOutros;
     },
     "ICMS/ICMS90",
     QStringList{"orig", "CST", "modBC", "vBC", "pRedBC", "pICMS", "vICMS"} + TrioFCP + LinhasST +
         TrioFCPST + QStringList{"vICMSDeson", "motDesICMS"},
     {{"pMVAST", "40.00"}, {"pRedBC", "5.0000"}}},
    {"icms90-so-st",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // ST with only modBCST and the value: vBCST and pICMSST are written as zeros, pMVAST is
         // left out, and pauta is written as 5.
         TICMS& I = NovoICMS(N, TpcnCSTIcms::cst90);
         I.modBCST = TpcnDeterminacaoBaseIcmsST::dbisPauta;
         I.vICMSST = Currency(1);
     },
     "ICMS/ICMS90",
     {"orig", "CST", "modBCST", "vBCST", "pICMSST", "vICMSST"},
     {{"modBCST", "5"}, {"vBCST", "0.00"}}},
    {"icms90-vazio",
     [](TNFe& N, TNFeXmlWriterOptions&) { NovoICMS(N, TpcnCSTIcms::cst90); },
     "ICMS/ICMS90",
     {"orig", "CST"}},
    {"icmspart90",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         TICMS& I = NovoICMS(N, TpcnCSTIcms::cstPart90);
         Proprio(I);
         FCP(I); // a partilha não leva o FCP próprio
         ST(I);
         I.pBCOp = Currency(100);
         I.UFST = QStringLiteral("MG");
     },
     "ICMS/ICMSPart",
     QStringList{"orig", "CST"} + Proprios + LinhasST + QStringList{"pBCOp", "UFST"},
     {{"CST", "90"}, {"UFST", "MG"}}},
    {"icmsst-rep41",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // ST repasse in 4.00 uses group ICMSST with CST 41, and the unset destination ST fields
         // are written as zeros.
         TICMS& I = NovoICMS(N, TpcnCSTIcms::cstRep41);
         I.vBCSTRet = Currency(10);
         I.vICMSSTRet = M(1.8);
     },
     "ICMS/ICMSST",
     {"orig", "CST", "vBCSTRet", "vICMSSTRet", "vBCSTDest", "vICMSSTDest"},
     {{"CST", "41"}, {"vBCSTDest", "0.00"}}},
    {"icmsst-rep60",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // The CST 60 repasse with each field set, checking the full ICMSST order.
         TICMS& I = NovoICMS(N, TpcnCSTIcms::cstRep60);
         I.vBCSTRet = Currency(10);
         I.pST = Currency(18);
         I.vICMSSubstituto = M(1.8);
         I.vICMSSTRet = M(1.8);
         I.vBCFCPSTRet = Currency(10);
         I.pFCPSTRet = Currency(2);
         I.vFCPSTRet = M(0.2);
         I.vBCSTDest = Currency(10);
         I.vICMSSTDest = M(1.2);
     },
     "ICMS/ICMSST",
     {"orig", "CST", "vBCSTRet", "pST", "vICMSSubstituto", "vICMSSTRet", "vBCFCPSTRet", "pFCPSTRet",
      "vFCPSTRet", "vBCSTDest", "vICMSSTDest"},
     {{"CST", "60"}, {"vICMSSTDest", "1.20"}}},
};

// Empty fixture; each parameter is one TCaso run through Conferir.
class TesteEscritaImpostos : public ::testing::TestWithParam<TCaso>
{
};

TEST_P(TesteEscritaImpostos, GrupoEscritoEValidado)
{
    Conferir(GetParam());
}

std::string NomeDoCaso(const ::testing::TestParamInfo<TCaso>& Info)
{
    // gtest allows only letters, digits and underscores in names, so every other character becomes
    // "_", and "icms00-fcp" turns into "icms00_fcp". The unsigned char cast keeps isalnum defined
    // for non-ASCII bytes.
    std::string Nome = Info.param.Nome;
    for (char& C : Nome)
        if (!std::isalnum(static_cast<unsigned char>(C)))
            C = '_';
    return Nome;
}

// Instantiated under the prefix ICMS; the tables below reuse the same test under their own
// prefixes.
INSTANTIATE_TEST_SUITE_P(ICMS, TesteEscritaImpostos, ::testing::ValuesIn(CasosICMS), NomeDoCaso);

// Simples Nacional cases, each starting from NovoSN so the CRT matches the CSOSN.
const TCaso CasosSimples[] = {
    {"csosn101",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // pCredSN is written with four decimals; 2% of 10 gives the 0.20 credit.
         TICMS& I = NovoSN(N, TpcnCSOSNIcms::csosn101);
         I.pCredSN = Currency(2);
         I.vCredICMSSN = M(0.2);
     },
     "ICMS/ICMSSN101",
     {"orig", "CSOSN", "pCredSN", "vCredICMSSN"},
     {{"CSOSN", "101"}, {"pCredSN", "2.0000"}}},
    {"csosn102",
     [](TNFe& N, TNFeXmlWriterOptions&) { NovoSN(N, TpcnCSOSNIcms::csosn102); },
     "ICMS/ICMSSN102",
     {"orig", "CSOSN"},
     {{"orig", "0"}, {"CSOSN", "102"}}},
    {"csosn103-mei",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // CRT becomes MEI after NovoSN, and CSOSN 103 still lands in ICMSSN102, like 300 and 400.
         NovoSN(N, TpcnCSOSNIcms::csosn103);
         N.Emit.CRT = TpcnCRT::crtMEI;
     },
     "ICMS/ICMSSN102",
     {"orig", "CSOSN"},
     {{"CSOSN", "103"}}},
    {"csosn300",
     [](TNFe& N, TNFeXmlWriterOptions&) { NovoSN(N, TpcnCSOSNIcms::csosn300); },
     "ICMS/ICMSSN102",
     {"orig", "CSOSN"},
     {{"CSOSN", "300"}}},
    {"csosn400",
     [](TNFe& N, TNFeXmlWriterOptions&) { NovoSN(N, TpcnCSOSNIcms::csosn400); },
     "ICMS/ICMSSN102",
     {"orig", "CSOSN"},
     {{"CSOSN", "400"}}},
    {"csosn201",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         TICMS& I = NovoSN(N, TpcnCSOSNIcms::csosn201);
         ST(I);
         FCPST(I);
         I.pCredSN = Currency(2);
         I.vCredICMSSN = M(0.2);
     },
     "ICMS/ICMSSN201",
     QStringList{"orig", "CSOSN"} + LinhasST + TrioFCPST + QStringList{"pCredSN", "vCredICMSSN"},
     {{"CSOSN", "201"}}},
    {"csosn202",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // CSOSN 202 and 203 share group ICMSSN202, which carries ST but no credit fields.
         TICMS& I = NovoSN(N, TpcnCSOSNIcms::csosn202);
         ST(I);
         I.pCredSN = Currency(2); // não faz parte do 202
     },
     "ICMS/ICMSSN202",
     QStringList{"orig", "CSOSN"} + LinhasST,
     {{"CSOSN", "202"}}},
    {"csosn203",
     [](TNFe& N, TNFeXmlWriterOptions&) { ST(NovoSN(N, TpcnCSOSNIcms::csosn203)); },
     "ICMS/ICMSSN202",
     QStringList{"orig", "CSOSN"} + LinhasST,
     {{"CSOSN", "203"}}},
    {"csosn500",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // Only vBCEfet is set among the effective values, yet all four effective tags are
         // written.
         TICMS& I = NovoSN(N, TpcnCSOSNIcms::csosn500);
         I.vBCSTRet = Currency(10);
         I.pST = Currency(18);
         I.vICMSSubstituto = M(1.1);
         I.vICMSSTRet = M(1.8);
         I.vBCFCPSTRet = Currency(10);
         I.pFCPSTRet = Currency(2);
         I.vFCPSTRet = M(0.2);
         I.vBCEfet = Currency(10);
     },
     "ICMS/ICMSSN500",
     QStringList{"orig", "CSOSN", "vBCSTRet", "pST", "vICMSSubstituto", "vICMSSTRet", "vBCFCPSTRet",
                 "pFCPSTRet", "vFCPSTRet"} +
         Efetiva,
     {{"vICMSSubstituto", "1.10"}}},
    {"csosn900",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // CSOSN 900 carries own ICMS, ST, FCP-ST and the credit, in that order.
         TICMS& I = NovoSN(N, TpcnCSOSNIcms::csosn900);
         Proprio(I);
         ST(I);
         FCPST(I);
         I.pCredSN = Currency(2);
         I.vCredICMSSN = M(0.2);
     },
     "ICMS/ICMSSN900",
     QStringList{"orig", "CSOSN"} + Proprios + LinhasST + TrioFCPST +
         QStringList{"pCredSN", "vCredICMSSN"},
     {{"CSOSN", "900"}}},
    {"csosn900-so-pICMSST",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // A lone ST rate is not enough for the ST block, so the group keeps only orig and CSOSN.
         NovoSN(N, TpcnCSOSNIcms::csosn900).pICMSST = Currency(18);
     },
     "ICMS/ICMSSN900",
     {"orig", "CSOSN"}},
};

// Single-phase fuel cases, with quantities and ad rem rates in four decimals.
const TCaso CasosCombustivel[] = {
    {"icms02",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // 100 units at an ad rem rate of 1.2571 give 125.71.
         TICMS& I = NovoICMS(N, TpcnCSTIcms::cst02);
         I.qBCMono = Currency(100);
         I.adRemICMS = M(1.2571);
         I.vICMSMono = M(125.71);
     },
     "ICMS/ICMS02",
     {"orig", "CST", "qBCMono", "adRemICMS", "vICMSMono"},
     {{"CST", "02"}, {"qBCMono", "100.0000"}, {"adRemICMS", "1.2571"}}},
    {"icms15-simples",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // The issuer is Simples Nacional, yet the CST still selects ICMS15. The retention is 50 ×
         // 1.2571, which is 62.855, given as 62.86.
         N.Emit.CRT = TpcnCRT::crtSimplesNacional;
         TICMS& I = NovoICMS(N, TpcnCSTIcms::cst15);
         I.qBCMono = Currency(100);
         I.adRemICMS = M(1.2571);
         I.vICMSMono = M(125.71);
         I.qBCMonoReten = Currency(50);
         I.adRemICMSReten = M(1.2571);
         I.vICMSMonoReten = M(62.86);
         I.pRedAdRem = Currency(10);
         I.motRedAdRem = TmotRedAdRem::motOutros;
     },
     "ICMS/ICMS15",
     {"orig", "CST", "qBCMono", "adRemICMS", "vICMSMono", "qBCMonoReten", "adRemICMSReten",
      "vICMSMonoReten", "pRedAdRem", "motRedAdRem"},
     {{"CST", "15"}, {"motRedAdRem", "9"}, {"pRedAdRem", "10.00"}}},
    {"icms53",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // A deferral of 5% on the 125.71 operation ICMS is 6.2855, given as 6.29.
         TICMS& I = NovoICMS(N, TpcnCSTIcms::cst53);
         I.qBCMono = Currency(100);
         I.adRemICMS = M(1.2571);
         I.vICMSMonoOp = M(125.71);
         I.pDif = Currency(5);
         I.vICMSMonoDif = M(6.29);
         I.vICMSMono = M(62.85);
     },
     "ICMS/ICMS53",
     {"orig", "CST", "qBCMono", "adRemICMS", "vICMSMonoOp", "pDif", "vICMSMonoDif", "vICMSMono"},
     {{"pDif", "5.0000"}, {"vICMSMono", "62.85"}}},
    {"icms61",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // CST 61 under a Simples Nacional issuer writes only the retained single-phase trio.
         N.Emit.CRT = TpcnCRT::crtSimplesNacional;
         TICMS& I = NovoICMS(N, TpcnCSTIcms::cst61);
         I.qBCMonoRet = Currency(100);
         I.adRemICMSRet = M(1.2571);
         I.vICMSMonoRet = M(125.71);
     },
     "ICMS/ICMS61",
     {"orig", "CST", "qBCMonoRet", "adRemICMSRet", "vICMSMonoRet"},
     {{"CST", "61"}}},
};

void TributarIPI(TNFe& N, TpcnCstIpi CST)
{
    // Sets only the CST, leaving every other IPI field at its default.
    TIPI& IPI = Item(N).Imposto.IPI;
    IPI.CST = CST;
}

const TCaso CasosOutros[] = {
    {"ipi-aliquota",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // 5% IPI on 10 is 0.50, and imposto gains IPI between ICMS and PIS.
         TIPI& IPI = Item(N).Imposto.IPI;
         IPI.CST = TpcnCstIpi::ipi50;
         IPI.cEnq = QStringLiteral("123");
         IPI.vBC = Currency(10);
         IPI.pIPI = Currency(5);
         IPI.vIPI = M(0.5);
         IPI.clEnq = QStringLiteral("ABCDE"); // só antes do 4.00
     },
     "IPI",
     {"cEnq", "IPITrib"},
     {{"cEnq", "123"}, {"IPITrib/CST", "50"}, {"IPITrib/pIPI", "5.0000"}},
     {"ICMS", "IPI", "PIS", "COFINS"}},
    {"ipi-unidade",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // Rate and unit forms together: the unit pair is written, vBC and pIPI are dropped, and
         // the writer raises the alert below. 2 units × 1.00 give 2.00.
         TIPI& IPI = Item(N).Imposto.IPI;
         IPI.CST = TpcnCstIpi::ipi99;
         IPI.vBC = Currency(10);
         IPI.pIPI = Currency(5);
         IPI.qUnid = Currency(2);
         IPI.vUnid = Currency(1);
         IPI.vIPI = Currency(2);
     },
     "IPI/IPITrib",
     {"CST", "qUnid", "vUnid", "vIPI"},
     {{"qUnid", "2.0000"}, {"vIPI", "2.00"}},
     {},
     {"ID:O07/IPITrib(IPI Tributável) - As TAG <vBC> e <pIPI> não podem ser informadas em "
      "conjunto com as TAG <qUnid> e <vUnid>"}},
    {"ipint",
     [](TNFe& N, TNFeXmlWriterOptions&) { TributarIPI(N, TpcnCstIpi::ipi53); },
     "IPI",
     {"cEnq", "IPINT"},
     {{"cEnq", "999"}, {"IPINT/CST", "53"}}},
    {"ii-importacao",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // An import, with a foreign destination, an entry note and a CFOP starting with 3, plus a
         // DI with one addition. II is written between ICMS and PIS, with the unset vIOF as 0.00.
         N.Ide.idDest = TpcnDestinoOperacao::doExterior;
         N.Ide.tpNF = TpcnTipoNFe::tnEntrada;
         TProd& Prod = Item(N).Prod;
         Prod.CFOP = QStringLiteral("3102");
         TDICollectionItem& DI = Prod.DI.New();
         // O número começa pelo ano do registro, conferido contra o ano corrente.
         DI.nDi = QString::number(QDate::currentDate().year() % 100).rightJustified(2, u'0') +
                  QStringLiteral("1234567890");
         // The DI dates are fixed, while the DI number follows the current year.
         DI.dDi = QDateTime(QDate(2024, 2, 20), QTime(0, 0));
         DI.xLocDesemb = QStringLiteral("SANTOS");
         DI.UFDesemb = QStringLiteral("SP");
         DI.dDesemb = QDateTime(QDate(2024, 2, 22), QTime(0, 0));
         DI.tpViaTransp = TpcnTipoViaTransp::tvMaritima;
         DI.vAFRMM = Currency(25);
         DI.tpIntermedio = TpcnTipoIntermedio::tiContaPropria;
         DI.cExportador = QStringLiteral("EXP01");
         TAdiCollectionItem& Adi = DI.adi.New();
         Adi.nAdicao = 1;
         Adi.nSeqAdi = 1;
         Adi.cFabricante = QStringLiteral("FAB01");
         // The model field is vBc, and the writer emits it as vBC.
         TII& II = Item(N).Imposto.II;
         II.vBc = Currency(10);
         II.vDespAdu = Currency(1);
         II.vII = Currency(2);
     },
     "II",
     {"vBC", "vDespAdu", "vII", "vIOF"},
     {{"vBC", "10.00"}, {"vIOF", "0.00"}},
     {"ICMS", "II", "PIS", "COFINS"}},
    {"ii-cfop-3-sem-valores",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // The CFOP alone is enough for the II group, written with no DI and every II value as
         // zero.
         N.Ide.idDest = TpcnDestinoOperacao::doExterior;
         N.Ide.tpNF = TpcnTipoNFe::tnEntrada;
         Item(N).Prod.CFOP = QStringLiteral("3102");
     },
     "II",
     {"vBC", "vDespAdu", "vII", "vIOF"},
     {{"vII", "0.00"}}},
    {"pis-cofins-aliq",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // 1.65% of 10 is 0.165, given as 0.17, and COFINS at 7% gives 0.70. The COFINS check
         // starts with "/", so it is read from imposto.
         TImposto& I = Item(N).Imposto;
         I.PIS.CST = TpcnCstPis::pis01;
         I.PIS.vBC = Currency(10);
         I.PIS.pPIS = M(1.65);
         I.PIS.vPIS = M(0.17);
         I.COFINS.CST = TpcnCstCofins::cof02;
         I.COFINS.vBC = Currency(10);
         I.COFINS.pCOFINS = Currency(7);
         I.COFINS.vCOFINS = M(0.7);
     },
     "PIS/PISAliq",
     {"CST", "vBC", "pPIS", "vPIS"},
     {{"CST", "01"}, {"pPIS", "1.6500"}, {"/COFINS/COFINSAliq/CST", "02"}}},
    {"pis-cofins-qtde",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // Quantity form: 10 × 0.50 gives PIS 5.00 and 10 × 1.00 gives COFINS 10.00; vAliqProd has
         // four decimals.
         TImposto& I = Item(N).Imposto;
         I.PIS.CST = TpcnCstPis::pis03;
         I.PIS.qBCProd = Currency(10);
         I.PIS.vAliqProd = M(0.5);
         I.PIS.vPIS = Currency(5);
         I.COFINS.CST = TpcnCstCofins::cof03;
         I.COFINS.qBCProd = Currency(10);
         I.COFINS.vAliqProd = Currency(1);
         I.COFINS.vCOFINS = Currency(10);
     },
     "COFINS/COFINSQtde",
     {"CST", "qBCProd", "vAliqProd", "vCOFINS"},
     {{"CST", "03"}, {"vAliqProd", "1.0000"}}},
    {"pis-cofins-nt", [](TNFe&, TNFeXmlWriterOptions&) {}, "PIS/PISNT", {"CST"}, {{"CST", "07"}}},
    {"pis-cofins-outr",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // PIS with both forms keeps the quantity pair and drops vBC and pPIS with an alert.
         // COFINS with only CST 99 is written in the rate form with zeros.
         TImposto& I = Item(N).Imposto;
         I.PIS.CST = TpcnCstPis::pis49;
         I.PIS.qBCProd = Currency(10);
         I.PIS.vAliqProd = M(0.5);
         I.PIS.pPIS = M(1.65);
         I.PIS.vPIS = Currency(5);
         I.COFINS.CST = TpcnCstCofins::cof99;
     },
     "PIS/PISOutr",
     {"CST", "qBCProd", "vAliqProd", "vPIS"},
     {{"CST", "49"},
      {"/COFINS/COFINSOutr/CST", "99"},
      {"/COFINS/COFINSOutr/vBC", "0.00"},
      {"/COFINS/COFINSOutr/pCOFINS", "0.0000"}},
     {},
     {"ID:Q05/PISOutr(Grupo PIS outras operações) - As TAG <vBC> e <pPIS> não podem ser "
      "informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"}},
    {"pisst-cofinsst",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // PISST at 1.65% of 100 is 1.65, and ispPISSTCompoe is written as 1. COFINSST with both
         // forms keeps the quantity pair with an alert, and each ST group follows its own tax in
         // imposto.
         TImposto& I = Item(N).Imposto;
         I.PISST.vBc = Currency(100);
         I.PISST.pPis = M(1.65);
         I.PISST.vPIS = M(1.65);
         I.PISST.indSomaPISST = TIndSomaPISST::ispPISSTCompoe;
         I.COFINSST.vBC = Currency(100);
         I.COFINSST.pCOFINS = Currency(7);
         I.COFINSST.qBCProd = Currency(10);
         I.COFINSST.vAliqProd = Currency(1);
         I.COFINSST.vCOFINS = Currency(10);
     },
     "PISST",
     {"vBC", "pPIS", "vPIS", "indSomaPISST"},
     {{"indSomaPISST", "1"}, {"/COFINSST/qBCProd", "10.0000"}, {"/COFINSST/vCOFINS", "10.00"}},
     {"ICMS", "PIS", "PISST", "COFINS", "COFINSST"},
     {"ID:T01/COFINSST(Grupo de COFINS Substituição Tributária) - As TAG <vBC> e <pCOFINS> não "
      "podem ser informadas em conjunto com as TAG <qBCProd> e <vAliqProd>"}},
    {"issqn-servico",
     [](TNFe& N, TNFeXmlWriterOptions& O) {
         // For this service item ISSQN takes ICMS's place in imposto, so the own ICMS set below is
         // not written. With ValidarListaServicos on, "14.01" is accepted, and the two indicators
         // are written as 1 and 2.
         O.ValidarListaServicos = true;
         TDetCollectionItem& D = Item(N);
         D.Prod.NCM = QStringLiteral("00");
         D.Prod.CFOP = QStringLiteral("5933");
         TImposto& I = D.Imposto;
         Proprio(I.ICMS); // ignorado num item de serviço
         I.ISSQN.vBC = Currency(10);
         I.ISSQN.vAliq = Currency(5);
         I.ISSQN.vISSQN = M(0.5);
         I.ISSQN.cMunFG = 3550308;
         I.ISSQN.cListServ = QStringLiteral("14.01");
         I.ISSQN.indISS = TpcnindISS::iiExigivel;
         I.ISSQN.indIncentivo = TpcnindIncentivo::iiNao;
         I.ISSQN.cServico = QStringLiteral("1401");
     },
     "ISSQN",
     {"vBC", "vAliq", "vISSQN", "cMunFG", "cListServ", "indISS", "cServico", "indIncentivo"},
     {{"cListServ", "14.01"}, {"indISS", "1"}, {"indIncentivo", "2"}, {"vAliq", "5.0000"}},
     {"ISSQN", "PIS", "COFINS"}},
    {"icmsufdest",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // Interstate sale to a final consumer: 18% less the 12% interstate rate leaves 6% of 10,
         // which is 0.60, all to the destination at a 100% share. vICMSUFRemet is written as 0.00,
         // and ICMSUFDest follows COFINS.
         N.Ide.idDest = TpcnDestinoOperacao::doInterestadual;
         N.Ide.indFinal = TpcnConsumidorFinal::cfConsumidorFinal;
         Item(N).Prod.CFOP = QStringLiteral("6108");
         TICMSUFDest& U = Item(N).Imposto.ICMSUFDest;
         U.vBCUFDest = Currency(10);
         U.vBCFCPUFDest = Currency(10);
         U.pFCPUFDest = Currency(2);
         U.pICMSUFDest = Currency(18);
         U.pICMSInter = Currency(12);
         U.pICMSInterPart = Currency(100);
         U.vFCPUFDest = M(0.2);
         U.vICMSUFDest = M(0.6);
     },
     "ICMSUFDest",
     {"vBCUFDest", "vBCFCPUFDest", "pFCPUFDest", "pICMSUFDest", "pICMSInter", "pICMSInterPart",
      "vFCPUFDest", "vICMSUFDest", "vICMSUFRemet"},
     {{"pICMSInter", "12.00"}, {"pICMSInterPart", "100.0000"}, {"vICMSUFRemet", "0.00"}},
     {"ICMS", "PIS", "COFINS", "ICMSUFDest"}},
};

INSTANTIATE_TEST_SUITE_P(Simples, TesteEscritaImpostos, ::testing::ValuesIn(CasosSimples),
                         NomeDoCaso);
INSTANTIATE_TEST_SUITE_P(Combustivel, TesteEscritaImpostos, ::testing::ValuesIn(CasosCombustivel),
                         NomeDoCaso);
INSTANTIATE_TEST_SUITE_P(Outros, TesteEscritaImpostos, ::testing::ValuesIn(CasosOutros),
                         NomeDoCaso);

// Sets cBenef and adds Quantidade credits coded SPCP0001, SPCP0002 and so on through the
// zero-padded arg; each is 2.5% of 10, which is 0.25. More than four draw the I05g alert, as the
// alert test checks.
void CreditosPresumidos(TNFe& N, int Quantidade)
{
    TProd& Prod = Item(N).Prod;
    Prod.cBenef = QStringLiteral("SP123456");
    for (int I = 1; I <= Quantidade; ++I) {
        TCredPresumidoCollectionItem& C = Prod.CredPresumido.New();
        C.cCredPresumido = QStringLiteral("SPCP%1").arg(I, 4, 10, QLatin1Char('0'));
        C.pCredPresumido = 2.5;
        C.vCredPresumido = 0.25;
    }
}

// Groups that sit under det rather than imposto, hence the "../" paths.
const TCaso CasosItem[] = {
    {"impostodevol",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // A return note: impostoDevol carries the 100% returned share and the returned IPI under
         // its own IPI child.
         N.Ide.finNFe = TpcnFinalidadeNFe::fnDevolucao;
         TDetCollectionItem& D = Item(N);
         D.pDevol = Currency(100);
         D.vIPIDevol = M(1.5);
         D.infAdProd = QStringLiteral("DEVOLUCAO");
     },
     "../impostoDevol",
     {"pDevol", "IPI"},
     {{"pDevol", "100.00"}, {"IPI/vIPIDevol", "1.50"}}},
    {"gcred",
     [](TNFe& N, TNFeXmlWriterOptions&) { CreditosPresumidos(N, 2); },
     "../prod/gCred",
     {"cCredPresumido", "pCredPresumido", "vCredPresumido"},
     {{"cCredPresumido", "SPCP0001"}, {"pCredPresumido", "2.5000"}, {"vCredPresumido", "0.25"}}},
    {"obsitem",
     [](TNFe& N, TNFeXmlWriterOptions&) {
         // With both observations filled, obsItem gets obsCont then obsFisco, each with xCampo as
         // an attribute and xTexto as a child.
         TDetCollectionItem& D = Item(N);
         D.obsCont.xCampo = QStringLiteral("Lote");
         D.obsCont.xTexto = QStringLiteral("L-2024-03");
         D.obsFisco.xCampo = QStringLiteral("Processo");
         D.obsFisco.xTexto = QStringLiteral("12345");
     },
     "../obsItem",
     {"obsCont", "obsFisco"},
     {{"obsCont/xTexto", "L-2024-03"}, {"obsFisco/xTexto", "12345"}}},
};

INSTANTIATE_TEST_SUITE_P(Item, TesteEscritaImpostos, ::testing::ValuesIn(CasosItem), NomeDoCaso);

/// Uma NF-e gerada sem assinar (para as variantes que o schema não aceita ou que são de outro
/// leiaute), com o documento lido de volta e os alertas.
struct TGerada
{
    // Generates without signing or validating, for variants the schema rejects or older layouts;
    // the alerts are joined into one text for contains checks. Filhos and Texto prepend the
    // imposto path, so callers pass "/ICMS/ICMS60", or an empty path for imposto itself. Each call
    // reparses Xml.
    TGerada(const std::function<void(TNFe&, TNFeXmlWriterOptions&)>& Preparar, bool NFCe = false)
    {
        if (NFCe)
            PreencherNFCe(N.Nota, 1);
        else
            PreencherNFe(N.Nota, 1);
        Preparar(N.Nota, N.Escritor.Opcoes());
        Xml = N.Gerar();
        Alertas = N.Alertas().join(QLatin1Char('\n'));
    }
    QStringList Filhos(const QString& Caminho) const
    {
        return TXmlLido(Xml).Filhos(Imposto + Caminho);
    }
    QString Texto(const QString& Caminho) const { return TXmlLido(Xml).Texto(Imposto + Caminho); }

    // Kept so a test can read the model after generation or call Gerar again.
    TNota N;
    QByteArray Xml;
    QString Alertas;
};

TEST(TesteEscritaImpostosRegras, NFCeSemIPIEPISSoQuandoHaValorOuSituacao)
{
    // On an NFC-e the IPI set below is not written, and PIS and COFINS with a rate CST but no
    // values are left out, so imposto holds only ICMS. CST 07 still gives PISNT, and CST 99 gives
    // PISOutr in the rate form with zeros.
    const auto Preparar = [](TpcnCstPis CST) {
        return [CST](TNFe& N, TNFeXmlWriterOptions&) {
            TImposto& I = Item(N).Imposto;
            I.IPI.CST = TpcnCstIpi::ipi50;
            I.IPI.vBC = Currency(10);
            I.IPI.pIPI = Currency(5);
            I.PIS.CST = CST;
            I.COFINS.CST = TpcnCstCofins::cof01;
        };
    };
    const TGerada Aliquota(Preparar(TpcnCstPis::pis01), true);
    EXPECT_EQ(Aliquota.Filhos(QString()), QStringList({"ICMS"}));
    const TGerada NaoTributado(Preparar(TpcnCstPis::pis07), true);
    EXPECT_EQ(NaoTributado.Filhos(QStringLiteral("/PIS")), QStringList({"PISNT"}));
    const TGerada Outras(Preparar(TpcnCstPis::pis99), true);
    EXPECT_EQ(Outras.Filhos(QStringLiteral("/PIS/PISOutr")),
              QStringList({"CST", "vBC", "pPIS", "vPIS"}));
    EXPECT_EQ(Outras.Texto(QStringLiteral("/PIS/PISOutr/vPIS")), QStringLiteral("0.00"));
}

TEST(TesteEscritaImpostosRegras, IPIIntocadoOuNaoTributadoComAOpcaoDesligada)
{
    // Untouched IPI gives no group and leaves cEnq empty. A cEnq alone is enough for IPITrib in
    // the rate form, and with GerarTagIPIparaNaoTributado off, CST 53 gives no IPI at all.
    const TGerada Intocado([](TNFe&, TNFeXmlWriterOptions&) {});
    EXPECT_FALSE(Intocado.Filhos(QString()).contains(QStringLiteral("IPI")));
    EXPECT_TRUE(Intocado.N.Nota.Det.Items(0).Imposto.IPI.cEnq.isEmpty());

    const TGerada SoEnquadramento(
        [](TNFe& N, TNFeXmlWriterOptions&) { Item(N).Imposto.IPI.cEnq = QStringLiteral("123"); });
    EXPECT_EQ(SoEnquadramento.Filhos(QStringLiteral("/IPI/IPITrib")),
              QStringList({"CST", "vBC", "pIPI", "vIPI"}));

    const TGerada SemNaoTributado([](TNFe& N, TNFeXmlWriterOptions& O) {
        O.GerarTagIPIparaNaoTributado = false;
        Item(N).Imposto.IPI.CST = TpcnCstIpi::ipi53;
    });
    EXPECT_FALSE(SemNaoTributado.Filhos(QString()).contains(QStringLiteral("IPI")));

    // cEnq "999" volta ao modelo e uma segunda geração dá o mesmo texto.
    TGerada NaoTributado(
        [](TNFe& N, TNFeXmlWriterOptions&) { Item(N).Imposto.IPI.CST = TpcnCstIpi::ipi53; });
    EXPECT_EQ(NaoTributado.N.Nota.Det.Items(0).Imposto.IPI.cEnq, QStringLiteral("999"));
    EXPECT_EQ(NaoTributado.N.Gerar(), NaoTributado.Xml);
}

TEST(TesteEscritaImpostosRegras, LeiautesAnteriores)
{
    // In 3.10 pFCP is dropped from ICMS00 and clEnq is written. ICMSUFDest has eight children, one
    // fewer than in the 4.00 icmsufdest case.
    const TGerada V310([](TNFe& N, TNFeXmlWriterOptions&) {
        N.infNFe.Versao = 3.10;
        TImposto& I = Item(N).Imposto;
        I.ICMS.pFCP = Currency(2);
        I.IPI.CST = TpcnCstIpi::ipi50;
        I.IPI.clEnq = QStringLiteral("ABCDE");
        I.IPI.cEnq = QStringLiteral("999");
        I.ICMSUFDest.pICMSInterPart = Currency(100);
        I.ICMSUFDest.vBCFCPUFDest = Currency(10);
    });
    EXPECT_EQ(V310.Filhos(QStringLiteral("/ICMS/ICMS00")),
              QStringList({"orig", "CST", "modBC", "vBC", "pICMS", "vICMS"}));
    EXPECT_EQ(V310.Texto(QStringLiteral("/IPI/clEnq")), QStringLiteral("ABCDE"));
    EXPECT_EQ(V310.Filhos(QStringLiteral("/ICMSUFDest")).size(), 8);

    // Antes do 3.10 o ICMS40 escreve vICMS e o motivo com um caractere (o de dois dá alerta).
    const TGerada V300([](TNFe& N, TNFeXmlWriterOptions&) {
        N.infNFe.Versao = 3.00;
        TICMS& I = NovoICMS(N, TpcnCSTIcms::cst40);
        I.vICMS = Currency(5);
        I.vICMSDeson = Currency(5);
        I.motDesICMS = TpcnMotivoDesoneracaoICMS::mdiSolicitadoFisco;
    });
    EXPECT_EQ(V300.Filhos(QStringLiteral("/ICMS/ICMS40")),
              QStringList({"orig", "CST", "vICMS", "motDesICMS"}));
    EXPECT_TRUE(V300.Alertas.contains(QStringLiteral(
        "ID:N28/motDesICMS(Motivo da desoneração do ICMS) - Tamanho maior que o máximo permitido")))
        << V300.Alertas.toStdString();

    // Repasse de ST antes do 4.00: grupo ICMS60 com o corpo do ICMSST.
    const TGerada Repasse([](TNFe& N, TNFeXmlWriterOptions&) {
        N.infNFe.Versao = 3.10;
        NovoICMS(N, TpcnCSTIcms::cstRep60);
    });
    EXPECT_EQ(Repasse.Filhos(QStringLiteral("/ICMS/ICMS60")),
              QStringList({"orig", "CST", "vBCSTRet", "vICMSSTRet", "vBCSTDest", "vICMSSTDest"}));

    // Serviço num 2.00: sem IPI, cListServ de 3 a 4 e cSitTrib, nada a partir de vDeducao.
    const TGerada V200([](TNFe& N, TNFeXmlWriterOptions&) {
        // Here cSitTrib NORMAL is written as N, and the unset vAliq is written as 0.00.
        N.infNFe.Versao = 2.00;
        TISSQN& S = Item(N).Imposto.ISSQN;
        S.cSitTrib = TpcnISSQNcSitTrib::ISSQNcSitTribNORMAL;
        S.vBC = Currency(10);
        S.cMunFG = 3550308;
        S.cListServ = QStringLiteral("1401");
        S.vDeducao = Currency(1);
        Item(N).Imposto.IPI.cEnq = QStringLiteral("999");
    });
    EXPECT_EQ(V200.Filhos(QString()), QStringList({"ISSQN", "PIS", "COFINS"}));
    EXPECT_EQ(V200.Filhos(QStringLiteral("/ISSQN")),
              QStringList({"vBC", "vAliq", "vISSQN", "cMunFG", "cListServ", "cSitTrib"}));
    EXPECT_EQ(V200.Texto(QStringLiteral("/ISSQN/cSitTrib")), QStringLiteral("N"));
    EXPECT_EQ(V200.Texto(QStringLiteral("/ISSQN/vAliq")), QStringLiteral("0.00"));

    // O indicador de soma do PISST só entra a partir do 4.00.
    const TGerada PISST310([](TNFe& N, TNFeXmlWriterOptions&) {
        N.infNFe.Versao = 3.10;
        TPISST& P = Item(N).Imposto.PISST;
        P.vBc = Currency(100);
        P.pPis = M(1.65);
        P.vPIS = M(1.65);
        P.indSomaPISST = TIndSomaPISST::ispPISSTCompoe;
    });
    EXPECT_EQ(PISST310.Filhos(QStringLiteral("/PISST")), QStringList({"vBC", "pPIS", "vPIS"}));

    // Com cListServ e sem cSitTrib, um 3.00 fica no ramo do ICMS.
    const TGerada Lista300([](TNFe& N, TNFeXmlWriterOptions&) {
        N.infNFe.Versao = 3.00;
        Item(N).Imposto.ISSQN.cListServ = QStringLiteral("1401");
    });
    EXPECT_EQ(Lista300.Filhos(QString()).first(), QStringLiteral("ICMS"));
}

TEST(TesteEscritaImpostosRegras, Tag938SoNoAmbientePedido)
{
    // Returns a preparer for the given environment. 938 is requested only for homologation, so the
    // retained-ST tags appear there and not in production.
    const auto Preparar = [](TpcnTipoAmbiente Ambiente) {
        return [Ambiente](TNFe& N, TNFeXmlWriterOptions& O) {
            N.Ide.tpAmb = Ambiente;
            NovoICMS(N, TpcnCSTIcms::cst60);
            O.ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtSomenteHomologacao;
        };
    };
    const TGerada Homologacao(Preparar(TpcnTipoAmbiente::taHomologacao));
    EXPECT_EQ(Homologacao.Filhos(QStringLiteral("/ICMS/ICMS60")),
              QStringList({"orig", "CST", "vBCSTRet", "pST", "vICMSSubstituto", "vICMSSTRet"}));
    const TGerada Producao(Preparar(TpcnTipoAmbiente::taProducao));
    EXPECT_EQ(Producao.Filhos(QStringLiteral("/ICMS/ICMS60")), QStringList({"orig", "CST"}));
}

TEST(TesteEscritaImpostosRegras, GruposSemCorpoEServicoSemValores)
{
    // CST 45 uses the generic ICMS child with orig and CST only, even with own values set.
    const TGerada CST45(
        [](TNFe& N, TNFeXmlWriterOptions&) { Proprio(NovoICMS(N, TpcnCSTIcms::cst45)); });
    EXPECT_EQ(CST45.Filhos(QStringLiteral("/ICMS")), QStringList({"ICMS"}));
    EXPECT_EQ(CST45.Filhos(QStringLiteral("/ICMS/ICMS")), QStringList({"orig", "CST"}));
    EXPECT_EQ(CST45.Texto(QStringLiteral("/ICMS/ICMS/CST")), QStringLiteral("45"));

    const TGerada Vazio(
        [](TNFe& N, TNFeXmlWriterOptions&) { NovoSN(N, TpcnCSOSNIcms::csosnVazio); });
    EXPECT_EQ(Vazio.Filhos(QStringLiteral("/ICMS/ICMSSN")), QStringList({"orig", "CSOSN"}));
    EXPECT_TRUE(Vazio.Alertas.contains(QStringLiteral("ID:N12a/CSOSN")));

    // Serviço sem nenhum valor: nem ICMS nem ISSQN.
    const TGerada Servico([](TNFe& N, TNFeXmlWriterOptions&) {
        Item(N).Imposto.ISSQN.cSitTrib = TpcnISSQNcSitTrib::ISSQNcSitTribISENTA;
    });
    EXPECT_EQ(Servico.Filhos(QString()), QStringList({"PIS", "COFINS"}));

    // PISST só com o valor não é escrito.
    const TGerada SoValor(
        [](TNFe& N, TNFeXmlWriterOptions&) { Item(N).Imposto.PISST.vPIS = Currency(1); });
    EXPECT_FALSE(SoValor.Filhos(QString()).contains(QStringLiteral("PISST")));
}

TEST(TesteEscritaImpostosRegras, AlertasDoISSQNDoCreditoEDasObservacoes)
{
    // Invalid values are still written as given. The municipality stays 3550309 with a U05 alert,
    // and ValidarListaServicos makes the list code get checked too.
    const TGerada Servico([](TNFe& N, TNFeXmlWriterOptions& O) {
        O.ValidarListaServicos = true;
        TISSQN& S = Item(N).Imposto.ISSQN;
        S.vBC = Currency(10);
        S.cMunFG = 3550309; // dígito verificador errado
        S.cListServ = QStringLiteral("99.99");
    });
    EXPECT_EQ(Servico.Texto(QStringLiteral("/ISSQN/cMunFG")), QStringLiteral("3550309"));
    EXPECT_TRUE(Servico.Alertas.contains(
        QStringLiteral("ID:U05/cMunFG(Código do Município FG) - Conteúdo inválido.")))
        << Servico.Alertas.toStdString();
    EXPECT_TRUE(Servico.Alertas.contains(
        QStringLiteral("ID:U06/cListServ(Lista Prestação de Serviços) - Conteúdo inválido.")));

    // Cinco créditos: todos escritos, um alerta, e o schema recusa.
    TGerada Cinco([](TNFe& N, TNFeXmlWriterOptions&) { CreditosPresumidos(N, 5); });
    EXPECT_EQ(
        TXmlLido(Cinco.Xml).Quantos(QStringLiteral("NFe/infNFe/det/prod"), QStringLiteral("gCred")),
        5);
    // A single I05g alert covers all five credits; with four there is none.
    EXPECT_EQ(Cinco.Alertas.count(QStringLiteral("ID:I05g/gCred")), 1);
    EXPECT_TRUE(Cinco.Alertas.contains(
        QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo 4.")));
    // The signed five-credit text fails schema validation, which GerarAssinarValidar would have
    // reported as the error.
    EXPECT_FALSE(ErroSchema(Assinar(Cinco.Xml)).isEmpty());
    const TGerada Quatro([](TNFe& N, TNFeXmlWriterOptions&) { CreditosPresumidos(N, 4); });
    EXPECT_FALSE(Quatro.Alertas.contains(QStringLiteral("I05g")));

    // xCampo com brancos vai como está; vazio gera alerta; obsFisco sem texto fica de fora.
    const TGerada Observacoes([](TNFe& N, TNFeXmlWriterOptions&) {
        TDetCollectionItem& D = Item(N);
        D.obsCont.xCampo = QString();
        D.obsCont.xTexto = QStringLiteral("TEXTO");
        D.obsFisco.xCampo = QStringLiteral("Campo");
    });
    // An empty xCampo is still written as an empty attribute, with the VA03 alert, and obsFisco
    // with a field name but no text is left out of obsItem.
    const TXmlLido Lido(Observacoes.Xml);
    EXPECT_EQ(Lido.Filhos(QStringLiteral("NFe/infNFe/det/obsItem")), QStringList({"obsCont"}));
    EXPECT_EQ(
        Lido.Atributo(QStringLiteral("NFe/infNFe/det/obsItem/obsCont"), QStringLiteral("xCampo")),
        QString());
    EXPECT_TRUE(Observacoes.Alertas.contains(
        QStringLiteral("ID:VA03/xCampo(Identificação do Campo) - Nenhum valor informado.")))
        << Observacoes.Alertas.toStdString();
    // Blank padding in xCampo raises no alert and survives in the raw text.
    const TGerada ComBrancos([](TNFe& N, TNFeXmlWriterOptions&) {
        Item(N).obsCont.xCampo = QStringLiteral("  Lote  ");
        Item(N).obsCont.xTexto = QStringLiteral("L1");
    });
    // O leitor apara os atributos: confere no texto.
    EXPECT_TRUE(ComBrancos.Xml.contains("<obsCont xCampo=\"  Lote  \">"))
        << ComBrancos.Xml.toStdString();
    EXPECT_FALSE(ComBrancos.Alertas.contains(QStringLiteral("VA03")));
}

} // namespace
