/*
 * Formats field values for display from a format string in the program's own notation. Numbers
 * take up to three ";"-separated sections (positive, negative, zero), each read into a mask with
 * literal prefix and suffix, thousands grouping and minimum and maximum decimals. The Currency and
 * double paths produce rounded digit strings, which Montar joins with "." for thousands and ","
 * for decimals. Date and time formats are rewritten as Qt patterns. Formatar picks the path from
 * the field type and falls back to TConversao when there is no format.
 */
#include "platform/db/TFormatoExibicao.h"

#include "platform/db/TConversao.h"

#include <QStringList>

#include <cmath>

namespace {

/// Separa as seções do formato numérico, respeitando textos entre aspas.
QStringList Secoes(const QString& Formato)
{
    QStringList Lista;
    QString Atual;
    QChar Aspa;
    // A ";" inside quotes stays in the section, and the quotes are kept for Literal to strip. A
    // trailing ";" yields an empty last section.
    for (const QChar C : Formato) {
        if (!Aspa.isNull()) {
            if (C == Aspa)
                Aspa = QChar();
        } else if (C == QLatin1Char('"') || C == QLatin1Char('\'')) {
            Aspa = C;
        } else if (C == QLatin1Char(';')) {
            Lista << Atual;
            Atual.clear();
            continue;
        }
        Atual += C;
    }
    Lista << Atual;
    return Lista;
}

/// Texto literal de um trecho do formato: tira as aspas.
QString Literal(const QString& Trecho)
{
    QString Texto;
    QChar Aspa;
    // Both quote kinds are accepted; an unclosed quote runs to the end of the text.
    for (const QChar C : Trecho) {
        if (!Aspa.isNull()) {
            if (C == Aspa)
                Aspa = QChar();
            else
                Texto += C;
        } else if (C == QLatin1Char('"') || C == QLatin1Char('\'')) {
            Aspa = C;
        } else {
            Texto += C;
        }
    }
    return Texto;
}

/// Partes do formato de uma seção.
struct TMascara
{
    QString Prefixo;
    QString Sufixo;
    bool Milhar = false;
    // MinInteiros counts the "0" placeholders before the decimal point; MinDecimais is the
    // position of the last "0" after it.
    int MinInteiros = 0;
    int MinDecimais = 0;
    int MaxDecimais = 0;
};

TMascara LerMascara(const QString& Secao)
{
    TMascara M;
    int Inicio = -1;
    int Fim = -1;
    QChar Aspa;
    for (int I = 0; I < Secao.size(); ++I) {
        const QChar C = Secao[I];
        if (!Aspa.isNull()) {
            if (C == Aspa)
                Aspa = QChar();
            continue;
        }
        if (C == QLatin1Char('"') || C == QLatin1Char('\'')) {
            Aspa = C;
            continue;
        }
        // "." and "," join the number body only after the first placeholder. In "R$ #,##0.00" the
        // prefix is "R$ " and the body "#,##0.00".
        if (C == QLatin1Char('0') || C == QLatin1Char('#') ||
            ((C == QLatin1Char('.') || C == QLatin1Char(',')) && Inicio >= 0)) {
            if (Inicio < 0)
                Inicio = I;
            Fim = I;
        }
    }
    // With no placeholder the whole section is literal. A zero section written as "zero" then
    // shows just that text, because Montar drops the "0" integer part.
    if (Inicio < 0) {
        M.Prefixo = Literal(Secao);
        return M;
    }
    M.Prefixo = Literal(Secao.left(Inicio));
    M.Sufixo = Literal(Secao.mid(Fim + 1));
    const QString Corpo = Secao.mid(Inicio, Fim - Inicio + 1);
    const int Ponto = Corpo.indexOf(QLatin1Char('.'));
    const QString ParteInteira = Ponto >= 0 ? Corpo.left(Ponto) : Corpo;
    const QString ParteDecimal = Ponto >= 0 ? Corpo.mid(Ponto + 1) : QString();
    // Any "," in the integer part turns on grouping, wherever it sits.
    M.Milhar = ParteInteira.contains(QLatin1Char(','));
    M.MinInteiros = int(ParteInteira.count(QLatin1Char('0')));
    // For example, ".0#" gives MaxDecimais 2 and MinDecimais 1.
    for (int I = 0; I < ParteDecimal.size(); ++I) {
        if (ParteDecimal[I] == QLatin1Char('0') || ParteDecimal[I] == QLatin1Char('#')) {
            ++M.MaxDecimais;
            if (ParteDecimal[I] == QLatin1Char('0'))
                M.MinDecimais = M.MaxDecimais;
        }
    }
    return M;
}

/// Monta o texto a partir dos dígitos já arredondados ("1234" e "50").
QString Montar(const TMascara& M, QString Inteiros, QString Decimais)
{
    // With no required integer digit, a zero integer part is dropped: 0.5 with "#.00" gives ",50".
    if (Inteiros == QLatin1String("0") && M.MinInteiros == 0)
        Inteiros.clear();
    while (Inteiros.size() < M.MinInteiros)
        Inteiros.prepend(QLatin1Char('0'));
    if (M.Milhar) {
        // For example, "1234567" becomes "1.234.567".
        for (int I = int(Inteiros.size()) - 3; I > 0; I -= 3)
            Inteiros.insert(I, QLatin1Char('.'));
    }
    // Trailing zeros are trimmed down to MinDecimais, so "50" with a minimum of 1 gives "5".
    while (Decimais.size() > M.MinDecimais && Decimais.endsWith(QLatin1Char('0')))
        Decimais.chop(1);
    QString Texto = M.Prefixo + Inteiros;
    if (!Decimais.isEmpty())
        Texto += QLatin1Char(',') + Decimais;
    return Texto + M.Sufixo;
}

/// Escolhe a seção pelo sinal e aplica. Digitos(Casas, Inteiros, Decimais) dá o valor absoluto
/// arredondado; Sinal é -1, 0 ou 1 depois do arredondamento.
template <typename TDigitos>
QString Aplicar(const QString& Formato, int SinalOriginal, TDigitos Digitos)
{
    const QStringList Lista = Secoes(Formato);
    int Indice = 0;
    // The negative or zero section is used only when it is present and not empty; otherwise the
    // first section applies.
    if (SinalOriginal < 0 && Lista.size() > 1 && !Lista[1].isEmpty())
        Indice = 1;
    else if (SinalOriginal == 0 && Lista.size() > 2 && !Lista[2].isEmpty())
        Indice = 2;
    const TMascara M = LerMascara(Lista[Indice]);
    QString Inteiros;
    QString Decimais;
    const bool Zero = Digitos(M.MaxDecimais, Inteiros, Decimais);
    QString Texto = Montar(M, Inteiros, Decimais);
    // A minus is added only with the first section, and not when rounding gave zero: -0.004 with
    // "0.00" gives "0,00".
    if (SinalOriginal < 0 && Indice == 0 && !Zero)
        Texto.prepend(QLatin1Char('-'));
    return Texto;
}

/// Converte um formato de data e hora na notação do programa para a do Qt.
QString FormatoQt(const QString& Formato)
{
    QString Saida;
    bool AposHora = false;
    int I = 0;
    while (I < Formato.size()) {
        const QChar C = Formato[I];
        if (C == QLatin1Char('"') || C == QLatin1Char('\'')) {
            // Quoted text is re-quoted the Qt way, with inner single quotes doubled.
            const int Fim = Formato.indexOf(C, I + 1);
            const QString Texto = Formato.mid(I + 1, Fim < 0 ? -1 : Fim - I - 1);
            Saida += QLatin1Char('\'') +
                     QString(Texto).replace(QLatin1Char('\''), QLatin1String("''")) +
                     QLatin1Char('\'');
            I = Fim < 0 ? int(Formato.size()) : Fim + 1;
            continue;
        }
        int N = 1;
        // Run length ignores case, so "Mm" counts as two.
        while (I + N < Formato.size() && Formato[I + N].toLower() == C.toLower())
            ++N;
        const QChar L = C.toLower();
        QString Trecho;
        if (L == QLatin1Char('d')) {
            Trecho = QString(N, QLatin1Char('d'));
        } else if (L == QLatin1Char('y')) {
            Trecho = N <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        } else if (L == QLatin1Char('m')) {
            // "m" right after an hour means minutes, otherwise month; "n" always means minutes.
            // For example, "dd/mm/yyyy hh:nn:ss" becomes "dd/MM/yyyy hh:mm:ss".
            Trecho = QString(qMin(N, 4), AposHora ? QLatin1Char('m') : QLatin1Char('M'));
        } else if (L == QLatin1Char('n')) {
            Trecho = QString(qMin(N, 2), QLatin1Char('m'));
        } else if (L == QLatin1Char('h')) {
            Trecho = QString(qMin(N, 2), QLatin1Char('h'));
        } else if (L == QLatin1Char('s')) {
            Trecho = QString(qMin(N, 2), QLatin1Char('s'));
        } else if (L == QLatin1Char('z')) {
            Trecho = QStringLiteral("zzz");
        } else if (C.isLetter()) {
            // Other letters are quoted so Qt shows them literally.
            Trecho = QLatin1Char('\'') + QString(N, C) + QLatin1Char('\'');
        } else {
            Trecho = QString(N, C);
        }
        // Only another letter clears AposHora, so "hh:mm" still reads as minutes.
        if (L == QLatin1Char('h'))
            AposHora = true;
        else if (C.isLetter())
            AposHora = false;
        Saida += Trecho;
        I += N;
    }
    return Saida;
}

} // namespace

QString TFormatoExibicao::FormatarNumero(Currency Valor, const QString& Formato)
{
    const qint64 Raw = Valor.Raw();
    const int Sinal = Raw < 0 ? -1 : (Raw > 0 ? 1 : 0);
    return Aplicar(Formato, Sinal, [&](int Casas, QString& Inteiros, QString& Decimais) {
        // Arredonda a metade para longe do zero, em inteiros.
        const quint64 Abs = Raw < 0 ? 0 - quint64(Raw) : quint64(Raw);
        quint64 Escalado = Abs;
        int CasasEfetivas = 4;
        // The raw value carries four decimals. With 2 places, Raw 12345 gives Div 100 and
        // (12345+50)/100 = 123, so Inteiros is "1" and Decimais "23".
        if (Casas < 4) {
            quint64 Div = 1;
            for (int I = Casas; I < 4; ++I)
                Div *= 10;
            Escalado = (Abs + Div / 2) / Div;
            CasasEfetivas = Casas;
        }
        quint64 P = 1;
        for (int I = 0; I < CasasEfetivas; ++I)
            P *= 10;
        Inteiros = QString::number(Escalado / P);
        Decimais =
            CasasEfetivas > 0
                ? QString::number(Escalado % P).rightJustified(CasasEfetivas, QLatin1Char('0'))
                : QString();
        // More than four places are padded with zeros.
        while (Decimais.size() < Casas)
            Decimais += QLatin1Char('0');
        return Escalado == 0;
    });
}

QString TFormatoExibicao::FormatarNumero(double Valor, const QString& Formato)
{
    const int Sinal = Valor < 0 ? -1 : (Valor > 0 ? 1 : 0);
    return Aplicar(Formato, Sinal, [&](int Casas, QString& Inteiros, QString& Decimais) {
        // Como o texto de um número de 15 algarismos significativos, arredondado na casa
        // pedida com a metade para longe do zero (2,675 dá 2,68).
        const double Abs = std::fabs(Valor);
        // Counts the integer digits, with 1 for values below 1, so the text keeps about 15
        // significant digits.
        const int Algarismos = Abs >= 1 ? int(std::floor(std::log10(Abs))) + 1 : 1;
        const QString Texto = QString::number(Abs, 'f', qBound(0, 15 - Algarismos, 20));
        const int Ponto = Texto.indexOf(QLatin1Char('.'));
        QString Digitos = Ponto >= 0 ? Texto.left(Ponto) + Texto.mid(Ponto + 1) : Texto;
        const int CasasTexto = Ponto >= 0 ? int(Texto.size()) - Ponto - 1 : 0;
        if (CasasTexto > Casas) {
            // Rounds on the first dropped digit. 9.996 with 2 places gives "999600000000000",
            // checks "6", chops to "999", and the carry turns it into "1000": Inteiros "10",
            // Decimais "00".
            const bool Sobe = Digitos[Digitos.size() - (CasasTexto - Casas)] >= QLatin1Char('5');
            Digitos.chop(CasasTexto - Casas);
            for (int I = int(Digitos.size()) - 1; Sobe && I >= 0; --I) {
                if (Digitos[I] == QLatin1Char('9')) {
                    Digitos[I] = QLatin1Char('0');
                    if (I == 0)
                        Digitos.prepend(QLatin1Char('1'));
                } else {
                    Digitos[I] = QChar(Digitos[I].unicode() + 1);
                    break;
                }
            }
        } else {
            Digitos += QString(Casas - CasasTexto, QLatin1Char('0'));
        }
        Inteiros = Digitos.left(Digitos.size() - Casas);
        // Guards the case where every digit is decimal.
        if (Inteiros.isEmpty())
            Inteiros = QStringLiteral("0");
        Decimais = Digitos.right(Casas);
        // The zero flag is true only when every rounded digit is 0, which lets Aplicar drop the
        // minus.
        for (const QChar C : Digitos)
            if (C != QLatin1Char('0'))
                return false;
        return true;
    });
}

QString TFormatoExibicao::FormatarDataHora(const QDateTime& Valor, const QString& Formato)
{
    return Valor.toString(FormatoQt(Formato));
}

QString TFormatoExibicao::Formatar(const QVariant& Valor, TTipoCampo Tipo, const QString& Formato)
{
    // An invalid or null value shows as empty.
    if (!Valor.isValid() || Valor.isNull())
        return QString();
    switch (Tipo) {
    case TTipoCampo::Inteiro:
    case TTipoCampo::InteiroGrande:
    case TTipoCampo::Decimal:
    case TTipoCampo::Flutuante:
        if (Formato.isEmpty())
            return TConversao::ParaTexto(Valor);
        // A Currency value takes the exact integer path whatever the field type.
        if (Valor.metaType() == QMetaType::fromType<Currency>())
            return FormatarNumero(Valor.value<Currency>(), Formato);
        if (Tipo == TTipoCampo::Flutuante || Tipo == TTipoCampo::Decimal)
            return FormatarNumero(Valor.toDouble(), Formato);
        // Integers below this bound are scaled into Currency by Currency::Escala and rounded
        // exactly; larger ones go through double.
        if (qAbs(Valor.toLongLong()) < 900000000000000LL)
            return FormatarNumero(Currency::FromRaw(Valor.toLongLong() * Currency::Escala),
                                  Formato);
        return FormatarNumero(Valor.toDouble(), Formato);
    case TTipoCampo::Data:
        // Default formats are in the program's notation and pass through FormatoQt like any other.
        return FormatarDataHora(Valor.toDate().startOfDay(),
                                Formato.isEmpty() ? QStringLiteral("dd/mm/yyyy") : Formato);
    case TTipoCampo::Hora:
        // The fixed date only serves to build a QDateTime; the pattern decides what is shown.
        return FormatarDataHora(QDateTime(QDate(2000, 1, 1), Valor.toTime()),
                                Formato.isEmpty() ? QStringLiteral("hh:nn:ss") : Formato);
    case TTipoCampo::DataHora:
        return FormatarDataHora(Valor.toDateTime(), Formato.isEmpty()
                                                        ? QStringLiteral("dd/mm/yyyy hh:nn:ss")
                                                        : Formato);
    default:
        return TConversao::ParaTexto(Valor);
    }
}
