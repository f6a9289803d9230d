// Situação e inutilização contra a SEFAZ local.
#include "tests/fiscal/nfe/NotaTeste.h"
#include "tests/fiscal/services/SefazLocal.h"
#include "tests/support/Amostras.h"
#include "tests/support/MensagemDeErro.h"

#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/modelo/TNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "fiscal/services/webservices/TNFeConsulta.h"
#include "fiscal/services/webservices/TNFeInutilizacao.h"
#include "fiscal/services/webservices/TWebServices.h"
#include "fiscal/services/webservices/TinutNFe.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

/// Autoriza uma NFC-e e devolve o texto assinado, sem protocolo.
QByteArray AutorizarNFCe(TSefazLocal& Sefaz, QString& Chave)
{
    // The note is signed and its XML kept before sending, so the returned text has no protocol.
    // The result of Enviar is not checked.
    NotaFiscal& Nota = Sefaz.NovaNota();
    Nota.Assinar();
    const QByteArray Assinado = Nota.XMLAssinado();
    Sefaz.NFe.Enviar(QStringLiteral("1"), false, true);
    // The key is read after sending; callers use it to query the authorizer's records.
    Chave = Nota.NumID();
    return Assinado;
}

} // namespace

TEST(TesteWebServicesConsulta, AutorizadaAtualizaANotaCarregadaEConfereODigest)
{
    TSefazLocal Sefaz;
    QString Chave;
    const QByteArray Assinado = AutorizarNFCe(Sefaz, Chave);
    // A nota volta a ser a assinada, sem protocolo, como uma carregada do arquivo assinado.
    NotaFiscal& Nota = Sefaz.NFe.NotasFiscais().Items(0);
    // The note is reset to the signed XML, cStat 0 and no protocol, so the query has to fill
    // everything in again.
    Nota.SetXMLOriginal(Assinado);
    Nota.NFe().procNFe.SetcStat(0);
    Nota.NFe().procNFe.SetnProt({});

    // Digest validation is on, so the query compares the returned digVal with the signature.
    Sefaz.NFe.Configuracoes().Geral().SetValidarDigest(true);
    ASSERT_TRUE(Sefaz.NFe.Consultar());
    TNFeConsulta& Consulta = Sefaz.NFe.WebServices().Consulta();
    EXPECT_EQ(Consulta.cStat(), 100);
    EXPECT_EQ(Consulta.Protocolo(), Sefaz.Autorizador.Notas().value(Chave).nProt);
    EXPECT_EQ(Nota.cStat(), 100);
    // The query wraps the note into an nfeProc that must validate against the schema.
    EXPECT_TRUE(Nota.XMLOriginal().contains("<nfeProc"));
    EXPECT_EQ(NotaTeste::ErroSchema(Nota.XMLOriginal(), NotaTeste::SchemaProcNFe), QString());
    // The query writes its request and response files named after the key.
    EXPECT_TRUE(Sefaz.Arquivos().contains(Chave + QStringLiteral("-ped-sit.xml")));
    EXPECT_TRUE(Sefaz.Arquivos().contains(Chave + QStringLiteral("-sit.xml")));

    // Um digVal diferente do da assinatura é recusado.
    Sefaz.Autorizador.DefinirDigest(Chave, QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAA="));
    // After the authorizer's digVal is changed, the same query throws.
    EXPECT_EQ(MensagemDeErro([&] { Sefaz.NFe.Consultar(); }),
              QStringLiteral("DigestValue do documento ") + Chave +
                  QStringLiteral(" não confere."));
}

TEST(TesteWebServicesConsulta, CanceladaComEventosComESemAtualizarOXml)
{
    // Runs once without and once with updating the XML of a cancelled note.
    for (const bool Atualizar : {false, true}) {
        SCOPED_TRACE(Atualizar);
        TSefazLocal Sefaz;
        Sefaz.NFe.Configuracoes().Geral().SetAtualizarXMLCancelado(Atualizar);
        QString Chave;
        AutorizarNFCe(Sefaz, Chave);
        const QString Autorizacao = Sefaz.Autorizador.Notas().value(Chave).nProt;
        // The authorizer now holds a cancellation event for the note.
        Sefaz.Autorizador.Cancelar(Chave);

        NotaFiscal& Nota = Sefaz.NFe.NotasFiscais().Items(0);
        TNFeConsulta& Consulta = Sefaz.NFe.WebServices().Consulta();
        Consulta.SetNFeChave(Chave);
        // With event extraction on, the query saves each event and the NFeDFe wrapper.
        Consulta.SetExtrairEventos(true);
        ASSERT_TRUE(Consulta.Executar()) << Consulta.Msg().toStdString();
        // 101 marks the cancelled note.
        EXPECT_EQ(Consulta.cStat(), 101);
        EXPECT_NE(Consulta.Protocolo(), Autorizacao);
        // The returned protocol is the event's, not the authorization's, and starts with "135".
        EXPECT_TRUE(Consulta.Protocolo().startsWith(QStringLiteral("135")));
        EXPECT_EQ(Nota.cStat(), 101);
        // The note's protocol is replaced only when updating cancelled XML is enabled.
        EXPECT_EQ(Nota.NFe().procNFe.nProt(), Atualizar ? Consulta.Protocolo() : Autorizacao);

        // The event file name is built from the event type 110111 (also checked in NFeDFe below),
        // the key and "01".
        const QString Evento = QStringLiteral("110111") + Chave + QStringLiteral("01");
        const QByteArray Salvo = Sefaz.Arquivo(Evento + QStringLiteral("-procEventoNFe.xml"));
        EXPECT_TRUE(Salvo.contains("<procEventoNFe versao=\"4.00\" xmlns="))
            << Sefaz.Arquivos().join(u' ').toStdString();
        const QByteArray NFeDFe = Sefaz.Arquivo(Chave + QStringLiteral("-NFeDFe.xml"));
        EXPECT_TRUE(NFeDFe.contains("<NFeDFe><procNFe versao=\"4.00\">"));
        EXPECT_TRUE(NFeDFe.contains("<tpEvento>110111</tpEvento>"));
        // The query returns the same NFeDFe text it saved.
        EXPECT_EQ(Consulta.RetNFeDFe(), NFeDFe);
        GravarAmostra(QStringLiteral("consulta-cancelada-procEventoNFe.xml"), Salvo);
    }
}

TEST(TesteWebServicesConsulta, DesconhecidaDevolveFalso)
{
    TSefazLocal Sefaz;
    NotaFiscal& Nota = Sefaz.NovaNota();
    TNFeConsulta& Consulta = Sefaz.NFe.WebServices().Consulta();
    Consulta.SetNFeChave(Nota.NumID());
    // A key the authorizer does not know makes Executar return false with 217.
    EXPECT_FALSE(Consulta.Executar());
    EXPECT_EQ(Consulta.cStat(), 217);
    EXPECT_EQ(Consulta.Msg(),
              QStringLiteral("Rejeição: NF-e não consta na base de dados da SEFAZ"));
    // A rejected query does not touch the note.
    EXPECT_EQ(Nota.cStat(), 0);
    // A malformed key is refused as soon as it is set.
    EXPECT_EQ(MensagemDeErro([&] { Consulta.SetNFeChave(QStringLiteral("123")); }),
              QStringLiteral("Chave \"123\" inválida."));
}

TEST(TesteWebServicesConsulta, InutilizacaoHomologadaERepetida)
{
    TSefazLocal Sefaz;
    TNFeInutilizacao& Inutilizacao = Sefaz.NFe.WebServices().Inutilizacao();
    const QString Justificativa = QStringLiteral("Numeração pulada pelo sistema");
    // A CNPJ with punctuation is accepted; the arguments are year 2024 and numbers 10 to 12.
    ASSERT_TRUE(
        Sefaz.NFe.Inutilizar(QStringLiteral("11.222.333/0001-81"), Justificativa, 2024, 1, 10, 12));
    EXPECT_TRUE(Sefaz.Autorizador.Falhas().isEmpty())
        << Sefaz.Autorizador.Falhas().join(u'\n').toStdString();
    // The ID carries the digits of the CNPJ without punctuation and the year as 24.
    EXPECT_EQ(Inutilizacao.ID(), QStringLiteral("ID35241122233300018165001000000010000000012"));
    EXPECT_EQ(Inutilizacao.cStat(), 102);
    EXPECT_FALSE(Inutilizacao.Protocolo().isEmpty());
    const QString Nome =
        QStringLiteral("35241122233300018165001000000010000000012-procInutNFe.xml");
    const QByteArray Processada = Sefaz.Arquivo(Nome);
    // The saved file equals the processed XML the service exposes.
    EXPECT_EQ(Processada, Inutilizacao.XML_ProcInutNFe());
    EXPECT_EQ(NotaTeste::ErroSchema(Processada,
                                    QStringLiteral(":/xsd/PL_010b_V1.30/procInutNFe_v4.00.xsd")),
              QString());
    // The signature covers the infInut element.
    EXPECT_EQ(TAutorizadorTeste::ErroAssinatura(Processada, QStringLiteral("infInut")), QString());
    // The year travels as two digits.
    EXPECT_TRUE(Sefaz.Servidor.Recebidas().value(0).Corpo.contains("<ano>24</ano>"));
    GravarAmostra(QStringLiteral("inutilizacao-102-procInutNFe.xml"), Processada);

    // O arquivo lido de volta: pedido, assinatura e retorno.
    TinutNFe Lido;
    ASSERT_TRUE(Lido.LerXMLFromString(Processada));
    EXPECT_EQ(Lido.ID, Inutilizacao.ID());
    // The CNPJ is read back without punctuation.
    EXPECT_EQ(Lido.CNPJ, QStringLiteral("11222333000181"));
    EXPECT_EQ(Lido.ano, 24);
    EXPECT_EQ(Lido.nNFFin, 12);
    EXPECT_EQ(Lido.xJust, Justificativa);
    EXPECT_EQ(Lido.RetInutNFe.cStat, 102);
    EXPECT_EQ(Lido.RetInutNFe.nProt, Inutilizacao.Protocolo());
    // The read-back signature keeps its digest.
    EXPECT_FALSE(Lido.signature.DigestValue().isEmpty());
    // Regenerado do arquivo, o pedido continua com a assinatura válida.
    EXPECT_EQ(TAutorizadorTeste::ErroAssinatura(Lido.GerarXML(), QStringLiteral("infInut")),
              QString());

    // A mesma faixa de novo: 563 ainda grava o arquivo, mas lança.
    QFile::remove(Inutilizacao.NomeArquivo());
    // The file was deleted first, so the schema check below proves the 563 response was written
    // again before the exception.
    EXPECT_EQ(MensagemDeErro([&] {
                  Sefaz.NFe.Inutilizar(QStringLiteral("11222333000181"), Justificativa, 2024, 1, 10,
                                       12);
              }),
              QStringLiteral("Rejeição: Já existe pedido de Inutilização com a mesma faixa de "
                             "inutilização"));
    EXPECT_EQ(Inutilizacao.cStat(), 563);
    EXPECT_EQ(NotaTeste::ErroSchema(Sefaz.Arquivo(Nome),
                                    QStringLiteral(":/xsd/PL_010b_V1.30/procInutNFe_v4.00.xsd")),
              QString());
}

TEST(TesteWebServicesConsulta, InutilizacaoComCPFEmMTEJustificativaCurta)
{
    TSefazLocal Sefaz(TpcnModeloDF::moNFe);
    // With UF MT the ID uses the MT authorizer and the NFe model configured here.
    Sefaz.NFe.Configuracoes().WebServices().SetUF(QStringLiteral("MT"));
    TNFeInutilizacao& Inutilizacao = Sefaz.NFe.WebServices().Inutilizacao();
    // A CPF with punctuation as the document, for numbers 5 to 5.
    Sefaz.NFe.Inutilizar(QStringLiteral("123.456.789-09"),
                         QStringLiteral("Numeração pulada pelo sistema"), 2024, 2, 5, 5);
    // The CPF appears in the ID left-padded with zeros, while the request body carries it with 11
    // digits.
    EXPECT_EQ(Inutilizacao.ID(), QStringLiteral("ID51240001234567890955002000000005000000005"));
    EXPECT_TRUE(Sefaz.Servidor.Recebidas().value(0).Corpo.contains("<CPF>12345678909</CPF>"));
    EXPECT_EQ(Inutilizacao.cStat(), 102) << Sefaz.Autorizador.Falhas().join(u'\n').toStdString();

    // " 14 caracteres " is 15 characters long but 13 without its edge spaces, so the length is
    // counted after trimming.
    EXPECT_EQ(MensagemDeErro([&] {
                  Sefaz.NFe.Inutilizar(QStringLiteral("11222333000181"),
                                       QStringLiteral(" 14 caracteres "), 2024, 1, 1, 1);
              }),
              QStringLiteral("A Justificativa para Inutilização de numeração da Nota Fiscal "
                             "Eletronica deve ter no minimo 15 caracteres"));
    // The last digit is wrong, so the CNPJ fails its check.
    EXPECT_EQ(MensagemDeErro([&] {
                  Sefaz.NFe.Inutilizar(QStringLiteral("11222333000182"),
                                       QStringLiteral("Numeração pulada pelo sistema"), 2024, 1, 1,
                                       1);
              }),
              QStringLiteral("CNPJ: 11222333000182, inválido."));
    // Only the first request reached the server; both refusals happened before sending.
    EXPECT_EQ(Sefaz.Servidor.Recebidas().size(), 1);
}
