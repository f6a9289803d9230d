// Texto XML levado a UTF-8: marca de ordem de bytes e codificação declarada.
#include "fiscal/services/notas/TextoXmlUTF8.h"

#include "fiscal/foundation/TDFeSSL.h"
#include "fiscal/services/componente/EDIDuNFeException.h"

#include <QRegularExpression>
#include <QString>

#include <iconv.h>

namespace {

// This declaration is placed in front of every converted text.
const QByteArray DeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Leading spaces, tabs and line breaks are skipped to look for the UTF-8 byte order mark. When the
// mark is found, everything up to and including it is dropped; otherwise the text comes back
// unchanged, blanks included.
QByteArray SemBOM(const QByteArray& Texto)
{
    qsizetype Inicio = 0;
    while (Inicio < Texto.size() && (Texto.at(Inicio) == ' ' || Texto.at(Inicio) == '\t' ||
                                     Texto.at(Inicio) == '\r' || Texto.at(Inicio) == '\n'))
        ++Inicio;
    if (Texto.mid(Inicio, 3) == "\xEF\xBB\xBF")
        return Texto.mid(Inicio + 3);
    return Texto;
}

/// O nome da codificação declarada; vazio sem declaração ou sem encoding.
QByteArray CodificacaoDeclarada(const QByteArray& Texto)
{
    const QByteArray Declaracao = DeclaracaoXml(Texto);
    if (Declaracao.isEmpty())
        return {};
    // The name is captured from single or double quotes, so encoding='ISO-8859-1' gives
    // "ISO-8859-1". The declaration is matched as Latin-1 text.
    static const QRegularExpression Encoding(
        QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
    const QRegularExpressionMatch Achado = Encoding.match(QString::fromLatin1(Declaracao));
    return Achado.hasMatch() ? Achado.captured(1).toLatin1() : QByteArray();
}

QByteArray Converter(const QByteArray& Texto, const QByteArray& Codificacao)
{
    iconv_t Conversor = iconv_open("UTF-8", Codificacao.constData());
    if (Conversor == iconv_t(-1))
        throw EDIDuNFeException(QStringLiteral("Codificação do XML não suportada: ") +
                                QString::fromLatin1(Codificacao));
    // The output buffer allows four bytes per input byte plus 16, so 100 input bytes get 416. The
    // conversion runs in a single call.
    QByteArray Saida(Texto.size() * 4 + 16, Qt::Uninitialized);
    char* Entrada = const_cast<char*>(Texto.constData());
    size_t RestaEntrada = size_t(Texto.size());
    char* Destino = Saida.data();
    size_t RestaSaida = size_t(Saida.size());
    const size_t Resultado = iconv(Conversor, &Entrada, &RestaEntrada, &Destino, &RestaSaida);
    iconv_close(Conversor);
    // Any failure of that call throws. On success, the buffer is cut to the bytes actually
    // written.
    if (Resultado == size_t(-1))
        throw EDIDuNFeException(QStringLiteral("O XML tem bytes que não são da codificação "
                                               "declarada (") +
                                QString::fromLatin1(Codificacao) + u')');
    Saida.truncate(Saida.size() - qsizetype(RestaSaida));
    return Saida;
}

} // namespace

QByteArray SemDeclaracaoXml(const QByteArray& Texto)
{
    const QByteArray Aparado = Texto.trimmed();
    // Only a declaration at the very start, after blanks, is removed, and what follows "?>" comes
    // from the trimmed text. Without "?>", the text is returned unchanged.
    if (!Aparado.startsWith("<?xml"))
        return Texto;
    const qsizetype Fim = Aparado.indexOf("?>");
    return Fim < 0 ? Texto : Aparado.mid(Fim + 2);
}

QByteArray XmlEmUTF8(const QByteArray& Texto)
{
    const QByteArray SemMarca = SemBOM(Texto);
    // A text that already declares UTF-8 keeps both its declaration and its bytes.
    if (XmlDeclaraUTF8(SemMarca))
        return SemMarca;
    const QByteArray Codificacao = CodificacaoDeclarada(SemMarca);
    QByteArray Corpo = SemDeclaracaoXml(SemMarca);
    // UTF-8 written in another case or as "UTF8" skips conversion. Without any declaration, the
    // body is taken as UTF-8 and only gains the declaration.
    if (!Codificacao.isEmpty() && Codificacao.toUpper() != "UTF-8" &&
        Codificacao.toUpper() != "UTF8")
        Corpo = Converter(Corpo, Codificacao);
    return DeclaracaoUTF8 + Corpo;
}
