// Mensagens de retorno dos serviços, o pedido do CSC e o arquivo nfeProc.
#include "fiscal/foundation/EDIDuException.h"
#include "fiscal/foundation/TAdmCSCNFCe.h"
#include "fiscal/foundation/TDIDuXmlDocument.h"
#include "fiscal/foundation/TDIDuXmlNode.h"
#include "fiscal/foundation/TProcDFe.h"
#include "fiscal/foundation/TProcNFe.h"
#include "fiscal/foundation/TRetAdmCSCNFCe.h"
#include "fiscal/foundation/TRetConsCad.h"
#include "fiscal/foundation/TRetConsReciDFe.h"
#include "fiscal/foundation/TRetConsSitNFe.h"
#include "fiscal/foundation/TRetEventoNFe.h"
#include "fiscal/foundation/TretEnvDFe.h"
#include "tests/support/ImpressaoQt.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <gtest/gtest.h>

namespace {

const QString Chave1 = QStringLiteral("35240311222333000181650010000001231234567890");
const QString Chave2 = QStringLiteral("35240311222333000181650010000001241234567891");

// Builds an absolute path under the source tree; ORVI_SOURCE_DIR and the folder literal join at
// compile time, and only the file name is appended at run time.
QString Amostra(const char* Nome)
{
    return QStringLiteral(ORVI_SOURCE_DIR "/tests/fiscal/foundation/amostras/") +
           QLatin1String(Nome);
}

// A file that fails to open is only a non-fatal expectation tagged with the sample name; reading
// the unopened file then yields an empty array, so the calling test goes on with empty input.
QByteArray LerAmostra(const char* Nome)
{
    QFile Arquivo(Amostra(Nome));
    EXPECT_TRUE(Arquivo.open(QIODevice::ReadOnly)) << Nome;
    return Arquivo.readAll();
}

// Structured-error callback for libxml2: Destino is the QString handed to
// xmlSchemaSetValidStructuredErrors, and each message is appended to it with no separator; a null
// error or a null message adds nothing.
void ColetarErro(void* Destino, xmlErrorPtr Erro)
{
    if (Erro && Erro->message)
        *static_cast<QString*>(Destino) += QString::fromUtf8(Erro->message);
}

/// Erros da validação do texto pelo esquema oficial; vazio quando é válido.
QString ValidarPeloEsquema(const QByteArray& Xml, const char* Esquema)
{
    // The schema file name is appended to the schema folder bundled in the source tree, so every
    // sample is checked against the same set of schemas.
    const QByteArray Caminho =
        QByteArray(ORVI_SOURCE_DIR "/resources/xsd/PL_010b_V1.30/") + Esquema;
    QString Erros;
    // The parser context is only needed to build the schema, so it is freed right after
    // xmlSchemaParse, whether or not parsing worked.
    xmlSchemaParserCtxtPtr Leitor = xmlSchemaNewParserCtxt(Caminho.constData());
    xmlSchemaPtr Schema = xmlSchemaParse(Leitor);
    xmlSchemaFreeParserCtxt(Leitor);
    // A schema that failed to load returns a non-empty text, so the caller's comparison with ""
    // fails instead of passing silently.
    if (!Schema)
        return QStringLiteral("esquema não carregou");
    xmlSchemaValidCtxtPtr Validador = xmlSchemaNewValidCtxt(Schema);
    // From here on, every validation message lands in Erros through ColetarErro.
    xmlSchemaSetValidStructuredErrors(Validador, ColetarErro, &Erros);
    // XML_PARSE_NONET stops libxml2 from fetching anything over the network, and the two silencing
    // flags keep parse problems off standard error; a parse failure shows up only as a null
    // document.
    xmlDocPtr Doc = xmlReadMemory(Xml.constData(), int(Xml.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!Doc)
        Erros = QStringLiteral("não é XML");
    else if (xmlSchemaValidateDoc(Validador, Doc) != 0 && Erros.isEmpty())
        Erros = QStringLiteral("inválido");
    // Frees the document, then the validation context, and the schema last, because the validation
    // context was built from that schema.
    xmlFreeDoc(Doc);
    xmlSchemaFreeValidCtxt(Validador);
    xmlSchemaFree(Schema);
    return Erros;
}

// Returns the full path for the path setters; the QFile is destroyed on return, which closes and
// flushes the file before the caller reads it. An open failure is only recorded as an expectation.
QString Gravar(const QTemporaryDir& Pasta, const char* Nome, const QByteArray& Conteudo)
{
    QFile Arquivo(Pasta.filePath(QLatin1String(Nome)));
    EXPECT_TRUE(Arquivo.open(QIODevice::WriteOnly));
    Arquivo.write(Conteudo);
    return Arquivo.fileName();
}

// Builds a minimal NFe with its own XML declaration, the portal namespace and infNFe Id "NFe" plus
// the key; the TProcNFe and TProcDFe tests expect chNFe() to equal the key read back from this Id.
QByteArray NotaAssinada(const QString& Chave)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<NFe "
           "xmlns=\"http://www.portalfiscal.inf.br/"
           "nfe\"><infNFe Id=\"NFe" +
           Chave.toUtf8() + "\" versao=\"4.00\"><ide><cUF>35</cUF></ide></infNFe></NFe>\n";
}

} // namespace

// Checks that the shared sample files conform to the schemas, so the parsing tests below run on
// well-formed, conforming input.
TEST(MensagensServico, AmostrasSeguemOsEsquemasOficiais)
{
    const struct
    {
        const char* Amostra;
        const char* Esquema;
    } Casos[] = {
        {"retEnviNFe.xml", "retEnviNFe_v4.00.xsd"},
        {"retConsReciNFe.xml", "retConsReciNFe_v4.00.xsd"},
        {"retConsSitNFe-100.xml", "retConsSitNFe_v4.00.xsd"},
        {"retConsSitNFe-101.xml", "retConsSitNFe_v4.00.xsd"},
        {"retConsSitNFe-217.xml", "retConsSitNFe_v4.00.xsd"},
        {"retConsCad.xml", "retConsCad_v2.00.xsd"},
    };
    // A passing sample yields an empty error text; on failure the sample name is streamed with the
    // collected libxml2 messages.
    for (const auto& Caso : Casos)
        EXPECT_EQ(ValidarPeloEsquema(LerAmostra(Caso.Amostra), Caso.Esquema), "") << Caso.Amostra;
}

TEST(TretEnvDFe, LeORetornoDoLote)
{
    TretEnvDFe Ret;
    // No return text has been set yet, so reading is expected to fail.
    EXPECT_FALSE(Ret.LerXml());
    Ret.SetXmlRetorno(LerAmostra("retEnviNFe.xml"));
    ASSERT_TRUE(Ret.LerXml());
    EXPECT_EQ(Ret.versao(), "4.00");
    EXPECT_EQ(Ret.tpAmb(), TDIDuTipoAmbiente::taHomologacao);
    EXPECT_EQ(Ret.cStat(), 103);
    EXPECT_EQ(Ret.cUF(), 35);
    EXPECT_EQ(Ret.verAplic(), "SP_NFE_PL_009_V4");
    EXPECT_EQ(Ret.xMotivo(), "Lote recebido com sucesso");
    EXPECT_EQ(Ret.infRec().nRec, "351000012345678");
    EXPECT_EQ(Ret.infRec().tMed, 1);
    // An unclosed root element must make LerXml return false rather than keep partially read
    // values.
    Ret.SetXmlRetorno("<retEnviNFe><cStat>103</cStat>");
    EXPECT_FALSE(Ret.LerXml());
}

TEST(TRetConsReciDFe, ProtocolosSoComLoteProcessado)
{
    TRetConsReciDFe Ret("NFe");
    // This class takes its input through its reader's SetArquivo instead of a SetXmlRetorno
    // setter.
    Ret.Leitor().SetArquivo(LerAmostra("retConsReciNFe.xml"));
    ASSERT_TRUE(Ret.LerXML());
    EXPECT_EQ(Ret.versao(), "4.00");
    EXPECT_EQ(Ret.tpAmb(), TpcnTipoAmbiente::taHomologacao);
    EXPECT_EQ(Ret.nRec(), "351000012345678");
    EXPECT_EQ(Ret.cStat(), 104);
    EXPECT_EQ(Ret.cUF(), 35);
    EXPECT_EQ(Ret.cMsg(), 0);
    // The sample carries one protocol per key: Chave1 authorized (cStat 100, with nProt) and
    // Chave2 rejected (cStat 539, empty nProt).
    ASSERT_EQ(Ret.ProtDFe().Count(), 2);
    const TProtDFeCollectionItem& P1 = Ret.ProtDFe().Items(0);
    EXPECT_EQ(P1.Id, "ID135240000012345");
    EXPECT_EQ(P1.chDFe, Chave1);
    EXPECT_EQ(P1.nProt, "135240000012345");
    EXPECT_EQ(P1.cStat, 100);
    EXPECT_EQ(P1.dhRecbto, QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)));
    // XMLprotDFe keeps the raw text of each protNFe group, from its opening tag to its closing
    // tag, so it can later be embedded in an nfeProc.
    EXPECT_TRUE(P1.XMLprotDFe.startsWith("<protNFe versao=\"4.00\">"));
    EXPECT_TRUE(P1.XMLprotDFe.endsWith("</protNFe>"));
    const TProtDFeCollectionItem& P2 = Ret.ProtDFe().Items(1);
    EXPECT_EQ(P2.chDFe, Chave2);
    EXPECT_EQ(P2.nProt, "");
    EXPECT_EQ(P2.cStat, 539);
    EXPECT_EQ(P2.cMsg, 1);
    // The expected xMsg holds a plain "&", so the text is compared after entity decoding.
    EXPECT_EQ(P2.xMsg, "Mensagem da SEFAZ & do contribuinte");
    // An index past the last item throws EListaIndiceInvalido instead of returning a default item.
    EXPECT_THROW(Ret.ProtDFe().Items(2), EListaIndiceInvalido);

    TRetConsReciDFe EmProcessamento("NFe");
    // With cStat 105 the protNFe group in the text is ignored; protocols are expected only for a
    // processed batch, so Count stays 0.
    EmProcessamento.Leitor().SetArquivo(
        "<retConsReciNFe versao=\"4.00\"><tpAmb>1</tpAmb><cStat>105</cStat><xMotivo>Lote em "
        "processamento</xMotivo><protNFe versao=\"4.00\"><infProt/></protNFe></retConsReciNFe>");
    ASSERT_TRUE(EmProcessamento.LerXML());
    EXPECT_EQ(EmProcessamento.cStat(), 105);
    // tpAmb 1 maps to taProducao, while the sample's 2 maps to taHomologacao.
    EXPECT_EQ(EmProcessamento.tpAmb(), TpcnTipoAmbiente::taProducao);
    EXPECT_EQ(EmProcessamento.ProtDFe().Count(), 0);

    TRetConsReciDFe SemGrupo("NFe");
    // A wrong root element makes LerXML return false even though cStat is present.
    SemGrupo.Leitor().SetArquivo("<retEnviNFe><cStat>104</cStat></retEnviNFe>");
    EXPECT_FALSE(SemGrupo.LerXML());
}

TEST(TRetConsSitNFe, AutorizadaCanceladaENaoEncontrada)
{
    TRetConsSitNFe Autorizada("4.00");
    Autorizada.SetXmlRetorno(LerAmostra("retConsSitNFe-100.xml"));
    ASSERT_TRUE(Autorizada.LerXml());
    EXPECT_EQ(Autorizada.versao(), "4.00");
    EXPECT_EQ(Autorizada.cStat(), 100);
    EXPECT_EQ(Autorizada.chNFe(), Chave1);
    // The top-level dhRecbto of the query, 2024-03-06 11:00, differs from the protNFe's own
    // dhRecbto, 2024-03-05 14:30:15, which the TProcNFe test expects in the generated protocol.
    EXPECT_EQ(Autorizada.dhRecbto(), QDateTime(QDate(2024, 3, 6), QTime(11, 0)));
    EXPECT_EQ(Autorizada.protNFe().nProt(), "135240000012345");
    EXPECT_EQ(Autorizada.protNFe().chDFe(), Chave1);
    EXPECT_EQ(Autorizada.protNFe().tpAmb(), TDIDuTipoAmbiente::taHomologacao);
    EXPECT_EQ(Autorizada.protNFe().verAplic(), "SP_NFCE_PL_009_V400");
    EXPECT_EQ(Autorizada.protNFe().digVal(), "ZGlnZXN0ZGlnZXN0ZGlnZXN0MTI=");
    EXPECT_TRUE(Autorizada.XMLprotNFe().startsWith("<protNFe versao=\"4.00\"><infProt"));
    // An authorized note has no cancellation group, so retCancNFe keeps cStat 0.
    EXPECT_EQ(Autorizada.retCancNFe().cStat, 0);
    ASSERT_EQ(Autorizada.procEventoNFe().Count(), 2);
    TRetEventoNFe& CCe = Autorizada.procEventoNFe().Items(0).RetEventoNFe();
    EXPECT_EQ(CCe.versao(), "1.00");
    EXPECT_TRUE(CCe.XmlRetorno().startsWith("<procEventoNFe"));
    EXPECT_TRUE(CCe.XmlRetorno().contains("<tpEvento>110110</tpEvento>"));
    // For each event item, XML() and XmlRetorno() hold the same raw procEventoNFe text.
    EXPECT_EQ(CCe.XML(), CCe.XmlRetorno());
    EXPECT_EQ(CCe.signature().SignatureValue(), "");
    EXPECT_TRUE(Autorizada.procEventoNFe().Items(1).RetEventoNFe().XmlRetorno().contains(
        "<tpEvento>110111</tpEvento>"));
    // Reading the same object a second time must not append: the event list still has 2 items.
    ASSERT_TRUE(Autorizada.LerXml());
    EXPECT_EQ(Autorizada.procEventoNFe().Count(), 2);

    TRetConsSitNFe Cancelada("4.00");
    Cancelada.SetXmlRetorno(LerAmostra("retConsSitNFe-101.xml"));
    ASSERT_TRUE(Cancelada.LerXml());
    EXPECT_EQ(Cancelada.protNFe().nProt(), "135240000012345");
    // In the cancelled sample the authorization protocol and the cancellation group coexist, with
    // distinct protocol numbers.
    EXPECT_EQ(Cancelada.retCancNFe().cStat, 101);
    EXPECT_EQ(Cancelada.retCancNFe().nProt, "135240000012399");
    EXPECT_EQ(Cancelada.retCancNFe().chNFE, Chave1);
    EXPECT_EQ(Cancelada.retCancNFe().cUF, 35);
    EXPECT_EQ(Cancelada.retCancNFe().dhRecbto, QDateTime(QDate(2024, 3, 6), QTime(10, 15, 2)));
    EXPECT_EQ(Cancelada.procEventoNFe().Count(), 1);

    TRetConsSitNFe NaoEncontrada("4.00");
    NaoEncontrada.SetXmlRetorno(LerAmostra("retConsSitNFe-217.xml"));
    ASSERT_TRUE(NaoEncontrada.LerXml());
    EXPECT_EQ(NaoEncontrada.cStat(), 217);
    // For cStat 217 there is no protNFe, so both nProt and the raw protocol text are empty, yet
    // one event is still listed.
    EXPECT_EQ(NaoEncontrada.protNFe().nProt(), "");
    EXPECT_TRUE(NaoEncontrada.XMLprotNFe().isEmpty());
    EXPECT_EQ(NaoEncontrada.retCancNFe().cStat, 0);
    EXPECT_EQ(NaoEncontrada.procEventoNFe().Count(), 1);

    TRetConsSitNFe Vazia("4.00");
    // Empty input fails; the next text shows that one unparseable date makes the whole read fail.
    EXPECT_FALSE(Vazia.LerXml());
    Vazia.SetXmlRetorno("<retConsSitNFe><dhRecbto>ontem</dhRecbto></retConsSitNFe>");
    EXPECT_FALSE(Vazia.LerXml());
}

TEST(TRetEventoNFe, RaizesDoRetornoDeEventos)
{
    TRetEventoNFe Lote;
    Lote.SetXmlRetorno(
        "<retEnvEvento versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
        "<idLote>123456789012345</idLote><tpAmb>2</tpAmb><verAplic>AN_1.0</verAplic>"
        "<cOrgao>91</cOrgao><cStat>128</cStat><xMotivo>Lote de evento processado"
        "</xMotivo><retEvento versao=\"1.00\"><infEvento/></retEvento></retEnvEvento>");
    ASSERT_TRUE(Lote.LerXml());
    // idLote 123456789012345 exceeds the 32-bit range, so a 64-bit value is expected.
    EXPECT_EQ(Lote.idLote(), Q_INT64_C(123456789012345));
    EXPECT_EQ(Lote.tpAmb(), TpcnTipoAmbiente::taHomologacao);
    EXPECT_EQ(Lote.cOrgao(), 91);
    EXPECT_EQ(Lote.cStat(), 128);
    EXPECT_EQ(Lote.verAplic(), "AN_1.0");

    TRetEventoNFe Evento;
    Evento.SetXmlRetorno("<evento versao=\"1.00\"><infEvento/><Signature><SignedInfo><Reference "
                         "URI=\"#ID1\"><DigestValue>d</DigestValue></Reference></SignedInfo>"
                         "<SignatureValue>s</SignatureValue></Signature></evento>");
    ASSERT_TRUE(Evento.LerXml());
    // For an evento root the signature fields are read from Signature even without the xmldsig
    // namespace.
    EXPECT_EQ(Evento.signature().URI(), "#ID1");
    EXPECT_EQ(Evento.signature().DigestValue(), "d");
    EXPECT_EQ(Evento.signature().SignatureValue(), "s");

    // Empty text, a procEventoNFe with no evento, and an unclosed element each make LerXml return
    // false.
    const QByteArray Falham[] = {"", "<procEventoNFe versao=\"1.00\"><retEvento/></procEventoNFe>",
                                 "<retEnvEvento><cStat>128</retEnvEvento>"};
    for (const QByteArray& Texto : Falham) {
        TRetEventoNFe R;
        R.SetXmlRetorno(Texto);
        EXPECT_FALSE(R.LerXml()) << Texto.constData();
    }
    TRetEventoNFe Desconhecida;
    Desconhecida.SetXmlRetorno("<outra><cStat>1</cStat></outra>");
    // An unknown root is not an error: LerXml returns true and leaves cStat at its default of 0.
    EXPECT_TRUE(Desconhecida.LerXml());
    EXPECT_EQ(Desconhecida.cStat(), 0);
}

TEST(TRetConsCad, ContribuintesComDocumentosCompletados)
{
    TRetConsCad Ret;
    Ret.SetXmlRetorno(LerAmostra("retConsCad.xml"));
    ASSERT_TRUE(Ret.LerXML());
    EXPECT_EQ(Ret.versao(), "2.00");
    EXPECT_EQ(Ret.cStat(), 111);
    EXPECT_EQ(Ret.UF(), "SP");
    EXPECT_EQ(Ret.CNPJ(), "01222333000181");
    // The consultation was made by CNPJ, so CPF stays empty.
    EXPECT_EQ(Ret.CPF(), "");
    EXPECT_EQ(Ret.cUF(), 35);
    EXPECT_EQ(Ret.dhCons(), QDateTime(QDate(2024, 3, 5), QTime(9, 10, 11)));
    ASSERT_EQ(Ret.InfCad().Count(), 2);
    const TInfCadCollectionItem& Produtor = Ret.InfCad().Items(0);
    EXPECT_EQ(Produtor.CPF, "01234567890");
    EXPECT_EQ(Produtor.IE, "ISENTO");
    EXPECT_EQ(Produtor.indCredCTe, 4);
    // Address fields absent from the producer's record come back empty or zero rather than failing
    // the read.
    EXPECT_EQ(Produtor.xLgr, "");
    EXPECT_EQ(Produtor.cMun, 0);
    const TInfCadCollectionItem& Empresa = Ret.InfCad().Items(1);
    EXPECT_EQ(Empresa.CNPJ, "11222333000181");
    EXPECT_EQ(Empresa.CNAE, 4712100);
    // The date-only dIniAtiv becomes midnight of that day, and the absent dBaixa is a null
    // QDateTime.
    EXPECT_EQ(Empresa.dIniAtiv, QDateTime(QDate(2010, 5, 20), QTime(0, 0)));
    EXPECT_EQ(Empresa.dBaixa, QDateTime());
    EXPECT_EQ(Empresa.xCpl, "SALA 2");
    EXPECT_EQ(Empresa.cMun, 3550308);
    EXPECT_EQ(Empresa.Cep, "1001000");
    // Rereading replaces the InfCad list instead of appending to it, so the count stays 2.
    ASSERT_TRUE(Ret.LerXML());
    EXPECT_EQ(Ret.InfCad().Count(), 2);
}

TEST(TAdmCSCNFCe, PedidoERetornoDoCSC)
{
    TAdmCSCNFCe Pedido;
    Pedido.SetVersao("1.00");
    Pedido.SettpAmb(TpcnTipoAmbiente::taHomologacao);
    Pedido.SetraizCNPJ("11222333");
    Pedido.SetindOP(TpcnIndOperacao::ioRevogaCSC);
    Pedido.SetidCsc(1);
    Pedido.SetcodigoCsc("ABC123");
    // The namespace comes before versao, ioRevogaCSC is written as indOp 3, and idCsc 1 is
    // zero-padded to six digits as 000001, inside dadosCsc.
    EXPECT_EQ(Pedido.GerarXML(),
              "<admCscNFCe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><tpAmb>2"
              "</tpAmb><indOp>3</indOp><raizCNPJ>11222333</raizCNPJ><dadosCsc><idCsc>000001</idCsc>"
              "<codigoCsc>ABC123</codigoCsc></dadosCsc></admCscNFCe>");
    Pedido.SetindOP(TpcnIndOperacao::ioNovoCSC);
    // For ioNovoCSC (indOp 2) the dadosCsc group is left out entirely.
    EXPECT_FALSE(Pedido.GerarXML().contains("dadosCsc"));
    EXPECT_TRUE(Pedido.GerarXML().contains("<indOp>2</indOp>"));
    // The file name must be exactly 14 digits followed by "-ped-csc.xml".
    EXPECT_TRUE(
        QRegularExpression("^\\d{14}-ped-csc\\.xml$").match(Pedido.ObterNomeArquivo()).hasMatch());

    TRetAdmCSCNFCe Ret;
    Ret.SetXmlRetorno(LerAmostra("retAdmCscNFCe.xml"));
    ASSERT_TRUE(Ret.LerXml());
    EXPECT_EQ(Ret.versao(), "1.00");
    EXPECT_EQ(Ret.indOp(), TpcnIndOperacao::ioConsultaCSC);
    EXPECT_EQ(Ret.cStat(), 150);
    ASSERT_EQ(Ret.dadosCsc().Count(), 2);
    EXPECT_EQ(Ret.dadosCsc().Items(0).idCsc, 1);
    EXPECT_EQ(Ret.dadosCsc().Items(1).codigoCsc, "Z9Y8X7W6V5U4T3S2R1Q0P9O8N7M6L5K4J3I2");
    // Text that is not XML makes LerXml return false.
    Ret.SetXmlRetorno("não é XML");
    EXPECT_FALSE(Ret.LerXml());
}

TEST(TProcNFe, NfeProcComUmaSoDeclaracao)
{
    TProcNFe Proc;
    Proc.SetVersao("4.00");
    Proc.SetXML_NFe(NotaAssinada(Chave1));
    // The protocol is the slice of the sample between the consulted key's element and the first
    // procEventoNFe, passed in as ready-made text.
    const QByteArray Protocolo =
        TProcDFe::TextoEntre(LerAmostra("retConsSitNFe-100.xml"),
                             "<chNFe>" + Chave1.toUtf8() + "</chNFe>", "<procEventoNFe");
    Proc.SetXML_prot(Protocolo);
    // On failure the generator's alert list is printed, one alert per line.
    ASSERT_TRUE(Proc.GerarXML()) << Proc.Gerador().ListaDeAlertas().join('\n').toStdString();
    const QByteArray Xml = Proc.Gerador().ArquivoFormatoXML();
    EXPECT_TRUE(Xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
                               "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe xmlns="));
    // The NFe text carries its own declaration, yet the output must hold exactly one, the one
    // placed before nfeProc.
    EXPECT_EQ(Xml.count("<?xml"), 1);
    EXPECT_TRUE(Xml.endsWith(Protocolo + "</nfeProc>"));
    TDIDuXmlDocument Doc;
    Doc.LoadFromXml(Xml);
    // The root must have exactly two children, the NFe and the protocol.
    EXPECT_EQ(Doc.Root()->Childrens().Count(), 2);

    // Texto sem o elemento NFe com namespace, ou sem protocolo: falso com alerta, nunca sucesso.
    Proc.SetXML_NFe("<NFe><infNFe/></NFe>");
    EXPECT_FALSE(Proc.GerarXML());
    // The alert list is replaced on each generation, so only this call's single alert remains.
    EXPECT_EQ(Proc.Gerador().ListaDeAlertas(),
              QStringList({"TAG: ID:XR04/NFE(NFE) - Conteúdo inválido."}));
    // A failed generation leaves no partial output.
    EXPECT_TRUE(Proc.Gerador().ArquivoFormatoXML().isEmpty());
    Proc.SetXML_NFe(NotaAssinada(Chave1));
    // Clearing the protocol text, with no protocol fields or files set, must fail with the XR06
    // alert.
    Proc.SetXML_prot({});
    EXPECT_FALSE(Proc.GerarXML());
    EXPECT_EQ(Proc.Gerador().ListaDeAlertas(),
              QStringList({"TAG: ID:XR06/PROTOCOLO(Protocolo de autorização) - Nenhum valor "
                           "informado."}));
}

TEST(TProcNFe, ProtocoloDosCamposDoReciboOuDaSituacao)
{
    QTemporaryDir Pasta;
    const QString Nota = Gravar(Pasta, "nfe.xml", NotaAssinada(Chave1));

    TProcNFe DosCampos;
    // The note is read from the file written above, and its key is taken from the infNFe Id.
    DosCampos.SetPathNFe(Nota);
    DosCampos.SetVersao("4.00");
    DosCampos.SettpAmb(TpcnTipoAmbiente::taHomologacao);
    DosCampos.SetverAplic("SP_NFCE_PL_009_V400");
    DosCampos.SetdhRecbto(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)));
    DosCampos.SetnProt("135240000012345");
    DosCampos.SetcStat(100);
    DosCampos.SetxMotivo("Autorizado o uso & registrado");
    ASSERT_TRUE(DosCampos.GerarXML());
    EXPECT_EQ(DosCampos.chNFe(), Chave1);
    // The protocol is rebuilt from the fields: Id is "ID" plus nProt, digVal is empty, "&" in
    // xMotivo is escaped, and for version 4.00 dhRecbto carries the -03:00 offset.
    EXPECT_EQ(DosCampos.XML_prot(),
              "<protNFe versao=\"4.00\"><infProt Id=\"ID135240000012345\"><tpAmb>2</tpAmb>"
              "<verAplic>SP_NFCE_PL_009_V400</verAplic><chNFe>" +
                  Chave1.toUtf8() +
                  "</chNFe><dhRecbto>2024-03-05T14:30:15-03:00</dhRecbto><nProt>135240000012345"
                  "</nProt><digVal></digVal><cStat>100</cStat><xMotivo>Autorizado o uso &amp; "
                  "registrado</xMotivo></infProt></protNFe>");
    TProcNFe Antiga;
    // Assign copies the fields; with the ready-made texts cleared, the protocol is generated
    // again, this time for version 2.00.
    Antiga.Assign(DosCampos);
    Antiga.SetVersao("2.00");
    Antiga.SetXML_NFe({});
    Antiga.SetXML_prot({});
    Antiga.SetxMsg("Aviso");
    ASSERT_TRUE(Antiga.GerarXML());
    // For version 2.00 dhRecbto has no offset, and setting xMsg adds the cMsg/xMsg pair with cMsg
    // at its default 0.
    EXPECT_TRUE(Antiga.XML_prot().contains("<dhRecbto>2024-03-05T14:30:15</dhRecbto>"));
    EXPECT_TRUE(Antiga.XML_prot().contains("<cMsg>0</cMsg><xMsg>Aviso</xMsg>"));

    TProcNFe DoRecibo;
    DoRecibo.SetPathNFe(Nota);
    DoRecibo.SetVersao("4.00");
    // The receipt holds protocols for Chave1 and Chave2, and only the one matching this note's key
    // is used.
    DoRecibo.SetPathRetConsReciNFe(Amostra("retConsReciNFe.xml"));
    ASSERT_TRUE(DoRecibo.GerarXML());
    EXPECT_EQ(DoRecibo.nProt(), "135240000012345");
    EXPECT_TRUE(DoRecibo.XML_prot().contains("<chNFe>" + Chave1.toUtf8() + "</chNFe>"));
    EXPECT_FALSE(DoRecibo.XML_prot().contains(Chave2.toUtf8()));

    // A nota sem protocolo no lote (rejeitada) não ganha o protocolo de outra.
    TProcNFe Rejeitada;
    Rejeitada.SetPathNFe(Gravar(Pasta, "nfe2.xml", NotaAssinada(Chave2)));
    // A manually set nProt is not used once a receipt file is given; the missing protocol for
    // Chave2 still fails with XR01.
    Rejeitada.SetnProt("999999999999999");
    Rejeitada.SetPathRetConsReciNFe(Amostra("retConsReciNFe.xml"));
    EXPECT_FALSE(Rejeitada.GerarXML());
    EXPECT_TRUE(Rejeitada.Gerador().ListaDeAlertas().join('\n').contains(
        "XR01/PROTOCOLO/NFe(Numero do protocolo) - Nenhum valor informado"));
    EXPECT_TRUE(Rejeitada.Gerador().ArquivoFormatoXML().isEmpty());

    // Each situation sample yields its own protocol: for 101 the Id and dhRecbto come from the
    // cancellation (nProt 135240000012399, 10:15:02), not from the authorization.
    const struct
    {
        const char* Amostra;
        const char* Id;
        const char* dhRecbto;
    } Situacoes[] = {
        {"retConsSitNFe-100.xml", "ID135240000012345", "2024-03-05T14:30:15-03:00"},
        {"retConsSitNFe-101.xml", "ID135240000012399", "2024-03-06T10:15:02-03:00"},
    };
    for (const auto& S : Situacoes) {
        TProcNFe DaSituacao;
        DaSituacao.SetPathNFe(Nota);
        DaSituacao.SetVersao("4.00");
        DaSituacao.SetPathRetConsSitNFe(Amostra(S.Amostra));
        ASSERT_TRUE(DaSituacao.GerarXML()) << S.Amostra;
        EXPECT_TRUE(DaSituacao.XML_prot().startsWith(
            QByteArray("<protNFe versao=\"4.00\"><infProt Id=\"") + S.Id + "\"><tpAmb>2</tpAmb>"));
        EXPECT_TRUE(DaSituacao.XML_prot().contains(QByteArray("<dhRecbto>") + S.dhRecbto));
        TDIDuXmlDocument Doc;
        // Loading the generated file only checks that it parses; an exception would fail the test.
        Doc.LoadFromXml(DaSituacao.Gerador().ArquivoFormatoXML());
    }

    // The rows cover a missing note, a missing receipt, a missing situation file, a receipt and a
    // situation given together, and a note without an infNFe key; each must fail with the listed
    // alert.
    const struct
    {
        QString Nfe, Recibo, Situacao;
        const char* Alerta;
    } Falhas[] = {
        {Pasta.filePath("nenhuma.xml"), "", "", "XR04/NFE(NFE) - Arquivo não encontrado"},
        {Nota, Pasta.filePath("nenhum.xml"), "",
         "XR06/PROTOCOLO(PROTOCOLO) - Arquivo não encontrado"},
        {Nota, "", Pasta.filePath("nenhum.xml"),
         "XR06/SITUAÇÃO(SITUAÇÃO) - Arquivo não encontrado"},
        {Nota, Amostra("retConsReciNFe.xml"), Amostra("retConsSitNFe-100.xml"),
         "XR06/PROTOCOLO(Protocolo de autorização) - Nenhum valor informado"},
        {Gravar(Pasta, "semchave.xml", "<NFe xmlns=\"x\"/>"), "", "",
         "XR06/RECIBO/SITUAÇÃO(RECIBO/SITUAÇÃO) - Arquivo não encontrado"},
    };
    for (const auto& F : Falhas) {
        TProcNFe Proc;
        Proc.SetPathNFe(F.Nfe);
        Proc.SetPathRetConsReciNFe(F.Recibo);
        Proc.SetPathRetConsSitNFe(F.Situacao);
        EXPECT_FALSE(Proc.GerarXML()) << F.Alerta;
        EXPECT_TRUE(
            Proc.Gerador().ListaDeAlertas().join('\n').contains(QString::fromUtf8(F.Alerta)))
            << Proc.Gerador().ListaDeAlertas().join('\n').toStdString();
    }
}

TEST(TProcDFe, ArquivoDoGrupoPeloRecibo)
{
    QTemporaryDir Pasta;
    // The arguments are the version, the namespace attribute as literal text, the root element
    // name and the document element name.
    TProcDFe Proc("4.00", "xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "nfeProc", "NFe");
    Proc.SetPathDFe(Gravar(Pasta, "nfe.xml", NotaAssinada(Chave1)));
    Proc.SetPathRetConsReciDFe(Amostra("retConsReciNFe.xml"));
    // Unlike TProcNFe, GerarXML here returns the text itself, with the namespace attribute written
    // before versao.
    const QByteArray Xml = Proc.GerarXML();
    EXPECT_TRUE(
        Xml.startsWith("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                       "<NFe xmlns="));
    EXPECT_TRUE(Xml.contains("<nProt>135240000012345</nProt>"));
    EXPECT_EQ(Proc.nProt(), "135240000012345");

    TProcDFe Copia("4.00", "", "nfeProc", "NFe");
    // Assign also carries the key read from the note file.
    Copia.Assign(Proc);
    EXPECT_EQ(Copia.chDFe(), Chave1);

    TProcDFe SemArquivo("4.00", "", "nfeProc", "NFe");
    SemArquivo.SetPathDFe(Pasta.filePath("nao.xml"));
    // Errors surface here as EDIDuException instead of generator alerts.
    EXPECT_THROW(SemArquivo.GerarXML(), EDIDuException);
    TProcDFe SemChave("4.00", "", "nfeProc", "NFe");
    SemChave.SetPathDFe(Gravar(Pasta, "semchave.xml", "<NFe xmlns=\"x\"/>"));
    try {
        SemChave.GerarXML();
        // Reaching this line means no exception was thrown, which fails the test.
        FAIL();
    } catch (const EDIDuException& E) {
        EXPECT_EQ(E.Mensagem(), "Numero da chave da DFe:Nenhum valor informado");
    }
}
