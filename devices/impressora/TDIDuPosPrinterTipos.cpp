// Tipos da impressora de cupom: enumerações, conjuntos, configurações e a exceção.
#include "devices/impressora/TDIDuPosPrinterTipos.h"

// Indexes the array by the enumerator's ordinal, so the names must keep the order and count of
// TDIDuPosPrinterModelo; for example, ppEscDaruma (ordinal 3) gives "ppEscDaruma".
QString NomeModelo(TDIDuPosPrinterModelo Modelo)
{
    static const char* const Nomes[] = {
        "ppTexto",       "ppEscPosEpson", "ppEscBematech", "ppEscDaruma",  "ppEscVox",
        "ppEscDiebold",  "ppEscEpsonP2",  "ppCustomPos",   "ppEscPosStar", "ppEscZJiang",
        "ppEscGPrinter", "ppEscDatecs",   "ppEscSunmi",    "ppExterno"};
    return QString::fromLatin1(Nomes[static_cast<int>(Modelo)]);
}

QString NomeStatus(TDIDuPosTipoStatus Status)
{
    static const char* const Nomes[] = {
        "stErro",       "stApenasEscrita",  "stPoucoPapel",  "stSemPapel",    "stGavetaAberta",
        "stImprimindo", "stOffLine",        "stTampaAberta", "stErroLeitura", "stSlip",
        "stMICR",       "stAguardandoSlip", "stTOF",         "stBOF"};
    return QString::fromLatin1(Nomes[static_cast<int>(Status)]);
}

// Walks the ordinals from 0 to stBOF, so names come out in declaration order, not in the order
// they were added. For example, {stSemPapel, stPoucoPapel} gives "stPoucoPapel,stSemPapel", and an
// empty set gives an empty string.
QString NomesStatus(const TDIDuPosPrinterStatus& Status)
{
    QStringList Nomes;
    for (int I = 0; I <= static_cast<int>(TDIDuPosTipoStatus::stBOF); ++I) {
        if (Status.Contem(static_cast<TDIDuPosTipoStatus>(I)))
            Nomes.append(NomeStatus(static_cast<TDIDuPosTipoStatus>(I)));
    }
    return Nomes.join(u',');
}
