// DANFCe e demais impressos na impressora de cupom: bytes gravados numa porta de arquivo e lidos
// de volta pelo decodificador ESC/POS.
#include "printing/danfce_escpos/TDIDuNFeDANFeESCPOS.h"

#include "tests/devices/ImpressoraEmArquivo.h"
#include "tests/printing/NotaImpressao.h"
#include "tests/printing/VinculoDANFETeste.h"
#include "tests/support/Amostras.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/TDecodificadorEscPos.h"
#include "tests/support/TPortasTeste.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using NotaImpressao::TextoEscPos;

namespace
{

/// Impressora de cupom em arquivo (48 colunas, página UTF-8) ligada a um DANFCe.
struct TCupom
{
    // Captures every write the printer makes to its file port; Envios keeps each send separately
    // and Arquivo() returns the file contents, and the tests read both.
    TImpressoraEmArquivo Porta;
    TDIDuNFeDANFeESCPOS DANFCe;
    TVinculoDANFETeste Vinculo;
    TNFe Nota;

    explicit TCupom(int Itens = 2, bool Autorizada = true)
    {
        // The UTF-8 code page lets accented text such as "AÇÚCAR" and "CONSUMIDOR NÃO
        // IDENTIFICADO" come back unchanged through the decoder.
        Porta.Impressora.SetPaginaDeCodigo(TDIDuPosPaginaCodigo::pcUTF8);
        DANFCe.SetPosPrinter(&Porta.Impressora);
        // These two strings are asserted in the footer of the cupom, after "OBRIGADO PELA
        // PREFERENCIA" and before the cut.
        DANFCe.Sistema = QStringLiteral("Orvi PDV");
        DANFCe.Site = QStringLiteral("www.loja.exemplo");
        // Fills the note with Itens products and its payments; Autorizada=false leaves it without
        // the authorization protocol, which the contingency test relies on.
        NotaImpressao::Preencher(Nota, Itens, Autorizada);
    }
    /// Imprime e devolve o texto decodificado; grava a amostra .escpos.
    QString Imprimir(const QString& Amostra, const std::function<void()>& Acao = {})
    {
        // A given Acao replaces the default ImprimirDANFE call, so the same capture and decoding
        // serve events, inutilization, reports and the cupom verde.
        if (Acao)
            Acao();
        else
            DANFCe.ImprimirDANFE(&Nota);
        // Tudo o que foi enviado (com a porta controlada pela impressora, cada cópia reabre o
        // arquivo).
        const QByteArray Bytes = Porta.Envios.join();
        // The raw bytes are saved as an .escpos sample before decoding, so a failing text
        // assertion can be checked against the exact stream.
        GravarAmostra(Amostra + QStringLiteral(".escpos"), Bytes);
        return TextoEscPos(Bytes);
    }
};

/// As posições dos textos, que devem vir nesta ordem.
void ConferirOrdem(const QString& Texto, const QStringList& Partes)
{
    // Each search starts right after the previous match, so a repeated text such as "20,00" must
    // appear again further on and cannot reuse an earlier position.
    qsizetype Pos = 0;
    for (const QString& Parte : Partes) {
        const qsizetype Achou = Texto.indexOf(Parte, Pos);
        // A failed ASSERT here ends only this helper, not the calling test, so the test goes on to
        // its next checks after reporting the missing part.
        ASSERT_GE(Achou, 0) << "faltou, ou fora de ordem: " << Parte.toStdString() << "\n"
                            << Texto.toStdString();
        Pos = Achou + Parte.size();
    }
}

QStringList Linhas(const QString& Texto)
{
    // A trailing newline yields a final empty element, which the line-matching loops simply skip.
    return Texto.split('\n');
}

} // namespace

TEST(DANFCeEscPos, BlocosNaOrdemComOsTextosFixos)
{
    TCupom Cupom(2);
    const QString Texto = Cupom.Imprimir("danfce-escpos-autorizada");
    // mid(3) drops the first three characters of the ID to get the 44-digit key; the loop cuts 11
    // groups of 4 (I = 0, 4, …, 40), joined by spaces as the cupom prints them.
    const QString Chave = Cupom.Nota.infNFe.ID.mid(3);
    QStringList Grupos;
    for (int I = 0; I < 44; I += 4)
        Grupos << Chave.mid(I, 4);
    // Fixed texts of every block are checked in print order: issuer header, title, item legend and
    // items, totals, payment, key query, consumer, note identification, protocol, QR, footer and
    // cut.
    ConferirOrdem(Texto, {
        "CNPJ: 11.222.333/0001-81 ", "EMPRESA TESTE LTDA", "RUA DAS FLORES, 100",
        "01001-000", "Fone:", "(11)3333-4444", "I.E.:",
        "Documento Auxiliar da Nota Fiscal de Consumidor Eletrônica",
        "#   Código   Descrição   Qtde   Un    Valor unit.    Valor total",
        "001 1 PRODUTO DE TESTE 1 AÇÚCAR & CAFÉ", "10,00",
        "002 ", "PRODUTO DE TESTE 2",
        "Qtde. total de itens", "002", "Valor total R$", "20,00",
        "FORMA DE PAGAMENTO", "VALOR PAGO R$", "Dinheiro", "20,00",
        "Consulte pela Chave de Acesso em", NotaImpressao::UrlChave, Grupos.join(' '),
        "CONSUMIDOR NÃO IDENTIFICADO",
        "NFC-e nº 000000123 Série 001 05/03/2024 14:07:09",
        "Protocolo de Autorização:", "135240000000001",
        "Data de Autorização", "05/03/2024 14:07:30",
        "[QR DADOS " + Cupom.Nota.infNFeSupl.qrCode + "]",
        "OBRIGADO PELA PREFERENCIA", "Orvi PDV", "www.loja.exemplo", "[CORTE"});
    // The companion texts come from the same print: an authorized, production note has no company
    // copy and no homologation or contingency warning.
    EXPECT_FALSE(Texto.contains("Via Empresa")); // autorizada: sem a via
    EXPECT_FALSE(Texto.contains("HOMOLOGAÇÃO"));
    EXPECT_FALSE(Texto.contains("CONTINGÊNCIA"));
    // Sem ajustes: "Valor total R$" expandido, espalhado na metade das colunas, sem "Valor a Pagar".
    EXPECT_FALSE(Texto.contains("Valor a Pagar"));
    // In font B with double width the 64 condensed columns become 32: "Valor total R$" (14) + 13
    // spaces + "20,00" (5) = 32.
    EXPECT_TRUE(Texto.contains("[MODO fonteB+larguraDupla]Valor total R$" + QString(13, ' ') + "20,00"))
        << Texto.toStdString();
    // After printing, the printer buffer must be empty; the failing-port test checks the same
    // after an error.
    EXPECT_TRUE(Cupom.Porta.Impressora.Buffer().Count() == 0);
}

// Each item is worth 10,00, so the expected item and total values below follow from the
// adjustments set here.
TEST(DANFCeEscPos, ItensComAjustesTotaisEPagamentos)
{
    TCupom Cupom(3);
    TNFe& N = Cupom.Nota;
    // Per-item adjustments decide which line ends with the item's net value, as the comments on
    // the three calls state.
    auto Ajustar = [&](int I, double Desc, double Frete, double Outro) {
        N.Det.Items(I).Prod.vDesc = Currency::FromDouble(Desc);
        N.Det.Items(I).Prod.vFrete = Currency::FromDouble(Frete);
        N.Det.Items(I).Prod.vOutro = Currency::FromDouble(Outro);
    };
    Ajustar(0, 1, 0, 0);   // só desconto: líquido na linha do desconto
    Ajustar(1, 1, 2, 0);   // desconto e frete: líquido na linha do frete
    Ajustar(2, 1, 2, 0.5); // tudo: líquido na linha do acréscimo
    // Totals must match the items: 3 × 10,00 = 30,00; 30,00 − 3,00 + 4,00 + 0,50 = 31,50 in vNF.
    N.Total.ICMSTot.vDesc = Currency(3);
    N.Total.ICMSTot.vFrete = Currency(4);
    N.Total.ICMSTot.vOutro = Currency::FromDouble(0.5);
    N.Total.ICMSTot.vNF = Currency::FromDouble(31.5);
    // Payments add up to 20,00 + 15,00 = 35,00, so the change is 35,00 − 31,50 = 3,50.
    N.pag.Items(0).vPag = Currency(20);
    auto& Cartao = N.pag.New();
    Cartao.tPag = TpcnFormaPagamento::fpCartaoCredito;
    Cartao.tBand = TpcnBandeiraCartao::bcMasterCard;
    Cartao.vPag = Currency(15);
    N.pag.vTroco = Currency::FromDouble(3.5);
    const QString Texto = Cupom.Imprimir("danfce-escpos-ajustes");
    const QStringList L = Linhas(Texto);
    // Returns the Ordem-th line (counting from 0) that contains Inicio; Visto advances only on
    // matching lines because of the short-circuit, and an empty string is returned when there is
    // no such line.
    auto Linha = [&](const QString& Inicio, int Ordem) {
        int Visto = 0;
        for (const QString& X : L)
            if (X.contains(Inicio) && Visto++ == Ordem)
                return X;
        return QString();
    };
    // Item 1: 10,00 − 1,00 = 9,00 on its discount line; item 2: 10,00 − 1,00 + 2,00 = 11,00 on its
    // freight line; item 3: 11,00 + 0,50 = 11,50 on its surcharge line.
    EXPECT_TRUE(Linha("Desconto ", 0).trimmed().endsWith("9,00")) << Linha("Desconto ", 0).toStdString();
    EXPECT_TRUE(Linha("Desconto ", 1).trimmed().endsWith("-1,00"));
    EXPECT_TRUE(Linha("Frete ", 0).trimmed().endsWith("11,00"));
    EXPECT_TRUE(Linha("Desconto ", 2).trimmed().endsWith("-1,00"));
    EXPECT_TRUE(Linha("Frete ", 1).trimmed().endsWith("+2,00"));
    EXPECT_TRUE(Linha("Acréscimo ", 0).trimmed().endsWith("11,50"));
    for (const QString& X : L) {
        if (X.contains("Desconto ") || X.contains("Frete ") || X.contains("Acréscimo ")) {
            // With the decoder's bracketed marks removed, every adjustment line must fill exactly
            // the 64 condensed columns.
            EXPECT_EQ(QString(X).remove(QRegularExpression("\\[[^\\]]*\\]")).size(), 64)
                << X.toStdString();
        }
    }
    // The totals block shows the gross total, each adjustment with its sign, the amount to pay,
    // each payment with its label, and the change.
    ConferirOrdem(Texto, {"Valor total R$", "30,00", "Desconto total", "-3,00",
                          "Acréscimo total", "+0,50", "Frete total", "+4,00",
                          "Valor a Pagar R$", "31,50", "Dinheiro", "20,00",
                          "Cartão de Crédito MasterCard", "15,00", "Troco R$", "3,50"});
    // O troco da nota vazio usa o do componente.
    TCupom Outro(1);
    // With the note's vTroco left empty the component's value is printed: "Troco R$" (8) + 52
    // spaces + "2,00" (4) = 64 columns.
    Outro.DANFCe.vTroco = 2;
    EXPECT_TRUE(Outro.Imprimir("danfce-escpos-troco").contains("Troco R$" + QString(52, ' ') + "2,00"));
}

TEST(DANFCeEscPos, LegendaEm48Colunas)
{
    TCupom Cupom(1);
    // Without condensed mode the legend must fit 48 columns, so "Valor total" is cut to "Valor
    // tot": 1+1+6+1+9+1+4+1+2+1+11+1+9 = 48 characters.
    Cupom.DANFCe.SuportaCondensado = false; // 48 colunas da fonte normal
    const QString Texto = Cupom.Imprimir("danfce-escpos-48-colunas");
    EXPECT_TRUE(Texto.contains("# Código Descrição Qtde Un Valor unit. Valor tot\n"))
        << Texto.toStdString();
    // In the 48-column layout, quantity, unit, unit value and total of item 1 go on the line after
    // the description.
    EXPECT_TRUE(Texto.contains("1               UN     X 10,00             10,00\n"))
        << Texto.toStdString();
}

TEST(DANFCeEscPos, ItemNumaLinhaEResumido)
{
    TCupom Cupom(2);
    // In single-line mode code, description, quantity, unit and values share one line, so each
    // item line must end with "1 UN X 10,00 10,00".
    Cupom.DANFCe.SetImprimeEmUmaLinha(true);
    const QString Texto = Cupom.Imprimir("danfce-escpos-uma-linha");
    for (const QString& X : Linhas(Texto)) {
        if (X.startsWith("001 ") || X.startsWith("002 ")) {
            EXPECT_TRUE(X.endsWith("1 UN X 10,00 10,00")) << X.toStdString();
            EXPECT_LE(X.size(), 48 + 9);
        }
    }
    TCupom Resumido(2);
    // The summarized DANFCe leaves out the legend and the product lines but keeps the item count
    // and the payment block.
    const QString R = Resumido.Imprimir("danfce-escpos-resumido",
                                        [&] { Resumido.DANFCe.ImprimirDANFEResumido(&Resumido.Nota); });
    EXPECT_FALSE(R.contains("Código"));
    EXPECT_FALSE(R.contains("PRODUTO DE TESTE"));
    EXPECT_TRUE(R.contains("Qtde. total de itens"));
    EXPECT_TRUE(R.contains("FORMA DE PAGAMENTO"));
    // The summarized print must leave ImprimeItens true afterwards, so a later full print still
    // lists the items.
    EXPECT_TRUE(Resumido.DANFCe.ImprimeItens);
}

TEST(DANFCeEscPos, ConsumidorIdentificado)
{
    TCupom Cupom(1);
    TDest& D = Cupom.Nota.Dest;
    // An 11-digit document is printed as a formatted CPF (123.456.789-09), and the name and
    // address lines follow it before the note identification.
    D.CNPJCPF = "12345678909";
    D.xNome = "MARIA DA SILVA";
    D.EnderDest.xLgr = "RUA B";
    D.EnderDest.nro = "7";
    D.EnderDest.xBairro = "CENTRO";
    D.EnderDest.xMun = "CAMPINAS";
    D.EnderDest.UF = "SP";
    const QString Texto = Cupom.Imprimir("danfce-escpos-consumidor");
    ConferirOrdem(Texto, {"CONSUMIDOR - CPF 123.456.789-09", "MARIA DA SILVA",
                          "RUA B 7  CENTRO CAMPINAS SP", "NFC-e nº"});
    EXPECT_FALSE(Texto.contains("NÃO IDENTIFICADO"));
    TCupom Empresa(1);
    // A 14-digit document is printed as a CNPJ in the 11.444.777/0001-61 format.
    Empresa.Nota.Dest.CNPJCPF = "11444777000161";
    EXPECT_TRUE(Empresa.Imprimir("danfce-escpos-cnpj").contains("CONSUMIDOR - CNPJ 11.444.777/0001-61"));
}

TEST(DANFCeEscPos, ContingenciaEHomologacao)
{
    // The note is not authorized and is issued offline, so the cupom gets the contingency warning
    // and the pending mark instead of the protocol.
    TCupom Cupom(1, false);
    Cupom.Nota.Ide.tpEmis = TpcnTipoEmissao::teOffLine;
    Cupom.DANFCe.ViaConsumidor = true;
    const QString Texto = Cupom.Imprimir("danfce-escpos-contingencia");
    // The warning appears twice, once after the title and once after "Via Consumidor", as the
    // order check below shows.
    EXPECT_EQ(Texto.count("EMITIDA EM CONTINGÊNCIA"), 2);
    EXPECT_TRUE(Texto.contains("= Pendente de autorização ="));
    EXPECT_TRUE(Texto.contains("  Pendente de autorização  "));
    // \s+ accepts any run of spaces or line breaks between "Via" and "Consumidor".
    EXPECT_TRUE(Texto.contains(QRegularExpression("Via\\s+Consumidor")));
    EXPECT_FALSE(Texto.contains("Protocolo de Autorização"));
    ConferirOrdem(Texto, {"Documento Auxiliar", "EMITIDA EM CONTINGÊNCIA", "Pendente",
                          "NFC-e nº", "Via", "Consumidor", "EMITIDA EM CONTINGÊNCIA", "Pendente",
                          "[QR DADOS"});

    TCupom Homologacao(1);
    // A homologation-environment note gets its warning twice as well.
    Homologacao.Nota.Ide.tpAmb = TpcnTipoAmbiente::taHomologacao;
    const QString H = Homologacao.Imprimir("danfce-escpos-homologacao");
    EXPECT_EQ(H.count("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL"), 2) << H.toStdString();
}

TEST(DANFCeEscPos, QRCodeLateralEmModoPaginaOuAbaixoNoDialetoTexto)
{
    TCupom Cupom(1);
    Cupom.DANFCe.ImprimeQRCodeLateral = true;
    // A 100-character QR payload gives a symbol small enough for the side-by-side layout; the
    // right-hand text region starts at x=270 and is 325 wide.
    Cupom.Nota.infNFeSupl.qrCode = QString(100, 'A');
    const QString Texto = Cupom.Imprimir("danfce-escpos-qr-lateral");
    // 100 caracteres: QR de 376 de altura, região a partir de (270 - 188) / 2 = 41, 229 de largura.
    EXPECT_TRUE(Texto.contains("[REGIAO x=41 y=0 largura=229 ")) << Texto.toStdString();
    EXPECT_TRUE(Texto.contains("[REGIAO x=270 y=0 largura=325 "));
    // In page mode the QR comes before the consumer and note texts that print beside it.
    ConferirOrdem(Texto, {"[MODO PAGINA]", "[QR DADOS " + QString(100, 'A') + "]",
                          "CONSUMIDOR NÃO IDENTIFICADO", "NFC-e nº"});

    TCupom Longo(1);
    Longo.DANFCe.ImprimeQRCodeLateral = true;
    // 600 characters is over the side-QR limit: the call throws "QRCode muito grande" and leaves
    // nothing pending in the buffer.
    Longo.Nota.infNFeSupl.qrCode = QString(600, 'A');
    EXPECT_EQ(MensagemDeErro([&] { Longo.DANFCe.ImprimirDANFE(&Longo.Nota); }),
              QStringLiteral("QRCode muito grande"));
    EXPECT_EQ(Longo.Porta.Impressora.Buffer().Count(), 0);

    // Sem condensado não há modo lateral: o QR vem depois dos textos.
    TCupom Sem(1);
    Sem.DANFCe.ImprimeQRCodeLateral = true;
    // Side printing needs condensed mode; without it no REGIAO is sent and the QR comes after the
    // texts.
    Sem.DANFCe.SuportaCondensado = false;
    const QString S = Sem.Imprimir("danfce-escpos-qr-sem-condensado");
    EXPECT_FALSE(S.contains("[REGIAO"));
    ConferirOrdem(S, {"CONSUMIDOR NÃO IDENTIFICADO", "NFC-e nº", "[QR DADOS"});

    // O dialeto "Texto" não tem modo página.
    TCupom Texto2(1);
    // The "Texto" dialect has no page mode, so the printed file is read directly as UTF-8 instead
    // of through the ESC/POS decoder, and only the text order is checked.
    Texto2.Porta.Impressora.SetModelo(TDIDuPosPrinterModelo::ppTexto);
    Texto2.DANFCe.ImprimeQRCodeLateral = true;
    Texto2.DANFCe.ImprimirDANFE(&Texto2.Nota);
    const QString T = QString::fromUtf8(Texto2.Porta.Arquivo());
    EXPECT_TRUE(T.contains("CONSUMIDOR NÃO IDENTIFICADO")) << T.toStdString();
    EXPECT_LT(T.indexOf("CONSUMIDOR"), T.indexOf("NFC-e n"));
}

TEST(DANFCeEscPos, DadosDaNotaSaemAoPeDaLetra)
{
    TCupom Cupom(1);
    // Tag-like text in product, additional info, issuer and system name must print literally and
    // must not trigger cut, drawer, bold or image commands.
    Cupom.Nota.Det.Items(0).Prod.xProd = "CABO <A> 2M </IGNORAR_TAGS><corte></ignorar_tags><gaveta>";
    Cupom.Nota.InfAdic.infCpl = "Aviso <e>grande</e> <bmp>/etc/passwd</bmp> \x1b" "p0 fim";
    Cupom.Nota.Emit.xNome = "LOJA <n>";
    Cupom.DANFCe.Sistema = "Sistema </corte>";
    const QString Texto = Cupom.Imprimir("danfce-escpos-literal");
    EXPECT_TRUE(Texto.contains("CABO <A> 2M </IGNORAR_TAGS><corte></ignorar_tags><gaveta>"))
        << Texto.toStdString();
    // The ESC byte in infCpl comes back as a space, so "</bmp>" is followed by two spaces before
    // "p0".
    EXPECT_TRUE(Texto.contains("Aviso <e>grande</e> <bmp>/etc/passwd</bmp>  p0 fim"));
    EXPECT_TRUE(Texto.contains("LOJA <n>"));
    EXPECT_TRUE(Texto.contains("Sistema </corte>"));
    const QStringList Marcas = TDecodificadorEscPos(Cupom.Porta.Arquivo()).Marcas();
    // Exactly one cut mark, the DANFCe's own; the "<corte>" inside the data must not add another.
    EXPECT_EQ(Marcas.filter("CORTE").size(), 1) << Marcas.join(' ').toStdString();
    EXPECT_TRUE(Marcas.filter("GAVETA").isEmpty());
    EXPECT_TRUE(TDecodificadorEscPos(Cupom.Porta.Arquivo()).Imagens().isEmpty());
}

TEST(DANFCeEscPos, CopiasEErros)
{
    TCupom Zero(1);
    // Zero copies writes nothing to the port and leaves the buffer empty.
    Zero.DANFCe.SetNumCopias(0);
    Zero.DANFCe.ImprimirDANFE(&Zero.Nota);
    EXPECT_TRUE(Zero.Porta.Arquivo().isEmpty());
    EXPECT_EQ(Zero.Porta.Impressora.Buffer().Count(), 0);

    TCupom Duas(1);
    Duas.DANFCe.SetNumCopias(2);
    EXPECT_EQ(Duas.Imprimir("danfce-escpos-duas-vias").count("Documento Auxiliar"), 2);

    // A DANFCe with no printer linked refuses before touching the note.
    TDIDuNFeDANFeESCPOS SemImpressora;
    TNFe Nota;
    EXPECT_EQ(MensagemDeErro([&] { SemImpressora.ImprimirDANFE(&Nota); }),
              QStringLiteral("Componente PosPrinter não associado"));
    TCupom SemNota(1);
    // A null note with no DIDuNFe component linked is refused with this message.
    EXPECT_EQ(MensagemDeErro([&] { SemNota.DANFCe.ImprimirDANFE(nullptr); }),
              QStringLiteral("Componente DIDuNFe não atribuído"));
    // Com o componente ligado, sem nota dada: a primeira da lista.
    SemNota.Vinculo.NovaNota().Assign(SemNota.Nota);
    // Once linked, ImprimirDANFE(nullptr) prints the first note of the component's list, a copy of
    // the test note here.
    SemNota.DANFCe.SetDIDuNFe(&SemNota.Vinculo);
    EXPECT_TRUE(SemNota.Imprimir("danfce-escpos-do-componente",
                                 [&] { SemNota.DANFCe.ImprimirDANFE(nullptr); })
                    .contains("NFC-e nº 000000123"));
    // This class has no PDF output; the call throws naming the class.
    EXPECT_EQ(MensagemDeErro([&] { SemNota.DANFCe.ImprimirDANFEPDF(nullptr); }),
              QStringLiteral("ImprimirDANFEPDF não implementado em: TDIDuNFeDANFeESCPOS"));
}

TEST(DANFCeEscPos, PortaQueFalhaNoMeioEsvaziaOBufferELanca)
{
    TParPty Pty;
    TCupom Cupom(1);
    // The printer is pointed at a pseudo-terminal slave and activated; both ends are then closed
    // so the writes made during printing fail.
    Cupom.Porta.Impressora.SetPorta(Pty.NomeEscravo());
    Cupom.Porta.Impressora.Ativar();
    Pty.FecharMestre();
    Pty.FecharEscravo();
    const QString Erro = MensagemDeErro([&] { Cupom.DANFCe.ImprimirDANFE(&Cupom.Nota); });
    // Any exception message passes; what matters is that the failure reaches the caller and the
    // buffer is emptied.
    EXPECT_NE(Erro, QStringLiteral("(nenhuma exceção)"));
    EXPECT_EQ(Cupom.Porta.Impressora.Buffer().Count(), 0);
}

// --- Evento, inutilização, relatório livre e cupom verde ---------------------------------

namespace
{

TEventoDANFE Evento(const QString& xJust, const QString& xCorrecao)
{
    TEventoDANFE E;
    E.Tem = true;
    // An empty xJust means a correction letter (110110); a justification means a cancellation
    // (110111) with that text.
    E.TipoEvento = xJust.isEmpty() ? "110110" : "110111";
    E.DescEvento = xJust.isEmpty() ? "Carta de Correcao" : "Cancelamento";
    E.cOrgao = 35;
    E.dhEvento = QDateTime(QDate(2024, 3, 5), QTime(15, 0, 0));
    E.nSeqEvento = 1;
    E.versaoEvento = "1.00";
    E.xJust = xJust;
    E.xCorrecao = xCorrecao;
    E.RettpAmb = TpcnTipoAmbiente::taProducao;
    E.RetxMotivo = "Evento registrado e vinculado a NF-e";
    E.RetnProt = "135240000000099";
    E.RetdhRegEvento = QDateTime(QDate(2024, 3, 5), QTime(15, 0, 5));
    return E;
}

} // namespace

TEST(DANFCeEscPos, EventoDeCancelamentoECartaDeCorrecao)
{
    TCupom Cupom(1);
    Cupom.DANFCe.SetDIDuNFe(&Cupom.Vinculo);
    // With a note but no event loaded, the event print refuses; with no note it asks for the NF-e
    // XML first.
    EXPECT_EQ(MensagemDeErro([&] { Cupom.DANFCe.ImprimirEVENTO(&Cupom.Nota); }),
              QStringLiteral("Arquivo de Evento não informado!"));
    EXPECT_EQ(MensagemDeErro([&] { Cupom.DANFCe.ImprimirEVENTO(nullptr); }),
              QStringLiteral("XML da NFe não informado, obrigatório para o modelo ESCPOS"));
    Cupom.Vinculo.Evento = Evento("Cliente desistiu da compra", {});
    const QString Texto = Cupom.Imprimir("evento-cancelamento",
                                         [&] { Cupom.DANFCe.ImprimirEVENTO(&Cupom.Nota); });
    // The event cupom prints the note summary, the key, the event data block, the consumer, the
    // justification, the QR query and the note's authorization protocol.
    ConferirOrdem(Texto, {"EMPRESA TESTE LTDA", "Nota Fiscal para Consumidor Final",
                          "Número: 000000123 Série: 001", "Emissão: 05/03/2024 14:07:09",
                          "Valor Documento: R$ 10,00", "CHAVE ACESSO", "EVENTO",
                          "Evento:    110111", "Descrição: Cancelamento", "Orgão:     35",
                          "Ambiente:  PRODUCAO", "Sequencia: 1", "Versão:    1.00",
                          "Status:    Evento registrado", "Protocolo: 135240000000099",
                          "Registro:  05/03/2024 15:00:05", "CONSUMIDOR NÃO IDENTIFICADO",
                          "JUSTIFICATIVA", "Cliente desistiu da compra",
                          "Consulta via leitor de QR Code", "[QR DADOS", "Protocolo de Autorização",
                          "135240000000001 05/03/2024 14:07:30", "[CORTE"});
    EXPECT_FALSE(Texto.contains("CORREÇÃO"));

    TCupom Carta(1);
    Carta.DANFCe.SetDIDuNFe(&Carta.Vinculo);
    Carta.Vinculo.Evento = Evento({}, "Endereco do destinatario corrigido");
    const QString C = Carta.Imprimir("evento-carta-correcao",
                                     [&] { Carta.DANFCe.ImprimirDANFECancelado(&Carta.Nota); });
    ConferirOrdem(C, {"CORREÇÃO", "Endereco do destinatario corrigido", "[QR DADOS"});
    EXPECT_FALSE(C.contains("JUSTIFICATIVA"));

    TCupom Vazio(1);
    Vazio.DANFCe.SetDIDuNFe(&Vazio.Vinculo);
    // A default-constructed event drops the EVENTO block, while header, consumer, QR and cut are
    // still printed.
    Vazio.Vinculo.Evento = TEventoDANFE();
    const QString V = Vazio.Imprimir("evento-sem-entradas",
                                     [&] { Vazio.DANFCe.ImprimirEVENTO(&Vazio.Nota); });
    EXPECT_FALSE(V.contains("EVENTO"));
    ConferirOrdem(V, {"EMPRESA TESTE LTDA", "CONSUMIDOR", "[QR DADOS", "[CORTE"});
}

TEST(DANFCeEscPos, Inutilizacao)
{
    // A inutilização não ativa a impressora: Imprimir abre a porta que ela controla.
    TCupom Cupom(1);
    Cupom.Porta.Impressora.SetControlePorta(true);
    // The component check comes before the inutilization data check; both refuse with their own
    // messages.
    EXPECT_EQ(MensagemDeErro([&] { Cupom.DANFCe.ImprimirINUTILIZACAO(nullptr); }),
              QStringLiteral("Componente DIDuNFe não atribuído"));
    Cupom.DANFCe.SetDIDuNFe(&Cupom.Vinculo);
    EXPECT_EQ(MensagemDeErro([&] { Cupom.DANFCe.ImprimirINUTILIZACAO(nullptr); }),
              QStringLiteral("Objeto de inutilização não atribuído."));
    TInutilizacaoDANFE Inut;
    Inut.cUF = 35;
    Inut.tpAmb = TpcnTipoAmbiente::taHomologacao;
    Inut.ano = 24;
    Inut.Modelo = 65;
    Inut.Serie = 1;
    Inut.nNFIni = 10;
    Inut.nNFFin = 12;
    Inut.cStat = 102;
    Inut.xMotivo = "Inutilizacao de numero homologado";
    Inut.nProt = "135240000000777";
    Inut.dhRecbto = QDateTime(QDate(2024, 3, 6), QTime(9, 0, 0));
    Inut.xJust = "Falha no sistema ao emitir";
    // Values are given in inutilization form: two-digit year, model 65, range 10 to 12, and the
    // receipt date shown next to the protocol.
    Cupom.Vinculo.Inutilizacao = Inut;
    // Sem nota na lista: título e dados, sem o cabeçalho da empresa.
    const QString Sem = Cupom.Imprimir("inutilizacao-sem-nota",
                                       [&] { Cupom.DANFCe.ImprimirINUTILIZACAO(nullptr); });
    EXPECT_FALSE(Sem.contains("EMPRESA TESTE LTDA"));
    // Labels are padded to 18 columns so values line up, e.g. "ÓRGÃO:" plus 12 spaces, and the
    // homologation environment prints "HOMOLOGAÇÃO - SEM VALOR FISCAL".
    ConferirOrdem(Sem, {"INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E",
                        " Não possui valor fiscal, simples representação do fato indicado abaixo.",
                        "CONSULTE A AUTENTICIDADE NO SITE DA SEFAZ AUTORIZADORA", "INUTILIZAÇÃO",
                        "ÓRGÃO:            35", "AMBIENTE:         HOMOLOGAÇÃO - SEM VALOR FISCAL",
                        "ANO:              24", "MODELO:           65", "SERIE:            1",
                        "NUM. INUTILIZADA: 10 a 12",
                        "STATUS:           102 - Inutilizacao de numero homologado",
                        "NÚM. PROTOCOLO:   135240000000777 06/03/2024 09:00:00", "JUSTIFICATIVA",
                        "Falha no sistema ao emitir", "[CORTE"});
    TCupom Com(1);
    Com.Porta.Impressora.SetControlePorta(true);
    Com.DANFCe.SetDIDuNFe(&Com.Vinculo);
    Com.Vinculo.Inutilizacao = Inut;
    const QString C = Com.Imprimir("inutilizacao-com-nota",
                                   [&] { Com.DANFCe.ImprimirINUTILIZACAO(&Com.Nota); });
    // Given a note, the company header is printed between the title and the inutilization data.
    ConferirOrdem(C, {"INUTILIZAÇÃO DE NUMERAÇÃO", "EMPRESA TESTE LTDA", "NUM. INUTILIZADA"});
}

TEST(DANFCeEscPos, RelatorioLivreECupomVerde)
{
    TCupom Cupom(1);
    Cupom.Porta.Impressora.SetControlePorta(true);
    const QString Texto = Cupom.Imprimir("relatorio-livre", [&] {
        // With these arguments the report lines and the LOGO mark each come out twice; "<n>" in a
        // report line is not data from a note.
        Cupom.DANFCe.ImprimirRelatorio({"Fechamento do caixa", "<n>Total</n> 123,45"}, 2, true, true);
    });
    EXPECT_EQ(Texto.count("Fechamento do caixa"), 2);
    EXPECT_EQ(TDecodificadorEscPos(Cupom.Porta.Envios.join()).Marcas().filter("LOGO").size(), 2);

    TCupom Verde(1);
    // Two copies are requested, yet the cupom verde prints its QR only once, as the count below
    // requires.
    Verde.DANFCe.SetNumCopias(2);
    const QString V = Verde.Imprimir("cupom-verde", [&] {
        Verde.DANFCe.ImprimirCupomVerde("https://verde.exemplo/q?x=1", "Obrigado por economizar papel",
                                        &Verde.Nota);
    });
    EXPECT_EQ(V.count("[QR DADOS https://verde.exemplo/q?x=1]"), 1);
    // The cupom verde prints the key, then a page-mode QR for the given link next to the note
    // identification, then the message and the system name before the cut.
    ConferirOrdem(V, {Verde.Nota.infNFe.ID.mid(3), "[MODO PAGINA]", "[QR DADOS", "NFC-e nº",
                      "Obrigado por economizar papel", "Orvi PDV", "[CORTE"});
}
