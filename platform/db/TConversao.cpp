/*
 * Converts QVariant values into the stored form of each field type and back into program types,
 * using Brazilian text conventions (comma decimals, dd/MM/yyyy dates). The helpers in the
 * anonymous namespace classify a variant's metatype and parse decimal text exactly as a scaled
 * integer. Each public converter returns an empty, zero or false value for null input, dispatches
 * on the metatype, and throws EConjuntoDados through Falha when nothing matches. Normalizar
 * chooses the converter from TTipoCampo. Decimals of up to 4 places stay exact through
 * ParaEscalado and CurrencyDeEscalado, while wider decimals become double.
 */
#include "platform/db/TConversao.h"

#include "platform/db/EBancoDados.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace {

bool EhCurrency(const QVariant& V)
{
    return V.metaType() == QMetaType::fromType<Currency>();
}

// Bool is not counted here, so callers that accept it test it separately.
bool EhInteiro(const QVariant& V)
{
    switch (V.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool EhReal(const QVariant& V)
{
    return V.metaType().id() == QMetaType::Double || V.metaType().id() == QMetaType::Float;
}

// QByteArray counts as text, and ParaTexto decodes it as UTF-8.
bool EhTexto(const QVariant& V)
{
    return V.metaType().id() == QMetaType::QString || V.metaType().id() == QMetaType::QByteArray;
}

// Never returns, so a converter that ends with a call to Falha needs no return statement; the
// message shows the value as rendered by ParaTexto.
[[noreturn]] void Falha(const QVariant& Valor, const QString& Nome, const char* Destino)
{
    throw EConjuntoDados(QStringLiteral("Não foi possível converter o valor \"%1\" de \"%2\" "
                                        "para %3.")
                             .arg(TConversao::ParaTexto(Valor), Nome, QString::fromUtf8(Destino)));
}

// A zero or negative N gives 1, because the loop does not run.
qint64 Potencia10(int N)
{
    qint64 P = 1;
    for (int I = 0; I < N; ++I)
        P *= 10;
    return P;
}

/// Divide arredondando a metade para longe do zero.
qint64 DividirArredondando(qint64 Valor, qint64 Divisor)
{
    // Trace: Valor -15 and Divisor 10 give Q -1 and R -5; since 2*5 >= 10 the result is -2. Valor
    // 14 gives R 4; since 8 < 10 the result stays 1.
    const qint64 Q = Valor / Divisor;
    const qint64 R = Valor % Divisor;
    if (2 * (R < 0 ? -R : R) >= Divisor)
        return Q + (Valor < 0 ? -1 : 1);
    return Q;
}

/// Lê um texto decimal ("1.234,56", "-12.5", "7") como inteiro escalado, exato.
bool LerDecimal(QString Texto, int Escala, qint64& Resultado)
{
    Texto = Texto.trimmed();
    if (Texto.isEmpty())
        return false;
    // "," é o separador decimal; sem vírgula, um "." único seguido de até 4 casas também é.
    QChar Decimal = QLatin1Char(',');
    // Trace: "12.5" and "1.234" each have one dot and no comma, so both read the dot as decimal
    // ("1.234" is 1.234). "1.234.567" has two dots, so the comma rules apply and the dots are
    // skipped as thousands separators.
    if (!Texto.contains(QLatin1Char(',')) && Texto.count(QLatin1Char('.')) == 1)
        Decimal = QLatin1Char('.');
    bool Negativo = false;
    int I = 0;
    if (Texto[0] == QLatin1Char('-') || Texto[0] == QLatin1Char('+')) {
        Negativo = Texto[0] == QLatin1Char('-');
        ++I;
    }
    qint64 Inteiro = 0;
    qint64 Fracao = 0;
    int CasasLidas = 0;
    bool NaFracao = false;
    bool TemDigito = false;
    // 0 means undecided, 1 means round up and -1 means round down; only the first digit past
    // Escala decides.
    int Arredonda = 0;
    for (; I < Texto.size(); ++I) {
        const QChar C = Texto[I];
        if (C == Decimal && !NaFracao) {
            NaFracao = true;
        } else if (C == QLatin1Char('.') && Decimal == QLatin1Char(',') && !NaFracao) {
            continue; // separador de milhar
        } else if (C.isDigit()) {
            TemDigito = true;
            const int D = C.digitValue();
            if (!NaFracao) {
                // An overflowing integer part makes the parse fail instead of wrapping.
                if (__builtin_mul_overflow(Inteiro, qint64(10), &Inteiro) ||
                    __builtin_add_overflow(Inteiro, qint64(D), &Inteiro))
                    return false;
            } else if (CasasLidas < Escala) {
                Fracao = Fracao * 10 + D;
                ++CasasLidas;
            } else if (CasasLidas == Escala && Arredonda == 0) {
                Arredonda = D >= 5 ? 1 : -1;
            }
        } else {
            // Any other character fails the whole parse, such as a space, a letter or a second
            // comma.
            return false;
        }
    }
    // Rejects text that has only a sign or a separator, such as "-" or ",".
    if (!TemDigito)
        return false;
    // Pads the fraction to full scale, for example Escala 4 and "1,5" turn Fracao 5 into 5000.
    Fracao *= Potencia10(Escala - CasasLidas);
    qint64 Total = 0;
    // Rounding is added to the magnitude before the sign is applied, so halves go away from zero.
    // Trace with Escala 2 and "-1.234,567": 123400 + 56 + 1 gives -123457.
    if (__builtin_mul_overflow(Inteiro, Potencia10(Escala), &Total) ||
        __builtin_add_overflow(Total, Fracao + (Arredonda > 0 ? 1 : 0), &Total))
        return false;
    Resultado = Negativo ? -Total : Total;
    return true;
}

QDateTime HoraLocal(const QDateTime& D)
{
    // A UTC or offset time is shifted to local time; a value already in local time is returned as
    // is.
    return D.timeSpec() == Qt::LocalTime ? D : D.toLocalTime();
}

} // namespace

QString TConversao::TextoDecimal(qint64 Escalado, int Escala, QChar Separador)
{
    // Zero or negative scale prints the integer as it is, with no separator.
    if (Escala <= 0)
        return QString::number(Escalado);
    const bool Negativo = Escalado < 0;
    // Negates in unsigned arithmetic so that the minimum qint64 does not overflow.
    const quint64 Absoluto = Negativo ? 0 - quint64(Escalado) : quint64(Escalado);
    const quint64 P = quint64(Potencia10(Escala));
    // Trace: 12500 at Escala 4 gives "2500", which trims to "1,25". Escalado 5 at Escala 3 pads to
    // "005", which gives "0,005".
    QString Fracao = QString::number(Absoluto % P).rightJustified(Escala, QLatin1Char('0'));
    // A fraction made only of zeros disappears, so 30000 at Escala 4 prints "3".
    while (Fracao.endsWith(QLatin1Char('0')))
        Fracao.chop(1);
    QString Texto = QString::number(Absoluto / P);
    if (!Fracao.isEmpty())
        Texto += Separador + Fracao;
    return Negativo ? QLatin1Char('-') + Texto : Texto;
}

Currency TConversao::CurrencyDeEscalado(qint64 Escalado, int Escala)
{
    // Currency raw values carry 4 decimal places. Smaller scales are multiplied up with an
    // overflow check that throws. Larger scales are divided with rounding, for example 123456 at
    // Escala 5 gives raw 12346.
    if (Escala <= 4) {
        qint64 Raw = 0;
        if (__builtin_mul_overflow(Escalado, Potencia10(4 - Escala), &Raw))
            throw EConjuntoDados(QStringLiteral("Valor fora do intervalo do tipo monetário."));
        return Currency::FromRaw(Raw);
    }
    return Currency::FromRaw(DividirArredondando(Escalado, Potencia10(Escala - 4)));
}

bool TConversao::ParaEscalado(const QVariant& Valor, int Escala, qint64& Resultado,
                              const QString& Nome)
{
    // The Currency raw value is at scale 4. It is divided down with rounding for smaller scales,
    // or multiplied up for larger ones, where overflow returns false.
    if (EhCurrency(Valor)) {
        const qint64 Raw = Valor.value<Currency>().Raw();
        if (Escala <= 4) {
            Resultado = DividirArredondando(Raw, Potencia10(4 - Escala));
            return true;
        }
        return !__builtin_mul_overflow(Raw, Potencia10(Escala - 4), &Resultado);
    }
    if (EhInteiro(Valor) || Valor.metaType().id() == QMetaType::Bool) {
        // Bool converts as 0 or 1 before scaling.
        return !__builtin_mul_overflow(Valor.toLongLong(), Potencia10(Escala), &Resultado);
    }
    if (EhReal(Valor)) {
        // std::round rounds halves away from zero. The 9.2e18 bound keeps the cast inside the
        // qint64 range.
        const double D = std::round(Valor.toDouble() * double(Potencia10(Escala)));
        if (!std::isfinite(D) || std::fabs(D) >= 9.2e18)
            return false;
        Resultado = qint64(D);
        return true;
    }
    // Text that does not parse or that overflows throws here, while the numeric branches return
    // false.
    if (EhTexto(Valor)) {
        if (!LerDecimal(ParaTexto(Valor), Escala, Resultado))
            Falha(Valor, Nome, "número");
        return true;
    }
    // Dates, times and other types cannot be scaled.
    Falha(Valor, Nome, "número");
}

QString TConversao::ParaTexto(const QVariant& Valor)
{
    if (!Valor.isValid() || Valor.isNull())
        return QString();
    if (EhCurrency(Valor))
        return TextoDecimal(Valor.value<Currency>().Raw(), 4);
    switch (Valor.metaType().id()) {
    case QMetaType::QString:
        return Valor.toString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(Valor.toByteArray());
    case QMetaType::Double:
    case QMetaType::Float: {
        // Uses 15 significant digits and a comma decimal, for example 2.5 becomes "2,5".
        QString T = QString::number(Valor.toDouble(), 'g', 15);
        return T.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    case QMetaType::QDate:
        return Valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QTime:
        return Valor.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::QDateTime:
        return Valor.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::Bool:
        // These words are among those ParaLogico reads back.
        return Valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return Valor.toString();
    }
}

qint64 TConversao::ParaInteiro(const QVariant& Valor, const QString& Nome)
{
    if (!Valor.isValid() || Valor.isNull())
        return 0;
    if (EhInteiro(Valor) || Valor.metaType().id() == QMetaType::Bool)
        return Valor.toLongLong();
    // Rounds half away from zero, dividing the raw value by Currency::Escala.
    if (EhCurrency(Valor))
        return DividirArredondando(Valor.value<Currency>().Raw(), Currency::Escala);
    if (EhReal(Valor)) {
        const double D = std::round(Valor.toDouble());
        if (!std::isfinite(D) || std::fabs(D) >= 9.2e18)
            Falha(Valor, Nome, "inteiro");
        return qint64(D);
    }
    // Only plain integers parse here, so "12,0" or "1.000" fall through to Falha.
    if (EhTexto(Valor)) {
        bool Ok = false;
        const qint64 N = ParaTexto(Valor).trimmed().toLongLong(&Ok);
        if (Ok)
            return N;
    }
    Falha(Valor, Nome, "inteiro");
}

double TConversao::ParaReal(const QVariant& Valor, const QString& Nome)
{
    if (!Valor.isValid() || Valor.isNull())
        return 0;
    if (EhCurrency(Valor))
        return Valor.value<Currency>().ToDouble();
    if (EhInteiro(Valor) || EhReal(Valor) || Valor.metaType().id() == QMetaType::Bool)
        return Valor.toDouble();
    if (EhTexto(Valor)) {
        qint64 Escalado = 0;
        QString T = ParaTexto(Valor).trimmed();
        bool Ok = false;
        const double D = T.toDouble(&Ok);
        if (Ok && !T.contains(QLatin1Char(',')))
            return D;
        if (LerDecimal(T, 9, Escalado))
            return double(Escalado) / 1e9;
    }
    Falha(Valor, Nome, "número");
}

Currency TConversao::ParaCurrency(const QVariant& Valor, const QString& Nome)
{
    if (!Valor.isValid() || Valor.isNull())
        return Currency();
    if (EhCurrency(Valor))
        return Valor.value<Currency>();
    // Doubles go through Currency::FromDouble rather than ParaEscalado.
    if (EhReal(Valor))
        return Currency::FromDouble(Valor.toDouble());
    qint64 Raw = 0;
    // Integers, bools and texts become a raw value at scale 4; the Falha call here is reached only
    // when an integer overflows.
    if (!ParaEscalado(Valor, 4, Raw, Nome))
        Falha(Valor, Nome, "valor monetário");
    return Currency::FromRaw(Raw);
}

QDate TConversao::ParaData(const QVariant& Valor, const QString& Nome)
{
    if (!Valor.isValid() || Valor.isNull())
        return QDate();
    switch (Valor.metaType().id()) {
    case QMetaType::QDate:
        return Valor.toDate();
    case QMetaType::QDateTime:
        return HoraLocal(Valor.toDateTime()).date();
    default:
        break;
    }
    if (EhTexto(Valor)) {
        const QString T = ParaTexto(Valor).trimmed();
        // Formats are tried in order. If none matches, ParaDataHora either returns a valid date
        // and time or throws.
        for (const char* F : {"dd/MM/yyyy", "yyyy-MM-dd", "d/M/yyyy"}) {
            const QDate D = QDate::fromString(T, QString::fromLatin1(F));
            if (D.isValid())
                return D;
        }
        const QDateTime DH = ParaDataHora(Valor, Nome);
        return DH.date();
    }
    Falha(Valor, Nome, "data");
}

QTime TConversao::ParaHora(const QVariant& Valor, const QString& Nome)
{
    if (!Valor.isValid() || Valor.isNull())
        return QTime();
    switch (Valor.metaType().id()) {
    case QMetaType::QTime:
        return Valor.toTime();
    case QMetaType::QDateTime:
        return HoraLocal(Valor.toDateTime()).time();
    default:
        break;
    }
    if (EhTexto(Valor)) {
        const QString T = ParaTexto(Valor).trimmed();
        // "hh:mm:ss.zzz" is tried only after "hh:mm:ss" has failed.
        for (const char* F : {"hh:mm:ss", "hh:mm", "hh:mm:ss.zzz", "h:mm:ss", "h:mm"}) {
            const QTime H = QTime::fromString(T, QString::fromLatin1(F));
            if (H.isValid())
                return H;
        }
    }
    Falha(Valor, Nome, "hora");
}

QDateTime TConversao::ParaDataHora(const QVariant& Valor, const QString& Nome)
{
    if (!Valor.isValid() || Valor.isNull())
        return QDateTime();
    switch (Valor.metaType().id()) {
    case QMetaType::QDateTime:
        return HoraLocal(Valor.toDateTime());
    case QMetaType::QDate:
        // A bare date becomes midnight at the start of that day.
        return Valor.toDate().startOfDay();
    default:
        break;
    }
    if (EhTexto(Valor)) {
        const QString T = ParaTexto(Valor).trimmed();
        for (const char* F : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "yyyy-MM-dd hh:mm:ss",
                              "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm:ss.zzz"}) {
            const QDateTime D = QDateTime::fromString(T, QString::fromLatin1(F));
            if (D.isValid())
                return D;
        }
        for (const char* F : {"dd/MM/yyyy", "yyyy-MM-dd"}) {
            const QDate D = QDate::fromString(T, QString::fromLatin1(F));
            if (D.isValid())
                return D.startOfDay();
        }
    }
    Falha(Valor, Nome, "data e hora");
}

bool TConversao::ParaLogico(const QVariant& Valor, const QString& Nome)
{
    if (!Valor.isValid() || Valor.isNull())
        return false;
    if (Valor.metaType().id() == QMetaType::Bool || EhInteiro(Valor))
        return Valor.toLongLong() != 0;
    if (EhCurrency(Valor))
        return Valor.value<Currency>().Raw() != 0;
    if (EhTexto(Valor)) {
        // The comparison ignores case because the text is uppercased first. Text that matches no
        // word throws below.
        const QString T = ParaTexto(Valor).trimmed().toUpper();
        if (T == QLatin1String("TRUE") || T == QLatin1String("SIM") || T == QLatin1String("S") ||
            T == QLatin1String("T") || T == QLatin1String("1"))
            return true;
        if (T == QLatin1String("FALSE") || T == QLatin1String("NAO") ||
            T == QStringLiteral("NÃO") || T == QLatin1String("N") || T == QLatin1String("F") ||
            T == QLatin1String("0"))
            return false;
    }
    Falha(Valor, Nome, "lógico");
}

QByteArray TConversao::ParaBytes(const QVariant& Valor)
{
    if (!Valor.isValid() || Valor.isNull())
        return QByteArray();
    if (Valor.metaType().id() == QMetaType::QByteArray)
        return Valor.toByteArray();
    // Other types are rendered with ParaTexto first, so 2.5 becomes the bytes of "2,5".
    return ParaTexto(Valor).toUtf8();
}

QVariant TConversao::Normalizar(const QVariant& Valor, TTipoCampo Tipo, int Escala,
                                const QString& Nome)
{
    if (!Valor.isValid() || Valor.isNull())
        return QVariant();
    switch (Tipo) {
    case TTipoCampo::Texto:
    case TTipoCampo::Memo:
        return ParaTexto(Valor);
    case TTipoCampo::Inteiro: {
        const qint64 N = ParaInteiro(Valor, Nome);
        // Values outside the int range throw instead of being truncated.
        if (N < std::numeric_limits<int>::min() || N > std::numeric_limits<int>::max())
            Falha(Valor, Nome, "inteiro de 32 bits");
        return int(N);
    }
    case TTipoCampo::InteiroGrande:
        return qlonglong(ParaInteiro(Valor, Nome));
    case TTipoCampo::Decimal: {
        // Currency holds only 4 places, so wider decimals are stored as double.
        if (Escala > 4)
            return ParaReal(Valor, Nome);
        qint64 Escalado = 0;
        if (!ParaEscalado(Valor, Escala, Escalado, Nome))
            Falha(Valor, Nome, "número");
        // Trace: Escala 2 and "1,235" give 124, which becomes Currency raw 12400.
        return QVariant::fromValue(CurrencyDeEscalado(Escalado, Escala));
    }
    case TTipoCampo::Flutuante:
        return ParaReal(Valor, Nome);
    case TTipoCampo::Data:
        return ParaData(Valor, Nome);
    case TTipoCampo::Hora:
        return ParaHora(Valor, Nome);
    case TTipoCampo::DataHora:
        return ParaDataHora(Valor, Nome);
    case TTipoCampo::Logico:
        return ParaLogico(Valor, Nome);
    case TTipoCampo::Binario:
        return ParaBytes(Valor);
    case TTipoCampo::Desconhecido:
        break;
    }
    // A Desconhecido type keeps the value unchanged.
    return Valor;
}
