/*
 * Wraps OpenSSL's one-shot digest for SHA-1 and SHA-256 and handles standard Base64. Encoding goes
 * through EVP_EncodeBlock, with optional CRLF line breaks added afterwards. Decoding is done by
 * hand: ValorBase64 maps each character to its six-bit value, and failures are reported through Ok
 * and Erro.
 */
#include "platform/util/Hash.h"

#include <openssl/evp.h>

namespace {

QByteArray Resumo(const EVP_MD* Algoritmo, const QByteArray& Dados)
{
    unsigned char Saida[EVP_MAX_MD_SIZE];
    // EVP_Digest fills this with the digest length, which sizes the returned array.
    unsigned int Tamanho = 0;
    EVP_Digest(Dados.constData(), size_t(Dados.size()), Saida, &Tamanho, Algoritmo, nullptr);
    return QByteArray(reinterpret_cast<const char*>(Saida), int(Tamanho));
}

int ValorBase64(char C)
{
    if (C >= 'A' && C <= 'Z')
        return C - 'A';
    if (C >= 'a' && C <= 'z')
        return C - 'a' + 26;
    if (C >= '0' && C <= '9')
        return C - '0' + 52;
    if (C == '+')
        return 62;
    if (C == '/')
        return 63;
    return -1;
}

} // namespace

QByteArray ResumoSHA1(const QByteArray& Dados)
{
    return Resumo(EVP_sha1(), Dados);
}

QByteArray ResumoSHA256(const QByteArray& Dados)
{
    return Resumo(EVP_sha256(), Dados);
}

QByteArray CodificarBase64(const QByteArray& Dados, int QuebraLinha)
{
    if (Dados.isEmpty())
        return {};
    // Four characters per started group of three bytes: 5 bytes give 4 * 2 = 8.
    QByteArray Saida(4 * ((Dados.size() + 2) / 3), Qt::Uninitialized);
    const int N = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(Saida.data()),
                                  reinterpret_cast<const unsigned char*>(Dados.constData()),
                                  int(Dados.size()));
    Saida.resize(N);
    if (QuebraLinha <= 0 || Saida.size() <= QuebraLinha)
        return Saida;
    QByteArray ComQuebras;
    ComQuebras.reserve(Saida.size() + 2 * (Saida.size() / QuebraLinha));
    // With 100 characters and QuebraLinha 76, this yields 76 characters, CR LF, then 24; no break
    // follows the last piece.
    for (int I = 0; I < Saida.size(); I += QuebraLinha) {
        if (I > 0)
            ComQuebras += "\r\n";
        ComQuebras += Saida.mid(I, QuebraLinha);
    }
    return ComQuebras;
}

QByteArray DecodificarBase64(const QByteArray& Texto, bool* Ok, QString* Erro)
{
    auto Falha = [&](const QString& Motivo) {
        if (Ok)
            *Ok = false;
        if (Erro)
            *Erro = Motivo;
        return QByteArray();
    };
    QByteArray Limpo;
    Limpo.reserve(Texto.size());
    for (const char C : Texto)
        if (C != '\r' && C != '\n' && C != ' ' && C != '\t')
            Limpo += C;
    // Empty or all-blank input passes this check and comes back empty with Ok set to true.
    if (Limpo.size() % 4 != 0)
        return Falha(QStringLiteral("Tamanho de texto Base64 inválido"));
    QByteArray Saida;
    Saida.reserve(Limpo.size() / 4 * 3);
    for (int I = 0; I < Limpo.size(); I += 4) {
        int V[4];
        int Preenchimento = 0;
        for (int J = 0; J < 4; ++J) {
            const char C = Limpo[I + J];
            // '=' is accepted only in the third or fourth slot of the last block; after one is
            // seen, any other character fails.
            if (C == '=' && I + 4 == Limpo.size() && J >= 2) {
                V[J] = 0;
                ++Preenchimento;
            } else if (Preenchimento > 0 || (V[J] = ValorBase64(C)) < 0) {
                return Falha(QStringLiteral("Caractere inválido no texto Base64"));
            }
        }
        // For "QQ==" the values are 16, 16, 0, 0. The top byte is 65 ('A'), and two pads keep only
        // that byte.
        const quint32 Bloco =
            quint32(V[0]) << 18 | quint32(V[1]) << 12 | quint32(V[2]) << 6 | quint32(V[3]);
        Saida += char(Bloco >> 16);
        if (Preenchimento < 2)
            Saida += char(Bloco >> 8);
        if (Preenchimento < 1)
            Saida += char(Bloco);
    }
    if (Ok)
        *Ok = true;
    if (Erro)
        Erro->clear();
    return Saida;
}
