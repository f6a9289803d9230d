// Pré-visualização de texto: impressão na impressora de cupom (porta de arquivo), numa fila de
// um agendador CUPS particular, gravação em arquivo e os casos que não imprimem nada.
#include "core/ObjetosGlobais.h"
#include "core/TParametros.h"
#include "platform/ui/TRespostasDialogo.h"
#include "pos/forms/ImpressaoPDV.h"
#include "pos/forms/TFrmPDVPrint.h"
#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/pos/AmbienteCaixa.h"
#include "tests/support/Amostras.h"
#include "tests/support/TDecodificadorEscPos.h"
#include "tests/support/TPortasTeste.h"

#include <QFile>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray Ler(const QString& Arquivo)
{
    QFile F(Arquivo);
    // A file that cannot be opened reads as an empty array, so a port that was never written looks
    // empty here; the tests that need to know a file is absent check QFile::exists instead.
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Each test gets a fresh cash-register environment, a fresh queue of dialog answers and its own
// temporary folder. The company data is fixed in SetUp so the receipt header lines checked below
// are always the same.
class PreVisualizacaoTexto : public ::testing::Test
{
protected:
    // The test application is created once for the whole suite, before any form is built.
    static void SetUpTestSuite() { AplicacaoTeste(); }

    void SetUp() override
    {
        FParametros->Empresa.Nome = QStringLiteral("LOJA UM LTDA");
        FParametros->Empresa.CNPJ = QStringLiteral("11222333000181");
        FParametros->Empresa.IE = QStringLiteral("123456789");
        FParametros->Empresa.Endereco = QStringLiteral("RUA A");
        FParametros->Empresa.Bairro = QStringLiteral("CENTRO");
        FParametros->Empresa.Cidade = QStringLiteral("SANTOS");
        FParametros->Empresa.UF = QStringLiteral("SP");
    }
    // Tests replace both static choosers with lambdas that capture their own locals by reference.
    // Restoring the saved pair keeps a later test from calling a lambda whose captures are gone.
    void TearDown() override
    {
        TFrmPDVPrint::EscolherArquivo = Original.first;
        TFrmPDVPrint::EscolherFila = Original.second;
    }

    // The receipt printer "port" is a plain file in the temporary folder, so whatever the print
    // path writes can be read back byte for byte.
    QString Porta() const { return Pasta.filePath("cupom.prn"); }

    TAmbienteCaixa A;
    TRespostasDialogo Respostas;
    QTemporaryDir Pasta;
    // Original copies both hooks when the fixture is built, before any test body reassigns them,
    // so TearDown has the values that were in force when the test began.
    std::pair<std::function<QString(QWidget*)>, std::function<QString(QWidget*)>> Original{
        TFrmPDVPrint::EscolherArquivo, TFrmPDVPrint::EscolherFila};
};

} // namespace

TEST_F(PreVisualizacaoTexto, ComprovanteNaImpressoraDeCupomComOValorInteiro)
{
    // The btnImprimir answer is queued before the call, because the preview dialog opens inside
    // ImprimirComprovante and takes the next queued answer.
    A.DefinirImpressora("ppescposepson", Porta());
    Respostas.Clicar("btnImprimir");
    ImprimirComprovante("RETIRADA DO CAIXA", "Movimento do dia: 12/12/2026\r\nValor da Retirada "
                                             "do Caixa: R$ 12.345,67 \r\nAssinatura");
    // Exactly one dialog is recorded, the preview, and its visible text already shows the amount
    // with thousands separator and comma.
    ASSERT_EQ(Respostas.Registros().size(), 1);
    EXPECT_TRUE(Respostas.Registros()[0].Textos.join("\n").contains("R$ 12.345,67"));
    const QByteArray Bytes = Ler(Porta());
    GravarAmostra("comprovante_retirada_caixa.escpos", Bytes);
    const TDecodificadorEscPos Cupom(Bytes);
    // The header lines are built from the company fields set in SetUp: CNPJ and IE share one line,
    // and the address, district, city and state are joined with " - ".
    for (const char* Trecho :
         {"LOJA UM LTDA", "CNPJ: 11222333000181 - IE: 123456789", "RUA A - CENTRO - SANTOS - SP",
          "RETIRADA DO CAIXA", "Valor da Retirada do Caixa: R$ 12.345,67"})
        EXPECT_TRUE(Cupom.Texto().contains(Trecho)) << Trecho;
    // Marcas lists the decoded command names. Joining them with spaces lets each expected command
    // be found with a single contains.
    const QStringList Marcas = Cupom.Marcas();
    const QString Todas = Marcas.join(' ');
    for (const char* Marca : {"INICIALIZA", "MODO fonteB", "CORTE TOTAL"})
        EXPECT_TRUE(Todas.contains(Marca)) << Marca << " em " << Todas.toStdString();
}

TEST_F(PreVisualizacaoTexto, ModeloDesconhecidoImprimeComoTextoERelatorioEmBrancoNaoImprime)
{
    // With a model name the printer code does not know, the output is plain text, with lines ended
    // by "\n" and no ESC byte at all.
    A.DefinirImpressora("ppQualquer", Porta());
    Respostas.Clicar("btnImprimir");
    ImprimirTexto({"RESUMO FINANCEIRO", "=Venda Bruta 12.345,67"});
    const QByteArray Texto = Ler(Porta());
    EXPECT_TRUE(Texto.contains("RESUMO FINANCEIRO\n")) << Texto.toStdString();
    EXPECT_FALSE(Texto.contains('\x1b')) << "texto puro, sem comandos ESC/POS";

    // The port file is removed first, so the exists check afterwards reflects only the second
    // print. A report whose lines hold nothing but spaces writes nothing.
    QFile::remove(Porta());
    Respostas.Clicar("btnImprimir");
    ImprimirTexto({" ", "   "});
    EXPECT_FALSE(QFile::exists(Porta()));
}

TEST_F(PreVisualizacaoTexto, SalvaComoTextoLinhaALinha)
{
    const QString Arquivo = Pasta.filePath("relatorio.txt");
    // The save chooser is stubbed to return the path, so no file dialog opens. TearDown puts the
    // real chooser back.
    TFrmPDVPrint::EscolherArquivo = [&](QWidget*) { return Arquivo; };
    Respostas.Clicar("btnSalvar");
    ImprimirTexto({"RESUMO FINANCEIRO", "  Dinheiro      1.500,00", ""});
    // Every line, including the last empty one, ends with "\n", so three lines give a file ending
    // in two newlines.
    EXPECT_EQ(Ler(Arquivo), "RESUMO FINANCEIRO\n  Dinheiro      1.500,00\n\n");

    QFile::remove(Arquivo);
    // An empty name from the chooser counts as a cancelled save, so no file is written.
    TFrmPDVPrint::EscolherArquivo = [](QWidget*) { return QString(); };
    Respostas.Clicar("btnSalvar");
    ImprimirTexto({"CANCELADO"});
    EXPECT_FALSE(QFile::exists(Arquivo));
}

TEST_F(PreVisualizacaoTexto, ImprimeNaFilaDoCupsEscolhida)
{
    TCupsTeste Cups;
    // The test runs only when a private CUPS scheduler can be started here. Otherwise it is
    // skipped and the reason is printed.
    if (!Cups.Disponivel())
        GTEST_SKIP() << "sem CUPS para o teste: " << Cups.Motivo().toStdString();
    TEscutaTCP Impressora;
    ASSERT_EQ(Cups.AdicionarFila("Balcao",
                                 QStringLiteral("socket://127.0.0.1:%1").arg(Impressora.Porta())),
              QString());
    // CUPS_SERVER points the CUPS client library at the private scheduler. It is set before any
    // form prints.
    qputenv("CUPS_SERVER", Cups.Servidor().toLocal8Bit());

    // Cancelar a escolha da fila não imprime nada.
    TFrmPDVPrint Cancelado;
    Cancelado.Adicionar("NADA");
    // With printer choice 1, the print action asks EscolherFila for a queue. An empty answer
    // prints nothing, so "NADA" must never reach the listener, which is checked at the end.
    Cancelado.SelecionarImpressora(1);
    TFrmPDVPrint::EscolherFila = [](QWidget*) { return QString(); };
    Cancelado.actImprimirExecute();

    TFrmPDVPrint Form;
    Form.Adicionar("FECHAMENTO DE CAIXA\r\n Total R$:   12.345,67");
    Form.SelecionarImpressora(1);
    TFrmPDVPrint::EscolherFila = [](QWidget*) { return QStringLiteral("Balcao"); };
    Form.actImprimirExecute();
    // Reading stops when the job connection closes or after 30000 ms. The "\r\n" in the form text
    // arrives as "\n".
    const QByteArray Recebido = Impressora.LerAteFechar(30000);
    EXPECT_TRUE(Recebido.contains("FECHAMENTO DE CAIXA\n Total R$:   12.345,67"))
        << Recebido.toStdString();
    EXPECT_FALSE(Recebido.contains("NADA"));
}

TEST_F(PreVisualizacaoTexto, ImpressoraDesconectadaMostraOErroEImprimeNada)
{
    // The device path does not exist, so the print fails. The one message box shown must name that
    // path.
    A.DefinirImpressora("ppEscPosEpson", "/dev/ttyUSB_ORVI_NAO_EXISTE");
    Respostas.Clicar("btnImprimir");
    ImprimirComprovante("FECHAMENTO DE CAIXA", "Total R$: 10,00");
    // The record list is filtered to message boxes only, so the preview dialog does not count.
    const auto Erros = Respostas.Registros("QMessageBox");
    ASSERT_EQ(Erros.size(), 1);
    EXPECT_TRUE(Erros[0].Textos.join('|').contains("ttyUSB_ORVI_NAO_EXISTE"))
        << Erros[0].Textos.join('|').toStdString();
}

TEST_F(PreVisualizacaoTexto, TeclasImprimemSalvamEFecham)
{
    const QString Arquivo = Pasta.filePath("teclas.txt");
    TFrmPDVPrint::EscolherArquivo = [&](QWidget*) { return Arquivo; };
    TFrmPDVPrint Form;
    // The port and model are set directly on the form rather than through the environment. Model 1
    // writes ESC/POS, as the decoding after Ctrl+P shows.
    Form.FPorta = Porta();
    Form.FModelo = 1;
    Form.Adicionar("RESUMO FINANCEIRO\r\n=Venda Bruta   12.345,67");
    Form.show();
    // Enter alone must not print: the port file still does not exist afterwards.
    QTest::keyClick(&Form, Qt::Key_Return);
    EXPECT_FALSE(QFile::exists(Porta())) << "Enter não imprime";
    QTest::keyClick(&Form, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(TDecodificadorEscPos(Ler(Porta())).Texto().contains("=Venda Bruta   12.345,67"));
    // Ctrl+S saves through the stubbed chooser. The "\r\n" in the text becomes one "\n" per line
    // in the file.
    QTest::keyClick(&Form, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Ler(Arquivo), "RESUMO FINANCEIRO\n=Venda Bruta   12.345,67\n");
    // Escape closes the form, so it is no longer visible.
    QTest::keyClick(&Form, Qt::Key_Escape);
    EXPECT_FALSE(Form.isVisible());
}
