/*
 * Turns the Base64 document of a DF-e distribution into its plain bytes. DescompactarDocumentoDFe
 * strips whitespace, decodes, and picks the decoder from the leading bytes: gzip and zlib go
 * straight to Inflar, while zip goes through ExtrairZip, which reads one local header and inflates
 * its entry as raw deflate. Every path holds the output to Limite and reports each failure as
 * EDIDuNFeException. Inflar ends its zlib stream before it returns or throws, so no zlib state
 * outlives a call.
 */
#include "fiscal/services/distribuicao/DescompactarDFe.h"

#include "fiscal/services/componente/EDIDuNFeException.h"

#include <QtEndian>

#include <zlib.h>

namespace {

/// Infla Dados com a janela dada (31: gzip, 15: zlib, -15: deflate cru) até o fim do fluxo.
QByteArray Inflar(const QByteArray& Dados, int Janela, qsizetype Limite)
{
    // Zero-initialised so zalloc, zfree and opaque are null, which makes zlib use its default
    // allocator.
    z_stream Fluxo{};
    if (inflateInit2(&Fluxo, Janela) != Z_OK)
        throw EDIDuNFeException(QStringLiteral("Falha ao iniciar a descompactação do documento."));
    Fluxo.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Dados.constData()));
    Fluxo.avail_in = uInt(Dados.size());
    QByteArray Saida;
    // Output is produced 64 KiB at a time into this stack buffer and then appended to Saida, so
    // memory grows only with the real output.
    char Bloco[65536];
    int Resultado = Z_OK;
    while (Resultado == Z_OK) {
        Fluxo.next_out = reinterpret_cast<Bytef*>(Bloco);
        Fluxo.avail_out = sizeof(Bloco);
        Resultado = inflate(&Fluxo, Z_NO_FLUSH);
        const qsizetype Produzidos = qsizetype(sizeof(Bloco) - Fluxo.avail_out);
        // The limit is checked before appending, so Saida never passes Limite. With 16 MiB, a
        // chunk that would take it past 16,777,216 bytes throws, and the message reads 16 MiB.
        if (Saida.size() + Produzidos > Limite) {
            inflateEnd(&Fluxo);
            throw EDIDuNFeException(
                QStringLiteral("Documento descompactado maior que o limite de %1 MiB.")
                    .arg(Limite / (1024 * 1024)));
        }
        Saida.append(Bloco, Produzidos);
        // Z_BUF_ERROR with no input left means the data ended before the stream did: the loop
        // stops and the check below reports an incomplete document. With input still left, the
        // loop continues with a fresh output buffer.
        if (Resultado == Z_BUF_ERROR && Fluxo.avail_in == 0)
            break;
        if (Resultado == Z_BUF_ERROR)
            Resultado = Z_OK;
    }
    inflateEnd(&Fluxo);
    // Any other exit, such as Z_DATA_ERROR from corrupt bytes, also fails here, so only a stream
    // that reached its end is returned.
    if (Resultado != Z_STREAM_END)
        throw EDIDuNFeException(
            QStringLiteral("Documento compactado incompleto ou corrompido."));
    return Saida;
}

// Reads a little-endian field as zip stores it; the caller must keep Posicao plus the field size
// within Dados.
quint16 Le16(const QByteArray& Dados, qsizetype Posicao)
{
    return qFromLittleEndian<quint16>(Dados.constData() + Posicao);
}

quint32 Le32(const QByteArray& Dados, qsizetype Posicao)
{
    return qFromLittleEndian<quint32>(Dados.constData() + Posicao);
}

/// A única entrada de um zip: cabeçalho local, dados guardados (0) ou comprimidos (8).
QByteArray ExtrairZip(const QByteArray& Dados, qsizetype Limite)
{
    const QString Invalido = QStringLiteral("Documento compactado em zip inválido.");
    // A zip local file header has a fixed size of 30 bytes. The name and extra-field lengths at
    // offsets 26 and 28 push the start of the data further.
    if (Dados.size() < 30)
        throw EDIDuNFeException(Invalido);
    const quint16 Opcoes = Le16(Dados, 6);
    const quint16 Metodo = Le16(Dados, 8);
    const quint32 Compactado = Le32(Dados, 18);
    const quint32 Tamanho = Le32(Dados, 22);
    const qsizetype Inicio = 30 + qsizetype(Le16(Dados, 26)) + qsizetype(Le16(Dados, 28));
    if (Opcoes & 0x1)
        throw EDIDuNFeException(QStringLiteral("Documento compactado em zip cifrado."));
    // Bit 3 means the sizes are written after the data, so the header sizes are not used. The
    // whole rest of the buffer goes to the inflater, which stops at the deflate end marker.
    const bool TamanhoDepois = Opcoes & 0x8;
    if (Inicio > Dados.size() || (!TamanhoDepois && Inicio + qsizetype(Compactado) > Dados.size()))
        throw EDIDuNFeException(Invalido);
    const QByteArray Conteudo =
        TamanhoDepois ? Dados.mid(Inicio) : Dados.mid(Inicio, qsizetype(Compactado));
    // Uma entrada só: depois dela vem o diretório central, nunca outro cabeçalho local.
    if (!TamanhoDepois && Dados.indexOf("PK\x03\x04", Inicio + qsizetype(Compactado)) >= 0)
        throw EDIDuNFeException(QStringLiteral("Documento compactado em zip com mais de um "
                                               "arquivo."));
    // A stored entry is returned as it is. When its sizes come after the data, its end can't be
    // found, so it is rejected.
    if (Metodo == 0) {
        if (TamanhoDepois)
            throw EDIDuNFeException(Invalido);
        if (qsizetype(Tamanho) > Limite)
            throw EDIDuNFeException(
                QStringLiteral("Documento descompactado maior que o limite de %1 MiB.")
                    .arg(Limite / (1024 * 1024)));
        return Conteudo;
    }
    if (Metodo != 8)
        throw EDIDuNFeException(
            QStringLiteral("Documento compactado em zip com método %1 não suportado.").arg(Metodo));
    // Zip entries hold deflate data without a zlib header, hence the negative window.
    return Inflar(Conteudo, -15, Limite);
}

} // namespace

QByteArray DescompactarDocumentoDFe(const QByteArray& InfZip, qsizetype Limite)
{
    QByteArray Texto = InfZip;
    // AbortOnBase64DecodingErrors rejects any character outside the alphabet, so spaces, line
    // breaks and tabs from the XML are removed first.
    Texto.replace(' ', QByteArray()).replace('\r', QByteArray()).replace('\n', QByteArray());
    Texto.replace('\t', QByteArray());
    const auto Decodificado =
        QByteArray::fromBase64Encoding(Texto, QByteArray::AbortOnBase64DecodingErrors);
    // The empty check also keeps Dados.at(0) below in range; a one-byte buffer gets 0 as its
    // second byte.
    if (!Decodificado || Decodificado.decoded.isEmpty())
        throw EDIDuNFeException(QStringLiteral("Documento com Base64 inválido."));
    const QByteArray& Dados = Decodificado.decoded;
    const uchar B0 = uchar(Dados.at(0));
    const uchar B1 = Dados.size() > 1 ? uchar(Dados.at(1)) : 0;
    // This is the gzip magic number; adding 16 to the window tells zlib to expect the gzip
    // wrapper.
    if (B0 == 0x1F && B1 == 0x8B)
        return Inflar(Dados, 16 + 15, Limite);
    // This is a zlib header: low nibble 8 is deflate, high nibble up to 7 is a window of at most
    // 32 KiB, and both bytes as one number are a multiple of 31. For example, 78 9C is 30876,
    // which is 31 × 996.
    if ((B0 & 0x0F) == 8 && (B0 >> 4) <= 7 && (B0 * 256 + B1) % 31 == 0)
        return Inflar(Dados, 15, Limite);
    if (Dados.startsWith("PK\x03\x04"))
        return ExtrairZip(Dados, Limite);
    throw EDIDuNFeException(QStringLiteral("Documento compactado em formato desconhecido."));
}
