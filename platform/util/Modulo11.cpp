/*
 * Computes a modulo 11 check digit by walking the digits right to left with cycling weights; a
 * PesoFinal below PesoInicial is raised to it, giving one fixed weight.
 */
#include "platform/util/Modulo11.h"

int Modulo11(const QString& Numero, int PesoInicial, int PesoFinal)
{
    if (PesoFinal < PesoInicial)
        PesoFinal = PesoInicial;
    int Peso = PesoInicial;
    long long Soma = 0;
    for (qsizetype I = Numero.size() - 1; I >= 0; --I) {
        const QChar C = Numero.at(I);
        if (C < QLatin1Char('0') || C > QLatin1Char('9'))
            continue;
        Soma += static_cast<long long>(C.unicode() - '0') * Peso;
        Peso = Peso == PesoFinal ? PesoInicial : Peso + 1;
    }
    const int Resto = static_cast<int>(Soma % 11);
    return Resto < 2 ? 0 : 11 - Resto;
}
