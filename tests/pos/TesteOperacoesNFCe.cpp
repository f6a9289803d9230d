// Operações sobre NFC-e emitidas contra a SEFAZ local: reenvio da nota offline, cancelamento,
// situação, recuperação com a chave 613, reimpressão e inutilização de números.
#include "tests/pos/BalcaoFiscal.h"

#include "core/ObjetosGlobais.h"
#include "core/TParametros.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/modelo/TNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "platform/report/TSaidaRelatorio.h"
#include "pos/RotinasAuxiliares.h"
#include "pos/nfce/TOperacoesNFCe.h"
#include "tests/support/Amostras.h"
#include "tests/support/FerramentasPdf.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/TPortasTeste.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

// Joins STATUS, OPERACAO, NFE_TRANSMITIDO and NFE_SITUACAOCODIGO of one sale with '|', turning
// each NULL into empty text. One string comparison then checks all four columns; for example, a
// sale concluded without internet reads "CONTIGENCIA|SAIDA|OFFLINE|0".
QString Linha(TAmbientePDV& A, int Venda)
{
    return A.Texto(QStringLiteral("SELECT COALESCE(STATUS, '') || '|' || "
                                  "COALESCE(OPERACAO, '') || '|' || "
                                  "COALESCE(NFE_TRANSMITIDO, '') || '|' || "
                                  "COALESCE(NFE_SITUACAOCODIGO, '') FROM VENDAS WHERE CODIGO = %1")
                       .arg(Venda));
}

/// O DANFCe de relatório desenha com as fontes do Qt, que pedem a aplicação gráfica.
void AplicacaoGrafica()
{
    // The argument count and vector are static because a Qt application keeps references to argc
    // and argv, so they must outlive the application object.
    static int Argc = 1;
    static char Nome[] = "orvi_tests_pos";
    static char* Argv[] = {Nome, nullptr};
    // The application is created once per process, and only when no Qt application instance exists
    // yet. Otherwise the pointer stays nullptr. The object is never deleted, so it lasts for the
    // whole test run.
    static QGuiApplication* App =
        QCoreApplication::instance() ? nullptr : new QGuiApplication(Argc, Argv);
    Q_UNUSED(App);
}

/// Um balcão com uma venda concluída (autorizada, ou offline sem internet) e as operações sobre o
/// motor do terminal, que a SEFAZ local atende.
struct TNotaEmitida
{
    // With Offline set, the internet-test address points at a closed port while the sale is
    // concluded, so the sale goes out in offline mode. The real port is restored right after
    // conclusion so later operations on Op reach the local SEFAZ.
    explicit TNotaEmitida(bool Offline = false)
    {
        if (Offline)
            EnderecoTesteInternet.Porta = quint16(TEscutaTCP::PortaFechada());
        Venda = B.Vender();
        Concluida = B.A.Venda->ConcluirVenda();
        // Restored before any operation runs; resending, canceling and recovering all depend on
        // this address answering again.
        EnderecoTesteInternet.Porta = quint16(B.Internet.Porta());
        Op.DANFCe = &B.A.Modulo->DIDuNFeDANFCeBand1;
        Op.DANFENFe = &B.A.Modulo->DIDuNFeDANFeESCPOS1;
        // Records each notice in order. When Mostrar is true it stores "Titulo|Mensagem";
        // otherwise it stores "fechada". Tests read the first entry for the text shown and the
        // last one to confirm the notice was closed at the end.
        Op.Avisos.Status = [this](const QString& Titulo, const QString& Mensagem, bool Mostrar) {
            Status << (Mostrar ? Titulo + u'|' + Mensagem : QStringLiteral("fechada"));
        };
    }
    // Reads the sale again from the database on every call, so a test sees what an operation
    // actually recorded rather than the copy it passed in.
    TVendaNFCe Ler() { return *TVendaNFCe::Ler(*FConexao, Venda); }

    TBalcaoFiscal B;
    int Venda = 0;
    bool Concluida = false;
    // Members are initialized in declaration order, so B is fully built before this initializer
    // reads B.A.Modulo; moving Op above B would read an unbuilt object.
    TOperacoesNFCe Op{B.A.Modulo->DIDuNFe1, *FConexao};
    QStringList Status;
};

/// A SEFAZ local passa a responder toda consulta com 613, a chave guardada sendo Chave.
void Responder613(TSefazLocal& Sefaz, const QString& Chave)
{
    // Every request gets the same HTTP 200 answer with cStat 613, whatever it contains. The other
    // key appears only inside xMotivo after "chNFe:", so the recovery test that expects the sale
    // to switch to Chave depends on the key being taken from that text.
    Sefaz.Servidor.Roteiro([Chave](const TRequisicaoRecebida&) {
        return TRespostaRoteiro{
            200, TServidorSefazTeste::EnvelopeResposta(
                     "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"
                     "NFeConsultaProtocolo4\"><retConsSitNFe versao=\"4.00\" "
                     "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>1</tpAmb><verAplic>"
                     "SEFAZ-TESTE</verAplic><cStat>613</cStat><xMotivo>Rejeição: Chave de "
                     "Acesso difere da existente em BD [chNFe:" +
                     Chave.toUtf8() +
                     "]</xMotivo><cUF>35</cUF><dhRecbto>2026-01-05T10:00:00-03:00</dhRecbto>"
                     "</retConsSitNFe></nfeResultMsg>")};
    });
}

} // namespace

TEST(OperacoesNFCe, NotaOfflineReenviadaFicaAutorizadaComOProtocolo)
{
    AplicacaoGrafica();
    TNotaEmitida N(true);
    ASSERT_TRUE(N.Concluida) << N.B.A.Mensagens.join("\n").toStdString();
    TVendaNFCe V = N.Ler();
    // Right after the offline conclusion the sale is in contingency, marked OFFLINE, with
    // situation 0, and a resend is not refused.
    EXPECT_EQ(Linha(N.B.A, N.Venda), QStringLiteral("CONTIGENCIA|SAIDA|OFFLINE|0"));
    EXPECT_EQ(TOperacoesNFCe::RecusaReenvio(V), TRecusaNFCe::Nenhuma);
    ASSERT_TRUE(V.ArquivoXMLExiste());

    N.Op.ReenviarNFCe(V);
    EXPECT_EQ(N.B.Sefaz.Autorizador.Falhas(), QStringList());
    // After the resend the local authority's answer leaves the sale as transmitted with situation
    // 150, and the authorized note's protocol is stored both as ProtocoloUso and Recibo.
    EXPECT_EQ(Linha(N.B.A, N.Venda), QStringLiteral("SIM|SAIDA|SIM|150"));
    const TVendaNFCe Depois = N.Ler();
    ASSERT_TRUE(N.B.Sefaz.Autorizador.Notas().contains(Depois.ChaveAcesso));
    EXPECT_EQ(Depois.ProtocoloUso, N.B.Sefaz.Autorizador.Notas().value(Depois.ChaveAcesso).nProt);
    EXPECT_EQ(Depois.Recibo, Depois.ProtocoloUso);
    EXPECT_TRUE(Depois.ArquivoXMLExiste());
    EXPECT_TRUE(QFile(Depois.Arquivo).open(QIODevice::ReadOnly));
    // The first notice carries the note number padded to six digits with zeros, so note 42 shows
    // as "000042". The last entry, "fechada", means the notice was closed.
    EXPECT_EQ(N.Status.first(), QStringLiteral("NFC-e: %1 emitida em modo off-line.|Aguarde... "
                                               "reenviando NFC-e.")
                                    .arg(V.NumeroNotaFiscal, 6, 10, QLatin1Char('0')));
    EXPECT_EQ(N.Status.last(), QStringLiteral("fechada"));
    // Once the sale is transmitted, a second resend is refused as JaTransmitido.
    EXPECT_EQ(TOperacoesNFCe::RecusaReenvio(Depois), TRecusaNFCe::JaTransmitido);

    // Autorizada fora de prazo (150) também é autorizada: a recuperação grava como a de 100.
    N.B.A.Executar(QStringLiteral("UPDATE VENDAS SET NFE_PROTOCOLOUSO = NULL, "
                                  "NFE_SITUACAOCODIGO = '0' WHERE CODIGO = %1")
                       .arg(N.Venda));
    // Clearing the protocol and setting the situation to '0' simulates a sale that lost its
    // authorization. The consult then returns 150, and the recovery must write the same protocol
    // back with situation "150".
    const TResultadoRecuperacao R = N.Op.RecuperarNFCe(N.Ler());
    EXPECT_EQ(R.cStat, 150) << R.xMotivo.toStdString();
    EXPECT_TRUE(R.Mensagem.isEmpty()) << R.Mensagem.toStdString();
    EXPECT_TRUE(QFileInfo(R.ArquivoXML).isFile());
    const TVendaNFCe Recuperada = N.Ler();
    EXPECT_EQ(Recuperada.SituacaoCodigo, QStringLiteral("150"));
    EXPECT_EQ(Recuperada.ProtocoloUso, Depois.ProtocoloUso);
}

TEST(OperacoesNFCe, CancelamentoRegistradoCom135Ou155EGravadoNaVenda)
{
    // Runs the same cancel flow twice: first the local authority answers in time (135), then out
    // of time (155). Both must count as registered.
    for (const bool ForaDePrazo : {false, true}) {
        TNotaEmitida N;
        ASSERT_TRUE(N.Concluida) << N.B.A.Mensagens.join("\n").toStdString();
        N.B.Sefaz.Autorizador.CancelamentoForaDePrazo = ForaDePrazo;
        // Adds open receivable and card entries tied to the sale, so the count below can show that
        // completing the cancel removes them.
        N.B.A.Executar(
            QStringLiteral(
                "INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, ESPECIE, TIPO, QUITADO) VALUES "
                "(1, %1, 'CREDITOLOJA', 'RECEBER', 'NAO');"
                "INSERT INTO FIN_CARTAO (EMPRESA, IDVENDA, ESPECIE, TIPO, QUITADO) VALUES "
                "(1, %1, 'CARTAO CREDITO', 'RECEBER', 'NAO');")
                .arg(N.Venda));
        const TVendaNFCe V = N.Ler();
        ASSERT_EQ(TOperacoesNFCe::RecusaCancelamento(V), TRecusaNFCe::Nenhuma);
        // The justification has leading and trailing spaces; the request check below shows they
        // are trimmed before sending.
        const TRespostaCancelamento R =
            N.Op.CancelarNFCe(V, QStringLiteral("  Cliente desistiu da compra  "));
        EXPECT_EQ(N.B.Sefaz.Autorizador.Falhas(), QStringList());
        EXPECT_EQ(R.cStat, ForaDePrazo ? 155 : 135);
        ASSERT_TRUE(R.Registrado());
        EXPECT_FALSE(R.nProt.isEmpty());
        // The 7 passed here ends up in ID_PLANO_CONTAS, as the query below confirms.
        // ConcluirCancelamento then sets the status and operation to CANCELADO with situation 3.
        ASSERT_TRUE(N.Op.GravarCancelamento(N.Venda, R, 7));
        TOperacoesNFCe::ConcluirCancelamento(N.Venda);
        EXPECT_EQ(Linha(N.B.A, N.Venda), QStringLiteral("CANCELADO|CANCELADO|SIM|3"));
        EXPECT_EQ(N.B.A.Texto(QStringLiteral("SELECT NFE_SITUACAOSEFAZ || '|' || "
                                             "CANCELAMENTO_CODIGORETORNO || '|' || "
                                             "CANCELAMENTO_PROTOCOLO || '|' || ID_PLANO_CONTAS "
                                             "FROM VENDAS WHERE CODIGO = %1")
                                  .arg(N.Venda)),
                  QStringLiteral("CANCELADO|%1|%2|7").arg(R.cStat).arg(R.nProt));
        EXPECT_EQ(N.B.A.Saldo(1), 100);
        // RDB$DATABASE has exactly one row, so this yields one number: the sum of the sale's
        // entries in both tables. It must be zero after the cancel.
        EXPECT_EQ(N.B.A.Contar(QStringLiteral("SELECT (SELECT COUNT(*) FROM FIN_CTARECEBER WHERE "
                                              "IDVENDA = %1) + (SELECT COUNT(*) FROM FIN_CARTAO "
                                              "WHERE IDVENDA = %1) FROM RDB$DATABASE")
                                   .arg(N.Venda)),
                  0);
        // The last payload received by the local authority is the cancel event request, saved as a
        // sample file for each of the two cases.
        const QByteArray Pedido = N.B.Sefaz.Autorizador.Payloads().last();
        EXPECT_TRUE(Pedido.contains("<xJust>Cliente desistiu da compra</xJust>"));
        GravarAmostra(ForaDePrazo ? QStringLiteral("nfce-cancelamento-fora-do-prazo-envEvento.xml")
                                  : QStringLiteral("nfce-cancelamento-envEvento.xml"),
                      Pedido);
        // The event must cite the note's authorization protocol read before the cancel.
        EXPECT_TRUE(Pedido.contains("<nProt>" + V.ProtocoloUso.toUtf8() + "</nProt>"));
        EXPECT_EQ(TOperacoesNFCe::RecusaCancelamento(N.Ler()), TRecusaNFCe::JaCancelado);
    }
}

TEST(OperacoesNFCe, CancelamentoRecusadoOuSemRespostaNaoMudaAVenda)
{
    TNotaEmitida N;
    ASSERT_TRUE(N.Concluida);
    const TVendaNFCe V = N.Ler();
    const QString Antes = Linha(N.B.A, N.Venda);
    // This first cancel is registered but never written to the sale, because GravarCancelamento is
    // not called. That is why the sale's columns can be compared with Antes throughout.
    ASSERT_TRUE(N.Op.CancelarNFCe(V, QStringLiteral("Cliente desistiu da compra")).Registrado());
    // O mesmo evento de novo: a autoridade recusa (duplicidade) e nada se grava.
    const TRespostaCancelamento R =
        N.Op.CancelarNFCe(V, QStringLiteral("Cliente desistiu da compra"));
    // Sending the same event again gets 573 (duplicate), which is not registered, and nothing
    // changes in the sale.
    EXPECT_EQ(R.cStat, 573);
    EXPECT_FALSE(R.Registrado());
    EXPECT_EQ(Linha(N.B.A, N.Venda), Antes);

    // A 1000 ms timeout against a 3000 ms delayed answer makes the call fail with "Connection Time
    // Out". Even on that failure the notice must end closed and the sale must stay as it was.
    N.B.A.Modulo->DIDuNFe1.Configuracoes().WebServices().SetTimeOut(1000);
    N.B.Sefaz.Autorizador.Defeito = TDefeitoResposta::Atraso;
    N.B.Sefaz.Autorizador.AtrasoMs = 3000;
    EXPECT_EQ(
        MensagemDeErro([&] { N.Op.CancelarNFCe(V, QStringLiteral("Cliente desistiu da compra")); }),
        QStringLiteral("Connection Time Out"));
    EXPECT_EQ(N.Status.last(), QStringLiteral("fechada"));
    EXPECT_EQ(Linha(N.B.A, N.Venda), Antes);

    // A venda que não foi transmitida, a aberta e a de arquivo ausente.
    TVendaNFCe Outra = V;
    // These copies of V are changed only in memory to exercise the static refusal checks. Nothing
    // in the database is touched.
    Outra.Transmitido = QStringLiteral("OFFLINE");
    EXPECT_EQ(TOperacoesNFCe::RecusaCancelamento(Outra), TRecusaNFCe::NaoTransmitido);
    Outra = V;
    Outra.Status = QStringLiteral("ABERTO");
    EXPECT_EQ(TOperacoesNFCe::RecusaCancelamento(Outra), TRecusaNFCe::NaoConcluida);
    // With the XML gone, CancelarNFCe fails before sending, with a message that starts with the
    // file-not-found text.
    ASSERT_TRUE(QFile::remove(V.Arquivo));
    EXPECT_FALSE(N.Ler().ArquivoXMLExiste());
    EXPECT_TRUE(MensagemDeErro([&] {
                    N.Op.CancelarNFCe(V, QStringLiteral("Cliente desistiu"
                                                        " da compra"));
                }).startsWith(QStringLiteral("Arquivo XML não foi encontrado.")));
}

TEST(OperacoesNFCe, SituacaoDaNotaNaAutoridade)
{
    TNotaEmitida N;
    ASSERT_TRUE(N.Concluida);
    const TVendaNFCe V = N.Ler();
    // The situation comes back as six lines: a blank one, a header, then the key, protocol, return
    // code and reason, each label padded with dots to the same width.
    EXPECT_EQ(N.Op.SituacaoNFCe(V.Arquivo),
              QStringList({QString(), QStringLiteral("SITUAÇÃO DA NFCE:"),
                           QStringLiteral("Chave............: ") + V.ChaveAcesso,
                           QStringLiteral("Protocolo........: ") + V.ProtocoloUso,
                           QStringLiteral("Código Retorno...: 100"),
                           QStringLiteral("Situação.........: Autorizado o uso da NF-e")}));
    // The consult must leave no notes loaded in the engine's collection.
    EXPECT_EQ(N.B.A.Modulo->DIDuNFe1.NotasFiscais().Count(), 0);
    EXPECT_EQ(N.B.Sefaz.Autorizador.Falhas(), QStringList());
}

TEST(OperacoesNFCe, RecuperacaoGravaXMLEPDFOuConsertaAChave613)
{
    AplicacaoGrafica();
    TNotaEmitida N;
    ASSERT_TRUE(N.Concluida);
    TVendaNFCe V = N.Ler();
    // A venda perdeu o protocolo: a consulta o traz de volta, com o XML e o PDF.
    N.B.A.Executar(QStringLiteral("UPDATE VENDAS SET NFE_PROTOCOLOUSO = NULL, "
                                  "NFE_SITUACAOCODIGO = '0' WHERE CODIGO = %1")
                       .arg(N.Venda));
    // V was read before the update, but the sale in the database has no protocol. Recovery must
    // produce the XML and the PDF and write situation "100" with the authority's protocol back to
    // the sale.
    const TResultadoRecuperacao R = N.Op.RecuperarNFCe(V);
    EXPECT_EQ(R.cStat, 100) << R.xMotivo.toStdString();
    EXPECT_TRUE(QFileInfo(R.ArquivoXML).isFile());
    ASSERT_TRUE(QFileInfo(R.ArquivoPDF).isFile()) << R.ArquivoPDF.toStdString();
    QFile Pdf(R.ArquivoPDF);
    ASSERT_TRUE(Pdf.open(QIODevice::ReadOnly));
    const QByteArray Bytes = Pdf.readAll();
    GravarAmostra(QStringLiteral("nfce-recuperada-danfce.pdf"), Bytes);
    // Only the first four characters of the key are looked for in the PDF text.
    EXPECT_TRUE(TextoDoPdf(Bytes).contains(V.ChaveAcesso.left(4)));
    const TVendaNFCe Depois = N.Ler();
    EXPECT_EQ(Depois.SituacaoCodigo, QStringLiteral("100"));
    EXPECT_EQ(Depois.ProtocoloUso, N.B.Sefaz.Autorizador.Notas().value(V.ChaveAcesso).nProt);
    EXPECT_EQ(Depois.ChaveAcesso, V.ChaveAcesso);
    // After recovery, which prints through the engine, the engine's DANFE must point back to
    // Op.DANFENFe.
    EXPECT_EQ(N.B.A.Modulo->DIDuNFe1.DANFE(), N.Op.DANFENFe);

    // 613: a autoridade tem a nota com outra chave. Enquanto o arquivo não pode ser renomeado
    // (já existe um com a chave nova) nada muda; depois a venda e o arquivo passam para ela.
    const QString Nova = QString(V.ChaveAcesso).replace(35, 8, QStringLiteral("87654321"));
    // The assert below guarantees the stored path contains the key, so renaming really gives a
    // different file name.
    const QString Renomeado = QString(V.Arquivo).replace(V.ChaveAcesso, Nova);
    ASSERT_NE(Renomeado, V.Arquivo);
    // Putting a copy at the new name blocks the rename, which is the first case tested.
    ASSERT_TRUE(QFile::copy(V.Arquivo, Renomeado));
    Responder613(N.B.Sefaz, Nova);
    // V is read again so it carries the protocol written back by the recovery above.
    V = N.Ler();
    // While the target name is taken, recovery reports 613 with a message starting
    // "Status:\r613-..." and mentioning the failed rename. The sale's key and path stay unchanged,
    // and the old file is kept.
    const TResultadoRecuperacao Ocupado = N.Op.RecuperarNFCe(V);
    EXPECT_EQ(Ocupado.cStat, 613);
    EXPECT_TRUE(
        Ocupado.Mensagem.startsWith(QStringLiteral("Status:\r613-Rejeição: Chave de Acesso")))
        << Ocupado.Mensagem.toStdString();
    EXPECT_TRUE(Ocupado.Mensagem.contains(QStringLiteral("não pôde ser renomeado")));
    EXPECT_EQ(N.Ler().ChaveAcesso, V.ChaveAcesso);
    EXPECT_EQ(N.Ler().Arquivo, V.Arquivo);
    EXPECT_TRUE(V.ArquivoXMLExiste());

    // With the blocking copy removed, the same 613 answer now moves the sale and its file to the
    // new key. The message up to the first ']' (the status and key) must match the earlier one,
    // and the old path must no longer exist.
    ASSERT_TRUE(QFile::remove(Renomeado));
    const TResultadoRecuperacao R613 = N.Op.RecuperarNFCe(V);
    EXPECT_EQ(R613.Mensagem.left(R613.Mensagem.indexOf(u']') + 1),
              Ocupado.Mensagem.left(Ocupado.Mensagem.indexOf(u']') + 1));
    const TVendaNFCe Reparada = N.Ler();
    EXPECT_EQ(Reparada.ChaveAcesso, Nova);
    EXPECT_EQ(Reparada.Arquivo, Renomeado);
    EXPECT_TRUE(Reparada.ArquivoXMLExiste());
    EXPECT_FALSE(QFileInfo::exists(V.Arquivo));
}

TEST(OperacoesNFCe, ReimpressaoPeloDANFCeDeRelatorioEVoltaAoDANFEDoMotor)
{
    AplicacaoGrafica();
    TNotaEmitida N;
    ASSERT_TRUE(N.Concluida);
    const TVendaNFCe V = N.Ler();
    QStringList Textos;
    // Replaces the report viewer with a hook that receives the finished document. The hook
    // collects the text of every item on every page, so reprints are checked without showing
    // anything.
    TSaidaRelatorio::DefinirVisualizacao([&](TDocumentoRelatorio& Documento) {
        for (const auto& P : Documento.Paginas)
            for (const auto& Item : P.Itens)
                Textos << Item.Conteudo;
    });
    // Reprints once normally and once as canceled. "DOCUMENTO CANCELADO" must appear only in the
    // second, the protocol must appear in both, and the engine's DANFE must be restored after
    // each.
    for (const bool ComoCancelada : {false, true}) {
        Textos.clear();
        N.Op.ReimprimirNFCe(V, ComoCancelada);
        EXPECT_EQ(Textos.contains(QStringLiteral("DOCUMENTO CANCELADO")), ComoCancelada);
        EXPECT_FALSE(Textos.filter(V.ProtocoloUso).isEmpty()) << Textos.join("\n").toStdString();
        EXPECT_EQ(N.B.A.Modulo->DIDuNFe1.DANFE(), N.Op.DANFENFe);
    }
    // Sem o arquivo: a mensagem, e o motor volta ao seu DANFE.
    QFile::remove(V.Arquivo);
    EXPECT_TRUE(MensagemDeErro([&] {
                    N.Op.ReimprimirNFCe(V, false);
                }).startsWith(QStringLiteral("Arquivo XML não foi encontrado.")));
    EXPECT_EQ(N.B.A.Modulo->DIDuNFe1.DANFE(), N.Op.DANFENFe);
    // An empty hook restores normal viewing, so later tests that show reports are not captured.
    TSaidaRelatorio::DefinirVisualizacao({});
}

TEST(OperacoesNFCe, InutilizacaoMarcaSoOModeloEASerieDaFaixa)
{
    TBalcaoFiscal B;
    TDIDuNFe& NFe = B.A.Modulo->DIDuNFe1;
    TConexao& Conexao = *FConexao;
    // Three existing sales share numbers with the range 10–12: 11 in model 65 series 1, 11 in
    // model 55 series 1, and 12 in model 65 series 2. Only the first of them lies in the requested
    // model and series.
    B.A.Executar(QStringLiteral(
        "INSERT INTO VENDAS (EMPRESA, NUMERO_NOTAFISCAL, MODELO, SERIE, TIPO_NF, "
        "NFE_CHAVEACESSO, NFE_SITUACAOCODIGO) VALUES (1, 11, '65', '1', 'NFCE', 'K65', '100');"
        "INSERT INTO VENDAS (EMPRESA, NUMERO_NOTAFISCAL, MODELO, SERIE, TIPO_NF, "
        "NFE_CHAVEACESSO, NFE_SITUACAOCODIGO) VALUES (1, 11, '55', '1', 'NFE', 'K55', '100');"
        "INSERT INTO VENDAS (EMPRESA, NUMERO_NOTAFISCAL, MODELO, SERIE, TIPO_NF, "
        "NFE_CHAVEACESSO, NFE_SITUACAOCODIGO) VALUES (1, 12, '65', '2', 'NFCE', 'K652', '100');"));
    // Lists every sale numbered 10 to 12 as number:model:series:situation:key, sorted and
    // separated by spaces, so one comparison shows rows created, changed or untouched.
    auto Linhas = [&B] {
        return B.A.Texto(QStringLiteral(
            "SELECT LIST(NUMERO_NOTAFISCAL || ':' || MODELO || ':' || SERIE || ':' || "
            "NFE_SITUACAOCODIGO || ':' || NFE_CHAVEACESSO, ' ') FROM (SELECT * FROM VENDAS "
            "WHERE NUMERO_NOTAFISCAL BETWEEN 10 AND 12 ORDER BY NUMERO_NOTAFISCAL, MODELO, "
            "SERIE)"));
    };
    const QString Antes = Linhas();
    TPedidoInutilizacao Pedido{
        QStringLiteral("26"), QStringLiteral("65"),
        QStringLiteral("1"),  QStringLiteral("10"),
        QStringLiteral("12"), QStringLiteral("QUEBRA DE SEQUÊNCIA DE NUMERAÇÃO")};
    // Pedidos inválidos: a mensagem, nada enviado, nada gravado.
    struct TCaso
    {
        // A pointer to the QString member a case breaks, so each case corrupts one field of a copy
        // of the valid request through Errado.*Caso.Campo.
        QString TPedidoInutilizacao::*Campo;
        QString Valor;
        QString Mensagem;
    };
    const TCaso Casos[] = {
        {&TPedidoInutilizacao::Justificativa, QStringLiteral("Quatorze letra"),
         QStringLiteral("Justificativa de Inutilização deve ter mais de 15 caracteres!")},
        {&TPedidoInutilizacao::Serie, QStringLiteral("A1"),
         QStringLiteral("\"A1\" não é um número válido para Série.")},
        {&TPedidoInutilizacao::NumeroFinal, QString(),
         QStringLiteral("\"\" não é um número válido para Numeração Final.")}};
    // For each broken field, the validator returns the message and InutilizarNFCe throws the same
    // text. The checks after the loop confirm nothing was sent and no row changed.
    for (const TCaso& Caso : Casos) {
        TPedidoInutilizacao Errado = Pedido;
        Errado.*Caso.Campo = Caso.Valor;
        EXPECT_EQ(ValidarInutilizacao(Errado), Caso.Mensagem);
        EXPECT_EQ(MensagemDeErro([&] { InutilizarNFCe(NFe, Conexao, Errado); }), Caso.Mensagem);
    }
    TPedidoInutilizacao Quinze = Pedido;
    // This justification is exactly 15 characters long and is accepted.
    Quinze.Justificativa = QStringLiteral("Quinze letras..");
    EXPECT_EQ(ValidarInutilizacao(Quinze), QString());
    EXPECT_TRUE(B.Sefaz.Autorizador.Payloads().isEmpty());
    EXPECT_EQ(Linhas(), Antes);

    InutilizarNFCe(NFe, Conexao, Pedido);
    EXPECT_EQ(B.Sefaz.Autorizador.Falhas(), QStringList());
    GravarAmostra(QStringLiteral("inutilizacao-nfce-pedido.xml"),
                  B.Sefaz.Autorizador.Payloads().last());
    const QString Marcadas =
        QStringLiteral("10:65:1:I:CHAVE NÃO GERADA 11:55:1:100:K55 11:65:1:I:CHAVE NÃO GERADA "
                       "12:65:1:I:CHAVE NÃO GERADA 12:65:2:100:K652");
    EXPECT_EQ(Linhas(), Marcadas);

    // A mesma faixa de novo: 563, os números marcados (sem linhas novas) e a mensagem.
    EXPECT_EQ(MensagemDeErro([&] { InutilizarNFCe(NFe, Conexao, Pedido); }),
              QStringLiteral("Rejeição: Já existe pedido de Inutilização com a mesma faixa de "
                             "inutilização"));
    EXPECT_EQ(Linhas(), Marcadas);

    // Faixa invertida: nada marcado.
    MarcarNumerosInutilizados(Conexao, 1, 65, 1, 20, 18);
    EXPECT_EQ(B.A.Contar(QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE NUMERO_NOTAFISCAL "
                                        "BETWEEN 18 AND 20")),
              0);
}
