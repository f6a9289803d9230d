// Códigos dos serviços da NF-e: modelo, versões, leiautes, schemas, eventos e estado do componente.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"

#include <QString>

// Modelo e versões

enum class TpcnModeloDF : quint8
{
    moNFe,
    moNFCe
};
ORVI_CONVERSORES_TABELA(TpcnModeloDF);
/// Nome do modelo que abre as seções da tabela de serviços: "NFCe" para moNFCe, "NFe" para o resto.
QString TpcnModeloDFToPrefixo(TpcnModeloDF Valor);

enum class TpcnVersaoDF : quint8
{
    ve200,
    ve300,
    ve310,
    ve400
};
QString TpcnVersaoDFToStr(TpcnVersaoDF Valor);
/// 2.00, 3.00, 3.10 ou 4.00; 0 para um ordinal fora da enumeração.
double TpcnVersaoDFToDbl(TpcnVersaoDF Valor);
/// Abaixo de 3: ve200; abaixo de 3.1: ve300; abaixo de 4: ve310; daí em diante ve400 (Ok true).
/// Um número que não cumpre nenhuma regra (NaN) dá ve310 com Ok false.
TpcnVersaoDF DblToTpcnVersaoDF(bool& Ok, double Versao);

enum class TpcnVersaoQrCode : quint8
{
    veqr000,
    veqr100,
    veqr200,
    veqr300
};
QString TpcnVersaoQrCodeToStr(TpcnVersaoQrCode Valor);
/// 0, 1, 2 ou 3; 0 para um ordinal fora da enumeração.
double TpcnVersaoQrCodeToDbl(TpcnVersaoQrCode Valor);

// Leiautes dos serviços e schemas

/// Schema que valida uma mensagem; o nome do valor sem "sch" é o nome-base do arquivo.
enum class TSchemaNFe : quint8
{
    schErro,
    schNfe,
    schcancNFe,
    schInutNFe,
    schEnvCCe,
    schEnvEventoCancNFe,
    schEnvConfRecebto,
    schEnvEPEC,
    schconsReciNFe,
    schconsSitNFe,
    schconsStatServ,
    schconsCad,
    schenvEvento,
    schconsNFeDest,
    schdownloadNFe,
    schretEnviNFe,
    schadmCscNFCe,
    schdistDFeInt,
    scheventoEPEC,
    schCancSubst,
    schPedProrrog1,
    schPedProrrog2,
    schCanPedProrrog1,
    schCanPedProrrog2,
    schManifDestConfirmacao,
    schManifDestCiencia,
    schManifDestDesconhecimento,
    schManifDestOperNaoRealizada,
    schCompEntrega,
    schCancCompEntrega,
    schAtorInteressadoNFe,
    schInsucessoEntregaNFe,
    schCancInsucessoEntregaNFe,
    schConcFinanceira,
    schCancConcFinanceira
};
/// O nome do valor sem os três primeiros caracteres ("Nfe", "consReciNFe", "Erro").
QString TSchemaNFeToStr(TSchemaNFe Valor);
/// Nome do schema de um evento ("e110111"); vazio para os schemas que não são de evento.
QString TSchemaNFeToCodigoEvento(TSchemaNFe Valor);

/// Leiaute de um serviço; o código é o nome do serviço na tabela de serviços. Os três últimos
/// (endereços do QR Code e de consulta) não têm código e seu schema é schErro.
enum class TLayOut : quint8
{
    LayNfeRecepcao,
    LayNfeRetRecepcao,
    LayNfeCancelamento,
    LayNfeInutilizacao,
    LayNfeConsulta,
    LayNfeStatusServico,
    LayNfeCadastro,
    LayNFeCCe,
    LayNFeEvento,
    LayNFeEventoAN,
    LayNFeConsNFeDest,
    LayNFeDownloadNFe,
    LayNfeAutorizacao,
    LayNfeRetAutorizacao,
    LayAdministrarCSCNFCe,
    LayDistDFeInt,
    LayNFCeEPEC,
    LayNFeURLQRCode,
    LayURLConsultaNFe,
    LayURLConsultaNFCe
};
ORVI_CONVERSORES_TABELA(TLayOut);
/// Schema da mensagem que o serviço envia.
TSchemaNFe TLayOutToTSchemaNFe(TLayOut Valor);

// Eventos da NF-e

/// Código de evento da NF-e -> tipo de evento ("110112" é teCancSubst). Um código que não é
/// evento da NF-e dá teNaoMapeado com Ok false. É o conversor registrado para "NFe".
TpcnTpEvento StrToTpcnTpEventoNFe(bool& Ok, const QString& Texto);

/// Autor do evento (tpAutor).
enum class TpcnTipoAutor : quint8
{
    taEmpresaEmitente,
    taEmpresaDestinataria,
    taEmpresa,
    taFisco,
    taRFB,
    taOutros
};
ORVI_CONVERSORES_TABELA(TpcnTipoAutor);

/// Autorização do evento (tpAutorizacao); taNaoInformar tem o código vazio.
enum class TAutorizacao : quint8
{
    taNaoPermite,
    taPermite,
    taNaoInformar
};
ORVI_CONVERSORES_TABELA(TAutorizacao);

/// Motivo do evento (tpMotivo).
enum class TtpMotivo : quint8
{
    tmNaoEncontrado,
    tmRecusa,
    tmInexistente,
    tmOutro
};
ORVI_CONVERSORES_TABELA(TtpMotivo);

// Administração do CSC da NFC-e

/// Operação indOP do pedido e da resposta de administração do CSC.
enum class TpcnIndOperacao : quint8
{
    ioConsultaCSC,
    ioNovoCSC,
    ioRevogaCSC
};
ORVI_CONVERSORES_TABELA(TpcnIndOperacao);

// Estado do componente

/// O que o componente da NF-e e seus serviços estão fazendo (sem conversão de código).
enum class TStatusDIDuNFe : quint8
{
    stIdle,
    stNFeStatusServico,
    stNFeRecepcao,
    stNFeRetRecepcao,
    stNFeConsulta,
    stNFeCancelamento,
    stNFeInutilizacao,
    stNFeRecibo,
    stNFeCadastro,
    stNFeEmail,
    stNFeCCe,
    stNFeEvento,
    stConsNFeDest,
    stDownloadNFe,
    stAdmCSCNFCe,
    stDistDFeInt,
    stEnvioWebService
};
