// O dialeto ESC/POS da Epson: comandos nos casos de borda e cupons inteiros lidos de volta.
#include "tests/devices/ImagensTeste.h"
#include "tests/devices/ImpressoraEmArquivo.h"
#include "tests/support/Amostras.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/TDecodificadorEscPos.h"

#include "devices/impressora/TDIDuEscPosEpson.h"
#include "devices/impressora/TDIDuPosPrinter.h"
#include "platform/util/Hash.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Turns hex text into bytes so expected commands can be written byte by byte.
QByteArray H(const char* Hex)
{
    return QByteArray::fromHex(Hex);
}

// TImpressoraEmArquivo supplies the printer (Impressora), its output (Arquivo), paths in a scratch
// folder (Caminho), the list of sends (Envios) and GravarAmostra.
class EscPosEpson : public ::testing::Test, protected TImpressoraEmArquivo
{
protected:
    // The dialect object builds single commands without sending them to the printer.
    TDIDuPosPrinterClass& Dialeto() { return *Impressora.PosPrinter(); }
    // Runs only the tag processor, so formatting tags can be checked as bytes without printing.
    QByteArray Tags(const QByteArray& Texto)
    {
        return Impressora.TagProcessor().DecodificarTagsFormatacao(Texto);
    }
    /// Imprime o texto com tags, grava a amostra e devolve o que a impressora leria.
    QString Imprimir(const QString& Texto, const QString& Amostra)
    {
        // Activates only when needed, so successive calls reuse the same session.
        if (!Impressora.Ativo())
            Impressora.Ativar();
        Impressora.Imprimir(Texto);
        FBytes = Arquivo();
        GravarAmostra(Amostra + ".escpos", FBytes);
        // The decoder turns the ESC/POS bytes into readable marks in square brackets, with the
        // printed text between them.
        return TDecodificadorEscPos(FBytes).Texto();
    }
    QString GravarBmp(const QString& Nome, const QStringList& Fileiras)
    {
        const QString Destino = Caminho(Nome);
        QFile F(Destino);
        F.open(QIODevice::WriteOnly);
        F.write(CriarBmpMonocromatico(Fileiras));
        return Destino;
    }
    QByteArray FBytes;
};

// Expected prefix of decoded output: default line spacing and code page 850.
const QString Inicio = QStringLiteral("[ESPACO PADRAO][TABELA PC850]");

} // namespace

TEST_F(EscPosEpson, ComandosNosCasosDeBorda)
{
    using enum TDIDuPosPaginaCodigo;
    // By default initialization sends ESC 2 (default spacing) and ESC t 2 (PC850). With spacing 30
    // and UTF-8 it sends ESC 3 0x1e instead and no code page, since pcNone and pcUTF8 produce no
    // command.
    EXPECT_EQ(Dialeto().ComandoInicializa(), H("1b321b7402"));
    Impressora.SetEspacoEntreLinhas(30);
    Impressora.SetPaginaDeCodigo(pcUTF8);
    EXPECT_EQ(Dialeto().ComandoInicializa(), H("1b331e"));
    const struct
    {
        TDIDuPosPaginaCodigo Pagina;
        QByteArray Esperado;
    } Paginas[] = {{pc437, H("1b7400")}, {pc850, H("1b7402")},  {pc852, H("1b7412")},
                   {pc860, H("1b7403")}, {pc1252, H("1b7410")}, {pcNone, ""},
                   {pcUTF8, ""}};
    for (const auto& Caso : Paginas)
        EXPECT_EQ(Dialeto().ComandoPaginaCodigo(Caso.Pagina), Caso.Esperado);

    // Negrito com o condensado ligado junta os dois bits; desligar o condensado mantém o negrito.
    EXPECT_EQ(Tags("<c><n></c><in><e>"),
              H("1b2101") + H("1b2109") + H("1b2108") + H("1d4201") + H("1b2128") + H("1d4201"));
    // Tags with no command in this dialect are dropped and only their content is kept.
    EXPECT_EQ(Tags("<i>x</i><msi>12</msi><std>34</std>"), "x1234");

    // ESC p m t1 t2: drawer 2 uses pin 1 and drawer 1 pin 0; 0x32 and 0xc8 decode as 100 ms and
    // 400 ms.
    EXPECT_EQ(Dialeto().ComandoGaveta(2), H("1b700132c8"));
    EXPECT_EQ(Dialeto().ComandoGaveta(1), H("1b700032c8"));
    // ESC $ takes x = 300 as 0x2c 0x01 (low byte first), and GS $ takes y = 2.
    EXPECT_EQ(Dialeto().ComandoPosicionaModoPagina(QPoint(300, 2)), H("1b242c011d240200"));
}

TEST_F(EscPosEpson, CodigosDeBarras)
{
    // A width of 0 becomes 2 and 9 becomes 4; a height of 0 becomes 0x32 and 300 becomes 0xff. HRI
    // 2 prints text below. Code 128C pads "12345" to 012345 and packs pairs as 01, 0x17 = 23, 0x2d
    // = 45. Data already starting with "{B" is kept, and Code 11 has no command, so only its data
    // remains.
    const struct
    {
        const char* Tag;
        QByteArray Dados;
        int Largura;
        int Altura;
        bool Mostrar;
        QByteArray Esperado;
    } Casos[] = {
        {"<code128c>", "12345", 0, 0, false, H("1d77021d68321d48001d6b4905") + "{C" + H("01172d")},
        {"<code128c>", "1234", 9, 0, true, H("1d77041d68321d48021d6b4904") + "{C" + H("0c22")},
        {"<code128>", "AB", 1, 300, false, H("1d77011d68ff1d48001d6b4904") + "{BAB"},
        {"<code128a>", "{BAB", 0, 7, false, H("1d77021d68071d48001d6b4904") + "{BAB"},
        {"<ean13>", "789123456789", 0, 0, false, H("1d77021d68321d48001d6b430c") + "789123456789"},
        {"<inter>", "0123", 0, 0, false, H("1d77021d68321d48001d6b4604") + "0123"},
        {"<code11>", "0123", 0, 0, false, "0123"},
    };
    for (const auto& Caso : Casos)
        EXPECT_EQ(
            ComandoCodBarrasEscPos(Caso.Tag, Caso.Dados, Caso.Mostrar, Caso.Largura, Caso.Altura),
            Caso.Esperado)
            << Caso.Tag;
}

TEST_F(EscPosEpson, QrCodeGuardaOTamanhoMais3)
{
    const QByteArray Dados(300, 'x');
    Impressora.ConfigQRCode().SetLarguraModulo(6);
    Impressora.ConfigQRCode().SetErrorLevel(1);
    const QByteArray Qr = Dialeto().ComandoQrCode(Dados);
    // Model 2, module 6, error level 1 as 0x31. The store length pL pH = 0x012f = 303 is the 300
    // data bytes plus the three bytes "1P0"; the data is followed by the print function 0x51.
    EXPECT_TRUE(Qr.startsWith(H("1d286b0400314132001d286b03003143061d286b0300314531") +
                              H("1d286b2f01315030") + Dados));
    EXPECT_TRUE(Qr.endsWith(Dados + H("1d286b0300315130")));
}

TEST_F(EscPosEpson, LogotipoChavesEModoLegado)
{
    TDIDuConfigLogo& Logo = Impressora.ConfigLogo();
    Logo.KeyCode1 = 10;
    // Key codes must lie between 32 and 126; each builder checks the one that is wrong.
    EXPECT_EQ(MensagemDeErro([this] { Dialeto().ComandoLogo(); }),
              "KeyCode1 deve estar entre 32 a 126");
    Logo.KeyCode1 = 'A';
    Logo.KeyCode2 = 200;
    EXPECT_EQ(MensagemDeErro([this] { Dialeto().ComandoApagarLogo(); }),
              "KeyCode2 deve estar entre 32 a 126");
    Logo.KeyCode2 = 'B';
    Logo.FatorX = 2;
    // GS ( L function 0x45 with keys A and B and factors 2 and 1.
    EXPECT_EQ(Dialeto().ComandoLogo(), H("1d284c0600304541420201"));
    EXPECT_EQ(Dialeto().ComandoApagarLogo(), H("1d284c040030424142"));

    Logo.KeyCode2 = 0;
    Logo.KeyCode1 = '1';
    Logo.FatorY = 3;
    // With KeyCode2 at 0 the legacy FS p is used: logo 1, and mode byte 3 since both factors are
    // above 1.
    EXPECT_EQ(Dialeto().ComandoLogo(), H("1c700103"));
    // Apagar grava por cima do logo 1 uma imagem de um ponto branco (8 x 8 pelo FS q).
    EXPECT_EQ(Dialeto().ComandoApagarLogo(), H("1c710101000100"
                                               "0000000000000000"));
    Logo.KeyCode1 = '2';
    // Legacy mode stores a single logo, so position 2 is refused for both erasing and writing.
    const QString Legado = "DIDuPosPrinter gravando Logo em modo Legado (FS q), somente aceita a "
                           "posição \"1\"";
    EXPECT_EQ(MensagemDeErro([this] { Dialeto().ComandoApagarLogo(); }), Legado);
    EXPECT_EQ(MensagemDeErro([this] { Dialeto().ComandoGravarLogoRasterStr(H("ff"), 8, 1); }),
              Legado);
}

TEST_F(EscPosEpson, ImagensInvalidas)
{
    EXPECT_EQ(MensagemDeErro([this] { Dialeto().ComandoImprimirImagemStream("BMnada"); }),
              "Imagem não é BMP Monocromática");
    QByteArray Invertida = CriarBmpMonocromatico({"10", "01"});
    // Offset 22 of a BMP holds the signed height; a negative (top-down) height is rejected.
    qToLittleEndian<qint32>(-2, Invertida.data() + 22);
    EXPECT_EQ(MensagemDeErro([&] { Dialeto().ComandoImprimirImagemStream(Invertida); }),
              "Altura do Bitmap [-2] inválida");
    const QString Falta = Caminho("falta.bmp");
    EXPECT_EQ(MensagemDeErro([&] { Dialeto().ComandoImprimirImagemArquivo(Falta); }),
              "Arquivo: " + Falta + " não encontrado");

    // Um arquivo que não é BMP monocromático não é enviado por ImprimirImagemArquivo.
    QImage Colorida(4, 4, QImage::Format_RGB32);
    Colorida.fill(Qt::red);
    ASSERT_TRUE(Colorida.save(Caminho("cor.bmp")));
    EXPECT_FALSE(Impressora.ValidaLogoBmp(Caminho("cor.bmp")));
    // The path is checked after surrounding spaces are trimmed.
    EXPECT_TRUE(Impressora.ValidaLogoBmp(" " + GravarBmp("mono.bmp", {"1"}) + " "));
    Impressora.Ativar();
    // A colour BMP fails validation, so nothing is sent.
    Impressora.ImprimirImagemArquivo(Caminho("cor.bmp"));
    EXPECT_TRUE(Envios.isEmpty());
}

TEST_F(EscPosEpson, ReciboDeTextoLidoDeVolta)
{
    // Two lines between receipts show up as two " \n" before each cut.
    Impressora.SetLinhasEntreCupons(2);
    const QString Lido = Imprimir(
        "</zera></ce><e>LOJA</e>\n</ae><n>negrito</n> <s>sub</s> <in>inv</in>\n</fb>B</fa>\n"
        "<c>cond</c>\n<a>alta</a>\n</ad>direita\n</corte_parcial></abre_gaveta>"
        "<abre_gaveta>2</abre_gaveta></beep></corte>",
        "escpos_recibo_texto");
    EXPECT_EQ(Lido, "[INICIALIZA][ESPACO PADRAO][TABELA PC850][ALINHA centro][MODO larguraDupla]"
                    "LOJA[MODO normal]\n[ALINHA esquerda][MODO negrito]negrito[MODO normal] "
                    "[MODO sublinhado]sub[MODO normal] [INVERTIDO 1]inv[INVERTIDO 0]\n[FONTE B]B"
                    "[FONTE A]\n[MODO fonteB]cond[MODO normal]\n[MODO alturaDupla]alta[MODO normal]"
                    "\n[ALINHA direita]direita\n \n \n[CORTE PARCIAL]"
                    "[GAVETA 1 liga=100ms desliga=400ms][GAVETA 2 liga=100ms desliga=400ms][BEEP]"
                    " \n \n[CORTE TOTAL]");
}

TEST_F(EscPosEpson, CodigosDeBarrasEQrLidosDeVolta)
{
    const QString Url = "https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?p=4320123456789012345"
                        "6650010000000011000000011|2|1|1|0A1B2C3D4E5F";
    const QString Lido = Imprimir(
        "<barra_mostrar>1</barra_mostrar><barra_altura>80</barra_altura>"
        "<code128c>12345</code128c>\n<ean13>789123456789</ean13>\n<code128>ABC-1</code128>\n"
        "<barra_largura>3</barra_largura><barra_mostrar>false</barra_mostrar><ean8>1234567</ean8>\n"
        "<qrcode_largura>5</qrcode_largura><qrcode_error>1</qrcode_error><qrcode>" +
            Url + "</qrcode>",
        "escpos_barras_e_qrcode");
    const QString Barras = "[BARRAS LARGURA 2][BARRAS ALTURA 80][BARRAS TEXTO abaixo]";
    // Settings tags are resent before each barcode. "12345" goes out padded as "{C}012345", and
    // turning text display off yields "nenhum" for EAN-8.
    EXPECT_EQ(Lido, Inicio + Barras + "[BARRAS CODE128 {C}012345]\n" + Barras +
                        "[BARRAS EAN13 789123456789]\n" + Barras + "[BARRAS CODE128 {B}ABC-1]\n" +
                        "[BARRAS LARGURA 3][BARRAS ALTURA 80][BARRAS TEXTO nenhum][BARRAS EAN8 "
                        "1234567]\n[QR MODELO 2][QR MODULO 5][QR ERRO M][QR DADOS " +
                        Url + "][QR IMPRIME]");
}

TEST_F(EscPosEpson, ModoPaginaLidoDeVolta)
{
    using enum TDIDuPosDirecao;
    const struct
    {
        TDIDuPosDirecao Direcao;
        const char* Nome;
    } Casos[] = {{dirEsquerdaParaDireita, "esquerda-direita"},
                 {dirTopoParaBaixo, "topo-baixo"},
                 {dirDireitaParaEsquerda, "direita-esquerda"},
                 {dirBaixoParaTopo, "baixo-topo"}};
    for (const auto& Caso : Casos) {
        TImpressoraEmArquivo Outra;
        Outra.Impressora.Ativar();
        Outra.Impressora.Imprimir(
            "<mp>" + Outra.Impressora.ConfigurarRegiaoModoPagina(10, 20, 300, 500, Caso.Direcao) +
            "<mp_pos>5,7</mp_pos>TEXTO</mp_imprimir><mp_pos>280</mp_pos>FIM</mp>");
        const QByteArray Bytes = Outra.Arquivo();
        GravarAmostra(QStringLiteral("escpos_modo_pagina_%1.escpos").arg(Caso.Nome), Bytes);
        EXPECT_EQ(TDecodificadorEscPos(Bytes).Texto(),
                  Inicio + "[MODO PAGINA][DIRECAO " + Caso.Nome +
                      "][ESPACO PADRAO][REGIAO x=10 y=20 largura=500 altura=300][X 5][Y 7]TEXTO"
                      "[IMPRIME PAGINA][X 280][Y 0]FIM[IMPRIME PAGINA][MODO PADRAO]");
    }
}

TEST_F(EscPosEpson, ImagensReconstruidasPontoAPonto)
{
    const QStringList Desenho = DesenhoTeste(37, 29);
    const QString CaminhoBmp = GravarBmp("desenho.bmp", Desenho);
    const QStringList Fonte = PontosDaImagem(QImage(CaminhoBmp));
    ASSERT_EQ(Fonte, Desenho);

    QImage Png(21, 30, QImage::Format_RGB32);
    Png.fill(Qt::white);
    for (int Y = 0; Y < 30; ++Y)
        Png.setPixel(Y % 21, Y, qRgb(40, 40, 40));
    // Each of the 30 rows gets one dark pixel on a diagonal that wraps at column 21. Row 0 thus
    // ends with column 19 white and column 20 black ("01").
    Png.setPixel(20, 0, qRgb(200, 90, 90));   // 0,30*200+0,59*90+0,11*90 = 123: preto
    Png.setPixel(19, 0, qRgb(200, 100, 100)); // 130: branco
    ASSERT_TRUE(Png.save(Caminho("desenho.png")));
    const QStringList FontePng = PontosDaImagem(Png);

    Impressora.Ativar();
    Impressora.Imprimir("<bmp>" + CaminhoBmp + "</bmp>\n<bmp>" +
                        QString::fromLatin1(CodificarBase64(CriarBmpMonocromatico(Desenho))) +
                        "</bmp>\n<bmp>" + Caminho("desenho.png") +
                        "</bmp>\n<logo_kc2>0</logo_kc2>"
                        "<bmp>" +
                        CaminhoBmp + "</bmp>");
    const QByteArray Bytes = Arquivo();
    GravarAmostra("escpos_imagens.escpos", Bytes);
    const TDecodificadorEscPos Lido(Bytes);
    ASSERT_EQ(Lido.Imagens().size(), 4) << Lido.Texto().toStdString();

    for (int I = 0; I < 2; ++I) {
        EXPECT_EQ(Lido.Imagens()[I].Comando, "GS ( L");
        EXPECT_EQ(Lido.Imagens()[I].Pontos, Fonte);
    }
    EXPECT_EQ(Lido.Imagens()[2].Pontos, FontePng);
    EXPECT_EQ(FontePng[0].right(2), "01");

    // Colunas: duas fatias de 24 pontos, exatamente 37 colunas; abaixo da imagem, branco.
    const TImagemEscPos& Colunas = Lido.Imagens()[3];
    EXPECT_EQ(Colunas.Comando, "ESC *");
    EXPECT_EQ(Colunas.Largura, 37);
    ASSERT_EQ(Colunas.Altura, 48);
    EXPECT_EQ(Colunas.Pontos.mid(0, 29), Fonte);
    for (const QString& Linha : Colunas.Pontos.mid(29))
        EXPECT_EQ(Linha, QString(37, u'0'));
    EXPECT_TRUE(Lido.Texto().endsWith("[ESPACO 16][IMAGEM COLUNAS 37x24]\n"
                                      "[IMAGEM COLUNAS 37x24]\n[ESPACO PADRAO]"));
    // Only the three raster images end with a graphic print command; column mode does not.
    EXPECT_EQ(Lido.Marcas().count("[IMPRIME GRAFICO]"), 3);
}

TEST_F(EscPosEpson, LogotiposGravadosLidosDeVolta)
{
    const QStringList Desenho = DesenhoTeste(37, 29);
    const QString CaminhoBmp = GravarBmp("logo.bmp", Desenho);
    Impressora.Ativar();
    // Keys A and B use GS ( L; KeyCode2 = 0 then selects legacy FS q and FS p for logo 1.
    Impressora.GravarLogoArquivo(CaminhoBmp, 'A', 'B');
    Impressora.ImprimirLogo(-1, -1, 2, 1);
    Impressora.ApagarLogo();
    Impressora.GravarLogoArquivo(CaminhoBmp, '1', 0);
    Impressora.ImprimirLogo(-1, -1, 2, 2);
    const QByteArray Bytes = Arquivo();
    GravarAmostra("escpos_logotipos.escpos", Bytes);
    const TDecodificadorEscPos Lido(Bytes);
    EXPECT_EQ(Lido.Marcas(),
              (QStringList{"[ESPACO PADRAO]", "[TABELA PC850]", "[GRAVA LOGO AB 37x29]",
                           "[LOGO AB escala=2x1]", "[APAGA LOGO AB]", "[GRAVA LOGO LEGADO 1 40x32]",
                           "[LOGO LEGADO 1 modo=3]"}));
    ASSERT_EQ(Lido.Imagens().size(), 2);
    EXPECT_EQ(Lido.Imagens()[0].Pontos, Desenho);
    // FS q em unidades de 8 pontos: 40 x 32, o desenho no canto e o resto branco.
    const TImagemEscPos& Legado = Lido.Imagens()[1];
    // 37 × 29 is padded to multiples of 8 (40 × 32): three white columns on the right and three
    // white rows at the bottom.
    for (int Y = 0; Y < 32; ++Y) {
        const QString Esperado = (Y < 29 ? Desenho[Y] : QString(37, u'0')) + "000";
        EXPECT_EQ(Legado.Pontos[Y], Esperado) << Y;
    }
}

TEST_F(EscPosEpson, RasterGrandeUsaGs8L)
{
    const int Largura = 600;
    const int Altura = 900;
    // 600 / 8 = 75 bytes per row × 900 = 67500. Row Y sets the bit for column Y % 600, so row 599
    // has its single dot at column 599.
    QByteArray Raster((Largura / 8) * Altura, '\0');
    for (int Y = 0; Y < Altura; ++Y)
        Raster[Y * (Largura / 8) + (Y % Largura) / 8] = char(0x80 >> (Y % 8));
    const QByteArray Comando = Dialeto().ComandoImprimirImagemRasterStr(Raster, Largura, Altura);
    // 67500 + 10 header bytes = 67510 is above 65535, which no longer fits two length bytes. GS 8
    // L carries the length in four bytes, low byte first.
    const qsizetype Carga = Raster.size() + 10;
    ASSERT_GT(Carga, 65535);
    EXPECT_TRUE(Comando.startsWith(H("1d384c") + QByteArray(1, char(Carga & 0xFF)) +
                                   char((Carga >> 8) & 0xFF) + char(Carga >> 16) + '\0' + "0p0"));
    const TDecodificadorEscPos Lido(Comando);
    ASSERT_EQ(Lido.Imagens().size(), 1);
    EXPECT_EQ(Lido.Imagens()[0].Pontos[599].indexOf(u'1'), 599);
    EXPECT_EQ(Lido.Marcas(), (QStringList{"[GRAFICO 600x900 escala=1x1]", "[IMPRIME GRAFICO]"}));
}
