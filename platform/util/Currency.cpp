/*
 * Implements the Currency operations that round: conversion from double and text, formatting,
 * products, quotients and half-even rounding to fewer places. Products and quotients are taken in
 * 128-bit integers and brought back through one half-even division.
 */
#include "platform/util/Currency.h"

#include "platform/util/Formatos.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Divide com arredondamento meio-par; Divisor > 0.
qint64 DividirMeioPar(__int128 Dividendo, __int128 Divisor)
{
    // Rounds on the magnitude, then restores the sign: 25/10 gives 2, 35/10 gives 4, and -25/10
    // gives -2.
    const bool Negativo = Dividendo < 0;
    const __int128 Magnitude = Negativo ? -Dividendo : Dividendo;
    __int128 Quociente = Magnitude / Divisor;
    const __int128 Resto = Magnitude % Divisor;
    if (Resto * 2 > Divisor || (Resto * 2 == Divisor && (Quociente % 2) != 0))
        ++Quociente;
    return qint64(Negativo ? -Quociente : Quociente);
}

} // namespace

Currency Currency::FromDouble(double Valor)
{
    return FromRaw(qint64(std::nearbyint(Valor * Escala)));
}

Currency Currency::FromString(const QString& Texto, bool* Ok)
{
    bool Valido = false;
    const Currency Resultado = LerValor(Texto, &Valido);
    if (Ok)
        *Ok = Valido;
    return Valido ? Resultado : Currency();
}

QString Currency::ToString(int Casas) const
{
    return FormatarValor(*this, Casas);
}

Currency Currency::operator*(Currency O) const
{
    // Both raw values carry the 10000 scale, so the product is divided by Escala once: 15000 ×
    // 25000 gives 37500, that is 1,5 × 2,5 = 3,75.
    return FromRaw(DividirMeioPar(__int128(FRaw) * O.FRaw, Escala));
}

Currency Currency::operator/(Currency O) const
{
    if (O.FRaw == 0)
        throw std::domain_error("Divisão por zero");
    __int128 Dividendo = __int128(FRaw) * Escala;
    __int128 Divisor = O.FRaw;
    // The helper needs a positive divisor, so the sign moves to the dividend.
    if (Divisor < 0) {
        Dividendo = -Dividendo;
        Divisor = -Divisor;
    }
    return FromRaw(DividirMeioPar(Dividendo, Divisor));
}

Currency ArredondarMeioPar(Currency Valor, int Casas)
{
    Casas = qBound(0, Casas, 4);
    // Passo is 10 to the power (4 − Casas). For two places, raw 12345 gives 12300, and the tie
    // 12250 gives 12200.
    qint64 Passo = 1;
    for (int I = Casas; I < 4; ++I)
        Passo *= 10;
    return Currency::FromRaw(DividirMeioPar(Valor.Raw(), Passo) * Passo);
}

Currency ArredondarMeioPar(double Valor, int Casas)
{
    return ArredondarMeioPar(Currency::FromDouble(Valor), Casas);
}
