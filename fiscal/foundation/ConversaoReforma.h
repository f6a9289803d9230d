// Tabelas de códigos da reforma tributária, das compras governamentais e das guias de transporte.
#pragma once

#include "fiscal/foundation/ConversaoTabela.h"

#include <QString>

// Todas por índice: um código por valor, leitura exata (o primeiro que casa) e EDIDuException
// "Valor string inválido para <Tipo>: <texto>" quando o texto não é código. O primeiro valor de
// cada tipo é o "nada informado", de código vazio. Cada ORVI_CONVERSORES_INDICE(T) declara
// T##ToStr(T) e StrTo##T(QString).

/// Situação tributária do IBS e da CBS.
enum class TCSTIBSCBS : quint8
{
    cstNenhum,
    cst000,
    cst010,
    cst011,
    cst200,
    cst210,
    cst220,
    cst221,
    cst222,
    cst400,
    cst410,
    cst510,
    cst550,
    cst620,
    cst800,
    cst810,
    cst820,
    cst830
};
ORVI_CONVERSORES_INDICE(TCSTIBSCBS);

/// Classificação do crédito presumido.
enum class TcCredPres : quint8
{
    cpNenhum,
    cp01,
    cp02,
    cp03,
    cp04,
    cp05,
    cp06,
    cp07,
    cp08,
    cp09,
    cp10,
    cp11,
    cp12,
    cp13
};
ORVI_CONVERSORES_INDICE(TcCredPres);

/// Espécie de ente governamental numa compra governamental.
enum class TtpEnteGov : quint8
{
    tcgNenhum,
    tcgUniao,
    tcgEstados,
    tcgDistritoFederal,
    tcgMunicipios,
    tcgOutro
};
ORVI_CONVERSORES_INDICE(TtpEnteGov);

/// Espécie de operação governamental.
enum class TtpOperGov : quint8
{
    togNenhum,
    togFornecimento,
    togRecebimentoPag
};
ORVI_CONVERSORES_INDICE(TtpOperGov);

/// Situação tributária do imposto seletivo.
enum class TCSTIS : quint8
{
    cstisNenhum,
    cstis000
};
ORVI_CONVERSORES_INDICE(TCSTIS);

/// Crédito presumido do IBS na Zona Franca de Manaus.
enum class TTpCredPresIBSZFM : quint8
{
    tcpNenhum,
    tcpSemCredito,
    tcpBensConsumoFinal,
    tcpBensCapital,
    tcpBensIntermediarios,
    tcpBensInformaticaOutros
};
ORVI_CONVERSORES_INDICE(TTpCredPresIBSZFM);

/// Espécie de nota de débito.
enum class TtpNFDebito : quint8
{
    tdNenhum,
    tdTransferenciaCreditoCooperativa,
    tdAnulacao,
    tdDebitosNaoProcessadas,
    tdMultaJuros,
    tdTransferenciaCreditoSucessao,
    tdPagamentoAntecipado,
    tdPerdaEmEstoque
};
ORVI_CONVERSORES_INDICE(TtpNFDebito);

/// Espécie de nota de crédito.
enum class TtpNFCredito : quint8
{
    tcNenhum,
    tcMultaJuros,
    tcApropriacaoCreditoPresumido
};
ORVI_CONVERSORES_INDICE(TtpNFCredito);

/// Espécie de guia de transporte animal ou vegetal.
enum class TtpGuia : quint8
{
    tpgNenhum,
    tpgGTA,
    tpgTTA,
    tpgDTA,
    tpgATV,
    tpgPTV,
    tpgGTV,
    tpgGuiaFlorestal
};
ORVI_CONVERSORES_INDICE(TtpGuia);
