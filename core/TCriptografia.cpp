/*
 * Encrypts and decrypts short texts by XOR-ing their UTF-8 bytes with the 32-byte SHA-256 digest
 * of a key, then wrapping the result in Base64. It also hashes text and draws random keys.
 * Criptografar and Descriptografar both get their key bytes from GerarChaveBytes, so the same key
 * text must be given to both, and an empty key selects the built-in default.
 */
#include "core/TCriptografia.h"

#include "platform/util/Hash.h"

#include <QRandomGenerator>
#include <QStringDecoder>

namespace {

// A chave padrão da instalação: 32 caracteres imprimíveis.
constexpr char ChavePadrao[] = "Orvi!Loja#2026$Balcao&Caixa*K7q9";
static_assert(sizeof(ChavePadrao) - 1 == 32);

// The key repeats over the data: byte 40 uses key byte 40 % 32 = 8. XOR-ing twice with the same
// key restores the input, so this one function both encrypts and decrypts.
QByteArray Combinar(const QByteArray& Dados, const QByteArray& Chave)
{
    QByteArray Saida = Dados;
    for (int I = 0; I < Saida.size(); ++I)
        Saida[I] = char(Saida[I] ^ Chave[I % Chave.size()]);
    return Saida;
}

} // namespace

QByteArray TCriptografia::GerarChaveBytes(const QString& Chave)
{
    const QString Texto = Chave.isEmpty() ? QString::fromLatin1(ChavePadrao) : Chave;
    // O resumo passa pelo texto hexadecimal e volta aos mesmos 32 bytes.
    return QByteArray::fromHex(ResumoSHA256(Texto.toUtf8()).toHex());
}

QString TCriptografia::Criptografar(const QString& Texto, const QString& Chave)
{
    // Empty input gives empty output, not a Base64 encoding of nothing, and Descriptografar
    // mirrors this.
    if (Texto.isEmpty())
        return {};
    return QString::fromLatin1(
        CodificarBase64(Combinar(Texto.toUtf8(), GerarChaveBytes(Chave)), 76));
}

QString TCriptografia::Descriptografar(const QString& TextoCriptografado, const QString& Chave)
{
    if (TextoCriptografado.isEmpty())
        return {};
    bool Ok = false;
    QString Erro;
    const QByteArray Bytes = DecodificarBase64(TextoCriptografado.toUtf8(), &Ok, &Erro);
    if (!Ok)
        throw ECriptografia(("Erro ao descriptografar: " + Erro).toStdString());
    const QByteArray Claro = Combinar(Bytes, GerarChaveBytes(Chave));
    QStringDecoder Decodificador(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // A wrong key is detected only when the result is not valid UTF-8; otherwise the wrong text
    // comes back without any error.
    const QString Resultado = Decodificador(Claro);
    if (Decodificador.hasError())
        throw ECriptografia("Erro ao descriptografar: o texto decifrado não é UTF-8 válido "
                            "(chave diferente?)");
    return Resultado;
}

QString TCriptografia::GerarHash(const QString& Texto)
{
    return QString::fromLatin1(ResumoSHA256(Texto.toUtf8()).toHex());
}

QString TCriptografia::GerarChaveAleatoria()
{
    static const QString Alfabeto =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!@#$%^&*()");
    QString Chave;
    // bounded(n) yields 0..n-1, so every index falls inside the alphabet.
    for (int I = 0; I < 32; ++I)
        Chave += Alfabeto[QRandomGenerator::system()->bounded(int(Alfabeto.size()))];
    return Chave;
}
