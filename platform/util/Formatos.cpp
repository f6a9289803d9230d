/*
 * Converts between the store's text formats and values: dates, times, plain numbers and Currency.
 * Reading goes through Normalizar, which turns input such as "R$ -1.234,56" into "-1234.56" or
 * rejects it. LerNumero then parses that result with the C locale, while LerValor builds the
 * fixed-point raw value from its digit strings. Writing rounds first, then groups thousands with
 * ComMilhar and uses a decimal comma.
 */
#include "platform/util/Formatos.h"

#include "platform/util/Currency.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

QString ComMilhar(const QString& Digitos)
{
    QString Resultado;
    const int N = Digitos.size();
    // A dot goes before each position whose count of remaining digits is a multiple of three:
    // "1234567" gives "1.234.567".
    for (int I = 0; I < N; ++I) {
        if (I > 0 && (N - I) % 3 == 0)
            Resultado += QLatin1Char('.');
        Resultado += Digitos[I];
    }
    return Resultado;
}

// Normaliza o texto para a forma "[-]inteiro[.fração]" ou devolve vazio quando inválido.
QString Normalizar(QString Texto)
{
    Texto = Texto.trimmed();
    // An optional "R$" prefix and one leading sign are stripped, along with the spaces around
    // them; if nothing is left, the text is invalid.
    if (Texto.startsWith(QLatin1String("R$")))
        Texto = Texto.mid(2).trimmed();
    bool Negativo = false;
    if (Texto.startsWith(QLatin1Char('-'))) {
        Negativo = true;
        Texto = Texto.mid(1).trimmed();
    } else if (Texto.startsWith(QLatin1Char('+'))) {
        Texto = Texto.mid(1).trimmed();
    }
    if (Texto.isEmpty())
        return {};

    QString Inteiro;
    QString Fracao;
    const int Virgula = Texto.indexOf(QLatin1Char(','));
    if (Virgula >= 0) {
        if (Texto.indexOf(QLatin1Char(','), Virgula + 1) >= 0)
            return {};
        Inteiro = Texto.left(Virgula);
        Fracao = Texto.mid(Virgula + 1);
        // Pontos só como separador de milhar, em grupos de três.
        if (Inteiro.contains(QLatin1Char('.'))) {
            // With a comma, dots must split the integer into a first group of one to three digits
            // followed by groups of exactly three: "12.345" passes and "1.23" is rejected.
            const QStringList Grupos = Inteiro.split(QLatin1Char('.'));
            for (int I = 1; I < Grupos.size(); ++I)
                if (Grupos[I].size() != 3)
                    return {};
            if (Grupos[0].isEmpty() || Grupos[0].size() > 3)
                return {};
            Inteiro = Grupos.join(QString());
        }
    } else if (Texto.count(QLatin1Char('.')) == 1) {
        // Without a comma, a lone dot is the decimal point, so "1.234" reads as 1.234; two or more
        // dots fail the digit check below.
        const int Ponto = Texto.indexOf(QLatin1Char('.'));
        Inteiro = Texto.left(Ponto);
        Fracao = Texto.mid(Ponto + 1);
    } else {
        Inteiro = Texto;
    }
    // An empty integer part becomes zero, so ",5" normalizes to "0.5".
    if (Inteiro.isEmpty())
        Inteiro = QStringLiteral("0");
    // Only ASCII digits pass; isDigit alone would also accept other Unicode digits.
    for (const QChar C : Inteiro + Fracao)
        if (!C.isDigit() || C.unicode() > '9')
            return {};
    QString Resultado = Negativo ? QStringLiteral("-") : QString();
    Resultado += Inteiro;
    if (!Fracao.isEmpty())
        Resultado += QLatin1Char('.') + Fracao;
    return Resultado;
}

} // namespace

QString FormatarData(const QDate& Data)
{
    return Data.isValid() ? Data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString FormatarHora(const QTime& Hora)
{
    return Hora.isValid() ? Hora.toString(QStringLiteral("hh:mm:ss")) : QString();
}

QString FormatarDataHora(const QDateTime& DataHora)
{
    return DataHora.isValid() ? DataHora.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                              : QString();
}

QDate LerData(const QString& Texto, bool* Ok)
{
    QDate Data = QDate::fromString(Texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // The second pattern also accepts a day and month written with one digit.
    if (!Data.isValid())
        Data = QDate::fromString(Texto.trimmed(), QStringLiteral("d/M/yyyy"));
    if (Ok)
        *Ok = Data.isValid();
    return Data;
}

QTime LerHora(const QString& Texto, bool* Ok)
{
    QTime Hora = QTime::fromString(Texto.trimmed(), QStringLiteral("hh:mm:ss"));
    // Seconds are optional.
    if (!Hora.isValid())
        Hora = QTime::fromString(Texto.trimmed(), QStringLiteral("hh:mm"));
    if (Ok)
        *Ok = Hora.isValid();
    return Hora;
}

QString FormatarNumero(double Valor, int Casas, bool Milhar)
{
    Casas = qBound(0, Casas, 10);
    // The absolute value is formatted, and the minus is added only if some non-zero digit remains,
    // so -0.001 with two places shows "0,00".
    QString Texto = QString::number(std::fabs(Valor), 'f', Casas);
    const bool Negativo = Valor < 0 && Texto.contains(QRegularExpression(QStringLiteral("[1-9]")));
    const int Ponto = Texto.indexOf(QLatin1Char('.'));
    QString Inteiro = Ponto >= 0 ? Texto.left(Ponto) : Texto;
    const QString Fracao = Ponto >= 0 ? Texto.mid(Ponto + 1) : QString();
    if (Milhar)
        Inteiro = ComMilhar(Inteiro);
    QString Resultado = Negativo ? QStringLiteral("-") : QString();
    Resultado += Inteiro;
    if (Casas > 0)
        Resultado += QLatin1Char(',') + Fracao;
    return Resultado;
}

QString FormatarValor(const Currency& Valor, int Casas)
{
    // The value is rounded to Casas first, and the four-digit fraction is cut later: raw 12345000
    // with two places gives "1.234" and "5000", so "1.234,50".
    const Currency Arredondado = ArredondarMeioPar(Valor, Casas);
    const qint64 Raw = Arredondado.Raw();
    // The magnitude is computed without negating the raw value directly, which keeps the most
    // negative qint64 in range.
    const quint64 Magnitude = Raw < 0 ? quint64(-(Raw + 1)) + 1 : quint64(Raw);
    QString Inteiro = ComMilhar(QString::number(Magnitude / Currency::Escala));
    QString Fracao =
        QStringLiteral("%1").arg(Magnitude % Currency::Escala, 4, 10, QLatin1Char('0'));
    QString Resultado = Raw < 0 ? QStringLiteral("-") : QString();
    Resultado += Inteiro;
    if (Casas > 0)
        Resultado += QLatin1Char(',') + Fracao.left(qBound(0, Casas, 4));
    return Resultado;
}

double LerNumero(const QString& Texto, bool* Ok)
{
    const QString Normal = Normalizar(Texto);
    bool Valido = !Normal.isEmpty();
    // The normalized form uses a dot, hence the C locale; the number of decimals is not limited
    // here.
    double Valor = Valido ? QLocale::c().toDouble(Normal, &Valido) : 0.0;
    if (Ok)
        *Ok = Valido;
    return Valido ? Valor : 0.0;
}

Currency LerValor(const QString& Texto, bool* Ok)
{
    const QString Normal = Normalizar(Texto);
    bool Valido = !Normal.isEmpty();
    qint64 Raw = 0;
    if (Valido) {
        const bool Negativo = Normal.startsWith(QLatin1Char('-'));
        const QString SemSinal = Negativo ? Normal.mid(1) : Normal;
        const int Ponto = SemSinal.indexOf(QLatin1Char('.'));
        const QString Inteiro = Ponto >= 0 ? SemSinal.left(Ponto) : SemSinal;
        const QString Fracao = Ponto >= 0 ? SemSinal.mid(Ponto + 1) : QString();
        // At most four decimals and fourteen integer digits are allowed: a fourteen-digit integer
        // times 10000 stays below 10^18, within qint64.
        Valido = Fracao.size() <= 4 && Inteiro.size() <= 14;
        if (Valido) {
            // The fraction is padded on the right to four digits: "5" becomes 5000 and "25"
            // becomes 2500.
            Raw = Inteiro.toLongLong() * Currency::Escala +
                  (Fracao + QStringLiteral("0000")).left(4).toLongLong();
            if (Negativo)
                Raw = -Raw;
        }
    }
    if (Ok)
        *Ok = Valido;
    return Valido ? Currency::FromRaw(Raw) : Currency();
}
