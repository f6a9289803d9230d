/*
 * Thin helpers for the XML text generator: zero padding is computed here, while the access key
 * check and the text filter go straight to the DIDuDFeUtil functions.
 */
#include "fiscal/foundation/pcnAuxiliar.h"

#include "fiscal/foundation/DIDuXmlBase.h"

QString PreencherComZeros(qint64 AValor, int ATamanho)
{
    if (ATamanho <= 0)
        return {};
    // Prefixing ATamanho zeros ensures the right-hand cut always has enough characters; a sign is
    // kept in place, so (-5, 4) gives "0000-5" cut to "00-5".
    return (QString(ATamanho, QLatin1Char('0')) + QString::number(AValor)).right(ATamanho);
}

bool ConferirChaveAcesso(const QString& AChave)
{
    return ValidarChaveAcesso(AChave);
}

QString TratarTextoXML(bool ARetirarEspacos, const QString& AText, bool ARetirarAcentos,
                       bool ASubstituirQuebras, const QString& AQuebraLinha)
{
    return FiltrarTextoXML(ARetirarEspacos, AText, ARetirarAcentos, ASubstituirQuebras,
                           AQuebraLinha, true);
}
