// Base dos dialetos de impressora de cupom; sozinha é o dialeto "Texto".
#include "devices/impressora/TDIDuPosPrinterClass.h"

#include "devices/impressora/TDIDuPosPrinter.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QtEndian>

namespace {

// Reads an unsigned little-endian 16-bit value at the byte offset, with no bounds check. The
// callers first check that the data holds at least TamanhoMinimoBMP bytes, so offsets 26 and 28
// are in range.
quint16 Le16(const QByteArray& Dados, int Posicao)
{
    return qFromLittleEndian<quint16>(Dados.constData() + Posicao);
}

// Reads a signed little-endian 32-bit value, with no bounds check. The offsets used here (10, 18,
// 22, 30) all fall inside the 54-byte minimum that EhBMPMonocromatico checks first.
qint32 Le32(const QByteArray& Dados, int Posicao)
{
    return qFromLittleEndian<qint32>(Dados.constData() + Posicao);
}

// Cabeçalho de arquivo (14 bytes) e o cabeçalho da imagem (40 bytes).
constexpr int TamanhoMinimoBMP = 14 + 40;

} // namespace

TDIDuPosPrinterClass::TDIDuPosPrinterClass(TDIDuPosPrinter* AOwner) : FPosPrinter(AOwner)
{
    // The command table starts empty, so each Cmd-based command of the plain text dialect returns
    // empty bytes until a derived dialect fills the table.
    Cmd.Clear();
}

TDIDuPosPrinterClass::~TDIDuPosPrinterClass() = default;

void TDIDuPosPrinterClass::AntesDecodificar(QByteArray&) {}

void TDIDuPosPrinterClass::AdicionarBlocoResposta(const QByteArray&) {}

void TDIDuPosPrinterClass::DepoisDecodificar(QByteArray&) {}

// The base dialect translates no tag itself and always answers false.
bool TDIDuPosPrinterClass::TraduzirTag(const QString&, QByteArray&)
{
    return false;
}

bool TDIDuPosPrinterClass::TraduzirTagBloco(const QString&, const QByteArray&, QByteArray&)
{
    return false;
}

// Returns the code data unchanged, with no printer command around it.
QByteArray TDIDuPosPrinterClass::ComandoCodBarras(const QString&, const QByteArray& ACodigo)
{
    return ACodigo;
}

QByteArray TDIDuPosPrinterClass::ComandoQrCode(const QByteArray& ACodigo)
{
    return ACodigo;
}

QByteArray TDIDuPosPrinterClass::ComandoEspacoEntreLinhas(std::uint8_t Espacos)
{
    // A spacing of zero selects the dialect's default spacing command. Any other value appends the
    // count as one byte, so 30 gives Cmd.EspacoEntreLinhas followed by byte 0x1E.
    if (Espacos == 0)
        return Cmd.EspacoEntreLinhasPadrao;
    // With no spacing command in the dialect, nothing is sent, not even the count byte.
    if (Cmd.EspacoEntreLinhas.isEmpty())
        return {};
    return Cmd.EspacoEntreLinhas + char(Espacos);
}

QByteArray TDIDuPosPrinterClass::ComandoPaginaCodigo(TDIDuPosPaginaCodigo)
{
    return {};
}

QByteArray TDIDuPosPrinterClass::ComandoGaveta(int)
{
    return {};
}

QByteArray TDIDuPosPrinterClass::ComandoInicializa()
{
    // Built from the owner's current spacing and code page settings, so it reflects whatever was
    // set before the call. In the base dialect the code page part is empty.
    return ComandoEspacoEntreLinhas(FPosPrinter->EspacoEntreLinhas()) +
           ComandoPaginaCodigo(FPosPrinter->PaginaDeCodigo());
}

QByteArray TDIDuPosPrinterClass::ComandoPuloLinhas(int NLinhas)
{
    QByteArray Resultado;
    // Each line skipped adds a space and then the line feed command, so 3 gives three such pairs.
    // Zero or a negative count gives empty bytes.
    for (int I = 0; I < NLinhas; ++I)
        Resultado += ' ' + Cmd.PuloDeLinha;
    return Resultado;
}

QByteArray TDIDuPosPrinterClass::ComandoFonte(TDIDuPosTipoFonte TipoFonte, bool Ligar)
{
    using enum TDIDuPosTipoFonte;
    // Each style maps to its on or off command. Turning off Fonte B selects Fonte A. ftNormal, and
    // any value not listed, gives empty bytes.
    switch (TipoFonte) {
    case ftCondensado:
        return Ligar ? Cmd.LigaCondensado : Cmd.DesligaCondensado;
    case ftExpandido:
        return Ligar ? Cmd.LigaExpandido : Cmd.DesligaExpandido;
    case ftNegrito:
        return Ligar ? Cmd.LigaNegrito : Cmd.DesligaNegrito;
    case ftSublinhado:
        return Ligar ? Cmd.LigaSublinhado : Cmd.DesligaSublinhado;
    case ftInvertido:
        return Ligar ? Cmd.LigaInvertido : Cmd.DesligaInvertido;
    case ftItalico:
        return Ligar ? Cmd.LigaItalico : Cmd.DesligaItalico;
    case ftFonteB:
        return Ligar ? Cmd.FonteB : Cmd.FonteA;
    case ftAlturaDupla:
        return Ligar ? Cmd.LigaAlturaDupla : Cmd.DesligaAlturaDupla;
    case ftNormal:
        break;
    }
    return {};
}

QByteArray TDIDuPosPrinterClass::ComandoConfiguraModoPagina()
{
    return {};
}

QByteArray TDIDuPosPrinterClass::ComandoPosicionaModoPagina(const QPoint&)
{
    return {};
}

QByteArray TDIDuPosPrinterClass::ComandoCarregaCheque(bool, std::uint8_t)
{
    return {};
}

QByteArray TDIDuPosPrinterClass::ComandoEjetarCheque()
{
    return {};
}

void TDIDuPosPrinterClass::Configurar() {}

void TDIDuPosPrinterClass::LerStatus(TDIDuPosPrinterStatus&) {}

QString TDIDuPosPrinterClass::LerInfo()
{
    return {};
}

QByteArray TDIDuPosPrinterClass::ComandoLerCMC7(std::uint8_t)
{
    return {};
}

QByteArray TDIDuPosPrinterClass::LeituraCheque()
{
    return {};
}

QByteArray TDIDuPosPrinterClass::ComandoImprimirImagemRasterStr(const QByteArray&, int, int)
{
    return {};
}

QByteArray TDIDuPosPrinterClass::ComandoLogo()
{
    return {};
}

QByteArray TDIDuPosPrinterClass::ComandoGravarLogoRasterStr(const QByteArray&, int, int)
{
    return {};
}

QByteArray TDIDuPosPrinterClass::ComandoApagarLogo()
{
    return {};
}

QByteArray TDIDuPosPrinterClass::ComandoImprimirImagemArquivo(const QString& ArquivoBMP)
{
    // The file is converted first, so a missing or unreadable image throws even though the base
    // raster command returns empty.
    const TRasterImagem Imagem = ArquivoImagemToRasterStr(ArquivoBMP);
    return ComandoImprimirImagemRasterStr(Imagem.Dados, Imagem.Largura, Imagem.Altura);
}

QByteArray TDIDuPosPrinterClass::ComandoGravarLogoArquivo(const QString& ArquivoBMP)
{
    const TRasterImagem Imagem = ArquivoImagemToRasterStr(ArquivoBMP);
    return ComandoGravarLogoRasterStr(Imagem.Dados, Imagem.Largura, Imagem.Altura);
}

QByteArray TDIDuPosPrinterClass::ComandoImprimirImagemStream(const QByteArray& ABMPStream)
{
    const TRasterImagem Imagem = BMPMonocromaticoToRasterStr(ABMPStream);
    return ComandoImprimirImagemRasterStr(Imagem.Dados, Imagem.Largura, Imagem.Altura);
}

QByteArray TDIDuPosPrinterClass::ComandoGravarLogoStream(const QByteArray& ABMPStream)
{
    const TRasterImagem Imagem = BMPMonocromaticoToRasterStr(ABMPStream);
    return ComandoGravarLogoRasterStr(Imagem.Dados, Imagem.Largura, Imagem.Altura);
}

bool TDIDuPosPrinterClass::EhBMPMonocromatico(const QByteArray& ABMPStream)
{
    // Checks for the "BM" signature, 1 colour plane at offset 26 and 1 bit per pixel at offset 28.
    // It does not check compression or the sign of the height.
    return ABMPStream.size() >= TamanhoMinimoBMP && ABMPStream.startsWith("BM") &&
           Le16(ABMPStream, 26) == 1 && Le16(ABMPStream, 28) == 1;
}

TRasterImagem TDIDuPosPrinterClass::BMPMonocromaticoToRasterStr(const QByteArray& ABMPStream)
{
    // Compression at offset 30 must be 0 (uncompressed), otherwise the stream is refused.
    if (!EhBMPMonocromatico(ABMPStream) || Le32(ABMPStream, 30) != 0)
        throw EPosPrinterException(QStringLiteral("Imagem não é BMP Monocromática"));
    const int Inicio = Le32(ABMPStream, 10);
    const int Largura = Le32(ABMPStream, 18);
    const int Altura = Le32(ABMPStream, 22);
    // A negative height, meaning a top-down BMP, is refused here. The file path sends such images
    // to Qt instead.
    if (Altura <= 0)
        throw EPosPrinterException(QStringLiteral("Altura do Bitmap [%1] inválida").arg(Altura));
    if (Largura <= 0 || Largura > 0xFFFF || Altura > 0xFFFF)
        throw EPosPrinterException(QStringLiteral("Imagem não é BMP Monocromática"));
    // Each raster row is packed to whole bytes, while each BMP row is padded to a multiple of 4
    // bytes. For width 100: BytesLinha 13, PassoBMP 16.
    const int BytesLinha = (Largura + 7) / 8;
    const int PassoBMP = ((Largura + 31) / 32) * 4;
    // The end of the pixel data is computed in 64 bits so that a large height cannot overflow past
    // the size check.
    if (Inicio < TamanhoMinimoBMP || qint64(Inicio) + qint64(PassoBMP) * Altura > ABMPStream.size())
        throw EPosPrinterException(QStringLiteral("Imagem não é BMP Monocromática"));

    // As linhas do BMP vêm de baixo para cima; o bit 0 (primeira cor da paleta) sai preto.
    const int SobraBits = BytesLinha * 8 - Largura;
    // Clears the padding bits of the last byte of each row. Width 100 leaves 4 spare bits, giving
    // mask 0xF0.
    const auto MascaraUltimo = static_cast<unsigned char>(0xFF << SobraBits);
    TRasterImagem Imagem;
    Imagem.Largura = Largura;
    Imagem.Altura = Altura;
    Imagem.Dados.reserve(BytesLinha * Altura);
    for (int Linha = Altura - 1; Linha >= 0; --Linha) {
        const char* Origem = ABMPStream.constData() + Inicio + qint64(Linha) * PassoBMP;
        for (int I = 0; I < BytesLinha; ++I) {
            // Inverting turns BMP bit 0 into raster bit 1, the same "set bit = dark dot" rule the
            // Qt path uses.
            auto Byte = static_cast<unsigned char>(~Origem[I]);
            if (I == BytesLinha - 1)
                Byte &= MascaraUltimo;
            Imagem.Dados += char(Byte);
        }
    }
    return Imagem;
}

TRasterImagem TDIDuPosPrinterClass::ArquivoImagemToRasterStr(const QString& ArquivoImagem)
{
    if (!QFileInfo::exists(ArquivoImagem))
        throw EPosPrinterException(QStringLiteral("Arquivo: %1 não encontrado").arg(ArquivoImagem));
    QFile Arquivo(ArquivoImagem);
    if (!Arquivo.open(QIODevice::ReadOnly))
        throw EPosPrinterException(
            QStringLiteral("Arquivo: %1 não pôde ser lido").arg(ArquivoImagem));
    const QByteArray Conteudo = Arquivo.readAll();
    // BMP de 1 bit, de baixo para cima e sem compressão, é lido à mão; o resto, pelo Qt.
    if (EhBMPMonocromatico(Conteudo) && Le32(Conteudo, 22) > 0 && Le32(Conteudo, 30) == 0)
        return BMPMonocromaticoToRasterStr(Conteudo);

    QImage Origem;
    if (!Origem.loadFromData(Conteudo))
        throw EPosPrinterException(
            QStringLiteral("Arquivo: %1 não é uma imagem válida").arg(ArquivoImagem));
    // Converting to ARGB32 lets every scanline be read as QRgb values, whatever the source format.
    const QImage Cores = Origem.convertToFormat(QImage::Format_ARGB32);
    TRasterImagem Imagem;
    Imagem.Largura = Cores.width();
    Imagem.Altura = Cores.height();
    const int BytesLinha = (Imagem.Largura + 7) / 8;
    Imagem.Dados.fill('\0', BytesLinha * Imagem.Altura);
    for (int Y = 0; Y < Imagem.Altura; ++Y) {
        const auto* Linha = reinterpret_cast<const QRgb*>(Cores.constScanLine(Y));
        for (int X = 0; X < Imagem.Largura; ++X) {
            // O que é transparente fica sobre o papel branco.
            const QRgb Ponto = Linha[X];
            const int Alfa = qAlpha(Ponto);
            const auto Canal = [Alfa](int Valor) {
                // Blends the channel over white: alpha 0 gives 255 (white), alpha 255 keeps the
                // value unchanged.
                return (Valor * Alfa + 255 * (255 - Alfa)) / 255;
            };
            // Weighted luminance. A result of 127 or less is printed as a dot, set most
            // significant bit first: X = 10 sets 0x20 in byte 1 of the row.
            const int Luz = int(0.30 * Canal(qRed(Ponto)) + 0.59 * Canal(qGreen(Ponto)) +
                                0.11 * Canal(qBlue(Ponto)));
            if (Luz <= 127)
                Imagem.Dados[Y * BytesLinha + X / 8] =
                    char(Imagem.Dados[Y * BytesLinha + X / 8] | (0x80 >> (X % 8)));
        }
    }
    return Imagem;
}

void TDIDuPosPrinterClass::AdicionarInfo(const QString& Nome, const QString& Valor)
{
    // Trims the value and drops one leading ':' or '_'. An empty result is not stored, so ("
    // Firmware", " :1.0 ") stores "Firmware=1.0".
    QString Texto = Valor.trimmed();
    if (Texto.startsWith(u':') || Texto.startsWith(u'_'))
        Texto.remove(0, 1);
    if (Texto.isEmpty())
        return;
    const QString Prefixo = Nome + u'=';
    // An existing line with the same name is overwritten, so each name appears at most once and
    // keeps its first position.
    for (QString& Linha : Info) {
        if (Linha.startsWith(Prefixo)) {
            Linha = Prefixo + Texto;
            return;
        }
    }
    Info.append(Prefixo + Texto);
}

void TDIDuPosPrinterClass::AdicionarInfo(const QString& Nome, bool Valor)
{
    // Booleans become "1" or "0", which are never empty, so they are always stored.
    AdicionarInfo(Nome, Valor ? QStringLiteral("1") : QStringLiteral("0"));
}
