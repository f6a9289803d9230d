// O PIX no balcão: o QR Code mostrado lido de volta pelo zbarimg, as recusas do diálogo, o F7
// da tela de pagamento e a venda concluída com a linha do banco e a do caixa.
#include "pos/forms/TFrmPagamentoPIXPDV.h"
#include "pos/forms/TFrmPgtoPDV.h"
#include "platform/ui/ExibicaoDialogo.h"
#include "tests/pos/forms/TelaPDVTeste.h"

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>

#include <map>

namespace {

/// Itens EMV de topo (ID de 2 dígitos, tamanho de 2 dígitos, valor), para conferir os campos.
std::map<QString, QString> ItensEMV(const QString& Texto)
{
    // The text is read as a chain of items: two characters of ID, two digits of length, then that
    // many characters of value. For example, "5405" followed by "42.90" stores Itens["54"] =
    // "42.90" and moves P on by 4 + 5 = 9. The loop stops when fewer than 4 characters remain.
    // Nested templates such as "26" are kept raw and parsed again by the caller. A repeated ID
    // keeps its last value.
    std::map<QString, QString> Itens;
    for (int P = 0; P + 4 <= Texto.size();) {
        // A length that is not a number converts to 0, so P still moves on by 4 and the loop
        // always ends.
        const int Tamanho = Texto.mid(P + 2, 2).toInt();
        Itens[Texto.mid(P, 2)] = Texto.mid(P + 4, Tamanho);
        P += 4 + Tamanho;
    }
    return Itens;
}

/// A imagem do QR Code como PNG, ampliada 6 vezes (o diálogo desenha um pixel por módulo).
QByteArray PNG(const QImage& Imagem)
{
    QByteArray Bytes;
    QBuffer Saida(&Bytes);
    Saida.open(QIODevice::WriteOnly);
    // scaled with its default arguments uses nearest-neighbour sampling, so each module becomes a
    // sharp 6x6 block with no blurred edges for zbarimg to misread.
    Imagem.scaled(Imagem.width() * 6, Imagem.height() * 6).save(&Saida, "PNG");
    return Bytes;
}

/// Os bytes que o zbarimg lê no PNG.
QByteArray LerQRCode(const QByteArray& Png)
{
    // The temporary folder, and the PNG inside it, is deleted when the function returns.
    QTemporaryDir Pasta;
    QFile Arquivo(Pasta.filePath(QStringLiteral("pix.png")));
    EXPECT_TRUE(Arquivo.open(QIODevice::WriteOnly));
    Arquivo.write(Png);
    Arquivo.close();
    QProcess Zbar;
    // --quiet and --raw leave only the decoded data on standard output, and -Sbinary returns the
    // bytes without text conversion. This lets them be compared byte for byte with the UTF-8 of
    // the code.
    Zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"),
                                           QStringLiteral("-Sbinary"), Arquivo.fileName()});
    // After 30000 ms the function goes on with whatever output has been read so far.
    Zbar.waitForFinished(30000);
    QByteArray Lido = Zbar.readAllStandardOutput();
    // zbarimg ends its output with a newline that is not part of the code, so one trailing newline
    // is removed.
    if (Lido.endsWith('\n'))
        Lido.chop(1);
    return Lido;
}

/// Empresa com chave PIX, conta do PIX e CEP que começa por zero.
class PagamentoPIX : public TelaVenda
{
protected:
    // The CEP is stored as an integer, 1310100. Item 61 is expected as "01310100", so the code
    // must be left-padded with zeros to 8 digits. IDBancoPIX 3 is the account the PIX is tied to.
    PagamentoPIX()
    {
        TParametrosEmpresa& E = FParametros->Empresa;
        E.Nome = QStringLiteral("MERCADO BOM PRECO");
        E.Cidade = QStringLiteral("SAO PAULO");
        E.UF = QStringLiteral("SP");
        E.Cep = 1310100;
        E.ChavePIX = QStringLiteral("11222333000181");
        E.IDBancoPIX = 3;
    }

    // The texts of each message box are joined with '|', giving one string per box.
    QStringList Mensagens() const
    {
        QStringList Lista;
        for (const auto& R : Respostas.Registros(QStringLiteral("QMessageBox")))
            Lista << R.Textos.join(QLatin1Char('|'));
        return Lista;
    }
};

TEST_F(PagamentoPIX, QRCodeMostradoTemExatamenteOsBytesDoCodigo)
{
    // The test is skipped when zbarimg is not on the PATH, because the QR image cannot be read
    // back without it.
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg não instalado";
    struct TCaso
    {
        const char* Amostra;
        const char* Nome;
        const char* Chave;
        const char* InfoEsperada;
        const char* NomeEsperado;
    };
    // The accented name comes out in ASCII and is cut to 25 characters in item 59. In the last
    // case the additional information loses the tail of "1234", because the two-digit length of
    // template 26 caps it at 99, as checked after the decode.
    const TCaso Casos[] = {
        {"pix_cnpj.png", "MERCADO BOM PRECO", "11222333000181", "MERCADO BOM PRECO - NFCe: 1234",
         "MERCADO BOM PRECO"},
        {"pix_nome_acentuado.png", "Açougue e Padaria São João", "caixa@padaria.com.br",
         "Acougue e Padaria Sao Joao - NFCe: 1234", "Acougue e Padaria Sao Joa"},
        // 25 caracteres e chave aleatória: a informação é cortada aos 37 que cabem.
        {"pix_nome_25_chave_aleatoria.png", "DISTRIBUIDORA ALFA BETA L",
         "123e4567-e89b-12d3-a456-426614174000", "DISTRIBUIDORA ALFA BETA L - NFCe: 123",
         "DISTRIBUIDORA ALFA BETA L"},
    };
    for (const TCaso& C : Casos) {
        const QString Nome = QString::fromUtf8(C.Nome);
        FParametros->Empresa.Nome = Nome;
        FParametros->Empresa.ChavePIX = QString::fromUtf8(C.Chave);
        TFrmPagamentoPIXPDV Dialogo;
        // The amount appears as "42,90" in the dialog field but as "42.90" in item 54.
        Dialogo.FValorReceber = Currency::FromString(QStringLiteral("42,90"));
        // Sale 57 becomes item 62 = "050257": sub-item 05, length 02, value "57".
        Dialogo.FIDVenda = 57;
        Dialogo.FInfoAdicional = Nome + QStringLiteral(" - NFCe: 1234");
        Mostrar(Dialogo);
        // If the code was not generated, the message boxes are printed to show why.
        ASSERT_TRUE(Dialogo.FQRCodeGerado) << Mensagens().join('\n').toStdString();
        const QString Codigo = Dialogo.mQRE()->toPlainText();
        EXPECT_EQ(Dialogo.fleQREValor()->text(), "42,90");
        EXPECT_EQ(Dialogo.edtQREInfoAdicional()->text(), Dialogo.FInfoAdicional);

        // The QR image is taken from the label's pixmap, which is what the customer's phone would
        // scan.
        const QImage Imagem = Dialogo.imgQRE()->pixmap().toImage();
        ASSERT_FALSE(Imagem.isNull());
        const QByteArray Png = PNG(Imagem);
        GravarAmostra(QString::fromLatin1(C.Amostra), Png);
        EXPECT_EQ(LerQRCode(Png), Codigo.toUtf8()) << C.Amostra;

        auto Itens = ItensEMV(Codigo);
        EXPECT_EQ(Itens["54"], "42.90");
        EXPECT_EQ(Itens["59"], QString::fromLatin1(C.NomeEsperado));
        EXPECT_EQ(Itens["60"], "SAO PAULO");
        EXPECT_EQ(Itens["61"], "01310100");
        EXPECT_EQ(Itens["62"], "050257");
        // Template 26 is parsed a second time. at() throws if sub-item 01 or 02 is missing, where
        // operator[] would quietly insert an empty value.
        const auto Conta = ItensEMV(Itens["26"]);
        EXPECT_EQ(Conta.at("01"), QString::fromUtf8(C.Chave));
        EXPECT_EQ(Conta.at("02"), QString::fromUtf8(C.InfoEsperada)) << C.Amostra;
        EXPECT_LE(Itens["26"].size(), 99);
        // Each dialog is closed and then destroyed at the end of its loop pass, before the next
        // company name is set.
        Dialogo.close();
    }
    // No case may raise a message box.
    EXPECT_TRUE(Mensagens().isEmpty());
}

TEST_F(PagamentoPIX, EnterConfirmaSoComOCodigoEEscDevolveFalso)
{
    // Queued keys go to the next dialog shown. Enter confirms here because a code was generated
    // for sale 9 with an amount of 15.
    Respostas.Teclar({Qt::Key_Return});
    EXPECT_TRUE(
        TFrmPagamentoPIXPDV::ExibirPagamentoPIX(9, QStringLiteral("LOJA - NFCe: 0"), Currency(15)));
    Respostas.Teclar({Qt::Key_Escape});
    EXPECT_FALSE(
        TFrmPagamentoPIXPDV::ExibirPagamentoPIX(9, QStringLiteral("LOJA - NFCe: 0"), Currency(15)));
    // A tecla F5 também confirma; as outras nada fazem.
    Respostas.Teclar({Qt::Key_F1, Qt::Key_A, Qt::Key_F5});
    // Empty additional information still gives a code, so F5 confirms.
    EXPECT_TRUE(TFrmPagamentoPIXPDV::ExibirPagamentoPIX(9, QString(), Currency(15)));
    EXPECT_TRUE(Mensagens().isEmpty());
    const auto Dialogos = Respostas.Registros(QStringLiteral("TFrmPagamentoPIXPDV"));
    // One dialog is recorded per call. The third closed on F5 rather than staying open.
    ASSERT_EQ(Dialogos.size(), 3);
    EXPECT_FALSE(Dialogos.at(2).FicouAberto);
}

TEST_F(PagamentoPIX, RecusasMostramOErroENaoConfirmam)
{
    struct TCaso
    {
        int Venda;
        Currency Valor;
        const char* Chave;
        const char* Mensagem;
    };
    // Each case fails in a different check: zero amount, a blank key, two keys the PIX setup
    // rejects as invalid, and sale 0. Every case shows exactly the one message listed.
    const TCaso Casos[] = {
        {5, Currency(), "11222333000181", "Valor deve ser maior que zero para gerar PIX."},
        {5, Currency(10), "   ", "Erro: Chave PIX da empresa não configurada."},
        {5, Currency(10), "52998224724",
         "Erro: Erro ao configurar DIDu PIX: Chave Inválida: 52998224724"},
        {5, Currency(10), "a@b.com.br;c@d.com.br",
         "Erro: Erro ao configurar DIDu PIX: Chave Inválida: a@b.com.br;c@d.com.br"},
        {0, Currency(10), "11222333000181", "Erro: ID da venda deve ser informado."},
    };
    for (const TCaso& C : Casos) {
        // The records are cleared on each pass, so Mensagens holds only this case's box.
        Respostas.Limpar();
        FParametros->Empresa.ChavePIX = QString::fromUtf8(C.Chave);
        // Enter (a resposta padrão) no diálogo do PIX: sem código gerado não confirma.
        EXPECT_FALSE(
            TFrmPagamentoPIXPDV::ExibirPagamentoPIX(C.Venda, QStringLiteral("LOJA"), C.Valor))
            << C.Mensagem;
        EXPECT_EQ(Mensagens(), QStringList{QString::fromUtf8(C.Mensagem)}) << C.Mensagem;
    }
    // Valor zero nem abre o diálogo.
    Respostas.Limpar();
    // With a zero amount only the error box appears; no PIX dialog is recorded.
    TFrmPagamentoPIXPDV::ExibirPagamentoPIX(5, QString(), Currency());
    EXPECT_TRUE(Respostas.Registros(QStringLiteral("TFrmPagamentoPIXPDV")).isEmpty());
}

/// A tela de pagamento de uma venda de total dado.
struct Pagamento
{
    // The payment screen is built but not shown. NumeroNotaFiscal 0 makes the PIX information end
    // in "NFCe: 0".
    explicit Pagamento(const char* Total)
    {
        Tela.FValorVenda = Currency::FromString(QString::fromLatin1(Total));
        Tela.FValorProdutos = Tela.FValorVenda;
        Tela.FIDVenda = 31;
        Tela.NumeroNotaFiscal = 0;
    }
    TFrmPgtoPDV Tela;
};

TEST_F(PagamentoPIX, F7CobreORestanteEFechaSemF5)
{
    Pagamento P("50,00");
    // With 20 already paid in cash on a 50 sale, the value suggested for the PIX is the remaining
    // 30.
    P.Tela.FDinheiro = Currency(20);
    // F7: o valor sugerido é o restante; o PIX confirmado fecha a tela com OK.
    Respostas.Teclar({Qt::Key_F7});
    // The answers are used in order: F7 on the payment screen, "30" and Enter in the value prompt,
    // then Enter on the PIX dialog.
    Respostas.Digitar(QStringLiteral("30"), {Qt::Key_Return});
    Respostas.Teclar({Qt::Key_Return});
    EXPECT_EQ(ExibirModal(P.Tela), QDialog::Accepted);
    EXPECT_EQ(P.Tela.FPIX, Currency(30));
    // Nothing is left to receive once 20 in cash and 30 by PIX cover the 50.
    EXPECT_EQ(P.Tela.mReceber, Currency());
    EXPECT_TRUE(P.Tela.MemRecebimento()->toPlainText().contains(
        QStringLiteral("                  PIX:    30,00")));
    // A informação adicional do código: o nome da empresa e o número da nota (0 antes de a
    // nota ser numerada).
    const auto Pix = Respostas.Registros(QStringLiteral("TFrmPagamentoPIXPDV"));
    ASSERT_EQ(Pix.size(), 1);
    EXPECT_TRUE(Pix.first().Textos.join('|').contains("MERCADO BOM PRECO - NFCe: 0"));
    EXPECT_TRUE(Avisos().isEmpty()) << Avisos().join('\n').toStdString();
}

TEST_F(PagamentoPIX, SegundoPIXSomaECanceladoNaoApagaOPrimeiro)
{
    Pagamento P("100,00");
    // Primeiro PIX de 40 confirmado (falta 60: aviso de insuficiente); um PIX de 70 é recusado;
    // outro de 25 é cancelado no diálogo (o de 40 fica); o de 60 completa e fecha.
    Respostas.Teclar({Qt::Key_F7, Qt::Key_F7, Qt::Key_F7, Qt::Key_F7});
    Respostas.Digitar(QStringLiteral("40"), {Qt::Key_Return});
    Respostas.Teclar({Qt::Key_Return});
    Respostas.Teclar({Qt::Key_Return}); // insuficiente
    Respostas.Digitar(QStringLiteral("70"), {Qt::Key_Return});
    Respostas.Teclar({Qt::Key_Return}); // não há saldo
    Respostas.Digitar(QStringLiteral("25"), {Qt::Key_Return});
    Respostas.Teclar({Qt::Key_Escape});
    Respostas.Teclar({Qt::Key_Return}); // insuficiente
    Respostas.Digitar(QStringLiteral("60"), {Qt::Key_Return});
    Respostas.Teclar({Qt::Key_Return});
    EXPECT_EQ(ExibirModal(P.Tela), QDialog::Accepted);
    EXPECT_EQ(P.Tela.FPIX, Currency(100));
    const QStringList Lista = Avisos();
    ASSERT_EQ(Lista.size(), 3) << Lista.join('\n').toStdString();
    EXPECT_TRUE(Lista.at(0).contains("Valor pago é insuficiente para concluir venda."));
    EXPECT_TRUE(Lista.at(1).contains("Não há saldo para receber"));
    EXPECT_TRUE(Lista.at(1).contains("Gerar Recebimento PIX"));
    EXPECT_TRUE(Lista.at(2).contains("Valor pago é insuficiente para concluir venda."));
    EXPECT_EQ(Respostas.Registros(QStringLiteral("TFrmPagamentoPIXPDV")).size(), 3);
}

TEST_F(PagamentoPIX, F7SemContaDoPIXOuSemSaldoNaoPedeValor)
{
    Pagamento P("10,00");
    // With IDBancoPIX 0 there is no PIX account, so F7 only warns and never asks for a value.
    FParametros->Empresa.IDBancoPIX = 0;
    Respostas.Teclar({Qt::Key_F7});
    EXPECT_EQ(ExibirModal(P.Tela), QDialog::Rejected);
    FParametros->Empresa.IDBancoPIX = 3;
    P.Tela.FDinheiro = Currency(10);
    // CalcularTotais recomputes the remainder. With 10 in cash on a 10 sale it is zero, so F7
    // warns that there is no balance to receive.
    P.Tela.CalcularTotais();
    Respostas.Teclar({Qt::Key_F7});
    EXPECT_EQ(ExibirModal(P.Tela), QDialog::Rejected);
    const QStringList Lista = Avisos();
    ASSERT_EQ(Lista.size(), 2);
    EXPECT_TRUE(Lista.at(0).contains("Devera selecionar uma conta corrente padrão"));
    EXPECT_TRUE(Lista.at(0).contains("Pagamento PIX"));
    EXPECT_TRUE(Lista.at(1).contains("Não há saldo para receber"));
    // Neither case reaches the value prompt, and FPIX stays zero.
    EXPECT_TRUE(Respostas.Registros(QStringLiteral("TFrmRecebimento")).isEmpty());
    EXPECT_EQ(P.Tela.FPIX, Currency());
}

/// A venda pela tela, paga por PIX, com a conta do PIX cadastrada.
class VendaPIX : public TelaPDV
{
protected:
    VendaPIX()
    {
        // The bank account with code 3 matches IDBancoPIX. Plan account 7 is expected in the bank
        // movement's PLN_CONTA.
        Ambiente.Executar(QStringLiteral(
            "INSERT INTO CAD_BANCOS (CODIGO, NOME) VALUES (237, 'BANCO BRADESCO');"
            "INSERT INTO CONTA_CORRENTE (CODIGO, EMPRESA, BANCO, AGENCIA, CTA_CORRENTE, "
            "CTA_CORRENTE_DIG, NOME_CORRENTISTA) VALUES (3, 1, 237, '0123', '45678', '9', "
            "'LOJA UM')"));
        TParametrosEmpresa& E = FParametros->Empresa;
        E.Nome = QStringLiteral("LOJA UM");
        E.Cidade = QStringLiteral("LAGES");
        E.Cep = 88501000;
        E.ChavePIX = QStringLiteral("+5549999887766");
        E.IDBancoPIX = 3;
        FParametros->PlanoContas.VendaPIX = 7;
    }
};

TEST_F(VendaPIX, F7FechaAVendaComALinhaDoBancoEADoCaixa)
{
    // F3 opens a new sale. Its code must be positive before the products are typed.
    Tecla(Qt::Key_F3);
    const int Venda = Tela->Venda().CodigoVenda();
    ASSERT_GT(Venda, 0) << Avisos().join('\n').toStdString();
    Digitar(QStringLiteral("1001"));
    Digitar(QStringLiteral("3003"));
    // 22,50 + 8,60 = 31,10: 10,00 em dinheiro e o resto por PIX, que fecha o pagamento.
    Respostas.Teclar({Qt::Key_F1, Qt::Key_F7});
    Respostas.Digitar(QStringLiteral("10"), {Qt::Key_Return});
    Respostas.Digitar(QStringLiteral("21,10"), {Qt::Key_Return});
    Respostas.Teclar({Qt::Key_Return});
    Respostas.Clicar(QStringLiteral("btnImprimir"));
    Tecla(Qt::Key_F5);
    ASSERT_EQ(Respostas.Registros(QStringLiteral("TFrmPgtoPDV")).size(), 1);
    EXPECT_EQ(Respostas.Registros(QStringLiteral("TFrmPgtoPDV")).first().Resultado,
              QDialog::Accepted)
        << Avisos().join('\n').toStdString();
    EXPECT_FALSE(Tela->Venda().FVendaIniciada) << Avisos().join('\n').toStdString();
    // The sale stores the PIX and cash amounts separately and ends up FATURADO.
    EXPECT_EQ(Ambiente.Texto(QStringLiteral("SELECT CAST(VLR_PIX AS NUMERIC(18,2)) || '|' || "
                                            "CAST(VALORDINHEIRO AS NUMERIC(18,2)) || '|' || "
                                            "STATUS FROM VENDAS WHERE CODIGO = %1")
                                 .arg(Venda)),
              "21.10|10.00|FATURADO");
    // Ordered by CODIGO, the cash line comes before the PIX line.
    EXPECT_EQ(
        Ambiente.Texto(QStringLiteral("SELECT LIST(TIPO_MOVIMENTO || ':' || ESPECIE || ':' || "
                                      "CAST(VLR_CREDITO AS NUMERIC(18,2)), ';') FROM (SELECT * "
                                      "FROM CAIXA_MOVIMENTO WHERE "
                                      "ID_VENDA = %1 ORDER BY CODIGO)")
                           .arg(Venda)),
        "A VISTA:DINHEIRO:10.00;PIX:PIX:21.10");
    // The bank movement table holds a single row, so Texto returns exactly it: account 3, credit,
    // 21.10, plan 7 and the document "PDV: " plus the sale code.
    EXPECT_EQ(Ambiente.Texto(QStringLiteral(
                  "SELECT CTA_CORRENTE || '|' || DC || '|' || "
                  "CAST(VLR_CREDITO AS NUMERIC(18,2)) || '|' || PLN_CONTA || '|' || DOCUMENTO "
                  "FROM CONTA_CORRENTE_MOVIMENTO")),
              QStringLiteral("3|CREDITO|21.10|7|PDV: %1").arg(Venda));
    // A linha do caixa leva o histórico da linha do banco e nenhum código de cartão.
    EXPECT_EQ(Ambiente.Texto(QStringLiteral("SELECT HISTORICO || '|' || COALESCE(ID_BANDCARTAO, "
                                            "'-') FROM CAIXA_MOVIMENTO WHERE ID_VENDA = %1 AND "
                                            "TIPO_MOVIMENTO = 'PIX'")
                                 .arg(Venda)),
              QStringLiteral("RECEBIMENTO PIX ORIGEM: PDV | NOTA FISCAL: %1|-").arg(Venda));
    // Impresso returns the decoded text of the receipt and saves the bytes under the given sample
    // name.
    const QString Cupom = Impresso(QStringLiteral("comprovante_venda_pix.escpos"));
    EXPECT_TRUE(Cupom.contains(QStringLiteral("21,10"))) << Cupom.toStdString();
}

} // namespace
