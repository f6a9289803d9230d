// Auxiliares de texto, número e variante usados pelas telas de venda, retaguarda e finanças.
#include "core/RotinasGerais.h"

#include "platform/util/Formatos.h"

#include <QDate>
#include <QDateTime>

namespace {

/// Valor x (1 + Sinal x Percentual / 100) em escala de 10.000, arredondado meio-par.
Currency AjustarPercentual(Currency Valor, Currency Percentual, int Sinal)
{
    // A zero or negative percentage, such as -5, returns the value unchanged.
    if (Percentual.Raw() <= 0) {
        return Valor;
    }
    // Example with Valor 10.0000 (raw 100000), Percentual 10 (raw 100000) and Sinal -1. Divisor is
    // 1,000,000. Numerador is 100000 × 900000 = 90,000,000,000. The quotient is 90000 raw, which
    // is 9.0000.
    constexpr __int128 Divisor = __int128(100) * Currency::Escala;
    const __int128 Numerador =
        __int128(Valor.Raw()) * (Divisor + Sinal * __int128(Percentual.Raw()));
    __int128 Quociente = Numerador / Divisor;
    __int128 Resto = Numerador % Divisor;
    // C++ division truncates toward zero. The remainder is therefore compared by its magnitude,
    // and Direcao pushes a rounded quotient away from zero for negative values.
    if (Resto < 0) {
        Resto = -Resto;
    }
    const int Direcao = Numerador < 0 ? -1 : 1;
    // Rounds up only above half, or at exactly half when the quotient is odd. This makes ties land
    // on the even last digit.
    if (2 * Resto > Divisor || (2 * Resto == Divisor && Quociente % 2 != 0)) {
        Quociente += Direcao;
    }
    return Currency::FromRaw(static_cast<qint64>(Quociente));
}

} // namespace

bool EhNumerico(const QString& Texto)
{
    for (QChar C : Texto) {
        // Only ASCII 0 to 9 count, so a sign, a space or a decimal separator makes the result
        // false.
        if (C < QLatin1Char('0') || C > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

QString SubstituirTexto(const QString& Texto, const QString& Procurado, const QString& Novo)
{
    // This stops an empty pattern from ever reaching QString::replace.
    if (Procurado.isEmpty()) {
        return Texto;
    }
    // The copy is needed because replace changes the string in place, and Texto is const.
    return QString(Texto).replace(Procurado, Novo, Qt::CaseSensitive);
}

QString ZerosEsquerda(const QString& Texto, int Tamanho)
{
    return Texto.rightJustified(Tamanho, QLatin1Char('0'), false);
}

QString FormatarCPFCNPJ(const QString& Texto)
{
    // Every character except ASCII digits is dropped. For example, "123.456.789-09" becomes the 11
    // digits 12345678909 and is re-masked as "123.456.789-09".
    QString D;
    for (QChar C : Texto) {
        if (C >= QLatin1Char('0') && C <= QLatin1Char('9')) {
            D += C;
        }
    }
    if (D.size() == 11) {
        return QStringLiteral("%1.%2.%3-%4")
            .arg(D.mid(0, 3), D.mid(3, 3), D.mid(6, 3), D.mid(9, 2));
    }
    if (D.size() == 14) {
        return QStringLiteral("%1.%2.%3/%4-%5")
            .arg(D.mid(0, 2), D.mid(2, 3), D.mid(5, 3), D.mid(8, 4), D.mid(12, 2));
    }
    // Counts of 12 to 15 digits, as well as fewer than 11, fall through to the empty text.
    return D.size() > 15 ? QStringLiteral("0") : QString();
}

QString NormalizarData(const QString& Texto)
{
    bool Ok = false;
    const QDate Data = LerData(Texto.trimmed(), &Ok);
    // Both Ok and isValid are required. A parse that reports success but gives an invalid date
    // still falls back to today.
    return FormatarData(Ok && Data.isValid() ? Data : QDate::currentDate());
}

Currency DescontarPercentual(Currency Valor, Currency Percentual)
{
    return AjustarPercentual(Valor, Percentual, -1);
}

Currency AcrescentarPercentual(Currency Valor, Currency Percentual)
{
    return AjustarPercentual(Valor, Percentual, +1);
}

QString PrimeiraMaiuscula(const QString& Texto)
{
    if (Texto.isEmpty()) {
        return Texto;
    }
    return Texto.left(1).toUpper() + Texto.mid(1).toLower();
}

QString NomeArquivoSemExtensao(const QString& Caminho)
{
    const qsizetype Barra =
        std::max(Caminho.lastIndexOf(QLatin1Char('/')), Caminho.lastIndexOf(QLatin1Char('\\')));
    QString Nome = Caminho.mid(Barra + 1);
    const qsizetype Ponto = Nome.lastIndexOf(QLatin1Char('.'));
    if (Ponto < 0) {
        return Nome;
    }
    const QString Extensao = Nome.mid(Ponto);
    // The extension is removed where it first appears. For example, "a.ba.b" has extension ".b"
    // and gives "aa.b".
    return Nome.remove(Nome.indexOf(Extensao), Extensao.size());
}

bool EstaVazio(const QVariant& Valor)
{
    if (!Valor.isValid() || Valor.isNull()) {
        return true;
    }
    // 30/12/1899 is treated as the empty date, both for a plain date and for the date part of a
    // date-time.
    static const QDate DiaZero(1899, 12, 30);
    switch (Valor.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::Int:
        return Valor.toInt() == 0;
    case QMetaType::Float:
    case QMetaType::Double:
        return Valor.toDouble() == 0.0;
    case QMetaType::QDate:
        return Valor.toDate() == DiaZero;
    case QMetaType::QDateTime:
        return Valor.toDateTime().date() == DiaZero;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        // Only the space character is removed, so a text holding a tab is not empty.
        return Valor.toString().remove(QLatin1Char(' ')).isEmpty();
    default:
        break;
    }
    // Currency is a custom registered type with no fixed QMetaType id, so the switch cannot test
    // it. It is checked afterwards.
    if (Valor.metaType() == QMetaType::fromType<Currency>()) {
        return Valor.value<Currency>().Raw() == 0;
    }
    return false;
}
