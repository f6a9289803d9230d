// Tabelas de códigos comuns aos documentos fiscais: cada tabela linha a linha.
#include "ConferenciaTabelas.h"

#include "fiscal/foundation/ConversaoGeral.h"

namespace {

// Escrita rows hold only when writing. The eight CST values written as an empty code (cst01, cst12
// through cst74) have to be write-only, because the untagged {cstVazio, ""} row already makes ""
// read back as cstVazio.
constexpr TSentido Escrita = TSentido::Escrita;
// Leitura rows give the code that reads back as a value whose written code already belongs to
// another value. cstPart10 writes "10", the same as cst10, and the untagged cst10 row makes "10"
// read as cst10, so cstPart10 is read from "10part". "91", "90part", "41rep" and "60rep" work the
// same way.
constexpr TSentido Leitura = TSentido::Leitura;

// Builds one test case per conversion table. In CASO_TABELA the type is followed by the number of
// values, then the default value, then the value/code rows. The default is the first table entry
// and the value a failed read returns, as IndicadorPagamentoPorIndice shows with ipVista. The
// count is of values, not rows: TpcnCSTIcms has 38 rows for 33 values, because five values each
// take one Escrita and one Leitura row. CASO_ROTULO adds the label function before the count, and
// puts a text where the default value would be.
std::vector<TCasoTabela> CasosGerais()
{
    // The 11 values of TpcnCSOSNIcms and of TpcnOrigemMercadoria include their empty-code value.
    // For CSOSN that value is also the default, while TpcnOrigemMercadoria defaults to oeNacional
    // even though "" reads as oeVazio. In the TpcnCSTIcms label case, cstICMSSN is labelled with
    // "90" although its written code is "SN". The eight code-less values get an empty label.
    // TUnidMed is the one label case whose text after the count is not empty.
    return {
        CASO_TABELA(TpcnTipoAmbiente, 2, taProducao, {taProducao, "1"}, {taHomologacao, "2"}),
        CASO_TABELA(TpcnTipoEmissao, 9, teNormal, {teNormal, "1"}, {teContingencia, "2"},
                    {teSCAN, "3"}, {teDPEC, "4"}, {teFSDA, "5"}, {teSVCAN, "6"}, {teSVCRS, "7"},
                    {teSVCSP, "8"}, {teOffLine, "9"}),
        CASO_TABELA(TpcnTipoImpressao, 6, tiSemGeracao, {tiSemGeracao, "0"}, {tiRetrato, "1"},
                    {tiPaisagem, "2"}, {tiSimplificado, "3"}, {tiNFCe, "4"},
                    {tiMsgEletronica, "5"}),
        CASO_TABELA(TpcnProcessoEmissao, 4, peAplicativoContribuinte,
                    {peAplicativoContribuinte, "0"}, {peAvulsaFisco, "1"},
                    {peAvulsaContribuinte, "2"}, {peContribuinteAplicativoFisco, "3"}),
        CASO_TABELA(TpcnTipoNFe, 2, tnEntrada, {tnEntrada, "0"}, {tnSaida, "1"}),
        CASO_TABELA(TpcnOrigemMercadoria, 11, oeNacional, {oeNacional, "0"},
                    {oeEstrangeiraImportacaoDireta, "1"}, {oeEstrangeiraAdquiridaBrasil, "2"},
                    {oeNacionalConteudoImportacaoSuperior40, "3"},
                    {oeNacionalProcessosBasicos, "4"},
                    {oeNacionalConteudoImportacaoInferiorIgual40, "5"},
                    {oeEstrangeiraImportacaoDiretaSemSimilar, "6"},
                    {oeEstrangeiraAdquiridaBrasilSemSimilar, "7"},
                    {oeNacionalConteudoImportacaoSuperior70, "8"}, {oeReservadoParaUsoFuturo, "9"},
                    {oeVazio, ""}),
        CASO_TABELA(TpcnCSOSNIcms, 11, csosnVazio, {csosnVazio, ""}, {csosn101, "101"},
                    {csosn102, "102"}, {csosn103, "103"}, {csosn201, "201"}, {csosn202, "202"},
                    {csosn203, "203"}, {csosn300, "300"}, {csosn400, "400"}, {csosn500, "500"},
                    {csosn900, "900"}),
        // Escrita e leitura diferem para partilha, repasse e outra UF; oito valores sem código.
        CASO_TABELA(
            TpcnCSTIcms, 33, cstVazio, {cstVazio, ""}, {cst00, "00"}, {cst10, "10"}, {cst20, "20"},
            {cst30, "30"}, {cst40, "40"}, {cst41, "41"}, {cst45, "45"}, {cst50, "50"},
            {cst51, "51"}, {cst60, "60"}, {cst70, "70"}, {cst80, "80"}, {cst81, "81"},
            {cst90, "90"}, {cstICMSOutraUF, "90", Escrita}, {cstICMSOutraUF, "91", Leitura},
            {cstICMSSN, "SN"}, {cstPart10, "10", Escrita}, {cstPart10, "10part", Leitura},
            {cstPart90, "90", Escrita}, {cstPart90, "90part", Leitura}, {cstRep41, "41", Escrita},
            {cstRep41, "41rep", Leitura}, {cstRep60, "60", Escrita}, {cstRep60, "60rep", Leitura},
            {cst02, "02"}, {cst15, "15"}, {cst53, "53"}, {cst61, "61"}, {cst01, "", Escrita},
            {cst12, "", Escrita}, {cst13, "", Escrita}, {cst14, "", Escrita}, {cst21, "", Escrita},
            {cst72, "", Escrita}, {cst73, "", Escrita}, {cst74, "", Escrita}),
        CASO_TABELA(TpcnCstPis, 33, pis01, {pis01, "01"}, {pis02, "02"}, {pis03, "03"},
                    {pis04, "04"}, {pis05, "05"}, {pis06, "06"}, {pis07, "07"}, {pis08, "08"},
                    {pis09, "09"}, {pis49, "49"}, {pis50, "50"}, {pis51, "51"}, {pis52, "52"},
                    {pis53, "53"}, {pis54, "54"}, {pis55, "55"}, {pis56, "56"}, {pis60, "60"},
                    {pis61, "61"}, {pis62, "62"}, {pis63, "63"}, {pis64, "64"}, {pis65, "65"},
                    {pis66, "66"}, {pis67, "67"}, {pis70, "70"}, {pis71, "71"}, {pis72, "72"},
                    {pis73, "73"}, {pis74, "74"}, {pis75, "75"}, {pis98, "98"}, {pis99, "99"}),
        CASO_TABELA(TpcnCstCofins, 33, cof01, {cof01, "01"}, {cof02, "02"}, {cof03, "03"},
                    {cof04, "04"}, {cof05, "05"}, {cof06, "06"}, {cof07, "07"}, {cof08, "08"},
                    {cof09, "09"}, {cof49, "49"}, {cof50, "50"}, {cof51, "51"}, {cof52, "52"},
                    {cof53, "53"}, {cof54, "54"}, {cof55, "55"}, {cof56, "56"}, {cof60, "60"},
                    {cof61, "61"}, {cof62, "62"}, {cof63, "63"}, {cof64, "64"}, {cof65, "65"},
                    {cof66, "66"}, {cof67, "67"}, {cof70, "70"}, {cof71, "71"}, {cof72, "72"},
                    {cof73, "73"}, {cof74, "74"}, {cof75, "75"}, {cof98, "98"}, {cof99, "99"}),
        CASO_TABELA(TpcnRegTribISSQN, 7, RTISSNenhum, {RTISSNenhum, "0"},
                    {RTISSMicroempresaMunicipal, "1"}, {RTISSEstimativa, "2"},
                    {RTISSSociedadeProfissionais, "3"}, {RTISSCooperativa, "4"}, {RTISSMEI, "5"},
                    {RTISSMEEPP, "6"}),
        CASO_TABELA(TpcnindIEDest, 3, inContribuinte, {inContribuinte, "1"}, {inIsento, "2"},
                    {inNaoContribuinte, "9"}),
        CASO_TABELA(TpcnindIncentivo, 2, iiSim, {iiSim, "1"}, {iiNao, "2"}),
        CASO_TABELA(TtpIntegra, 3, tiNaoInformado, {tiNaoInformado, ""}, {tiPagIntegrado, "1"},
                    {tiPagNaoIntegrado, "2"}),
        CASO_TABELA(TIndicadorEx, 3, tieNenhum, {tieNenhum, ""}, {tieSim, "1"}, {tieNao, "0"}),
        CASO_TABELA(TpcteModal, 6, mdRodoviario, {mdRodoviario, "01"}, {mdAereo, "02"},
                    {mdAquaviario, "03"}, {mdFerroviario, "04"}, {mdDutoviario, "05"},
                    {mdMultimodal, "06"}),
        CASO_TABELA(TpcteTipoRodado, 7, trNaoAplicavel, {trNaoAplicavel, "00"}, {trTruck, "01"},
                    {trToco, "02"}, {trCavaloMecanico, "03"}, {trVAN, "04"}, {trUtilitario, "05"},
                    {trOutros, "06"}),
        CASO_TABELA(TpcteTipoCarroceria, 6, tcNaoAplicavel, {tcNaoAplicavel, "00"},
                    {tcAberta, "01"}, {tcFechada, "02"}, {tcGraneleira, "03"},
                    {tcPortaContainer, "04"}, {tcSider, "05"}),
        CASO_TABELA(TpcnUnidTransp, 7, utRodoTracao, {utRodoTracao, "1"}, {utRodoReboque, "2"},
                    {utNavio, "3"}, {utBalsa, "4"}, {utAeronave, "5"}, {utVagao, "6"},
                    {utOutros, "7"}),
        CASO_TABELA(TpcnUnidCarga, 4, ucContainer, {ucContainer, "1"}, {ucULD, "2"},
                    {ucPallet, "3"}, {ucOutros, "4"}),
        CASO_TABELA(TpcteProp, 3, tpTACAgregado, {tpTACAgregado, "0"}, {tpTACIndependente, "1"},
                    {tpOutros, "2"}),
        CASO_TABELA(TUnidMed, 6, uM3, {uM3, "00"}, {uKG, "01"}, {uTON, "02"}, {uUNIDADE, "03"},
                    {uLITROS, "04"}, {uMMBTU, "05"}),
        CASO_TABELA(TTipoNavegacao, 2, tnInterior, {tnInterior, "0"}, {tnCabotagem, "1"}),
        CASO_TABELA(TIndicador, 2, tiSim, {tiSim, "1"}, {tiNao, "0"}),
        CASO_ROTULO(
            TpcnCSTIcms, TpcnCSTIcmsToDescricao, 33, "", {cstVazio, "VAZIO"},
            {cst00, "00 - TRIBUTAÇÃO NORMAL DO ICMS"},
            {cst10, "10 - TRIBUTAÇÃO COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
            {cst20, "20 - TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS"},
            {cst30, "30 - TRIBUTAÇÃO ISENTA E COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
            {cst40, "40 - ICMS ISENÇÃO"}, {cst41, "41 - ICMS NÃO TRIBUTADO"},
            {cst45, "45 - ICMS ISENTO, NÃO TRIBUTADO OU DIFERIDO"}, {cst50, "50 - ICMS SUSPENSÃO"},
            {cst51, "51 - ICMS DIFERIDO"}, {cst60, "60 - ICMS COBRADO POR SUBSTITUIÇÃO TRIBUTÁRIA"},
            {cst70, "70 - TRIBUTAÇÃO COM REDUÇÃO DE BC E COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA"},
            {cst80, "80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3° POR "
                    "ST"},
            {cst81, "81 - ICMS DEVIDO À OUTRA UF"}, {cst90, "90 - ICMS OUTROS"},
            {cstICMSOutraUF,
             "90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO DIFERENTE DA UF DO EMITENTE"},
            {cstICMSSN, "90 - SIMPLES NACIONAL"},
            {cstPart10,
             "10 - TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA - PARTILHA"},
            {cstPart90, "90 - OUTROS - PARTILHA"}, {cstRep41, "41 - NÃO TRIBUTADO - REPASSE"},
            {cstRep60, "60 - COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA - REPASSE"},
            {cst02, "02 - Tributação monofásica própria sobre combustíveis"},
            {cst15, "15 - Tributação monofásica própria e com responsabilidade pela retenção "
                    "sobre combustíveis"},
            {cst53, "53 - Tributação monofásica sobre combustíveis com recolhimento diferido"},
            {cst61, "61 - Tributação monofásica sobre combustíveis cobrada anteriormente"},
            {cst01, ""}, {cst12, ""}, {cst13, ""}, {cst14, ""}, {cst21, ""}, {cst72, ""},
            {cst73, ""}, {cst74, ""}),
        CASO_ROTULO(TpcteModal, TpcteModalToDescricao, 6, "", {mdRodoviario, "RODOVIÁRIO"},
                    {mdAereo, "AÉREO"}, {mdAquaviario, "AQUAVIÁRIO"},
                    {mdFerroviario, "FERROVIÁRIO"}, {mdDutoviario, "DUTOVIÁRIO"},
                    {mdMultimodal, "MULTIMODAL"}),
        CASO_ROTULO(TUnidMed, TUnidMedToDescricao, 6, "NÃO DEFINIDO", {uM3, "M3"}, {uKG, "KG"},
                    {uTON, "TON"}, {uUNIDADE, "UND"}, {uLITROS, "LT"}, {uMMBTU, "MMBTU"}),
    };
}

} // namespace

// Registers each case from CasosGerais as one run of the TTesteTabela fixture under the Geral
// prefix. NomeDoCaso derives each test name from its case, and googletest rejects two equal names
// within one instantiation.
INSTANTIATE_TEST_SUITE_P(Geral, TTesteTabela, testing::ValuesIn(CasosGerais()), NomeDoCaso);

// Grouping folds several CSOSN codes onto one. 103, 300 and 400 all give "102", and 203 gives
// "202". 101, 102, 201, 202, 500 and 900 give their own code, and csosnVazio gives the empty
// string.
TEST(ConversaoGeral, TpcnCSOSNIcmsToGrupo)
{
    using enum TpcnCSOSNIcms;
    // Pairs are value and expected group, covering all 11 values the table case for TpcnCSOSNIcms
    // counts.
    const std::vector<std::pair<TpcnCSOSNIcms, const char*>> Linhas = {
        {csosnVazio, ""},  {csosn101, "101"}, {csosn102, "102"}, {csosn103, "102"},
        {csosn201, "201"}, {csosn202, "202"}, {csosn203, "202"}, {csosn300, "102"},
        {csosn400, "102"}, {csosn500, "500"}, {csosn900, "900"}};
    // Each pair is its own EXPECT_EQ, so a wrong group fails only that row and the rest are still
    // checked. fromLatin1 is enough because every group is plain digits.
    for (const auto& [Valor, Grupo] : Linhas)
        EXPECT_EQ(TpcnCSOSNIcmsToGrupo(Valor), QString::fromLatin1(Grupo));
}

// Códigos compartilhados por dois valores: cada valor escreve o seu.
TEST(ConversaoGeral, TpcnTpEventoCodigosERotulos)
{
    using enum TpcnTpEvento;
    // Event codes indexed by enum ordinal; index 0 writes "-99999". Seven codes appear twice, at
    // ordinals 7 and 53 ("110112"), 35 and 57, 45 and 58, 46 and 59, 48 and 60, 54 and 61, and 62
    // and 69. A code therefore cannot single out one value on reading, and this test checks only
    // writing and labels.
    const char* const Codigos[] = {
        "-99999", "110110", "110111", "210200", "210210", "210220", "210240", "110112", "110113",
        "110114", "110160", "310620", "510620", "110140", "610600", "610501", "610550", "610601",
        "610611", "990900", "111500", "111501", "111502", "111503", "411500", "411501", "411502",
        "411503", "610500", "990910", "000000", "610610", "610110", "110170", "310610", "110115",
        "310611", "610614", "610510", "610514", "610554", "610615", "790700", "240130", "240131",
        "240140", "240150", "240160", "240170", "440130", "440140", "440150", "440160", "110112",
        "110116", "110180", "110181", "110115", "240140", "240150", "240170", "110116", "110117",
        "310112", "110130", "110131", "110150", "610130", "610131", "110117", "110118", "610111",
        "110190", "110191", "110192", "110193", "110750", "110751", "510630"};
    // Labels by the same ordinal. Eleven ordinals (55 to 61, 69, 70, 74 and 75) have an empty
    // label, and that empty text is the expected output for them.
    const char* const Rotulos[] = {"NaoMapeado",
                                   "CCe",
                                   "Cancelamento",
                                   "ManifDestConfirmacao",
                                   "ManifDestCiencia",
                                   "ManifDestDesconhecimento",
                                   "ManifDestOperNaoRealizada",
                                   "Encerramento",
                                   "EPEC",
                                   "InclusaoCondutor",
                                   "MultiModal",
                                   "RegistroPassagem",
                                   "RegistroPassagemBRId",
                                   "EPECNFe",
                                   "RegistroCTe",
                                   "RegistroPassagemNFeCancelado",
                                   "RegistroPassagemNFeRFID",
                                   "CTeCancelado",
                                   "MDFeCancelado",
                                   "VistoriaSuframa",
                                   "PedProrrog1",
                                   "PedProrrog2",
                                   "CanPedProrrog1",
                                   "CanPedProrrog2",
                                   "EventoFiscoPP1",
                                   "EventoFiscoPP2",
                                   "EventoFiscoCPP1",
                                   "EventoFiscoCPP2",
                                   "RegistroPassagemNFe",
                                   "ConfInternalizacao",
                                   "CTeAutorizado",
                                   "MDFeAutorizado",
                                   "PrestDesacordo",
                                   "GTV",
                                   "MDFeAutorizado2",
                                   "NaoEmbarque",
                                   "MDFeCancelado2",
                                   "MDFeAutorizadoComCTe",
                                   "RegPasNfeProMDFe",
                                   "RegPasNfeProMDFeCte",
                                   "RegPasAutMDFeComCte",
                                   "CancelamentoMDFeAutComCTe",
                                   "AverbacaoExportacao",
                                   "AutCteComplementar",
                                   "CancCteComplementar",
                                   "CTeSubstituicao",
                                   "CTeAnulacao",
                                   "LiberacaoEPEC",
                                   "LiberacaoPrazoCanc",
                                   "AutorizadoRedespacho",
                                   "AutorizadoRedespIntermed",
                                   "AutorizadoSubcontratacao",
                                   "AutorizadoServMultimodal",
                                   "CancelamentoPorSubstituicao",
                                   "AlteracaoPoltrona",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "",
                                   "ExcessoBagagem",
                                   "EncerramentoFisco",
                                   "ComprEntregaNFe",
                                   "CancComprEntregaNFe",
                                   "AtorInteressadoNFe",
                                   "ComprEntregaCTe",
                                   "CancComprEntregaCTe",
                                   "",
                                   "",
                                   "CancPrestDesacordo",
                                   "InsucessoEntregaCTe",
                                   "CancInsucessoEntregaCTe",
                                   "",
                                   "",
                                   "ConcFinanceira",
                                   "CancConcFinanceira",
                                   "RegistroPassagemMDFe"};
    // Ties both arrays to the 79 entries the loop walks. A new enum value needs a code, a label
    // and this bound raised together, or compilation stops here.
    static_assert(std::size(Codigos) == 79 && std::size(Rotulos) == 79);
    for (int Ordinal = 0; Ordinal < 79; ++Ordinal) {
        // The cast relies on ordinals 0 through 78 being the enumerators in declaration order,
        // since both arrays are indexed that way.
        const auto Valor = static_cast<TpcnTpEvento>(Ordinal);
        // Streaming the ordinal into the failure message shows which row broke, as every check in
        // the loop reports the same source line.
        EXPECT_EQ(TpcnTpEventoToStr(Valor), QString::fromLatin1(Codigos[Ordinal])) << Ordinal;
        EXPECT_EQ(TpcnTpEventoToDescricao(Valor), QString::fromLatin1(Rotulos[Ordinal])) << Ordinal;
    }
    // Checks by enumerator name that teCancSubst and teEncerramento write the same code. This
    // matches the arrays, where the Encerramento and CancelamentoPorSubstituicao labels at
    // ordinals 7 and 53 share "110112".
    EXPECT_EQ(TpcnTpEventoToStr(teCancSubst), TpcnTpEventoToStr(teEncerramento));
    // Ordinal 79 is one past the last entry, and writing it gives an empty string rather than any
    // code.
    EXPECT_EQ(TpcnTpEventoToStr(static_cast<TpcnTpEvento>(79)), QString());
}

// Reading maps "1" to "4" onto the four situations in the listed order.
TEST(ConversaoGeral, TSituacaoDFe)
{
    using enum TSituacaoDFe;
    const std::vector<std::pair<const char*, TSituacaoDFe>> Linhas = {
        {"1", snAutorizado}, {"2", snDenegado}, {"3", snCancelado}, {"4", snEncerrado}};
    for (const auto& [Codigo, Valor] : Linhas) {
        // Ok starts false, so the check proves a successful read sets it to true.
        bool Ok = false;
        EXPECT_EQ(StrToTSituacaoDFe(Ok, QString::fromLatin1(Codigo)), Valor);
        EXPECT_TRUE(Ok);
    }
    // Here Ok starts true, so the check proves a failed read clears it. The value returned for the
    // unknown "5" is snAutorizado, the same one "1" gives.
    bool Ok = true;
    EXPECT_EQ(StrToTSituacaoDFe(Ok, QStringLiteral("5")), snAutorizado);
    EXPECT_FALSE(Ok);
}
