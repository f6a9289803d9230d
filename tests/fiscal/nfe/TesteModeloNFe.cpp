// Testes do modelo da nota: valores iniciais, listas donas, cópia profunda e entrega de listas.
#include "fiscal/nfe/modelo/TNFe.h"

#include "tests/support/ImpressaoQt.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks that a default-built note already has every group, with the listed enums and address
// fields at their starting values, an invalid emission date and each listed collection empty; any
// change to a constructor default shows up here.
TEST(TesteModeloNFe, NotaNovaTemTodosOsGruposComOsValoresIniciais)
{
    TNFe NFe;
    EXPECT_EQ(NFe.infNFe.Versao, 0);
    EXPECT_EQ(NFe.Emit.EnderEmit.cPais, 1058);
    EXPECT_EQ(NFe.Emit.EnderEmit.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(NFe.Dest.EnderDest.cPais, 1058);
    EXPECT_EQ(NFe.Dest.EnderDest.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(NFe.Emit.CRT, TpcnCRT::crtRegimeNormal);
    EXPECT_EQ(NFe.Dest.indIEDest, TpcnindIEDest::inContribuinte);
    EXPECT_EQ(NFe.Ide.tpAmb, TpcnTipoAmbiente::taProducao);
    EXPECT_EQ(NFe.Ide.indPag, TpcnIndicadorPagamento::ipVista);
    EXPECT_EQ(NFe.Ide.tpImp, TpcnTipoImpressao::tiSemGeracao);
    EXPECT_EQ(NFe.Ide.tpNFDebito, TtpNFDebito::tdNenhum);
    EXPECT_EQ(NFe.Ide.tpNFCredito, TtpNFCredito::tcNenhum);
    EXPECT_EQ(NFe.Ide.gCompraGov.tpEnteGov, TtpEnteGov::tcgNenhum);
    EXPECT_EQ(NFe.Ide.gCompraGov.tpOperGov, TtpOperGov::togNenhum);
    EXPECT_FALSE(NFe.Ide.dEmi.isValid());
    EXPECT_EQ(NFe.agropecuario.guiaTransito.tpGuia, TtpGuia::tpgNenhum);
    EXPECT_EQ(NFe.Transp.modFrete, TpcnModalidadeFrete::mfContaEmitente);
    EXPECT_EQ(NFe.Total.ISSQNtot.cRegTrib, TpcnRegTribISSQN::RTISSMicroempresaMunicipal);
    EXPECT_EQ(NFe.Total.IBSCBSTot.gIBS.gIBSUFTot.vIBSUF, 0);
    EXPECT_EQ(NFe.Total.IBSCBSTot.gIBS.gIBSUFTot.vDif, 0);
    EXPECT_EQ(NFe.pag.vTroco, Currency());
    // The counts are copied into an initializer list before the loop, so a failure message shows
    // the wrong count but not which collection it came from.
    for (int Quantidade :
         {NFe.autXML.Count(), NFe.Det.Count(), NFe.pag.Count(), NFe.Ide.NFref.Count(),
          NFe.Ide.gPagAntecipado.Count(), NFe.Transp.Vol.Count(), NFe.Transp.Reboque.Count(),
          NFe.Cobr.Dup.Count(), NFe.InfAdic.obsCont.Count(), NFe.InfAdic.procRef.Count(),
          NFe.cana.fordia.Count(), NFe.agropecuario.defensivo.Count()})
        EXPECT_EQ(Quantidade, 0);
}

// New() appends an item and returns a reference to it, so Item can be checked and filled in place;
// the test then reads the product, tax and reform subgroups that an item gets when it is created.
TEST(TesteModeloNFe, ItemNovoComProdutoTributosEReforma)
{
    TNFe NFe;
    TDetCollectionItem& Item = NFe.Det.New();
    EXPECT_EQ(NFe.Det.Count(), 1);
    EXPECT_EQ(Item.Prod.indEscala, TpcnIndEscala::ieNenhum);
    EXPECT_EQ(Item.Prod.IndTot, TpcnIndicadorTotal::itSomaTotalNFe);
    EXPECT_EQ(Item.Prod.comb.origComb.Count(), 0);
    EXPECT_EQ(Item.Prod.comb.CIDE.vCIDE, Currency());
    EXPECT_EQ(Item.Prod.comb.encerrante.nBico, 0);
    // ICMS starts with concrete codes (cst00, dbisPrecoTabelado, mdiTaxi), while CSOSN and
    // indDeduzDeson start at their empty markers.
    EXPECT_EQ(Item.Imposto.ICMS.CST, TpcnCSTIcms::cst00);
    EXPECT_EQ(Item.Imposto.ICMS.CSOSN, TpcnCSOSNIcms::csosnVazio);
    EXPECT_EQ(Item.Imposto.ICMS.modBCST, TpcnDeterminacaoBaseIcmsST::dbisPrecoTabelado);
    EXPECT_EQ(Item.Imposto.ICMS.motDesICMS, TpcnMotivoDesoneracaoICMS::mdiTaxi);
    EXPECT_EQ(Item.Imposto.ICMS.indDeduzDeson, TIndicadorEx::tieNenhum);
    EXPECT_EQ(Item.Imposto.IPI.CST, TpcnCstIpi::ipi00);
    EXPECT_EQ(Item.Imposto.PIS.CST, TpcnCstPis::pis01);
    EXPECT_EQ(Item.Imposto.COFINS.CST, TpcnCstCofins::cof01);
    EXPECT_EQ(Item.Imposto.ISSQN.cSitTrib, TpcnISSQNcSitTrib::ISSQNcSitTribVazio);
    EXPECT_EQ(Item.Imposto.ISel.CSTIS, TCSTIS::cstisNenhum);
    EXPECT_EQ(Item.Imposto.IBSCBS.CST, TCSTIBSCBS::cstNenhum);
    EXPECT_EQ(Item.Imposto.IBSCBS.gIBSCBS.gTribRegular.CSTReg, TCSTIBSCBS::cstNenhum);
    EXPECT_EQ(Item.Imposto.IBSCBS.gIBSCBS.gIBSCredPres.cCredPres, TcCredPres::cpNenhum);
    EXPECT_EQ(Item.Imposto.IBSCBS.gCredPresIBSZFM.tpCredPresIBSZFM, TTpCredPresIBSZFM::tcpNenhum);
    EXPECT_EQ(Item.Imposto.IBSCBS.gIBSCBS.gIBSUF.gDif.pDif, 0);

    // O CFOP fica como foi escrito.
    Item.Prod.CFOP = QStringLiteral("5.102");
    // The value written through the reference from New() is read back through Items(0), so both
    // reach the same stored item, and the CFOP keeps its dot exactly as given.
    EXPECT_EQ(NFe.Det.Items(0).Prod.CFOP, QStringLiteral("5.102"));
}

// Items and SetItem throw EListaIndiceInvalido on a bad index instead of returning a default;
// valid indices run from 0 to Count()-1, so with two references both 2 and -1 throw.
TEST(TesteModeloNFe, ItemsForaDosLimitesLanca)
{
    TNFe NFe;
    EXPECT_THROW(NFe.Ide.NFref.Items(0), EListaIndiceInvalido);
    NFe.Ide.NFref.New().refNFe = QStringLiteral("A");
    // New and Add each append one item, which brings the count to 2.
    NFe.Ide.NFref.Add().refNFe = QStringLiteral("B");
    ASSERT_EQ(NFe.Ide.NFref.Count(), 2);
    // Cada item tem os seus subgrupos.
    NFe.Ide.NFref.Items(0).RefNF.nNF = 10;
    // Item 1 still reads 0 after item 0 was set to 10, so each item owns its own RefNF and RefECF
    // groups and they are not shared.
    EXPECT_EQ(NFe.Ide.NFref.Items(1).RefNF.nNF, 0);
    EXPECT_EQ(NFe.Ide.NFref.Items(1).RefECF.modelo, TpcnECFModRef::ECFModRefVazio);
    EXPECT_THROW(NFe.Ide.NFref.Items(2), EListaIndiceInvalido);
    EXPECT_THROW(NFe.Ide.NFref.Items(-1), EListaIndiceInvalido);
    // GetItem applies the same bound check as Items, and on an empty Det even index 0 throws.
    EXPECT_THROW(NFe.Det.GetItem(0), EListaIndiceInvalido);
    // The exception text must contain the bad index: Items(5) on a two-item list gives a message
    // containing '5'. FAIL() is reached only if no exception is thrown.
    try {
        NFe.Ide.NFref.Items(5);
        FAIL();
    } catch (const EListaIndiceInvalido& E) {
        EXPECT_NE(std::string(E.what()).find('5'), std::string::npos);
    }

    // SetItem troca o item e libera o anterior.
    auto Novo = std::make_unique<TNFrefCollectionItem>();
    Novo->refNFe = QStringLiteral("C");
    // SetItem takes ownership through the unique_ptr and replaces the item at that index, so Novo
    // is empty after the move.
    NFe.Ide.NFref.SetItem(0, std::move(Novo));
    EXPECT_EQ(NFe.Ide.NFref.Items(0).refNFe, QStringLiteral("C"));
    // SetItem only replaces and never appends, so index 2, which equals Count(), still throws.
    EXPECT_THROW(NFe.Ide.NFref.SetItem(2, std::make_unique<TNFrefCollectionItem>()),
                 EListaIndiceInvalido);
}

// CombDescricao returns "code - name" from a table. A one-digit code that matches is padded to two
// digits, so "1" gives "01 - ALCOOL". Any code that finds no entry comes back unchanged, whether
// numeric, non-numeric, negative or empty, as "0", "19", "XX", "" and "-3" show.
TEST(TesteModeloNFe, CombDescricaoSegueATabela)
{
    const struct
    {
        const char* tpComb;
        const char* Esperado;
    } Casos[] = {
        {"16", "16 - ALCOOL/GASOLINA"},
        {"01", "01 - ALCOOL"},
        {"1", "01 - ALCOOL"},
        {"18", "18 - GASOLINA/ELETRICO"},
        {"0", "0"},
        {"19", "19"},
        {"XX", "XX"},
        {"", ""},
        {"-3", "-3"},
    };
    TveicProd Veiculo;
    for (const auto& Caso : Casos) {
        Veiculo.tpComb = QString::fromLatin1(Caso.tpComb);
        // Streaming tpComb names the failing case in the gtest output.
        EXPECT_EQ(Veiculo.CombDescricao(), QString::fromLatin1(Caso.Esperado)) << Caso.tpComb;
    }
}

/// Preenche uma nota com um valor em cada nível de grupo e lista.
void Preencher(TNFe& NFe)
{
    NFe.infNFe.ID = QStringLiteral("NFe35");
    NFe.infNFe.Versao = 4.0;
    NFe.Ide.nNF = 123;
    NFe.Ide.dEmi = QDateTime(QDate(2026, 1, 2), QTime(10, 0));
    NFe.Ide.NFref.New().RefNFP.IE = QStringLiteral("ISENTO");
    NFe.Ide.gPagAntecipado.New().refNFe = QStringLiteral("chave antecipada");
    NFe.Emit.EnderEmit.xMun = QStringLiteral("São Paulo");
    NFe.Dest.EnderDest.UF = QStringLiteral("RJ");
    NFe.Entrega.xLgr = QStringLiteral("Rua da Entrega");
    NFe.autXML.New().CNPJCPF = QStringLiteral("12345678000195");
    TDetCollectionItem& Item = NFe.Det.New();
    Item.Prod.xProd = QStringLiteral("Produto");
    Item.Prod.vUnCom = 1.25;
    Item.Prod.NVE.New().NVE = QStringLiteral("AA0001");
    // Nested lists also get one item each (DI.adi here, Vol.Lacres below), so a copy that only
    // goes one level deep fails the checks on the copy.
    TDICollectionItem& DI = Item.Prod.DI.New();
    DI.nDi = QStringLiteral("DI1");
    DI.adi.New().nAdicao = 7;
    Item.Prod.detExport.New().nRE = QStringLiteral("RE1");
    Item.Prod.rastro.New().nLote = QStringLiteral("L1");
    Item.Prod.comb.origComb.New().pOrig = Currency(100);
    Item.Prod.CredPresumido.New().pCredPresumido = 1.5;
    Item.Imposto.ICMS.vBC = Currency(10);
    // modBCST and motDesICMS are set by cast to the OrdinalNenhum ordinal. The copy test expects
    // that ordinal to survive Assign and to convert to an empty string.
    Item.Imposto.ICMS.modBCST = static_cast<TpcnDeterminacaoBaseIcmsST>(OrdinalNenhum);
    Item.Imposto.ICMS.motDesICMS = static_cast<TpcnMotivoDesoneracaoICMS>(OrdinalNenhum);
    Item.Imposto.IBSCBS.gIBSCBS.gCBS.gRed.pAliqEfet = 0.9;
    NFe.Total.ICMSTot.vNF = Currency(10);
    NFe.Transp.Vol.New().Lacres.New().nLacre = QStringLiteral("LACRE");
    NFe.Cobr.Dup.New().nDup = QStringLiteral("001");
    TpagCollectionItem& Pag = NFe.pag.New();
    Pag.vPag = Currency(10);
    // vTroco is held by the pag collection itself and not by an item, so a copy must carry fields
    // at collection level as well as the items.
    NFe.pag.vTroco = Currency::FromRaw(15000);
    NFe.InfAdic.procRef.New().nProc = QStringLiteral("P1");
    NFe.cana.deduc.New().xDed = QStringLiteral("D1");
    NFe.infNFeSupl.qrCode = QStringLiteral("qr");
    NFe.signature.SetDigestValue(QStringLiteral("digest"));
    NFe.procNFe.SetchNFe(QStringLiteral("chave"));
    NFe.infRespTec.idCSRT = 1;
    NFe.agropecuario.defensivo.New().nReceituario = QStringLiteral("R1");
}

// Copia starts with one item of its own. Assign then replaces it with content from a heap Origem
// that is destroyed at the end of the block, so the reads after the block pass only if Assign made
// deep copies and kept no pointers into Origem.
TEST(TesteModeloNFe, CopiaFicaIntactaEIndependenteDaOrigemLiberada)
{
    TNFe Copia;
    Copia.Det.New(); // o que havia antes é substituído
    {
        auto Origem = std::make_unique<TNFe>();
        Preencher(*Origem);
        Copia.Assign(*Origem);
        // Mudar a cópia não muda a origem.
        Copia.Det.Items(0).Prod.xProd = QStringLiteral("Outro");
        EXPECT_EQ(Origem->Det.Items(0).Prod.xProd, QStringLiteral("Produto"));
        Copia.Det.Items(0).Prod.xProd = QStringLiteral("Produto");
    }
    EXPECT_EQ(Copia.infNFe.ID, QStringLiteral("NFe35"));
    EXPECT_EQ(Copia.infNFe.Versao, 4.0);
    EXPECT_EQ(Copia.Ide.nNF, 123);
    EXPECT_EQ(Copia.Ide.dEmi, QDateTime(QDate(2026, 1, 2), QTime(10, 0)));
    // ASSERT is used before Items(0) because Items throws on an empty list, which would end the
    // test with an exception instead of a clear failure.
    ASSERT_EQ(Copia.Ide.NFref.Count(), 1);
    EXPECT_EQ(Copia.Ide.NFref.Items(0).RefNFP.IE, QStringLiteral("ISENTO"));
    EXPECT_EQ(Copia.Ide.gPagAntecipado.Items(0).refNFe, QStringLiteral("chave antecipada"));
    EXPECT_EQ(Copia.Emit.EnderEmit.xMun, QStringLiteral("São Paulo"));
    EXPECT_EQ(Copia.Dest.EnderDest.UF, QStringLiteral("RJ"));
    EXPECT_EQ(Copia.Entrega.xLgr, QStringLiteral("Rua da Entrega"));
    EXPECT_EQ(Copia.autXML.Items(0).CNPJCPF, QStringLiteral("12345678000195"));
    ASSERT_EQ(Copia.Det.Count(), 1);
    const TDetCollectionItem& Item = Copia.Det.Items(0);
    EXPECT_EQ(Item.Prod.xProd, QStringLiteral("Produto"));
    EXPECT_EQ(Item.Prod.vUnCom, 1.25);
    EXPECT_EQ(Item.Prod.NVE.Items(0).NVE, QStringLiteral("AA0001"));
    EXPECT_EQ(Item.Prod.DI.Items(0).adi.Items(0).nAdicao, 7);
    EXPECT_EQ(Item.Prod.detExport.Items(0).nRE, QStringLiteral("RE1"));
    EXPECT_EQ(Item.Prod.rastro.Items(0).nLote, QStringLiteral("L1"));
    EXPECT_EQ(Item.Prod.comb.origComb.Items(0).pOrig, Currency(100));
    EXPECT_EQ(Item.Prod.CredPresumido.Items(0).pCredPresumido, 1.5);
    EXPECT_EQ(Item.Imposto.ICMS.vBC, Currency(10));
    // The ordinal set by cast must be copied as it is, and its string conversion must give an
    // empty QString rather than fail.
    EXPECT_EQ(int(Item.Imposto.ICMS.modBCST), OrdinalNenhum);
    EXPECT_EQ(int(Item.Imposto.ICMS.motDesICMS), OrdinalNenhum);
    EXPECT_EQ(TpcnDeterminacaoBaseIcmsSTToStr(Item.Imposto.ICMS.modBCST), QString());
    EXPECT_EQ(TpcnMotivoDesoneracaoICMSToStr(Item.Imposto.ICMS.motDesICMS), QString());
    EXPECT_EQ(Item.Imposto.IBSCBS.gIBSCBS.gCBS.gRed.pAliqEfet, 0.9);
    EXPECT_EQ(Copia.Total.ICMSTot.vNF, Currency(10));
    EXPECT_EQ(Copia.Transp.Vol.Items(0).Lacres.Items(0).nLacre, QStringLiteral("LACRE"));
    EXPECT_EQ(Copia.Cobr.Dup.Items(0).nDup, QStringLiteral("001"));
    EXPECT_EQ(Copia.pag.Items(0).vPag, Currency(10));
    // Preencher never sets tBand or indPag, so these lines check the defaults a new pag item
    // carries through the copy. Its indPag is ipNenhum, while the note's Ide.indPag starts as
    // ipVista.
    EXPECT_EQ(int(Copia.pag.Items(0).tBand), OrdinalNenhum);
    EXPECT_EQ(TpcnBandeiraCartaoToStr(Copia.pag.Items(0).tBand), QString());
    EXPECT_EQ(Copia.pag.Items(0).indPag, TpcnIndicadorPagamento::ipNenhum);
    EXPECT_EQ(Copia.pag.vTroco, Currency::FromRaw(15000));
    EXPECT_EQ(Copia.InfAdic.procRef.Items(0).nProc, QStringLiteral("P1"));
    EXPECT_EQ(Copia.cana.deduc.Items(0).xDed, QStringLiteral("D1"));
    EXPECT_EQ(Copia.infNFeSupl.qrCode, QStringLiteral("qr"));
    EXPECT_EQ(Copia.signature.DigestValue(), QStringLiteral("digest"));
    EXPECT_EQ(Copia.procNFe.chNFe(), QStringLiteral("chave"));
    EXPECT_EQ(Copia.infRespTec.idCSRT, 1);
    EXPECT_EQ(Copia.agropecuario.defensivo.Items(0).nReceituario, QStringLiteral("R1"));
}

// Assigning a whole TpagCollection copies its items into new objects and copies vTroco along with
// them.
TEST(TesteModeloNFe, CopiaDosPagamentosLevaOTroco)
{
    TpagCollection Origem;
    for (int I = 1; I <= 3; ++I) {
        TpagCollectionItem& Pag = Origem.New();
        Pag.vPag = Currency(I);
        Pag.tPag = TpcnFormaPagamento::fpCartaoCredito;
    }
    Origem.vTroco = Currency::FromRaw(15000);
    TNFe NFe;
    NFe.pag = Origem; // escrever pag copia a lista dada
    // The source is changed after the assignment. The copy must keep Currency(1) in item 0, and
    // the address check below shows that the items are distinct objects.
    Origem.Items(0).vPag = Currency(99);
    ASSERT_EQ(NFe.pag.Count(), 3);
    for (int I = 0; I < 3; ++I) {
        EXPECT_EQ(NFe.pag.Items(I).vPag, Currency(I + 1));
        EXPECT_EQ(NFe.pag.Items(I).tPag, TpcnFormaPagamento::fpCartaoCredito);
        EXPECT_NE(&NFe.pag.Items(I), &Origem.Items(I));
    }
    EXPECT_EQ(NFe.pag.vTroco, Currency::FromRaw(15000));
}

// Each Set call takes ownership of a whole list and replaces the group's current one. The earlier
// "anterior" entry is dropped, so the count is 2, not 3.
TEST(TesteModeloNFe, ListasEntreguesPassamAoGrupo)
{
    TNFe NFe;
    NFe.autXML.New().CNPJCPF = QStringLiteral("anterior");
    auto Lista = std::make_unique<TautXMLCollection>();
    Lista->New().CNPJCPF = QStringLiteral("11111111111");
    Lista->New().CNPJCPF = QStringLiteral("22222222222");
    NFe.SetautXML(std::move(Lista));
    ASSERT_EQ(NFe.autXML.Count(), 2);
    EXPECT_EQ(NFe.autXML.Items(1).CNPJCPF, QStringLiteral("22222222222"));

    // An empty list can be handed over as well.
    NFe.Ide.SetgPagAntecipado(std::make_unique<TgPagAntecipadoCollection>());
    auto Defensivos = std::make_unique<TdefensivoCollection>();
    Defensivos->New().CPFRespTec = QStringLiteral("CPF");
    NFe.agropecuario.Setdefensivo(std::move(Defensivos));
    EXPECT_EQ(NFe.agropecuario.defensivo.Items(0).CPFRespTec, QStringLiteral("CPF"));

    TProd& Prod = NFe.Det.New().Prod;
    Prod.detExport.New();
    auto Export = std::make_unique<TdetExportCollection>();
    Export->New().nDraw = QStringLiteral("D");
    Prod.SetdetExport(std::move(Export));
    ASSERT_EQ(Prod.detExport.Count(), 1);
    EXPECT_EQ(Prod.detExport.Items(0).nDraw, QStringLiteral("D"));
    // Passing nullptr leaves an empty, usable list, so Count() returns 0 and not a null access.
    Prod.SetCredPresumido(nullptr);
    EXPECT_EQ(Prod.CredPresumido.Count(), 0);
    auto Origens = std::make_unique<TorigCombCollection>();
    Origens->New().cUFOrig = 35;
    Prod.comb.SetorigComb(std::move(Origens));
    EXPECT_EQ(Prod.comb.origComb.Items(0).cUFOrig, 35);
}

} // namespace
