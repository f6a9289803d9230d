/*
 * Checks and formats CPF and CNPJ numbers, GTIN barcodes and e-mail addresses. Each number
 * validator first strips mask separators with SemMascara. It then tests emptiness, digits only and
 * length in that order, and checks the check digits last, returning the first failure text or an
 * empty string. CPF and CNPJ share ValidarDocumentoMod11, and ValidarPrefixoGTIN runs ValidarGTIN
 * before its lookup in PrefixosGS1. The formatters keep only the digits and go through
 * AplicarMascara, handing back the input unchanged when the digit count does not fit.
 */
#include "platform/util/Validadores.h"

#include "platform/util/Modulo11.h"
#include "platform/util/TextoUtil.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Tira os separadores das máscaras (pontos, barras, hífens e brancos).
QString SemMascara(const QString& Texto)
{
    // Only these separators are dropped: letters and other symbols stay, so the EhSomenteDigitos
    // test that follows rejects them instead of silently ignoring them.
    QString Resultado;
    Resultado.reserve(Texto.size());
    for (const QChar C : Texto)
        if (C != QLatin1Char('.') && C != QLatin1Char('/') && C != QLatin1Char('-') && !C.isSpace())
            Resultado += C;
    return Resultado;
}

// Counts the occurrences of the first character, so "11111111111" gives 11 == 11. Calls to at(0)
// need a non-empty text, which the caller guarantees by its emptiness test.
bool DigitosIguais(const QString& Digitos)
{
    return Digitos.count(Digitos.at(0)) == Digitos.size();
}

// Confere tamanho, dígitos e os dois dígitos verificadores de CPF (pesos 2 a 11) ou CNPJ
// (pesos 2 a 9).
QString ValidarDocumentoMod11(const QString& Texto, const QString& Nome, int Tamanho, int PesoFinal)
{
    // Stripping happens before the emptiness test, so a text made only of dots, dashes or blanks
    // reports "não informado".
    const QString Numero = SemMascara(Texto);
    if (Numero.isEmpty())
        return Nome + QStringLiteral(" não informado");
    if (!EhSomenteDigitos(Numero))
        return Nome + QStringLiteral(" deve conter apenas números");
    if (Numero.size() != Tamanho)
        return Nome + QStringLiteral(" deve ter %1 dígitos").arg(Tamanho);
    // Numbers with every digit the same are refused here, before any check-digit arithmetic.
    if (DigitosIguais(Numero))
        return Nome + QStringLiteral(" inválido");
    // The base is every digit except the last two. The second digit is computed over the base with
    // the first digit appended, and both are compared as text against the last two digits.
    const QString Base = Numero.left(Tamanho - 2);
    const int D1 = Modulo11(Base, 2, PesoFinal);
    const int D2 = Modulo11(Base + QString::number(D1), 2, PesoFinal);
    if (Numero.right(2) != QString::number(D1) + QString::number(D2))
        return Nome + QStringLiteral(" inválido");
    return {};
}

// Weights alternate 3, 1, starting at the rightmost data digit. For "9638507": 7·3 + 0·1 + 5·3 +
// 8·1 + 3·3 + 6·1 + 9·3 = 86, and (10 − 6) % 10 = 4. The outer % 10 turns a sum ending in 0 into
// digit 0 instead of 10.
int DigitoGTIN(const QString& SemDigito)
{
    int Soma = 0;
    int Peso = 3;
    for (qsizetype I = SemDigito.size() - 1; I >= 0; --I) {
        // Assumes every character is 0 to 9, which ValidarGTIN ensures before calling.
        Soma += (SemDigito.at(I).unicode() - '0') * Peso;
        Peso = Peso == 3 ? 1 : 3;
    }
    return (10 - Soma % 10) % 10;
}

// Prefixos GS1 atribuídos a organizações (faixas inclusivas). Ficam de fora os de circulação
// restrita (020-029, 040-049, 200-299), os de cupons e recibos (050-059, 980-999) e os não
// atribuídos.
struct TFaixaPrefixo
{
    int Inicio;
    int Fim;
};

// Ranges are inclusive and in ascending order. PrefixoAtribuido scans them linearly and stops at
// the first range that contains the value.
constexpr TFaixaPrefixo PrefixosGS1[] = {
    {0, 19},    {30, 39},   {60, 139},  {300, 380}, {383, 383}, {385, 385}, {387, 387}, {389, 390},
    {400, 440}, {450, 471}, {474, 489}, {490, 509}, {520, 521}, {528, 531}, {535, 535}, {539, 549},
    {560, 560}, {569, 579}, {590, 590}, {594, 594}, {599, 601}, {603, 606}, {608, 609}, {611, 611},
    {613, 613}, {615, 631}, {640, 649}, {680, 681}, {690, 709}, {729, 746}, {750, 750}, {754, 755},
    {759, 771}, {773, 773}, {775, 775}, {777, 780}, {784, 784}, {786, 786}, {789, 790}, {800, 850},
    {858, 860}, {865, 865}, {867, 880}, {883, 885}, {888, 888}, {890, 890}, {893, 893}, {896, 896},
    {899, 919}, {930, 950}, {955, 955}, {958, 958}, {960, 969}, {977, 979},
};

bool PrefixoAtribuido(int Prefixo)
{
    for (const TFaixaPrefixo& F : PrefixosGS1)
        if (Prefixo >= F.Inicio && Prefixo <= F.Fim)
            return true;
    return false;
}

// Built once, on first use, and shared by every later ValidarEmail call.
const QRegularExpression& ExpressaoEmail()
{
    // Parte local com os caracteres permitidos, sem ponto nas pontas nem pontos seguidos;
    // domínio em rótulos de letras, dígitos e hífens (sem hífen nas pontas) e extensão de letras.
    static const QRegularExpression Expressao(
        QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
                       "@([A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?\\.)+[A-Za-z]{2,63}$"));
    return Expressao;
}

} // namespace

QString ValidarCPF(const QString& CPF)
{
    return ValidarDocumentoMod11(CPF, QStringLiteral("CPF"), 11, 11);
}

QString ValidarCNPJ(const QString& CNPJ)
{
    return ValidarDocumentoMod11(CNPJ, QStringLiteral("CNPJ"), 14, 9);
}

QString ValidarCNPJouCPF(const QString& Documento)
{
    // Fewer than 12 digits goes to CPF, anything else to CNPJ. An empty text therefore gets "CPF
    // não informado", and 12 or 13 digits get CNPJ's "deve ter 14 dígitos".
    return SomenteDigitos(Documento).size() < 12 ? ValidarCPF(Documento) : ValidarCNPJ(Documento);
}

QString ValidarGTIN(const QString& GTIN)
{
    const QString Numero = SemMascara(GTIN);
    if (Numero.isEmpty())
        return QStringLiteral("GTIN não informado");
    if (!EhSomenteDigitos(Numero))
        return QStringLiteral("GTIN deve conter apenas números");
    const qsizetype N = Numero.size();
    if (N != 8 && N != 12 && N != 13 && N != 14)
        return QStringLiteral("GTIN deve ter 8, 12, 13 ou 14 dígitos");
    // An all-zero number has a digit sum of 0 and check digit (10 − 0) % 10 = 0, so it would pass
    // the check below; it is refused here.
    if (Numero.count(QLatin1Char('0')) == N)
        return QStringLiteral("GTIN inválido");
    if (DigitoGTIN(Numero.left(N - 1)) != Numero.at(N - 1).unicode() - '0')
        return QStringLiteral("Dígito verificador do GTIN inválido");
    return {};
}

QString ValidarPrefixoGTIN(const QString& GTIN)
{
    const QString Erro = ValidarGTIN(GTIN);
    if (!Erro.isEmpty())
        return Erro;
    // ValidarGTIN does not hand back the stripped number, so it is recomputed.
    const QString Numero = SemMascara(GTIN);
    QString Prefixo;
    // The three-digit prefix depends on length. GTIN-12 "036000291452" gives "0" + "03" = "003".
    // GTIN-14 skips the indicator digit at position 0. For GTIN-8, a leading 0 or 2 is refused
    // before any lookup.
    switch (Numero.size()) {
    case 8:
        if (Numero.at(0) == QLatin1Char('0') || Numero.at(0) == QLatin1Char('2'))
            return QStringLiteral("Prefixo do GTIN inválido");
        Prefixo = Numero.left(3);
        break;
    case 12:
        Prefixo = QLatin1Char('0') + Numero.left(2);
        break;
    case 13:
        Prefixo = Numero.left(3);
        break;
    default:
        Prefixo = Numero.mid(1, 3);
    }
    // Prefixo is always three validated digits here, so toInt cannot fail.
    const int Valor = Prefixo.toInt();
    // ISSN e ISBN (977 a 979) não existem no GTIN-8.
    if (!PrefixoAtribuido(Valor) || (Numero.size() == 8 && Valor >= 977))
        return QStringLiteral("Prefixo do GTIN inválido");
    return {};
}

QString ValidarEmail(const QString& Email)
{
    static const QRegularExpression Separadores(QStringLiteral("[;,]"));
    const QStringList Enderecos = Email.split(Separadores);
    bool Algum = false;
    for (const QString& Item : Enderecos) {
        const QString Endereco = Item.trimmed();
        if (Endereco.isEmpty())
            continue;
        Algum = true;
        // The position of the last '@' equals the local part's length, so a value above 64 means
        // the local part is too long. Without '@' it is -1, and the pattern match rejects the
        // address.
        const qsizetype Arroba = Endereco.lastIndexOf(QLatin1Char('@'));
        if (Endereco.size() > 254 || Arroba > 64 || !ExpressaoEmail().match(Endereco).hasMatch())
            return QStringLiteral("E-mail inválido: ") + Endereco;
    }
    return Algum ? QString() : QStringLiteral("E-mail não informado");
}

QString AplicarMascara(const QString& Digitos, const QString& Mascara)
{
    // Equal counts guarantee that Digitos.at(I++) never runs past the end. An empty mask with
    // empty digits yields an empty result.
    if (Mascara.count(QLatin1Char('9')) != Digitos.size())
        return {};
    QString Resultado;
    qsizetype I = 0;
    for (const QChar C : Mascara)
        Resultado += C == QLatin1Char('9') ? Digitos.at(I++) : C;
    return Resultado;
}

QString FormatarCPF(const QString& CPF)
{
    const QString Digitos = SomenteDigitos(CPF);
    // Masked or partial input is reduced to digits first. Any count other than 11 returns the
    // original text, not the digits.
    return Digitos.size() == 11 ? AplicarMascara(Digitos, QStringLiteral("999.999.999-99")) : CPF;
}

QString FormatarCNPJ(const QString& CNPJ)
{
    const QString Digitos = SomenteDigitos(CNPJ);
    return Digitos.size() == 14 ? AplicarMascara(Digitos, QStringLiteral("99.999.999/9999-99"))
                                : CNPJ;
}

QString FormatarCNPJouCPF(const QString& Documento)
{
    const qsizetype N = SomenteDigitos(Documento).size();
    // Lengths other than 11 and 14, such as 12 or 13, are returned unchanged.
    return N == 11 ? FormatarCPF(Documento) : N == 14 ? FormatarCNPJ(Documento) : Documento;
}
