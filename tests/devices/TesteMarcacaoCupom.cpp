// A marcação do cupom: tags traduzidas num dialeto de marcas legíveis.
#include "tests/devices/DialetoMarcadores.h"
#include "tests/devices/ImagensTeste.h"
#include "tests/support/ImpressaoQt.h"

#include "devices/impressora/TDIDuPosPrinter.h"
#include "platform/util/Hash.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Tests of tag translation that use TDialetoMarcadores as an external model, so commands come out
// as readable bracketed markers and the expected strings stay legible. TImpressoraMarcadores
// attaches the dialect in its constructor body and detaches it in its destructor body. Because
// members are built in declaration order, Dialeto exists before it is attached and is detached
// before either member is destroyed. Decodificar runs the TagProcessor directly, with no port or
// activation. The cases cover each tag rule, the printer state that tags change, the TraduzirTags
// and IgnorarTags switches, block responses, barcode cleaning, the registered tag list and
// tag-name normalization.
struct TImpressoraMarcadores
{
    TImpressoraMarcadores() { Impressora.SetModeloExterno(&Dialeto); }
    ~TImpressoraMarcadores() { Impressora.SetModeloExterno(nullptr); }
    QByteArray Decodificar(const QByteArray& Texto)
    {
        return Impressora.TagProcessor().DecodificarTagsFormatacao(Texto);
    }
    TDIDuPosPrinter Impressora;
    TDialetoMarcadores Dialeto{&Impressora};
};

// Builds the padding expected from alignment blocks.
QByteArray Espacos(int N)
{
    return QByteArray(N, ' ');
}

// Preparar, when set, configures the printer before decoding; the empty default means no setup.
struct TCasoTag
{
    const char* Nome;
    QByteArray Entrada;
    QByteArray Esperado;
    std::function<void(TDIDuPosPrinter&)> Preparar = {};
};

} // namespace

// Alignment works on the current column count, and marker bytes count as content. "<ce>x" pads 47
// spaces as 23 + 24. In condensed mode, 64 - 4 for "[C]x" = 60, split 30 + 30. Expanded gives 24
// columns, so "ab" + 22. Overlong right-aligned text keeps its first 48 characters, so "yz" is
// lost.
TEST(MarcacaoCupom, TraduzCadaRegraDaMarcacao)
{
    // The same bitmap is written to a file so that both the file path and the Base64 form decode
    // to one image.
    QTemporaryDir Pasta;
    const QStringList Desenho = {"1100", "0110", "0011"};
    const QByteArray Bmp = CriarBmpMonocromatico(Desenho);
    const QString ArquivoBmp = Pasta.filePath("logo.bmp");
    {
        QFile Arquivo(ArquivoBmp);
        ASSERT_TRUE(Arquivo.open(QIODevice::WriteOnly));
        Arquivo.write(Bmp);
    }
    // 4 x 3 pontos, um byte por fileira: 1100 -> C0, 0110 -> 60, 0011 -> 30.
    const QByteArray ImagemBmp = "[IMG 4x3 c06030]";

    // Within a tag, only the last "<" before ">" opens it. Unknown tags are kept, unsupported ones
    // vanish while keeping their content, and an unclosed block keeps only its text. Missing or
    // invalid values fall back: the drawer to 1, the logo to keys 32,32 at 1x1, QR type 7 to 2,
    // width "abc" to 4, error 9 to 3. QR width is capped at 16. ASCII-art rows are padded to whole
    // bytes, so "1010101010" becomes aa 80.
    const TCasoTag Casos[] = {
        {"texto sem tags", "linha simples", "linha simples"},
        {"fontes", "<n>a</n><e>b</e><a>c</a><c>d</c><in>e</in>",
         "[N]a[/N][E]b[/E][A]c[/A][C]d[/C][IN]e[/IN]"},
        {"maiúsculas", "<N>x</N><CE>y", "[N]x[/N]y"},
        {"alinhamento e fonte A/B", "</ce></ad></ae></fb></fa></fn>", "[CE][AD][AE][FB][FA][FN]"},
        {"o último < abre a tag", "a < b <n>c", "a < b [N]c"},
        {"< sem >", "x < y", "x < y"},
        {"tag desconhecida fica", "<xyz>t</xyz>", "<xyz>t</xyz>"},
        {"bloco sem fechamento some", "<ce>sem fim", "sem fim"},
        {"blocos do mesmo nome não se aninham", "<ad>a<ad>b</ad>c</ad>", Espacos(46) + "abc[AD]"},
        {"centro de um caractere", "<ce>x</ce>", Espacos(23) + "x" + Espacos(24)},
        {"esquerda completa à direita", "<ae>abc</ae>", "abc" + Espacos(45)},
        {"direita corta pelo começo", "<ad>" + QByteArray(50, 'x') + "yz</ad>",
         QByteArray(48, 'x')},
        {"condensado dentro do bloco vale para o preenchimento", "<ce><c>x</ce></c>",
         Espacos(30) + "[C]x" + Espacos(30) + "[/C]"},
        {"expandido antes do bloco", "<e><ae>ab</ae></e>", "[E]ab" + Espacos(22) + "[/E]"},
        {"linha simples condensada", "<c></linha_simples>", "[C]" + QByteArray(64, '-')},
        {"linha dupla", "</linha_dupla>", QByteArray(48, '=')},
        {"tag simples não suportada some", "<s>sub</s>", "sub"},
        {"bloco não suportado mantém o conteúdo", "<code11>12</code11>", "12"},
        {"ignorar_tags imprime as tags", "<ignorar_tags><n>x</n></ignorar_tags>", "<n>x</n>"},
        {"zera e reset", "</zera></reset>", "[ZERA][ESP][PC2][ZERA]"},
        {"cr, lf e pular linhas", "a</cr></lf></pular_linhas>", "a\r \n \n \n",
         [](TDIDuPosPrinter& P) { P.SetLinhasEntreCupons(2); }},
        {"corte total", "</corte_total>", " \n[CORTE]",
         [](TDIDuPosPrinter& P) { P.SetLinhasEntreCupons(1); }},
        {"corte segue TipoCorte", "</corte>", "[CORTE-P]",
         [](TDIDuPosPrinter& P) { P.SetTipoCorte(TDIDuPosTipoCorte::ctParcial); }},
        {"corte sem CortaPapel só avança", "</corte></corte_parcial>", " \n \n",
         [](TDIDuPosPrinter& P) {
             // Without CortaPapel, each cut tag only feeds LinhasEntreCupons lines, one per tag
             // here.
             P.SetCortaPapel(false);
             P.SetLinhasEntreCupons(1);
         }},
        {"gaveta e beep",
         "</abre_gaveta><abre_gaveta>2</abre_gaveta><abre_gaveta>x</abre_gaveta></beep>",
         "[GAVETA 1][GAVETA 2][GAVETA 1][BEEP]"},
        {"logo com as chaves das tags",
         "<logo_kc1>48</logo_kc1><logo_kc2>49</logo_kc2><logo_fatorx>2</logo_fatorx>"
         "<logo_fatory>3</logo_fatory></logo>",
         "[LOGO 48,49 2x3]"},
        {"logo_imprimir false esconde o logo", "<logo_imprimir>FALSE</logo_imprimir></logo>", ""},
        {"logo_imprimir 1 mostra o logo",
         "<logo_imprimir>0</logo_imprimir><logo_imprimir>1</logo_imprimir></logo>",
         "[LOGO 32,32 1x1]"},
        {"QR com as configurações",
         "<qrcode_tipo>1</qrcode_tipo><qrcode_largura>6</qrcode_largura>"
         "<qrcode_error>2</qrcode_error><qrcode>http://a?b=1</qrcode>",
         "[QR t=1 m=6 e=2 http://a?b=1]"},
        {"QR fora dos limites e não numérico",
         "<qrcode_tipo>7</qrcode_tipo><qrcode_largura>abc</qrcode_largura>"
         "<qrcode_error>9</qrcode_error><qrcode>D</qrcode>",
         "[QR t=2 m=4 e=3 D]"},
        {"largura do QR acima de 16", "<qrcode_largura>20</qrcode_largura><qrcode>D</qrcode>",
         "[QR t=2 m=16 e=0 D]"},
        {"barras com configurações",
         "<barra_mostrar>True</barra_mostrar><barra_largura>3</barra_largura>"
         "<barra_altura>80</barra_altura><ean13>123456-</ean13>",
         "[BARRAS <ean13> m=1 l=3 a=80 000000123456]"},
        {"barra_mostrar 0 e texto inválido",
         "<barra_mostrar>1</barra_mostrar><barra_mostrar>0</barra_mostrar>"
         "<barra_mostrar>talvez</barra_mostrar><inter>123</inter>",
         "[BARRAS <inter> m=0 l=0 a=0 0123]"},
        {"code128 sem limpeza", "<CODE128>Ab-1</CODE128>", "[BARRAS <code128> m=0 l=0 a=0 Ab-1]"},
        {"modo página",
         "<mp_direcao>2</mp_direcao><mp_esquerda>10</mp_esquerda><mp_topo>20</mp_topo>"
         "<mp_largura>500</mp_largura><mp_altura>300</mp_altura><mp_espaco>30</mp_espaco>"
         "<mp></mp_configurar>x</mp_imprimir></mp>",
         "[MP][REGIAO d=2 x=10 y=20 l=500 a=300 e=30]x[MP-IMP][MP-IMP][/MP]"},
        {"direção não numérica volta ao padrão",
         "<mp_direcao>3</mp_direcao><mp_direcao>x</mp_direcao></mp_configurar>",
         "[REGIAO d=0 x=0 y=0 l=0 a=0 e=0]"},
        {"posição no modo página", "<mp_pos>10,20</mp_pos><mp_pos>15</mp_pos><mp_pos>a,b</mp_pos>",
         "[POS 10,20][POS 15,0][POS 0,0]"},
        {"bmp arte ASCII", "<bmp>1010101010\n0101010101\n1111111111</bmp>",
         "[IMG 10x3 aa805540ffc0]"},
        {"bmp arte de uma linha", "<bmp>1111000011</bmp>", "[IMG 10x1 f0c0]"},
        {"bmp em Base64", "<bmp>" + CodificarBase64(Bmp) + "</bmp>", ImagemBmp},
        {"bmp de arquivo", "<bmp> " + ArquivoBmp.toUtf8() + " </bmp>", ImagemBmp},
        {"bmp vazio", "<bmp>  </bmp>", ""},
    };
    // Each case gets a fresh printer and dialect, so the font, alignment and settings of one case
    // never leak into the next.
    for (const TCasoTag& Caso : Casos) {
        TImpressoraMarcadores I;
        if (Caso.Preparar)
            Caso.Preparar(I.Impressora);
        EXPECT_EQ(I.Decodificar(Caso.Entrada), Caso.Esperado) << Caso.Nome;
    }
}

// Tags change printer state, not just output. Condensed mode switches Colunas to 64, "</ad>" sets
// right alignment and "<mp>" turns on page mode.
TEST(MarcacaoCupom, EstadoQueAsTagsMudam)
{
    using enum TDIDuPosTipoFonte;
    TImpressoraMarcadores I;
    I.Decodificar("</fb><n><c></ad><mp>");
    EXPECT_TRUE(I.Impressora.FonteStatus().Contem(ftNegrito));
    EXPECT_TRUE(I.Impressora.FonteStatus().Contem(ftCondensado));
    EXPECT_EQ(I.Impressora.Alinhamento(), TDIDuPosTipoAlinhamento::alDireita);
    EXPECT_TRUE(I.Impressora.ModoPagina());
    EXPECT_EQ(I.Impressora.Colunas(), 64);

    // "</zera>" limpa as fontes mas mantém a fonte B, e marca a impressora inicializada.
    I.Decodificar("</zera></mp>");
    EXPECT_EQ(I.Impressora.FonteStatus(), (TDIDuPosFonte{ftNormal, ftFonteB}));
    EXPECT_TRUE(I.Impressora.Inicializada());
    EXPECT_FALSE(I.Impressora.ModoPagina());
    // "</reset>" clears Inicializada even after "</zera>" set it.
    I.Decodificar("<e></reset>");
    EXPECT_FALSE(I.Impressora.Inicializada());
    // Unlike "</zera>", "</fn>" drops every font, including the font B kept above.
    I.Decodificar("<e></fn>");
    EXPECT_EQ(I.Impressora.FonteStatus(), TDIDuPosFonte{ftNormal});
}

// With TraduzirTags off, input passes through untouched. With IgnorarTags on, font tags are
// stripped, but inside an alignment block the inner tags stay literal and the block itself
// disappears. Unknown tags stay in both modes.
TEST(MarcacaoCupom, TraduzirTagsEIgnorarTags)
{
    TImpressoraMarcadores I;
    I.Impressora.SetTraduzirTags(false);
    EXPECT_EQ(I.Decodificar("<n>a</n><ce>b</ce>"), "<n>a</n><ce>b</ce>");

    I.Impressora.SetTraduzirTags(true);
    I.Impressora.SetIgnorarTags(true);
    EXPECT_EQ(I.Decodificar("<n>palavra</n>"), "palavra");
    EXPECT_EQ(I.Decodificar("<ce><n>palavra</n></ce>"), "<n>palavra</n>");
    EXPECT_EQ(I.Decodificar("<xyz>a"), "<xyz>a");
}

// OnAdicionarBlocoResposta receives only top-level pieces: text runs, each translated single tag,
// and each finished block. Tags nested in a block are not reported separately. The centred block
// holds "[N]c", so 48 - 4 = 44 spaces split 22 + 22.
TEST(MarcacaoCupom, BlocosRespondidosAoDialetoSoNoNivelExterno)
{
    TImpressoraMarcadores I;
    QList<QByteArray> Pedacos;
    I.Impressora.TagProcessor().OnAdicionarBlocoResposta = [&Pedacos](const QByteArray& P) {
        Pedacos << P;
    };
    I.Decodificar("a<n>b<ce><n>c</ce>d");
    // O conteúdo do bloco já traz os bytes do negrito, que contam no preenchimento.
    const QByteArray Centro = Espacos(22) + "[N]c" + Espacos(22);
    EXPECT_EQ(Pedacos, (QList<QByteArray>{"a", "[N]", "b", Centro, "d"}));
}

// AjustarCodBarras cleans per symbology, and the tag name is matched without regard to case.
// Fixed-length codes keep digits and then left-pad with zeros or keep the first digits: UPC-A to
// 11, EAN-13 to 12, EAN-8 to 7. "<inter>" pads to an even length. code39 and codabar drop
// characters outside their sets. code128 and qrcode pass unchanged, and "<code128b>" is cut to
// 255.
TEST(MarcacaoCupom, AjustarCodBarras)
{
    const struct
    {
        const char* Tag;
        QByteArray Entrada;
        QByteArray Esperado;
    } Casos[] = {
        {"<upca>", "12-34", "00000001234"},
        {"<upca>", "123456789012345", "12345678901"},
        {"<upce>", "a1b2", "12"},
        {"<ean13>", "123456-", "000000123456"},
        {"<ean13>", "78912345678901", "789123456789"},
        {"<ean8>", "12", "0000012"},
        {"<EAN8>", "123456789", "1234567"},
        {"<code128c>", "12.34", "1234"},
        {"<code39>", "Ab C$%*+-./9z", "A C$%*+-./9"},
        {"<code93>",
         "a\xC3\xA7"
         "b",
         "ab"},
        {"<inter>", "123", "0123"},
        {"<inter>", "1234", "1234"},
        {"<std>", "1a2", "12"},
        {"<code11>", "1-2", "12"},
        {"<msi>", "x9", "9"},
        {"<codabar>", "A1$+-./:9dEe", "A1$+-./:9d"},
        {"<code128>", "ação", "ação"},
        {"<qrcode>", "<a&b>", "<a&b>"},
        {"<code128b>", QByteArray(300, '7'), QByteArray(255, '7')},
    };
    for (const auto& Caso : Casos)
        EXPECT_EQ(TDIDuPosPrinter::AjustarCodBarras(Caso.Entrada, QString::fromLatin1(Caso.Tag)),
                  Caso.Esperado)
            << Caso.Tag << " " << Caso.Entrada.constData();
}

TEST(MarcacaoCupom, RetornarTagsDaAs78TagsEmOrdem)
{
    const QStringList Esperadas = {"<e>",
                                   "</e>",
                                   "<a>",
                                   "</a>",
                                   "<n>",
                                   "</n>",
                                   "<s>",
                                   "</s>",
                                   "<c>",
                                   "</c>",
                                   "<i>",
                                   "</i>",
                                   "</fn>",
                                   "</fa>",
                                   "</fb>",
                                   "<in>",
                                   "</in>",
                                   "</ae>",
                                   "</ce>",
                                   "</ad>",
                                   "</linha_simples>",
                                   "</linha_dupla>",
                                   "</pular_linhas>",
                                   "</logo>",
                                   "</corte>",
                                   "</corte_parcial>",
                                   "</corte_total>",
                                   "</abre_gaveta>",
                                   "</beep>",
                                   "</zera>",
                                   "</lf>",
                                   "</cr>",
                                   "</reset>",
                                   "<ad>",
                                   "<ae>",
                                   "<ce>",
                                   "<ean8>",
                                   "<ean13>",
                                   "<std>",
                                   "<inter>",
                                   "<code11>",
                                   "<code39>",
                                   "<code93>",
                                   "<code128>",
                                   "<upca>",
                                   "<upce>",
                                   "<codabar>",
                                   "<msi>",
                                   "<code128a>",
                                   "<code128b>",
                                   "<code128c>",
                                   "<qrcode>",
                                   "<abre_gaveta>",
                                   "<barra_mostrar>",
                                   "<barra_largura>",
                                   "<barra_altura>",
                                   "<qrcode>",
                                   "<qrcode_tipo>",
                                   "<qrcode_largura>",
                                   "<qrcode_error>",
                                   "<bmp>",
                                   "<mp>",
                                   "</mp>",
                                   "</mp_imprimir>",
                                   "<mp_direcao>",
                                   "<mp_esquerda>",
                                   "<mp_topo>",
                                   "<mp_largura>",
                                   "<mp_altura>",
                                   "<mp_espaco>",
                                   "</mp_configurar>",
                                   "<mp_pos>",
                                   "<logo_imprimir>",
                                   "<logo_kc1>",
                                   "<logo_kc2>",
                                   "<logo_fatorx>",
                                   "<logo_fatory>",
                                   "<ignorar_tags>"};
    // Guards the literal list itself before it is compared.
    ASSERT_EQ(Esperadas.size(), 78);
    TDIDuPosPrinter Impressora;
    QStringList Tags;
    // With false, only the names come back, in registration order; "<qrcode>" appears twice, at
    // indexes 51 and 56.
    Impressora.RetornarTags(Tags, false);
    EXPECT_EQ(Tags, Esperadas);

    // With true, each name gets " - " and its description appended, in the same order.
    Impressora.RetornarTags(Tags, true);
    ASSERT_EQ(Tags.size(), 78);
    EXPECT_EQ(Tags[0], "<e> - Liga Expandido");
    EXPECT_EQ(Tags[24], "</corte> - Efetua Corte, conforme configuração de \"TipoCorte\"");
    EXPECT_EQ(Tags[33], "<ad> - Bloco - Texto Alinhado a Direita");
    EXPECT_EQ(Tags[61], "<mp> - Liga Modo de Impressão em Página (em memória)");
    EXPECT_EQ(Tags[77], "<ignorar_tags> - Bloco - Ignora todas as Tags contidas no Bloco");

    const TDIDuTags& Registradas = Impressora.TagProcessor().Tags();
    // Sequencia is the 1-based registration index, so index 56 holds 57. AcharTag ignores case and
    // returns the first "<qrcode>", index 51, whose Sequencia is 52.
    EXPECT_EQ(Registradas[56].Sequencia, 57);
    EXPECT_EQ(Registradas.AcharTag("<QRCODE>")->Sequencia, 52);
}

// SetNome trims, lower-cases and adds a missing "<" or ">", and Tamanho is the length of the
// normalized name: "  N " becomes "<n>", of size 3.
TEST(MarcacaoCupom, NomeDaTagNormalizado)
{
    const struct
    {
        QString Entrada;
        QString Esperado;
    } Casos[] = {{"  N ", "<n>"}, {"<CE", "<ce>"}, {"/fim>", "</fim>"}, {"<ok>", "<ok>"}};
    for (const auto& Caso : Casos) {
        TDIDuTag Tag;
        Tag.SetNome(Caso.Entrada);
        EXPECT_EQ(Tag.Nome(), Caso.Esperado);
        EXPECT_EQ(Tag.Tamanho(), Caso.Esperado.size());
    }
}
