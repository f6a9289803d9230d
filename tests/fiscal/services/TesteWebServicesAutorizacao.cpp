// Autorização contra a SEFAZ local: NFC-e síncrona, lote de NF-e com recibo, os limites do lote,
// os casos consertados (103 no síncrono, denegação síncrona) e nada perdido nas falhas.
#include "tests/fiscal/nfe/NotaTeste.h"
#include "tests/fiscal/services/SefazLocal.h"
#include "tests/support/Amostras.h"
#include "tests/support/MensagemDeErro.h"

#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/modelo/TNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "fiscal/services/webservices/TNFeConsulta.h"
#include "fiscal/services/webservices/TNFeRecepcao.h"
#include "fiscal/services/webservices/TNFeRetRecepcao.h"
#include "fiscal/services/webservices/TWebServices.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

namespace {

/// O nfeProc gravado vale pelo schema e a assinatura passa no xmlsec1.
void ConferirNfeProc(const QByteArray& Xml, const QString& Amostra)
{
    // ASSERT inside a void helper only returns from the helper; the calling test keeps running.
    ASSERT_TRUE(Xml.contains("<nfeProc")) << Xml.left(300).toStdString();
    EXPECT_EQ(NotaTeste::ErroSchema(Xml, NotaTeste::SchemaProcNFe), QString());
    const QString XmlSec = NotaTeste::ErroXmlSec(Xml);
    // When the xmlsec1 tool is not installed the helper returns that text, and only the signature
    // check is skipped.
    if (XmlSec != QLatin1String("xmlsec1 ausente")) {
        EXPECT_EQ(XmlSec, QString());
    }
    // The checked XML is written under the given sample name.
    GravarAmostra(Amostra, Xml);
}

} // namespace

TEST(TesteWebServicesAutorizacao, NFCeSincronaAutorizadaGravaONfeProc)
{
    TSefazLocal Sefaz;
    NotaFiscal& Nota = Sefaz.NovaNota();
    // The arguments are lot "42", a second flag set to false, true for synchronous sending (the
    // indSinc 1 payload below shows it), and false for an unzipped request (the batch test varies
    // this flag).
    ASSERT_TRUE(Sefaz.NFe.Enviar(QStringLiteral("42"), false, true, false));

    EXPECT_TRUE(Sefaz.Autorizador.Falhas().isEmpty())
        << Sefaz.Autorizador.Falhas().join(u'\n').toStdString();
    const QString Chave = Nota.NumID();
    EXPECT_EQ(Nota.NFe().procNFe.cStat(), 100);
    EXPECT_EQ(Nota.NFe().procNFe.chNFe(), Chave);
    // The protocol number must match the one the local authorizer recorded for this key.
    EXPECT_EQ(Nota.NFe().procNFe.nProt(), Sefaz.Autorizador.Notas().value(Chave).nProt);
    EXPECT_TRUE(Nota.Confirmada());
    // The send service exposes the same protocol it wrote into the note.
    EXPECT_EQ(Sefaz.NFe.WebServices().Enviar().Protocolo(), Nota.NFe().procNFe.nProt());
    // Os protocolos vieram na resposta: nenhuma consulta de recibo.
    ASSERT_EQ(Sefaz.Autorizador.Payloads().size(), 1);
    // The single payload was sent with indSinc 1.
    EXPECT_TRUE(Sefaz.Autorizador.Payloads().value(0).contains("<indSinc>1</indSinc>"));

    // O QR Code e o endereço de consulta entraram depois da assinatura, que continua valendo.
    const QByteArray Gravado = Sefaz.Arquivo(Chave + QStringLiteral("-nfe.xml"));
    EXPECT_TRUE(Gravado.contains("<qrCode>"));
    EXPECT_TRUE(Gravado.contains("<urlChave>"));
    ConferirNfeProc(Gravado, QStringLiteral("nfce-sincrona-nfeProc.xml"));
    // The file on disk and the note's XMLOriginal must be byte-identical.
    EXPECT_EQ(Gravado, Nota.XMLOriginal());

    // File names derive from the lot number: the sent lot and its processed response.
    const QStringList Arquivos = Sefaz.Arquivos();
    EXPECT_TRUE(Arquivos.contains(QStringLiteral("42-env-lot.xml")))
        << Arquivos.join(u' ').toStdString();
    EXPECT_TRUE(Arquivos.contains(QStringLiteral("42-pro-lot.xml")))
        << Arquivos.join(u' ').toStdString();
    // Estados records each status change: reception, then back to idle.
    EXPECT_EQ(Sefaz.Estados,
              (QList<TStatusDIDuNFe>{TStatusDIDuNFe::stNFeRecepcao, TStatusDIDuNFe::stIdle}));
}

TEST(TesteWebServicesAutorizacao, LoteDeNFeComReciboEResultadosMistos)
{
    // The same batch runs once unzipped and once zipped; only the SOAP action and the sample name
    // differ.
    for (const bool Zipado : {false, true}) {
        SCOPED_TRACE(Zipado);
        TSefazLocal Sefaz(TpcnModeloDF::moNFe);
        // The authorizer answers 105 twice before the final answer, so three receipt queries are
        // made.
        Sefaz.Autorizador.Consultas105 = 2;
        // Maps note number to its result: note 2 is denied with 302 and note 3 rejected with 539,
        // while note 1 gets 100.
        Sefaz.Autorizador.ResultadoPorNumero = {{2, 302}, {3, 539}};
        TWebServicesConf& WebServices = Sefaz.NFe.Configuracoes().WebServices();
        WebServices.SetIntervaloTentativas(500); // menos de um segundo espera um segundo
        Sefaz.NovaNota(1);
        Sefaz.NovaNota(2);
        Sefaz.NovaNota(3);

        QElapsedTimer Relogio;
        Relogio.start();
        ASSERT_TRUE(Sefaz.NFe.Enviar(QStringLiteral("7"), false, false, Zipado))
            << Sefaz.Autorizador.Falhas().join(u'\n').toStdString();
        // With the interval rounded up to one second, at least two waits happen while the three
        // queries run, so the send takes at least 2000 ms.
        EXPECT_GE(Relogio.elapsed(), 2000);
        EXPECT_TRUE(Sefaz.Autorizador.Falhas().isEmpty())
            << Sefaz.Autorizador.Falhas().join(u'\n').toStdString();

        TNFeRetRecepcao& Retorno = Sefaz.NFe.WebServices().Retorno();
        const TNotasFiscais& Notas = Sefaz.NFe.NotasFiscais();
        EXPECT_EQ(Retorno.Recibo(), Sefaz.NFe.WebServices().Enviar().Recibo());
        // Retorno reports the key and cStat of the first note, the authorized one.
        EXPECT_EQ(Retorno.ChaveNFe(), Notas.Items(0).NumID());
        EXPECT_EQ(Retorno.cStat(), 100);
        EXPECT_EQ(Notas.Items(0).cStat(), 100);
        EXPECT_EQ(Notas.Items(1).cStat(), 302);
        EXPECT_EQ(Notas.Items(2).cStat(), 539);
        // Unconfirmed notes are listed by number as "number->cStat-reason", each line ending in
        // CRLF.
        EXPECT_EQ(Retorno.Msg(),
                  QStringLiteral("Nota(s) não confirmadas:\r\n2->302-Uso Denegado: Irregularidade "
                                 "fiscal do destinatário\r\n3->539-Rejeição: Duplicidade de NF-e "
                                 "com diferença na Chave de Acesso\r\n"));
        ConferirNfeProc(Sefaz.Arquivo(Notas.Items(0).NumID() + QStringLiteral("-nfe.xml")),
                        Zipado ? QStringLiteral("nfe-lote-zipado-nfeProc.xml")
                               : QStringLiteral("nfe-lote-nfeProc.xml"));
        // The denied note is not wrapped in an nfeProc.
        EXPECT_FALSE(Notas.Items(1).XMLOriginal().contains("<nfeProc"));

        // Três consultas: 105, 105 e 104; o pedido leva indSinc 0.
        const QList<QByteArray> Payloads = Sefaz.Autorizador.Payloads();
        // Four payloads: the lot plus the three receipt queries.
        ASSERT_EQ(Payloads.size(), 4);
        EXPECT_TRUE(Payloads[0].contains("<indSinc>0</indSinc>"));
        // The zipped request uses the same SOAP action with "ZIP" appended.
        EXPECT_EQ(Sefaz.Autorizador.Acoes().value(0),
                  QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4/"
                                 "nfeAutorizacaoLote") +
                      (Zipado ? QStringLiteral("ZIP") : QString()));
        const QStringList Arquivos = Sefaz.Arquivos();
        EXPECT_TRUE(Arquivos.contains(QStringLiteral("7-env-lot.xml")));
        EXPECT_TRUE(Arquivos.contains(QStringLiteral("7-rec.xml")));
        // The processed receipt file is named after the receipt number, not the lot.
        EXPECT_TRUE(Arquivos.contains(Retorno.Recibo() + QStringLiteral("-pro-rec.xml")));
        // Reception and receipt query each go through their own status and back to idle.
        EXPECT_EQ(Sefaz.Estados, (QList<TStatusDIDuNFe>{
                                     TStatusDIDuNFe::stNFeRecepcao, TStatusDIDuNFe::stIdle,
                                     TStatusDIDuNFe::stNFeRetRecepcao, TStatusDIDuNFe::stIdle}));
    }
}

// Each block checks a limit that must throw before anything reaches the server.
TEST(TesteWebServicesAutorizacao, LimitesRecusadosAntesDeEnviar)
{
    {
        // The default model is NFC-e, and a synchronous send allows one note; two notes trigger
        // the error.
        TSefazLocal Sefaz;
        Sefaz.NovaNota(1);
        Sefaz.NovaNota(2);
        EXPECT_EQ(MensagemDeErro([&] { Sefaz.NFe.Enviar(QStringLiteral("1"), false, true); }),
                  QStringLiteral("ERRO: Conjunto de NFC-e transmitidas (máximo de 1 NFC-e) "
                                 "excedido. Quantidade atual: 2"));
        // The server received nothing.
        EXPECT_TRUE(Sefaz.Servidor.Recebidas().isEmpty());
    }
    {
        TSefazLocal Sefaz(TpcnModeloDF::moNFe);
        // 51 empty notes are enough; the count is checked by Envia before their contents matter.
        for (int I = 1; I <= 51; ++I)
            Sefaz.NFe.NotasFiscais().Add();
        EXPECT_EQ(MensagemDeErro([&] { Sefaz.NFe.WebServices().Envia(QStringLiteral("1")); }),
                  QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) "
                                 "excedido. Quantidade atual: 51"));
        EXPECT_TRUE(Sefaz.Servidor.Recebidas().isEmpty());
    }
    {
        // Um lote acima de 500 KB: a nota com muitos itens.
        TSefazLocal Sefaz(TpcnModeloDF::moNFe);
        NotaFiscal& Nota = Sefaz.NovaNota(1);
        // Items 2 through 990 make one note with 990 items, pushing the lot past 500 KB.
        for (int I = 2; I <= 990; ++I)
            NotaTeste::AcrescentarItem(Nota.NFe(), I);
        // The XML is regenerated so the size check sees every added item.
        Nota.GerarXML();
        const QString Erro =
            MensagemDeErro([&] { Sefaz.NFe.Enviar(QStringLiteral("1"), false, false); });
        EXPECT_TRUE(Erro.startsWith(
            QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho atual: ")))
            << Erro.toStdString();
        EXPECT_TRUE(Sefaz.Servidor.Recebidas().isEmpty());
    }
    {
        TSefazLocal Sefaz;
        NotaFiscal& Nota = Sefaz.NovaNota();
        // The note's environment is changed after creation, so it no longer matches the component
        // configuration.
        Nota.NFe().Ide.tpAmb = TpcnTipoAmbiente::taHomologacao;
        Nota.GerarXML();
        EXPECT_EQ(MensagemDeErro([&] { Sefaz.NFe.Enviar(QStringLiteral("1"), false, true); }),
                  QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no "
                                 "Componente (Configuracoes.WebServices.Ambiente)"));
        EXPECT_TRUE(Sefaz.Servidor.Recebidas().isEmpty());
    }
}

// A synchronous request answered with 103 and a receipt must still end with the note confirmed.
TEST(TesteWebServicesAutorizacao, SincronoRespondidoComReciboEConsultado)
{
    TSefazLocal Sefaz;
    Sefaz.Autorizador.SincronoComRecibo = true;
    NotaFiscal& Nota = Sefaz.NovaNota();
    ASSERT_TRUE(Sefaz.NFe.Enviar(QStringLiteral("5"), false, true, false));
    // The send reports 103 with a receipt, yet the note is confirmed, so the receipt was queried
    // afterwards.
    EXPECT_EQ(Sefaz.NFe.WebServices().Enviar().cStat(), 103);
    EXPECT_FALSE(Sefaz.NFe.WebServices().Enviar().Recibo().isEmpty());
    EXPECT_TRUE(Nota.Confirmada());
    ConferirNfeProc(Sefaz.Arquivo(Nota.NumID() + QStringLiteral("-nfe.xml")),
                    QStringLiteral("nfce-sincrona-103-nfeProc.xml"));
}

TEST(TesteWebServicesAutorizacao, DenegacaoSincronaFicaRegistrada)
{
    TSefazLocal Sefaz;
    // The default test note is number 123 here, so it is denied with 302.
    Sefaz.Autorizador.ResultadoPorNumero = {{123, 302}};
    NotaFiscal& Nota = Sefaz.NovaNota();
    // The denial is raised as an exception carrying the reason text.
    EXPECT_EQ(MensagemDeErro([&] { Sefaz.NFe.Enviar(QStringLiteral("6"), false, true); }),
              QStringLiteral("Uso Denegado: Irregularidade fiscal do destinatário"));
    EXPECT_EQ(Nota.cStat(), 302);
    // The denial protocol is still stored on the note.
    EXPECT_EQ(Nota.NFe().procNFe.nProt(), Sefaz.Autorizador.Notas().value(Nota.NumID()).nProt);
    EXPECT_FALSE(Nota.NFe().procNFe.nProt().isEmpty());
    // The file on disk is not wrapped in an nfeProc, as for the denied note in the batch test.
    EXPECT_FALSE(Sefaz.Arquivo(Nota.NumID() + QStringLiteral("-nfe.xml")).contains("<nfeProc"));
}

TEST(TesteWebServicesAutorizacao, NadaSePerdeQuandoAAutorizadoraNaoResponde)
{
    TSefazLocal Sefaz;
    // A 1000 ms timeout against a 3000 ms response delay forces the timeout.
    Sefaz.NFe.Configuracoes().WebServices().SetTimeOut(1000);
    Sefaz.Autorizador.Defeito = TDefeitoResposta::Atraso;
    Sefaz.Autorizador.AtrasoMs = 3000;
    NotaFiscal& Nota = Sefaz.NovaNota();
    EXPECT_EQ(MensagemDeErro([&] { Sefaz.NFe.Enviar(QStringLiteral("8"), false, true); }),
              QStringLiteral("Connection Time Out"));
    const QString Chave = Nota.NumID();
    // A nota assinada e o pedido ficam no disco.
    EXPECT_TRUE(Sefaz.Arquivo(Chave + QStringLiteral("-nfe.xml")).contains("<Signature"));
    EXPECT_TRUE(Sefaz.Arquivos().contains(QStringLiteral("8-env-lot.xml")));
    // Without a response the note keeps cStat 0.
    EXPECT_EQ(Nota.cStat(), 0);

    // Reenviar: a autorizadora já tem a nota e responde 204.
    Sefaz.Autorizador.Defeito = TDefeitoResposta::Nenhum;
    const QString Duplicidade =
        MensagemDeErro([&] { Sefaz.NFe.Enviar(QStringLiteral("9"), false, true); });
    EXPECT_TRUE(Duplicidade.startsWith(QStringLiteral("Rejeição: Duplicidade de NF-e")))
        << Duplicidade.toStdString();

    // A consulta recupera o protocolo e grava o nfeProc.
    ASSERT_TRUE(Sefaz.NFe.Consultar());
    EXPECT_EQ(Sefaz.NFe.WebServices().Consulta().cStat(), 100);
    EXPECT_EQ(Nota.cStat(), 100);
    ConferirNfeProc(Sefaz.Arquivo(Chave + QStringLiteral("-nfe.xml")),
                    QStringLiteral("nfce-recuperada-nfeProc.xml"));
}

TEST(TesteWebServicesAutorizacao, RespostaMalformadaNaoMexeNaNota)
{
    // Each malformed response is run against a fresh local SEFAZ.
    for (const TDefeitoResposta Defeito :
         {TDefeitoResposta::CorpoVazio, TDefeitoResposta::NaoXml, TDefeitoResposta::Http500}) {
        SCOPED_TRACE(int(Defeito));
        TSefazLocal Sefaz;
        Sefaz.Autorizador.Defeito = Defeito;
        NotaFiscal& Nota = Sefaz.NovaNota();
        const QString Erro =
            MensagemDeErro([&] { Sefaz.NFe.Enviar(QStringLiteral("3"), false, true); });
        // MensagemDeErro returns that text when no exception was thrown, so this requires an
        // error.
        EXPECT_NE(Erro, QStringLiteral("(nenhuma exceção)"));
        // For HTTP 500 only the presence of an error is checked, not its prefix.
        if (Defeito != TDefeitoResposta::Http500) {
            EXPECT_TRUE(Erro.startsWith(QStringLiteral("Erro ao obter resposta do webservice.")))
                << Erro.toStdString();
        }
        EXPECT_EQ(Nota.cStat(), 0);
        EXPECT_FALSE(Nota.XMLOriginal().contains("<nfeProc"));
        // The component returns to idle after the failure.
        EXPECT_EQ(Sefaz.NFe.Status(), TStatusDIDuNFe::stIdle);
    }
}

TEST(TesteWebServicesAutorizacao, QRCodeConferidoPelaAutorizadoraNasVersoesEFormas)
{
    struct TCaso
    {
        TpcnVersaoQrCode Versao;
        bool Offline;
    };
    // Both QR Code versions, each online and offline.
    for (const TCaso Caso :
         {TCaso{TpcnVersaoQrCode::veqr200, false}, TCaso{TpcnVersaoQrCode::veqr200, true},
          TCaso{TpcnVersaoQrCode::veqr300, false}, TCaso{TpcnVersaoQrCode::veqr300, true}}) {
        // Versao*10 + Offline gives each of the four combinations a distinct trace value.
        SCOPED_TRACE(int(Caso.Versao) * 10 + Caso.Offline);
        TSefazLocal Sefaz;
        Sefaz.NFe.Configuracoes().Geral().SetVersaoQRCode(Caso.Versao);
        NotaFiscal& Nota = Sefaz.NovaNota();
        if (Caso.Offline) {
            Nota.NFe().Ide.tpEmis = TpcnTipoEmissao::teOffLine;
            // Contingency entry time equal to the emission time, plus a justification, before
            // regenerating the XML.
            Nota.NFe().Ide.dhCont = Nota.NFe().Ide.dEmi;
            Nota.NFe().Ide.xJust = QStringLiteral("SEM CONEXAO COM A INTERNET NO MOMENTO DA VENDA");
            Nota.GerarXML();
        }
        ASSERT_TRUE(Sefaz.NFe.Enviar(QStringLiteral("2"), false, true))
            << Sefaz.Autorizador.Falhas().join(u'\n').toStdString();
        EXPECT_TRUE(Sefaz.Autorizador.Falhas().isEmpty())
            << Sefaz.Autorizador.Falhas().join(u'\n').toStdString();
        // The authorizer returns 150 for an offline note and 100 for an online one.
        EXPECT_EQ(Nota.cStat(), Caso.Offline ? 150 : 100);
    }

    // Um CSC diferente do da autorizadora: o hash não confere e a nota é rejeitada.
    TSefazLocal Sefaz;
    // A CSC different from the authorizer's makes the QR Code hash fail.
    Sefaz.NFe.Configuracoes().Geral().SetCSC(QStringLiteral("OUTROCSC00000000000000000000000"));
    NotaFiscal& Nota = Sefaz.NovaNota();
    EXPECT_EQ(MensagemDeErro([&] { Sefaz.NFe.Enviar(QStringLiteral("2"), false, true); }),
              QStringLiteral("Rejeição: Código de Hash no QR-Code difere do calculado"));
    EXPECT_EQ(Nota.cStat(), 0);
}

TEST(TesteWebServicesAutorizacao, LoteAindaEmProcessamentoDepoisDasTentativas)
{
    TSefazLocal Sefaz(TpcnModeloDF::moNFe);
    // The authorizer would answer 105 ten times, but only one retry is configured.
    Sefaz.Autorizador.Consultas105 = 10;
    Sefaz.NFe.Configuracoes().WebServices().SetTentativas(1);
    NotaFiscal& Nota = Sefaz.NovaNota(1);
    // The send gives up and reports the lot as still processing.
    EXPECT_EQ(MensagemDeErro([&] { Sefaz.NFe.Enviar(QStringLiteral("4"), false, false); }),
              QStringLiteral("Lote em processamento"));
    // O lote e duas consultas (a primeira e uma repetição); a nota fica como estava.
    EXPECT_EQ(Sefaz.Autorizador.Payloads().size(), 3);
    // The last query answer, 105, stays on Retorno.
    EXPECT_EQ(Sefaz.NFe.WebServices().Retorno().cStat(), 105);
    EXPECT_EQ(Nota.cStat(), 0);
    // The note is untouched and the component is idle again.
    EXPECT_EQ(Sefaz.NFe.Status(), TStatusDIDuNFe::stIdle);
}

TEST(TesteWebServicesAutorizacao, DigestDiferenteNoProtocoloSoRecusadoComValidarDigest)
{
    // A fixed digest that differs from the signature's.
    const QString Outro = QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA=");
    for (const bool Validar : {true, false}) {
        SCOPED_TRACE(Validar);
        TSefazLocal Sefaz(TpcnModeloDF::moNFe);
        // No 105 answers: the first receipt query returns the result.
        Sefaz.Autorizador.Consultas105 = 0;
        Sefaz.Autorizador.DigValForcado = Outro;
        Sefaz.NFe.Configuracoes().Geral().SetValidarDigest(Validar);
        NotaFiscal& Nota = Sefaz.NovaNota(1);
        const QString Erro =
            MensagemDeErro([&] { Sefaz.NFe.Enviar(QStringLiteral("12"), false, false); });
        // With digest validation on, the mismatch throws and the note is not updated.
        if (Validar) {
            EXPECT_EQ(Erro, QStringLiteral("DigestValue do documento ") + Nota.NumID() +
                                QStringLiteral(" não confere."));
            EXPECT_EQ(Nota.cStat(), 0);
        } else {
            EXPECT_EQ(Erro, QStringLiteral("(nenhuma exceção)"));
            // With validation off, the forced digest is stored as received and the note is
            // confirmed.
            EXPECT_EQ(Nota.NFe().procNFe.digVal(), Outro);
            EXPECT_TRUE(Nota.Confirmada());
        }
    }
}
