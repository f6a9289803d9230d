// Tabelas de códigos dos campos da NF-e e rótulos do DANFE: cada tabela linha a linha.
#include "ConferenciaTabelas.h"

#include "fiscal/foundation/ConversaoNFe.h"

namespace {

// Only the read tag is needed in this file: the TpcnCRT table has a single row that holds for
// reading alone.
constexpr TSentido Leitura = TSentido::Leitura;

// Gives the value at OrdinalNenhum for tables whose empty-code row is written through this cast
// instead of an enumerator name. In all three tables using it, the count covers only the named
// rows. For example, TpcnBandeiraCartao has 28 named values plus this row against a count of 28,
// and TpcnMotivoDesoneracaoICMS has 14 plus this row against 14.
template <typename E> constexpr E Nenhum()
{
    return static_cast<E>(OrdinalNenhum);
}

// Fits the two-argument label function to the one-argument form CASO_ROTULO checks, by passing an
// empty text. With that, fpOutro is expected to give "Outro", while RotulosComArgumento shows a
// non-empty text taking its place.
QString FormaPagamentoSemxPag(TpcnFormaPagamento Valor)
{
    return TpcnFormaPagamentoToDescricao(Valor, QString());
}

// Pins the layout version to ve310 so that one label case covers the older freight labels; there
// codes 0 and 1 read "EMITENTE" and "DEST/REM".
QString FreteAntes400(TpcnModalidadeFrete Valor)
{
    return TpcnModalidadeFreteToDescricao(Valor, TpcnVersaoDF::ve310);
}

// Same with ve400, where codes 0 and 1 become "REMETENTE" and "DESTINATARIO". Codes 2, 3, 4 and 9
// keep the same label in both versions.
QString Frete400(TpcnModalidadeFrete Valor)
{
    return TpcnModalidadeFreteToDescricao(Valor, TpcnVersaoDF::ve400);
}

// Rows here need not follow code order. TpcnFormaPagamento puts "20", "21" and "22" after "99",
// and TpcnCstIpi lists "00", "49", "50" and "99" before "01". TpcnTipoOperacao ends with "0", and
// TIndSomaPISST lists "" before "0". Indicators with a named empty-code enumerator (ipNenhum,
// ispNenhum, iscNenhum, dbiNenhum, ieNenhum) count it in the table size, unlike the Nenhum<E>()
// rows.
std::vector<TCasoTabela> CasosNFe()
{
    // TpcnCRT has five rows for four values because crtRegimeNormal takes two, and it is also that
    // table's default. TpcnIndicadorPagamento's default ipVista is the value the failed read in
    // IndicadorPagamentoPorIndice returns.
    return {
        CASO_TABELA(TpcnIndicadorPagamento, 4, ipVista, {ipVista, "0"}, {ipPrazo, "1"},
                    {ipOutras, "2"}, {ipNenhum, ""}),
        CASO_TABELA(TpcnFormaPagamento, 21, fpDinheiro, {fpDinheiro, "01"}, {fpCheque, "02"},
                    {fpCartaoCredito, "03"}, {fpCartaoDebito, "04"}, {fpCreditoLoja, "05"},
                    {fpValeAlimentacao, "10"}, {fpValeRefeicao, "11"}, {fpValePresente, "12"},
                    {fpValeCombustivel, "13"}, {fpDuplicataMercantil, "14"},
                    {fpBoletoBancario, "15"}, {fpDepositoBancario, "16"},
                    {fpPagamentoInstantaneo, "17"}, {fpTransfBancario, "18"},
                    {fpProgramaFidelidade, "19"}, {fpSemPagamento, "90"}, {fpRegimeEspecial, "98"},
                    {fpOutro, "99"}, {fpPagamentoInstantaneoEstatico, "20"},
                    {fpCreditoEmLojaPorDevolucao, "21"}, {fpFalhaHardware, "22"}),
        CASO_TABELA(TpcnBandeiraCartao, 28, bcVisa, {bcVisa, "01"}, {bcMasterCard, "02"},
                    {bcAmericanExpress, "03"}, {bcSorocred, "04"}, {bcDinersClub, "05"},
                    {bcElo, "06"}, {bcHipercard, "07"}, {bcAura, "08"}, {bcCabal, "09"},
                    {bcAlelo, "10"}, {bcBanesCard, "11"}, {bcCalCard, "12"}, {bcCredz, "13"},
                    {bcDiscover, "14"}, {bcGoodCard, "15"}, {bcGreenCard, "16"}, {bcHiper, "17"},
                    {bcJcB, "18"}, {bcMais, "19"}, {bcMaxVan, "20"}, {bcPolicard, "21"},
                    {bcRedeCompras, "22"}, {bcSodexo, "23"}, {bcValeCard, "24"},
                    {bcVerocheque, "25"}, {bcVR, "26"}, {bcTicket, "27"}, {bcOutros, "99"},
                    {Nenhum<TpcnBandeiraCartao>(), ""}),
        // Ordem da tabela diferente da dos ordinais: "0" é a primeira entrada.
        CASO_TABELA(TpcnIndicadorTotal, 2, itNaoSomaTotalNFe, {itSomaTotalNFe, "1"},
                    {itNaoSomaTotalNFe, "0"}),
        CASO_TABELA(TIndSomaPISST, 3, ispNenhum, {ispNenhum, ""}, {ispPISSTNaoCompoe, "0"},
                    {ispPISSTCompoe, "1"}),
        CASO_TABELA(TIndSomaCOFINSST, 3, iscNenhum, {iscNenhum, ""}, {iscCOFINSSTNaoCompoe, "0"},
                    {iscCOFINSSTCompoe, "1"}),
        CASO_TABELA(TpcnDeterminacaoBaseIcms, 5, dbiMargemValorAgregado,
                    {dbiMargemValorAgregado, "0"}, {dbiPauta, "1"}, {dbiPrecoTabelado, "2"},
                    {dbiValorOperacao, "3"}, {dbiNenhum, ""}),
        CASO_TABELA(TpcnDeterminacaoBaseIcmsST, 7, dbisPrecoTabelado, {dbisPrecoTabelado, "0"},
                    {dbisListaNegativa, "1"}, {dbisListaPositiva, "2"}, {dbisListaNeutra, "3"},
                    {dbisMargemValorAgregado, "4"}, {dbisPauta, "5"}, {dbisValordaOperacao, "6"},
                    {Nenhum<TpcnDeterminacaoBaseIcmsST>(), ""}),
        CASO_TABELA(
            TpcnMotivoDesoneracaoICMS, 14, mdiTaxi, {mdiTaxi, "1"}, {mdiDeficienteFisico, "2"},
            {mdiProdutorAgropecuario, "3"}, {mdiFrotistaLocadora, "4"},
            {mdiDiplomaticoConsular, "5"}, {mdiAmazoniaLivreComercio, "6"}, {mdiSuframa, "7"},
            {mdiVendaOrgaosPublicos, "8"}, {mdiOutros, "9"}, {mdiDeficienteCondutor, "10"},
            {mdiDeficienteNaoCondutor, "11"}, {mdiOrgaoFomento, "12"}, {mdiOlimpiadaRio2016, "16"},
            {mdiSolicitadoFisco, "90"}, {Nenhum<TpcnMotivoDesoneracaoICMS>(), ""}),
        CASO_TABELA(TpcnCstIpi, 14, ipi00, {ipi00, "00"}, {ipi49, "49"}, {ipi50, "50"},
                    {ipi99, "99"}, {ipi01, "01"}, {ipi02, "02"}, {ipi03, "03"}, {ipi04, "04"},
                    {ipi05, "05"}, {ipi51, "51"}, {ipi52, "52"}, {ipi53, "53"}, {ipi54, "54"},
                    {ipi55, "55"}),
        // O vazio e "3" leem como crtRegimeNormal, que se escreve "3".
        CASO_TABELA(TpcnCRT, 4, crtRegimeNormal, {crtRegimeNormal, "", Leitura},
                    {crtSimplesNacional, "1"}, {crtSimplesExcessoReceita, "2"},
                    {crtRegimeNormal, "3"}, {crtMEI, "4"}),
        CASO_TABELA(TpcnISSQNcSitTrib, 5, ISSQNcSitTribVazio, {ISSQNcSitTribVazio, ""},
                    {ISSQNcSitTribNORMAL, "N"}, {ISSQNcSitTribRETIDA, "R"},
                    {ISSQNcSitTribSUBSTITUTA, "S"}, {ISSQNcSitTribISENTA, "I"}),
        CASO_TABELA(TpcnindISS, 7, iiExigivel, {iiExigivel, "1"}, {iiNaoIncidencia, "2"},
                    {iiIsencao, "3"}, {iiExportacao, "4"}, {iiImunidade, "5"},
                    {iiExigSuspDecisaoJudicial, "6"}, {iiExigSuspProcessoAdm, "7"}),
        CASO_TABELA(TpcnIndicadorProcesso, 6, ipSEFAZ, {ipSEFAZ, "0"}, {ipJusticaFederal, "1"},
                    {ipJusticaEstadual, "2"}, {ipSecexRFB, "3"}, {ipCONFAZ, "4"}, {ipOutros, "9"}),
        CASO_TABELA(TpcnECFModRef, 4, ECFModRefVazio, {ECFModRefVazio, ""}, {ECFModRef2B, "2B"},
                    {ECFModRef2C, "2C"}, {ECFModRef2D, "2D"}),
        CASO_TABELA(TtpAto, 6, taNenhum, {taNenhum, ""}, {taTermoAcordo, "08"},
                    {taRegimeEspecial, "10"}, {taAutorizacaoEspecifica, "12"},
                    {taAjusteSNIEF, "14"}, {taConvenioICMS, "15"}),
        CASO_TABELA(TmotRedAdRem, 2, motTranspColetivo, {motTranspColetivo, "1"}, {motOutros, "9"}),
        CASO_TABELA(TpcnFinalidadeNFe, 6, fnNormal, {fnNormal, "1"}, {fnComplementar, "2"},
                    {fnAjuste, "3"}, {fnDevolucao, "4"}, {fnCredito, "5"}, {fnDebito, "6"}),
        CASO_TABELA(TpcnDestinoOperacao, 3, doInterna, {doInterna, "1"}, {doInterestadual, "2"},
                    {doExterior, "3"}),
        CASO_TABELA(TpcnConsumidorFinal, 2, cfNao, {cfNao, "0"}, {cfConsumidorFinal, "1"}),
        CASO_TABELA(TpcnPresencaComprador, 7, pcNao, {pcNao, "0"}, {pcPresencial, "1"},
                    {pcInternet, "2"}, {pcTeleatendimento, "3"}, {pcEntregaDomicilio, "4"},
                    {pcPresencialForaEstabelecimento, "5"}, {pcOutros, "9"}),
        CASO_TABELA(TindIntermed, 3, iiSemOperacao, {iiSemOperacao, ""},
                    {iiOperacaoSemIntermediador, "0"}, {iiOperacaoComIntermediador, "1"}),
        CASO_TABELA(TpcnTipoViaTransp, 13, tvMaritima, {tvMaritima, "1"}, {tvFluvial, "2"},
                    {tvLacustre, "3"}, {tvAerea, "4"}, {tvPostal, "5"}, {tvFerroviaria, "6"},
                    {tvRodoviaria, "7"}, {tvConduto, "8"}, {tvMeiosProprios, "9"},
                    {tvEntradaSaidaFicta, "10"}, {tvCourier, "11"}, {tvEmMaos, "12"},
                    {tvPorReboque, "13"}),
        CASO_TABELA(TpcnTipoIntermedio, 3, tiContaPropria, {tiContaPropria, "1"},
                    {tiContaOrdem, "2"}, {tiEncomenda, "3"}),
        CASO_TABELA(TindImport, 2, iiNacional, {iiNacional, "0"}, {iiImportado, "1"}),
        CASO_TABELA(TpcnModalidadeFrete, 6, mfContaEmitente, {mfContaEmitente, "0"},
                    {mfContaDestinatario, "1"}, {mfContaTerceiros, "2"}, {mfProprioRemetente, "3"},
                    {mfProprioDestinatario, "4"}, {mfSemFrete, "9"}),
        CASO_TABELA(TpcnIndEscala, 3, ieRelevante, {ieRelevante, "S"}, {ieNaoRelevante, "N"},
                    {ieNenhum, ""}),
        CASO_TABELA(TpcnTipoOperacao, 4, toVendaConcessionaria, {toVendaConcessionaria, "1"},
                    {toFaturamentoDireto, "2"}, {toVendaDireta, "3"}, {toOutros, "0"}),
        CASO_TABELA(TpcnCondicaoVeiculo, 3, cvAcabado, {cvAcabado, "1"}, {cvInacabado, "2"},
                    {cvSemiAcabado, "3"}),
        CASO_TABELA(TpcnTipoArma, 2, taUsoPermitido, {taUsoPermitido, "0"}, {taUsoRestrito, "1"}),
        CASO_ROTULO(
            TpcnFormaPagamento, FormaPagamentoSemxPag, 21, "", {fpDinheiro, "Dinheiro"},
            {fpCheque, "Cheque"}, {fpCartaoCredito, "Cartão de Crédito"},
            {fpCartaoDebito, "Cartão de Débito"}, {fpCreditoLoja, "Cartão da Loja (Private Label)"},
            {fpValeAlimentacao, "Vale Alimentação"}, {fpValeRefeicao, "Vale Refeição"},
            {fpValePresente, "Vale Presente"}, {fpValeCombustivel, "Vale Combustível"},
            {fpDuplicataMercantil, "Duplicata Mercantil"}, {fpBoletoBancario, "Boleto Bancário"},
            {fpDepositoBancario, "Deposito Bancário"}, {fpPagamentoInstantaneo, "PIX - Dinâmico"},
            {fpTransfBancario, "Transferência Bancária"},
            {fpProgramaFidelidade, "Programa Fidelidade"}, {fpSemPagamento, "Sem Pagamento"},
            {fpRegimeEspecial, "Regime Especial NFF"}, {fpOutro, "Outro"},
            {fpPagamentoInstantaneoEstatico, "PIX - Estático"},
            {fpCreditoEmLojaPorDevolucao, "Crédito em Loja"},
            {fpFalhaHardware, "Falha de hardware do sistema emissor"}),
        CASO_ROTULO(TpcnBandeiraCartao, TpcnBandeiraCartaoToDescricao, 28, "", {bcVisa, "Visa"},
                    {bcMasterCard, "MasterCard"}, {bcAmericanExpress, "AmericanExpress"},
                    {bcSorocred, "Sorocred"}, {bcDinersClub, "Diners Club"}, {bcElo, "Elo"},
                    {bcHipercard, "Hipercard"}, {bcAura, "Aura"}, {bcCabal, "Cabal"},
                    {bcAlelo, "Alelo"}, {bcBanesCard, "BanesCard"}, {bcCalCard, "CalCard"},
                    {bcCredz, "Credz"}, {bcDiscover, "Discover"}, {bcGoodCard, "GoodCard"},
                    {bcGreenCard, "GreenCard"}, {bcHiper, "Hiper"}, {bcJcB, "JcB"},
                    {bcMais, "Mais"}, {bcMaxVan, "MaxVan"}, {bcPolicard, "Policard"},
                    {bcRedeCompras, "RedeCompras"}, {bcSodexo, "Sodexo"}, {bcValeCard, "ValeCard"},
                    {bcVerocheque, "Verocheque"}, {bcVR, "VR"}, {bcTicket, "Ticket"},
                    {bcOutros, "Outros"}),
        CASO_ROTULO(TpcnIndicadorProcesso, TpcnIndicadorProcessoToDescricao, 6, "",
                    {ipSEFAZ, "SEFAZ"}, {ipJusticaFederal, "JUSTIÇA FEDERAL"},
                    {ipJusticaEstadual, "JUSTIÇA ESTADUAL"}, {ipSecexRFB, "SECEX / RFB"},
                    {ipCONFAZ, "CONFAZ"}, {ipOutros, "OUTROS"}),
        CASO_ROTULO(TpcnTipoOperacao, TpcnTipoOperacaoToDescricao, 4, "",
                    {toVendaConcessionaria, "1-VENDA CONCESSIONÁRIA"},
                    {toFaturamentoDireto, "2-FAT. DIRETO CONS. FINAL"},
                    {toVendaDireta, "3-VENDA DIRETA"}, {toOutros, "0-OUTROS"}),
        CASO_ROTULO(TpcnCondicaoVeiculo, TpcnCondicaoVeiculoToDescricao, 3, "",
                    {cvAcabado, "1-ACABADO"}, {cvInacabado, "2-INACABADO"},
                    {cvSemiAcabado, "3-SEMI-ACABADO"}),
        CASO_ROTULO(TpcnTipoArma, TpcnTipoArmaToDescricao, 2, "",
                    {taUsoPermitido, "0-USO PERMITIDO"}, {taUsoRestrito, "1-USO RESTRITO"}),
        CASO_ROTULO(TpcnModalidadeFrete, FreteAntes400, 6, "", {mfContaEmitente, "0 - EMITENTE"},
                    {mfContaDestinatario, "1 - DEST/REM"}, {mfContaTerceiros, "2 - TERCEIROS"},
                    {mfProprioRemetente, "3 - PROP/REMT"}, {mfProprioDestinatario, "4 - PROP/DEST"},
                    {mfSemFrete, "9 - SEM FRETE"}),
        CASO_ROTULO(TpcnModalidadeFrete, Frete400, 6, "", {mfContaEmitente, "0 - REMETENTE"},
                    {mfContaDestinatario, "1 - DESTINATARIO"}, {mfContaTerceiros, "2 - TERCEIROS"},
                    {mfProprioRemetente, "3 - PROP/REMT"}, {mfProprioDestinatario, "4 - PROP/DEST"},
                    {mfSemFrete, "9 - SEM FRETE"}),
    };
}

} // namespace

// Registers the NFe cases in the same TTesteTabela fixture as the general ones. The NFe prefix
// keeps their names apart from the Geral instantiation. Within it, NomeDoCaso must still give each
// case its own name, including the two TpcnModalidadeFrete label cases that differ only in their
// label function.
INSTANTIATE_TEST_SUITE_P(NFe, TTesteTabela, testing::ValuesIn(CasosNFe()), NomeDoCaso);

// Runs the Ex pair of TpcnIndicadorPagamento through CasoIndice. The first list gives the accepted
// codes in the same order as the table rows, so "0" is ipVista and "" is ipNenhum. The second list
// gives texts that must not convert: "3" is past the table, "00" shows no zero padding is taken, "
// 0" shows no trimming, and "?" is no code at all.
TEST(ConversaoNFe, IndicadorPagamentoPorIndice)
{
    CasoIndice<TpcnIndicadorPagamento>("TpcnIndicadorPagamentoEx", &TpcnIndicadorPagamentoToStrEx,
                                       &StrToTpcnIndicadorPagamentoEx, "TpcnIndicadorPagamento",
                                       {"0", "1", "2", ""}, {"3", "00", " 0", "?"})
        .Conferir();
    // O par de tabela, com o mesmo texto, não lança: Ok false e a primeira entrada.
    bool Ok = true;
    // Ok starts true, so the check shows the call clears it. The value returned is ipVista, the
    // same value the table case above names as its default.
    EXPECT_EQ(StrToTpcnIndicadorPagamento(Ok, QStringLiteral("3")),
              TpcnIndicadorPagamento::ipVista);
    EXPECT_FALSE(Ok);
}

// fpOutro returns the caller's text as its label. Other values ignore the text, as the second
// check shows by passing "x" and still getting the fixed PIX label.
TEST(ConversaoNFe, RotulosComArgumento)
{
    using enum TpcnFormaPagamento;
    EXPECT_EQ(TpcnFormaPagamentoToDescricao(fpOutro, QStringLiteral("Vale da casa")),
              QStringLiteral("Vale da casa"));
    EXPECT_EQ(TpcnFormaPagamentoToDescricao(fpPagamentoInstantaneo, QStringLiteral("x")),
              QStringLiteral("PIX - Dinâmico"));
    // Versão fora da enumeração: nenhum rótulo de frete.
    EXPECT_EQ(TpcnModalidadeFreteToDescricao(TpcnModalidadeFrete::mfSemFrete,
                                             static_cast<TpcnVersaoDF>(4)),
              QString());
}

// Restriction codes are ints. A known code gets its fixed label, while any other, negative ones
// included, gets its number glued straight onto "NÃO DEFINIDO" with no dash: 5 gives "5NÃO
// DEFINIDO". fromUtf8 is used because these labels carry accented letters, unlike the plain-digit
// codes elsewhere read with fromLatin1.
TEST(ConversaoNFe, RotulosDeVeiculo)
{
    const std::vector<std::pair<int, const char*>> Restricoes = {{0, "0-NÃO HÁ"},
                                                                 {1, "1-ALIENAÇÃO FIDUCIÁRIA"},
                                                                 {2, "2-RESERVA DE DOMICÍLIO"},
                                                                 {3, "3-RESERVA DE DOMÍNIO"},
                                                                 {4, "4-PENHOR DE VEÍCULOS"},
                                                                 {9, "9-OUTRAS"},
                                                                 {5, "5NÃO DEFINIDO"},
                                                                 {-1, "-1NÃO DEFINIDO"}};
    // Each failure message carries the restriction code, since every row reports the same source
    // line.
    for (const auto& [Codigo, Rotulo] : Restricoes)
        EXPECT_EQ(VeiculoTpRestToDescricao(Codigo), QString::fromUtf8(Rotulo)) << Codigo;

    // Colour labels for codes 1 to 16, indexed by code minus one.
    const char* const Cores[] = {"01-AMARELO", "02-AZUL",    "03-BEGE",     "04-BRANCA",
                                 "05-CINZA",   "06-DOURADA", "07-GRENÁ",    "08-LARANJA",
                                 "09-MARROM",  "10-PRATA",   "11-PRETA",    "12-ROSA",
                                 "13-ROXA",    "14-VERDE",   "15-VERMELHA", "16-FANTASIA"};
    // Each colour code is tried both bare and zero-padded to two digits, and both must give the
    // same label: "1" and "01" each give "01-AMARELO". From 10 up, the two texts are the same
    // string.
    for (int Codigo = 1; Codigo <= 16; ++Codigo) {
        EXPECT_EQ(VeiculoCorDENATRANToDescricao(QString::number(Codigo)),
                  QString::fromUtf8(Cores[Codigo - 1]));
        EXPECT_EQ(VeiculoCorDENATRANToDescricao(QString::number(Codigo).rightJustified(2, u'0')),
                  QString::fromUtf8(Cores[Codigo - 1]));
    }
    // An unknown colour text is echoed in front of the feminine "NÃO DEFINIDA", so "XX" gives
    // "XXNÃO DEFINIDA". An empty text leaves only the suffix.
    EXPECT_EQ(VeiculoCorDENATRANToDescricao(QStringLiteral("XX")),
              QStringLiteral("XXNÃO DEFINIDA"));
    EXPECT_EQ(VeiculoCorDENATRANToDescricao(QStringLiteral("17")),
              QStringLiteral("17NÃO DEFINIDA"));
    EXPECT_EQ(VeiculoCorDENATRANToDescricao(QString()), QStringLiteral("NÃO DEFINIDA"));

    // The VIN flag knows only the upper-case letters "R" and "N".
    EXPECT_EQ(VeiculoVINToDescricao(QStringLiteral("R")), QStringLiteral("R-REMARCADO"));
    EXPECT_EQ(VeiculoVINToDescricao(QStringLiteral("N")), QStringLiteral("N-NORMAL"));
    // Unlike colours, an unknown VIN flag is not echoed: lower-case "r" gives only "NÃO DEFINIDA".
    EXPECT_EQ(VeiculoVINToDescricao(QStringLiteral("r")), QStringLiteral("NÃO DEFINIDA"));

    const char* const Especies[] = {"01-PASSAGEIRO", "02-CARGA",    "03-MISTO",  "04-CORRIDA",
                                    "05-TRAÇÃO",     "06-ESPECIAL", "07-COLEÇÃO"};
    // Species codes are ints from 1 to 7, with the label indexed by code minus one. Code 8 gets
    // the feminine suffix with the number in front.
    for (int Codigo = 1; Codigo <= 7; ++Codigo)
        EXPECT_EQ(VeiculoEspVeicToDescricao(Codigo), QString::fromUtf8(Especies[Codigo - 1]));
    EXPECT_EQ(VeiculoEspVeicToDescricao(8), QStringLiteral("8NÃO DEFINIDA"));

    const char* const Tipos[] = {"01-BICICLETA",
                                 "02-CICLOMOTOR",
                                 "03-MOTONETA",
                                 "04-MOTOCICLETA",
                                 "05-TRICICLO",
                                 "06-AUTOMÓVEL",
                                 "07-MICROONIBUS",
                                 "08-ONIBUS",
                                 "09-BONDE",
                                 "10-REBOQUE",
                                 "11-SEMI-REBOQUE",
                                 "12-CHARRETE",
                                 "13-CAMIONETA",
                                 "14-CAMINHÃO",
                                 "15-CARROÇA",
                                 "16-CARRO DE MÃO",
                                 "17-CAMINHÃO TRATOR",
                                 "18-TRATOR DE RODAS",
                                 "19-TRATOR DE ESTEIRAS",
                                 "20-TRATOR MISTO",
                                 "21-QUADRICICLO",
                                 "22-CHASSI/PLATAFORMA",
                                 "23-CAMINHONETE",
                                 "24-SIDE-CAR",
                                 "25-UTILITÁRIO",
                                 "26-MOTOR-CASA"};
    // Vehicle types run from 1 to 26 and fall back to the masculine "NÃO DEFINIDO". Both 0 and 27
    // lie outside and come back with their number in front.
    for (int Codigo = 1; Codigo <= 26; ++Codigo)
        EXPECT_EQ(VeiculoTpVeicToDescricao(Codigo), QString::fromUtf8(Tipos[Codigo - 1]));
    EXPECT_EQ(VeiculoTpVeicToDescricao(0), QStringLiteral("0NÃO DEFINIDO"));
    EXPECT_EQ(VeiculoTpVeicToDescricao(27), QStringLiteral("27NÃO DEFINIDO"));

    const char* const Combustiveis[] = {"01-ÁLCOOL",
                                        "02-GASOLINA",
                                        "03-DIESEL",
                                        "04-GASOGÊNIO",
                                        "05-GÁS METANO",
                                        "06-ELETRICO/F INTERNA",
                                        "07-ELETRICO/F EXTERNA",
                                        "08-GASOLINA/GNC",
                                        "09-ÁLCOOL/GNC",
                                        "10-DIESEL / GNC",
                                        "11-VIDE CAMPO OBSERVAÇÃO",
                                        "12-ÁLCOOL/GNV",
                                        "13-GASOLINA/GNV",
                                        "14-DIESEL/GNV",
                                        "15-GÁS NATURAL VEICULAR",
                                        "16-ÁLCOOL/GASOLINA",
                                        "17-GASOLINA/ÁLCOOL/GNV",
                                        "18-GASOLINA/ELÉTRICO"};
    // Fuel codes are passed only zero-padded, from "01" to "18", so this test says nothing about
    // bare codes such as "1". "19" and the letter "G" both fall through to the masculine suffix
    // with the text in front.
    for (int Codigo = 1; Codigo <= 18; ++Codigo)
        EXPECT_EQ(VeiculoTpCombToDescricao(QString::number(Codigo).rightJustified(2, u'0')),
                  QString::fromUtf8(Combustiveis[Codigo - 1]));
    EXPECT_EQ(VeiculoTpCombToDescricao(QStringLiteral("19")), QStringLiteral("19NÃO DEFINIDO"));
    EXPECT_EQ(VeiculoTpCombToDescricao(QStringLiteral("G")), QStringLiteral("GNÃO DEFINIDO"));
}
