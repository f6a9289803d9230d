// Os aparelhos do balcão que não respondem como deviam: a impressora do DANFCe calada, fechada
// ou viva numa porta que responde, e a balança que não assenta o peso.
#include "tests/pos/BalcaoFiscal.h"

#include "devices/impressora/TDIDuPosPrinter.h"
#include "fiscal/nfe/modelo/TNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/TImpressoraFalsaTCP.h"
#include "tests/support/TPortasTeste.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

QString Situacao(TAmbientePDV& A, int Venda)
{
    return A.Texto(QStringLiteral("SELECT STATUS || '|' || NFE_TRANSMITIDO || '|' || "
                                  "(SELECT COUNT(*) FROM CAIXA_MOVIMENTO M WHERE M.ID_VENDA = "
                                  "V.CODIGO) FROM VENDAS V WHERE CODIGO = %1")
                       .arg(Venda));
}

/// A quantidade da única linha da venda.
QString Quantidade(TAmbientePDV& A, int Venda)
{
    TConsulta Q(A.Banco.Conexao(),
                QStringLiteral("SELECT QUANTIDADE FROM VENDAS_ITENS WHERE CODIGO = :C"));
    Q.Param(QStringLiteral("C"), Venda);
    Q.Abrir();
    return Q.Campo(0).AsCurrency().ToString(3);
}

} // namespace

TEST(DispositivosBalcao, ImpressoraCaladaOuFechadaAvisaEAVendaConclui)
{
    TBalcaoFiscal B;
    B.A.Servico->DIDuPosPrinter().OnEnviarStringDevice = nullptr;
    QStringList Avisos;
    B.A.Servico->OnAviso = [&Avisos](const QString& Mensagem, const QString& Titulo) {
        Avisos << Titulo + QLatin1Char('|') + Mensagem;
    };
    // A serial aceita os bytes e nunca responde (desligada); a de rede recusa a conexão.
    TParPty Pty;
    const struct
    {
        const char* Nome;
        QString Porta;
        QString Motivo;
    } Casos[] = {
        {"serial calada", Pty.NomeEscravo(), QStringLiteral("Impressora Sem Resposta")},
        {"rede fechada", QStringLiteral("TCP:127.0.0.1:%1").arg(TEscutaTCP::PortaFechada()),
         QString()},
    };
    for (const auto& Caso : Casos) {
        B.A.Executar(
            QStringLiteral("UPDATE CONFIG_TERMINAIS SET PORTAESCPOS = '%1'").arg(Caso.Porta));
        B.A.Modulo->LerTerminal();
        Avisos.clear();
        const int Venda = B.Vender();
        QElapsedTimer Tempo;
        Tempo.start();
        ASSERT_TRUE(B.A.Venda->ConcluirVenda()) << Caso.Nome << B.A.Mensagens.join("\n").toStdString();
        // O aviso vem dentro do tempo da impressora (10 s), não depois de horas.
        EXPECT_LT(Tempo.elapsed(), 15000) << Caso.Nome;
        EXPECT_EQ(Situacao(B.A, Venda), QStringLiteral("TRANSMITIDO|SIM|1")) << Caso.Nome;
        ASSERT_EQ(Avisos.size(), 1) << Caso.Nome;
        const QString Numero = B.A.Coluna(QStringLiteral("NUMERO_NOTAFISCAL"), Venda).toString();
        EXPECT_TRUE(Avisos.first().startsWith(
            QStringLiteral("Impressão do DANFCe|A NFC-e %1 foi emitida e gravada na venda, mas o "
                           "DANFCe não foi impresso: ")
                .arg(Numero)))
            << Avisos.first().toStdString();
        EXPECT_TRUE(Avisos.first().contains(Caso.Motivo)) << Avisos.first().toStdString();
        EXPECT_TRUE(Avisos.first().endsWith(
            QStringLiteral("\r\nReimprima-a pelas NFC-e emitidas (Shift+I).")));
    }
    // Na serial só passou a consulta do status: nada do cupom foi dado por impresso.
    EXPECT_EQ(Pty.Ler(4096, 300).toHex(), QByteArray("100401"));
}

TEST(DispositivosBalcao, ImpressoraQueRespondeRecebeODANFCeDepoisDoStatus)
{
    TImpressoraFalsaTCP Falsa(RoteiroEpsonPronta());
    TBalcaoFiscal B;
    B.A.Executar(QStringLiteral("UPDATE CONFIG_TERMINAIS SET PORTAESCPOS = '%1'")
                     .arg(Falsa.PortaDispositivo()));
    B.A.Modulo->LerTerminal();
    B.A.Servico->DIDuPosPrinter().OnEnviarStringDevice = nullptr;
    QStringList Avisos;
    B.A.Servico->OnAviso = [&Avisos](const QString& Mensagem, const QString&) {
        Avisos << Mensagem;
    };
    const int Venda = B.Vender();
    ASSERT_TRUE(B.A.Venda->ConcluirVenda()) << B.A.Mensagens.join("\n").toStdString();
    EXPECT_TRUE(Avisos.isEmpty()) << Avisos.join("\n").toStdString();
    EXPECT_EQ(Situacao(B.A, Venda), QStringLiteral("TRANSMITIDO|SIM|1"));
    const QByteArray QR = B.Nota().NFe().infNFeSupl.qrCode.toLatin1();
    ASSERT_FALSE(QR.isEmpty());
    ASSERT_TRUE(Falsa.AguardarRecebido(QR, 20000));
    const QByteArray Recebido = Falsa.Recebido();
    EXPECT_LT(Recebido.indexOf(QByteArray::fromHex("100401")), Recebido.indexOf(QR));
}

TEST(DispositivosBalcao, BalancaInstavelEsperaAssentarOuAvisaNoPrazo)
{
    const QByteArray STX("\x02");
    const QByteArray ETX("\x03");
    const QByteArray Instavel = STX + "IIIIII" + ETX;
    TAmbientePDV A;
    TParPty Pty;
    A.ConfigurarBalanca(QStringLiteral("balGenerica"), Pty.NomeEscravo());
    const int Venda = A.NovaVenda();
    A.PesoManual = -1;
    ASSERT_TRUE(A.Item(QStringLiteral("2002")));
    {
        // Instável até o fim do prazo da leitura (10 s): o aviso, e a linha fica como estava.
        TBalancaFalsa Falsa(Pty, QList<QByteArray>(400, Instavel));
        A.Mensagens.clear();
        QElapsedTimer Tempo;
        Tempo.start();
        EXPECT_FALSE(A.Venda->PesarItem());
        EXPECT_LT(Tempo.elapsed(), 13000);
        EXPECT_GT(Falsa.Pedidos(), 1);
        EXPECT_EQ(A.Mensagens, QStringList{QStringLiteral(
                                   "Balança|Peso Instável.\r\nTente nova leitura do peso.")});
        EXPECT_EQ(Quantidade(A, Venda), QStringLiteral("0,000"));
    }
    {
        // O peso que assenta depois de duas leituras instáveis vale.
        TBalancaFalsa Falsa(Pty, {Instavel, Instavel, STX + "000350" + ETX});
        A.Mensagens.clear();
        EXPECT_TRUE(A.Venda->PesarItem()) << A.Mensagens.join("\n").toStdString();
        EXPECT_EQ(Falsa.Pedidos(), 3);
        EXPECT_EQ(Quantidade(A, Venda), QStringLiteral("0,350"));
        EXPECT_DOUBLE_EQ(A.Saldo(2), 49.65);
    }
}
