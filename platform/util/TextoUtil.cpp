/*
 * Text helpers for accent-free comparison, digit filtering and XML entity escaping.
 * TextoComparavel combines accent removal, upper-casing and whitespace collapsing into a single
 * comparison key.
 */
#include "platform/util/TextoUtil.h"

namespace {

// Letra simples de cada código Latin-1 de 192 a 255.
constexpr char TabelaSemAcento[64 + 1] = "AAAAAAACEEEEIIIIDNOOOOOx0UUUUYbB"
                                         "aaaaaaaceeeeiiiionooooo/0uuuuyby";

} // namespace

QString RemoverAcentos(const QString& Texto)
{
    QString Resultado = Texto;
    for (QChar& C : Resultado) {
        const char16_t Codigo = C.unicode();
        // Only codes 192 to 255 are replaced, one character for one, so the length never changes.
        // Accented letters outside this range pass through unchanged.
        if (Codigo >= 192 && Codigo <= 255)
            C = QLatin1Char(TabelaSemAcento[Codigo - 192]);
    }
    return Resultado;
}

QString TextoComparavel(const QString& Texto)
{
    // simplified trims the ends and collapses inner whitespace runs to a single space.
    return RemoverAcentos(Texto).toUpper().simplified();
}

QString SomenteDigitos(const QString& Texto)
{
    QString Resultado;
    // The result is never longer than the input, so reserving its size avoids reallocation.
    Resultado.reserve(Texto.size());
    for (const QChar C : Texto)
        if (C >= QLatin1Char('0') && C <= QLatin1Char('9'))
            Resultado += C;
    return Resultado;
}

bool EhSomenteDigitos(const QString& Texto)
{
    // Empty text returns false, which the loop alone would not do.
    if (Texto.isEmpty())
        return false;
    for (const QChar C : Texto)
        if (C < QLatin1Char('0') || C > QLatin1Char('9'))
            return false;
    return true;
}

QString CodificarEntidadesXML(const QString& Texto)
{
    QString Resultado;
    Resultado.reserve(Texto.size());
    for (const QChar C : Texto) {
        switch (C.unicode()) {
        case '&':
            Resultado += QLatin1String("&amp;");
            break;
        case '<':
            Resultado += QLatin1String("&lt;");
            break;
        case '>':
            Resultado += QLatin1String("&gt;");
            break;
        case '"':
            Resultado += QLatin1String("&quot;");
            break;
        case '\'':
            // The apostrophe uses the numeric form, which DecodificarEntidadesXML reads back.
            Resultado += QLatin1String("&#39;");
            break;
        default:
            Resultado += C;
        }
    }
    return Resultado;
}

QString DecodificarEntidadesXML(const QString& Texto)
{
    QString Resultado;
    Resultado.reserve(Texto.size());
    qsizetype I = 0;
    while (I < Texto.size()) {
        const QChar C = Texto.at(I);
        const qsizetype Fim = C == QLatin1Char('&') ? Texto.indexOf(QLatin1Char(';'), I + 1) : -1;
        // An "&" with no ";" after it, or one more than 12 characters away, is copied as a
        // literal.
        if (Fim < 0 || Fim - I > 12) {
            Resultado += C;
            ++I;
            continue;
        }
        const QString Nome = Texto.mid(I + 1, Fim - I - 1);
        char32_t Codigo = 0;
        if (Nome == QLatin1String("amp"))
            Codigo = '&';
        else if (Nome == QLatin1String("lt"))
            Codigo = '<';
        else if (Nome == QLatin1String("gt"))
            Codigo = '>';
        else if (Nome == QLatin1String("quot"))
            Codigo = '"';
        else if (Nome == QLatin1String("apos"))
            Codigo = '\'';
        else if (Nome.size() > 1 && Nome.at(0) == QLatin1Char('#')) {
            bool Ok = false;
            const bool Hexa = Nome.at(1) == QLatin1Char('x') || Nome.at(1) == QLatin1Char('X');
            const QString Numero = Nome.mid(Hexa ? 2 : 1);
            // Só dígitos: toUInt aceitaria sinais e brancos.
            bool SoDigitos = !Numero.isEmpty();
            for (const QChar D : Numero)
                SoDigitos = SoDigitos && ((D >= QLatin1Char('0') && D <= QLatin1Char('9')) ||
                                          (Hexa && QStringLiteral("abcdefABCDEF").contains(D)));
            // Example: "&#x41;" gives Numero "41" in base 16, which is 65, the letter "A".
            const uint Valor = SoDigitos ? Numero.toUInt(&Ok, Hexa ? 16 : 10) : 0;
            const bool Valido =
                Ok && Valor > 0 && Valor <= 0x10FFFF && (Valor < 0xD800 || Valor > 0xDFFF);
            Codigo = Valido ? char32_t(Valor) : 0;
        }
        if (Codigo == 0) {
            Resultado += C;
            ++I;
            continue;
        }
        Resultado += QString::fromUcs4(&Codigo, 1);
        // Resumes after the ";", so the whole entity is consumed.
        I = Fim + 1;
    }
    return Resultado;
}
