// Rotinas do PIX estático: tipos de chave, validações e o CRC do BR Code.
#include "pos/pix/RotinasPIX.h"

#include "platform/util/TextoUtil.h"
#include "platform/util/Validadores.h"

namespace {

bool EhLetraOuDigitoASCII(QChar C)
{
    // Accepts only ASCII letters and digits; accented and other Unicode letters fail.
    return (C >= QLatin1Char('0') && C <= QLatin1Char('9')) ||
           (C >= QLatin1Char('A') && C <= QLatin1Char('Z')) ||
           (C >= QLatin1Char('a') && C <= QLatin1Char('z'));
}

} // namespace

TDIDuPIXTipoChave DetectarTipoChavePIX(const QString& Chave)
{
    const QString K = Chave.trimmed();
    // An all-digit key is decided here: 11 digits must be a valid CPF and 14 a valid CNPJ. Any
    // other length, or a failed check, gives tchNenhuma without trying the other types.
    if (EhSomenteDigitos(K)) {
        if (K.size() == 11 && ValidarCPF(K).isEmpty())
            return tchCPF;
        if (K.size() == 14 && ValidarCNPJ(K).isEmpty())
            return tchCNPJ;
        return tchNenhuma;
    }
    // The plus sign keeps a phone number out of the digit branch. 14 characters means "+55"
    // followed by 11 digits, as in "+5511987654321".
    if (K.size() == 14 && K.startsWith(QLatin1String("+55")) && EhSomenteDigitos(K.mid(3)))
        return tchCelular;
    if (K.contains(QLatin1Char('@'))) {
        // A chave é um endereço só: uma lista separada por ";" ou "," não é chave.
        if (K.contains(QLatin1Char(';')) || K.contains(QLatin1Char(',')))
            return tchNenhuma;
        return ValidarEmail(K).isEmpty() ? tchEmail : tchNenhuma;
    }
    // Text with no "@" that is not all digits can only be a random key.
    return ValidarChaveAleatoria(K) ? tchAleatoria : tchNenhuma;
}

bool ValidarChaveAleatoria(const QString& Chave)
{
    const QString K = Chave.trimmed();
    if (K.size() != 36)
        return false;
    // The hyphens sit at positions 8, 13, 18 and 23, splitting the 36 characters into groups of 8,
    // 4, 4, 4 and 12. Upper and lower case both pass.
    for (int Posicao : {8, 13, 18, 23})
        if (K.at(Posicao) != QLatin1Char('-'))
            return false;
    for (const QChar C : K)
        if (C != QLatin1Char('-') && !EhLetraOuDigitoASCII(C))
            return false;
    return true;
}

QString ValidarTxId(const QString& TxId, int MaxLength, int MinLength)
{
    const QString T = TxId.trimmed();
    // Length is checked before content, so "ab" with MinLength 5 reports the length even if it
    // also holds invalid characters.
    if (T.size() < MinLength)
        return QStringLiteral("Chave TxId inferior a %1 Caracteres").arg(MinLength);
    if (T.size() > MaxLength)
        return QStringLiteral("Chave TxId excede %1 Caracteres").arg(MaxLength);
    for (const QChar C : T)
        if (!EhLetraOuDigitoASCII(C))
            return QStringLiteral("Caracteres inválidos no TxId");
    return {};
}

QString ValidarISPB(qint64 ISPB)
{
    return ISPB < 100000000 ? QString() : QStringLiteral("Código ISPB fora da Faixa, 0-99999999");
}

QString FormatarValorPIX(Currency Valor)
{
    // Raw() divided by a hundredth of Escala gives whole cents. For -7,05 that is -705, and the
    // sign is written separately, giving "-7.05"; 0,05 gives "0.05" because of the two-digit
    // padding.
    const qint64 Centavos = ArredondarMeioPar(Valor, 2).Raw() / (Currency::Escala / 100);
    const qint64 Absoluto = Centavos < 0 ? -Centavos : Centavos;
    return QStringLiteral("%1%2.%3")
        .arg(Centavos < 0 ? QStringLiteral("-") : QString())
        .arg(Absoluto / 100)
        .arg(Absoluto % 100, 2, 10, QLatin1Char('0'));
}

QString CalcularCRC16PIX(const QString& Texto)
{
    quint16 Crc = 0xFFFF;
    // The CRC runs over the UTF-8 bytes, most significant bit first, from 0xFFFF with polynomial
    // 0x1021. A result such as 0x0A3F is padded and upper-cased to "0A3F".
    for (const char Byte : Texto.toUtf8()) {
        Crc ^= quint16(quint8(Byte)) << 8;
        for (int Bit = 0; Bit < 8; ++Bit)
            Crc = (Crc & 0x8000) ? quint16((Crc << 1) ^ 0x1021) : quint16(Crc << 1);
    }
    return QStringLiteral("%1").arg(Crc, 4, 16, QLatin1Char('0')).toUpper();
}

QString TextoPIX(const QString& Texto)
{
    QString Resultado = RemoverAcentos(Texto);
    for (QChar& C : Resultado)
        if (C.unicode() < 32 || C.unicode() > 126)
            C = QLatin1Char(' ');
    return Resultado;
}
