// Formatação e conferência de um campo tipado, comum ao escritor tipado e ao gerador de texto.
#include "fiscal/foundation/TCampoXml.h"

#include "fiscal/foundation/DIDuXmlBase.h"

#include "platform/util/TextoUtil.h"
#include "platform/util/Validadores.h"

#include <QDateTime>

#include <cmath>

namespace {

// A QTime alone is placed on this date, and DataVazia treats any value on it as empty, whatever
// its time of day.
const QDate DataZero(1899, 12, 30);

// A date gets midnight and a time gets DataZero; anything else goes through QVariant's own
// conversion and may come out invalid.
QDateTime DataHoraDe(const QVariant& Valor)
{
    if (Valor.typeId() == QMetaType::QDate)
        return QDateTime(Valor.toDate(), QTime(0, 0));
    if (Valor.typeId() == QMetaType::QTime)
        return QDateTime(DataZero, Valor.toTime());
    return Valor.toDateTime();
}

bool DataVazia(const QDateTime& DataHora)
{
    return !DataHora.isValid() || DataHora.date() == DataZero;
}

// Pads with zeros only when the text is shorter and never truncates: "7" with 3 gives "007", and
// "12345" with 3 stays "12345".
QString PreencherEsquerda(const QString& Texto, int Tamanho)
{
    return Texto.size() < Tamanho ? Texto.rightJustified(Tamanho, QLatin1Char('0')) : Texto;
}

// Native numeric types must be finite, so NaN and infinity count as failure; a bool counts as 1 or
// 0, and any other value is parsed from its text by TextoParaNumero.
bool NumeroDe(const QVariant& Valor, double& Numero)
{
    switch (Valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        Numero = Valor.toDouble();
        return std::isfinite(Numero);
    case QMetaType::Bool:
        Numero = Valor.toBool() ? 1 : 0;
        return true;
    default:
        break;
    }
    bool Ok = false;
    Numero = TextoParaNumero(Valor.toString(), &Ok);
    return Ok && std::isfinite(Numero);
}

} // namespace

TCampoXml::TTipo TCampoXml::FormatoDe(TDIDuTipoCampo Tipo)
{
    using F = TFormato;
    switch (Tipo) {
    case TDIDuTipoCampo::tcStr:
        return {F::Texto, 0};
    case TDIDuTipoCampo::tcInt:
        return {F::Inteiro, 0};
    case TDIDuTipoCampo::tcInt64:
        return {F::Inteiro64, 0};
    case TDIDuTipoCampo::tcDat:
        return {F::Data, 0};
    case TDIDuTipoCampo::tcDatHor:
        return {F::DataHora, 0};
    case TDIDuTipoCampo::tcEsp:
        return {F::Especial, 0};
    case TDIDuTipoCampo::tcDe2:
        return {F::Decimal, 2};
    case TDIDuTipoCampo::tcDe3:
        return {F::Decimal, 3};
    case TDIDuTipoCampo::tcDe4:
        return {F::Decimal, 4};
    case TDIDuTipoCampo::tcDe5:
        return {F::Decimal, 5};
    case TDIDuTipoCampo::tcDe6:
        return {F::Decimal, 6};
    case TDIDuTipoCampo::tcDe7:
        return {F::Decimal, 7};
    case TDIDuTipoCampo::tcDe8:
        return {F::Decimal, 8};
    case TDIDuTipoCampo::tcDe10:
        return {F::Decimal, 10};
    case TDIDuTipoCampo::tcHor:
        return {F::Hora, 0};
    case TDIDuTipoCampo::tcDatCFe:
        return {F::DataCFe, 0};
    case TDIDuTipoCampo::tcHorCFe:
        return {F::HoraCFe, 0};
    case TDIDuTipoCampo::tcDatVcto:
        return {F::DataVencimento, 0};
    case TDIDuTipoCampo::tcBool:
        return {F::Booleano, 0};
    case TDIDuTipoCampo::tcStrOrig:
        return {F::TextoOriginal, 0};
    case TDIDuTipoCampo::tcNumStr:
        return {F::NumeroTexto, 0};
    case TDIDuTipoCampo::tcDatHorCFe:
    // These two types, like any value outside the enum, fall through to SemTexto and produce no
    // text; the TpcnTipoCampo overload does map tcDatHorCFe.
    case TDIDuTipoCampo::tcDatUSA:
        break;
    }
    return {F::SemTexto, 0};
}

TCampoXml::TTipo TCampoXml::FormatoDe(TpcnTipoCampo Tipo)
{
    using F = TFormato;
    switch (Tipo) {
    case TpcnTipoCampo::tcStr:
        return {F::Texto, 0};
    case TpcnTipoCampo::tcInt:
        return {F::Inteiro, 0};
    case TpcnTipoCampo::tcInt64:
        return {F::Inteiro64, 0};
    case TpcnTipoCampo::tcDat:
        return {F::Data, 0};
    case TpcnTipoCampo::tcDatHor:
        return {F::DataHora, 0};
    case TpcnTipoCampo::tcEsp:
        return {F::Especial, 0};
    case TpcnTipoCampo::tcDe1:
        return {F::Decimal, 1};
    case TpcnTipoCampo::tcDe2:
        return {F::Decimal, 2};
    case TpcnTipoCampo::tcDe3:
        return {F::Decimal, 3};
    case TpcnTipoCampo::tcDe4:
        return {F::Decimal, 4};
    case TpcnTipoCampo::tcDe5:
        return {F::Decimal, 5};
    case TpcnTipoCampo::tcDe6:
        return {F::Decimal, 6};
    case TpcnTipoCampo::tcDe7:
        return {F::Decimal, 7};
    case TpcnTipoCampo::tcDe8:
        return {F::Decimal, 8};
    case TpcnTipoCampo::tcDe10:
        return {F::Decimal, 10};
    case TpcnTipoCampo::tcHor:
        return {F::Hora, 0};
    case TpcnTipoCampo::tcDatCFe:
        return {F::DataCFe, 0};
    case TpcnTipoCampo::tcHorCFe:
        return {F::HoraCFe, 0};
    case TpcnTipoCampo::tcDatVcto:
        return {F::DataVencimento, 0};
    case TpcnTipoCampo::tcDatHorCFe:
        return {F::DataHoraCFe, 0};
    case TpcnTipoCampo::tcBoolStr:
        return {F::Booleano, 0};
    case TpcnTipoCampo::tcStrOrig:
        return {F::TextoOriginal, 0};
    case TpcnTipoCampo::tcNumStr:
        return {F::NumeroTexto, 0};
    case TpcnTipoCampo::tcDatBol:
        break;
    }
    return {F::SemTexto, 0};
}

TCampoXml TCampoXml::Formatar(TFormato Formato, int Decimais, const QVariant& Valor, int Min,
                              int Max, int Ocorrencias, QChar DecimalChar, bool SuprimirDecimais)
{
    TCampoXml C;
    C.Min = Min;
    C.Max = Max;
    switch (Formato) {
    case TFormato::Texto:
    case TFormato::Especial:
        // A null value becomes empty text; for Especial, the text is also flagged when
        // EhSomenteDigitos rejects it.
        C.Texto = AparaTexto(Valor.isNull() ? QString() : Valor.toString());
        C.Vazio = C.Texto.isEmpty();
        C.SoDigitosFalhou = Formato == TFormato::Especial && !EhSomenteDigitos(C.Texto);
        break;
    case TFormato::TextoOriginal:
        C.Texto = Valor.toString();
        C.Vazio = C.Texto.isEmpty();
        break;
    case TFormato::NumeroTexto:
        C.Texto = AparaTexto(Valor.toString());
        // Vazio is decided before padding, so a blank value padded with zeros up to Min still
        // counts as empty.
        C.Vazio = C.Texto.isEmpty();
        C.Texto = PreencherEsquerda(C.Texto, Min);
        break;
    case TFormato::Inteiro:
    case TFormato::Inteiro64: {
        bool Ok = false;
        // Unparsable text, or a value outside int for Inteiro, yields "0": "3000000000" becomes
        // "0" as Inteiro but is kept as Inteiro64.
        const qlonglong Numero = AparaTexto(Valor.toString()).toLongLong(&Ok);
        const bool Cabe =
            Formato == TFormato::Inteiro64 || (Numero >= std::numeric_limits<int>::min() &&
                                               Numero <= std::numeric_limits<int>::max());
        C.Texto = Ok && Cabe ? QString::number(Numero) : QStringLiteral("0");
        // A zero counts as empty only when Ocorrencias is 0; padding comes later, so "0" with Min
        // 3 becomes "000" and is still marked empty.
        C.Vazio = C.Texto == QStringLiteral("0") && Ocorrencias == 0;
        C.Texto = PreencherEsquerda(C.Texto, Min);
        break;
    }
    case TFormato::Data:
    case TFormato::DataCFe:
    case TFormato::DataHora:
    case TFormato::DataHoraCFe:
    case TFormato::DataVencimento: {
        const QDateTime DataHora = DataHoraDe(Valor);
        // A valid value on DataZero is marked empty but is still formatted; an invalid value
        // leaves the text empty.
        C.Vazio = DataVazia(DataHora);
        if (DataHora.isValid()) {
            const char* Mascara = Formato == TFormato::Data          ? "yyyy-MM-dd"
                                  : Formato == TFormato::DataCFe     ? "yyyyMMdd"
                                  : Formato == TFormato::DataHora    ? "yyyy-MM-ddThh:mm:ss"
                                  : Formato == TFormato::DataHoraCFe ? "yyyyMMddhhmmss"
                                                                     : "dd/MM/yyyy";
            C.Texto = DataHora.toString(QString::fromLatin1(Mascara));
        }
        break;
    }
    case TFormato::Hora:
    case TFormato::HoraCFe: {
        const QTime Hora = DataHoraDe(Valor).time();
        // Midnight counts as empty yet still formats as "00:00:00", so a value built from a bare
        // QDate is always empty here.
        C.Vazio = !Hora.isValid() || (Hora.hour() == 0 && Hora.minute() == 0 && Hora.second() == 0);
        C.Texto = Hora.isValid()
                      ? Hora.toString(Formato == TFormato::Hora ? QStringLiteral("hh:mm:ss")
                                                                : QStringLiteral("hhmmss"))
                      : QString();
        break;
    }
    case TFormato::Booleano:
        // Vazio stays false, so a boolean field is never reported as empty.
        C.Texto = Valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case TFormato::Decimal: {
        // The decimal separator counts toward the size limits, so both limits rise by one unless
        // decimals may be dropped.
        if (!SuprimirDecimais) {
            ++C.Min;
            ++C.Max;
        }
        double Numero = 0;
        if (NumeroDe(Valor, Numero)) {
            C.Texto = QString::number(Numero, 'f', Decimais);
            // Sem o sinal de um zero arredondado ("-0.00").
            if (C.Texto.startsWith(QLatin1Char('-')) &&
                C.Texto.count(QLatin1Char('0')) == C.Texto.size() - 2)
                C.Texto.remove(0, 1);
            C.Texto.replace(QLatin1Char('.'), DecimalChar);
        } else {
            Numero = 0;
            // This fixed text keeps its point and two decimal places, whatever Decimais and
            // DecimalChar are.
            C.Texto = QStringLiteral("0.00");
        }
        // The test uses the unrounded number, so 0.001 shown as "0.00" is not empty.
        C.Vazio = Numero == 0 && Ocorrencias == 0;
        // An integral value replaces the whole text with its integer form, so 12.0 becomes "12",
        // while 12.5 keeps its decimals.
        if (SuprimirDecimais && Numero == std::trunc(Numero))
            C.Texto = QString::number(qlonglong(std::llround(Numero)));
        // Padding uses the raised minimum: Min 4 without suppression becomes 5, so "1.50" turns
        // into "01.50".
        C.Texto = PreencherEsquerda(C.Texto, C.Min);
        break;
    }
    case TFormato::SemTexto:
        break;
    }
    return C;
}

QString TCampoXml::Alerta(const QVariant& Valor, int Ocorrencias, int MenorTamanhoAlertado) const
{
    QString A;
    // The empty message needs exactly one occurrence, an empty value and a positive minimum; the
    // short-size message applies only from MenorTamanhoAlertado characters up.
    if (Ocorrencias == 1 && Vazio && Min > 0)
        A = NenhumValor;
    else if (Texto.size() < Min && Texto.size() >= MenorTamanhoAlertado)
        A = TamanhoMenor;
    // Checked apart from the other two conditions and overrides either of them.
    if (Texto.size() > Max)
        A = TamanhoMaior;
    // The original value is appended, not the formatted text: with Max 5, "1234567" gives the
    // too-long message followed by " [1234567]"; empty fields get no suffix.
    if (!A.isEmpty() && !A.contains(NenhumValor) && !Vazio)
        A += QStringLiteral(" [") + Valor.toString() + QLatin1Char(']');
    return A;
}

TCampoXml::TDocumento TCampoXml::PrepararCNPJCPF(const QString& CNPJCPF, bool obrigatorio,
                                                 bool PreencheZeros)
{
    TDocumento D;
    D.Digitos = SomenteDigitos(CNPJCPF.trimmed());
    const qsizetype N = D.Digitos.size();
    // Zero digits, or more than eleven, means CNPJ.
    D.EhCNPJ = N == 0 || N > 11;
    if (D.EhCNPJ) {
        // An optional empty CNPJ is neither padded nor checked, while an obligatory one becomes
        // fourteen zeros and goes to ValidarCNPJ.
        if (PreencheZeros && N != 14 && (obrigatorio || N > 0))
            D.Digitos = D.Digitos.rightJustified(14, QLatin1Char('0'));
        D.Recusado = !D.Digitos.isEmpty() && !ValidarCNPJ(D.Digitos).isEmpty();
    } else {
        // A CPF is padded whenever PreencheZeros is set and is always checked: "1234567890"
        // becomes "01234567890".
        if (PreencheZeros && N != 11)
            D.Digitos = D.Digitos.rightJustified(11, QLatin1Char('0'));
        D.Recusado = !ValidarCPF(D.Digitos).isEmpty();
    }
    const qsizetype Final = D.Digitos.size();
    // rightJustified never truncates, so fifteen digits stay fifteen and are flagged, as are
    // twelve digits without PreencheZeros.
    D.TamanhoInvalido = Final != 0 && Final != 11 && Final != 14;
    return D;
}

QString TCampoXml::FormatarAlerta(QString Formato, const QString* TagNivel, const QString& ID,
                                  const QString& TAG, const QString& Descricao,
                                  const QString& Alerta)
{
    // Without TagNivel the %TAGNIVEL% marker stays in the text; because the replacements run in
    // order, a TAG or ID value holding a later marker such as %MSG% is replaced too.
    if (TagNivel)
        Formato.replace(QStringLiteral("%TAGNIVEL%"), *TagNivel);
    Formato.replace(QStringLiteral("%TAG%"), TAG);
    Formato.replace(QStringLiteral("%ID%"), ID);
    Formato.replace(QStringLiteral("%MSG%"), Alerta);
    Formato.replace(QStringLiteral("%DESCRICAO%"), Descricao.trimmed());
    return Formato;
}
