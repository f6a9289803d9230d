// Dialeto ESC/POS da Epson para a impressora de cupom.
#include "devices/impressora/TDIDuEscPosEpson.h"

#include "devices/impressora/TDIDuPosPrinter.h"

namespace {

// Little-endian 16-bit value, low byte first, as ESC/POS expects: 300 gives 0x2C 0x01. Bits above
// 16 are dropped.
QByteArray LE2(int Valor)
{
    QByteArray Bytes(2, '\0');
    Bytes[0] = char(Valor & 0xFF);
    Bytes[1] = char((Valor >> 8) & 0xFF);
    return Bytes;
}

// Same little-endian layout over four bytes, used for the long graphics block length.
QByteArray LE4(qint64 Valor)
{
    QByteArray Bytes(4, '\0');
    for (int I = 0; I < 4; ++I)
        Bytes[I] = char((Valor >> (8 * I)) & 0xFF);
    return Bytes;
}

// Each int is narrowed to char, so only values 0 to 255 come out as written.
QByteArray Bytes(std::initializer_list<int> Valores)
{
    QByteArray Resultado;
    for (int Valor : Valores)
        Resultado += char(Valor);
    return Resultado;
}

// Um bloco de dados gráficos: GS ( L até 65535 bytes, GS 8 L acima disso.
QByteArray EmbrulharGraficos(const QByteArray& Dados)
{
    // Above 65535 bytes the two-byte length of GS ( L cannot hold the size, so the four-byte GS 8
    // L form is used.
    if (Dados.size() > 0xFFFF)
        return Bytes({0x1D, 0x38, 0x4C}) + LE4(Dados.size()) + Dados;
    return Bytes({0x1D, 0x28, 0x4C}) + LE2(int(Dados.size())) + Dados;
}

bool PontoPreto(const QByteArray& Raster, int BytesLinha, int Altura, int X, int Y)
{
    // Rows below the image and bytes past the end of the raster read as white. This lets callers
    // ask for whole 8- or 24-dot bands without clipping.
    if (Y >= Altura)
        return false;
    // Rows are BytesLinha bytes wide and the leftmost dot of each byte is its high bit.
    const qsizetype Indice = qsizetype(Y) * BytesLinha + X / 8;
    return Indice < Raster.size() &&
           (static_cast<unsigned char>(Raster[Indice]) & (0x80 >> (X % 8)));
}

// A chave do modo legado é um dígito ASCII: "1" vale 1.
int AjustarKeyCode(int KeyCode)
{
    // For example, '1' (49) becomes 1. Values that are not ASCII digits pass unchanged.
    return KeyCode >= '0' && KeyCode <= '9' ? KeyCode - '0' : KeyCode;
}

bool BitLigado(const QByteArray& Resposta, int Bit)
{
    // Reads only the first byte of the answer, so callers must make sure it is not empty.
    return (static_cast<unsigned char>(Resposta.at(0)) >> Bit) & 1;
}

} // namespace

TDIDuEscPosEpson::TDIDuEscPosEpson(TDIDuPosPrinter* AOwner) : TDIDuPosPrinterClass(AOwner)
{
    // Fills the command table that the base class sends for each formatting tag. The tags in
    // TagsNaoSuportadas have no command in this dialect.
    ModeloStr = QStringLiteral("EscPosEpson");
    Cmd.Zera = Bytes({0x1B, 0x40});
    Cmd.PuloDeLinha = Bytes({0x0A});
    Cmd.PuloDePagina = Bytes({0x0C});
    Cmd.EspacoEntreLinhasPadrao = Bytes({0x1B, 0x32});
    Cmd.EspacoEntreLinhas = Bytes({0x1B, 0x33});
    Cmd.FonteNormal = Bytes({0x1B, 0x21, 0x00});
    Cmd.FonteA = Bytes({0x1B, 0x4D, 0x00});
    Cmd.FonteB = Bytes({0x1B, 0x4D, 0x01});
    Cmd.LigaNegrito = Bytes({0x1B, 0x45, 0x01});
    Cmd.DesligaNegrito = Bytes({0x1B, 0x45, 0x00});
    Cmd.LigaExpandido = Bytes({0x1D, 0x21, 0x10});
    Cmd.DesligaExpandido = Bytes({0x1D, 0x21, 0x00});
    Cmd.LigaAlturaDupla = Bytes({0x1D, 0x21, 0x01});
    Cmd.DesligaAlturaDupla = Bytes({0x1D, 0x21, 0x00});
    Cmd.LigaSublinhado = Bytes({0x1B, 0x2D, 0x01});
    Cmd.DesligaSublinhado = Bytes({0x1B, 0x2D, 0x00});
    Cmd.LigaInvertido = Bytes({0x1D, 0x42, 0x01});
    Cmd.DesligaInvertido = Bytes({0x1D, 0x42, 0x00});
    Cmd.LigaCondensado = Bytes({0x0F});
    Cmd.DesligaCondensado = Bytes({0x12});
    Cmd.AlinhadoEsquerda = Bytes({0x1B, 0x61, 0x00});
    Cmd.AlinhadoCentro = Bytes({0x1B, 0x61, 0x01});
    Cmd.AlinhadoDireita = Bytes({0x1B, 0x61, 0x02});
    Cmd.CorteTotal = Bytes({0x1D, 0x56, 0x00});
    Cmd.CorteParcial = Bytes({0x1D, 0x56, 0x01});
    Cmd.Beep = Bytes({0x1B, 0x28, 0x41, 0x05, 0x00, 0x61, 0x64, 0x01, 0x32, 0x32});
    Cmd.LigaModoPagina = Bytes({0x1B, 0x4C});
    Cmd.DesligaModoPagina = Bytes({0x1B, 0x53});
    Cmd.ImprimePagina = Bytes({0x1B, 0x0C});
    TagsNaoSuportadas = {QStringLiteral("<msi>"), QStringLiteral("<i>"), QStringLiteral("</i>")};
    RazaoColunaFonte = TDIDuPosRazaoColunaFonte{0.75, 2.0};
}

QByteArray TDIDuEscPosEpson::ComandoFonte(TDIDuPosTipoFonte TipoFonte, bool Ligar)
{
    using enum TDIDuPosTipoFonte;
    // Only the five styles that ESC ! carries are merged here. Any other style uses the base class
    // command.
    if (TipoFonte != ftCondensado && TipoFonte != ftExpandido && TipoFonte != ftNegrito &&
        TipoFonte != ftSublinhado && TipoFonte != ftAlturaDupla)
        return TDIDuPosPrinterClass::ComandoFonte(TipoFonte, Ligar);

    // The new mode byte is computed from the printer's current style plus this change, because ESC
    // ! replaces every style at once.
    TDIDuPosFonte Status = PosPrinter()->FonteStatus();
    if (Ligar)
        Status.Incluir(TipoFonte);
    else
        Status.Excluir(TipoFonte);
    // Each style is one bit of the mode. Bold with expanded gives 0x08 | 0x20 = 0x28.
    int Modo = 0;
    if (Status.Contem(ftCondensado))
        Modo |= 0x01;
    if (Status.Contem(ftNegrito))
        Modo |= 0x08;
    if (Status.Contem(ftAlturaDupla))
        Modo |= 0x10;
    if (Status.Contem(ftExpandido))
        Modo |= 0x20;
    if (Status.Contem(ftSublinhado))
        Modo |= 0x80;
    QByteArray Resultado = Bytes({0x1B, 0x21, Modo});
    // Inverted and italic are outside ESC !, so they are appended as separate commands to keep
    // them active after the mode byte is sent.
    if (Status.Contem(ftInvertido))
        Resultado += Cmd.LigaInvertido;
    if (Status.Contem(ftItalico))
        Resultado += Cmd.LigaItalico;
    return Resultado;
}

QByteArray TDIDuEscPosEpson::ComandoPaginaCodigo(TDIDuPosPaginaCodigo APagCodigo)
{
    using enum TDIDuPosPaginaCodigo;
    // ESC t selects the printer's character table by its own number for each page.
    switch (APagCodigo) {
    case pc437:
        return Bytes({0x1B, 0x74, 0});
    case pc850:
        return Bytes({0x1B, 0x74, 2});
    case pc852:
        return Bytes({0x1B, 0x74, 18});
    case pc860:
        return Bytes({0x1B, 0x74, 3});
    case pc1252:
        return Bytes({0x1B, 0x74, 16});
    case pcNone:
    case pcUTF8:
        break;
    }
    // pcNone and pcUTF8 send no command and leave the printer's current table.
    return {};
}

QByteArray TDIDuEscPosEpson::ComandoGaveta(int NumGaveta)
{
    const TDIDuConfigGaveta& Gaveta = PosPrinter()->ConfigGaveta();
    // ESC p with pin 0 for drawer 1 or lower and pin 1 for any higher number. The on and off times
    // come from the drawer configuration.
    return Bytes({0x1B, 0x70, NumGaveta > 1 ? 1 : 0, Gaveta.TempoON, Gaveta.TempoOFF});
}

QByteArray ComandoCodBarrasEscPos(const QString& ATag, const QByteArray& ACodigo,
                                  bool MostrarCodigo, int LarguraLinha, int Altura)
{
    // A simbologia (GS k, função B) e, no Code 128, o subconjunto inicial.
    static const struct
    {
        const char* Tag;
        int Simbologia;
        const char* Subconjunto;
    } Simbologias[] = {{"<upca>", 65, ""},       {"<upce>", 66, ""},       {"<ean13>", 67, ""},
                       {"<ean8>", 68, ""},       {"<code39>", 69, ""},     {"<inter>", 70, ""},
                       {"<codabar>", 71, ""},    {"<code93>", 72, ""},     {"<code128>", 73, "{B"},
                       {"<code128b>", 73, "{B"}, {"<code128a>", 73, "{A"}, {"<code128c>", 73, "{C"},
                       {"<msi>", 82, ""}};
    // Tags are compared in lower case, so "<EAN13>" matches.
    const QString Tag = ATag.toLower();
    int Simbologia = 0;
    QByteArray Subconjunto;
    for (const auto& Item : Simbologias) {
        if (Tag == QLatin1String(Item.Tag)) {
            Simbologia = Item.Simbologia;
            Subconjunto = Item.Subconjunto;
        }
    }
    // An unknown tag sends the code bytes as plain text.
    if (Simbologia == 0)
        return ACodigo;

    QByteArray Dados = ACodigo;
    // Code 128 C packs two digits per byte. Non-digits are dropped and an odd count gets a leading
    // zero, so "12345" becomes bytes 1, 23, 45.
    if (Tag == u"<code128c>") {
        QByteArray Digitos;
        for (char C : ACodigo) {
            if (C >= '0' && C <= '9')
                Digitos += C;
        }
        if (Digitos.size() % 2 != 0)
            Digitos.prepend('0');
        Dados.clear();
        for (qsizetype I = 0; I < Digitos.size(); I += 2)
            Dados += char((Digitos[I] - '0') * 10 + (Digitos[I + 1] - '0'));
    }
    // A code that already starts with "{" keeps the subset it names. Otherwise the subset from the
    // table is put in front.
    if (Simbologia == 73 && !Dados.startsWith('{'))
        Dados.prepend(Subconjunto);
    // GS k function B carries the data length in a single byte, so at most 255 bytes are sent.
    Dados.truncate(255);

    // Zero selects the defaults, width 2 and height 50. Other values are clamped to 1..4 and
    // 1..255.
    const int Largura = LarguraLinha == 0 ? 2 : qBound(1, LarguraLinha, 4);
    const int AlturaBarras = Altura == 0 ? 50 : qBound(1, Altura, 255);
    // Sets module width (GS w), bar height (GS h) and text position (GS H, 2 when shown, 0 when
    // hidden), then prints with GS k.
    return Bytes({0x1D, 0x77, Largura, 0x1D, 0x68, AlturaBarras, 0x1D, 0x48, MostrarCodigo ? 2 : 0,
                  0x1D, 0x6B, Simbologia, int(Dados.size())}) +
           Dados;
}

QByteArray TDIDuEscPosEpson::ComandoCodBarras(const QString& ATag, const QByteArray& ACodigo)
{
    const TDIDuECFConfigBarras& Barras = PosPrinter()->ConfigBarras();
    return ComandoCodBarrasEscPos(ATag, ACodigo, Barras.MostrarCodigo, Barras.LarguraLinha,
                                  Barras.Altura);
}

QByteArray TDIDuEscPosEpson::ComandoQrCode(const QByteArray& ACodigo)
{
    const TDIDuConfigQRCode& QR = PosPrinter()->ConfigQRCode();
    // Sends the QR sequence in order: model, module size, error level, store data, print. The
    // store length counts the data plus the three bytes 0x31 0x50 0x30, so 100 bytes of data give
    // 103.
    return Bytes({0x1D, 0x28, 0x6B, 0x04, 0x00, 0x31, 0x41, '0' + QR.Tipo(), 0x00}) +
           Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x43, QR.LarguraModulo()}) +
           Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x45, '0' + QR.ErrorLevel()}) +
           Bytes({0x1D, 0x28, 0x6B}) + LE2(int(ACodigo.size()) + 3) + Bytes({0x31, 0x50, 0x30}) +
           ACodigo + Bytes({0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x51, 0x30});
}

QByteArray TDIDuEscPosEpson::ComandoConfiguraModoPagina()
{
    const TDIDuConfigModoPagina& Modo = PosPrinter()->ConfigModoPagina();
    // Maps each reading direction to the ESC T value.
    int Direcao = 0;
    switch (Modo.Direcao) {
    case TDIDuPosDirecao::dirEsquerdaParaDireita:
        Direcao = 0;
        break;
    case TDIDuPosDirecao::dirTopoParaBaixo:
        Direcao = 3;
        break;
    case TDIDuPosDirecao::dirDireitaParaEsquerda:
        Direcao = 2;
        break;
    case TDIDuPosDirecao::dirBaixoParaTopo:
        Direcao = 1;
        break;
    }
    // Direction, line spacing, then ESC W with the printable area as four little-endian values:
    // left, top, width, height.
    return Bytes({0x1B, 0x54, Direcao}) + ComandoEspacoEntreLinhas(Modo.EspacoEntreLinhas) +
           Bytes({0x1B, 0x57}) + LE2(Modo.Esquerda) + LE2(Modo.Topo) + LE2(Modo.Largura) +
           LE2(Modo.Altura);
}

QByteArray TDIDuEscPosEpson::ComandoPosicionaModoPagina(const QPoint& APoint)
{
    // ESC $ sets the absolute horizontal position and GS $ the vertical one inside the page area.
    return Bytes({0x1B, 0x24}) + LE2(APoint.x()) + Bytes({0x1D, 0x24}) + LE2(APoint.y());
}

QByteArray TDIDuEscPosEpson::ComandoImprimirImagemRasterStr(const QByteArray& RasterStr, int AWidth,
                                                            int AHeight)
{
    // KeyCode2 zero selects the legacy path, which prints the image as column bands.
    if (PosPrinter()->ConfigLogo().KeyCode2 == 0)
        return ComandoImprimirImagemColunas(RasterStr, AWidth, AHeight);
    // The raster goes into the print buffer with a GS ( L block. The trailing GS ( L "02" prints
    // that buffer.
    const QByteArray Dados =
        QByteArray("0p0") + Bytes({0x01, 0x01}) + '1' + LE2(AWidth) + LE2(AHeight) + RasterStr;
    return EmbrulharGraficos(Dados) + Bytes({0x1D, 0x28, 0x4C, 0x02, 0x00, '0', '2'});
}

QByteArray TDIDuEscPosEpson::ComandoImprimirImagemColunas(const QByteArray& RasterStr, int AWidth,
                                                          int AHeight)
{
    // Fatias de 24 pontos de altura; o comando declara exatamente as colunas enviadas.
    const int BytesLinha = (AWidth + 7) / 8;
    // Line spacing is changed for the bands and set back to the printer's configured spacing at
    // the end.
    QByteArray Resultado = ComandoEspacoEntreLinhas(16);
    // Each pass sends a 24-dot band with ESC * mode 33 and a line feed. A 30-dot-high image takes
    // two passes, and rows 30 to 47 read as white.
    for (int Topo = 0; Topo < AHeight; Topo += 24) {
        // The column count is declared as AWidth, and exactly AWidth columns of three bytes
        // follow.
        Resultado += Bytes({0x1B, 0x2A, 0x21}) + LE2(AWidth);
        for (int X = 0; X < AWidth; ++X) {
            for (int Faixa = 0; Faixa < 3; ++Faixa) {
                int Byte = 0;
                for (int Bit = 0; Bit < 8; ++Bit) {
                    // Within each byte the top dot goes in the high bit, the opposite of a
                    // row-major raster, hence the transpose.
                    if (PontoPreto(RasterStr, BytesLinha, AHeight, X, Topo + Faixa * 8 + Bit))
                        Byte |= 0x80 >> Bit;
                }
                Resultado += char(Byte);
            }
        }
        Resultado += Cmd.PuloDeLinha;
    }
    return Resultado + ComandoEspacoEntreLinhas(PosPrinter()->EspacoEntreLinhas());
}

void TDIDuEscPosEpson::VerificarKeyCodes()
{
    const TDIDuConfigLogo& Logo = PosPrinter()->ConfigLogo();
    // Key codes for stored images must be printable ASCII, 32 to 126.
    if (Logo.KeyCode1 < 32 || Logo.KeyCode1 > 126)
        throw EPosPrinterException(QStringLiteral("KeyCode1 deve estar entre 32 a 126"));
    if (Logo.KeyCode2 < 32 || Logo.KeyCode2 > 126)
        throw EPosPrinterException(QStringLiteral("KeyCode2 deve estar entre 32 a 126"));
}

QByteArray TDIDuEscPosEpson::ComandoLogo()
{
    const TDIDuConfigLogo& Logo = PosPrinter()->ConfigLogo();
    // In legacy mode FS p prints stored image number KeyCode1, with a digit character taken as its
    // number.
    if (Logo.KeyCode2 == 0) {
        // Bit 0 doubles the width and bit 1 doubles the height, so factors of 2 and 2 give mode 3.
        const int Modo = (Logo.FatorX > 1 ? 1 : 0) + (Logo.FatorY > 1 ? 2 : 0);
        return Bytes({0x1C, 0x70, AjustarKeyCode(Logo.KeyCode1), Modo});
    }
    VerificarKeyCodes();
    // Prints the stored image found by the two key codes, at the configured X and Y factors.
    return Bytes({0x1D, 0x28, 0x4C, 0x06, 0x00, '0', 'E', Logo.KeyCode1, Logo.KeyCode2, Logo.FatorX,
                  Logo.FatorY});
}

QByteArray TDIDuEscPosEpson::ComandoGravarLogoRasterStr(const QByteArray& RasterStr, int AWidth,
                                                        int AHeight)
{
    const TDIDuConfigLogo& Logo = PosPrinter()->ConfigLogo();
    // With no second key code the logo is written through legacy FS q instead of the keyed
    // storage.
    if (Logo.KeyCode2 == 0)
        return ComandoGravarLogoLegado(RasterStr, AWidth, AHeight);
    VerificarKeyCodes();
    // Stores the raster under the two key codes with its width and height. The block wrapper picks
    // the length form by size.
    const QByteArray Dados = QByteArray("0C0") + char(Logo.KeyCode1) + char(Logo.KeyCode2) +
                             char(0x01) + LE2(AWidth) + LE2(AHeight) + '1' + RasterStr;
    return EmbrulharGraficos(Dados);
}

QByteArray TDIDuEscPosEpson::ComandoGravarLogoLegado(const QByteArray& RasterStr, int AWidth,
                                                     int AHeight)
{
    // Legacy storage accepts only image number 1.
    if (AjustarKeyCode(PosPrinter()->ConfigLogo().KeyCode1) != 1)
        throw EPosPrinterException(QStringLiteral("DIDuPosPrinter gravando Logo em modo Legado (FS "
                                                  "q), somente aceita a posição \"1\""));
    // FS q: tamanhos em unidades de 8 pontos; os dados vêm coluna a coluna, de cima para baixo,
    // cada byte com 8 pontos na vertical (o de cima no bit mais alto).
    const int BytesLinha = (AWidth + 7) / 8;
    // The width is rounded up to whole bytes of 8 dots. A 20x10 image gives 3 horizontal units (24
    // dots) and 2 vertical units (16 dots).
    const int Horizontal = BytesLinha;
    const int Vertical = (AHeight + 7) / 8;
    // FS q with one image, followed by its width and height in 8-dot units.
    QByteArray Resultado = Bytes({0x1C, 0x71, 0x01}) + LE2(Horizontal) + LE2(Vertical);
    // Columns past AWidth, up to the rounded width, are sent blank. The 20x10 example sends 24
    // columns of 2 bytes each.
    for (int X = 0; X < Horizontal * 8; ++X) {
        for (int Faixa = 0; Faixa < Vertical; ++Faixa) {
            int Byte = 0;
            for (int Bit = 0; Bit < 8; ++Bit) {
                if (X < AWidth && PontoPreto(RasterStr, BytesLinha, AHeight, X, Faixa * 8 + Bit))
                    Byte |= 0x80 >> Bit;
            }
            Resultado += char(Byte);
        }
    }
    return Resultado;
}

QByteArray TDIDuEscPosEpson::ComandoApagarLogo()
{
    const TDIDuConfigLogo& Logo = PosPrinter()->ConfigLogo();
    // Legacy mode has no delete command, so a blank 1x1 image overwrites the stored one. This
    // sends 8 zero columns of one byte.
    if (Logo.KeyCode2 == 0)
        return ComandoGravarLogoLegado(QByteArray(1, '\0'), 1, 1);
    VerificarKeyCodes();
    // Deletes the image stored under the two key codes.
    return Bytes({0x1D, 0x28, 0x4C, 0x04, 0x00, '0', 'B', Logo.KeyCode1, Logo.KeyCode2});
}

void TDIDuEscPosEpson::LerStatus(TDIDuPosPrinterStatus& AStatus)
{
    using enum TDIDuPosTipoStatus;
    // Each query expects one status byte. An empty answer throws so the catch below can mark the
    // read as failed.
    const auto Consultar = [this](const QByteArray& Comando) {
        const QByteArray Resposta = PosPrinter()->TxRx(Comando, 1, 0, false);
        if (Resposta.isEmpty())
            throw EPosPrinterException(QStringLiteral("Sem resposta da impressora"));
        return Resposta;
    };
    // On any failure the flags gathered before it are kept and stErroLeitura is added.
    try {
        // The printer is activated first so the real-time status queries reach it.
        PosPrinter()->Ativar();
        // DLE EOT 1 gives the printer status. A clear bit 2 is reported as drawer open.
        QByteArray Resposta = Consultar(Bytes({0x10, 0x04, 0x01}));
        if (!BitLigado(Resposta, 2))
            AStatus.Incluir(stGavetaAberta);
        if (BitLigado(Resposta, 3))
            AStatus.Incluir(stOffLine);
        if (BitLigado(Resposta, 5))
            AStatus.Incluir(stErro);
        if (BitLigado(Resposta, 6))
            AStatus.Incluir(stImprimindo);

        Resposta = Consultar(Bytes({0x10, 0x04, 0x02}));
        if (BitLigado(Resposta, 2))
            AStatus.Incluir(stTampaAberta);
        if (BitLigado(Resposta, 3))
            AStatus.Incluir(stImprimindo);
        if (BitLigado(Resposta, 5))
            AStatus.Incluir(stSemPapel);
        if (BitLigado(Resposta, 6))
            AStatus.Incluir(stErro);

        // Paper sensor status: near-end needs both bits 2 and 3, and paper end needs both bits 5
        // and 6.
        Resposta = Consultar(Bytes({0x10, 0x04, 0x04}));
        if (BitLigado(Resposta, 2) && BitLigado(Resposta, 3))
            AStatus.Incluir(stPoucoPapel);
        if (BitLigado(Resposta, 5) && BitLigado(Resposta, 6))
            AStatus.Incluir(stSemPapel);

        // Slip and MICR status are queried only when TemCheque returns 1.
        if (PosPrinter()->TemCheque() == 1) {
            Resposta = Consultar(Bytes({0x10, 0x04, 0x05}));
            if (!BitLigado(Resposta, 2))
                AStatus.Incluir(stSlip);
            if (BitLigado(Resposta, 3))
                AStatus.Incluir(stAguardandoSlip);
            if (!BitLigado(Resposta, 5))
                AStatus.Incluir(stTOF);
            if (!BitLigado(Resposta, 6))
                AStatus.Incluir(stBOF);

            Resposta = Consultar(Bytes({0x10, 0x04, 0x08, 0x01}));
            if (!BitLigado(Resposta, 2))
                AStatus.Incluir(stMICR);
            if (BitLigado(Resposta, 3))
                AStatus.Incluir(stAguardandoSlip);
            if (!BitLigado(Resposta, 5))
                AStatus.Incluir(stTOF);
            if (!BitLigado(Resposta, 6))
                AStatus.Incluir(stBOF);
        }
    } catch (const std::exception&) {
        AStatus.Incluir(stErroLeitura);
    }
}

QString TDIDuEscPosEpson::LerInfo()
{
    Info.clear();
    const auto Consultar = [this](const QByteArray& Comando) -> QByteArray {
        try {
            QByteArray Resposta = PosPrinter()->TxRx(Comando, 0, 0, true);
            // Trailing NUL bytes are removed so the value does not carry padding.
            while (Resposta.endsWith('\0'))
                Resposta.chop(1);
            return Resposta;
        } catch (const std::exception&) {
            return {};
        }
    };
    AdicionarInfo(QStringLiteral("Fabricante"),
                  QString::fromLatin1(Consultar(Bytes({0x1D, 0x49, 0x42}))));
    AdicionarInfo(QStringLiteral("Firmware"),
                  QString::fromLatin1(Consultar(Bytes({0x1D, 0x49, 0x41}))));
    AdicionarInfo(QStringLiteral("Modelo"),
                  QString::fromLatin1(Consultar(Bytes({0x1D, 0x49, 0x43}))));
    // When the serial comes back empty, it is asked once more with the last TxRx flag set to
    // false.
    QByteArray Serial = Consultar(Bytes({0x1D, 0x49, 0x44}));
    if (Serial.isEmpty()) {
        try {
            Serial = PosPrinter()->TxRx(Bytes({0x1D, 0x49, 0x44}), 0, 0, false);
            while (Serial.endsWith('\0'))
                Serial.chop(1);
        } catch (const std::exception&) {
        }
    }
    AdicionarInfo(QStringLiteral("Serial"), QString::fromLatin1(Serial));

    // GS I 2 returns one type byte. When nothing comes back, the type fields are left out.
    QByteArray Tipo;
    try {
        Tipo = PosPrinter()->TxRx(Bytes({0x1D, 0x49, 0x32}), 1, 0, false);
    } catch (const std::exception&) {
    }
    // Guilhotina comes from bit 1, Cheque and MICR both from bit 3, and Autenticacao from bit 6.
    if (!Tipo.isEmpty()) {
        AdicionarInfo(QStringLiteral("Guilhotina"), BitLigado(Tipo, 1));
        AdicionarInfo(QStringLiteral("Cheque"), BitLigado(Tipo, 3));
        AdicionarInfo(QStringLiteral(" MICR"), BitLigado(Tipo, 3));
        AdicionarInfo(QStringLiteral("Autenticacao"), BitLigado(Tipo, 6));
    }
    // Info holds one line per field, in the order they were added.
    return Info.join(u'\n');
}
