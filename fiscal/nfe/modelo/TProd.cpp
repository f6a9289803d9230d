// Rótulo do tipo de combustível do veículo.
#include "fiscal/nfe/modelo/TProd.h"

#include <array>

// Maps the numeric fuel code in tpComb to its printable label. For example, " 16" trims to 16 and
// returns table entry 15, "16 - ALCOOL/GASOLINA".
QString TveicProd::CombDescricao() const
{
    static const std::array<const char*, 18> Rotulos = {
        "01 - ALCOOL",
        "02 - GASOLINA",
        "03 - DIESEL",
        "04 - GASOGENIO",
        "05 - GAS METANO",
        "06 - ELETRICO/FONTE INTERNA",
        "07 - ELETRICO/FONTE EXTERNA",
        "08 - GASOL/GAS NATURAL COMBUSTIVEL",
        "09 - ALCOOL/GAS NATURAL COMBUSTIVEL",
        "10 - DIESEL/GAS NATURAL COMBUSTIVEL",
        "11 - VIDE/CAMPO/OBSERVACAO",
        "12 - ALCOOL/GAS NATURAL VEICULAR",
        "13 - GASOLINA/GAS NATURAL VEICULAR",
        "14 - DIESEL/GAS NATURAL VEICULAR",
        "15 - GAS NATURAL VEICULAR",
        "16 - ALCOOL/GASOLINA",
        "17 - GASOLINA/ALCOOL/GAS NATURAL",
        "18 - GASOLINA/ELETRICO",
    };
    bool Ok = false;
    const int Codigo = tpComb.trimmed().toInt(&Ok);
    // Text that is not an integer, or a number outside 1 to 18 such as "0" or "19", falls through
    // and comes back exactly as stored, untrimmed.
    if (!Ok || Codigo < 1 || Codigo > int(Rotulos.size()))
        return tpComb;
    // The table is zero-based while the codes start at 1, hence the minus one.
    return QString::fromLatin1(Rotulos[Codigo - 1]);
}
