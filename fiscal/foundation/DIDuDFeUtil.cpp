/*
 * Helpers for fiscal documents: building, validating and splitting 44-digit access keys; drawing
 * the random numeric code of a key; small text and XML routines; municipality lookups; and format
 * and check-digit tests for many registry numbers. The key functions build on one another:
 * MontarChaveAcesso calls GerarCodigoNumerico, which draws through Sortear and retries until
 * CodigoNumericoPermitido accepts the value. ValidarChaveAcesso uses ValidarCodigoUF, ValidarAAMM
 * and ExtrairCNPJCPFChave. The only shared mutable state is the optional seeded generator, guarded
 * by a mutex. Most validators return bool and throw nothing; GerarCodigoNumerico,
 * ExtrairIdElemento and ObterMunicipioPorCodigo (with ARaise) can throw EDIDuDFeException.
 */
#include "fiscal/foundation/DIDuDFeUtil.h"

#include "fiscal/foundation/EDIDuDFeException.h"
#include "platform/util/FusoHorario.h"
#include "platform/util/Hash.h"
#include "platform/util/InscricaoEstadual.h"
#include "platform/util/Modulo11.h"
#include "platform/util/TTabelaMunicipios.h"
#include "platform/util/TextoUtil.h"
#include "platform/util/Validadores.h"

#include <QDate>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <mutex>

namespace {

// Números da chave: zeros à esquerda até a largura; mais longo fica com os primeiros.
QString Campo(const QString& Texto, int Largura)
{
    // Example: Campo("123", 5) gives "00123", and Campo("1234567", 5) gives "12345".
    return Texto.size() >= Largura ? Texto.left(Largura)
                                   : Texto.rightJustified(Largura, QLatin1Char('0'));
}

// Negative values keep their '-' sign, which then counts toward the width.
QString Campo(int Valor, int Largura)
{
    return Campo(QString::number(Valor), Largura);
}

// Inteiro de um trecho só de dígitos; 0 para vazio ou qualquer outro caractere.
int Inteiro(const QString& Trecho)
{
    // Keeps the extractors from returning garbage when a key slice is short or not numeric.
    return EhSomenteDigitos(Trecho) ? Trecho.toInt() : 0;
}

// Os dois dígitos do ano a até Tolerancia anos do ano atual (contando a virada do século).
bool AnoProximo(const QString& DoisDigitos, int Tolerancia)
{
    // Anything other than exactly two digits fails, so empty input is rejected.
    if (!EhSomenteDigitos(DoisDigitos) || DoisDigitos.size() != 2)
        return false;
    const int Diferenca = std::abs(DoisDigitos.toInt() - QDate::currentDate().year() % 100);
    // The shorter way around the century counts, so "00" is 1 year from a current year ending in
    // 99: |0-99| = 99, 100 - 99 = 1.
    return std::min(Diferenca, 100 - Diferenca) <= Tolerancia;
}

// The two-digit codes that ValidarCodigoUF accepts; the key and municipality checks use it for
// their first two digits.
constexpr int CodigosUF[] = {12, 27, 16, 13, 29, 23, 53, 32, 52, 21, 51, 50, 31, 15, 25,
                             41, 26, 22, 33, 24, 43, 11, 14, 42, 35, 28, 17, 90, 91};

// Municípios criados com um código cujo dígito não segue a regra do IBGE.
constexpr int MunicipiosExcecao[] = {2201919, 2202251, 2201988, 2611533, 3117836,
                                     3152131, 4305871, 5203939, 5203962};

// Country codes accepted by ValidarCodigoPais as they are, without the check-digit test.
constexpr int CodigosPais[] = {
    9946, 132,  7560, 175,  230,  370,  400,  418,  434,  477,  531,  590,  639,  647,  655,  698,
    728,  736,  779,  809,  9950, 817,  833,  850,  876,  884,  2291, 906,  973,  990,  981,  1015,
    1058, 1082, 1112, 310,  1155, 1198, 1279, 1457, 1414, 1490, 1511, 1546, 1376, 1538, 7889, 1589,
    1600, 1635, 5118, 7412, 1651, 1694, 1732, 1775, 8885, 1830, 1872, 1902, 1937, 1961, 1988, 1953,
    1996, 2003, 2321, 7838, 2356, 2402, 6874, 2445, 2399, 2437, 2470, 2461, 2453, 2496, 2518, 7544,
    2534, 2550, 2593, 8702, 2674, 2712, 1619, 2755, 2810, 2852, 2895, 2917, 2933, 2976, 3018, 3050,
    3093, 3131, 3174, 1504, 3379, 3255, 3298, 3344, 3310, 3417, 3450, 3514, 3557, 3573, 3611, 3654,
    3727, 3697, 3751, 3794, 3832, 3867, 3913, 3999, 1508, 3964, 4030, 4111, 4200, 4235, 4260, 4278,
    4316, 4340, 4383, 4405, 4421, 4456, 4472, 4499, 4502, 4525, 4553, 4588, 4618, 4642, 4677, 3595,
    4723, 4740, 4766, 4774, 4855, 4880, 4885, 4936, 930,  4995, 4901, 5053, 4944, 4952, 4979, 4985,
    5010, 5070, 5088, 5177, 5215, 5258, 5282, 5312, 5355, 5380, 5428, 5487, 5568, 9970, 5665, 5738,
    5754, 5780, 5800, 5452, 5762, 5860, 5894, 5932, 5991, 6033, 6114, 6076, 9903, 6238, 6254, 6289,
    6408, 6475, 6602, 6700, 6750, 6769, 6858, 6781, 6777, 6904, 6912, 6971, 7102, 7153, 6955, 6980,
    6998, 699,  7005, 7200, 7056, 7285, 7358, 7370, 7315, 7447, 7480, 7501, 7595, 7600, 7641, 7676,
    7706, 7722, 7765, 7803, 7919, 7820, 7951, 8001, 8109, 8052, 8150, 8206, 8230, 8249, 8273, 8281,
    8311, 8338, 8451, 8478, 5517, 8486, 8508, 8583, 8630, 8664, 8737, 8907, 6653, 8958};

// Itens da lista de serviços do ISSQN sem o ponto (14.01 é 1401).
constexpr int ItensListaServico[] = {
    101,  102,  103,  104,  105,  106,  107,  108,  201,  302,  303,  304,  305,  401,  402,
    403,  404,  405,  406,  407,  408,  409,  410,  411,  412,  413,  414,  415,  416,  417,
    418,  419,  420,  421,  422,  423,  501,  502,  503,  504,  505,  506,  507,  508,  509,
    601,  602,  603,  604,  605,  701,  702,  703,  704,  705,  706,  707,  708,  709,  710,
    711,  712,  713,  716,  717,  718,  719,  720,  721,  722,  801,  802,  901,  902,  903,
    1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1101, 1102, 1103, 1104, 1201,
    1202, 1203, 1204, 1205, 1206, 1207, 1208, 1209, 1210, 1211, 1212, 1213, 1214, 1215, 1216,
    1217, 1302, 1303, 1304, 1305, 1401, 1402, 1403, 1404, 1405, 1406, 1407, 1408, 1409, 1410,
    1411, 1412, 1413, 1501, 1502, 1503, 1504, 1505, 1506, 1507, 1508, 1509, 1510, 1511, 1512,
    1513, 1514, 1515, 1516, 1517, 1518, 1601, 1701, 1702, 1703, 1704, 1705, 1706, 1708, 1709,
    1710, 1711, 1712, 1713, 1714, 1715, 1716, 1717, 1718, 1719, 1720, 1721, 1722, 1723, 1724,
    1801, 1901, 2001, 2002, 2003, 2101, 2201, 2301, 2401, 2501, 2502, 2503, 2504, 2601, 2701,
    2801, 2901, 3001, 3101, 3201, 3301, 3401, 3501, 3601, 3701, 3801, 3901, 4001};

// Linear search over a fixed array; the lists are small and unsorted, so no binary search is
// possible.
template <std::size_t N> bool Contem(const int (&Lista)[N], int Valor)
{
    return std::find(std::begin(Lista), std::end(Lista), Valor) != std::end(Lista);
}

// Códigos numéricos proibidos das larguras 7 e 8: zero, repetições e sequências.
constexpr int Proibidos8[] = {0,        11111111, 22222222, 33333333, 44444444, 55555555, 66666666,
                              77777777, 88888888, 99999999, 12345678, 23456789, 34567890, 45678901,
                              56789012, 67890123, 78901234, 89012345, 90123456, 1234567};
// Used by CodigoNumericoPermitido only when the code has 7 digits, that is, when a key also stores
// a separate digit before its code.
constexpr int Proibidos7[] = {0,       1111111, 2222222, 3333333, 4444444, 5555555, 6666666,
                              7777777, 8888888, 9999999, 1234567, 2345678, 3456789, 4567890,
                              5678901, 6789012, 7890123, 8901234, 9012345, 123456};

// XML-DSig namespace and the canonicalization and enveloped-signature algorithm identifiers used
// by MontarModeloAssinatura.
const QLatin1String NamespaceDSig("http://www.w3.org/2000/09/xmldsig#");
const QLatin1String AlgoritmoC14N("http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
const QLatin1String AlgoritmoEnvelopada("http://www.w3.org/2000/09/xmldsig#enveloped-signature");

} // namespace

// ---- Chave de acesso ----

QString MontarChaveAcesso(int AUF, const QString& ACNPJCPF, int ASerie, const QDateTime& AEmissao,
                          int ANumero, int ATipoEmissao, int ACodigo, int AModelo, int ADigito)
{
    // -1 and 0 both mean "draw one"; any other negative becomes 0, and a positive code is used as
    // given.
    int Codigo = ACodigo;
    if (ACodigo == -1 || ACodigo == 0)
        Codigo = GerarCodigoNumerico(ANumero, 8);
    else if (ACodigo < -1)
        Codigo = 0;

    // Fixed layout: UF 2, yyMM 4, CNPJ/CPF 14, model 2, series 3, number 9, emission type 1. That
    // is 35 characters before the 8 code characters, and with the appended check digit the key has
    // 44.
    QString Chave = Campo(AUF, 2) + AEmissao.toString(QStringLiteral("yyMM")) +
                    Campo(SomenteDigitos(ACNPJCPF), 14) + Campo(AModelo, 2) + Campo(ASerie, 3) +
                    Campo(ANumero, 9) + Campo(ATipoEmissao, 1);
    // ADigito -1 gives all 8 positions to the code; any other value takes one position, followed
    // by a 7-wide code.
    Chave += ADigito == -1 ? Campo(Codigo, 8) : Campo(ADigito, 1) + Campo(Codigo, 7);
    // The check digit is computed over the 43 characters built so far and appended as text.
    return Chave + QString::number(Modulo11(Chave));
}

namespace {

/// O gerador semeado por SemearCodigoNumerico, quando há um.
struct TGeradorCodigo
{
    // Guards both the optional generator and the draw itself, so seeding and drawing from several
    // threads do not interleave.
    std::mutex Trava;
    // Empty means draws come from QRandomGenerator::global().
    std::optional<QRandomGenerator> Semeado;
};

// A function-local static is built once, on first use, and the language makes that construction
// thread-safe.
TGeradorCodigo& GeradorCodigo()
{
    static TGeradorCodigo Gerador;
    return Gerador;
}

// Returns a value from 0 up to Limite - 1; QRandomGenerator::bounded excludes its upper limit.
int Sortear(int Limite)
{
    TGeradorCodigo& Gerador = GeradorCodigo();
    std::lock_guard Guarda(Gerador.Trava);
    if (Gerador.Semeado)
        return Gerador.Semeado->bounded(0, Limite);
    return QRandomGenerator::global()->bounded(0, Limite);
}

} // namespace

// A seed gives a repeatable sequence of codes; passing nullopt goes back to the global generator.
void SemearCodigoNumerico(std::optional<quint32> Semente)
{
    TGeradorCodigo& Gerador = GeradorCodigo();
    std::lock_guard Guarda(Gerador.Trava);
    if (Semente)
        Gerador.Semeado.emplace(*Semente);
    else
        Gerador.Semeado.reset();
}

// Only 1 to 9 digits are allowed, so 10^n still fits in an int.
int GerarCodigoNumerico(int ANumero, int ADigitos)
{
    if (ADigitos < 1 || ADigitos > 9)
        throw EDIDuDFeException(
            QStringLiteral("Quantidade de dígitos do código numérico inválida: %1").arg(ADigitos));
    int Limite = 1;
    for (int I = 0; I < ADigitos; ++I)
        Limite *= 10;
    int Codigo = 0;
    do {
        // The draw repeats until the value is allowed, so the loop runs again when the value
        // equals ANumero or is on a forbidden list.
        Codigo = Sortear(Limite - 1); // 0 a 10^n - 2
    } while (!CodigoNumericoPermitido(Codigo, ANumero, ADigitos));
    return Codigo;
}

// A code may not equal the document number; for widths 8 and 7 the matching list also rules out
// zero, repeated digits and runs. Other widths are checked only against ANumero.
bool CodigoNumericoPermitido(int ACodigo, int ANumero, int ADigitos)
{
    if (ACodigo == ANumero)
        return false;
    if (ADigitos == 8)
        return !Contem(Proibidos8, ACodigo);
    if (ADigitos == 7)
        return !Contem(Proibidos7, ACodigo);
    return true;
}

// Checks are ordered from cheap to costly: length, check digit, UF, year-month, then the issuer's
// CNPJ or CPF.
bool ValidarChaveAcesso(const QString& AChave)
{
    const QString Chave = SomenteDigitos(AChave);
    if (Chave.size() != 44)
        return false;
    // Subtracting '0' turns the last character into its digit value for the comparison.
    if (Modulo11(Chave.left(43)) != Chave.at(43).unicode() - '0')
        return false;
    if (!ValidarCodigoUF(Chave.left(2).toInt()) || !ValidarAAMM(Chave.mid(2, 4)))
        return false;
    const QString Emitente = ExtrairCNPJCPFChave(Chave);
    // ExtrairCNPJCPFChave returns 11 digits only when the key marks a CPF issuer; otherwise the
    // 14-digit field is checked as a CNPJ.
    return Emitente.size() == 11 ? CPFValido(Emitente) : CNPJValido(Emitente);
}

QString ExtrairModeloChave(const QString& AChave)
{
    // The model sits right after UF (2), AAMM (4) and the 14-digit document, at positions 20 and
    // 21.
    return SomenteDigitos(AChave).mid(20, 2);
}

int ExtrairCodigoUFChave(const QString& AChave)
{
    return Inteiro(SomenteDigitos(AChave).left(2));
}

int ExtrairSerieChave(const QString& AChave)
{
    const QString Chave = SomenteDigitos(AChave);
    // For model 59 the field read from position 22 is 9 digits long; for other models it is the
    // 3-digit series.
    return Inteiro(Chave.mid(22, ExtrairModeloChave(Chave) == QLatin1String("59") ? 9 : 3));
}

int ExtrairTipoEmissaoChave(const QString& AChave)
{
    const QString Chave = SomenteDigitos(AChave);
    // Model 59 has no emission type in this position, so 0 is returned.
    return ExtrairModeloChave(Chave) == QLatin1String("59") ? 0 : Inteiro(Chave.mid(34, 1));
}

// The width and start of the code depend on the model: 7 digits from 36 for 62, 66 and 99; 6 from
// 37 for 59; otherwise 8 from 35. Each ends just before the check digit at 43.
int ExtrairCodigoNumericoChave(const QString& AChave)
{
    const QString Chave = SomenteDigitos(AChave);
    const QString Modelo = ExtrairModeloChave(Chave);
    if (Modelo == QLatin1String("62") || Modelo == QLatin1String("66") ||
        Modelo == QLatin1String("99"))
        return Inteiro(Chave.mid(36, 7));
    if (Modelo == QLatin1String("59"))
        return Inteiro(Chave.mid(37, 6));
    return Inteiro(Chave.mid(35, 8));
}

int ExtrairDigitoChave(const QString& AChave)
{
    return Inteiro(SomenteDigitos(AChave).right(1));
}

// Chooses between a CPF and a CNPJ issuer from the model, series and emission type. For 55 and 65,
// type 3 looks at position 29 being "2"; otherwise series 910 to 969 mean CPF. For 57, type 3
// means CPF; for 58, series 920 to 969.
QString ExtrairCNPJCPFChave(const QString& AChave)
{
    const QString Chave = SomenteDigitos(AChave);
    const QString Modelo = ExtrairModeloChave(Chave);
    const int Serie = Inteiro(Chave.mid(22, 3));
    const int TipoEmissao = Inteiro(Chave.mid(34, 1));
    bool CPF = false;
    if (Modelo == QLatin1String("55") || Modelo == QLatin1String("65"))
        CPF = TipoEmissao == 3 ? Chave.mid(29, 1) == QLatin1String("2")
                               : Serie >= 910 && Serie <= 969;
    else if (Modelo == QLatin1String("57"))
        CPF = TipoEmissao == 3;
    else if (Modelo == QLatin1String("58"))
        CPF = Serie >= 920 && Serie < 970;
    // A CPF fills the last 11 digits of the 14-digit field (positions 9 to 19), after three
    // padding digits.
    return CPF ? Chave.mid(9, 11) : Chave.mid(6, 14);
}

// A 44-digit key gives 11 groups of 4; a length that is not a multiple of 4 leaves a shorter last
// group.
QString FormatarChaveEmGrupos(const QString& AChave)
{
    const QString Chave = SomenteDigitos(AChave);
    QStringList Grupos;
    for (qsizetype I = 0; I < Chave.size(); I += 4)
        Grupos << Chave.mid(I, 4);
    return Grupos.join(QLatin1Char(' '));
}

// ---- Formatos e auxiliares de XML ----

QString FormatarNumeroDocumento(const QString& ANumero)
{
    // Example: "12345" is padded to "000012345" and shown as "000.012.345"; input longer than 9
    // keeps its first 9 characters.
    const QString Numero = Campo(ANumero.trimmed(), 9);
    return Numero.left(3) + QLatin1Char('.') + Numero.mid(3, 3) + QLatin1Char('.') +
           Numero.mid(6, 3);
}

// Only short all-digit numbers are padded: "7" becomes "007" when AAjustar is true, while "S/N"
// and "1234" come back only trimmed.
QString AjustarNumeroEndereco(bool AAjustar, const QString& ANumero)
{
    const QString Numero = ANumero.trimmed();
    if (AAjustar && EhSomenteDigitos(Numero) && Numero.size() < 3)
        return Numero.rightJustified(3, QLatin1Char('0'));
    return Numero;
}

bool XmlContemAssinatura(const QByteArray& AXml)
{
    // The whole buffer is lowercased, so "<Signature" in any case matches; the test is a plain
    // substring search, with no XML parsing.
    return AXml.toLower().contains("<signature");
}

// With AElemento empty the search starts at offset 0; otherwise it starts at the first
// "<AElemento" found, and the attribute may lie anywhere after it.
QString ExtrairIdElemento(const QByteArray& AXml, const QString& AElemento,
                          const QString& AAtributo)
{
    // An empty attribute name defaults to "Id".
    const QByteArray Atributo = (AAtributo.isEmpty() ? QStringLiteral("Id") : AAtributo).toUtf8();
    qsizetype Inicio = 0;
    if (!AElemento.isEmpty()) {
        Inicio = AXml.indexOf("<" + AElemento.toUtf8());
        if (Inicio < 0)
            return {};
    }
    const qsizetype Posicao = AXml.indexOf(Atributo + "=", Inicio);
    if (Posicao < 0)
        return {};
    // Only double quotes are looked for. A missing element or attribute returns empty, but an
    // attribute found without its quotes throws.
    const qsizetype Abre = AXml.indexOf('"', Posicao + Atributo.size() + 1);
    if (Abre < 0)
        throw EDIDuDFeException(QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
    const qsizetype Fecha = AXml.indexOf('"', Abre + 1);
    if (Fecha < 0)
        throw EDIDuDFeException(QStringLiteral("Não encontrei inicio do URI: aspas final"));
    return QString::fromUtf8(AXml.mid(Abre + 1, Fecha - Abre - 1));
}

// Returns the first element named ATag with the XML declaration prefixed when the input begins
// with one, or an empty array when the tag is empty or not found.
QByteArray ExtrairElementoComNamespace(const QByteArray& AXml, const QString& ATag,
                                       const QString& ANamespace)
{
    if (ATag.isEmpty())
        return {};
    QByteArray Declaracao;
    const QByteArray Inicio = AXml.trimmed();
    if (Inicio.startsWith("<?xml")) {
        const qsizetype Fim = Inicio.indexOf("?>");
        if (Fim > 0)
            Declaracao = Inicio.left(Fim + 2);
    }

    const QByteArray Tag = ATag.toUtf8();
    const QByteArray Fechamento = "</" + Tag + ">";
    // Fast path: an element already written as "<Tag xmlns" is copied as is, through the first
    // "</Tag>" after it.
    const qsizetype ComNamespace = AXml.indexOf("<" + Tag + " xmlns");
    if (ComNamespace >= 0) {
        const qsizetype Fim = AXml.indexOf(Fechamento, ComNamespace);
        if (Fim >= 0)
            return Declaracao + AXml.mid(ComNamespace, Fim + Fechamento.size() - ComNamespace);
    }

    // O primeiro elemento com esse nome local, com ou sem prefixo, em qualquer caixa.
    const QString Texto = QString::fromUtf8(AXml);
    const QString Nome = QRegularExpression::escape(ATag);
    const QRegularExpression Abertura(
        QStringLiteral("<([A-Za-z_][\\w.-]*:)?%1(\\s[^>]*)?/?>").arg(Nome),
        QRegularExpression::CaseInsensitiveOption);
    // Fallback path: the element may have a namespace prefix and any letter case; the regex is
    // built from the escaped tag, so special characters in ATag match literally.
    const QRegularExpressionMatch Marca = Abertura.match(Texto);
    if (!Marca.hasMatch())
        return {};
    QString Conteudo;
    // A self-closing element gives empty content; otherwise the content runs up to the first
    // matching end tag after the start tag.
    if (!Marca.captured().endsWith(QLatin1String("/>"))) {
        const QRegularExpression Fim(QStringLiteral("</([A-Za-z_][\\w.-]*:)?%1\\s*>").arg(Nome),
                                     QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch MarcaFim = Fim.match(Texto, Marca.capturedEnd());
        if (!MarcaFim.hasMatch())
            return {};
        Conteudo = Texto.mid(Marca.capturedEnd(), MarcaFim.capturedStart() - Marca.capturedEnd());
    }
    // The element is rebuilt with ATag and ANamespace as its only attribute. Example: "<ns:infNFe
    // Id=\"x\">c</ns:infNFe>" becomes "<infNFe xmlns=\"N\">c</infNFe>", and the Id attribute is
    // dropped.
    return Declaracao +
           QStringLiteral("<%1 xmlns=\"%2\">%3</%1>").arg(ATag, ANamespace, Conteudo).toUtf8();
}

// Builds the XML-DSig template with empty DigestValue, SignatureValue and, when asked,
// X509Certificate elements. AIdSignature and AIdSignatureValue are placed as they are inside the
// start tags, so they must be empty or begin with a space.
QByteArray MontarModeloAssinatura(const QString& AURI, bool AIncluirX509,
                                  const QString& AIdSignature, TSSLDgst ADigest,
                                  const QString& AIdSignatureValue)
{
    // SHA-1 is the default; only dgstSHA256 and dgstSHA512 switch both the signature and the
    // digest methods.
    QLatin1String MetodoAssinatura("http://www.w3.org/2000/09/xmldsig#rsa-sha1");
    QLatin1String MetodoResumo("http://www.w3.org/2000/09/xmldsig#sha1");
    if (ADigest == TSSLDgst::dgstSHA256) {
        MetodoAssinatura = QLatin1String("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");
        MetodoResumo = QLatin1String("http://www.w3.org/2001/04/xmlenc#sha256");
    } else if (ADigest == TSSLDgst::dgstSHA512) {
        MetodoAssinatura = QLatin1String("http://www.w3.org/2001/04/xmldsig-more#rsa-sha512");
        MetodoResumo = QLatin1String("http://www.w3.org/2001/04/xmlenc#sha512");
    }
    const auto Metodo = [](const QString& Elemento, const QString& Algoritmo) {
        return QStringLiteral("<%1 Algorithm=\"%2\" />").arg(Elemento, Algoritmo);
    };
    // The enveloped-signature transform comes before C14N inside Transforms; an empty AURI gives
    // URI="" with no '#'.
    QString Modelo =
        QStringLiteral("<Signature xmlns=\"%1\"%2>").arg(NamespaceDSig, AIdSignature) +
        QStringLiteral("<SignedInfo>") +
        Metodo(QStringLiteral("CanonicalizationMethod"), AlgoritmoC14N) +
        Metodo(QStringLiteral("SignatureMethod"), MetodoAssinatura) +
        QStringLiteral("<Reference URI=\"%1\">")
            .arg(AURI.isEmpty() ? QString() : QLatin1Char('#') + AURI) +
        QStringLiteral("<Transforms>") + Metodo(QStringLiteral("Transform"), AlgoritmoEnvelopada) +
        Metodo(QStringLiteral("Transform"), AlgoritmoC14N) + QStringLiteral("</Transforms>") +
        Metodo(QStringLiteral("DigestMethod"), MetodoResumo) +
        QStringLiteral("<DigestValue></DigestValue></Reference></SignedInfo>") +
        QStringLiteral("<SignatureValue%1></SignatureValue>").arg(AIdSignatureValue) +
        QStringLiteral("<KeyInfo>");
    if (AIncluirX509)
        Modelo += QStringLiteral("<X509Data><X509Certificate></X509Certificate></X509Data>");
    Modelo += QStringLiteral("</KeyInfo></Signature>");
    return Modelo.toUtf8();
}

QString CalcularHashCSRT(const QString& ACSRT, const QString& AChave)
{
    // SHA-1 over the UTF-8 bytes of CSRT followed by the key, returned as Base64 text.
    return QString::fromLatin1(CodificarBase64(ResumoSHA1((ACSRT + AChave).toUtf8())));
}

QDateTime DataHoraAtualDFe(const TTimeZoneConf& AConfiguracao, const QString& AUF)
{
    // Only the argument order differs from DataHoraAtualNoFuso.
    return DataHoraAtualNoFuso(AUF, AConfiguracao);
}

// ---- Municípios ----

void ObterMunicipioPorCodigo(int ACodigo, QString& AUF, const QString& APasta, bool ARaise,
                             QString& AMunicipio)
{
    // Outputs are cleared first, so a rejected code, a code not in the table or a swallowed error
    // all leave both outputs empty.
    AUF.clear();
    AMunicipio.clear();
    // Rejects negative codes and codes whose first two digits are not a valid UF before the table
    // is loaded.
    if (ACodigo < 0 || !ValidarCodigoUF(Inteiro(QString::number(ACodigo).left(2))))
        return;
    try {
        // Uses the table that TabelaMunicipiosCompartilhada returns for APasta; a null result
        // leaves the outputs empty.
        if (const TMunicipio* M = TabelaMunicipiosCompartilhada(APasta).PorCodigo(ACodigo)) {
            AUF = M->UF;
            AMunicipio = M->Nome;
        }
    } catch (const std::exception& Falha) {
        // Without ARaise any standard exception from the table is swallowed.
        if (ARaise)
            throw EDIDuDFeException(QString::fromUtf8(Falha.what()));
    }
}

int ObterCodigoMunicipioPorNome(const QString& ACidade, const QString& AUF, const QString& APasta)
{
    return TabelaMunicipiosCompartilhada(APasta).CodigoPorNome(ACidade, AUF);
}

// ---- Validadores ----

bool ValidarCodigoUF(int ACodigo)
{
    return Contem(CodigosUF, ACodigo);
}

bool ValidarSiglaUF(const QString& AUF)
{
    // Dots at both ends bound every entry, so a single letter like "S" becomes ".S." and is not
    // found.
    static const QString Siglas = QStringLiteral(
        ".AC.AL.AP.AM.BA.CE.DF.ES.GO.MA.MT.MS.MG.PA.PB.PR.PE.PI.RJ.RN.RS.RO.RR.SC.SP.SE.TO.EX.");
    // Um texto com ponto acharia duas siglas seguidas ("SP.SE").
    return !AUF.isEmpty() && !AUF.contains(QLatin1Char('.')) &&
           Siglas.contains(QLatin1Char('.') + AUF + QLatin1Char('.'));
}

// Only the month is range-checked (01 to 12); any two-digit year passes.
bool ValidarAAMM(const QString& AAAMM)
{
    if (AAAMM.size() != 4 || !EhSomenteDigitos(AAAMM))
        return false;
    const int Mes = AAAMM.right(2).toInt();
    return Mes >= 1 && Mes <= 12;
}

// Weights alternate 1, 2 and two-digit products are reduced to their digit sum. Example "355030":
// 3 + (10 -> 1) + 5 + 0 + 3 + 0 = 12, so the digit is 10 - 2 = 8.
int DigitoMunicipio(const QString& ASeisDigitos)
{
    int Soma = 0;
    // Characters past the sixth, or a shorter input, are not read.
    for (int I = 0; I < 6 && I < ASeisDigitos.size(); ++I) {
        const int Produto = (ASeisDigitos.at(I).unicode() - '0') * (I % 2 == 0 ? 1 : 2);
        Soma += Produto >= 10 ? Produto / 10 + Produto % 10 : Produto;
    }
    return Soma % 10 == 0 ? 0 : 10 - Soma % 10;
}

bool ValidarCodigoMunicipio(int ACodigo)
{
    // 9999999 and the exception list are accepted without any format or digit check.
    if (ACodigo == 9999999 || Contem(MunicipiosExcecao, ACodigo))
        return true;
    const QString Codigo = QString::number(ACodigo);
    // Beyond the digit, a code must have 7 digits, start with a valid UF code, and not have "0000"
    // in positions 2 to 5.
    if (Codigo.size() != 7 || !ValidarCodigoUF(Codigo.left(2).toInt()) ||
        Codigo.mid(2, 4) == QLatin1String("0000"))
        return false;
    return DigitoMunicipio(Codigo.left(6)) == Codigo.at(6).unicode() - '0';
}

// Three results: 1 when the code is on the list, 0 when it is not listed but its check digit is
// right, -1 otherwise (including outside 0 to 9999).
qint16 ValidarCodigoPais(int ACodigo)
{
    if (Contem(CodigosPais, ACodigo))
        return 1;
    if (ACodigo < 0 || ACodigo > 9999)
        return -1;
    const QString C = Campo(ACodigo, 4);
    const auto D = [&C](int I) { return C.at(I).unicode() - '0'; };
    // Weights 4, 3, 2 on the first three of the four zero-padded digits. Example 1066: 4 + 0 + 12
    // = 16, 16 % 11 = 5, 11 - 5 = 6, which equals the last digit, so the result is 0.
    const int Resto = (D(0) * 4 + D(1) * 3 + D(2) * 2) % 11;
    const int Digito = Resto < 2 ? 0 : 11 - Resto;
    return D(3) == Digito ? 0 : -1;
}

bool ValidarNumeroDI(const QString& ANumero)
{
    // Exactly 12 digits whose first two are a year within 1 of the current one.
    return ANumero.size() == 12 && EhSomenteDigitos(ANumero) && AnoProximo(ANumero.left(2), 1);
}

bool ValidarNumeroDIComDV(const QString& ANumero)
{
    // After stripping non-digits, 11 or 12 digits are required, starting with 2 or 4, with a year
    // in digits 1 and 2 and a check digit over everything before the last digit.
    const QString Numero = SomenteDigitos(ANumero);
    if ((Numero.size() != 11 && Numero.size() != 12) ||
        (Numero.at(0) != QLatin1Char('2') && Numero.at(0) != QLatin1Char('4')))
        return false;
    return AnoProximo(Numero.mid(1, 2), 1) &&
           Modulo11(Numero.chopped(1)) == Numero.back().unicode() - '0';
}

bool ValidarNumeroRE(const QString& ANumero)
{
    // Empty and twelve zeros are accepted as not informed; any other value needs 12 digits, a
    // nearby year and a final group other than "000".
    if (ANumero.isEmpty() || ANumero == QLatin1String("000000000000"))
        return true;
    return ANumero.size() == 12 && EhSomenteDigitos(ANumero) && AnoProximo(ANumero.left(2), 1) &&
           ANumero.mid(9, 3) != QLatin1String("000");
}

bool ValidarNumeroDrawback(const QString& ANumero)
{
    QString Numero = SomenteDigitos(ANumero);
    // An 11-digit number drops its first two digits; the remaining 9 need a year within 2 and a
    // ninth digit that checks the first eight.
    if (Numero.size() == 11)
        Numero = Numero.mid(2);
    return Numero.size() == 9 && AnoProximo(Numero.left(2), 2) &&
           Modulo11(Numero.left(8)) == Numero.at(8).unicode() - '0';
}

bool ValidarNumeroRECOPI(const QString& ANumero)
{
    const QString Numero = SomenteDigitos(ANumero);
    // Two check digits: position 18 checks the first 18 digits, and position 19 checks the first
    // 19, including the first check digit.
    return Numero.size() == 20 &&
           Modulo11(Numero.left(18), 1, 18) == Numero.at(18).unicode() - '0' &&
           Modulo11(Numero.left(19), 1, 19) == Numero.at(19).unicode() - '0';
}

bool ValidarCodigoNVE(const QString& ANVE)
{
    // Two letters of any case and four digits, for example "AA0001"; the anchors reject anything
    // more.
    static const QRegularExpression Formato(QStringLiteral("^[A-Za-z]{2}[0-9]{4}$"));
    return Formato.match(ANVE).hasMatch();
}

bool ValidarItemListaServico(int AItem)
{
    // Only exact list members pass; 1401 is accepted, 714 is not.
    return Contem(ItensListaServico, AItem);
}

bool ValidarModeloNFReferenciada(int AModelo, double AVersao)
{
    // Below version 4.0 only model 1 is accepted; from 4.0 on, 1 or 2.
    return AVersao < 4.0 ? AModelo == 1 : AModelo == 1 || AModelo == 2;
}

bool ValidarSUFRAMA(const QString& ASUFRAMA)
{
    // At least 9 digits are required; characters after the ninth are never checked.
    if (ASUFRAMA.size() < 9 || !EhSomenteDigitos(ASUFRAMA))
        return false;
    int Soma = 0;
    // Weights 9 down to 2 on the first eight digits; remainders 0 and 1 give digit 0.
    for (int I = 0; I < 8; ++I)
        Soma += (ASUFRAMA.at(I).unicode() - '0') * (9 - I);
    const int Resto = Soma % 11;
    return (Resto < 2 ? 0 : 11 - Resto) == ASUFRAMA.at(8).unicode() - '0';
}

bool CNPJValido(const QString& ACNPJ)
{
    // The validators return an error message; an empty string means the value is valid, and the
    // same holds for the wrappers below.
    return ValidarCNPJ(ACNPJ).isEmpty();
}

bool CPFValido(const QString& ACPF)
{
    return ValidarCPF(ACPF).isEmpty();
}

bool CNPJCPFValido(const QString& ACNPJCPF)
{
    return ValidarCNPJouCPF(ACNPJCPF).isEmpty();
}

bool IEValida(const QString& AIE, const QString& AUF)
{
    return ValidarIE(AIE, AUF).isEmpty();
}

bool GTINValido(const QString& AGTIN)
{
    return ValidarGTIN(AGTIN).isEmpty();
}

bool PrefixoGTINValido(const QString& AGTIN)
{
    return ValidarPrefixoGTIN(AGTIN).isEmpty();
}
