// Conversão do texto do sistema para a página de código da impressora de cupom.
#include "devices/impressora/PaginaDeCodigo.h"

#include <QHash>

#include <array>
#include <iconv.h>
#include <mutex>

namespace {

using TTabela = QHash<char32_t, char>;

// Monta a tabela inversa (caractere -> byte) dos bytes 128 a 255 da página, pelo iconv.
TTabela MontarTabela(const char* NomeIconv)
{
    // Builds the reverse map from code point to byte for bytes 128 to 255. If iconv cannot open
    // the page, the table stays empty and every non-ASCII character later becomes "?".
    TTabela Tabela;
    iconv_t Conversor = iconv_open("UTF-32LE", NomeIconv);
    if (Conversor == iconv_t(-1))
        return Tabela;
    for (int Byte = 128; Byte < 256; ++Byte) {
        char Entrada = char(Byte);
        char32_t Saida = 0;
        char* PEntrada = &Entrada;
        char* PSaida = reinterpret_cast<char*>(&Saida);
        size_t RestaEntrada = 1;
        size_t RestaSaida = sizeof(Saida);
        // Resets the converter's shift state before each byte so one byte's conversion cannot
        // affect the next.
        iconv(Conversor, nullptr, nullptr, nullptr, nullptr);
        // A byte is kept only when it yields exactly one 32-bit code point. When two bytes map to
        // the same character, the lower byte wins because later ones are skipped.
        if (iconv(Conversor, &PEntrada, &RestaEntrada, &PSaida, &RestaSaida) != size_t(-1) &&
            RestaSaida == 0 && !Tabela.contains(Saida))
            Tabela.insert(Saida, char(Byte));
    }
    iconv_close(Conversor);
    return Tabela;
}

const TTabela& Tabela(TDIDuPosPaginaCodigo Pagina)
{
    // The tables are built once, on first use, under call_once, so concurrent callers wait for the
    // same build. The pcNone and pcUTF8 slots are never filled because both converters return
    // before asking for them.
    static std::array<TTabela, 7> Tabelas;
    static std::once_flag Montadas;
    std::call_once(Montadas, [] {
        using enum TDIDuPosPaginaCodigo;
        Tabelas[int(pc437)] = MontarTabela("IBM437");
        Tabelas[int(pc850)] = MontarTabela("IBM850");
        Tabelas[int(pc852)] = MontarTabela("IBM852");
        Tabelas[int(pc860)] = MontarTabela("IBM860");
        Tabelas[int(pc1252)] = MontarTabela("CP1252");
    });
    return Tabelas[int(Pagina)];
}

char DobrarParaAscii(char32_t C)
{
    // Folding works on Latin-1 code point ranges, so "Ã", inside À..Æ, becomes "A". Ø and ø become
    // the digit 0 rather than a letter.
    if (C >= U'À' && C <= U'Æ')
        return 'A';
    if (C >= U'à' && C <= U'æ')
        return 'a';
    if (C >= U'È' && C <= U'Ë')
        return 'E';
    if (C >= U'è' && C <= U'ë')
        return 'e';
    if (C >= U'Ì' && C <= U'Ï')
        return 'I';
    if (C >= U'ì' && C <= U'ï')
        return 'i';
    if ((C >= U'Ò' && C <= U'Ö') || C == U'Ø')
        return C == U'Ø' ? '0' : 'O';
    if ((C >= U'ò' && C <= U'ö') || C == U'ð')
        return 'o';
    if (C >= U'Ù' && C <= U'Ü')
        return 'U';
    if (C >= U'ù' && C <= U'ü')
        return 'u';
    switch (C) {
    case U'Ç':
        return 'C';
    case U'ç':
        return 'c';
    case U'Ð':
        return 'D';
    case U'Ñ':
        return 'N';
    case U'ñ':
        return 'n';
    case U'×':
        return 'x';
    case U'ø':
        return '0';
    case U'Ý':
        return 'Y';
    case U'ý':
    case U'ÿ':
        return 'y';
    case U'Þ':
    case U'þ':
        return 'b';
    case U'ß':
        return 'B';
    case U'÷':
        return '/';
    default:
        break;
    }
    // Only BS, LF, CR and printable ASCII pass through. Any other character, including tab and
    // anything beyond Latin-1, prints as a space.
    if (C == 8 || C == 10 || C == 13 || (C >= 32 && C <= 126))
        return char(C);
    return ' ';
}

} // namespace

QString DecodificarPaginaDeCodigo(const QByteArray& Bytes, TDIDuPosPaginaCodigo Pagina)
{
    if (Pagina == TDIDuPosPaginaCodigo::pcUTF8)
        return QString::fromUtf8(Bytes);
    if (Pagina == TDIDuPosPaginaCodigo::pcNone)
        return QString::fromLatin1(Bytes);
    const TTabela& Mapa = Tabela(Pagina);
    QString Texto;
    for (char B : Bytes) {
        const auto Valor = static_cast<unsigned char>(B);
        if (Valor < 128) {
            Texto += QChar(Valor);
            continue;
        }
        // QHash::key scans the values linearly, so each high byte costs a search of up to 128
        // entries. A byte with no entry decodes as "?".
        const char32_t C = Mapa.key(B, U'?');
        Texto += QString::fromUcs4(&C, 1);
    }
    return Texto;
}

QByteArray TextoParaBytes(const QString& Texto)
{
    QByteArray Resultado;
    Resultado.reserve(Texto.size());
    for (QChar C : Texto)
        Resultado += C.unicode() < 256 ? char(C.unicode()) : '?';
    return Resultado;
}

QByteArray CodificarPaginaDeCodigo(const QString& Texto, TDIDuPosPaginaCodigo Pagina)
{
    if (Pagina == TDIDuPosPaginaCodigo::pcUTF8)
        return Texto.toUtf8();
    // toUcs4 joins surrogate pairs, so a character outside the BMP is looked up once and becomes a
    // single "?" through the table.
    const QList<uint> Caracteres = Texto.toUcs4();
    QByteArray Resultado;
    Resultado.reserve(Caracteres.size());
    if (Pagina == TDIDuPosPaginaCodigo::pcNone) {
        for (uint C : Caracteres)
            Resultado += DobrarParaAscii(C);
        return Resultado;
    }
    const TTabela& Mapa = Tabela(Pagina);
    for (uint C : Caracteres) {
        if (C < 128)
            Resultado += char(C);
        else
            Resultado += Mapa.value(C, '?');
    }
    return Resultado;
}
