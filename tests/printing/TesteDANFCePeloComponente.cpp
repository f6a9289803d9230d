// DANFCe de uma NFC-e de verdade: montada pelo modelo, assinada com o certificado de teste, com o
// QR Code da rotina dos serviços e autorizada pela SEFAZ local, impressa pelo componente da NF-e
// no cupom (porta de arquivo) e em PDF. Também a ligação entre o componente e o DANFE.
#include "printing/base/TVinculoDANFE.h"
#include "printing/danfce_escpos/TDIDuNFeDANFeESCPOS.h"
#include "printing/danfce_report/TDIDuNFeDANFCeBand.h"

#include "fiscal/foundation/TDIDuMail.h"
#include "fiscal/nfe/modelo/TNFe.h"
#include "fiscal/services/eventos/TCartaCorrecao.h"
#include "fiscal/services/eventos/TEventoNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "fiscal/services/webservices/TNFeInutilizacao.h"
#include "fiscal/services/webservices/TWebServices.h"
#include "fiscal/services/webservices/TinutNFe.h"

#include "tests/devices/ImpressoraEmArquivo.h"
#include "tests/fiscal/services/SefazLocal.h"
#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/printing/NotaImpressao.h"
#include "tests/support/Amostras.h"
#include "tests/support/FerramentasPdf.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/TCertificadosTeste.h"
#include "tests/support/TServidorSmtpTeste.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

/// A chave em grupos de quatro, como o DANFCe a imprime.
QString ChaveEmGrupos(const TNFe& Nota)
{
    // mid(3) drops the ID's three-character prefix; a 44-character key gives 11 groups of 4, and
    // any shorter remainder becomes a shorter last group.
    const QString Chave = Nota.infNFe.ID.mid(3);
    QStringList Grupos;
    for (int I = 0; I < Chave.size(); I += 4)
        Grupos << Chave.mid(I, 4);
    return Grupos.join(u' ');
}

/// Cupom numa porta de arquivo, com a página UTF-8.
struct TCupomEmArquivo
{
    TImpressoraEmArquivo Porta;
    TDIDuNFeDANFeESCPOS DANFCe;

    TCupomEmArquivo()
    {
        Porta.Impressora.SetPaginaDeCodigo(TDIDuPosPaginaCodigo::pcUTF8);
        DANFCe.SetPosPrinter(&Porta.Impressora);
    }
    /// O que chegou à porta, gravado como amostra e decodificado.
    QString Texto(const QString& Amostra)
    {
        const QByteArray Bytes = Porta.Envios.join();
        GravarAmostra(Amostra + QStringLiteral(".escpos"), Bytes);
        // Clearing Envios makes each call return only what was sent since the previous call, so
        // one cupom can capture several prints in turn.
        Porta.Envios.clear();
        return NotaImpressao::TextoEscPos(Bytes);
    }
};

} // namespace

TEST(DANFCePeloComponente, NotaAutorizadaNoCupomENoPdf)
{
    // The test application is needed for the PDF rendering at the end of this test.
    AplicacaoTeste();
    TSefazLocal Sefaz;
    NotaFiscal& Nota = Sefaz.NovaNota(321);
    TCupomEmArquivo Cupom;
    Sefaz.NFe.SetDANFE(&Cupom.DANFCe);

    // Autorizada e impressa pelo próprio envio.
    ASSERT_TRUE(Sefaz.NFe.Enviar(QStringLiteral("31"), true, true));
    // Any failure recorded by the local authorizer is shown in full before the confirmation check.
    ASSERT_TRUE(Sefaz.Autorizador.Falhas().isEmpty())
        << Sefaz.Autorizador.Falhas().join(u'\n').toStdString();
    ASSERT_TRUE(Nota.Confirmada());
    const TNFe& N = Nota.NFe();
    // The QR URL built by the services starts with the SP query address followed by the 44-digit
    // key.
    ASSERT_TRUE(N.infNFeSupl.qrCode.startsWith(
        QStringLiteral("https://www.nfce.fazenda.sp.gov.br/qrcode?p=") + N.infNFe.ID.mid(3)))
        << N.infNFeSupl.qrCode.toStdString();
    const QString Protocolo = N.procNFe.nProt();
    ASSERT_FALSE(Protocolo.isEmpty());

    // The send printed the cupom itself, so the captured text already has the protocol and no
    // pending mark.
    const QString Texto = Cupom.Texto(QStringLiteral("danfce-escpos-nota-autorizada"));
    EXPECT_TRUE(Texto.contains("[QR DADOS " + N.infNFeSupl.qrCode + "]")) << Texto.toStdString();
    EXPECT_TRUE(Texto.contains(ChaveEmGrupos(N))) << Texto.toStdString();
    EXPECT_TRUE(Texto.contains(QStringLiteral("Protocolo de Autorização:")));
    EXPECT_TRUE(Texto.contains(Protocolo)) << Texto.toStdString();
    EXPECT_TRUE(Texto.contains(QStringLiteral("NFC-e nº 000000321 Série 001")))
        << Texto.toStdString();
    EXPECT_FALSE(Texto.contains(QStringLiteral("Pendente de autorização")));

    // A lista de notas imprime pelo mesmo DANFE: o mesmo cupom.
    Sefaz.NFe.NotasFiscais().Imprimir();
    // Printing from the note list must give exactly the same decoded cupom as the print made
    // during the send.
    EXPECT_EQ(Cupom.Texto(QStringLiteral("danfce-escpos-nota-autorizada-pela-lista")), Texto);

    // O DANFCe do gerador de relatórios, ligado no lugar do cupom: o PDF de 80 mm da mesma nota.
    if (!FerramentasPdfDisponiveis())
        GTEST_SKIP() << "sem poppler-utils ou zbar-tools";
    TDIDuNFeDANFCeBand Relatorio;
    Relatorio.MostraStatus = false;
    Relatorio.FormularioContinuo = true;
    Sefaz.NFe.SetDANFE(&Relatorio);
    // Linking the report DANFCe unlinks the ESC/POS one, so the PDF cannot leak into the captured
    // cupom.
    EXPECT_EQ(Cupom.DANFCe.DIDuNFeLigado(), nullptr);
    QBuffer Fluxo;
    Fluxo.open(QIODevice::WriteOnly);
    ASSERT_TRUE(Nota.ImprimirPDF(Fluxo));
    const QByteArray Pdf = Fluxo.data();
    GravarAmostra(QStringLiteral("danfce-pdf-nota-autorizada.pdf"), Pdf);
    // A width of 227 points is 80 mm: 80 / 25.4 × 72 ≈ 226.8.
    EXPECT_TRUE(InfoDoPdf(Pdf).value(QStringLiteral("Page size")).startsWith("227 x ")) // 80 mm
        << InfoDoPdf(Pdf).value(QStringLiteral("Page size")).toStdString();
    const QString TextoPdf = TextoDoPdf(Pdf).simplified();
    EXPECT_TRUE(TextoPdf.contains(ChaveEmGrupos(N))) << TextoPdf.toStdString();
    EXPECT_TRUE(TextoPdf.contains(Protocolo)) << TextoPdf.toStdString();
    // The barcode read from page 1 must be the note's QR URL alone, in zbarimg's "QR-Code:" form.
    EXPECT_EQ(CodigosDoPdf(Pdf, 1), QStringList{QStringLiteral("QR-Code:") + N.infNFeSupl.qrCode});
}

TEST(DANFCePeloComponente, LigacaoNosDoisSentidos)
{
    TSefazLocal Sefaz;
    TDIDuNFe& Componente = Sefaz.NFe;

    // Sem DANFE, cada operação de impressão do componente e da lista recusa.
    const QString SemDANFE = QStringLiteral("Componente DANFE não associado.");
    // With no DANFE linked, each event, inutilization and list PDF call throws this message; a
    // note's own print names the DANFCe instead.
    EXPECT_EQ(MensagemDeErro([&] { Componente.ImprimirEvento(); }), SemDANFE);
    EXPECT_EQ(MensagemDeErro([&] { Componente.ImprimirEventoPDF(); }), SemDANFE);
    EXPECT_EQ(MensagemDeErro([&] { Componente.ImprimirInutilizacao(); }), SemDANFE);
    EXPECT_EQ(MensagemDeErro([&] { Componente.ImprimirInutilizacaoPDF(); }), SemDANFE);
    EXPECT_EQ(MensagemDeErro([&] { Componente.NotasFiscais().ImprimirPDF(); }), SemDANFE);
    EXPECT_EQ(MensagemDeErro([&] { Sefaz.NovaNota().Imprimir(); }),
              QStringLiteral("Componente DANFCe não associado."));

    // Ligar por qualquer lado liga os dois; religar desliga os parceiros anteriores.
    auto Cupom = std::make_unique<TDIDuNFeDANFeESCPOS>();
    TDIDuNFeDANFCeBand Relatorio;
    // Linking from the DANFE side also sets the component's DANFE; the DIDuNFe() view exposes the
    // component's single note, the same object, and the model name "NFCe".
    Cupom->SetDIDuNFe(&Componente);
    EXPECT_EQ(Componente.DANFE(), Cupom.get());
    EXPECT_EQ(Cupom->DIDuNFeLigado(), &Componente);
    ASSERT_NE(Cupom->DIDuNFe(), nullptr);
    EXPECT_EQ(Cupom->DIDuNFe()->QuantidadeNotas(), 1);
    EXPECT_EQ(&Cupom->DIDuNFe()->Nota(0), &Componente.NotasFiscais()[0].NFe());
    EXPECT_EQ(Cupom->DIDuNFe()->GetNomeModeloDFe(), QStringLiteral("NFCe"));

    // Linking another DANFE from the component side unlinks the previous DANFE in both directions.
    Componente.SetDANFE(&Relatorio);
    EXPECT_EQ(Cupom->DIDuNFeLigado(), nullptr);
    EXPECT_EQ(Cupom->DIDuNFe(), nullptr);
    EXPECT_EQ(Relatorio.DIDuNFeLigado(), &Componente);

    {
        TDIDuNFe Outro;
        // Relinking the report to another component clears the first component's DANFE.
        Relatorio.SetDIDuNFe(&Outro);
        EXPECT_EQ(Componente.DANFE(), nullptr);
        EXPECT_EQ(Outro.DANFE(), &Relatorio);
    }
    // O componente destruído desliga o DANFE.
    EXPECT_EQ(Relatorio.DIDuNFeLigado(), nullptr);
    EXPECT_EQ(Relatorio.DIDuNFe(), nullptr);

    // O DANFE destruído desliga o componente.
    Componente.SetDANFE(Cupom.get());
    // Destroying the linked DANFE sets the component's DANFE back to null.
    Cupom.reset();
    EXPECT_EQ(Componente.DANFE(), nullptr);

    // Uma operação que o leiaute não tem chega ao chamador pelo componente.
    Componente.SetDANFE(&Relatorio);
    // The report layout has no inutilization print; its exception reaches the caller through the
    // component.
    EXPECT_EQ(MensagemDeErro([&] { Componente.ImprimirInutilizacao(); }),
              QStringLiteral("ImprimirINUTILIZACAO não implementado em: TDIDuNFeDANFCeBand"));
}

TEST(DANFCePeloComponente, InutilizacaoHomologadaEEventoAusente)
{
    TSefazLocal Sefaz;
    // This note makes the inutilization cupom print the company header, as the last check shows.
    Sefaz.NovaNota();
    TCupomEmArquivo Cupom;
    Sefaz.NFe.SetDANFE(&Cupom.DANFCe);

    // A inutilização não ativa a impressora: Imprimir abre a porta que ela controla.
    Cupom.Porta.Impressora.SetControlePorta(true);
    // Lote de eventos vazio.
    EXPECT_EQ(MensagemDeErro([&] { Sefaz.NFe.ImprimirEvento(); }),
              QStringLiteral("Arquivo de Evento não informado!"));

    const QString Justificativa = QStringLiteral("Numeração pulada pelo sistema");
    ASSERT_TRUE(
        Sefaz.NFe.Inutilizar(QStringLiteral("11222333000181"), Justificativa, 2024, 1, 10, 12));
    TNFeInutilizacao& Servico = Sefaz.NFe.WebServices().Inutilizacao();
    // The processed inutilization XML returned by the service is loaded into InutNFe, which
    // ImprimirInutilizacao prints from.
    ASSERT_TRUE(Sefaz.NFe.InutNFe().LerXMLFromString(Servico.XML_ProcInutNFe()));
    Sefaz.NFe.ImprimirInutilizacao();
    const QString Texto = Cupom.Texto(QStringLiteral("inutilizacao-escpos-pelo-componente"));
    EXPECT_TRUE(Texto.contains(QStringLiteral("INUTILIZAÇÃO DE NUMERAÇÃO DA NF-E")))
        << Texto.toStdString();
    EXPECT_TRUE(Texto.contains(QStringLiteral("NUM. INUTILIZADA: 10 a 12"))) << Texto.toStdString();
    // "STATUS:" (7) + 11 spaces = 18 columns, the same width as "NUM. INUTILIZADA: ".
    EXPECT_TRUE(Texto.contains(QStringLiteral("STATUS:") + QString(11, u' ') + "102 - "))
        << Texto.toStdString();
    EXPECT_TRUE(Texto.contains(Servico.Protocolo())) << Texto.toStdString();
    EXPECT_TRUE(Texto.contains(Justificativa)) << Texto.toStdString();
    EXPECT_TRUE(Texto.contains(QStringLiteral("EMPRESA TESTE LTDA"))); // a nota carregada
}

TEST(DANFCePeloComponente, CartaECancelamentoRegistradosImpressosPeloComponente)
{
    TSefazLocal Sefaz;
    NotaFiscal& Nota = Sefaz.NovaNota();
    // The cupom is linked only after the send, so its Envios holds only the event prints below.
    Sefaz.NFe.Enviar(QStringLiteral("1"), false, true);
    ASSERT_TRUE(Nota.Confirmada());
    TCupomEmArquivo Cupom;
    Cupom.Porta.Impressora.SetControlePorta(true);
    Sefaz.NFe.SetDANFE(&Cupom.DANFCe);
    const TInfEventoCollection& Eventos = Sefaz.NFe.EventoNFe().Evento();
    // O texto do evento vem na linha seguinte ao título do bloco.
    const QString Alinhado = QStringLiteral("[MODO normal][ALINHA esquerda]");

    // A carta de correção registrada: o bloco CORREÇÃO com o texto corrigido e o protocolo.
    const QString Correcao = QStringLiteral("Endereço de entrega: Rua das Flores, 100");
    // The correction is addressed to the confirmed note's key, with sequence 1 and an event time
    // four hours earlier.
    TInfEvento& Carta = Sefaz.NFe.CartaCorrecao().CCe().Evento().New().InfEvento;
    Carta.chNFe = Nota.NumID();
    Carta.nSeqEvento = 1;
    Carta.dhEvento = QDateTime::currentDateTime().addSecs(-3600 * 4);
    Carta.detEvento.xCorrecao = Correcao;
    ASSERT_TRUE(Sefaz.NFe.EnviarCartaCorrecao(2));
    // cStat 135 marks the event as registered; xMotivo is shown if it differs.
    ASSERT_EQ(Eventos.Items(0).RetInfEvento.cStat, 135)
        << Eventos.Items(0).RetInfEvento.xMotivo.toStdString();
    Sefaz.NFe.ImprimirEvento();
    const QString TextoCarta = Cupom.Texto(QStringLiteral("cce-escpos-pelo-componente"));
    // The correction text must start on the line after the CORREÇÃO title, in normal mode and
    // aligned left.
    EXPECT_TRUE(
        TextoCarta.contains(QStringLiteral("CORREÇÃO[MODO normal]\n") + Alinhado + Correcao))
        << TextoCarta.toStdString();
    EXPECT_TRUE(TextoCarta.contains(QStringLiteral("Evento:    110110")))
        << TextoCarta.toStdString();
    EXPECT_TRUE(TextoCarta.contains(Eventos.Items(0).RetInfEvento.nProt));
    EXPECT_FALSE(TextoCarta.contains(QStringLiteral("JUSTIFICATIVA")));

    // O cancelamento registrado: a justificativa e o protocolo do evento.
    const QString Justificativa = QStringLiteral("Cliente desistiu da compra");
    // After the cancellation, Items(0) of the same collection is expected to hold the
    // cancellation's return, whose protocol is checked below.
    ASSERT_TRUE(Sefaz.NFe.Cancelamento(Justificativa, 3));
    Sefaz.NFe.ImprimirEvento();
    const QString Texto = Cupom.Texto(QStringLiteral("cancelamento-escpos-pelo-componente"));
    EXPECT_TRUE(
        Texto.contains(QStringLiteral("JUSTIFICATIVA[MODO normal]\n") + Alinhado + Justificativa))
        << Texto.toStdString();
    EXPECT_TRUE(Texto.contains(QStringLiteral("Evento:    110111"))) << Texto.toStdString();
    EXPECT_TRUE(Texto.contains(Eventos.Items(0).RetInfEvento.nProt)) << Texto.toStdString();
    EXPECT_FALSE(Texto.contains(QStringLiteral("CORREÇÃO")));
}

TEST(DANFCePeloComponente, EmailComOPdfDoDANFE)
{
    AplicacaoTeste();
    TSefazLocal Sefaz;
    NotaFiscal& Nota = Sefaz.NovaNota();
    Nota.Assinar();
    TDIDuNFeDANFCeBand Relatorio;
    Relatorio.MostraStatus = false;
    QTemporaryDir Pasta;
    // The PDF goes into a subfolder of the temporary directory that is removed with it.
    Relatorio.SetPathPDF(Pasta.path() + QStringLiteral("/pdf/"));
    Sefaz.NFe.SetDANFE(&Relatorio);

    TServidorSmtpTeste Servidor(TServidorSmtpTeste::TModo::StartTls);
    TDIDuMail Mail;
    Mail.Host = QStringLiteral("127.0.0.1");
    Mail.Port = QString::number(Servidor.Porta());
    Mail.From = QStringLiteral("loja@empresa.com.br");
    Mail.SetTLS = true;
    Mail.ArquivoCA = TCertificadosTeste::Instancia().ArquivoCA();
    Sefaz.NFe.SetMAIL(&Mail);

    // O PDF vai anexado e, sem ManterPDFSalvo, é apagado depois do envio.
    Nota.EnviarEmail(QStringLiteral("cliente@teste.com.br"), QStringLiteral("Sua NFC-e"), {}, true,
                     {}, {}, {}, false);
    const QString ArquivoPDF = Relatorio.ArquivoPDF();
    ASSERT_FALSE(ArquivoPDF.isEmpty());
    EXPECT_FALSE(QFile::exists(ArquivoPDF)) << ArquivoPDF.toStdString();
    const QList<TMensagemSmtp> Mensagens = Servidor.Mensagens(5000);
    ASSERT_EQ(Mensagens.size(), 1);
    const QByteArray& Dados = Mensagens.first().Dados;
    const QByteArray Marca = "filename=\"" + QFileInfo(ArquivoPDF).fileName().toUtf8() + "\"";
    const qsizetype Posicao = Dados.indexOf(Marca);
    ASSERT_GE(Posicao, 0) << Dados.left(800).constData();
    // The attachment starts after the blank line that ends its MIME headers and runs to the next
    // "--" boundary; line breaks are removed before base64 decoding.
    const qsizetype Inicio = Dados.indexOf("\r\n\r\n", Posicao) + 4;
    const QByteArray Anexo = QByteArray::fromBase64(
        Dados.mid(Inicio, Dados.indexOf("--", Inicio) - Inicio).replace("\r\n", ""));
    EXPECT_TRUE(Anexo.startsWith("%PDF")) << Anexo.left(20).constData();
    // The note XML is attached next to the PDF, named after the note's key.
    EXPECT_TRUE(Dados.contains("filename=\"" + Nota.NumID().toLatin1() + "-nfe.xml\""));

    // Mantido quando pedido.
    Nota.EnviarEmail(QStringLiteral("cliente@teste.com.br"), QStringLiteral("Sua NFC-e"), {}, true);
    EXPECT_TRUE(QFile::exists(Relatorio.ArquivoPDF()));
}

TEST(DANFCePeloComponente, ContingenciaOfflineAssinadaSemEnvio)
{
    // Emitida offline: assinada, com o QR Code offline dos serviços, impressa antes do envio.
    TSefazLocal Sefaz;
    NotaFiscal& Nota = Sefaz.NovaNota(77);
    Nota.NFe().Ide.tpEmis = TpcnTipoEmissao::teOffLine;
    // Offline emission needs the contingency time and justification; the XML is generated and
    // signed so that the offline QR is built.
    Nota.NFe().Ide.dhCont = Nota.NFe().Ide.dEmi;
    Nota.NFe().Ide.xJust = QStringLiteral("SEM CONEXAO COM A INTERNET NO MOMENTO DA VENDA");
    Nota.GerarXML();
    Nota.Assinar();
    const TNFe& N = Nota.NFe();
    // The offline QR carries its parameters separated by '|', unlike the online URL.
    ASSERT_TRUE(N.infNFeSupl.qrCode.contains(u'|')) << N.infNFeSupl.qrCode.toStdString();
    TCupomEmArquivo Cupom;
    Sefaz.NFe.SetDANFE(&Cupom.DANFCe);
    Nota.Imprimir();
    const QString Texto = Cupom.Texto(QStringLiteral("danfce-escpos-contingencia-assinada"));
    EXPECT_TRUE(Texto.contains("[QR DADOS " + N.infNFeSupl.qrCode + "]")) << Texto.toStdString();
    EXPECT_EQ(Texto.count(QStringLiteral("EMITIDA EM CONTINGÊNCIA")), 2) << Texto.toStdString();
    EXPECT_TRUE(Texto.contains(QStringLiteral("Pendente de autorização")));
    EXPECT_FALSE(Texto.contains(QStringLiteral("Protocolo de Autorização")));
    EXPECT_TRUE(Texto.contains(ChaveEmGrupos(N)));

    // Enviada depois, a mesma nota sai autorizada (150) e imprime o protocolo.
    ASSERT_TRUE(Sefaz.NFe.Enviar(QStringLiteral("78"), true, true))
        << Sefaz.Autorizador.Falhas().join(u'\n').toStdString();
    EXPECT_EQ(Nota.cStat(), 150);
    const QString Autorizada = Cupom.Texto(QStringLiteral("danfce-escpos-contingencia-autorizada"));
    EXPECT_TRUE(Autorizada.contains(N.procNFe.nProt())) << Autorizada.toStdString();
    // The QR generated offline is printed unchanged on the authorized cupom.
    EXPECT_TRUE(Autorizada.contains("[QR DADOS " + N.infNFeSupl.qrCode + "]"));
}
