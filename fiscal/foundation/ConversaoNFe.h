// Tabelas de códigos dos campos da NF-e e NFC-e e rótulos que o DANFE imprime.
#pragma once

#include "fiscal/foundation/ConversaoServicosNFe.h"

#include <QString>

// Pagamento e totais

/// Indicador da forma de pagamento. Dois pares de conversores sobre a mesma lista: o de tabela
/// (TpcnIndicadorPagamentoToStr, StrToTpcnIndicadorPagamento com Ok) e o de índice
/// (TpcnIndicadorPagamentoToStrEx, StrToTpcnIndicadorPagamentoEx, que lança EDIDuException).
enum class TpcnIndicadorPagamento : quint8
{
    ipVista,
    ipPrazo,
    ipOutras,
    ipNenhum
};
ORVI_CONVERSORES_TABELA(TpcnIndicadorPagamento);
QString TpcnIndicadorPagamentoToStrEx(TpcnIndicadorPagamento Valor);
TpcnIndicadorPagamento StrToTpcnIndicadorPagamentoEx(const QString& Texto);

enum class TpcnFormaPagamento : quint8
{
    fpDinheiro,
    fpCheque,
    fpCartaoCredito,
    fpCartaoDebito,
    fpCreditoLoja,
    fpValeAlimentacao,
    fpValeRefeicao,
    fpValePresente,
    fpValeCombustivel,
    fpDuplicataMercantil,
    fpBoletoBancario,
    fpDepositoBancario,
    fpPagamentoInstantaneo,
    fpTransfBancario,
    fpProgramaFidelidade,
    fpSemPagamento,
    fpRegimeEspecial,
    fpOutro,
    fpPagamentoInstantaneoEstatico,
    fpCreditoEmLojaPorDevolucao,
    fpFalhaHardware
};
ORVI_CONVERSORES_TABELA(TpcnFormaPagamento);
/// Rótulo da forma de pagamento; para fpOutro com xPag preenchido, o próprio xPag.
QString TpcnFormaPagamentoToDescricao(TpcnFormaPagamento Valor, const QString& xPag);

/// Bandeira do cartão. O código vazio lê como o ordinal 255 (nenhuma bandeira), com Ok true.
enum class TpcnBandeiraCartao : quint8
{
    bcVisa,
    bcMasterCard,
    bcAmericanExpress,
    bcSorocred,
    bcDinersClub,
    bcElo,
    bcHipercard,
    bcAura,
    bcCabal,
    bcAlelo,
    bcBanesCard,
    bcCalCard,
    bcCredz,
    bcDiscover,
    bcGoodCard,
    bcGreenCard,
    bcHiper,
    bcJcB,
    bcMais,
    bcMaxVan,
    bcPolicard,
    bcRedeCompras,
    bcSodexo,
    bcValeCard,
    bcVerocheque,
    bcVR,
    bcTicket,
    bcOutros
};
ORVI_CONVERSORES_TABELA(TpcnBandeiraCartao);
/// Nome da bandeira; vazio para qualquer outro ordinal (255 incluído).
QString TpcnBandeiraCartaoToDescricao(TpcnBandeiraCartao Valor);

/// Indica se o item soma no total. "0" é a primeira entrada: uma leitura sem casamento dá
/// itNaoSomaTotalNFe, embora itSomaTotalNFe seja o ordinal 0.
enum class TpcnIndicadorTotal : quint8
{
    itSomaTotalNFe,
    itNaoSomaTotalNFe
};
ORVI_CONVERSORES_TABELA(TpcnIndicadorTotal);

enum class TIndSomaPISST : quint8
{
    ispNenhum,
    ispPISSTNaoCompoe,
    ispPISSTCompoe
};
ORVI_CONVERSORES_TABELA(TIndSomaPISST);

enum class TIndSomaCOFINSST : quint8
{
    iscNenhum,
    iscCOFINSSTNaoCompoe,
    iscCOFINSSTCompoe
};
ORVI_CONVERSORES_TABELA(TIndSomaCOFINSST);

// ICMS, IPI e ISSQN

enum class TpcnDeterminacaoBaseIcms : quint8
{
    dbiMargemValorAgregado,
    dbiPauta,
    dbiPrecoTabelado,
    dbiValorOperacao,
    dbiNenhum
};
ORVI_CONVERSORES_TABELA(TpcnDeterminacaoBaseIcms);

/// Modalidade da base do ICMS ST. O código vazio lê como o ordinal 255, com Ok true.
enum class TpcnDeterminacaoBaseIcmsST : quint8
{
    dbisPrecoTabelado,
    dbisListaNegativa,
    dbisListaPositiva,
    dbisListaNeutra,
    dbisMargemValorAgregado,
    dbisPauta,
    dbisValordaOperacao
};
ORVI_CONVERSORES_TABELA(TpcnDeterminacaoBaseIcmsST);

/// Motivo da desoneração do ICMS. O código vazio lê como o ordinal 255, com Ok true.
enum class TpcnMotivoDesoneracaoICMS : quint8
{
    mdiTaxi,
    mdiDeficienteFisico,
    mdiProdutorAgropecuario,
    mdiFrotistaLocadora,
    mdiDiplomaticoConsular,
    mdiAmazoniaLivreComercio,
    mdiSuframa,
    mdiVendaOrgaosPublicos,
    mdiOutros,
    mdiDeficienteCondutor,
    mdiDeficienteNaoCondutor,
    mdiOrgaoFomento,
    mdiOlimpiadaRio2016,
    mdiSolicitadoFisco
};
ORVI_CONVERSORES_TABELA(TpcnMotivoDesoneracaoICMS);

enum class TpcnCstIpi : quint8
{
    ipi00,
    ipi49,
    ipi50,
    ipi99,
    ipi01,
    ipi02,
    ipi03,
    ipi04,
    ipi05,
    ipi51,
    ipi52,
    ipi53,
    ipi54,
    ipi55
};
ORVI_CONVERSORES_TABELA(TpcnCstIpi);

/// Regime tributário do emitente. O vazio e "3" leem como crtRegimeNormal, que se escreve "3";
/// uma leitura sem casamento também dá crtRegimeNormal (a primeira entrada).
enum class TpcnCRT : quint8
{
    crtSimplesNacional,
    crtSimplesExcessoReceita,
    crtRegimeNormal,
    crtMEI
};
ORVI_CONVERSORES_TABELA(TpcnCRT);

enum class TpcnISSQNcSitTrib : quint8
{
    ISSQNcSitTribVazio,
    ISSQNcSitTribNORMAL,
    ISSQNcSitTribRETIDA,
    ISSQNcSitTribSUBSTITUTA,
    ISSQNcSitTribISENTA
};
ORVI_CONVERSORES_TABELA(TpcnISSQNcSitTrib);

enum class TpcnindISS : quint8
{
    iiExigivel,
    iiNaoIncidencia,
    iiIsencao,
    iiExportacao,
    iiImunidade,
    iiExigSuspDecisaoJudicial,
    iiExigSuspProcessoAdm
};
ORVI_CONVERSORES_TABELA(TpcnindISS);

enum class TpcnIndicadorProcesso : quint8
{
    ipSEFAZ,
    ipJusticaFederal,
    ipJusticaEstadual,
    ipSecexRFB,
    ipCONFAZ,
    ipOutros
};
ORVI_CONVERSORES_TABELA(TpcnIndicadorProcesso);
QString TpcnIndicadorProcessoToDescricao(TpcnIndicadorProcesso Valor);

enum class TpcnECFModRef : quint8
{
    ECFModRefVazio,
    ECFModRef2B,
    ECFModRef2C,
    ECFModRef2D
};
ORVI_CONVERSORES_TABELA(TpcnECFModRef);

enum class TtpAto : quint8
{
    taNenhum,
    taTermoAcordo,
    taRegimeEspecial,
    taAutorizacaoEspecifica,
    taAjusteSNIEF,
    taConvenioICMS
};
ORVI_CONVERSORES_TABELA(TtpAto);

enum class TmotRedAdRem : quint8
{
    motTranspColetivo,
    motOutros
};
ORVI_CONVERSORES_TABELA(TmotRedAdRem);

// Operação e participantes

enum class TpcnFinalidadeNFe : quint8
{
    fnNormal,
    fnComplementar,
    fnAjuste,
    fnDevolucao,
    fnCredito,
    fnDebito
};
ORVI_CONVERSORES_TABELA(TpcnFinalidadeNFe);

enum class TpcnDestinoOperacao : quint8
{
    doInterna,
    doInterestadual,
    doExterior
};
ORVI_CONVERSORES_TABELA(TpcnDestinoOperacao);

enum class TpcnConsumidorFinal : quint8
{
    cfNao,
    cfConsumidorFinal
};
ORVI_CONVERSORES_TABELA(TpcnConsumidorFinal);

enum class TpcnPresencaComprador : quint8
{
    pcNao,
    pcPresencial,
    pcInternet,
    pcTeleatendimento,
    pcEntregaDomicilio,
    pcPresencialForaEstabelecimento,
    pcOutros
};
ORVI_CONVERSORES_TABELA(TpcnPresencaComprador);

enum class TindIntermed : quint8
{
    iiSemOperacao,
    iiOperacaoSemIntermediador,
    iiOperacaoComIntermediador
};
ORVI_CONVERSORES_TABELA(TindIntermed);

enum class TpcnTipoViaTransp : quint8
{
    tvMaritima,
    tvFluvial,
    tvLacustre,
    tvAerea,
    tvPostal,
    tvFerroviaria,
    tvRodoviaria,
    tvConduto,
    tvMeiosProprios,
    tvEntradaSaidaFicta,
    tvCourier,
    tvEmMaos,
    tvPorReboque
};
ORVI_CONVERSORES_TABELA(TpcnTipoViaTransp);

enum class TpcnTipoIntermedio : quint8
{
    tiContaPropria,
    tiContaOrdem,
    tiEncomenda
};
ORVI_CONVERSORES_TABELA(TpcnTipoIntermedio);

enum class TindImport : quint8
{
    iiNacional,
    iiImportado
};
ORVI_CONVERSORES_TABELA(TindImport);

enum class TpcnModalidadeFrete : quint8
{
    mfContaEmitente,
    mfContaDestinatario,
    mfContaTerceiros,
    mfProprioRemetente,
    mfProprioDestinatario,
    mfSemFrete
};
ORVI_CONVERSORES_TABELA(TpcnModalidadeFrete);
/// Rótulo do frete no DANFE; a versão do leiaute escolhe os textos dos dois primeiros valores
/// ("0 - REMETENTE" na 4.00, "0 - EMITENTE" antes). Versão fora da enumeração: vazio.
QString TpcnModalidadeFreteToDescricao(TpcnModalidadeFrete Valor, TpcnVersaoDF Versao);

enum class TpcnIndEscala : quint8
{
    ieRelevante,
    ieNaoRelevante,
    ieNenhum
};
ORVI_CONVERSORES_TABELA(TpcnIndEscala);

// Veículos e armas

enum class TpcnTipoOperacao : quint8
{
    toVendaConcessionaria,
    toFaturamentoDireto,
    toVendaDireta,
    toOutros
};
ORVI_CONVERSORES_TABELA(TpcnTipoOperacao);
QString TpcnTipoOperacaoToDescricao(TpcnTipoOperacao Valor);

enum class TpcnCondicaoVeiculo : quint8
{
    cvAcabado,
    cvInacabado,
    cvSemiAcabado
};
ORVI_CONVERSORES_TABELA(TpcnCondicaoVeiculo);
QString TpcnCondicaoVeiculoToDescricao(TpcnCondicaoVeiculo Valor);

enum class TpcnTipoArma : quint8
{
    taUsoPermitido,
    taUsoRestrito
};
ORVI_CONVERSORES_TABELA(TpcnTipoArma);
QString TpcnTipoArmaToDescricao(TpcnTipoArma Valor);

// Rótulos dos campos de veículo que o modelo guarda como número ou texto. Um código fora das listas
// dá o número (ou o texto dado) seguido, sem espaço, de "NÃO DEFINIDO"/"NÃO DEFINIDA".
QString VeiculoTpRestToDescricao(int tpRest);
QString VeiculoCorDENATRANToDescricao(const QString& cCorDENATRAN);
QString VeiculoVINToDescricao(const QString& vin);
QString VeiculoEspVeicToDescricao(int espVeic);
QString VeiculoTpVeicToDescricao(int tpVeic);
QString VeiculoTpCombToDescricao(const QString& tpComb);

// Enumerações sem conversão de código

/// Indicador de retenção do ISSQN no modelo.
enum class TpcnindISSRet : quint8
{
    iirSim,
    iirNao
};

/// Quando forçar as marcas das rejeições 938 e 906 (ForcarGerarTagRejeicao938/906).
enum class TForcarGeracaoTag : quint8
{
    fgtNunca,
    fgtSomenteProducao,
    fgtSomenteHomologacao,
    fgtSempre
};

/// Base do percentual de tributos no DANFE (TributosPercentual).
enum class TpcnPercentualTributos : quint8
{
    ptValorProdutos,
    ptValorNF,
    ptPersonalizado
};

/// Desconto e acréscimo por item no DANFE (ImprimeDescAcrescItem).
enum class TpcnImprimeDescAcrescItem : quint8
{
    idaiSempre,
    idaiNunca,
    idaiComValor
};

/// Unidade e valores impressos no DANFE (ImprimeValor).
enum class TImprimirUnidQtdeValor : quint8
{
    iuComercial,
    iuTributavel,
    iuComercialETributavel
};

/// Onde o DANFE mostra o pagamento (ExibeCampoDePagamento).
enum class TpcnInformacoesDePagamento : quint8
{
    eipNunca,
    eipAdicionais,
    eipQuadro
};
