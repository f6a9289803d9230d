// Tipos comuns dos dispositivos: tipos de porta, parâmetros seriais e ganchos.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

/// O tipo de conexão deduzido do texto da porta (a ordem conta: é comparada em faixas).
enum class TDIDuDeviceType
{
    dtNenhum,
    dtFile,
    dtSerial,
    dtParallel,
    dtTCP,
    dtRawPrinter,
    dtHook,
    dtUSB,
    dtBlueTooth
};

enum class TDIDuSerialParity
{
    pNone,
    pOdd,
    pEven,
    pMark,
    pSpace
};

enum class TDIDuSerialStop
{
    s1,
    s1eMeio,
    s2
};

enum class TDIDuHandShake
{
    hsNenhum,
    hsXON_XOFF,
    hsRTS_CTS,
    hsDTR_DSR
};

/// O tipo de equipamento de um dispositivo USB.
enum class TDIDuUSBHardwareType
{
    htUnknown,
    htPOSPrinter,
    htLabelPrinter,
    htFiscal
};

/// Os nomes das enumerações, como aparecem nos logs ("dtSerial", "pEven", "hsRTS_CTS"...).
QString NomeEnum(TDIDuDeviceType Valor);
QString NomeEnum(TDIDuSerialParity Valor);
QString NomeEnum(TDIDuSerialStop Valor);
QString NomeEnum(TDIDuHandShake Valor);

/// Ganchos do transporte de callbacks: um driver encaminha o tráfego para a biblioteca do
/// fabricante por eles.
using TDIDuDeviceHookAtivar = std::function<void(const QString& APort, const QString& Params)>;
using TDIDuDeviceHookDesativar = std::function<void(const QString& APort)>;
using TDIDuDeviceHookEnviaString = std::function<void(const QByteArray& cmd)>;
using TDIDuDeviceHookLeString =
    std::function<void(int NumBytes, int ATimeOut, QByteArray& Retorno)>;

/// Motivo de um aviso de estado da porta serial.
enum class TPortaSerialEvento
{
    Abrindo,
    Aberta,
    Fechada,
    Escrita,
    Leitura
};

/// Aviso de estado da porta serial (evento e um texto: o nome da porta ou a contagem de bytes).
using TPortaSerialStatus = std::function<void(TPortaSerialEvento Evento, const QString& Valor)>;
