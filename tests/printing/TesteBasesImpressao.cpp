// Bases da impressão: formatos, regras de PathPDF e NomeDocumento, construtores de texto,
// cálculos de valores, descrição de pagamentos e a ponte com o gerador de relatórios.
#include "printing/base/FormatacaoDANFE.h"
#include "printing/base/TDFeReportBand.h"
#include "printing/base/TDIDuNFeDANFCEClass.h"

#include "fiscal/nfe/configuracao/TArquivosConfNFe.h"

#include "platform/report/TRelatorio.h"
#include "platform/util/Caminhos.h"

#include "tests/fiscal/nfe/NotaTeste.h"
#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/printing/VinculoDANFETeste.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// In these masks ',' marks thousand grouping, printed as '.', and '.' marks the decimal point,
// printed as ','. The cases show that 2.675 rounds up to 2,68 and that a leading '-' or '+' in the
// mask is printed before the number. An empty mask gives two decimals with grouping, '#' decimal
// places are optional while '0' places are always shown, and -0.001 prints as 0,00 with no sign.
TEST(FormatacaoDANFE, MascarasNumericasSemLocalidade)
{
    const struct
    {
        double Valor;
        const char* Mascara;
        const char* Esperado;
    } Casos[] = {
        {1234.5, ",0.00", "1.234,50"},      {1234567.891, ",0.00", "1.234.567,89"},
        {0.5, ",0.00", "0,50"},             {2.675, ",0.00", "2,68"},
        {-3, ",0.00", "-3,00"},             {1.5, "-,0.00", "-1,50"},
        {1.5, "+,0.00", "+1,50"},           {1234.5, "#,##0.00", "1.234,50"},
        {0.25, "#,##0.00", "0,25"},         {123, "000,000,000", "000.000.123"},
        {1234.5, "", "1.234,50"},           {3.14159, ",0.0000", "3,1416"},
        {7, "0", "7"},                      {2.5, ",0.##", "2,5"},
        {-0.001, ",0.00", "0,00"},
    };
    for (const auto& C : Casos)
        EXPECT_EQ(FormatarMascara(C.Valor, C.Mascara), QString::fromUtf8(C.Esperado))
            << C.Valor << " " << C.Mascara;
    // MascaraCasas builds the mask for n decimals: 0 gives "0" and 3 gives ",0.000".
    EXPECT_EQ(MascaraCasas(0), "0");
    EXPECT_EQ(MascaraCasas(3), ",0.000");
}

TEST(FormatacaoDANFE, ColunasQuebrasEPreenchimentos)
{
    // Espalhar splits on '|' and spreads spaces between the pieces to reach the width. "Troco R$"
    // and "2,00" take 12 characters, so 8 spaces go between them.
    EXPECT_EQ(Espalhar("Troco R$|2,00", 20), "Troco R$        2,00");
    // When the pieces already exceed the width, they get single spaces and the line is cut to 48
    // characters.
    EXPECT_EQ(Espalhar("#|Código|Descrição|Qtde|Un|Valor unit.|Valor total", 48),
              QString::fromUtf8("# Código Descrição Qtde Un Valor unit. Valor tot"));
    EXPECT_EQ(Espalhar("a|b|c", 10), "a   b    c"); // o último separador leva o branco a mais
    // Without a separator, the text is padded on the right.
    EXPECT_EQ(Espalhar("sem separador", 16), "sem separador   ");
    EXPECT_EQ(Espalhar("A|B", 5).size(), 5);
    // QuebrarLinhas breaks at spaces with CR LF and cuts a word longer than the width every 4
    // characters. It keeps existing CR LF, and a width of 0 leaves the text unchanged.
    EXPECT_EQ(QuebrarLinhas("aaa bbb ccc", 7), "aaa bbb\r\nccc");
    EXPECT_EQ(QuebrarLinhas("abcdefghij", 4), "abcd\r\nefgh\r\nij");
    EXPECT_EQ(QuebrarLinhas("um\r\ndois", 10), "um\r\ndois");
    EXPECT_EQ(QuebrarLinhas("igual", 0), "igual");
    // Centralizar pads both sides with the fill character: 10 characters in 20 leave 5 on each
    // side. Text longer than the width is cut.
    EXPECT_EQ(Centralizar(" Pendente ", 20, '='), "===== Pendente =====");
    EXPECT_EQ(Centralizar("longo demais", 5, '='), "longo");
    // PadLeft pads to the width; PadRight cuts longer text to it.
    EXPECT_EQ(PadLeft("1,00", 6), "  1,00");
    EXPECT_EQ(PadRight("abcdef", 3), "abc");
    // FormatarFone drops the space; eleven digits give the area code in parentheses and a
    // five-four split.
    EXPECT_EQ(FormatarFone("(11) 3333-4444"), "(11)3333-4444");
    EXPECT_EQ(FormatarFone("11933334444"), "(11)93333-4444");
    // FormatarCEP pads the number to eight digits, so 1001000 becomes 01001000, and the hyphen
    // goes after the fifth digit.
    EXPECT_EQ(FormatarCEP(1001000), "01001-000");
}

TEST(TDIDuDFeReport, RegrasDeCopiasCasasEFormatos)
{
    // SetNumCopias ignores a negative count and keeps 3, but it accepts 0.
    TDIDuDFeReport R;
    R.SetNumCopias(3);
    R.SetNumCopias(-1);
    EXPECT_EQ(R.NumCopias(), 3);
    R.SetNumCopias(0);
    EXPECT_EQ(R.NumCopias(), 0);
    // Decimal places are clamped: qCom to at most 4, vUnCom to at most 10 and Aliquota to at least
    // 0.
    R.CasasDecimais.SetqCom(7);
    R.CasasDecimais.SetvUnCom(12);
    R.CasasDecimais.SetAliquota(-3);
    EXPECT_EQ(R.CasasDecimais.qCom(), 4);
    EXPECT_EQ(R.CasasDecimais.vUnCom(), 10);
    EXPECT_EQ(R.CasasDecimais.Aliquota(), 0);

    TDIDuDFeReport P;
    // With the default places, a whole quantity shows no decimals unless the second argument
    // forces them, and 2.5 shows as 2,50.
    EXPECT_EQ(P.FormatarQuantidade(3, false), "3");
    EXPECT_EQ(P.FormatarQuantidade(2.5, false), "2,50");
    EXPECT_EQ(P.FormatarQuantidade(3, true), "3,00");
    EXPECT_EQ(P.FormatarQuantidade(-2.5, false), "-2,5");
    EXPECT_EQ(P.FormatarValorUnitario(1234.5), "1.234,50");
    EXPECT_EQ(P.FormatarAliquota(18), "18,00");
    // In mask mode, the masks set here take the place of the decimal-place counts.
    P.CasasDecimais.Formato = TDetFormato::tdetMascara;
    P.CasasDecimais.MaskqCom = ",0.000";
    P.CasasDecimais.MaskvUnCom = "#,##0.0000";
    EXPECT_EQ(P.FormatarQuantidade(1.25, false), "1,250");
    EXPECT_EQ(P.FormatarValorUnitario(1234.5), "1.234,5000");
}

TEST(TDIDuDFeReport, PathPDFENomeDocumento)
{
    // ORVI_DRIVE is set before the report reads PathPDF, so the default folder from CaminhoOrvi is
    // predictable.
    qputenv("ORVI_DRIVE", "/tmp/orvi-drive-teste");
    TDIDuDFeReport R;
    EXPECT_EQ(R.PathPDF(), CaminhoOrvi("Binarios/pdf/"));
    // A full file path is split: the folder goes to PathPDF and the file name to NomeDocumento.
    R.SetPathPDF("/home/loja/Docs/nota.pdf");
    EXPECT_EQ(R.PathPDF(), "/home/loja/Docs/");
    EXPECT_EQ(R.NomeDocumento(), "nota.pdf");
    // A name with no extension gets ".pdf".
    R.SetNomeDocumento("recibo");
    EXPECT_EQ(R.NomeDocumento(), "recibo.pdf");
    // A blank name and an empty path are both ignored, and the earlier values stay.
    R.SetNomeDocumento("   ");
    R.SetPathPDF("");
    EXPECT_EQ(R.NomeDocumento(), "recibo.pdf");
    EXPECT_EQ(R.PathPDF(), "/home/loja/Docs/");
    // A name that includes a folder also moves PathPDF, and the name keeps its own extension.
    R.SetNomeDocumento("/outra/pasta/x.txt");
    EXPECT_EQ(R.PathPDF(), "/outra/pasta/");
    EXPECT_EQ(R.NomeDocumento(), "x.txt");
    // A trailing slash is added to a folder given without one.
    R.SetPathPDF("/sem/barra");
    EXPECT_EQ(R.PathPDF(), "/sem/barra/");
}

namespace
{

/// Uma NFC-e do modelo com três itens para os construtores.
struct TNotaBase
{
    TNFe Nota;
    // Fills the note from the test model with three items, so item indexes 0 to 2 are valid.
    TNotaBase() { NotaTeste::PreencherNFCe(Nota, 3); }
};

} // namespace

// Each listed operation raises an error whose message names the operation and the class. Null
// arguments are passed, and the expected message is still that one.
TEST(TDIDuDFeDANFeReport, OperacaoNaoImplementadaNomeiaOLeiaute)
{
    TDIDuNFeDANFCEClass D;
    TNotaBase N;
    const struct
    {
        const char* Operacao;
        std::function<void()> Acao;
    } Casos[] = {
        {"ImprimirDANFE", [&] { D.ImprimirDANFE(&N.Nota); }},
        {"ImprimirDANFEResumido", [&] { D.ImprimirDANFEResumido(nullptr); }},
        {"ImprimirEVENTOPDF", [&] {
             QBuffer B;
             D.ImprimirEVENTOPDF(B, nullptr);
         }},
        {"ImprimirINUTILIZACAO", [&] { D.ImprimirINUTILIZACAO(nullptr); }},
        {"ImprimirCupomVerde", [&] { D.ImprimirCupomVerde("qr", "msg", nullptr); }},
    };
    // MensagemDeErro runs each action, and the test compares the message it reports.
    for (const auto& C : Casos)
        EXPECT_EQ(MensagemDeErro(C.Acao),
                  QString::fromUtf8(C.Operacao) + QString::fromUtf8(" não implementado em: TDIDuNFeDANFCEClass"));
    // ImprimirDANFECancelado devolve Cancelada a falso mesmo quando falha.
    EXPECT_THROW(D.ImprimirDANFECancelado(&N.Nota), EDIDuNFeException);
    EXPECT_FALSE(D.Cancelada);
}

TEST(TDIDuDFeDANFeReport, ConstrutoresDeTexto)
{
    TDIDuNFeDANFCEClass D;
    TNotaBase N;
    TNFe& Nota = N.Nota;
    // With ImprimeCodigoEan on, the trimmed EAN is printed unless it is "SEM GTIN", in which case
    // the product code is printed. With the flag off, the product code is used.
    D.ImprimeCodigoEan = true;
    EXPECT_EQ(D.ManterCodigo("SEM GTIN", "123"), "123");
    EXPECT_EQ(D.ManterCodigo("  789 ", "123"), "789");
    D.ImprimeCodigoEan = false;
    EXPECT_EQ(D.ManterCodigo("  789 ", "123"), "123");
    // A second quantity of 0 is dropped; otherwise both quantities are joined with CR LF, and the
    // units are trimmed the same way.
    EXPECT_EQ(D.ManterQuantidades(2, 0), "2,00");
    EXPECT_EQ(D.ManterQuantidades(2, 3), "2,00\r\n3,00");
    EXPECT_EQ(D.ManterUnidades(" UN ", " CX "), "UN\r\nCX");
    EXPECT_EQ(D.ManterValoresUnitarios(1.5), "1,50");
    // The trade name is printed only when ImprimeNomeFantasia is on and the trade name is not
    // empty; otherwise the company name is printed.
    EXPECT_EQ(D.ManterNomeImpresso("RAZAO", "FANTASIA"), "RAZAO");
    D.ImprimeNomeFantasia = true;
    EXPECT_EQ(D.ManterNomeImpresso("RAZAO", "FANTASIA"), "FANTASIA");
    EXPECT_EQ(D.ManterNomeImpresso("RAZAO", ""), "RAZAO");

    // The trailing CR LF is removed. A '|' is appended while infCpl or obsCont holds content: it
    // disappears when infCpl is cleared and obsCont is empty, and it comes back once obsCont
    // entries are added.
    Nota.InfAdic.infAdFisco = "Texto\r\n";
    EXPECT_EQ(D.ManterInfAdFisco(Nota), "Texto|"); // a nota de exemplo tem infCpl
    Nota.InfAdic.infCpl.clear();
    EXPECT_EQ(D.ManterInfAdFisco(Nota), "Texto");

    auto& A = Nota.InfAdic.obsCont.New();
    A.xCampo = "A";
    A.xTexto = "1";
    auto& B = Nota.InfAdic.obsCont.New();
    B.xCampo = "B";
    B.xTexto = "2";
    // Each observation is "xCampo: xTexto" followed by '|', and the list ends with a space.
    // Turning ImprimeInfContr off gives an empty string.
    EXPECT_EQ(D.ManterInfContr(Nota), "A: 1|B: 2| ");
    EXPECT_EQ(D.ManterInfAdFisco(Nota), "Texto|");
    D.ImprimeInfContr = false;
    EXPECT_EQ(D.ManterInfContr(Nota), "");
    auto& P1 = Nota.InfAdic.procRef.New();
    P1.nProc = "111";
    P1.indProc = TpcnIndicadorProcesso::ipSEFAZ;
    auto& P2 = Nota.InfAdic.procRef.New();
    P2.nProc = "222";
    P2.indProc = TpcnIndicadorProcesso::ipJusticaFederal;
    // Referenced processes follow the same pattern, with the origin written out in words.
    EXPECT_EQ(D.ManterProcreferenciado(Nota),
              QString::fromUtf8("PROCESSO OU ATO CONCESSÓRIO Nº: 111 - ORIGEM: SEFAZ|"
                                "PROCESSO OU ATO CONCESSÓRIO Nº: 222 - ORIGEM: JUSTIÇA FEDERAL| "));

    auto& Prod = Nota.Det.Items(0).Prod;
    Prod.xPed = "P1";
    Prod.nItemPed = "3";
    D.ImprimeXPedNItemPed = true;
    D.QuebraLinhaEmDetalhamentos = false;
    // With QuebraLinhaEmDetalhamentos off, details are joined with " - ", and each '|' in
    // infAdProd becomes " - " as well. With it on, each part starts on a new CR LF line.
    EXPECT_EQ(D.ManterXPedNItemPed(Nota, 0), " - N.Pedido = P1  N.Item = 3");
    Nota.Det.Items(0).infAdProd = "linha1|linha2";
    EXPECT_EQ(D.ManterinfAdProd(Nota, 0), " - linha1 - linha2");
    // ManterXProd joins the product name, the additional information and the order data, in that
    // order. An index past the three items gives an empty string.
    EXPECT_EQ(D.ManterXProd(Nota, 0),
              Prod.xProd + " - linha1 - linha2 - N.Pedido = P1  N.Item = 3");
    EXPECT_EQ(D.ManterXProd(Nota, 9), "");
    D.QuebraLinhaEmDetalhamentos = true;
    EXPECT_EQ(D.ManterinfAdProd(Nota, 0), "\r\nlinha1\r\nlinha2");

    // TrataDocumento labels 11 digits as CPF and 14 digits as CNPJ, each with its mask; empty
    // input gives empty output.
    EXPECT_EQ(D.TrataDocumento("12345678909"), " CPF: 123.456.789-09");
    EXPECT_EQ(D.TrataDocumento("11222333000181"), " CNPJ: 11.222.333/0001-81");
    EXPECT_EQ(D.TrataDocumento(""), "");
    // ManterVprod subtracts the discount only when ImprimeTotalLiquido is on: 10 - 1 = 9.
    EXPECT_EQ(D.ManterVprod(10, 1), "10,00");
    D.ImprimeTotalLiquido = true;
    EXPECT_EQ(D.ManterVprod(10, 1), "9,00");
    // The item tax total prints as zero unless ExibeTotalTributosItem is on.
    EXPECT_EQ(D.ManterdvTotTrib(3.5), "0,00");
    D.ExibeTotalTributosItem = true;
    EXPECT_EQ(D.ManterdvTotTrib(3.5), "3,50");
    // Simples Nacional prints the CSOSN and the normal regime prints the CST. A Simples item with
    // CSOSN 500 prints its CST, 61.
    EXPECT_EQ(D.ManterCst(TpcnCRT::crtSimplesNacional, TpcnCSOSNIcms::csosn102, TpcnCSTIcms::cst00), "102");
    EXPECT_EQ(D.ManterCst(TpcnCRT::crtRegimeNormal, TpcnCSOSNIcms::csosn102, TpcnCSTIcms::cst00), "00");
    EXPECT_EQ(D.ManterCst(TpcnCRT::crtSimplesNacional, TpcnCSOSNIcms::csosn500, TpcnCSTIcms::cst61), "61");
}

TEST(TDIDuDFeDANFeReport, CalculosDeValoresEQuebraDoComponente)
{
    TDIDuNFeDANFCEClass D;
    TNotaBase N;
    // Item 0 gets freight 2, insurance 1, discount 3, other costs 4 and exempted ICMS 5. The note
    // totals carry the same discount and exempted ICMS.
    auto& Item = N.Nota.Det.Items(0);
    Item.Prod.vFrete = Currency(2);
    Item.Prod.vSeg = Currency(1);
    Item.Prod.vDesc = Currency(3);
    Item.Prod.vOutro = Currency(4);
    Item.Imposto.ICMS.vICMSDeson = Currency(5);
    N.Nota.Total.ICMSTot.vDesc = Currency(3);
    N.Nota.Total.ICMSTot.vICMSDeson = Currency(5);
    const struct
    {
        TValorLiquidoFlag Flags;
        double Esperado;
    } Casos[] = {{TVLFrete, 13}, {TVLSeguros, 13}, {TVLDesconto, 7}, {TVLOutros, 14},
                 {TodosValorLiquido, 14}, {0, 10}};
    // Each flag chooses which item values join the product value, which is 10 as the zero-flag
    // case shows. All flags together give 10 + 2 + 1 - 3 + 4 = 14.
    for (const auto& C : Casos)
        EXPECT_DOUBLE_EQ(D.CalcularValorLiquidoItem(N.Nota, 0, C.Flags), C.Esperado) << C.Flags;
    // Out-of-range item indexes such as 7 or -1 give 0 instead of failing.
    EXPECT_DOUBLE_EQ(D.CalcularValorLiquidoItem(N.Nota, 7), 0);
    EXPECT_DOUBLE_EQ(D.CalcularValorDescontoItem(N.Nota, 0), 3);
    EXPECT_DOUBLE_EQ(D.CalcularValorDescontoItem(N.Nota, -1), 0);
    EXPECT_DOUBLE_EQ(D.CalcularValorDescontoTotal(N.Nota), 3);
    // With exempted ICMS shown as discount, the item discount becomes 3 + 5 = 8. The net with only
    // the discount flag is then 10 - 8 = 2, and the note's total discount is 8.
    D.ExibeICMSDesoneradoComoDesconto = true;
    EXPECT_DOUBLE_EQ(D.CalcularValorLiquidoItem(N.Nota, 0, TVLDesconto), 2);
    EXPECT_DOUBLE_EQ(D.CalcularValorDescontoItem(N.Nota, 0), 8);
    EXPECT_DOUBLE_EQ(D.CalcularValorDescontoTotal(N.Nota), 8);

    // Without a bound component the line-break character is '|'; once a component is bound, it
    // comes from that component's web-service setting.
    EXPECT_EQ(D.CaractereQuebraDeLinha(), "|");
    TVinculoDANFETeste Vinculo;
    Vinculo.Conf.WebServices().SetQuebradeLinha(";");
    D.SetDIDuNFe(&Vinculo);
    EXPECT_EQ(D.CaractereQuebraDeLinha(), ";");
}

TEST(TDIDuNFeDANFCEClass, DescricaoDePagamentosELinhasDeItem)
{
    TDIDuNFeDANFCEClass D;
    TpagCollectionItem Dinheiro;
    Dinheiro.tPag = TpcnFormaPagamento::fpDinheiro;
    // By default the description is the payment type and the card brand, each followed by a space,
    // so cash with no brand ends in two spaces. The authorization code is left out.
    EXPECT_EQ(D.ManterDescricaoPagamentos(Dinheiro), "Dinheiro  ");
    TpagCollectionItem Cartao;
    Cartao.tPag = TpcnFormaPagamento::fpCartaoCredito;
    Cartao.tBand = TpcnBandeiraCartao::bcVisa;
    Cartao.cAut = "778899";
    EXPECT_EQ(D.ManterDescricaoPagamentos(Cartao), QString::fromUtf8("Cartão de Crédito Visa "));
    // Adding icaAutorizacao appends " - Aut: " and the code. With only that flag, cash, which has
    // no code, gives an empty string.
    D.DescricaoPagamentos = icaTipo | icaBandeira | icaAutorizacao;
    EXPECT_EQ(D.ManterDescricaoPagamentos(Cartao),
              QString::fromUtf8("Cartão de Crédito Visa - Aut: 778899"));
    D.DescricaoPagamentos = icaAutorizacao;
    EXPECT_EQ(D.ManterDescricaoPagamentos(Dinheiro), "");

    // The one-line and two-line layouts exclude each other: turning one on turns the other off,
    // and turning two-line off does not bring one-line back.
    D.SetImprimeEmUmaLinha(true);
    D.SetImprimeEmDuasLinhas(true);
    EXPECT_FALSE(D.ImprimeEmUmaLinha());
    D.SetImprimeEmDuasLinhas(false);
    EXPECT_FALSE(D.ImprimeEmUmaLinha());
    D.SetImprimeEmUmaLinha(true);
    EXPECT_FALSE(D.ImprimeEmDuasLinhas());
}

TEST(TDFeReportBand, AjustesDoRelatorioELogo)
{
    // In the first call the output keeps its printer "Atual", and zero copies become one. After
    // the copies are set to 3 and MostraStatus is turned off, the second call takes Config's
    // printer and three copies and turns off progress.
    AplicacaoTeste();
    TDIDuDFeReport Config;
    TRelatorio Relatorio;
    TDocumentoRelatorio Saida;
    Saida.Impressora = "Atual";
    Config.Impressora = "Outra";
    Config.SetNumCopias(0);
    TDFeReportBand::AjustarReport(Relatorio, Saida, Config);
    EXPECT_EQ(Saida.Impressora, "Atual");
    EXPECT_EQ(Saida.Copias, 1);
    Config.SetNumCopias(3);
    Config.MostraStatus = false;
    TDFeReportBand::AjustarReport(Relatorio, Saida, Config);
    EXPECT_EQ(Saida.Impressora, "Outra");
    EXPECT_EQ(Saida.Copias, 3);
    EXPECT_FALSE(Relatorio.MostrarProgresso);
    TDFeReportBand::AjustarMargem(Relatorio, Config);
    EXPECT_DOUBLE_EQ(Relatorio.MargemDireita, 5.1);

    // A blank name is rejected, and a bare name is placed under CaminhoOrvi("Binarios/"), which
    // depends on ORVI_DRIVE.
    qputenv("ORVI_DRIVE", "/tmp/orvi-drive-teste");
    EXPECT_EQ(MensagemDeErro([&] { TDFeReportBand::AjustarFiltroPDF(Relatorio, Config, "  "); }),
              QString::fromUtf8("Erro ao gerar PDF. Arquivo não informado"));
    EXPECT_EQ(TDFeReportBand::AjustarFiltroPDF(Relatorio, Config, "nota.pdf"),
              CaminhoOrvi("Binarios/nota.pdf"));
    // A full path is returned as given, and its missing folders a/b are created.
    QTemporaryDir Pasta;
    EXPECT_EQ(TDFeReportBand::AjustarFiltroPDF(Relatorio, Config, Pasta.filePath("a/b/n.pdf")),
              Pasta.filePath("a/b/n.pdf"));
    EXPECT_TRUE(QFileInfo(Pasta.filePath("a/b")).isDir());
    // A plain file named "arquivo" blocks the creation of "arquivo/sub", so the call fails and
    // names that folder with its trailing slash.
    QFile Arquivo(Pasta.filePath("arquivo"));
    ASSERT_TRUE(Arquivo.open(QIODevice::WriteOnly));
    Arquivo.close();
    EXPECT_EQ(MensagemDeErro([&] {
                  TDFeReportBand::AjustarFiltroPDF(Relatorio, Config,
                                                   Pasta.filePath("arquivo/sub/n.pdf"));
              }),
              QString::fromUtf8("Erro ao gerar PDF. Diretório: ") + Pasta.filePath("arquivo/sub/") +
                  QString::fromUtf8(" não pode ser criado"));

    TImagemRelatorio Logo;
    // CarregarLogo accepts either a file path or the image bytes themselves as a string. A blank
    // value, or one that is neither, returns false and leaves the figure null, even after an
    // earlier load.
    EXPECT_FALSE(TDFeReportBand::CarregarLogo(Logo, "  "));
    EXPECT_TRUE(Logo.Figura.isNull());
    QImage Figura(8, 4, QImage::Format_RGB32);
    Figura.fill(Qt::red);
    ASSERT_TRUE(Figura.save(Pasta.filePath("logo.png")));
    EXPECT_TRUE(TDFeReportBand::CarregarLogo(Logo, Pasta.filePath("logo.png")));
    EXPECT_EQ(Logo.Figura.size(), QSize(8, 4));
    QFile Png(Pasta.filePath("logo.png"));
    ASSERT_TRUE(Png.open(QIODevice::ReadOnly));
    // The PNG's bytes, read as Latin-1 so each byte maps to one character, load the same 8x4
    // image.
    EXPECT_TRUE(TDFeReportBand::CarregarLogo(Logo, QString::fromLatin1(Png.readAll())));
    EXPECT_EQ(Logo.Figura.size(), QSize(8, 4));
    EXPECT_FALSE(TDFeReportBand::CarregarLogo(Logo, "nao e imagem nem arquivo"));
    EXPECT_TRUE(Logo.Figura.isNull());

    // With Topo 5, the logo area becomes x 0, y 5 with zero size, and the image is set to stretch
    // rather than fit.
    TExpandeLogoMarcaConfig Expande;
    Expande.Topo = 5;
    Logo.DefinirArea(1, 2, 3, 4);
    TDFeReportBand::AjustarLogo(Logo, Expande);
    EXPECT_EQ(Logo.Area(), QRectF(0, 5, 0, 0));
    EXPECT_TRUE(Logo.Esticar);
    EXPECT_FALSE(Logo.Ajustar);
}

TEST(TDFeReportBand, FonteReduzidaEColunasEspalhadasPelaMedida)
{
    AplicacaoTeste();
    // DiminuirFonteSeNecessario lowers the point size until the text fits Largura or the minimum
    // is reached. The checks below show it stops at the largest size that fits.
    TMemoRelatorio Memo;
    Memo.Texto = "https://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica";
    Memo.Fonte = QFont("Arial");
    Memo.Fonte.setPointSize(12);
    Memo.Largura = 300;
    TDFeReportBand::DiminuirFonteSeNecessario(Memo, 5);
    const int Reduzida = Memo.Fonte.pointSize();
    EXPECT_LT(Reduzida, 12);
    EXPECT_GE(Reduzida, 5);
    EXPECT_LE(MetricasRelatorio(Memo.Fonte).horizontalAdvance(Memo.Texto), 300);
    QFont Maior = Memo.Fonte;
    Maior.setPointSize(Reduzida + 1);
    EXPECT_GT(MetricasRelatorio(Maior).horizontalAdvance(Memo.Texto), 300);
    // Um texto que nunca cabe para no mínimo (1 quando o mínimo é 0).
    Memo.Fonte.setPointSize(10);
    Memo.Largura = 1;
    TDFeReportBand::DiminuirFonteSeNecessario(Memo, 0);
    EXPECT_EQ(Memo.Fonte.pointSize(), 1);

    // EspacejarTextoGrafico adds spaces between the '|' pieces by measured width. For both widths,
    // the result stays narrower than Largura, two more spaces would reach it within 0.01, and the
    // first piece stays at the start.
    QFont Fonte("Arial");
    Fonte.setPixelSize(9);
    for (int Largura : {280, 400}) {
        const QString Linha =
            TDFeReportBand::EspacejarTextoGrafico("#|Cód|Descrição|Qtd|Un|Vl Unit.|Vl Total", Largura, Fonte);
        EXPECT_LT(MetricasRelatorio(Fonte).horizontalAdvance(Linha), Largura);
        EXPECT_GE(MetricasRelatorio(Fonte).horizontalAdvance(Linha + "  "), Largura - 0.01)
            << Linha.toStdString();
        EXPECT_TRUE(Linha.startsWith("#")) << Linha.toStdString();
    }
}

TEST(TDIDuDFeDANFeReport, SubpastasDoPDFPelaNotaDoLote)
{
    TDIDuNFeDANFCEClass D;
    QTemporaryDir Pasta;
    D.SetPathPDF(Pasta.path() + "/pdf/");
    D.UsaSeparadorPathPDF = true;
    // Sem componente ligado, a pasta fica como está.
    EXPECT_EQ(D.PathPDF(), Pasta.path() + "/pdf/");
    // The lot holds two notes, the second with another emitter. With separation by CNPJ and by
    // model turned on, the folder gains the emitter's CNPJ and then the model.
    TVinculoDANFETeste Vinculo;
    NotaTeste::PreencherNFCe(Vinculo.NovaNota(), 1);
    TNFe& Segunda = Vinculo.NovaNota();
    NotaTeste::PreencherNFCe(Segunda, 1);
    Segunda.Emit.CNPJCPF = "11444777000161";
    Vinculo.Conf.Arquivos().SetSepararPorCNPJ(true);
    Vinculo.Conf.Arquivos().SetSepararPorModelo(true);
    D.SetDIDuNFe(&Vinculo);
    EXPECT_EQ(D.PathPDF(), Pasta.path() + "/pdf/11222333000181/NFCe/");
    // IndexImpressaoIndividual picks the note whose emitter names the folder, and that folder
    // exists right after PathPDF is read.
    D.IndexImpressaoIndividual = 1;
    EXPECT_EQ(D.PathPDF(), Pasta.path() + "/pdf/11444777000161/NFCe/");
    EXPECT_TRUE(QFileInfo(Pasta.path() + "/pdf/11444777000161/NFCe").isDir());
}
