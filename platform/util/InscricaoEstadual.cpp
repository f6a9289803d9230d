/*
 * Checks and formats state registration numbers for the 27 states. ValidarIE trims and upper-cases
 * the input, finds the state's rule in a fixed table, accepts "ISENTO", strips separators with
 * Normalizar, then calls that state's checker. The checker returns Valida, Tamanho or Invalida,
 * and that result picks the message. Each checker recomputes its check digits from the digits
 * before them, using the shared weighted-sum helpers or Modulo11. FormatarIE uses the same table
 * and normalization and tries the state's masks in order.
 */
#include "platform/util/InscricaoEstadual.h"

#include "platform/util/Modulo11.h"
#include "platform/util/TextoUtil.h"
#include "platform/util/Validadores.h"

#include <initializer_list>

namespace {

// Tamanho is kept apart from Invalida so the caller can report a wrong length separately from
// wrong digits.
enum class TResultadoIE
{
    Valida,
    Tamanho,
    Invalida
};

int D(const QString& S, qsizetype I)
{
    // Expects an ASCII digit at I; ValidarIE checks that the text is digits only before any
    // checker runs.
    return S.at(I).unicode() - '0';
}

// Soma dos primeiros dígitos de S multiplicados pelos pesos, da esquerda para a direita.
int Soma(const QString& S, std::initializer_list<int> Pesos, qsizetype Inicio = 0)
{
    int Total = 0;
    qsizetype I = Inicio;
    for (const int Peso : Pesos)
        Total += D(S, I++) * Peso;
    return Total;
}

// Soma dos N primeiros dígitos com pesos PesoInicial, PesoInicial - 1, ...
int SomaDecrescente(const QString& S, int N, int PesoInicial)
{
    int Total = 0;
    for (int I = 0; I < N; ++I)
        Total += D(S, I) * (PesoInicial - I);
    return Total;
}

// Resto 0 ou 1 dá 0; os demais, 11 - resto.
int DvPadrao(int Soma)
{
    const int Resto = Soma % 11;
    // A sum of 95 leaves remainder 7 and gives 4; a sum of 100 leaves remainder 1 and gives 0.
    return Resto < 2 ? 0 : 11 - Resto;
}

// 11 - resto; 10 e 11 viram 0 e 1.
int DvMenosDez(int Soma)
{
    const int Dv = 11 - Soma % 11;
    // Remainder 0 gives 11, stored as 1; remainder 1 gives 10, stored as 0.
    return Dv >= 10 ? Dv - 10 : Dv;
}

// O dígito de 9 posições mais comum: pesos 9 a 2 sobre os oito primeiros.
bool NoveDigitosPadrao(const QString& S)
{
    return D(S, 8) == DvPadrao(SomaDecrescente(S, 8, 9));
}

TResultadoIE Resultado(bool Valida)
{
    return Valida ? TResultadoIE::Valida : TResultadoIE::Invalida;
}

bool Comeca(const QString& S, std::initializer_list<const char*> Prefixos)
{
    for (const char* Prefixo : Prefixos)
        if (S.startsWith(QLatin1String(Prefixo)))
            return true;
    return false;
}

TResultadoIE ConferirAC(const QString& S)
{
    if (S.size() != 13)
        return TResultadoIE::Tamanho;
    // Both check digits come from Modulo11 with weights 2 to 9. The twelfth digit is computed over
    // the first eleven, and the thirteenth over the first twelve, so it includes the twelfth.
    return Resultado(S.startsWith(QLatin1String("01")) && D(S, 11) == Modulo11(S.left(11)) &&
                     D(S, 12) == Modulo11(S.left(12)));
}

TResultadoIE ConferirAL(const QString& S)
{
    if (S.size() != 9)
        return TResultadoIE::Tamanho;
    // O terceiro dígito é o tipo de empresa: 0 normal, 3 produtor rural, 5 substituta,
    // 7 microempresa ambulante, 8 microempresa.
    const bool Tipo = QStringLiteral("03578").contains(S.at(2));
    const int Dv = SomaDecrescente(S, 8, 9) * 10 % 11;
    // The sum is multiplied by 10 and taken modulo 11; a result of 10 becomes 0 through % 10.
    return Resultado(S.startsWith(QLatin1String("24")) && Tipo && D(S, 8) == Dv % 10);
}

TResultadoIE ConferirAP(const QString& S)
{
    if (S.size() != 9)
        return TResultadoIE::Tamanho;
    if (!S.startsWith(QLatin1String("03")))
        return TResultadoIE::Invalida;
    const int Numero = S.left(8).toInt();
    int P = 0;
    int Dv11 = 0;
    // The first eight digits, read as a number, choose the addend P and the digit used when the
    // result is 11; above the second limit both stay 0.
    if (Numero <= 3017000) {
        P = 5;
    } else if (Numero <= 3019022) {
        P = 9;
        Dv11 = 1;
    }
    int Dv = 11 - (P + SomaDecrescente(S, 8, 9)) % 11;
    if (Dv == 10)
        Dv = 0;
    else if (Dv == 11)
        Dv = Dv11;
    return Resultado(D(S, 8) == Dv);
}

TResultadoIE ConferirAM(const QString& S)
{
    if (S.size() != 9)
        return TResultadoIE::Tamanho;
    const int Total = SomaDecrescente(S, 8, 9);
    // A sum below 11 uses 11 minus the sum directly (a sum of 4 gives 7); otherwise the usual rule
    // applies.
    return Resultado(D(S, 8) == (Total < 11 ? 11 - Total : DvPadrao(Total)));
}

TResultadoIE ConferirBA(const QString& S)
{
    const int N = static_cast<int>(S.size());
    if (N != 8 && N != 9)
        return TResultadoIE::Tamanho;
    // Módulo 11 quando o dígito que indica a série (o primeiro em 8 posições, o segundo em 9)
    // é 6, 7 ou 9; módulo 10 nos demais casos.
    const bool Mod11 = QStringLiteral("679").contains(S.at(N == 8 ? 0 : 1));
    const auto Digito = [Mod11](int Total) {
        if (Mod11)
            return DvPadrao(Total);
        const int Resto = Total % 10;
        // Modulo 10: remainder 0 gives 0, otherwise 10 minus the remainder.
        return Resto == 0 ? 0 : 10 - Resto;
    };
    // O segundo dígito é calculado primeiro e entra no cálculo do primeiro.
    const int Dv2 = Digito(SomaDecrescente(S, N - 2, N - 1));
    const QString ComDv2 = S.left(N - 2) + QString::number(Dv2);
    const int Dv1 = Digito(SomaDecrescente(ComDv2, N - 1, N));
    return Resultado(D(S, N - 2) == Dv1 && D(S, N - 1) == Dv2);
}

TResultadoIE ConferirNovePadrao(const QString& S, std::initializer_list<const char*> Prefixos)
{
    if (S.size() != 9)
        return TResultadoIE::Tamanho;
    // An empty prefix list skips the prefix check.
    return Resultado((Prefixos.size() == 0 || Comeca(S, Prefixos)) && NoveDigitosPadrao(S));
}

TResultadoIE ConferirDF(const QString& S)
{
    if (S.size() != 13)
        return TResultadoIE::Tamanho;
    return Resultado(Comeca(S, {"07", "08"}) && D(S, 11) == Modulo11(S.left(11)) &&
                     D(S, 12) == Modulo11(S.left(12)));
}

TResultadoIE ConferirGO(const QString& S)
{
    if (S.size() != 9)
        return TResultadoIE::Tamanho;
    if (!Comeca(S, {"10", "11", "15", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29"}))
        return TResultadoIE::Invalida;
    const int Numero = S.left(8).toInt();
    // Uma inscrição antiga foi emitida com os dois dígitos possíveis.
    if (Numero == 11094402)
        return Resultado(D(S, 8) == 0 || D(S, 8) == 1);
    const int Resto = SomaDecrescente(S, 8, 9) % 11;
    int Dv = 11 - Resto;
    if (Resto == 0)
        Dv = 0;
    else if (Resto == 1)
        Dv = Numero >= 10103105 && Numero <= 10119997 ? 1 : 0;
    return Resultado(D(S, 8) == Dv);
}

TResultadoIE ConferirMT(const QString& S)
{
    if (S.size() != 11)
        return TResultadoIE::Tamanho;
    // Normalizar has already padded shorter digit strings to 11 with leading zeros.
    return Resultado(D(S, 10) == Modulo11(S.left(10)));
}

TResultadoIE ConferirMG(const QString& S)
{
    if (S.size() != 13)
        return TResultadoIE::Tamanho;
    // Primeiro dígito: um zero entra depois do código do município; pesos 1 e 2 alternados,
    // somando os algarismos de cada produto; o dígito completa a dezena seguinte.
    const QString Base = S.left(3) + QLatin1Char('0') + S.mid(3, 8);
    int Total = 0;
    for (int I = 0; I < 12; ++I) {
        // Weights alternate 1, 2, 1, ... from the left over the twelve digits, and each product
        // adds its digit sum: 7 * 2 = 14 adds 5. A total of 30 gives Dv1 = 0.
        const int Produto = D(Base, I) * (I % 2 == 0 ? 1 : 2);
        Total += Produto / 10 + Produto % 10;
    }
    const int Dv1 = (10 - Total % 10) % 10;
    // The second digit uses weights 2 to 11 over the first eleven digits plus Dv1.
    const int Dv2 = Modulo11(S.left(11) + QString::number(Dv1), 2, 11);
    return Resultado(D(S, 11) == Dv1 && D(S, 12) == Dv2);
}

TResultadoIE ConferirPR(const QString& S)
{
    if (S.size() != 10)
        return TResultadoIE::Tamanho;
    // Weights cycle from 2 to 7: the ninth digit is computed over the first eight, and the tenth
    // over the first nine.
    return Resultado(D(S, 8) == Modulo11(S.left(8), 2, 7) && D(S, 9) == Modulo11(S.left(9), 2, 7));
}

TResultadoIE ConferirPE(const QString& S)
{
    if (S.size() == 9)
        return Resultado(D(S, 7) == Modulo11(S.left(7)) && D(S, 8) == Modulo11(S.left(8)));
    if (S.size() == 14) // formato anterior ao e-Fisco
        return Resultado(D(S, 13) == DvMenosDez(Soma(S, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2})));
    return TResultadoIE::Tamanho;
}

TResultadoIE ConferirRJ(const QString& S)
{
    if (S.size() != 8)
        return TResultadoIE::Tamanho;
    return Resultado(D(S, 7) == Modulo11(S.left(7), 2, 7));
}

TResultadoIE ConferirRN(const QString& S)
{
    const int N = static_cast<int>(S.size());
    if (N != 9 && N != 10)
        return TResultadoIE::Tamanho;
    // The last digit uses weights N down to 2 over the other N - 1 digits; the sum is multiplied
    // by 10 and taken modulo 11, and 10 becomes 0.
    const int Dv = SomaDecrescente(S, N - 1, N) * 10 % 11;
    return Resultado(S.startsWith(QLatin1String("20")) && D(S, N - 1) == Dv % 10);
}

TResultadoIE ConferirRS(const QString& S)
{
    if (S.size() != 10)
        return TResultadoIE::Tamanho;
    return Resultado(D(S, 9) == Modulo11(S.left(9)));
}

TResultadoIE ConferirRO(const QString& S)
{
    if (S.size() == 14)
        return Resultado(D(S, 13) == DvMenosDez(Soma(S, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2})));
    if (S.size() == 9) // formato anterior a agosto de 2000: município e cinco dígitos
        return Resultado(D(S, 8) == DvMenosDez(Soma(S, {6, 5, 4, 3, 2}, 3)));
    return TResultadoIE::Tamanho;
}

TResultadoIE ConferirRR(const QString& S)
{
    if (S.size() != 9)
        return TResultadoIE::Tamanho;
    return Resultado(S.startsWith(QLatin1String("24")) &&
                     D(S, 8) == Soma(S, {1, 2, 3, 4, 5, 6, 7, 8}) % 9);
}

TResultadoIE ConferirSP(const QString& S)
{
    // Produtor rural: "P", oito dígitos, o dígito verificador e três dígitos.
    const bool Rural = S.startsWith(QLatin1Char('P'));
    const QString Numero = Rural ? S.mid(1) : S;
    if (Numero.size() != 12 || !EhSomenteDigitos(Numero))
        return TResultadoIE::Tamanho;
    // The digit at position 8 comes from the first eight digits; % 11 % 10 turns remainder 10 into
    // 0.
    const bool Dv1 = D(Numero, 8) == Soma(Numero, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10;
    if (Rural)
        return Resultado(Dv1);
    // The second digit, at position 11, weighs the first eleven digits, the first check digit
    // included.
    const int Dv2 = Soma(Numero, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10;
    return Resultado(Dv1 && D(Numero, 11) == Dv2);
}

TResultadoIE ConferirTO(const QString& S)
{
    if (S.size() == 9)
        return Resultado(NoveDigitosPadrao(S));
    if (S.size() != 11)
        return TResultadoIE::Tamanho;
    // Formato anterior: o tipo de empresa (01, 02, 03 ou 99) nas posições 3 e 4 fica fora do
    // cálculo.
    const QString Tipo = S.mid(2, 2);
    const bool TipoValido = Tipo == QLatin1String("01") || Tipo == QLatin1String("02") ||
                            Tipo == QLatin1String("03") || Tipo == QLatin1String("99");
    // Dropping positions 2 and 3 leaves nine digits, which are checked by the usual nine-digit
    // rule.
    return Resultado(TipoValido && NoveDigitosPadrao(S.left(2) + S.mid(4)));
}

struct TRegraUF
{
    const char* UF;
    TResultadoIE (*Conferir)(const QString&);
    // A second mask not listed in the table is null through aggregate initialization; FormatarIE
    // stops at the first null.
    const char* Mascaras[2]; // a segunda pode faltar
};

const TRegraUF* RegraDaUF(const QString& UF)
{
    // Lambdas without captures convert to the plain function pointer the field needs.
    static const TRegraUF Regras[] = {
        {"AC", ConferirAC, {"99.999.999/999-99"}},
        {"AL", ConferirAL, {"999999999"}},
        {"AP", ConferirAP, {"999999999"}},
        {"AM", ConferirAM, {"99.999.999-9"}},
        {"BA", ConferirBA, {"999999-99", "9999999-99"}},
        {"CE", [](const QString& S) { return ConferirNovePadrao(S, {}); }, {"99999999-9"}},
        {"DF", ConferirDF, {"99999999999-99"}},
        {"ES", [](const QString& S) { return ConferirNovePadrao(S, {}); }, {"999.999.99-9"}},
        {"GO", ConferirGO, {"99.999.999-9"}},
        {"MA", [](const QString& S) { return ConferirNovePadrao(S, {"12"}); }, {"999999999"}},
        {"MT", ConferirMT, {"9999999999-9"}},
        {"MS",
         [](const QString& S) {
             return ConferirNovePadrao(S, {"28", "50"});
         },
         {"999999999"}},
        {"MG", ConferirMG, {"999.999.999/9999"}},
        {"PA", [](const QString& S) { return ConferirNovePadrao(S, {"15"}); }, {"99-999999-9"}},
        {"PB", [](const QString& S) { return ConferirNovePadrao(S, {}); }, {"99999999-9"}},
        {"PR", ConferirPR, {"99999999-99"}},
        {"PE", ConferirPE, {"9999999-99", "99.9.999.9999999-9"}},
        {"PI", [](const QString& S) { return ConferirNovePadrao(S, {}); }, {"999999999"}},
        {"RJ", ConferirRJ, {"99.999.99-9"}},
        {"RN", ConferirRN, {"99.999.999-9", "99.9.999.999-9"}},
        {"RS", ConferirRS, {"999/9999999"}},
        {"RO", ConferirRO, {"999.99999-9", "9999999999999-9"}},
        {"RR", ConferirRR, {"99999999-9"}},
        {"SC", [](const QString& S) { return ConferirNovePadrao(S, {}); }, {"999.999.999"}},
        {"SP", ConferirSP, {"999.999.999.999"}},
        {"SE", [](const QString& S) { return ConferirNovePadrao(S, {}); }, {"99999999-9"}},
        {"TO", ConferirTO, {"999999999", "99999999999"}},
    };
    // The match is exact, so UF must already be trimmed and upper-case.
    for (const TRegraUF& Regra : Regras)
        if (UF == QLatin1String(Regra.UF))
            return &Regra;
    return nullptr;
}

// Sem máscara e em maiúsculas; em MT completa com zeros à esquerda até 11 dígitos.
QString Normalizar(const QString& IE, const QString& UF)
{
    QString S;
    for (const QChar C : IE.toUpper())
        if (C != QLatin1Char('.') && C != QLatin1Char('/') && C != QLatin1Char('-') && !C.isSpace())
            S += C;
    // For example, "1234567890" becomes "01234567890".
    if (UF == QLatin1String("MT") && EhSomenteDigitos(S) && S.size() < 11)
        S = S.rightJustified(11, QLatin1Char('0'));
    return S;
}

} // namespace

QString ValidarIE(const QString& IE, const QString& UF)
{
    const QString Sigla = UF.trimmed().toUpper();
    const QString Texto = IE.trimmed().toUpper();
    // Emptiness is checked before the state, so an empty number with a bad state reports "não
    // informada". "ISENTO" is only accepted once the state is known.
    if (Texto.isEmpty())
        return QStringLiteral("Inscrição Estadual não informada");
    const TRegraUF* Regra = RegraDaUF(Sigla);
    if (!Regra)
        return QStringLiteral("UF inválida: ") + UF.trimmed();
    if (Texto == QLatin1String("ISENTO"))
        return {};
    const QString S = Normalizar(Texto, Sigla);
    const bool RuralSP = Sigla == QLatin1String("SP") && S.startsWith(QLatin1Char('P'));
    // A rural São Paulo number keeps its leading P; only the rest must be digits.
    if (!EhSomenteDigitos(RuralSP ? S.mid(1) : S))
        return QStringLiteral("Inscrição Estadual deve conter apenas números");
    switch (Regra->Conferir(S)) {
    case TResultadoIE::Valida:
        return {};
    case TResultadoIE::Tamanho:
        return QStringLiteral("Tamanho da Inscrição Estadual inválido para ") + Sigla;
    case TResultadoIE::Invalida:
        break;
    }
    return QStringLiteral("Inscrição Estadual inválida para ") + Sigla;
}

QString FormatarIE(const QString& IE, const QString& UF)
{
    const QString Sigla = UF.trimmed().toUpper();
    // Unlike ValidarIE, this returns "ISENTO" before looking up the state, so it is accepted with
    // any state string.
    if (IE.trimmed().toUpper() == QLatin1String("ISENTO"))
        return QStringLiteral("ISENTO");
    const TRegraUF* Regra = RegraDaUF(Sigla);
    if (!Regra)
        return IE;
    const QString S = Normalizar(IE, Sigla);
    if (Sigla == QLatin1String("SP") && S.startsWith(QLatin1Char('P'))) {
        const QString Rural = AplicarMascara(S.mid(1), QStringLiteral("99999999.9/999"));
        // The P is dropped, the rest is masked as 99999999.9/999 and prefixed with "P-". If
        // masking gives an empty result, the input comes back unchanged.
        return Rural.isEmpty() || !EhSomenteDigitos(S.mid(1)) ? IE : QStringLiteral("P-") + Rural;
    }
    if (!EhSomenteDigitos(S))
        return IE;
    // The first mask that yields non-empty text wins; when none does, the input returns as it
    // came, untrimmed.
    for (const char* Mascara : Regra->Mascaras) {
        if (!Mascara)
            break;
        const QString Formatado = AplicarMascara(S, QLatin1String(Mascara));
        if (!Formatado.isEmpty())
            return Formatado;
    }
    return IE;
}
