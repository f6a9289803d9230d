// Distribuição de DF-e contra a SEFAZ local: pedidos por NSU, último NSU e chave, documentos
// em gzip, zlib e zip, nomes e arquivos salvos, falhas.
#include "tests/fiscal/services/SefazLocal.h"
#include "tests/support/MensagemDeErro.h"

#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/services/distribuicao/DescompactarDFe.h"
#include "fiscal/services/distribuicao/TDistDFeInt.h"
#include "fiscal/services/distribuicao/TDistribuicaoDFe.h"
#include "fiscal/services/distribuicao/TRetDistDFeInt.h"
#include "fiscal/services/webservices/TWebServices.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Every fixture below is built on this namespace and compared byte for byte, so each Item.XML must
// equal Declaracao followed by the exact bytes the local server packed.
const QByteArray NS = "http://www.portalfiscal.inf.br/nfe";
// The service is expected to put this declaration in front of each unpacked document, both in
// Item.XML and in the saved file.
const QByteArray Declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const QString CNPJ = QStringLiteral("11222333000181");

QString Chave(int Numero)
{
    // Every argument except Numero is fixed, so different numbers give distinct keys from the same
    // issuer; C1 and C2 in the first test rely on this.
    return MontarChaveAcesso(35, QStringLiteral("99888777000190"), 1,
                             QDateTime(QDate(2026, 12, 1), QTime(10, 0)), Numero, 1, 10203040, 55);
}

QByteArray ResNFe(const QString& ChaveNFe)
{
    // Resumo fixture: the test expects the &amp; entity in xNome to come back as a plain "&", vNF
    // 1500.25 to equal the comma-decimal Currency "1500,25", tpNF 1 to map to tnSaida and cSitNFe
    // 3 to map to snCancelado.
    return "<resNFe xmlns=\"" + NS + "\" versao=\"1.01\"><chNFe>" + ChaveNFe.toUtf8() +
           "</chNFe><CNPJ>99888777000190</CNPJ><xNome>FORNECEDOR &amp; FILHOS LTDA</xNome>"
           "<IE>123456789012</IE><dhEmi>2026-12-01T10:00:00-03:00</dhEmi><tpNF>1</tpNF>"
           "<vNF>1500.25</vNF><digVal>abcdefghijklmnopqrstuvwxyz0=</digVal><dhRecbto>2026-12-01T"
           "10:01:00-03:00</dhRecbto><nProt>135260000000001</nProt><cSitNFe>3</cSitNFe></resNFe>";
}

QByteArray NfeProc(const QString& ChaveNFe)
{
    // The key appears twice, once after the "NFe" prefix of the Id and once in protNFe; the test
    // reads nProt, vNF 99.90 and snAutorizado for this document from the protNFe and ICMSTot
    // parts.
    return "<nfeProc xmlns=\"" + NS + "\" versao=\"4.00\"><NFe><infNFe Id=\"NFe" +
           ChaveNFe.toUtf8() +
           "\" versao=\"4.00\"><ide><dhEmi>2026-12-02T09:30:00-03:00</dhEmi><tpNF>1</tpNF></ide>"
           "<emit><CNPJ>99888777000190</CNPJ><xNome>FORNECEDOR</xNome><IE>123456789012</IE>"
           "</emit><total><ICMSTot><vNF>99.90</vNF></ICMSTot></total></infNFe></NFe>"
           "<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><chNFe>" +
           ChaveNFe.toUtf8() +
           "</chNFe><dhRecbto>2026-12-02T09:31:00-03:00</dhRecbto><nProt>135260000000002</nProt>"
           "<digVal>zyx=</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
           "</infProt></protNFe></nfeProc>";
}

QByteArray ResEvento(const QString& ChaveNFe)
{
    // The saved name of this document is built from tpEvento, key and nSeqEvento, so 110111 with
    // sequence 1 gives "110111" + key + "01-resEventoNFe.xml".
    return "<resEvento xmlns=\"" + NS + "\" versao=\"1.01\"><cOrgao>35</cOrgao>"
           "<CNPJ>99888777000190</CNPJ><chNFe>" +
           ChaveNFe.toUtf8() +
           "</chNFe><dhEvento>2026-12-03T08:00:00-03:00</dhEvento><tpEvento>110111</tpEvento>"
           "<nSeqEvento>1</nSeqEvento><xEvento>Cancelamento</xEvento><dhRecbto>2026-12-03T08:00:"
           "05-03:00</dhRecbto><nProt>135260000000003</nProt></resEvento>";
}

QByteArray ProcEvento(const QString& ChaveNFe)
{
    // The Id suffix "02" matches nSeqEvento 2, and the retEvento values (cStat 135 and the nProt)
    // are what the test reads back into RetinfEvento.
    return "<procEventoNFe xmlns=\"" + NS + "\" versao=\"1.00\"><evento versao=\"1.00\">"
           "<infEvento Id=\"ID110110" +
           ChaveNFe.toUtf8() +
           "02\"><cOrgao>35</cOrgao><tpAmb>1</tpAmb><CNPJ>99888777000190</CNPJ><chNFe>" +
           ChaveNFe.toUtf8() +
           "</chNFe><dhEvento>2026-12-04T08:00:00-03:00</dhEvento><tpEvento>110110</tpEvento>"
           "<nSeqEvento>2</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
           "<descEvento>Carta de Correcao</descEvento><xCorrecao>Peso bruto 10 kg</xCorrecao>"
           "</detEvento></infEvento></evento><retEvento versao=\"1.00\"><infEvento>"
           "<tpAmb>1</tpAmb><verAplic>SEFAZ-TESTE</verAplic><cOrgao>35</cOrgao><cStat>135</cStat>"
           "<xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>" +
           ChaveNFe.toUtf8() +
           "</chNFe><tpEvento>110110</tpEvento><nSeqEvento>2</nSeqEvento><dhRegEvento>2026-12-04"
           "T08:00:03-03:00</dhRegEvento><nProt>135260000000004</nProt></infEvento></retEvento>"
           "</procEventoNFe>";
}

/// O que `base64 -d | gzip -d` faz do docZip.
QByteArray PelaLinhaDeComando(const QByteArray& InfZip)
{
    // Runs the shell pipeline as an independent decoder of the gzip packing. It needs bash, base64
    // and gzip on the PATH and returns whatever reached stdout, which is empty if the process
    // fails to start.
    QProcess Processo;
    Processo.start(QStringLiteral("bash"),
                   {QStringLiteral("-c"), QStringLiteral("base64 -d | gzip -d")});
    Processo.write(InfZip);
    // Closing the write channel gives base64 its end of input; without it the pipeline would keep
    // waiting and waitForFinished would run to its 30000 ms limit.
    Processo.closeWriteChannel();
    Processo.waitForFinished(30000);
    return Processo.readAllStandardOutput();
}

} // namespace

TEST(TesteDistribuicaoDFe, UltimoNSUAcimaDe2a31TrazOsQuatroTiposEmGzipZlibEZip)
{
    // NSU values here are above 2147483647, the largest 32-bit signed int, so they only round-trip
    // if NSUs are handled as 15-digit text or wider integers.
    TSefazLocal Sefaz(TpcnModeloDF::moNFe);
    const QString C1 = Chave(501);
    const QString C2 = Chave(502);
    // ultNSU and maxNSU are what the local server answers with, and the test expects them copied
    // unchanged into the return.
    Sefaz.Autorizador.ultNSU = QStringLiteral("000002147483660");
    Sefaz.Autorizador.maxNSU = QStringLiteral("000002147483700");
    // One entry per schema with mixed packings; the empty last field means the server packs the
    // given XML itself instead of sending raw InfZip bytes.
    Sefaz.Autorizador.Distribuicao = {
        {QStringLiteral("000002147483657"), QStringLiteral("resNFe_v1.01.xsd"), ResNFe(C1),
         TEmpacotamento::Gzip, {}},
        {QStringLiteral("000002147483658"), QStringLiteral("procNFe_v4.00.xsd"), NfeProc(C2),
         TEmpacotamento::Zlib, {}},
        {QStringLiteral("000002147483659"), QStringLiteral("resEvento_v1.01.xsd"), ResEvento(C1),
         TEmpacotamento::Zip, {}},
        {QStringLiteral("000002147483660"), QStringLiteral("procEventoNFe_v1.00.xsd"),
         ProcEvento(C2), TEmpacotamento::Gzip, {}}};

    // The request passes 10 digits; the server log below shows it padded with leading zeros to 15
    // ("000002147483656").
    ASSERT_TRUE(Sefaz.NFe.DistribuicaoDFePorUltNSU(35, CNPJ, QStringLiteral("2147483656")));
    EXPECT_TRUE(Sefaz.Autorizador.Falhas().isEmpty())
        << Sefaz.Autorizador.Falhas().join(u'\n').toStdString();
    EXPECT_EQ(Sefaz.Autorizador.PedidosDistribuicao(),
              QStringList{QStringLiteral("ultNSU=000002147483656")});
    EXPECT_TRUE(Sefaz.Servidor.Recebidas().value(0).Caminho.contains("NFeDistribuicaoDFe"));
    // The SOAP action is checked separately from the URL path, so both the endpoint and the
    // operation name must be right.
    EXPECT_EQ(Sefaz.Autorizador.Acoes().value(0),
              QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe/"
                             "nfeDistDFeInteresse"));
    // Estados records every status the component passes through: the call must go through
    // stDistDFeInt and be back at stIdle when it returns.
    EXPECT_TRUE(Sefaz.Estados.contains(TStatusDIDuNFe::stDistDFeInt));
    EXPECT_EQ(Sefaz.NFe.Status(), TStatusDIDuNFe::stIdle);

    // The return and ListaArqs live on the distribution service and keep the result of the last
    // call.
    TDistribuicaoDFe& Servico = Sefaz.NFe.WebServices().DistribuicaoDFe();
    TRetDistDFeInt& Ret = Servico.retDistDFeInt();
    // 138 is what the local server answers when Distribuicao holds documents; the test with no
    // documents expects 137 instead.
    EXPECT_EQ(Ret.cStat(), 138);
    EXPECT_EQ(Ret.ultNSU(), QStringLiteral("000002147483660"));
    EXPECT_EQ(Ret.maxNSU(), QStringLiteral("000002147483700"));
    // ASSERT, not EXPECT, because the loops below index items 0 to 3 directly.
    ASSERT_EQ(Ret.docZip().Count(), 4);

    // Cada documento sai com exatamente os bytes empacotados.
    const QList<QByteArray> Originais = {ResNFe(C1), NfeProc(C2), ResEvento(C1), ProcEvento(C2)};
    for (int I = 0; I < 4; ++I) {
        TdocZipCollectionItem& Item = Ret.docZip().Items(I);
        EXPECT_EQ(Item.XML, Declaracao + Originais[I]) << I;
        EXPECT_EQ(Item.NSU, Sefaz.Autorizador.Distribuicao[I].NSU);
        // Only gzip items are checked against the command line, since the pipeline only runs gzip
        // -d.
        if (Sefaz.Autorizador.Distribuicao[I].Empacotamento == TEmpacotamento::Gzip) {
            // InfZip is the base64 text as received, so this confirms that the external tools
            // decode it to the same bytes the parser produced.
            EXPECT_EQ(PelaLinhaDeComando(Item.InfZip), Originais[I]) << I;
        }
    }

    const TdocZipCollectionItem& Res = Ret.docZip().Items(0);
    EXPECT_EQ(Res.schema, TSchemaDFe::schresNFe);
    EXPECT_EQ(Res.resDFe.chDFe, C1);
    EXPECT_EQ(Res.resDFe.CNPJCPF, QStringLiteral("99888777000190"));
    EXPECT_EQ(Res.resDFe.xNome, QStringLiteral("FORNECEDOR & FILHOS LTDA"));
    // The XML uses a decimal point while Currency::FromString is given a comma, so this checks
    // that "1500.25" is converted rather than misread.
    EXPECT_EQ(Res.resDFe.vNF, Currency::FromString(QStringLiteral("1500,25")));
    EXPECT_EQ(Res.resDFe.tpNF, TpcnTipoNFe::tnSaida);
    EXPECT_EQ(Res.resDFe.cSitDFe, TSituacaoDFe::snCancelado);
    EXPECT_EQ(Res.resDFe.dhEmi.date(), QDate(2026, 12, 1));

    // For a full procNFe the summary fields are filled from the note itself: the key from infNFe,
    // and nProt and the authorized status from protNFe.
    const TdocZipCollectionItem& Proc = Ret.docZip().Items(1);
    EXPECT_EQ(Proc.schema, TSchemaDFe::schprocNFe);
    EXPECT_EQ(Proc.resDFe.chDFe, C2);
    EXPECT_EQ(Proc.resDFe.nProt, QStringLiteral("135260000000002"));
    EXPECT_EQ(Proc.resDFe.cSitDFe, TSituacaoDFe::snAutorizado);
    EXPECT_EQ(Proc.resDFe.vNF, Currency::FromString(QStringLiteral("99,90")));

    const TdocZipCollectionItem& ResEv = Ret.docZip().Items(2);
    EXPECT_EQ(ResEv.resEvento.chDFe, C1);
    EXPECT_EQ(ResEv.resEvento.tpEvento, TpcnTpEvento::teCancelamento);
    EXPECT_EQ(ResEv.resEvento.nSeqEvento, 1);

    const TdocZipCollectionItem& ProcEv = Ret.docZip().Items(3);
    // The event Id is read as text, so the 54 characters "ID110110" + key + "02" must come back
    // whole.
    EXPECT_EQ(ProcEv.procEvento.Id, QStringLiteral("ID110110") + C2 + QStringLiteral("02"));
    EXPECT_EQ(ProcEv.procEvento.tpEvento, TpcnTpEvento::teCCe);
    EXPECT_EQ(ProcEv.procEvento.detEvento.xCorrecao, QStringLiteral("Peso bruto 10 kg"));
    EXPECT_EQ(ProcEv.procEvento.RetinfEvento.cStat, 135);
    EXPECT_EQ(ProcEv.procEvento.RetinfEvento.nProt, QStringLiteral("135260000000004"));

    // Nomes e arquivos: listados na ordem e gravados com o documento.
    const QStringList Nomes = {C1 + QStringLiteral("-resNFe.xml"), C2 + QStringLiteral("-nfe.xml"),
                               QStringLiteral("110111") + C1 + QStringLiteral("01-resEventoNFe.xml"),
                               QStringLiteral("110110") + C2 + QStringLiteral("02-procEventoNFe.xml")};
    // Names follow the schema: resNFe as key-resNFe.xml, procNFe as key-nfe.xml, and events as
    // tpEvento + key + two-digit sequence + suffix.
    ASSERT_EQ(Servico.ListaArqs().size(), 4);
    for (int I = 0; I < 4; ++I) {
        EXPECT_EQ(QFileInfo(Servico.ListaArqs()[I]).fileName(), Nomes[I]);
        // NomeArq holds the same full path as the matching ListaArqs entry, so callers can go from
        // item to file without rebuilding the name.
        EXPECT_EQ(Ret.docZip().Items(I).NomeArq, Servico.ListaArqs()[I]);
        QFile Arquivo(Servico.ListaArqs()[I]);
        ASSERT_TRUE(Arquivo.open(QIODevice::ReadOnly)) << Nomes[I].toStdString();
        // The saved file holds the declaration plus the original bytes, exactly like Item.XML.
        EXPECT_EQ(Arquivo.readAll(), Declaracao + Originais[I]) << I;
    }
}

TEST(TesteDistribuicaoDFe, PorNSUEPorChaveENadaEncontrado)
{
    TSefazLocal Sefaz(TpcnModeloDF::moNFe);
    const QString C = Chave(777);
    // A short NSU is padded to 15 digits inside consNSU, as the request log below shows
    // "NSU=000000000000123".
    ASSERT_TRUE(Sefaz.NFe.DistribuicaoDFePorNSU(35, CNPJ, QStringLiteral("123")));
    // The key is passed to the server unchanged in the chNFe group.
    ASSERT_TRUE(Sefaz.NFe.DistribuicaoDFePorChaveNFe(35, CNPJ, C));
    // Último NSU vazio vale 0; 15 dígitos passam inteiros.
    ASSERT_TRUE(Sefaz.NFe.DistribuicaoDFePorUltNSU(35, CNPJ, {}));
    // Fifteen nines is the largest accepted value; sixteen digits are rejected in the next test.
    ASSERT_TRUE(Sefaz.NFe.DistribuicaoDFePorUltNSU(35, CNPJ, QStringLiteral("999999999999999")));
    EXPECT_TRUE(Sefaz.Autorizador.Falhas().isEmpty())
        << Sefaz.Autorizador.Falhas().join(u'\n').toStdString();
    // The log keeps the order of the calls, one request per call.
    EXPECT_EQ(Sefaz.Autorizador.PedidosDistribuicao(),
              (QStringList{QStringLiteral("NSU=000000000000123"), QStringLiteral("chNFe=") + C,
                           QStringLiteral("ultNSU=000000000000000"),
                           QStringLiteral("ultNSU=999999999999999")}));
    TDistribuicaoDFe& Servico = Sefaz.NFe.WebServices().DistribuicaoDFe();
    // These checks see only the fourth call, since the service keeps the last result; 137 with an
    // empty docZip and no listed files is the answer when the server has no documents.
    EXPECT_EQ(Servico.retDistDFeInt().cStat(), 137);
    EXPECT_EQ(Servico.retDistDFeInt().docZip().Count(), 0);
    EXPECT_TRUE(Servico.ListaArqs().isEmpty());
}

TEST(TesteDistribuicaoDFe, NSUQueNaoENumeroERecusadoAntesDoEnvio)
{
    TSefazLocal Sefaz(TpcnModeloDF::moNFe);
    // Each text breaks a different rule: a letter, a sign, sixteen digits and a decimal point.
    for (const QString& Texto : {QStringLiteral("12a"), QStringLiteral("-5"),
                                 QStringLiteral("1234567890123456"), QStringLiteral("1.5")}) {
        // The message names the rejected text verbatim and differs between the ultNSU path and the
        // NSU path.
        EXPECT_EQ(MensagemDeErro([&] { Sefaz.NFe.DistribuicaoDFePorUltNSU(35, CNPJ, Texto); }),
                  QStringLiteral("Último NSU inválido: \"") + Texto +
                      QStringLiteral("\". Informe um número de até 15 dígitos."));
        EXPECT_EQ(MensagemDeErro([&] { Sefaz.NFe.DistribuicaoDFePorNSU(35, CNPJ, Texto); }),
                  QStringLiteral("NSU inválido: \"") + Texto +
                      QStringLiteral("\". Informe um número de até 15 dígitos."));
    }
    // Validation happens before any connection: the server received nothing and the status never
    // left stIdle.
    EXPECT_TRUE(Sefaz.Servidor.Recebidas().isEmpty());
    EXPECT_EQ(Sefaz.NFe.Status(), TStatusDIDuNFe::stIdle);
}

TEST(TesteDistribuicaoDFe, ConsumoIndevidoLanca)
{
    TSefazLocal Sefaz(TpcnModeloDF::moNFe);
    // Forces the server's answer code for the distribution; the component is expected to throw
    // with "Rejeição: " followed by the server's motive text.
    Sefaz.Autorizador.cStatDistribuicao = 656;
    EXPECT_EQ(MensagemDeErro([&] {
                  Sefaz.NFe.DistribuicaoDFePorUltNSU(35, CNPJ, QStringLiteral("10"));
              }),
              QStringLiteral("Rejeição: Consumo Indevido"));
}

TEST(TesteDistribuicaoDFe, DocumentoQuebradoLancaEOsAnterioresFicamESaoSalvos)
{
    const QString C = Chave(900);
    // Three payloads that fail at different stages: text that is not base64, a short base64
    // string, and the first 40 characters of a real gzip packing.
    for (const QByteArray& Quebrado :
         {QByteArray("isto não é base64!!"), QByteArray("H4sIAAAAAAAAA"),
          TAutorizadorTeste::Empacotar(ResNFe(C), TEmpacotamento::Gzip).left(40)}) {
        // A fresh local server per case, so saved files and service state from one broken payload
        // cannot satisfy the checks of the next.
        TSefazLocal Sefaz(TpcnModeloDF::moNFe);
        // The second entry has no XML and sends Quebrado as its raw InfZip, while the first is a
        // valid zip document that must survive the failure.
        Sefaz.Autorizador.Distribuicao = {
            {QStringLiteral("000000000000001"), QStringLiteral("resNFe_v1.01.xsd"), ResNFe(C),
             TEmpacotamento::Zip, {}},
            {QStringLiteral("000000000000002"), QStringLiteral("resNFe_v1.01.xsd"), {},
             TEmpacotamento::Gzip, Quebrado}};
        const QString Erro = MensagemDeErro(
            [&] { Sefaz.NFe.DistribuicaoDFePorUltNSU(35, CNPJ, QStringLiteral("0")); });
        // The error is prefixed with the failing NSU, so the caller can tell which document broke.
        EXPECT_TRUE(Erro.startsWith(QStringLiteral("Documento do NSU 000000000000002 da "
                                                   "distribuição: ")))
            << Erro.toStdString();
        TDistribuicaoDFe& Servico = Sefaz.NFe.WebServices().DistribuicaoDFe();
        // ASSERT_GE, because the test does not fix whether the broken item itself is kept in
        // docZip.
        ASSERT_GE(Servico.retDistDFeInt().docZip().Count(), 1);
        EXPECT_EQ(Servico.retDistDFeInt().docZip().Items(0).XML, Declaracao + ResNFe(C));
        // The document before the broken one is still written to disk, not only kept in memory.
        EXPECT_EQ(Sefaz.Arquivo(C + QStringLiteral("-resNFe.xml")), Declaracao + ResNFe(C));
    }
}

TEST(TesteDistribuicaoDFe, DescompactacaoParaNoLimite)
{
    // One byte over the limit, so each packing must stop while unpacking instead of returning a
    // larger buffer.
    const QByteArray Grande(LimiteDocumentoDFe + 1, ' ');
    for (TEmpacotamento Forma : {TEmpacotamento::Gzip, TEmpacotamento::Zlib, TEmpacotamento::Zip})
        EXPECT_EQ(MensagemDeErro([&] {
                      DescompactarDocumentoDFe(TAutorizadorTeste::Empacotar(Grande, Forma));
                  }),
                  QStringLiteral("Documento descompactado maior que o limite de 16 MiB."));
    // No limite exato passa; formato desconhecido é recusado.
    EXPECT_EQ(DescompactarDocumentoDFe(TAutorizadorTeste::Empacotar(Grande.left(LimiteDocumentoDFe),
                                                                    TEmpacotamento::Gzip))
                  .size(),
              LimiteDocumentoDFe);
    // Plain XML encoded in base64 matches no known packing, so the format is told from the decoded
    // bytes, not from the base64 text.
    EXPECT_EQ(MensagemDeErro([] { DescompactarDocumentoDFe(QByteArray("<resNFe/>").toBase64()); }),
              QStringLiteral("Documento compactado em formato desconhecido."));
}

TEST(TesteDistribuicaoDFe, PedidoEscolheUmGrupoSo)
{
    // Com NSU e chave, só o NSU; chave inválida fica como alerta e o texto sai igual.
    TDistDFeInt Pedido(QStringLiteral("1.01"), QStringLiteral("xmlns=\"") + NS + u'"', {},
                       QStringLiteral("consChNFe"), QStringLiteral("chNFe"), true);
    Pedido.SetcUFAutor(35);
    Pedido.SetCNPJCPF(CNPJ);
    // With both NSU and key set, only consNSU is written, and 2147483648 is padded to 15 digits.
    Pedido.SetNSU(QStringLiteral("2147483648"));
    Pedido.SetChave(Chave(1));
    EXPECT_TRUE(Pedido.GerarXML());
    const QByteArray Texto = Pedido.Gerador().ArquivoFormatoXML();
    EXPECT_TRUE(Texto.contains("<consNSU><NSU>000002147483648</NSU></consNSU>")) << Texto.data();
    EXPECT_FALSE(Texto.contains("chNFe"));
    // With the NSU cleared the key group is chosen instead.
    Pedido.SetNSU({});
    Pedido.SetChave(QStringLiteral("35261299888777000190550010000000011102030400"));
    // GerarXML reports false for this key, yet the generated text still carries the consChNFe
    // group with the key as given.
    EXPECT_FALSE(Pedido.GerarXML());
    EXPECT_TRUE(Pedido.Gerador().ArquivoFormatoXML().contains(
        "<consChNFe><chNFe>35261299888777000190550010000000011102030400</chNFe>"));
}

TEST(TesteDistribuicaoDFe, SemSalvarEventoSoOResumoEGravadoMasOsDoisSaoListados)
{
    TSefazLocal Sefaz(TpcnModeloDF::moNFe);
    // With SalvarEvento off, the event document is listed but not written, while the summary is
    // still saved.
    Sefaz.NFe.Configuracoes().Arquivos().SalvarEvento = false;
    const QString C = Chave(321);
    Sefaz.Autorizador.Distribuicao = {
        {QStringLiteral("000000000000011"), QStringLiteral("resNFe_v1.01.xsd"), ResNFe(C),
         TEmpacotamento::Gzip, {}},
        {QStringLiteral("000000000000012"), QStringLiteral("procEventoNFe_v1.00.xsd"),
         ProcEvento(C), TEmpacotamento::Gzip, {}}};
    ASSERT_TRUE(Sefaz.NFe.DistribuicaoDFePorChaveNFe(35, CNPJ, C));
    const QStringList& Lista = Sefaz.NFe.WebServices().DistribuicaoDFe().ListaArqs();
    ASSERT_EQ(Lista.size(), 2);
    EXPECT_TRUE(QFileInfo::exists(Lista[0]));
    EXPECT_FALSE(QFileInfo::exists(Lista[1]));
    // The listed path of the unsaved event still follows the naming rule, ending with its
    // two-digit sequence 02.
    EXPECT_TRUE(Lista[1].endsWith(QStringLiteral("02-procEventoNFe.xml")));
}
