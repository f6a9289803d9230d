// Leitor de bytes ESC/POS para os testes: devolve o que a impressora faria, em marcas legíveis.
#include "tests/support/TDecodificadorEscPos.h"

#include <QRegularExpression>

namespace {

// Two uppercase hex digits, zero-padded: 10 gives "0A" and 255 gives "FF".
QString Hex(int Valor)
{
    return QStringLiteral("%1").arg(Valor, 2, 16, QLatin1Char('0')).toUpper();
}

// Os dados de texto de um código ou QR: ASCII visível como está, o resto como {XX}.
QString Legivel(const QByteArray& Dados)
{
    QString Texto;
    for (char C : Dados) {
        const auto B = static_cast<unsigned char>(C);
        // Only bytes 32..126 pass as they are. A byte 0x0D inside barcode data comes out as
        // "{0D}", so control bytes stay visible in the mark.
        if (B >= 32 && B < 127)
            Texto += QChar(B);
        else
            Texto += u'{' + Hex(B) + u'}';
    }
    return Texto;
}

// Each set bit of the ESC ! byte adds its name, joined with '+'. For example, 0x88 gives
// "negrito+sublinhado", and 0 gives "normal". Bits 0x02, 0x04 and 0x40 add nothing.
QString NomeModoImpressao(int N)
{
    QStringList Partes;
    if (N & 0x01)
        Partes << QStringLiteral("fonteB");
    if (N & 0x08)
        Partes << QStringLiteral("negrito");
    if (N & 0x10)
        Partes << QStringLiteral("alturaDupla");
    if (N & 0x20)
        Partes << QStringLiteral("larguraDupla");
    if (N & 0x80)
        Partes << QStringLiteral("sublinhado");
    return Partes.isEmpty() ? QStringLiteral("normal") : Partes.join(u'+');
}

// Tables without a name here come out as their number, so 17 gives "17".
QString NomeTabela(int N)
{
    switch (N) {
    case 0:
        return QStringLiteral("PC437");
    case 2:
        return QStringLiteral("PC850");
    case 3:
        return QStringLiteral("PC860");
    case 16:
        return QStringLiteral("WPC1252");
    case 18:
        return QStringLiteral("PC852");
    default:
        return QString::number(N);
    }
}

// Uses the function-B codes 65..73. CodigoDeBarras adds 65 to the function-A codes 0..6 so both
// forms share these names: 2 becomes 67, which is EAN13. Any other code gives "m=NN".
QString NomeSimbologia(int M)
{
    switch (M) {
    case 65:
        return QStringLiteral("UPC-A");
    case 66:
        return QStringLiteral("UPC-E");
    case 67:
        return QStringLiteral("EAN13");
    case 68:
        return QStringLiteral("EAN8");
    case 69:
        return QStringLiteral("CODE39");
    case 70:
        return QStringLiteral("ITF");
    case 71:
        return QStringLiteral("CODABAR");
    case 72:
        return QStringLiteral("CODE93");
    case 73:
        return QStringLiteral("CODE128");
    default:
        return QStringLiteral("m=%1").arg(M);
    }
}

// Code 128: "{A", "{B" e "{C" escolhem o conjunto; no C cada byte são dois dígitos.
QString DadosCode128(const QByteArray& Dados)
{
    QString Texto;
    // Set B is assumed until a "{A", "{B" or "{C" pair switches it. The pair itself is echoed as
    // "{A}", "{B}" or "{C}", and both of its bytes are consumed.
    char Conjunto = 'B';
    for (qsizetype I = 0; I < Dados.size(); ++I) {
        const char C = Dados[I];
        // A '{' that is the last byte, or is followed by anything other than A, B or C, falls
        // through and is decoded as ordinary data in the current set.
        if (C == '{' && I + 1 < Dados.size()) {
            const char Proximo = Dados[I + 1];
            if (Proximo == 'A' || Proximo == 'B' || Proximo == 'C') {
                Conjunto = Proximo;
                Texto += u'{' + QChar(Proximo) + u'}';
                ++I;
                continue;
            }
        }
        // In set C each byte is a number printed with at least two digits, so bytes 0x0C 0x22 give
        // "1234".
        if (Conjunto == 'C')
            Texto += QStringLiteral("%1").arg(int(static_cast<unsigned char>(C)), 2, 10,
                                              QLatin1Char('0'));
        else
            Texto += Legivel(QByteArray(1, C));
    }
    return Texto;
}

// Rasters em linhas (oito pontos por byte, o da esquerda no bit mais alto).
QStringList PontosRaster(const QByteArray& Dados, int Largura, int Altura)
{
    // Rows are padded to whole bytes. A width of 10 uses 2 bytes per row, and the last 6 bits of
    // the second byte are never read.
    const int BytesLinha = (Largura + 7) / 8;
    QStringList Linhas;
    for (int Y = 0; Y < Altura; ++Y) {
        QString Linha;
        for (int X = 0; X < Largura; ++X) {
            const qsizetype I = qsizetype(Y) * BytesLinha + X / 8;
            // A point beyond the end of Dados reads as white, so short data still yields a full
            // Largura x Altura grid.
            const bool Preto =
                I < Dados.size() && (static_cast<unsigned char>(Dados[I]) & (0x80 >> (X % 8)));
            Linha += Preto ? u'1' : u'0';
        }
        Linhas << Linha;
    }
    return Linhas;
}

} // namespace

// All decoding happens here, once. Texto, Imagens and Marcas only read the results.
TDecodificadorEscPos::TDecodificadorEscPos(const QByteArray& Bytes) : FBytes(Bytes)
{
    Decodificar();
}

QStringList TDecodificadorEscPos::Marcas() const
{
    // Extracts every bracketed span of FTexto in order. Plain text, "{XX}" bytes and newlines
    // between the marks are dropped.
    QStringList Lista;
    static const QRegularExpression Padrao(QStringLiteral("\\[[^\\]]*\\]"));
    auto Iterador = Padrao.globalMatch(FTexto);
    while (Iterador.hasNext())
        Lista << Iterador.next().captured(0);
    return Lista;
}

bool TDecodificadorEscPos::Falta(qsizetype Quantos, const QString& Nome)
{
    // Tem counts from FPos, so Quantos includes the command bytes themselves. On a shortage the
    // code marks the command and jumps FPos to the end, which stops Decodificar; every caller
    // returns at once on true.
    if (Tem(Quantos))
        return false;
    Marca(QStringLiteral("TRUNCADO ") + Nome);
    FPos = FBytes.size();
    return true;
}

int TDecodificadorEscPos::Parametro(const QString& Nome)
{
    // Handles the three-byte form: prefix, command, n. It returns n and consumes all three bytes.
    // A result of -1 means Falta has already written the TRUNCADO mark, so callers only skip their
    // own mark.
    if (Falta(3, Nome))
        return -1;
    const int N = Byte(2);
    FPos += 3;
    return N;
}

int TDecodificadorEscPos::Byte(qsizetype Deslocamento) const
{
    // Reads relative to FPos. Callers check the length with Tem or Falta before reading any
    // offset.
    return static_cast<unsigned char>(FBytes.at(FPos + Deslocamento));
}

int TDecodificadorEscPos::LE2(qsizetype Deslocamento) const
{
    // Little-endian 16-bit value: bytes 0x90 0x01 give 0x0190, which is 400.
    return Byte(Deslocamento) | (Byte(Deslocamento + 1) << 8);
}

void TDecodificadorEscPos::Marca(const QString& Texto)
{
    FTexto += u'[' + Texto + u']';
    // Any mark clears FUltimaFoiColuna. ImagemColunas sets it again after writing its own mark, so
    // only LFs may lie between two slices that should merge.
    FUltimaFoiColuna = false;
}

void TDecodificadorEscPos::Decodificar()
{
    // Dispatches on the byte at FPos. Every branch advances FPos by at least one byte, or jumps to
    // the end, which is what makes the loop finish.
    while (FPos < FBytes.size()) {
        const int B = Byte();
        if (B == 0x1B) {
            Esc();
        } else if (B == 0x1D) {
            Gs();
        } else if (B == 0x1C) {
            Fs();
        } else if (B == 0x10) {
            Dle();
        } else if (B == 0x0A) {
            // LF is the only byte that leaves FUltimaFoiColuna untouched. This lets ESC * slices
            // separated only by line feeds join into one image.
            FTexto += u'\n';
            ++FPos;
        } else if (B == 0x0D) {
            Marca(QStringLiteral("CR"));
            ++FPos;
        } else if (B == 0x0C) {
            Marca(QStringLiteral("FF"));
            ++FPos;
        } else if (B == 0x0F) {
            Marca(QStringLiteral("CONDENSADO"));
            ++FPos;
        } else if (B == 0x12) {
            Marca(QStringLiteral("/CONDENSADO"));
            ++FPos;
        } else if (B >= 32 && B < 127) {
            FTexto += QChar(B);
            FUltimaFoiColuna = false;
            ++FPos;
        } else {
            FTexto += u'{' + Hex(B) + u'}';
            FUltimaFoiColuna = false;
            ++FPos;
        }
    }
}

void TDecodificadorEscPos::Esc()
{
    // Needs ESC plus the command byte. A lone ESC as the last byte becomes "TRUNCADO ESC".
    if (Falta(2, QStringLiteral("ESC")))
        return;
    const int C = Byte(1);
    switch (C) {
    case '@':
        Marca(QStringLiteral("INICIALIZA"));
        FPos += 2;
        return;
    case '2':
        Marca(QStringLiteral("ESPACO PADRAO"));
        FPos += 2;
        return;
    case '3': {
        const int N = Parametro(QStringLiteral("ESC 3"));
        if (N >= 0)
            Marca(QStringLiteral("ESPACO %1").arg(N));
        return;
    }
    case 't': {
        const int N = Parametro(QStringLiteral("ESC t"));
        if (N >= 0)
            Marca(QStringLiteral("TABELA ") + NomeTabela(N));
        return;
    }
    case '!': {
        const int N = Parametro(QStringLiteral("ESC !"));
        if (N >= 0)
            Marca(QStringLiteral("MODO ") + NomeModoImpressao(N));
        return;
    }
    case 'E': {
        const int N = Parametro(QStringLiteral("ESC E"));
        if (N >= 0)
            Marca(QStringLiteral("NEGRITO %1").arg(N & 1));
        return;
    }
    case '-': {
        const int N = Parametro(QStringLiteral("ESC -"));
        // Taking N % 48 accepts both the binary and the ASCII-digit form of the parameter: 1 and
        // '1' (49) both give 1.
        if (N >= 0)
            Marca(QStringLiteral("SUBLINHADO %1").arg(N % 48));
        return;
    }
    case 'M': {
        const int N = Parametro(QStringLiteral("ESC M"));
        if (N >= 0)
            Marca(QStringLiteral("FONTE %1").arg(QChar(N % 48 == 0 ? u'A' : u'B')));
        return;
    }
    case 'a': {
        const int N = Parametro(QStringLiteral("ESC a"));
        static const char* const Nomes[] = {"esquerda", "centro", "direita"};
        // The same % 48 folding applies here, and % 3 keeps the index inside the table: 2 or '2'
        // (50) give "direita", and 3 wraps to "esquerda".
        if (N >= 0)
            Marca(QStringLiteral("ALINHA ") + QString::fromLatin1(Nomes[(N % 48) % 3]));
        return;
    }
    case 'T': {
        const int N = Parametro(QStringLiteral("ESC T"));
        static const char* const Nomes[] = {"esquerda-direita", "baixo-topo", "direita-esquerda",
                                            "topo-baixo"};
        if (N >= 0)
            Marca(QStringLiteral("DIRECAO ") + QString::fromLatin1(Nomes[(N % 48) % 4]));
        return;
    }
    // ESC L, ESC S and ESC FF carry no parameters, so they consume only their two bytes.
    case 'L':
        Marca(QStringLiteral("MODO PAGINA"));
        FPos += 2;
        return;
    case 'S':
        Marca(QStringLiteral("MODO PADRAO"));
        FPos += 2;
        return;
    case 0x0C:
        Marca(QStringLiteral("IMPRIME PAGINA"));
        FPos += 2;
        return;
    case 'W':
        // ESC W carries four little-endian pairs (x, y, width, height) after the two command
        // bytes, 10 bytes in all.
        if (Falta(10, QStringLiteral("ESC W")))
            return;
        Marca(QStringLiteral("REGIAO x=%1 y=%2 largura=%3 altura=%4")
                  .arg(LE2(2))
                  .arg(LE2(4))
                  .arg(LE2(6))
                  .arg(LE2(8)));
        FPos += 10;
        return;
    case '$':
        // Absolute horizontal position in a 16-bit value: ESC $ 0x20 0x00 gives "X 32".
        if (Falta(4, QStringLiteral("ESC $")))
            return;
        Marca(QStringLiteral("X %1").arg(LE2(2)));
        FPos += 4;
        return;
    case 'p':
        if (Falta(5, QStringLiteral("ESC p")))
            return;
        // The drawer number is m % 48 + 1, so 0 or '0' is drawer 1. The on and off bytes are
        // doubled to give milliseconds, so 25 becomes 50ms.
        Marca(QStringLiteral("GAVETA %1 liga=%2ms desliga=%3ms")
                  .arg(Byte(2) % 48 + 1)
                  .arg(Byte(3) * 2)
                  .arg(Byte(4) * 2));
        FPos += 5;
        return;
    case '(':
        // Only ESC ( A is recognised. It skips its body using the length at offsets 3-4. Every
        // other ESC ( falls through to the unknown-command mark.
        if (Tem(5) && Byte(2) == 'A') {
            Marca(QStringLiteral("BEEP"));
            FPos += 5 + LE2(3);
            return;
        }
        break;
    case '*': {
        if (Falta(5, QStringLiteral("ESC *")))
            return;
        const int Modo = Byte(2);
        const int Largura = LE2(3);
        // Modes 32 and 33 use 3 bytes per column (24 dots). Every other mode is read as 8 dots.
        // For example, mode 33 with width 100 needs 5 + 300 bytes.
        const int BytesColuna = (Modo == 32 || Modo == 33) ? 3 : 1;
        const qsizetype Tamanho = qsizetype(Largura) * BytesColuna;
        // This second check is only possible once the header has given the data size.
        if (Falta(5 + Tamanho, QStringLiteral("ESC *")))
            return;
        const QByteArray Dados = FBytes.mid(FPos + 5, Tamanho);
        FPos += 5 + Tamanho;
        ImagemColunas(Modo, Largura, Dados);
        return;
    }
    default:
        break;
    }
    // An unknown or unhandled ESC consumes only its two bytes. Any parameters that follow are
    // decoded as text or as further commands.
    Marca(QStringLiteral("ESC %1 ?").arg(Hex(C)));
    FPos += 2;
}

void TDecodificadorEscPos::ImagemColunas(int Modo, int Largura, const QByteArray& Dados)
{
    // Turns column data into rows. Column X starts at byte X*BytesColuna, and within each byte the
    // top dot is bit 0x80. In 24-dot mode, row 10 of column 2 reads byte 2*3+1 = 7, bit 0x80>>2 =
    // 0x20.
    const int BytesColuna = (Modo == 32 || Modo == 33) ? 3 : 1;
    const int Altura = BytesColuna * 8;
    QStringList Fatia;
    for (int Y = 0; Y < Altura; ++Y) {
        QString Linha;
        for (int X = 0; X < Largura; ++X) {
            const int B = static_cast<unsigned char>(Dados[X * BytesColuna + Y / 8]);
            Linha += (B & (0x80 >> (Y % 8))) ? u'1' : u'0';
        }
        Fatia << Linha;
    }
    // Uma fatia logo depois de outra (só um LF entre elas) continua a mesma imagem.
    const bool Continua = FUltimaFoiColuna && FTexto.endsWith(u'\n') && !FImagens.isEmpty() &&
                          FImagens.last().Largura == Largura;
    if (Continua) {
        FImagens.last().Pontos << Fatia;
        FImagens.last().Altura += Altura;
    } else {
        FImagens << TImagemEscPos{QStringLiteral("ESC *"), Largura, Altura, Fatia};
    }
    Marca(QStringLiteral("IMAGEM COLUNAS %1x%2").arg(Largura).arg(Altura));
    FUltimaFoiColuna = true;
}

void TDecodificadorEscPos::Gs()
{
    if (Falta(2, QStringLiteral("GS")))
        return;
    const int C = Byte(1);
    switch (C) {
    case '!': {
        const int N = Parametro(QStringLiteral("GS !"));
        if (N >= 0)
            Marca(QStringLiteral("TAMANHO largura=%1 altura=%2")
                      .arg((N >> 4) + 1)
                      .arg((N & 0x0F) + 1));
        return;
    }
    case 'B': {
        const int N = Parametro(QStringLiteral("GS B"));
        if (N >= 0)
            Marca(QStringLiteral("INVERTIDO %1").arg(N & 1));
        return;
    }
    case 'V': {
        const int M = Parametro(QStringLiteral("GS V"));
        if (M < 0)
            return;
        // Functions 65 and 66 take an extra feed byte after m, shown as avanco=0 when it is
        // missing. For other values, 0 or '0' means a full cut and anything else a partial one.
        if (M == 65 || M == 66) {
            Marca(QStringLiteral("CORTE %1 avanco=%2")
                      .arg(M == 65 ? QStringLiteral("TOTAL") : QStringLiteral("PARCIAL"))
                      .arg(Tem(1) ? Byte() : 0));
            ++FPos;
        } else {
            Marca((M == 0 || M == 48) ? QStringLiteral("CORTE TOTAL")
                                      : QStringLiteral("CORTE PARCIAL"));
        }
        return;
    }
    case 'w': {
        const int N = Parametro(QStringLiteral("GS w"));
        if (N >= 0)
            Marca(QStringLiteral("BARRAS LARGURA %1").arg(N));
        return;
    }
    case 'h': {
        const int N = Parametro(QStringLiteral("GS h"));
        if (N >= 0)
            Marca(QStringLiteral("BARRAS ALTURA %1").arg(N));
        return;
    }
    case 'H': {
        const int N = Parametro(QStringLiteral("GS H"));
        static const char* const Nomes[] = {"nenhum", "acima", "abaixo", "acima+abaixo"};
        if (N >= 0)
            Marca(QStringLiteral("BARRAS TEXTO ") + QString::fromLatin1(Nomes[(N % 48) % 4]));
        return;
    }
    case 'k':
        CodigoDeBarras();
        return;
    case '$':
        if (Falta(4, QStringLiteral("GS $")))
            return;
        Marca(QStringLiteral("Y %1").arg(LE2(2)));
        FPos += 4;
        return;
    case 'I': {
        const int N = Parametro(QStringLiteral("GS I"));
        if (N >= 0)
            Marca(QStringLiteral("INFO %1").arg(N));
        return;
    }
    case '(':
        // GS ( k and GS ( L share one frame: fn at offset 2, a 16-bit body length at offsets 3-4,
        // and the body from offset 5. The whole body is checked first, then FPos is moved to its
        // start, because QrCode and GraficosGs read from FPos.
        if (Tem(5)) {
            const int Funcao = Byte(2);
            const qsizetype Tamanho = LE2(3);
            if (Falta(5 + Tamanho, QStringLiteral("GS (")))
                return;
            if (Funcao == 'k') {
                FPos += 5;
                QrCode(Tamanho);
                return;
            }
            if (Funcao == 'L') {
                FPos += 5;
                GraficosGs(Tamanho);
                return;
            }
        }
        break;
    case '8':
        if (Tem(7) && Byte(2) == 'L') {
            // GS 8 L has a 32-bit length split into two LE2 halves and a 7-byte header. Bytes 0x10
            // 0x00 0x01 0x00 give 16 | 1<<16 = 65552. The body then has the same layout as GS ( L.
            const qsizetype Tamanho = qsizetype(LE2(3)) | (qsizetype(LE2(5)) << 16);
            if (Falta(7 + Tamanho, QStringLiteral("GS 8 L")))
                return;
            FPos += 7;
            GraficosGs(Tamanho);
            return;
        }
        break;
    default:
        break;
    }
    Marca(QStringLiteral("GS %1 ?").arg(Hex(C)));
    FPos += 2;
}

void TDecodificadorEscPos::CodigoDeBarras()
{
    // There are two forms. An m of 0..6 means NUL-terminated data (function A). A larger m means a
    // length byte at offset 3 (function B).
    if (Falta(3, QStringLiteral("GS k")))
        return;
    const int M = Byte(2);
    QByteArray Dados;
    if (M <= 6) {
        // Função A: dados até o NUL.
        const qsizetype Fim = FBytes.indexOf('\0', FPos + 3);
        if (Fim < 0) {
            Marca(QStringLiteral("TRUNCADO GS k"));
            FPos = FBytes.size();
            return;
        }
        // The data excludes the NUL, and FPos moves past the NUL.
        Dados = FBytes.mid(FPos + 3, Fim - FPos - 3);
        FPos = Fim + 1;
        Marca(QStringLiteral("BARRAS %1 %2").arg(NomeSimbologia(M + 65), Legivel(Dados)));
        return;
    }
    // The first check makes Byte(3) readable before it is used as the data length.
    if (Falta(4, QStringLiteral("GS k")) || Falta(4 + Byte(3), QStringLiteral("GS k")))
        return;
    const int N = Byte(3);
    Dados = FBytes.mid(FPos + 4, N);
    FPos += 4 + N;
    Marca(QStringLiteral("BARRAS %1 %2")
              .arg(NomeSimbologia(M), M == 73 ? DadosCode128(Dados) : Legivel(Dados)));
}

void TDecodificadorEscPos::QrCode(qsizetype Tamanho)
{
    // The body starts with cn '1' and the function byte, and parameters begin at index 2. Any
    // other cn gives the unknown QR mark after the body has been consumed.
    const QByteArray Corpo = FBytes.mid(FPos, Tamanho);
    FPos += Tamanho;
    if (Corpo.size() < 2 || Corpo[0] != '1') {
        Marca(QStringLiteral("GS ( k ?"));
        return;
    }
    const char Funcao = Corpo[1];
    const auto Param = [&Corpo](int I) {
        return I < Corpo.size() ? int(static_cast<unsigned char>(Corpo[I])) : -1;
    };
    switch (Funcao) {
    case 'A':
        // Model and error level arrive as ASCII digits: '2' gives "QR MODELO 2", and under 'E' '1'
        // gives "QR ERRO M".
        Marca(QStringLiteral("QR MODELO %1").arg(Param(2) - '0'));
        return;
    case 'C':
        Marca(QStringLiteral("QR MODULO %1").arg(Param(2)));
        return;
    case 'E': {
        static const char Niveis[] = {'L', 'M', 'Q', 'H'};
        const int N = Param(2) - '0';
        Marca(QStringLiteral("QR ERRO %1").arg(N >= 0 && N < 4 ? QChar(Niveis[N]) : QChar(u'?')));
        return;
    }
    case 'P':
        // The data starts at index 3, after cn, fn and the m byte.
        Marca(QStringLiteral("QR DADOS ") + Legivel(Corpo.mid(3)));
        return;
    case 'Q':
        Marca(QStringLiteral("QR IMPRIME"));
        return;
    default:
        Marca(QStringLiteral("QR funcao %1 ?").arg(Hex(Funcao)));
    }
}

void TDecodificadorEscPos::GraficosGs(qsizetype Tamanho)
{
    const QByteArray Corpo = FBytes.mid(FPos, Tamanho);
    FPos += Tamanho;
    // P returns 0 beyond the end, so a short body gives zero sizes instead of reading past it. P2
    // combines two of those values as little-endian.
    const auto P = [&Corpo](int I) {
        return I < Corpo.size() ? int(static_cast<unsigned char>(Corpo[I])) : 0;
    };
    const auto P2 = [&P](int I) { return P(I) | (P(I + 1) << 8); };
    if (Corpo.size() < 2) {
        Marca(QStringLiteral("GS ( L ?"));
        return;
    }
    switch (Corpo[1]) {
    case '2':
        Marca(QStringLiteral("IMPRIME GRAFICO"));
        return;
    case 'p': {
        // m fn a bx by c xL xH yL yH d...
        const int Largura = P2(6);
        const int Altura = P2(8);
        FImagens << TImagemEscPos{QStringLiteral("GS ( L"), Largura, Altura,
                                  PontosRaster(Corpo.mid(10), Largura, Altura)};
        Marca(QStringLiteral("GRAFICO %1x%2 escala=%3x%4")
                  .arg(Largura)
                  .arg(Altura)
                  .arg(P(3))
                  .arg(P(4)));
        return;
    }
    case 'C': {
        // m fn a kc1 kc2 b xL xH yL yH c d...
        const int Largura = P2(6);
        const int Altura = P2(8);
        FImagens << TImagemEscPos{QStringLiteral("GS ( L NV"), Largura, Altura,
                                  PontosRaster(Corpo.mid(11), Largura, Altura)};
        Marca(QStringLiteral("GRAVA LOGO %1%2 %3x%4")
                  .arg(QChar(P(3)))
                  .arg(QChar(P(4)))
                  .arg(Largura)
                  .arg(Altura));
        return;
    }
    case 'E':
        // The two key bytes are shown as characters, so 0x20 0x20 gives two spaces before
        // "escala".
        Marca(QStringLiteral("LOGO %1%2 escala=%3x%4")
                  .arg(QChar(P(2)))
                  .arg(QChar(P(3)))
                  .arg(P(4))
                  .arg(P(5)));
        return;
    case 'B':
        Marca(QStringLiteral("APAGA LOGO %1%2").arg(QChar(P(2))).arg(QChar(P(3))));
        return;
    default:
        Marca(QStringLiteral("GS ( L funcao %1 ?").arg(Hex(Corpo[1])));
    }
}

void TDecodificadorEscPos::Fs()
{
    // FS p takes 4 bytes in all: the image number and the mode.
    if (Tem(4) && Byte(1) == 'p') {
        Marca(QStringLiteral("LOGO LEGADO %1 modo=%2").arg(Byte(2)).arg(Byte(3)));
        FPos += 4;
        return;
    }
    // FS q is followed by a count, then that many images. Each image has a 16-bit X and a 16-bit Y
    // in 8-dot units and X*Y*8 data bytes: X=2, Y=1 needs 16 bytes and yields a 16x8 image.
    if (Tem(3) && Byte(1) == 'q') {
        const int Quantas = Byte(2);
        FPos += 3;
        for (int I = 0; I < Quantas; ++I) {
            if (Falta(4, QStringLiteral("FS q")))
                return;
            const int X = LE2(0);
            const int Y = LE2(2);
            const qsizetype Tamanho = qsizetype(X) * Y * 8;
            if (Falta(4 + Tamanho, QStringLiteral("FS q")))
                return;
            // Coluna a coluna, Y bytes por coluna, de cima para baixo.
            const QByteArray Dados = FBytes.mid(FPos + 4, Tamanho);
            QStringList Pontos;
            for (int Linha = 0; Linha < Y * 8; ++Linha) {
                QString Texto;
                for (int Coluna = 0; Coluna < X * 8; ++Coluna) {
                    // Column C occupies Y bytes starting at C*Y, and the top dot of each byte is
                    // bit 0x80.
                    const int B =
                        static_cast<unsigned char>(Dados[qsizetype(Coluna) * Y + Linha / 8]);
                    Texto += (B & (0x80 >> (Linha % 8))) ? u'1' : u'0';
                }
                Pontos << Texto;
            }
            FImagens << TImagemEscPos{QStringLiteral("FS q"), X * 8, Y * 8, Pontos};
            Marca(QStringLiteral("GRAVA LOGO LEGADO %1 %2x%3").arg(I + 1).arg(X * 8).arg(Y * 8));
            FPos += 4 + Tamanho;
        }
        return;
    }
    // An unknown FS always consumes two bytes. "--" stands in when FS is the final byte.
    Marca(QStringLiteral("FS %1 ?").arg(Tem(2) ? Hex(Byte(1)) : QStringLiteral("--")));
    FPos += 2;
}

void TDecodificadorEscPos::Dle()
{
    // DLE EOT with n of 7 or 8 takes a fourth byte. Any other n takes three bytes. A DLE not
    // followed by EOT stays as "{10}" text and consumes one byte.
    if (Tem(3) && Byte(1) == 0x04) {
        const int N = Byte(2);
        if ((N == 7 || N == 8) && Tem(4)) {
            Marca(QStringLiteral("STATUS %1 %2").arg(N).arg(Byte(3)));
            FPos += 4;
        } else {
            Marca(QStringLiteral("STATUS %1").arg(N));
            FPos += 3;
        }
        return;
    }
    FTexto += QStringLiteral("{10}");
    ++FPos;
}
