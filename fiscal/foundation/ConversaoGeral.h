// Tabelas de códigos comuns a todos os documentos fiscais eletrônicos.
#pragma once

#include "fiscal/foundation/ConversaoTabela.h"

#include <QString>

// Cada ORVI_CONVERSORES_TABELA(T) declara T##ToStr(T) e StrTo##T(bool& Ok, QString):
// TpcnTipoAmbienteToStr, StrToTpcnTipoAmbiente e assim por diante.

// Documento e emissão

enum class TpcnTipoAmbiente : quint8
{
    taProducao,
    taHomologacao
};
ORVI_CONVERSORES_TABELA(TpcnTipoAmbiente);

enum class TpcnTipoEmissao : quint8
{
    teNormal,
    teContingencia,
    teSCAN,
    teDPEC,
    teFSDA,
    teSVCAN,
    teSVCRS,
    teSVCSP,
    teOffLine
};
ORVI_CONVERSORES_TABELA(TpcnTipoEmissao);

enum class TpcnTipoImpressao : quint8
{
    tiSemGeracao,
    tiRetrato,
    tiPaisagem,
    tiSimplificado,
    tiNFCe,
    tiMsgEletronica
};
ORVI_CONVERSORES_TABELA(TpcnTipoImpressao);

enum class TpcnProcessoEmissao : quint8
{
    peAplicativoContribuinte,
    peAvulsaFisco,
    peAvulsaContribuinte,
    peContribuinteAplicativoFisco
};
ORVI_CONVERSORES_TABELA(TpcnProcessoEmissao);

enum class TpcnTipoNFe : quint8
{
    tnEntrada,
    tnSaida
};
ORVI_CONVERSORES_TABELA(TpcnTipoNFe);

// Tributos e participantes

enum class TpcnOrigemMercadoria : quint8
{
    oeNacional,
    oeEstrangeiraImportacaoDireta,
    oeEstrangeiraAdquiridaBrasil,
    oeNacionalConteudoImportacaoSuperior40,
    oeNacionalProcessosBasicos,
    oeNacionalConteudoImportacaoInferiorIgual40,
    oeEstrangeiraImportacaoDiretaSemSimilar,
    oeEstrangeiraAdquiridaBrasilSemSimilar,
    oeNacionalConteudoImportacaoSuperior70,
    oeReservadoParaUsoFuturo,
    oeVazio
};
ORVI_CONVERSORES_TABELA(TpcnOrigemMercadoria);

enum class TpcnCSOSNIcms : quint8
{
    csosnVazio,
    csosn101,
    csosn102,
    csosn103,
    csosn201,
    csosn202,
    csosn203,
    csosn300,
    csosn400,
    csosn500,
    csosn900
};
ORVI_CONVERSORES_TABELA(TpcnCSOSNIcms);
/// Sufixo do grupo "ICMSSN" que leva o código na NF-e ("102" para 102, 103, 300 e 400);
/// vazio para csosnVazio.
QString TpcnCSOSNIcmsToGrupo(TpcnCSOSNIcms Valor);

/// Situação tributária do ICMS. Escrita e leitura não são simétricas: partilha, repasse e outra UF
/// escrevem o código simples da situação ("10", "90", "41", "60") e são lidos por "10part",
/// "90part", "41rep", "60rep" e "91". Os oito últimos valores não têm código nem rótulo.
enum class TpcnCSTIcms : quint8
{
    cst00,
    cst10,
    cst20,
    cst30,
    cst40,
    cst41,
    cst45,
    cst50,
    cst51,
    cst60,
    cst70,
    cst80,
    cst81,
    cst90,
    cstPart10,
    cstPart90,
    cstRep41,
    cstVazio,
    cstICMSOutraUF,
    cstICMSSN,
    cstRep60,
    cst02,
    cst15,
    cst53,
    cst61,
    cst01,
    cst12,
    cst13,
    cst14,
    cst21,
    cst72,
    cst73,
    cst74
};
ORVI_CONVERSORES_TABELA(TpcnCSTIcms);
QString TpcnCSTIcmsToDescricao(TpcnCSTIcms Valor);

enum class TpcnCstPis : quint8
{
    pis01,
    pis02,
    pis03,
    pis04,
    pis05,
    pis06,
    pis07,
    pis08,
    pis09,
    pis49,
    pis50,
    pis51,
    pis52,
    pis53,
    pis54,
    pis55,
    pis56,
    pis60,
    pis61,
    pis62,
    pis63,
    pis64,
    pis65,
    pis66,
    pis67,
    pis70,
    pis71,
    pis72,
    pis73,
    pis74,
    pis75,
    pis98,
    pis99
};
ORVI_CONVERSORES_TABELA(TpcnCstPis);

enum class TpcnCstCofins : quint8
{
    cof01,
    cof02,
    cof03,
    cof04,
    cof05,
    cof06,
    cof07,
    cof08,
    cof09,
    cof49,
    cof50,
    cof51,
    cof52,
    cof53,
    cof54,
    cof55,
    cof56,
    cof60,
    cof61,
    cof62,
    cof63,
    cof64,
    cof65,
    cof66,
    cof67,
    cof70,
    cof71,
    cof72,
    cof73,
    cof74,
    cof75,
    cof98,
    cof99
};
ORVI_CONVERSORES_TABELA(TpcnCstCofins);

/// Regime de tributação do ISSQN. RTISSNenhum ("0") é o último ordinal mas a primeira entrada
/// da tabela, de modo que uma leitura sem casamento dá RTISSNenhum.
enum class TpcnRegTribISSQN : quint8
{
    RTISSMicroempresaMunicipal,
    RTISSEstimativa,
    RTISSSociedadeProfissionais,
    RTISSCooperativa,
    RTISSMEI,
    RTISSMEEPP,
    RTISSNenhum
};
ORVI_CONVERSORES_TABELA(TpcnRegTribISSQN);

enum class TpcnindIEDest : quint8
{
    inContribuinte,
    inIsento,
    inNaoContribuinte
};
ORVI_CONVERSORES_TABELA(TpcnindIEDest);

enum class TpcnindIncentivo : quint8
{
    iiSim,
    iiNao
};
ORVI_CONVERSORES_TABELA(TpcnindIncentivo);

enum class TtpIntegra : quint8
{
    tiNaoInformado,
    tiPagIntegrado,
    tiPagNaoIntegrado
};
ORVI_CONVERSORES_TABELA(TtpIntegra);

enum class TIndicadorEx : quint8
{
    tieNenhum,
    tieSim,
    tieNao
};
ORVI_CONVERSORES_TABELA(TIndicadorEx);

// Eventos

/// Tipo de evento. Vários códigos servem a dois valores (um por espécie de documento): a escrita
/// é pelo valor; a leitura é feita por espécie (StrToTpcnTpEventoPorDFe, StrToTpcnTpEventoNFe).
enum class TpcnTpEvento : quint8
{
    teNaoMapeado,
    teCCe,
    teCancelamento,
    teManifDestConfirmacao,
    teManifDestCiencia,
    teManifDestDesconhecimento,
    teManifDestOperNaoRealizada,
    teEncerramento,
    teEPEC,
    teInclusaoCondutor,
    teMultiModal,
    teRegistroPassagem,
    teRegistroPassagemBRId,
    teEPECNFe,
    teRegistroCTe,
    teRegistroPassagemNFeCancelado,
    teRegistroPassagemNFeRFID,
    teCTeCancelado,
    teMDFeCancelado,
    teVistoriaSuframa,
    tePedProrrog1,
    tePedProrrog2,
    teCanPedProrrog1,
    teCanPedProrrog2,
    teEventoFiscoPP1,
    teEventoFiscoPP2,
    teEventoFiscoCPP1,
    teEventoFiscoCPP2,
    teRegistroPassagemNFe,
    teConfInternalizacao,
    teCTeAutorizado,
    teMDFeAutorizado,
    tePrestDesacordo,
    teGTV,
    teMDFeAutorizado2,
    teNaoEmbarque,
    teMDFeCancelado2,
    teMDFeAutorizadoComCTe,
    teRegPasNfeProMDFe,
    teRegPasNfeProMDFeCte,
    teRegPasAutMDFeComCte,
    teCancelamentoMDFeAutComCTe,
    teAverbacaoExportacao,
    teAutCteComplementar,
    teCancCteComplementar,
    teCTeSubstituicao,
    teCTeAnulacao,
    teLiberacaoEPEC,
    teLiberacaoPrazoCanc,
    teAutorizadoRedespacho,
    teautorizadoRedespIntermed,
    teAutorizadoSubcontratacao,
    teautorizadoServMultimodal,
    teCancSubst,
    teAlteracaoPoltrona,
    teComprEntrega,
    teCancComprEntrega,
    teInclusaoDFe,
    teAutorizadoSubstituicao,
    teAutorizadoAjuste,
    teLiberacaoPrazoCancelado,
    tePagamentoOperacao,
    teExcessoBagagem,
    teEncerramentoFisco,
    teComprEntregaNFe,
    teCancComprEntregaNFe,
    teAtorInteressadoNFe,
    teComprEntregaCTe,
    teCancComprEntregaCTe,
    teConfirmaServMDFe,
    teAlteracaoPagtoServMDFe,
    teCancPrestDesacordo,
    teInsucessoEntregaCTe,
    teCancInsucessoEntregaCTe,
    teInsucessoEntregaNFe,
    teCancInsucessoEntregaNFe,
    teConcFinanceira,
    teCancConcFinanceira,
    teRegistroPassagemMDFe
};
/// O código de seis dígitos do evento ("-99999" para teNaoMapeado).
QString TpcnTpEventoToStr(TpcnTpEvento Valor);
/// O nome do evento (o nome do valor sem "te"; vazio para os onze valores sem entrada). Dá nome à
/// pasta dos eventos quando eles são guardados por tipo.
QString TpcnTpEventoToDescricao(TpcnTpEvento Valor);

// Documentos distribuídos

/// Espécie de documento entregue pela distribuição, lida pelo nome do schema (StrToTSchemaDFe).
enum class TSchemaDFe : quint8
{
    schresNFe,
    schresEvento,
    schprocNFe,
    schprocEventoNFe,
    schresCTe,
    schprocCTe,
    schprocCTeOS,
    schprocEventoCTe,
    schresMDFe,
    schprocMDFe,
    schprocEventoMDFe,
    schresBPe,
    schprocBPe,
    schprocEventoBPe,
    schprocGTVe,
    schprocCTeSimp
};

/// Situação de um documento resumido (só leitura).
enum class TSituacaoDFe : quint8
{
    snAutorizado,
    snDenegado,
    snCancelado,
    snEncerrado
};
TSituacaoDFe StrToTSituacaoDFe(bool& Ok, const QString& Texto);

enum class TpcteModal : quint8
{
    mdRodoviario,
    mdAereo,
    mdAquaviario,
    mdFerroviario,
    mdDutoviario,
    mdMultimodal
};
ORVI_CONVERSORES_TABELA(TpcteModal);
QString TpcteModalToDescricao(TpcteModal Valor);

// Documento de transporte

enum class TpcteTipoRodado : quint8
{
    trNaoAplicavel,
    trTruck,
    trToco,
    trCavaloMecanico,
    trVAN,
    trUtilitario,
    trOutros
};
ORVI_CONVERSORES_TABELA(TpcteTipoRodado);

enum class TpcteTipoCarroceria : quint8
{
    tcNaoAplicavel,
    tcAberta,
    tcFechada,
    tcGraneleira,
    tcPortaContainer,
    tcSider
};
ORVI_CONVERSORES_TABELA(TpcteTipoCarroceria);

enum class TpcnUnidTransp : quint8
{
    utRodoTracao,
    utRodoReboque,
    utNavio,
    utBalsa,
    utAeronave,
    utVagao,
    utOutros
};
ORVI_CONVERSORES_TABELA(TpcnUnidTransp);

enum class TpcnUnidCarga : quint8
{
    ucContainer,
    ucULD,
    ucPallet,
    ucOutros
};
ORVI_CONVERSORES_TABELA(TpcnUnidCarga);

enum class TpcteProp : quint8
{
    tpTACAgregado,
    tpTACIndependente,
    tpOutros
};
ORVI_CONVERSORES_TABELA(TpcteProp);

enum class TUnidMed : quint8
{
    uM3,
    uKG,
    uTON,
    uUNIDADE,
    uLITROS,
    uMMBTU
};
ORVI_CONVERSORES_TABELA(TUnidMed);
/// Rótulo da unidade ("M3", "KG"...); "NÃO DEFINIDO" para um ordinal fora da enumeração.
QString TUnidMedToDescricao(TUnidMed Valor);

enum class TTipoNavegacao : quint8
{
    tnInterior,
    tnCabotagem
};
ORVI_CONVERSORES_TABELA(TTipoNavegacao);

enum class TIndicador : quint8
{
    tiSim,
    tiNao
};
ORVI_CONVERSORES_TABELA(TIndicador);

// Enumerações sem conversão de código

/// Tipos de campo do gerador e do leitor de XML em texto.
enum class TpcnTipoCampo : quint8
{
    tcStr,
    tcInt,
    tcDat,
    tcDatHor,
    tcEsp,
    tcDe2,
    tcDe3,
    tcDe4,
    tcDe5,
    tcDe6,
    tcDe7,
    tcDe8,
    tcDe10,
    tcHor,
    tcDatCFe,
    tcHorCFe,
    tcDatVcto,
    tcDatHorCFe,
    tcBoolStr,
    tcStrOrig,
    tcNumStr,
    tcInt64,
    tcDe1,
    tcDatBol
};

/// Quando o gerador escreve o elemento de assinatura (opção GerarTagAssinatura).
enum class TpcnTagAssinatura : quint8
{
    taSempre,
    taNunca,
    taSomenteSeAssinada,
    taSomenteParaNaoAssinada
};

/// Onde o canhoto do DANFE é impresso (PosCanhoto).
enum class TPosRecibo : quint8
{
    prCabecalho,
    prRodape,
    prEsquerda
};

/// Desenho do canhoto do DANFE (PosCanhotoLayout).
enum class TPosReciboLayout : quint8
{
    prlPadrao,
    prlBarra
};

/// Tamanho do papel da impressão do documento de transporte.
enum class TpcnTamanhoPapel : quint8
{
    tpA4,
    tpA4_2vias,
    tpA5
};
