// Nomes das enumerações dos dispositivos, para os logs.
#include "devices/portas/TiposDevice.h"

QString NomeEnum(TDIDuDeviceType Valor)
{
    // Indexed by the enum's underlying value, so the order of the names must match the order in
    // the enum declaration.
    static const char* const Nomes[] = {"dtNenhum",     "dtFile", "dtSerial", "dtParallel", "dtTCP",
                                        "dtRawPrinter", "dtHook", "dtUSB",    "dtBlueTooth"};
    return QString::fromLatin1(Nomes[int(Valor)]);
}

QString NomeEnum(TDIDuSerialParity Valor)
{
    // Index 0 is pNone, through 4 for pSpace, following the enum order.
    static const char* const Nomes[] = {"pNone", "pOdd", "pEven", "pMark", "pSpace"};
    return QString::fromLatin1(Nomes[int(Valor)]);
}

QString NomeEnum(TDIDuSerialStop Valor)
{
    // The names map the values 0, 1 and 2, the same codes that fsStop stores.
    static const char* const Nomes[] = {"s1", "s1eMeio", "s2"};
    return QString::fromLatin1(Nomes[int(Valor)]);
}

QString NomeEnum(TDIDuHandShake Valor)
{
    static const char* const Nomes[] = {"hsNenhum", "hsXON_XOFF", "hsRTS_CTS", "hsDTR_DSR"};
    return QString::fromLatin1(Nomes[int(Valor)]);
}
