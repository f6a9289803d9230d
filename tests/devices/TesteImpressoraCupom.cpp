// A impressora de cupom: Imprimir byte a byte numa porta de arquivo, buffer, colunas e alturas.
#include "tests/devices/DialetoMarcadores.h"
#include "tests/devices/ImpressoraEmArquivo.h"
#include "tests/support/Amostras.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"

#include "devices/impressora/TDIDuPosPrinter.h"
#include "devices/portas/TDIDuDevice.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Tests drive TDIDuPosPrinter in two ways: through the TImpressoraEmArquivo fixture, which writes
// to a file port, records each send in Envios and reads the file back with Arquivo(); or as a bare
// printer on port "NULL", catching bytes in OnEnviarStringDevice with Tratado set true. In the
// fixture tests, the first send after activation, reset or port close is expected to start with
// Inicializa850, unless the text itself initializes through "</zera>". The tests cover buffering,
// line breaks, code pages, columns per dialect and font, page-mode heights, model and port errors,
// logging, positioned device output and swapping an external model.
const QByteArray Inicializa850 = QByteArray::fromHex("1b321b7402"); // ESC 2, ESC t 2

// Fixture whose inherited members Impressora, Envios, Arquivo() and Caminho() are used unqualified
// by every TEST_F below.
class ImpressoraCupom : public ::testing::Test, protected TImpressoraEmArquivo
{
};

} // namespace

// Buffered lines are joined with "\n" and placed before the next Imprimir text in a single send.
// Only that first send carries the initialization. Passing true as the second argument appends
// "\n", so "Y" goes out as "Y\n".
TEST_F(ImpressoraCupom, JuntaOBufferEInicializaUmaVez)
{
    Impressora.Ativar();
    Impressora.Buffer().Add("L1");
    Impressora.Buffer().Add("L2");
    Impressora.Imprimir("X");
    // Imprimir consumes the buffer, so it is empty after the send.
    EXPECT_EQ(Impressora.Buffer().Count(), 0);
    Impressora.Imprimir("Y", true);
    EXPECT_EQ(Envios, (QList<QByteArray>{Inicializa850 + "L1\nL2X", "Y\n"}));
    // The file holds both sends concatenated in order.
    EXPECT_EQ(Arquivo(), Inicializa850 + "L1\nL2XY\n");
}

// "\r\n", a lone "\r" and "\n" each become one "\n". Only the explicit "</cr>" tag puts a carriage
// return in the output.
TEST_F(ImpressoraCupom, QuebrasDeLinhaViramLFEAsDoCrSobrevivem)
{
    Impressora.Ativar();
    Impressora.Imprimir("a\r\nb\rc\nd</cr>e");
    EXPECT_EQ(Arquivo(), Inicializa850 + "a\nb\nc\nd\re");
}

// A raw reset sent through ImprimirCmd does not mark the printer initialized. "</zera>" inside the
// text does: it emits the reset and then the initialization, so the prefix lands after "\x1b@" in
// that same send, and "y" gets no prefix.
TEST_F(ImpressoraCupom, ResetSozinhoNaoLevaAInicializacao)
{
    Impressora.Ativar();
    Impressora.ImprimirCmd(QByteArray::fromHex("1b40"));
    EXPECT_FALSE(Impressora.Inicializada());
    Impressora.Imprimir("</zera>x");
    EXPECT_TRUE(Impressora.Inicializada());
    Impressora.Imprimir("y");
    // O texto que já traz a inicialização (pelo "</zera>") não a recebe de novo na frente.
    EXPECT_EQ(Envios,
              (QList<QByteArray>{QByteArray::fromHex("1b40"), "\x1b@" + Inicializa850 + "x", "y"}));

    // Reset clears the flag, so "z" is prefixed again.
    Impressora.Reset();
    EXPECT_FALSE(Impressora.Inicializada());
    Impressora.Imprimir("z");
    EXPECT_EQ(Envios.last(), Inicializa850 + "z");
}

// With 2 copies, the tag is translated once and the same translated bytes are sent per copy.
// Translations are counted from log lines. Only the first copy gets the prefix; 0 copies sends
// nothing.
TEST_F(ImpressoraCupom, CopiasTraduzidasUmaVez)
{
    int Traducoes = 0;
    // The bool out-parameter of OnGravarLog is left untouched, so logging goes on as usual.
    Impressora.OnGravarLog = [&Traducoes](const QString& Linha, bool&) {
        if (Linha.startsWith("TraduzirTag(<n>)"))
            ++Traducoes;
    };
    Impressora.Ativar();
    Impressora.Imprimir("<n>A</n>", true, true, true, 2);
    EXPECT_EQ(Traducoes, 1);
    const QByteArray Texto =
        QByteArray::fromHex("1b2108") + "A" + QByteArray::fromHex("1b2100") + "\n";
    EXPECT_EQ(Envios, (QList<QByteArray>{Inicializa850 + Texto, Texto}));
    Impressora.Imprimir("nada", false, true, true, 0);
    EXPECT_EQ(Envios.size(), 2);
}

// Each code page encodes its text through its own table, and characters the table lacks come out
// as "?". pcNone reduces the text to plain ASCII, and ESC, tab and the euro sign each end up as a
// space.
TEST_F(ImpressoraCupom, PaginasDeCodigoPelasTabelasPublicadas)
{
    using enum TDIDuPosPaginaCodigo;
    const struct
    {
        TDIDuPosPaginaCodigo Pagina;
        QString Texto;
        QByteArray Esperado;
    } Casos[] = {
        {pc437, "Çüé£ã€", QByteArray::fromHex("808182") + "\x9c??"},
        {pc850, "ãõÃÕçÇáÁêÊú", QByteArray::fromHex("c6e4c7e58780a0b588d2a3")},
        {pc852, "ąŁčřãß", QByteArray::fromHex("a59d9ffd") + "?" + QByteArray::fromHex("e1")},
        {pc860, "ãõÃÕÊÁÀç", QByteArray::fromHex("84948e9989869187")},
        {pc1252, "€ãÇ“Ω", QByteArray::fromHex("80e3c793") + "?"},
        {pcUTF8, "ãΩ", QByteArray::fromHex("c3a3cea9")},
        {pcNone, "Ação É ÑøÞß÷ý\x1b\tz€", "Acao E N0bB/y  z "},
    };
    for (const auto& Caso : Casos) {
        // Each case uses a fresh printer, so the code page and init state never carry over. The
        // default model sends no initialization bytes here, so Enviado = B holds only the encoded
        // text.
        TDIDuPosPrinter P;
        QByteArray Enviado;
        P.OnEnviarStringDevice = [&Enviado](const QByteArray& B, bool& Tratado) {
            Enviado = B;
            Tratado = true;
        };
        P.SetPorta("NULL");
        P.SetPaginaDeCodigo(Caso.Pagina);
        P.Ativar();
        P.Imprimir(Caso.Texto);
        // The page is streamed as an int so a failure names its case.
        EXPECT_EQ(Enviado, Caso.Esperado) << int(Caso.Pagina);
    }
}

// Without ControlePorta, Imprimir on an inactive printer throws "Não está Ativo". Even so, the
// buffer is cleared and nothing reaches the port.
TEST_F(ImpressoraCupom, SemControlePortaPrecisaEstarAtiva)
{
    Impressora.Buffer().Add("linha");
    EXPECT_EQ(MensagemDeErro([this] { Impressora.Imprimir("x"); }), "Não está Ativo");
    EXPECT_EQ(Impressora.Buffer().Count(), 0);
    EXPECT_TRUE(Envios.isEmpty());
}

// With ControlePorta, Imprimir activates the printer itself and closes the device port after each
// send, while the printer stays Ativo. Closing the file port clears Inicializada, so each send
// carries its own prefix.
TEST_F(ImpressoraCupom, ControlePortaAtivaEFechaAPortaACadaEnvio)
{
    Impressora.SetControlePorta(true);
    Impressora.Imprimir("a");
    EXPECT_TRUE(Impressora.Ativo());
    EXPECT_FALSE(Impressora.Device().Ativo());
    // Porta de arquivo fechada: a próxima impressão volta a inicializar.
    EXPECT_FALSE(Impressora.Inicializada());
    Impressora.Imprimir("b");
    EXPECT_EQ(Envios, (QList<QByteArray>{Inicializa850 + "a", Inicializa850 + "b"}));
}

// With a limit of 3, three added lines send nothing. The fourth Add makes the count exceed the
// limit, which prints the whole buffer as one send and empties it.
TEST_F(ImpressoraCupom, LinhasBufferImprimeAoPassarDoLimite)
{
    Impressora.Ativar();
    Impressora.SetLinhasBuffer(3);
    for (const char* Linha : {"1", "2", "3"})
        Impressora.Buffer().Add(Linha);
    EXPECT_TRUE(Envios.isEmpty());
    Impressora.Buffer().Add("4");
    EXPECT_EQ(Impressora.Buffer().Count(), 0);
    EXPECT_EQ(Envios, QList<QByteArray>{Inicializa850 + "1\n2\n3\n4"});
}

// PularLinhas(0) falls back to LinhasEntreCupons. At 0 it sends nothing; at 2 it sends two " \n"
// lines with the prefix, and PularLinhas(1) sends one. Once initialized, the drawer and cut
// commands go out bare. CortarPapel(true) yields different bytes than the "</corte_total>" at the
// end of ReciboCompletoNoArquivo.
TEST_F(ImpressoraCupom, ComandosSimples)
{
    Impressora.Ativar();
    Impressora.SetLinhasEntreCupons(0);
    Impressora.PularLinhas(0);
    EXPECT_TRUE(Envios.isEmpty());
    Impressora.SetLinhasEntreCupons(2);
    Impressora.PularLinhas(0);
    Impressora.PularLinhas(1);
    Impressora.AbrirGaveta(2);
    Impressora.CortarPapel(true);
    EXPECT_EQ(Envios,
              (QList<QByteArray>{Inicializa850 + " \n \n", " \n", QByteArray::fromHex("1b700132c8"),
                                 QByteArray::fromHex("1d5601")}));
}

// A whole receipt goes through the buffer; GravarAmostra keeps the bytes as a sample file. The
// leading "</zera>" puts the reset ahead of the initialization, followed by the bytes of "<c>".
TEST_F(ImpressoraCupom, ReciboCompletoNoArquivo)
{
    Impressora.SetLinhasEntreCupons(3);
    Impressora.Ativar();
    Impressora.Buffer().Add("</zera><c>Orvi - Cupom de teste</c>");
    Impressora.Buffer().Add("</ce><n>LOJA EXEMPLO</n>");
    Impressora.Buffer().Add("</ae></linha_simples>");
    Impressora.Buffer().Add("<ad>Total R$ 12,50</ad>");
    Impressora.Buffer().Add("</corte_total></zera>");
    Impressora.Imprimir();
    const QByteArray Bytes = Arquivo();
    GravarAmostra("impressora_recibo_completo.escpos", Bytes);
    EXPECT_TRUE(Bytes.startsWith("\x1b@" + Inicializa850 + QByteArray::fromHex("1b2101")));
    // "</linha_simples>" fills the 48 normal-font columns with dashes.
    EXPECT_TRUE(Bytes.contains(QByteArray(48, '-')));
    // Right alignment in 48 columns: "Total R$ 12,50" has 14 characters, so 48 - 14 = 34 spaces of
    // padding.
    EXPECT_TRUE(Bytes.contains(QByteArray(34, ' ') + "Total R$ 12,50"));
    // "</corte_total>" first feeds the three LinhasEntreCupons lines and then cuts; the closing
    // "</zera>" resends the reset and initialization.
    EXPECT_TRUE(
        Bytes.endsWith(" \n \n \n" + QByteArray::fromHex("1d5600") + "\x1b@" + Inicializa850));
}

// The default text model reports 48 columns for every font. EscPosEpson uses 64 condensed and 24
// expanded. Colunas follows the font state set by decoded tags, and closing both fonts returns it
// to 48. SetColunasFonteNormal(42) rescales the others: 42 * 64 / 48 = 56 and 42 / 2 = 21.
TEST(ImpressoraCupomSemPorta, ColunasPorDialetoEFonte)
{
    TDIDuPosPrinter Impressora;
    EXPECT_EQ(Impressora.ColunasFonteCondensada(), 48);
    EXPECT_EQ(Impressora.ColunasFonteExpandida(), 48);
    Impressora.SetModelo(TDIDuPosPrinterModelo::ppEscPosEpson);
    EXPECT_EQ(Impressora.ColunasFonteCondensada(), 64);
    EXPECT_EQ(Impressora.ColunasFonteExpandida(), 24);
    Impressora.TagProcessor().DecodificarTagsFormatacao("<e>");
    EXPECT_EQ(Impressora.Colunas(), 24);
    Impressora.TagProcessor().DecodificarTagsFormatacao("<c>");
    EXPECT_EQ(Impressora.Colunas(), 64);
    Impressora.TagProcessor().DecodificarTagsFormatacao("</c></e>");
    EXPECT_EQ(Impressora.Colunas(), 48);
    Impressora.SetColunasFonteNormal(42);
    EXPECT_EQ(Impressora.ColunasFonteCondensada(), 56);
    EXPECT_EQ(Impressora.ColunasFonteExpandida(), 21);
}

// QR heights rise by 32 per band of text length: 0 to 19 gives 248, 20 to 37 gives 280, 38 gives
// 312, and 528 to 599 gives 696. 600 characters throw "QRCode muito grande".
TEST(ImpressoraCupomSemPorta, AlturasDoModoPagina)
{
    TDIDuPosPrinter Impressora;
    const struct
    {
        int Tamanho;
        int Altura;
    } Casos[] = {{0, 248},  {19, 248},  {20, 280},  {37, 280},
                 {38, 312}, {527, 664}, {528, 696}, {599, 696}};
    for (const auto& Caso : Casos)
        EXPECT_EQ(Impressora.CalcularAlturaQRCodeAlfaNumM(QString(Caso.Tamanho, u'A')), Caso.Altura)
            << Caso.Tamanho;
    EXPECT_EQ(MensagemDeErro([&] { Impressora.CalcularAlturaQRCodeAlfaNumM(QString(600, u'A')); }),
              "QRCode muito grande");

    // With default spacing, 3 text lines take 186. After SetEspacoEntreLinhas(30), 3 lines take
    // 96, and a height of 96 maps back to 3 lines.
    EXPECT_EQ(Impressora.CalcularAlturaTexto(3), 186);
    EXPECT_EQ(Impressora.CalcularLinhasAltura(10), 5);
    Impressora.SetEspacoEntreLinhas(30);
    EXPECT_EQ(Impressora.CalcularAlturaTexto(3), 96);
    EXPECT_EQ(Impressora.CalcularLinhasAltura(96), 3);
    // The region comes back as tags, not bytes. The direction is written as 2, height comes before
    // width, and the current line spacing is included.
    EXPECT_EQ(Impressora.ConfigurarRegiaoModoPagina(10, 20, 300, 500,
                                                    TDIDuPosDirecao::dirDireitaParaEsquerda),
              "<mp_direcao>2</mp_direcao><mp_esquerda>10</mp_esquerda><mp_topo>20</mp_topo>"
              "<mp_altura>300</mp_altura><mp_largura>500</mp_largura><mp_espaco>30</mp_espaco>"
              "</mp_configurar>");
}

// Each failed SetModelo throws and leaves the model at Texto. On Ativar, a "DLL:" port and an
// unknown port fail with different messages, and the printer stays inactive after both.
TEST(ImpressoraCupomSemPorta, ModelosEErros)
{
    TDIDuPosPrinter Impressora;
    EXPECT_EQ(MensagemDeErro([&] { Impressora.SetModelo(TDIDuPosPrinterModelo::ppExterno); }),
              "Nenhum Modelo Externo atribuído");
    EXPECT_EQ(Impressora.Modelo(), TDIDuPosPrinterModelo::ppTexto);
    EXPECT_EQ(MensagemDeErro([&] { Impressora.SetModelo(TDIDuPosPrinterModelo::ppEscBematech); }),
              "Modelo de impressora ppEscBematech não disponível nesta versão");
    EXPECT_EQ(Impressora.Modelo(), TDIDuPosPrinterModelo::ppTexto);
    EXPECT_EQ(Impressora.PosPrinter()->ModeloStr, "Texto");

    Impressora.SetPorta("DLL:Elgin");
    EXPECT_EQ(MensagemDeErro([&] { Impressora.Ativar(); }),
              "Porta: DLL:Elgin usa biblioteca do fabricante, não disponível nesta versão");
    EXPECT_FALSE(Impressora.Ativo());

    Impressora.SetPorta("XYZ");
    EXPECT_EQ(MensagemDeErro([&] { Impressora.Ativar(); }), "Porta não definida");
    EXPECT_FALSE(Impressora.Ativo());
}

// The Texto dialect drops every tag that has no plain-text form, such as fonts, cut and drawer. It
// still aligns: "B" is centred in 48 columns as 23 + 1 + 24. EAN-13 data is zero-padded to 12
// digits, and QR data is printed as plain text.
TEST(ImpressoraCupomSemPorta, DialetoTextoImprimeSoTexto)
{
    TDIDuPosPrinter Impressora;
    QByteArray Enviado;
    Impressora.OnEnviarStringDevice = [&Enviado](const QByteArray& B, bool& Tratado) {
        Enviado += B;
        Tratado = true;
    };
    Impressora.SetPorta("NULL");
    Impressora.Ativar();
    Impressora.Imprimir("</zera><n>A</n><ce>B</ce><ean13>789</ean13><qrcode>Q</qrcode>"
                        "</corte_total></abre_gaveta>");
    EXPECT_EQ(Enviado, "A" + QByteArray(23, ' ') + "B" + QByteArray(24, ' ') + "000000000789Q");
    EXPECT_EQ(Impressora.PosPrinter()->ComandoPuloLinhas(3), " \n \n \n");
}

// ImprimirTags prints the tag list with descriptions inside an "<ignorar_tags>" block, so the tags
// appear literally.
TEST(ImpressoraCupomSemPorta, ImprimirTagsListaOVocabulario)
{
    TDIDuPosPrinter Impressora;
    QByteArray Enviado;
    Impressora.OnEnviarStringDevice = [&Enviado](const QByteArray& B, bool& Tratado) {
        Enviado += B;
        Tratado = true;
    };
    Impressora.SetModelo(TDIDuPosPrinterModelo::ppEscPosEpson);
    Impressora.SetPorta("NULL");
    Impressora.Ativar();
    Impressora.ImprimirTags();
    // As tags saem como texto (no bloco "<ignorar_tags>"), com o corte no fim.
    EXPECT_TRUE(Enviado.contains("\n<e> - Liga Expandido\n"));
    EXPECT_TRUE(
        Enviado.contains("<ignorar_tags> - Bloco - Ignora todas as Tags contidas no Bloco"));
    EXPECT_TRUE(Enviado.endsWith(QByteArray::fromHex("1d5600")));
}

// ImprimirCmd first flushes the pending buffer, prefixed and with the bytes of "<n>", and then
// sends the command. Zerar sends the reset and the initialization as two separate sends, restores
// the normal font and marks the printer initialized.
TEST_F(ImpressoraCupom, ImprimirCmdEsvaziaOBufferAntesEZerarReinicializa)
{
    Impressora.Ativar();
    Impressora.Buffer().Add("<n>pendente");
    Impressora.ImprimirCmd("\x1b@");
    Impressora.Zerar();
    EXPECT_EQ(Impressora.FonteStatus(), TDIDuPosFonte{TDIDuPosTipoFonte::ftNormal});
    EXPECT_TRUE(Impressora.Inicializada());
    EXPECT_EQ(Envios, (QList<QByteArray>{Inicializa850 + QByteArray::fromHex("1b2108") + "pendente",
                                         "\x1b@", "\x1b@", Inicializa850}));
}

// Changing the model deactivates both the printer and its device, even when the printer was
// active.
TEST_F(ImpressoraCupom, TrocarOModeloDesativa)
{
    Impressora.Ativar();
    ASSERT_TRUE(Impressora.Device().Ativo());
    Impressora.SetModelo(TDIDuPosPrinterModelo::ppTexto);
    EXPECT_FALSE(Impressora.Ativo());
    EXPECT_FALSE(Impressora.Device().Ativo());
    EXPECT_EQ(Impressora.PosPrinter()->ModeloStr, "Texto");
}

// SetArqLOG writes a log whose lines end in "\r\n". Activation writes a header with the model and
// port type. Each tag translation is logged with a timestamp, and sent bytes show control
// characters by name in brackets.
TEST_F(ImpressoraCupom, LogEmArquivo)
{
    const QString Log = Caminho("impressora.log");
    Impressora.SetArqLOG(Log);
    Impressora.Ativar();
    Impressora.Imprimir("<n>A");
    QFile Arquivo(Log);
    ASSERT_TRUE(Arquivo.open(QIODevice::ReadOnly));
    const QString Texto = QString::fromUtf8(Arquivo.readAll());
    EXPECT_TRUE(Texto.contains("\r\nATIVAR - ")) << Texto.toStdString();
    EXPECT_TRUE(Texto.contains("  - Modelo.: EscPosEpson\r\n"));
    EXPECT_TRUE(Texto.contains("  - Tipo...: File\r\n"));
    EXPECT_TRUE(
        Texto.contains(QRegularExpression("-- \\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3} - "
                                          "TraduzirTag\\(<n>\\) -> \\[ESC\\]!\\[BS\\]\r\n")));
    EXPECT_TRUE(Texto.contains("EnviarStringDevice([ESC]2[ESC]t[STX][ESC]![BS]A)\r\n"));
}

// ImprimePos pads with spaces up to the column and with "\n" up to the row, adding "\r" after a
// row change. Empty text at (2,6) writes nothing. Row -1 writes only "\f" and drops "nada", which
// restarts at row 0, so (1,0) yields "\n\ry". After "y" the column is 1, so (1,4) pads 3 spaces,
// ending at (1,5).
TEST(DispositivoImprimePos, PosicionaPorLinhaEColuna)
{
    QTemporaryDir Pasta;
    const QString Saida = Pasta.filePath("linha.txt");
    TDIDuDevice Device;
    Device.SetPorta(Saida);
    Device.Ativar();
    Device.ImprimePos(0, 5, "abc");
    Device.ImprimePos(2, 3, "x");
    Device.ImprimePos(2, 6, "");
    Device.ImprimePos(-1, 0, "nada");
    Device.ImprimePos(1, 0, "y");
    Device.ImprimePos(1, 4, "z");
    Device.Desativar();
    QFile Arquivo(Saida);
    ASSERT_TRUE(Arquivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(Arquivo.readAll(), QByteArray("     abc") + "\n\n\r   x" + "\f" + "\n\ry" + "   z");
    EXPECT_EQ(Device.PosImp(), QPoint(1, 5));
}

// The send handler installed after SetModeloExterno is used while the external model is active.
// SetModeloExterno(nullptr) returns to Texto, deactivates the printer and restores the handler
// that was current when the external model was set, so "b" reaches "padrao".
TEST(ImpressoraCupomSemPorta, ModeloExternoDevolveOEnvioPadrao)
{
    TDIDuPosPrinter Impressora;
    QStringList Quem;
    Impressora.OnEnviarStringDevice = [&Quem](const QByteArray&, bool& Tratado) {
        Quem << "padrao";
        Tratado = true;
    };
    TDialetoMarcadores Externo(&Impressora);
    Impressora.SetModeloExterno(&Externo);
    EXPECT_EQ(Impressora.Modelo(), TDIDuPosPrinterModelo::ppExterno);
    EXPECT_EQ(Impressora.PosPrinter(), &Externo);
    Impressora.OnEnviarStringDevice = [&Quem](const QByteArray&, bool& Tratado) {
        Quem << "externo";
        Tratado = true;
    };
    Impressora.SetPorta("NULL");
    Impressora.Ativar();
    Impressora.Imprimir("a");
    Impressora.SetModeloExterno(nullptr);
    EXPECT_EQ(Impressora.Modelo(), TDIDuPosPrinterModelo::ppTexto);
    EXPECT_FALSE(Impressora.Ativo());
    Impressora.Ativar();
    Impressora.Imprimir("b");
    EXPECT_EQ(Quem, (QStringList{"externo", "padrao"}));
}
