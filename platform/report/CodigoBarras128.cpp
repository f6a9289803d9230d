// Code 128 C: início C, pares de dígitos, dígito verificador módulo 103 e parada.
#include "platform/report/CodigoBarras128.h"

#include <stdexcept>

namespace
{

// Larguras de barra/espaço de cada valor 0..106 (106 é a parada, com a barra final).
const char* const Padroes[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

constexpr int InicioC = 105;
constexpr int Parada = 106;

// Appends the pattern's digits as module widths. Every pattern has six widths except the final
// stop, so each symbol starts with a bar and the bar/space alternation carries across symbols.
void Acrescentar(QList<int>& Barras, int Valor)
{
    for (const char* C = Padroes[Valor]; *C; ++C)
        Barras << (*C - '0');
}

} // namespace

QList<int> BarrasCode128C(const QString& Digitos)
{
    QString Texto = Digitos;
    // Validation runs before anything is built, and the error message quotes the original input,
    // not the zero-padded copy.
    for (QChar C : Texto)
        if (C < '0' || C > '9')
            throw std::runtime_error("Código de barras Code 128 C aceita só dígitos: " +
                                     Digitos.toStdString());
    // An odd digit count gets a leading zero so the digits pair up: "123" becomes "0123" and is
    // encoded as 01 and 23.
    if (Texto.size() % 2)
        Texto.prepend('0');
    // Empty input still yields the start symbol, a checksum of 105 % 103 = 2 and the stop.
    QList<int> Barras;
    Acrescentar(Barras, InicioC);
    // The checksum starts from the start value and adds each pair weighted by its 1-based
    // position. Example: "1234" gives 105 + 12×1 + 34×2 = 185, and 185 % 103 = 82.
    int Soma = InicioC;
    for (int I = 0; I < Texto.size(); I += 2) {
        const int Valor = Texto.mid(I, 2).toInt();
        Soma += Valor * (I / 2 + 1);
        Acrescentar(Barras, Valor);
    }
    Acrescentar(Barras, Soma % 103);
    Acrescentar(Barras, Parada);
    return Barras;
}
