// A tela de venda num terminal fiscal, dirigida pelo teclado até a NFC-e autorizada pela SEFAZ
// local por TLS: o DANFCe em ESC/POS na porta do terminal ou em bobina pelo gerador de
// relatórios numa fila CUPS particular.
#include "core/ObjetosGlobais.h"
#include "fiscal/nfe/modelo/TNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "platform/report/TSaidaRelatorio.h"
#include "platform/report/forms/TFrmVisualizacaoRelatorio.h"
#include "platform/ui/TRespostasDialogo.h"
#include "pos/TModuloPDV.h"
#include "pos/TVendaPDV.h"
#include "pos/forms/TFrmPDV.h"
#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/pos/BalcaoFiscal.h"
#include "tests/support/Amostras.h"
#include "tests/support/FerramentasPdf.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/TDecodificadorEscPos.h"
#include "tests/support/TImpressoraFalsaTCP.h"
#include "tests/support/TPortasTeste.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// O balcão fiscal "CAIXA01" (caixa aberto, SEFAZ local, internet no loopback) com a tela de
/// venda mostrada fora da tela e o motor dela ligado à SEFAZ local.
class TelaPDVFiscal : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { AplicacaoTeste(); }

    TelaPDVFiscal()
    {
        B.A.Executar(QStringLiteral("UPDATE CONFIG_TERMINAIS SET ABRIRGAVETA = 'SIM', "
                                    "PORTAESCPOS = '%1'")
                         .arg(Epson.PortaDispositivo()));
        Tela = std::make_unique<TFrmPDV>();
        Tela->setAttribute(Qt::WA_DontShowOnScreen);
        Tela->show();
        QApplication::setActiveWindow(Tela.get());
        QCoreApplication::processEvents();
        B.LigarNaSefaz(ModuloPDV->DIDuNFe1);
        Respostas.Limpar();
    }

    ~TelaPDVFiscal() override { Tela.reset(); }

    void Tecla(int Chave) { QTest::keyClick(Tela.get(), Qt::Key(Chave)); }
    void Digitar(const QString& Texto, bool Enter = true)
    {
        QTest::keyClicks(Tela->EdtProdutoP(), Texto);
        if (Enter)
            QTest::keyClick(Tela->EdtProdutoP(), Qt::Key_Return);
    }
    QStringList Avisos() const
    {
        QStringList Lista;
        for (const auto& R : Respostas.Registros(QStringLiteral("TFrmAvisoSistema")))
            Lista << R.Textos.join(QLatin1Char('|'));
        return Lista;
    }
    /// F3, arroz por referência ("2*"), pelo código de barras e o queijo com o peso à mão:
    /// 2 x 25,90 + 25,90 + 0,250 x 40,00 = 87,70; depois F5 com 100,00 em dinheiro. Com
    /// Visualizacao, o DANFCe em relatório aparece e o operador clica "Imprimir".
    int VenderEPagar(bool Visualizacao = false)
    {
        Tecla(Qt::Key_F3);
        const int Venda = Tela->Venda().CodigoVenda();
        Digitar(QStringLiteral("2*"), false);
        Digitar(QStringLiteral("1001"));
        Digitar(QStringLiteral("7891000315507"));
        Respostas.Digitar(QStringLiteral("0,250"), {Qt::Key_Return});
        Digitar(QStringLiteral("2002"));
        Respostas.Teclar({Qt::Key_F1, Qt::Key_F5});
        Respostas.Digitar(QStringLiteral("100,00"), {Qt::Key_Return});
        if (Visualizacao)
            Respostas.Clicar(QStringLiteral("btnImprimir"));
        Tecla(Qt::Key_F5);
        return Venda;
    }
    QString Linha(int Venda)
    {
        return B.A.Texto(
            QStringLiteral("SELECT STATUS || '|' || NFE_TRANSMITIDO || '|' || NFE_SITUACAOCODIGO "
                           "|| '|' || CAST(TOTAL_NF AS NUMERIC(18,2)) || '|' || CAST(TROCO AS "
                           "NUMERIC(18,2)) FROM VENDAS WHERE CODIGO = %1")
                .arg(Venda));
    }
    NotaFiscal& Nota() { return ModuloPDV->DIDuNFe1.NotasFiscais().Items(0); }

    TRespostasDialogo Respostas;
    /// A impressora de cupom do terminal: uma Epson de rede, que responde ao status.
    TImpressoraFalsaTCP Epson{RoteiroEpsonPronta()};
    TBalcaoFiscal B;
    std::unique_ptr<TFrmPDV> Tela;
};

} // namespace

TEST_F(TelaPDVFiscal, F5AutorizaANFCeEImprimeODANFCeNaImpressoraDoTerminal)
{
    EXPECT_EQ(Tela->lblTipoDFe()->text(), "NFC-e");
    const int Venda = VenderEPagar();
    ASSERT_EQ(Respostas.Registros(QStringLiteral("TFrmPgtoPDV")).size(), 1);
    EXPECT_TRUE(Avisos().isEmpty()) << Avisos().join('\n').toStdString();
    EXPECT_FALSE(Tela->Venda().FVendaIniciada);
    EXPECT_EQ(Linha(Venda), QStringLiteral("TRANSMITIDO|SIM|100|87.70|12.30"));
    const QString Chave = B.A.Coluna(QStringLiteral("NFE_CHAVEACESSO"), Venda).toString();
    ASSERT_EQ(Chave.size(), 44);
    ASSERT_TRUE(B.Sefaz.Autorizador.Notas().contains(Chave));
    EXPECT_EQ(B.A.Coluna(QStringLiteral("NFE_PROTOCOLOUSO"), Venda).toString(),
              B.Sefaz.Autorizador.Notas().value(Chave).nProt);
    EXPECT_EQ(B.A.Texto(QStringLiteral("SELECT TIPO_MOVIMENTO || '|' || CAST(VLR_CREDITO AS "
                                       "NUMERIC(18,2)) FROM CAIXA_MOVIMENTO WHERE ID_VENDA = %1")
                            .arg(Venda)),
              QStringLiteral("A VISTA|87.70"));
    EXPECT_DOUBLE_EQ(B.A.Saldo(1), 97);
    EXPECT_DOUBLE_EQ(B.A.Saldo(2), 49.75);

    // A nota traz os três itens e o troco; o DANFCe foi à impressora do terminal com o QR
    // dela, e a gaveta abriu depois.
    const TNFe& N = Nota().NFe();
    ASSERT_EQ(N.Det.Count(), 3);
    EXPECT_EQ(N.Det[2].Prod.cEAN, QStringLiteral("SEM GTIN"));
    EXPECT_EQ(N.pag.vTroco, Currency::FromString(QStringLiteral("12,30")));
    ASSERT_TRUE(Epson.AguardarRecebido(QByteArray("\x1bp\x00", 3), 20000));
    const QByteArray Bytes = Epson.Recebido();
    GravarAmostra(QStringLiteral("nfce-tela-pdv-danfce.escpos"), Bytes);
    const QString Texto = TDecodificadorEscPos(Bytes).Texto();
    EXPECT_TRUE(Texto.contains(QStringLiteral("[QR DADOS ") + N.infNFeSupl.qrCode + u']'))
        << Texto.toStdString();
    EXPECT_TRUE(Texto.contains(QStringLiteral("87,70"))) << Texto.toStdString();
    EXPECT_GT(Bytes.lastIndexOf(QByteArray("\x1bp\x00", 3)), Bytes.indexOf("87,70"));
}

TEST_F(TelaPDVFiscal, DANFCeEmBobinaPeloRelatorioNaFilaCups)
{
    if (!FerramentasPdfDisponiveis())
        GTEST_SKIP() << "sem poppler-utils ou zbar-tools";
    TCupsTeste Cups;
    if (!Cups.Disponivel())
        GTEST_SKIP() << "sem CUPS para o teste: " << Cups.Motivo().toStdString();
    TEscutaTCP Impressora;
    ASSERT_EQ(Cups.AdicionarFila(QStringLiteral("Bobina"),
                                 QStringLiteral("socket://127.0.0.1:%1").arg(Impressora.Porta())),
              QString());
    ASSERT_EQ(Cups.Executar(QStringLiteral("lpadmin"), {QStringLiteral("-d"), QStringLiteral("Bobina")}),
              QString());
    qputenv("CUPS_SERVER", Cups.Servidor().toLocal8Bit());
    // Qualquer valor que não seja "PDV" (aqui em minúsculas) leva ao DANFCe em relatório, que o
    // operador vê e manda à impressora padrão pela visualização.
    B.A.Executar(QStringLiteral("UPDATE CONFIG_TERMINAIS SET NFCE_DANFE = 'pdv'"));
    ModuloPDV->LerTerminal();
    RegistrarVisualizacaoRelatorio();
    struct TDesfazer
    {
        ~TDesfazer()
        {
            TSaidaRelatorio::DefinirVisualizacao({});
            TSaidaRelatorio::DefinirDialogoImpressora({});
        }
    } Desfazer;

    const int Venda = VenderEPagar(true);
    EXPECT_EQ(Linha(Venda), QStringLiteral("TRANSMITIDO|SIM|100|87.70|12.30"));
    const auto Visualizacoes = Respostas.Registros(QStringLiteral("TFrmVisualizacaoRelatorio"));
    ASSERT_EQ(Visualizacoes.size(), 1) << Avisos().join('\n').toStdString();
    const QString Chave = B.A.Coluna(QStringLiteral("NFE_CHAVEACESSO"), Venda).toString();
    EXPECT_EQ(Visualizacoes.first().Titulo, Chave + QStringLiteral("-nfe.xml"));
    EXPECT_TRUE(Avisos().isEmpty()) << Avisos().join('\n').toStdString();

    // O trabalho chega à fila como PDF de bobina com os textos e o QR da nota.
    const QByteArray Pdf = Impressora.LerAteFechar(30000);
    ASSERT_TRUE(Pdf.startsWith("%PDF")) << Pdf.left(40).toStdString();
    GravarAmostra(QStringLiteral("nfce-tela-pdv-danfce-bobina.pdf"), Pdf);
    const QString Texto = TextoDoPdf(Pdf).simplified();
    EXPECT_TRUE(Texto.contains(QStringLiteral("87,70"))) << Texto.toStdString();
    EXPECT_TRUE(Texto.contains(Chave.left(4) + u' ' + Chave.mid(4, 4))) << Texto.toStdString();
    EXPECT_TRUE(CodigosDoPdf(Pdf, 1).contains(QStringLiteral("QR-Code:") +
                                              Nota().NFe().infNFeSupl.qrCode));
    // Nada do DANFCe foi à impressora de cupom, só o pulso da gaveta.
    ASSERT_TRUE(Epson.AguardarRecebido(QByteArray("\x1bp\x00", 3), 20000));
    EXPECT_FALSE(TDecodificadorEscPos(Epson.Recebido()).Texto().contains(QStringLiteral("[QR")));
}
