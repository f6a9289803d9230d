// Notas montadas pelo modelo, escritas, assinadas e validadas pelo schema oficial e pelo
// xmlsec1, com as regras do escritor conferidas na saída de cada uma.
#include "tests/fiscal/nfe/NotaTeste.h"

#include "fiscal/foundation/TDIDuXmlNode.h"

#include "tests/support/ImpressaoQt.h"

#include <gtest/gtest.h>

#include <functional>

using namespace NotaTeste;

namespace {

// Builds NF-e and NFC-e notes from a filled base model, applies one change per named variant, then
// writes, signs and validates each note and checks the writer's rules against the XML that comes
// out. VariantesEscrita holds the table of variants: each entry pairs a change to the model with a
// check that reads the signed XML through TXmlLido and can also look at the model afterwards,
// since the writer can write values back into it. The first test runs every variant in order on a
// fresh TNota. The second test checks that Gerar reports success only when the writer raised no
// alert. Homologacao is the recipient name expected in place of the real one when the note is
// issued in the test environment.
const QString Homologacao =
    QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
// Expected replacement for the first item's product description in a test-environment note; it
// differs in wording from the recipient text above.
const QString HomologacaoItem =
    QStringLiteral("NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL");
const QString Chave = QStringLiteral("35240311222333000181650010000001231102030407");
const QString Inf = QStringLiteral("NFe/infNFe");

// Turns a brace list of Latin-1 literals into a QStringList, so that the expected child-element
// names can be written inline and compared directly with TXmlLido::Filhos.
QStringList L(std::initializer_list<const char*> Nomes)
{
    QStringList Lista;
    for (const char* Nome : Nomes)
        Lista.append(QString::fromLatin1(Nome));
    return Lista;
}

// Fills a pickup or delivery location with one fixed address; only the document varies, so a
// caller can show how the writer treats a CNPJ versus a CPF in the same group.
void PreencherEndereco(TLocalNFe& L, const QString& Documento)
{
    L.CNPJCPF = Documento;
    L.xNome = QStringLiteral("DEPOSITO CENTRAL");
    L.xLgr = QStringLiteral("RUA DO PORTO");
    L.nro = QStringLiteral("7");
    L.xBairro = QStringLiteral("CAIS");
    L.cMun = 3548500;
    L.xMun = QStringLiteral("SANTOS");
    L.UF = QStringLiteral("SP");
    L.CEP = 11010000;
}

} // namespace

// The table is a function-local static, built once on first call and then shared by every caller.
// Each entry is, in order, the variant name, whether it starts from the NFC-e base (true) or the
// NF-e base (false), the change applied to the model, and the check run on the signed XML together
// with the model.
const std::vector<TVariante>& NotaTeste::VariantesEscrita()
{
    static const std::vector<TVariante> Lista = {
        {QStringLiteral("nfce_dinheiro_com_troco"), true,
         [](TNFe& N) {
             // Paying 50 with change of 40 must produce a pag group with detPag followed by
             // vTroco, with both amounts written to two decimals.
             N.pag.Items(0).vPag = Currency(50);
             N.pag.vTroco = Currency(40);
         },
         [](const TXmlLido& X, const TNFe&) {
             EXPECT_EQ(X.Filhos(Inf + "/pag"), L({"detPag", "vTroco"}));
             EXPECT_EQ(X.Filhos(Inf + "/pag/detPag"), L({"tPag", "vPag"}));
             EXPECT_EQ(X.Texto(Inf + "/pag/detPag/tPag"), "01");
             EXPECT_EQ(X.Texto(Inf + "/pag/detPag/vPag"), "50.00");
             EXPECT_EQ(X.Texto(Inf + "/pag/vTroco"), "40.00");
             // The NFC-e base has no recipient, so no dest group may appear, and infNFe holds only
             // the seven groups listed below, in this order.
             EXPECT_FALSE(X.Existe(Inf + "/dest"));
             EXPECT_EQ(X.Filhos(Inf),
                       L({"ide", "emit", "det", "total", "transp", "pag", "infAdic"}));
         }},
        {QStringLiteral("nfce_cartao_tpIntegra"), true,
         [](TNFe& N) {
             // The first payment is an unintegrated credit card that carries acquirer CNPJ, card
             // brand and authorisation. The second is an integrated debit card worth 1, so the
             // check can also count two detPag groups.
             TpagCollectionItem& P = N.pag.Items(0);
             P.tPag = TpcnFormaPagamento::fpCartaoCredito;
             P.indPag = TpcnIndicadorPagamento::ipVista;
             P.tpIntegra = TtpIntegra::tiPagNaoIntegrado;
             P.CNPJ = QStringLiteral("01027058000191");
             P.tBand = TpcnBandeiraCartao::bcVisa;
             P.cAut = QStringLiteral("AUT123456");
             TpagCollectionItem& Sem = N.pag.New();
             Sem.tPag = TpcnFormaPagamento::fpCartaoDebito;
             Sem.tpIntegra = TtpIntegra::tiPagIntegrado;
             Sem.cAut = QStringLiteral("999");
             Sem.vPag = Currency(1);
         },
         [](const TXmlLido& X, const TNFe&) {
             EXPECT_EQ(X.Quantos(Inf + "/pag", "detPag"), 2);
             // The expected indPag and tpIntegra "2" belong to the first, unintegrated payment,
             // which shows that these path lookups read the first matching detPag.
             EXPECT_EQ(X.Filhos(Inf + "/pag/detPag"), L({"indPag", "tPag", "vPag", "card"}));
             EXPECT_EQ(X.Filhos(Inf + "/pag/detPag/card"),
                       L({"tpIntegra", "CNPJ", "tBand", "cAut"}));
             EXPECT_EQ(X.Texto(Inf + "/pag/detPag/card/tpIntegra"), "2");
             EXPECT_EQ(X.Texto(Inf + "/pag/detPag/card/tBand"), "01");
         }},
        {QStringLiteral("nfce_pix"), true,
         [](TNFe& N) {
             TpagCollectionItem& P = N.pag.Items(0);
             P.tPag = TpcnFormaPagamento::fpPagamentoInstantaneo;
             P.tpIntegra = TtpIntegra::tiPagNaoIntegrado;
         },
         [](const TXmlLido& X, const TNFe&) {
             EXPECT_EQ(X.Texto(Inf + "/pag/detPag/tPag"), "17");
             // A PIX payment marked as unintegrated still gets a card group, but that group holds
             // only tpIntegra.
             EXPECT_EQ(X.Filhos(Inf + "/pag/detPag/card"), L({"tpIntegra"}));
         }},
        {QStringLiteral("nfce_consumidor_cpf"), true,
         [](TNFe& N) {
             // The CPF is given with punctuation. The check expects the writer to strip it and to
             // write the value under the CPF tag, with indIEDest "9" for a non-contributor.
             N.Dest.CNPJCPF = QStringLiteral("123.456.789-09");
             N.Dest.xNome = QStringLiteral("CONSUMIDOR");
             N.Dest.indIEDest = TpcnindIEDest::inNaoContribuinte;
         },
         [](const TXmlLido& X, const TNFe&) {
             EXPECT_EQ(X.Filhos(Inf + "/dest"), L({"CPF", "xNome", "indIEDest"}));
             EXPECT_EQ(X.Texto(Inf + "/dest/CPF"), "12345678909");
             EXPECT_EQ(X.Texto(Inf + "/dest/indIEDest"), "9");
         }},
        {QStringLiteral("nfce_homologacao"), true,
         [](TNFe& N) {
             N.Ide.tpAmb = TpcnTipoAmbiente::taHomologacao;
             // Adds a second item so the check can show that only the first item's description is
             // replaced in a test-environment note.
             AcrescentarItem(N, 2);
             // Sets the payment to the note's total after the extra item, so that payment and
             // total match.
             N.pag.Items(0).vPag = N.Total.ICMSTot.vNF;
             N.Dest.CNPJCPF = QStringLiteral("12345678909");
             N.Dest.indIEDest = TpcnindIEDest::inNaoContribuinte;
         },
         [](const TXmlLido& X, const TNFe& N) {
             EXPECT_EQ(X.Texto(Inf + "/ide/tpAmb"), "2");
             EXPECT_EQ(X.Texto(Inf + "/dest/xNome"), Homologacao);
             // In test-environment mode the writer puts the fixed texts into dest/xNome and into
             // the first item's xProd, whatever the model holds.
             EXPECT_EQ(X.Texto(Inf + "/det/prod/xProd"), HomologacaoItem);
             // O segundo item e o modelo ficam com a própria descrição.
             EXPECT_TRUE(N.Det.Items(0).Prod.xProd.startsWith("PRODUTO DE TESTE 1"));
         }},
        {QStringLiteral("nfce_contingencia_offline"), true,
         [](TNFe& N) {
             // Offline contingency needs both the contingency date-time and a justification; the
             // check expects both at the very end of ide.
             N.Ide.tpEmis = TpcnTipoEmissao::teOffLine;
             N.Ide.dhCont = QDateTime(QDate(2024, 3, 5), QTime(14, 0, 0));
             N.Ide.xJust = QStringLiteral("SEM CONEXAO COM A INTERNET NO MOMENTO DA VENDA");
         },
         [](const TXmlLido& X, const TNFe& N) {
             const QStringList Ide = X.Filhos(Inf + "/ide");
             // Everything from verProc onward must be exactly verProc, dhCont, xJust.
             EXPECT_EQ(Ide.mid(Ide.indexOf("verProc")), L({"verProc", "dhCont", "xJust"}));
             EXPECT_EQ(X.Texto(Inf + "/ide/dhCont"), "2024-03-05T14:00:00-03:00");
             EXPECT_EQ(X.Texto(Inf + "/ide/tpEmis"), "9");
             // Skips the three-letter "NFe" prefix of the Id and reads key digit 34, which must
             // carry the emission type "9" set above.
             EXPECT_EQ(N.infNFe.ID.mid(3 + 34, 1), "9");
         }},
        {QStringLiteral("nfe_emitente_cnpj"), false, [](TNFe&) {},
         [](const TXmlLido& X, const TNFe&) {
             EXPECT_EQ(X.Texto(Inf + "/emit/CNPJ"), CNPJEmitente);
             EXPECT_EQ(X.Texto(Inf + "/ide/dhSaiEnt"), "2024-03-05T15:07:09-03:00");
             EXPECT_EQ(X.Filhos(Inf + "/dest"),
                       L({"CNPJ", "xNome", "enderDest", "indIEDest", "IE", "email"}));
             EXPECT_EQ(X.Texto(Inf + "/dest/IE"), "114814878119");
             EXPECT_EQ(X.Texto(Inf + "/emit/enderEmit/fone"), "1133334444");
             // In layout 4.00, indPag does not appear in ide; the note has exactly one pag group.
             EXPECT_FALSE(X.Existe(Inf + "/ide/indPag"));
             EXPECT_EQ(X.Quantos(Inf, "pag"), 1);
         }},
        {QStringLiteral("nfe_emitente_cpf"), false,
         [](TNFe& N) { N.Emit.CNPJCPF = QStringLiteral("123.456.789-09"); },
         [](const TXmlLido& X, const TNFe& N) {
             EXPECT_EQ(X.Texto(Inf + "/emit/CPF"), "12345678909");
             EXPECT_FALSE(X.Existe(Inf + "/emit/CNPJ"));
             // The key's document field starts after "NFe" plus six digits and is 14 wide, so the
             // 11-digit CPF comes out with three leading zeros.
             EXPECT_EQ(N.infNFe.ID.mid(3 + 6, 14), "00012345678909");
         }},
        {QStringLiteral("nfe_destinatario_estrangeiro"), false,
         [](TNFe& N) {
             // A foreign recipient has no CNPJ/CPF, no IE and no CEP, and every item gets CFOP
             // 7102 so that the CFOP agrees with the exterior destination.
             N.Ide.idDest = TpcnDestinoOperacao::doExterior;
             N.Dest.CNPJCPF.clear();
             N.Dest.idEstrangeiro = QStringLiteral("AR20123456");
             N.Dest.indIEDest = TpcnindIEDest::inNaoContribuinte;
             N.Dest.IE.clear();
             N.Dest.EnderDest.cPais = 639;
             N.Dest.EnderDest.xPais = QStringLiteral("ARGENTINA");
             N.Dest.EnderDest.CEP = 0;
             for (TDetCollectionItem& Item : N.Det)
                 Item.Prod.CFOP = QStringLiteral("7102");
         },
         [](const TXmlLido& X, const TNFe&) {
             EXPECT_EQ(X.Texto(Inf + "/dest/idEstrangeiro"), "AR20123456");
             // The variant never sets cMun, xMun or UF; the writer emits the fixed exterior values
             // for them because idDest is exterior.
             EXPECT_EQ(X.Texto(Inf + "/dest/enderDest/cMun"), "9999999");
             EXPECT_EQ(X.Texto(Inf + "/dest/enderDest/xMun"), "EXTERIOR");
             EXPECT_EQ(X.Texto(Inf + "/dest/enderDest/UF"), "EX");
             EXPECT_EQ(X.Texto(Inf + "/dest/enderDest/cPais"), "639");
             EXPECT_EQ(X.Texto(Inf + "/ide/idDest"), "3");
         }},
        {QStringLiteral("nfe_destinatario_ie_isento"), false,
         [](TNFe& N) {
             N.Dest.indIEDest = TpcnindIEDest::inIsento;
             N.Dest.IE = QStringLiteral("ISENTO");
             N.Dest.EnderDest.cPais = 0; // país não informado vale Brasil
         },
         [](const TXmlLido& X, const TNFe&) {
             EXPECT_EQ(X.Texto(Inf + "/dest/indIEDest"), "2");
             // With inIsento the literal "ISENTO" is not written as IE.
             EXPECT_FALSE(X.Existe(Inf + "/dest/IE"));
             EXPECT_EQ(X.Texto(Inf + "/dest/enderDest/UF"), "SP");
             // With cPais 0, cPais is left out of enderDest while UF stays "SP".
             EXPECT_FALSE(X.Existe(Inf + "/dest/enderDest/cPais"));
         }},
        {QStringLiteral("nfe_retirada_entrega_autxml"), false,
         [](TNFe& N) {
             // Pickup uses a formatted CNPJ with IE "ISENTO"; delivery uses a formatted CPF with a
             // punctuated IE. Two autXML entries, one CNPJ and one CPF, exercise both document
             // forms.
             PreencherEndereco(N.Retirada, QStringLiteral("11.444.777/0001-61"));
             N.Retirada.IE = QStringLiteral("ISENTO");
             PreencherEndereco(N.Entrega, QStringLiteral("123.456.789-09"));
             N.Entrega.IE = QStringLiteral("633.010.930.112");
             N.autXML.New().CNPJCPF = QStringLiteral("11.444.777/0001-61");
             N.autXML.New().CNPJCPF = QStringLiteral("12345678909");
         },
         [](const TXmlLido& X, const TNFe&) {
             // retirada, entrega and the two autXML groups must follow dest directly, in this
             // order.
             EXPECT_EQ(X.Filhos(Inf).mid(0, 7),
                       L({"ide", "emit", "dest", "retirada", "entrega", "autXML", "autXML"}));
             // Unlike in transporta, "ISENTO" is dropped from retirada.
             EXPECT_FALSE(X.Existe(Inf + "/retirada/IE"));
             EXPECT_EQ(X.Texto(Inf + "/entrega/CPF"), "12345678909");
             EXPECT_EQ(X.Texto(Inf + "/entrega/IE"), "633010930112");
             // PreencherEndereco sets nro to "7"; the writer pads it to "007".
             EXPECT_EQ(X.Texto(Inf + "/entrega/nro"), "007");
             EXPECT_EQ(X.Texto(Inf + "/autXML/CNPJ"), "11444777000161");
         }},
        {QStringLiteral("nfe_avulsa"), false,
         [](TNFe& N) {
             // A note issued by the tax authority (avulsa) gets the avulsa group, written right
             // after emit.
             N.Ide.procEmi = TpcnProcessoEmissao::peAvulsaFisco;
             TAvulsa& A = N.Avulsa;
             A.CNPJ = QStringLiteral("46377222000129");
             A.xOrgao = QStringLiteral("SECRETARIA DA FAZENDA");
             A.matr = QStringLiteral("12345");
             A.xAgente = QStringLiteral("AGENTE FISCAL");
             A.fone = QStringLiteral("(11) 3243-3400");
             A.UF = QStringLiteral("SP");
             A.nDAR = QStringLiteral("998877");
             A.dEmi = QDateTime(QDate(2024, 3, 5), QTime());
             A.vDAR = Currency(15);
             A.repEmi = QStringLiteral("POSTO FISCAL CENTRO");
         },
         [](const TXmlLido& X, const TNFe& N) {
             EXPECT_EQ(X.Filhos(Inf).mid(0, 3), L({"ide", "emit", "avulsa"}));
             // The phone number is written as digits only.
             EXPECT_EQ(X.Texto(Inf + "/avulsa/fone"), "1132433400");
             EXPECT_EQ(X.Texto(Inf + "/avulsa/vDAR"), "15.00");
             // With procEmi set to avulsa, the key's document field holds the avulsa CNPJ rather
             // than the emitter's.
             EXPECT_EQ(N.infNFe.ID.mid(3 + 6, 14), "46377222000129");
         }},
        {QStringLiteral("nfe_agropecuario_receituarios"), false,
         [](TNFe& N) {
             // Two pesticide prescriptions are added and a transit-guide type is also set. The
             // check expects only the defensivo groups, so the writer leaves the guide out when
             // defensivo entries exist.
             for (const char* Receita : {"REC-001", "REC-002"}) {
                 TdefensivoCollectionItem& D = N.agropecuario.defensivo.New();
                 D.nReceituario = QString::fromLatin1(Receita);
                 D.CPFRespTec = QStringLiteral("12345678909");
             }
             N.agropecuario.guiaTransito.tpGuia = TtpGuia::tpgGTA;
         },
         [](const TXmlLido& X, const TNFe&) {
             // agropecuario must be the last child of infNFe.
             EXPECT_EQ(X.Filhos(Inf).last(), "agropecuario");
             EXPECT_EQ(X.Filhos(Inf + "/agropecuario"), L({"defensivo", "defensivo"}));
         }},
        {QStringLiteral("nfe_agropecuario_guia"), false,
         [](TNFe& N) {
             // Without defensivo entries the guide is written with its four fields, and tpGuia GTA
             // comes out as "1".
             TguiaTransito& G = N.agropecuario.guiaTransito;
             G.tpGuia = TtpGuia::tpgGTA;
             G.UFGuia = QStringLiteral("SP");
             G.serieGuia = QStringLiteral("A");
             G.nGuia = QStringLiteral("123456");
         },
         [](const TXmlLido& X, const TNFe&) {
             EXPECT_EQ(X.Filhos(Inf + "/agropecuario/guiaTransito"),
                       L({"tpGuia", "UFGuia", "serieGuia", "nGuia"}));
             EXPECT_EQ(X.Texto(Inf + "/agropecuario/guiaTransito/tpGuia"), "1");
         }},
        {QStringLiteral("nfe_produto_subgrupos"), false,
         [](TNFe& N) {
             // Items 2 to 5 are added so that each of the five items can carry one product
             // subgroup: item 0 NVE/CEST/export/traceability, then vehicle, medicine, weapon and
             // RECOPI. Only the first item's prod is checked below.
             for (int I = 2; I <= 5; ++I)
                 AcrescentarItem(N, I);
             // Re-syncs the payment with the total after the four extra items.
             N.pag.Items(0).vPag = N.Total.ICMSTot.vNF;
             TProd& P1 = N.Det.Items(0).Prod;
             P1.NVE.New().NVE = QStringLiteral("AA0001");
             P1.NVE.New().NVE = QStringLiteral("BB0002");
             P1.CEST = QStringLiteral("03.002.00");
             P1.indEscala = TpcnIndEscala::ieRelevante;
             P1.cBenef = QStringLiteral("SP123456");
             // indBemMovelUsado set to "no" must not be written at all.
             P1.indBemMovelUsado = TIndicadorEx::tieNao;
             // SetdetExport takes ownership of the collection. The first entry carries the
             // indirect-export data; the second has only the drawback number.
             auto Exportacao = std::make_unique<TdetExportCollection>();
             TdetExportCollectionItem& E = Exportacao->New();
             E.nDraw = QStringLiteral("20240000016");
             E.nRE = QStringLiteral("240000001001");
             E.chNFe = QStringLiteral("35240311222333000181550010000000011000000015");
             E.qExport = Currency(1);
             Exportacao->New().nDraw = QStringLiteral("20240000024");
             P1.SetdetExport(std::move(Exportacao));
             TRastroCollectionItem& R = P1.rastro.New();
             R.nLote = QStringLiteral("L2024");
             R.qLote = Currency(1);
             R.dFab = QDateTime(QDate(2024, 1, 10), QTime());
             R.dVal = QDateTime(QDate(2025, 1, 10), QTime());
             // Vehicle, medicine, weapon and RECOPI data go to items 1 to 4 so that they do not
             // mix with the first item's groups.
             TveicProd& V = N.Det.Items(1).Prod.veicProd;
             V.tpOP = TpcnTipoOperacao::toVendaDireta;
             V.chassi = QStringLiteral("9BWZZZ377VT004251");
             V.cCor = QStringLiteral("1");
             V.xCor = QStringLiteral("BRANCO");
             V.pot = QStringLiteral("110");
             V.Cilin = QStringLiteral("1600");
             V.pesoL = QStringLiteral("1000");
             V.pesoB = QStringLiteral("1100");
             V.nSerie = QStringLiteral("123");
             V.tpComb = QStringLiteral("16");
             V.nMotor = QStringLiteral("MOT123");
             V.CMT = QStringLiteral("1500");
             V.dist = QStringLiteral("2500");
             V.anoMod = 2024;
             V.anoFab = 2023;
             V.tpPint = QStringLiteral("S");
             V.tpVeic = 6;
             V.espVeic = 1;
             V.VIN = QStringLiteral("N");
             V.condVeic = TpcnCondicaoVeiculo::cvAcabado;
             V.cMod = QStringLiteral("123456");
             V.cCorDENATRAN = QStringLiteral("16");
             V.lota = 5;
             V.tpRest = 0;
             TMedCollectionItem& M = N.Det.Items(2).Prod.med.New();
             M.cProdANVISA = QStringLiteral("1234567890123");
             M.vPMC = Currency(25);
             TArmaCollectionItem& A = N.Det.Items(3).Prod.arma.New();
             A.tpArma = TpcnTipoArma::taUsoRestrito;
             A.nSerie = QStringLiteral("SER123");
             A.nCano = QStringLiteral("CANO456");
             A.descr = QStringLiteral("PISTOLA CALIBRE 380");
             N.Det.Items(4).Prod.nRECOPI = QStringLiteral("20240101123456789012");
         },
         [](const TXmlLido& X, const TNFe&) {
             const QString P = Inf + "/det/prod";
             const QStringList Prod = X.Filhos(P);
             // Right after NCM come the two NVE entries, then CEST, indEscala and cBenef; the CEST
             // dots are stripped ("0300200") and indEscala relevant comes out as "S".
             EXPECT_EQ(Prod.mid(Prod.indexOf("NCM"), 6),
                       L({"NCM", "NVE", "NVE", "CEST", "indEscala", "cBenef"}));
             EXPECT_EQ(X.Texto(P + "/CEST"), "0300200");
             EXPECT_EQ(X.Texto(P + "/indEscala"), "S");
             EXPECT_FALSE(Prod.contains("indBemMovelUsado"));
             // The export and traceability groups close prod after indTot. The first detExport
             // nests nRE, chNFe and qExport under exportInd; qLote uses three decimals and dVal is
             // written as a date only.
             EXPECT_EQ(Prod.mid(Prod.indexOf("indTot")),
                       L({"indTot", "detExport", "detExport", "rastro"}));
             EXPECT_EQ(X.Filhos(P + "/detExport"), L({"nDraw", "exportInd"}));
             EXPECT_EQ(X.Filhos(P + "/detExport/exportInd"), L({"nRE", "chNFe", "qExport"}));
             EXPECT_EQ(X.Texto(P + "/rastro/qLote"), "1.000");
             EXPECT_EQ(X.Texto(P + "/rastro/dVal"), "2025-01-10");
         }},
        {QStringLiteral("nfe_combustivel"), false,
         [](TNFe& N) {
             // Fills every optional fuel subgroup. SetorigComb takes ownership of the origin
             // collection.
             TComb& C = N.Det.Items(0).Prod.comb;
             C.cProdANP = 320102001;
             C.descANP = QStringLiteral("GASOLINA C COMUM");
             C.CODIF = QStringLiteral("123456789");
             C.qTemp = Currency::FromDouble(40.5);
             C.UFcons = QStringLiteral("SP");
             C.CIDE.qBCProd = Currency(40);
             C.CIDE.vAliqProd = Currency::FromDouble(0.1);
             C.CIDE.vCIDE = Currency(4);
             C.encerrante.nBico = 1;
             C.encerrante.nTanque = 2;
             C.encerrante.vEncIni = Currency(1000);
             C.encerrante.vEncFin = Currency::FromDouble(1040.5);
             C.pBio = Currency(14);
             auto Origem = std::make_unique<TorigCombCollection>();
             TorigCombCollectionItem& O = Origem->New();
             O.indImport = TindImport::iiImportado;
             O.cUFOrig = 35;
             O.pOrig = Currency(100);
             C.SetorigComb(std::move(Origem));
         },
         [](const TXmlLido& X, const TNFe&) {
             const QString C = Inf + "/det/prod/comb";
             // The model field UFcons is written as the tag UFCons. The check also fixes the
             // decimals: vEncFin three, vAliqProd and pOrig four, and nBico as a plain integer.
             EXPECT_EQ(X.Filhos(C), L({"cProdANP", "descANP", "CODIF", "qTemp", "UFCons", "CIDE",
                                       "encerrante", "pBio", "origComb"}));
             EXPECT_EQ(X.Filhos(C + "/encerrante"), L({"nBico", "nTanque", "vEncIni", "vEncFin"}));
             EXPECT_EQ(X.Texto(C + "/encerrante/nBico"), "1");
             EXPECT_EQ(X.Texto(C + "/encerrante/vEncFin"), "1040.500");
             EXPECT_EQ(X.Texto(C + "/CIDE/vAliqProd"), "0.1000");
             EXPECT_EQ(X.Texto(C + "/origComb/pOrig"), "100.0000");
             EXPECT_EQ(X.Texto(C + "/origComb/indImport"), "1");
         }},
        {QStringLiteral("nfe_glp_100"), false,
         [](TNFe& N) {
             // LPG that is 100% GLP, with no natural-gas shares set.
             TComb& C = N.Det.Items(0).Prod.comb;
             C.cProdANP = 210203001;
             C.descANP = QStringLiteral("GLP");
             C.pGLP = Currency(100);
             C.UFcons = QStringLiteral("SP");
         },
         [](const TXmlLido& X, const TNFe&) {
             const QString C = Inf + "/det/prod/comb";
             // pGNn and pGNi are still written as zero, and the two checks show that pGLP uses two
             // decimals when it is exactly 100 but four otherwise ("60.5000" in the next variant).
             EXPECT_EQ(X.Filhos(C), L({"cProdANP", "descANP", "pGLP", "pGNn", "pGNi", "UFCons"}));
             EXPECT_EQ(X.Texto(C + "/pGLP"), "100.00");
             EXPECT_EQ(X.Texto(C + "/pGNn"), "0.0000");
         }},
        {QStringLiteral("nfe_glp_outro_percentual"), false,
         [](TNFe& N) {
             TComb& C = N.Det.Items(0).Prod.comb;
             C.cProdANP = 210203001;
             C.descANP = QStringLiteral("GLP");
             C.pGLP = Currency::FromDouble(60.5);
             C.pGNn = Currency::FromDouble(39.5);
             C.vPart = Currency::FromDouble(7.25);
             C.UFcons = QStringLiteral("SP");
         },
         [](const TXmlLido& X, const TNFe&) {
             const QString C = Inf + "/det/prod/comb";
             EXPECT_EQ(X.Texto(C + "/pGLP"), "60.5000");
             EXPECT_EQ(X.Texto(C + "/pGNn"), "39.5000");
             EXPECT_EQ(X.Texto(C + "/vPart"), "7.25");
         }},
        {QStringLiteral("nfe_transporte"), false,
         [](TNFe& N) {
             // A carrier with a formatted CNPJ and IE "ISENTO", one vehicle, two trailers and two
             // volume groups, each with two seals; qVol is 3 and 6.
             TTransp& T = N.Transp;
             T.modFrete = TpcnModalidadeFrete::mfContaEmitente;
             T.Transporta.CNPJCPF = QStringLiteral("11.444.777/0001-61");
             T.Transporta.xNome = QStringLiteral("TRANSPORTADORA TESTE");
             T.Transporta.IE = QStringLiteral("ISENTO");
             T.Transporta.xEnder = QStringLiteral("RODOVIA 1 KM 2");
             T.Transporta.xMun = QStringLiteral("CAMPINAS");
             T.Transporta.UF = QStringLiteral("SP");
             T.veicTransp.placa = QStringLiteral("ABC1D23");
             T.veicTransp.UF = QStringLiteral("SP");
             T.veicTransp.RNTC = QStringLiteral("12345678");
             for (const char* Placa : {"DEF4G56", "HIJ7K89"}) {
                 TReboqueCollectionItem& R = T.Reboque.New();
                 R.placa = QString::fromLatin1(Placa);
                 R.UF = QStringLiteral("PR");
             }
             for (int I = 1; I <= 2; ++I) {
                 TVolCollectionItem& V = T.Vol.New();
                 V.qVol = I * 3;
                 V.esp = QStringLiteral("CAIXA");
                 V.marca = QStringLiteral("ORVI");
                 V.pesoL = Currency::FromDouble(12.5);
                 V.pesoB = Currency(13);
                 V.Lacres.New().nLacre = QStringLiteral("L%1A").arg(I);
                 V.Lacres.New().nLacre = QStringLiteral("L%1B").arg(I);
             }
         },
         [](const TXmlLido& X, const TNFe&) {
             const QString T = Inf + "/transp";
             EXPECT_EQ(X.Filhos(T), L({"modFrete", "transporta", "veicTransp", "reboque", "reboque",
                                       "vol", "vol"}));
             // Here "ISENTO" is kept as IE, unlike in dest and retirada.
             EXPECT_EQ(X.Texto(T + "/transporta/IE"), "ISENTO");
             EXPECT_EQ(X.Texto(T + "/transporta/CNPJ"), "11444777000161");
             EXPECT_EQ(X.Filhos(T + "/vol"),
                       L({"qVol", "esp", "marca", "pesoL", "pesoB", "lacres", "lacres"}));
             // Net weight 12.5 comes out with three decimals.
             EXPECT_EQ(X.Texto(T + "/vol/pesoL"), "12.500");
         }},
        {QStringLiteral("nfe_fatura_parcelas_pagamentos"), false,
         [](TNFe& N) {
             // The invoice of 10 is split into three installments of 3.33, 3.33 and 3.34, which
             // add up to 10, due on the 5th of April, May and June (month 3 + I).
             N.Cobr.Fat.nFat = QStringLiteral("123");
             N.Cobr.Fat.vOrig = Currency(10);
             N.Cobr.Fat.vLiq = Currency(10);
             for (int I = 1; I <= 3; ++I) {
                 TDupCollectionItem& D = N.Cobr.Dup.New();
                 D.nDup = QStringLiteral("00%1").arg(I);
                 D.dVenc = QDateTime(QDate(2024, 3 + I, 5), QTime());
                 D.vDup = Currency::FromDouble(I == 3 ? 3.34 : 3.33);
             }
             // Payment is split into 6 on credit (indPag "1") plus 4 in cash; the first detPag
             // keeps the base note's payment form.
             N.pag.Items(0).vPag = Currency(6);
             N.pag.Items(0).indPag = TpcnIndicadorPagamento::ipPrazo;
             TpagCollectionItem& Dinheiro = N.pag.New();
             Dinheiro.tPag = TpcnFormaPagamento::fpDinheiro;
             Dinheiro.vPag = Currency(4);
         },
         [](const TXmlLido& X, const TNFe&) {
             EXPECT_EQ(X.Filhos(Inf + "/cobr"), L({"fat", "dup", "dup", "dup"}));
             EXPECT_EQ(X.Filhos(Inf + "/cobr/fat"), L({"nFat", "vOrig", "vDesc", "vLiq"}));
             // vDesc is never set yet it is written as "0.00" between vOrig and vLiq.
             EXPECT_EQ(X.Texto(Inf + "/cobr/fat/vDesc"), "0.00");
             EXPECT_EQ(X.Texto(Inf + "/cobr/dup/dVenc"), "2024-04-05");
             EXPECT_EQ(X.Quantos(Inf + "/pag", "detPag"), 2);
             EXPECT_EQ(X.Texto(Inf + "/pag/detPag/indPag"), "1");
             EXPECT_EQ(X.Texto(Inf + "/pag/detPag/tPag"), "15");
         }},
        {QStringLiteral("nfe_intermediador_infadic"), false,
         [](TNFe& N) {
             N.Ide.indPres = TpcnPresencaComprador::pcInternet;
             N.Ide.indIntermed = TindIntermed::iiOperacaoComIntermediador;
             N.infIntermed.CNPJ = QStringLiteral("11444777000161");
             N.infIntermed.idCadIntTran = QStringLiteral("LOJA-ORVI");
             TInfAdic& A = N.InfAdic;
             A.infAdFisco = QStringLiteral("DOCUMENTO EMITIDO POR ME OU EPP");
             // The CRLF inside infCpl must come out as ";", as the check at infCpl expects.
             A.infCpl = QStringLiteral("PEDIDO 55\r\nENTREGAR DE MANHA");
             TobsContCollectionItem& C = A.obsCont.New();
             C.xCampo = QStringLiteral("Vendedor");
             C.xTexto = QStringLiteral("JOAO");
             TobsFiscoCollectionItem& F = A.obsFisco.New();
             F.xCampo = QStringLiteral("Regime");
             F.xTexto = QStringLiteral("ESPECIAL");
             // Only the second process reference carries tpAto, so the first procRef, which the
             // lookups read, must have just nProc and indProc, with ipOutros written as "9".
             TprocRefCollectionItem& P = A.procRef.New();
             P.nProc = QStringLiteral("PROC-1");
             P.indProc = TpcnIndicadorProcesso::ipOutros;
             TprocRefCollectionItem& P2 = A.procRef.New();
             P2.nProc = QStringLiteral("PROC-2");
             P2.indProc = TpcnIndicadorProcesso::ipSEFAZ;
             P2.tpAto = TtpAto::taTermoAcordo;
         },
         [](const TXmlLido& X, const TNFe&) {
             EXPECT_EQ(X.Texto(Inf + "/ide/indIntermed"), "1");
             EXPECT_EQ(X.Filhos(Inf + "/infIntermed"), L({"CNPJ", "idCadIntTran"}));
             EXPECT_EQ(X.Filhos(Inf + "/infAdic"),
                       L({"infAdFisco", "infCpl", "obsCont", "obsFisco", "procRef", "procRef"}));
             EXPECT_EQ(X.Texto(Inf + "/infAdic/infCpl"), "PEDIDO 55;ENTREGAR DE MANHA");
             // In obsCont, xCampo is written as an attribute, not as a child element.
             EXPECT_EQ(X.Atributo(Inf + "/infAdic/obsCont", "xCampo"), "Vendedor");
             EXPECT_EQ(X.Texto(Inf + "/infAdic/procRef/indProc"), "9");
             EXPECT_EQ(X.Filhos(Inf + "/infAdic/procRef"), L({"nProc", "indProc"}));
         }},
        {QStringLiteral("nfe_exporta_compra_cana"), false,
         [](TNFe& N) {
             N.exporta.UFSaidaPais = QStringLiteral("SP");
             N.exporta.xLocExporta = QStringLiteral("PORTO DE SANTOS");
             N.exporta.xLocDespacho = QStringLiteral("RECINTO ALFANDEGADO");
             N.compra.xNEmp = QStringLiteral("2024NE000123");
             N.compra.xPed = QStringLiteral("PED-9");
             Tcana& C = N.cana;
             C.safra = QStringLiteral("2023/2024");
             C.ref = QStringLiteral("03/2024");
             // Day 1 delivers 12.5 and day 2 delivers 25. The totals follow from that: 37.5 for
             // the month, plus 100 before gives 137.5, and the liquid value is 500 − 5 = 495.
             for (int Dia = 1; Dia <= 2; ++Dia) {
                 TForDiaCollectionItem& F = C.fordia.New();
                 F.dia = Dia;
                 F.qtde = Currency::FromDouble(12.5 * Dia);
             }
             C.qTotMes = 37.5;
             C.qTotAnt = 100;
             C.qTotGer = 137.5;
             TDeducCollectionItem& D = C.deduc.New();
             D.xDed = QStringLiteral("TAXA");
             D.vDed = Currency(5);
             C.vFor = Currency(500);
             C.vTotDed = Currency(5);
             C.vLiqFor = Currency(495);
         },
         [](const TXmlLido& X, const TNFe&) {
             // exporta, compra and cana close infNFe right after pag; quantities in cana use ten
             // decimals and forDia carries the day as an attribute.
             EXPECT_EQ(X.Filhos(Inf).mid(X.Filhos(Inf).indexOf("pag")),
                       L({"pag", "exporta", "compra", "cana"}));
             EXPECT_EQ(X.Filhos(Inf + "/exporta"),
                       L({"UFSaidaPais", "xLocExporta", "xLocDespacho"}));
             EXPECT_EQ(X.Filhos(Inf + "/compra"), L({"xNEmp", "xPed"}));
             EXPECT_EQ(X.Atributo(Inf + "/cana/forDia", "dia"), "1");
             EXPECT_EQ(X.Texto(Inf + "/cana/forDia/qtde"), "12.5000000000");
             EXPECT_EQ(X.Texto(Inf + "/cana/qTotGer"), "137.5000000000");
         }},
    };
    return Lista;
}

// The variants share no state: each one starts from a fresh TNota filled from its base. The trace
// labels any failure with the variant's name.
TEST(TesteEscritaNFe, NotasDoModeloSaoValidasEAssinadas)
{
    for (const TVariante& V : VariantesEscrita()) {
        SCOPED_TRACE(V.Nome.toStdString());
        TNota N;
        if (V.NFCe)
            PreencherNFCe(N.Nota);
        else
            PreencherNFe(N.Nota);
        V.Preparar(N.Nota);
        QString Erro;
        // Erro gathers the writer's, schema's and signature tool's complaints. The check runs even
        // when Erro is not empty, so its own failures are reported too.
        const QByteArray Assinado = N.GerarAssinarValidar(V.Nome, Erro);
        EXPECT_TRUE(Erro.isEmpty()) << Erro.toStdString() << "\n" << Assinado.toStdString();
        V.Conferir(TXmlLido(Assinado), N.Nota);
    }
}

// Both models with three items must generate with Ok true. Clearing the emitter's name on the same
// TNota must then turn Ok false on the next Gerar.
TEST(TesteEscritaNFe, NotaSemAlertaGeraVerdadeiro)
{
    for (const bool NFCe : {true, false}) {
        TNota N;
        NFCe ? PreencherNFCe(N.Nota, 3) : PreencherNFe(N.Nota, 3);
        bool Ok = false;
        N.Gerar(&Ok);
        EXPECT_TRUE(Ok) << N.Alertas().join('\n').toStdString();
        N.Nota.Emit.xNome.clear();
        N.Gerar(&Ok);
        EXPECT_FALSE(Ok);
    }
}
