// Escritor e leitor tipados: formatação, conferência e alertas dos campos, leitura tipada.
#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/EDIDuException.h"
#include "fiscal/foundation/TDIDuXmlNode.h"
#include "fiscal/foundation/TDIDuXmlReader.h"
#include "fiscal/foundation/TDIDuXmlWriter.h"
#include "fiscal/foundation/TSignature.h"
#include "tests/support/ImpressaoQt.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Minimal concrete writer: GerarXml builds nothing and CriarOpcoes supplies default options. This
// lets tests call the field helpers and inspect Document() and ListaDeAlertas() directly.
class TEscritorTeste : public TDIDuXmlWriter
{
public:
    bool GerarXml() override { return true; }

protected:
    std::unique_ptr<TDIDuXmlWriterOptions> CriarOpcoes() override
    {
        return std::make_unique<TDIDuXmlWriterOptions>();
    }
};

// Minimal reader whose LerXml parses the raw text in Arquivo(), as loaded by CarregarArquivo, into
// Document().
class TLeitorTeste : public TDIDuXmlReader
{
public:
    bool LerXml() override
    {
        Document().LoadFromXml(Arquivo());
        return true;
    }
};

// Renders a node returned by AdicionarCampo, or "<nulo>" when the field was omitted and no node
// came back.
QString Texto(const std::unique_ptr<TDIDuXmlNode>& No)
{
    return No ? QString::fromUtf8(No->OuterXml()) : QStringLiteral("<nulo>");
}

// Builds one expected alert in the writer's default format, with %TAGNIVEL% left as literal text
// because these tests open no group. For example, Alerta("C03", "x", "Campo", "Nenhum valor
// informado") gives "TAG:%TAGNIVEL% ID:C03/x(Campo) - Nenhum valor informado.".
QString Alerta(const char* Id, const char* Tag, const char* Descricao, const char* Mensagem)
{
    return QStringLiteral("TAG:%TAGNIVEL% ID:%1/%2(%3) - %4.")
        .arg(QString::fromUtf8(Id), QString::fromUtf8(Tag), QString::fromUtf8(Descricao),
             QString::fromUtf8(Mensagem));
}

} // namespace

// Checks, per field type, the node AdicionarCampo produces (or none) and the alerts it records. ID
// and tag are passed padded with spaces to show that both are trimmed in the output and in the
// alerts.
TEST(TDIDuXmlWriter, AdicionarCampoPorTipoOcorrenciaETamanho)
{
    using enum TDIDuTipoCampo;
    const QDateTime Momento(QDate(2024, 3, 5), QTime(14, 30, 15));
    // With Ocorrencias 0 an empty or zero value is omitted; with 1 it becomes an empty element,
    // with an alert only when Min is above zero. A one-character text under Min 2 raises no alert,
    // while "AB" under Min 3 does. Text is trimmed before writing, but the alert quotes it as
    // given. tcNumStr and tcInt pad with zeros to Min, a non-number becomes 0, and "12a" as tcEsp
    // is flagged as invalid content.
    const struct
    {
        TDIDuTipoCampo Tipo;
        qint16 Min, Max, Ocorrencias;
        // For tcDe2 the length checked leaves out the separator. "1234567890123.45" has 15 digits
        // and passes Max 15, while 12345678901234.5 formats to 16 digits and is flagged, with the
        // alert quoting the value before formatting. Non-numbers write 0.00, and dates and times
        // use the per-type layouts shown. tcBool is written even with Ocorrencias 0, while
        // tcDatHorCFe and tcDatUSA give an empty element.
        QVariant Valor;
        const char* Esperado;
        // An empty message means no alert is expected for that case.
        const char* Mensagem;
    } Casos[] = {
        {tcEsp, 1, 2, -1, "abc", "<nulo>", ""},
        {tcStr, 1, 60, 0, "", "<nulo>", ""},
        {tcStr, 1, 60, 1, "", "<x/>", "Nenhum valor informado"},
        {tcStr, 0, 60, 1, "", "<x/>", ""},
        {tcStr, 2, 60, 1, "A", "<x>A</x>", ""},
        {tcStr, 3, 60, 1, "AB", "<x>AB</x>", "Tamanho menor que o mínimo permitido [AB]"},
        {tcStr, 1, 3, 1, " ABCD ", "<x>ABCD</x>", "Tamanho maior que o máximo permitido [ ABCD ]"},
        {tcStrOrig, 0, 2, 1, " a ", "<x>a</x>", "Tamanho maior que o máximo permitido [ a ]"},
        {tcNumStr, 3, 3, 1, "7", "<x>007</x>", ""},
        {tcInt, 3, 3, 1, 5, "<x>005</x>", ""},
        {tcInt, 1, 9, 0, "abc", "<nulo>", ""},
        {tcInt, 1, 9, 1, "abc", "<x>0</x>", ""},
        {tcInt64, 1, 15, 1, Q_INT64_C(123456789012), "<x>123456789012</x>", ""},
        {tcEsp, 1, 9, 1, "12a", "<x>12a</x>", "Conteúdo inválido"},
        {tcDe2, 1, 15, 1, 1.5, "<x>1.50</x>", ""},
        {tcDe2, 1, 15, 0, 0.0, "<nulo>", ""},
        {tcDe2, 1, 15, 1, 0.0, "<x>0.00</x>", ""},
        {tcDe2, 1, 15, 1, 1234567890123.45, "<x>1234567890123.45</x>", ""},
        {tcDe2, 1, 15, 1, 12345678901234.5, "<x>12345678901234.50</x>",
         "Tamanho maior que o máximo permitido [12345678901234.5]"},
        {tcDe2, 1, 15, 1, "não é número", "<x>0.00</x>", ""},
        {tcDe7, 1, 15, 1, 1.5, "<x>1.5000000</x>", ""},
        {tcDat, 0, 10, 1, QDate(1899, 12, 30), "<x/>", ""},
        {tcDat, 0, 10, 0, QDateTime(), "<nulo>", ""},
        {tcDat, 0, 10, 1, Momento, "<x>2024-03-05</x>", ""},
        {tcDatCFe, 0, 8, 1, Momento, "<x>20240305</x>", ""},
        {tcDatHor, 0, 19, 1, Momento, "<x>2024-03-05T14:30:15</x>", ""},
        {tcDatVcto, 0, 10, 1, Momento, "<x>05/03/2024</x>", ""},
        {tcHor, 0, 8, 1, Momento, "<x>14:30:15</x>", ""},
        {tcHor, 0, 8, 0, QTime(0, 0), "<nulo>", ""},
        {tcHorCFe, 0, 6, 1, QTime(9, 5, 7), "<x>090507</x>", ""},
        {tcBool, 0, 5, 0, false, "<x>false</x>", ""},
        {tcBool, 0, 5, 0, true, "<x>true</x>", ""},
        {tcDatHorCFe, 0, 9, 0, Momento, "<x/>", ""},
        {tcDatUSA, 0, 9, 0, Momento, "<x/>", ""},
    };
    for (const auto& Caso : Casos) {
        // A fresh writer per case keeps one case's alerts out of the next.
        TEscritorTeste Escritor;
        const QString Obtido = Texto(Escritor.AdicionarCampo(
            Caso.Tipo, " C03 ", " x ", Caso.Min, Caso.Max, Caso.Ocorrencias, Caso.Valor, "Campo"));
        EXPECT_EQ(Obtido, QString::fromUtf8(Caso.Esperado)) << Caso.Valor.toString().toStdString();
        const QStringList Esperados = *Caso.Mensagem
                                          ? QStringList{Alerta("C03", "x", "Campo", Caso.Mensagem)}
                                          : QStringList{};
        EXPECT_EQ(Escritor.ListaDeAlertas(), Esperados) << Caso.Valor.toString().toStdString();
    }
}

TEST(TDIDuXmlWriter, OpcoesFiltroAtributoEDocumentoSemDeclaracao)
{
    // Default options filter text: runs of spaces collapse, the CRLF becomes ";" and accents are
    // removed. The tab shows as one space and "€" disappears, giving "Rua Sao Joao;Fundos A".
    // Attribute text is trimmed and tightened around "=", and passing false keeps the CDATA as
    // given. The writer's document serializes compactly, with no declaration.
    TEscritorTeste Escritor;
    TDIDuXmlDocument& Doc = Escritor.Document();
    TDIDuXmlNode* Raiz = Doc.SetRoot(Escritor.CriarElemento("NFe"));
    Raiz->AppendChild(Escritor.AdicionarCampo(TDIDuTipoCampo::tcStr, "C06", "xLgr", 2, 60, 1,
                                              "Rua  São   João\r\nFundos\tÀ€"));
    Raiz->AppendChild(Escritor.AdicionarCampo(TDIDuTipoCampo::tcStr, "B01", "infNFe", 0, 9, 1, "x",
                                              "", true, " versao = \"4.00\" "));
    Raiz->AppendChild(Escritor.AdicionarCampo(TDIDuTipoCampo::tcStr, "B02", "vazio", 0, 9, 1, ""));
    Raiz->AppendChild(Escritor.AdicionarCampo(TDIDuTipoCampo::tcStr, "B03", "qr", 0, 99, 1,
                                              "<![CDATA[https://x?a=1&b=2]]>", "", false));
    Raiz->AppendChild(
        Escritor.AdicionarCampo(TDIDuTipoCampo::tcStr, "B04", "omitido", 0, 9, 0, ""));
    EXPECT_EQ(Doc.Xml(), "<NFe><xLgr>Rua Sao Joao;Fundos A</xLgr><infNFe versao=\"4.00\">x</infNFe>"
                         "<vazio></vazio><qr><![CDATA[https://x?a=1&b=2]]></qr></NFe>");

    TEscritorTeste Decimais;
    // SuprimirDecimais drops the fraction of a whole number (3.0 gives "3") and keeps it
    // otherwise. DecimalChar replaces the dot, giving "3,25".
    Decimais.Opcoes().SetSuprimirDecimais(true);
    Decimais.Opcoes().SetDecimalChar(',');
    EXPECT_EQ(Texto(Decimais.AdicionarCampo(TDIDuTipoCampo::tcDe2, "", "v", 1, 15, 1, 3.0)),
              "<v>3</v>");
    EXPECT_EQ(Texto(Decimais.AdicionarCampo(TDIDuTipoCampo::tcDe2, "", "v", 1, 15, 1, 3.25)),
              "<v>3,25</v>");

    TEscritorTeste SoValida;
    // In validate-only mode no node is returned, but the alert for the missing value is still
    // recorded.
    SoValida.Opcoes().SetSomenteValidar(true);
    // The default prefix is prepended to names passed to CriarElemento.
    SoValida.SetPrefixoPadrao("nfe");
    EXPECT_EQ(Texto(SoValida.AdicionarCampo(TDIDuTipoCampo::tcStr, "C1", "x", 1, 2, 1, "")),
              "<nulo>");
    EXPECT_EQ(SoValida.ListaDeAlertas().size(), 1);
    EXPECT_EQ(SoValida.CriarElemento("infNFe")->Name(), "nfe:infNFe");
}

TEST(TDIDuXmlWriter, CamposDeCNPJECPF)
{
    TEscritorTeste Escritor;
    // AdicionarCampoCNPJCPF strips punctuation and picks the tag by digit count: 11 digits give
    // CPF and 14 give CNPJ. Valid numbers record no alert.
    EXPECT_EQ(Texto(Escritor.AdicionarCampoCNPJCPF("C02", "C02a", "123.456.789-09")),
              "<CPF>12345678909</CPF>");
    EXPECT_TRUE(Escritor.ListaDeAlertas().isEmpty());
    EXPECT_EQ(Texto(Escritor.AdicionarCampoCNPJCPF("C02", "C02a", "11.222.333/0001-81")),
              "<CNPJ>11222333000181</CNPJ>");
    EXPECT_TRUE(Escritor.ListaDeAlertas().isEmpty());

    // An empty value still writes a CNPJ of fourteen zeros and records "Conteúdo inválido" under
    // the first ID.
    EXPECT_EQ(Texto(Escritor.AdicionarCampoCNPJCPF("C02", "C02a", "")),
              "<CNPJ>00000000000000</CNPJ>");
    EXPECT_EQ(Escritor.ListaDeAlertas(),
              QStringList({Alerta("C02", "CNPJ", "CNPJ", "Conteúdo inválido")}));

    Escritor.ListaDeAlertas().clear();
    // With false as fourth argument an empty value yields no node, and the 13-digit value is
    // written as given. After both calls the list holds two alerts: one under the first ID, and
    // one that joins both IDs and both tags.
    EXPECT_EQ(Texto(Escritor.AdicionarCampoCNPJCPF("E02", "E03", "", false)), "<nulo>");
    EXPECT_EQ(Texto(Escritor.AdicionarCampoCNPJCPF("E02", "E03", "1234567890123", true, false)),
              "<CNPJ>1234567890123</CNPJ>");
    EXPECT_EQ(Escritor.ListaDeAlertas(),
              QStringList({Alerta("E02", "CNPJ", "CNPJ", "Conteúdo inválido"),
                           Alerta("E02-E03", "CNPJ-CPF", "CNPJ/CPF", "Conteúdo inválido")}));

    Escritor.ListaDeAlertas().clear();
    // With 1058, the 13 digits fail both the size check and the content check, and both alerts use
    // the description "CNPJ(MF)". With 249, any text yields an empty CNPJ element and no alert.
    EXPECT_EQ(Texto(Escritor.AdicionarCampoCNPJ("C02", "1122233300018", 1058, true)),
              "<CNPJ>1122233300018</CNPJ>");
    EXPECT_EQ(Escritor.ListaDeAlertas(),
              QStringList({Alerta("C02", "CNPJ", "CNPJ(MF)",
                                  "Tamanho menor que o mínimo permitido [1122233300018]"),
                           Alerta("C02", "CNPJ", "CNPJ(MF)", "Conteúdo inválido")}));
    Escritor.ListaDeAlertas().clear();
    EXPECT_EQ(Texto(Escritor.AdicionarCampoCNPJ("C02", "qualquer", 249, true)), "<CNPJ/>");
    EXPECT_TRUE(Escritor.ListaDeAlertas().isEmpty());
}

TEST(TDIDuXmlWriter, ModeloDeAssinaturaELeituraDeVolta)
{
    // GerarSignature builds the signature tree from the TSignature values, using fixed
    // canonicalization, RSA-SHA1, transform and SHA-1 digest algorithms. The text is then reloaded
    // under a "ds:" root prefix and read back with LerAssinatura.
    TSignature Dados;
    Dados.SetURI("#NFe35");
    Dados.SetDigestValue("abc=");
    Dados.SetSignatureValue("def=");
    Dados.SetX509Certificate("MIIB");
    TEscritorTeste Escritor;
    Escritor.Document().SetRoot(Escritor.GerarSignature(Dados));
    const QByteArray Xml = Escritor.Document().Xml();
    EXPECT_EQ(
        Xml,
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
        "<CanonicalizationMethod "
        "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></CanonicalizationMethod>"
        "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\">"
        "</SignatureMethod><Reference URI=\"#NFe35\"><Transforms><Transform "
        "Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"></Transform>"
        "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"></Transform>"
        "</Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\">"
        "</DigestMethod><DigestValue>abc=</DigestValue></Reference></SignedInfo>"
        "<SignatureValue>def=</SignatureValue><KeyInfo><X509Data><X509Certificate>MIIB"
        "</X509Certificate></X509Data></KeyInfo></Signature>");

    TDIDuXmlDocument Lido;
    Lido.LoadFromXml(
        "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\">" +
        Xml.mid(Xml.indexOf("<SignedInfo>")).replace("</Signature>", "</ds:Signature>"));
    TSignature Relida;
    LerAssinatura(Lido.Root(), Relida);
    EXPECT_EQ(Relida.URI(), "#NFe35");
    EXPECT_EQ(Relida.DigestValue(), "abc=");
    EXPECT_EQ(Relida.SignatureValue(), "def=");
    EXPECT_EQ(Relida.X509Certificate(), "MIIB");
    // A null node leaves the values already read unchanged.
    LerAssinatura(nullptr, Relida);
    EXPECT_EQ(Relida.URI(), "#NFe35");
    Lido.LoadFromXml("<Signature><SignatureValue>x</SignatureValue></Signature>");
    // Fields missing from the element are reset, so the URI becomes empty while SignatureValue
    // takes the new text.
    LerAssinatura(Lido.Root(), Relida);
    EXPECT_EQ(Relida.URI(), "");
    EXPECT_EQ(Relida.SignatureValue(), "x");
}

TEST(DIDuXmlBase, LeituraTipadaDoConteudo)
{
    using enum TDIDuTipoCampo;
    TDIDuXmlDocument Doc;
    // Text is trimmed, and tcInt gives 0 for empty or out-of-range input. tcInt64 drops dot
    // separators, and tcDe2 reads "1.234,56" as 1234.56, with 0 for a non-number. tcBool is true
    // only for "true" in any letter case, so "1" is false. Dates come back as QDateTime at
    // midnight, and tcDatHor drops the zone offset and the fraction and accepts a space for "T".
    // "202403" reads as the first of the month, and empty or zeroed dates give an invalid value.
    const struct
    {
        const char* Conteudo;
        TDIDuTipoCampo Tipo;
        QVariant Esperado;
    } Casos[] = {
        {" abc ", tcStr, QString("abc")},
        {"-15", tcInt, 15},
        {"", tcInt, 0},
        {"99999999999", tcInt, 0},
        {"1.234.567.890.123", tcInt64, Q_INT64_C(1234567890123)},
        {"1.234,56", tcDe2, 1234.56},
        {"x", tcDe2, 0.0},
        {"true", tcBool, true},
        {"TRUE", tcBool, true},
        {"1", tcBool, false},
        {"", tcBool, false},
        {"2024-03-05", tcDat, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"2024-03-05T14:30:15-03:00", tcDatHor, QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))},
        {"2024-03-05 14:30:15.123Z", tcDatHor, QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))},
        {"20240305", tcDatCFe, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"202403", tcDat, QDateTime(QDate(2024, 3, 1), QTime(0, 0))},
        {"0000-00-00", tcDat, QDateTime()},
        {"", tcDatHor, QDateTime()},
        {"05/03/2024", tcDatVcto, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"03/05/2024", tcDatUSA, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"14:30", tcHor, QTime(14, 30)},
        {"143015", tcHorCFe, QTime(14, 30, 15)},
        {"", tcHor, QTime()},
    };
    for (const auto& Caso : Casos) {
        // Each load replaces the previous tree in the same document.
        Doc.LoadFromXml(QByteArray("<a>") + Caso.Conteudo + "</a>");
        EXPECT_EQ(LerConteudoTipado(Doc.Root(), Caso.Tipo), Caso.Esperado) << Caso.Conteudo;
    }
    // A null node yields an empty string.
    EXPECT_EQ(LerConteudoTipado(nullptr, tcStr), QString());

    Doc.LoadFromXml("<a>150</a>");
    // With the flag set, integer text is scaled by the type's decimal places: "150" gives 1.5 as
    // tcDe2 and 0.015 as tcDe4.
    Doc.Root()->SetFloatIsIntString(true);
    EXPECT_DOUBLE_EQ(LerConteudoTipado(Doc.Root(), tcDe2).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(LerConteudoTipado(Doc.Root(), tcDe4).toDouble(), 0.015);

    // An impossible month or hour, or text that is no date at all, throws instead of returning an
    // invalid value.
    for (const char* Invalido : {"2024-13-01", "ontem", "2024-03-05T25:00:00"}) {
        Doc.LoadFromXml(QByteArray("<a>") + Invalido + "</a>");
        EXPECT_THROW(LerConteudoTipado(Doc.Root(), tcDatHor), EDIDuException) << Invalido;
    }
    Doc.LoadFromXml("<a>xx:30</a>");
    EXPECT_THROW(LerConteudoTipado(Doc.Root(), tcHor), EDIDuException);
    try {
        // An unknown type code throws with the tag name and the raw content in the message.
        LerConteudoTipado(Doc.Root(), TDIDuTipoCampo(99));
        FAIL();
    } catch (const EDIDuException& E) {
        EXPECT_EQ(E.Mensagem(), "Node <a> com conteúdo inválido. xx:30");
    }
}

TEST(DIDuXmlBase, AmbienteFiltroCNPJCPFEAtributo)
{
    bool Ok = false;
    // StrToTDIDuTipoAmbiente maps "2" to taHomologacao with Ok true. For "3" it returns taProducao
    // and sets Ok false. The reverse mapping gives an empty string for an unknown value.
    EXPECT_EQ(StrToTDIDuTipoAmbiente(Ok, "2"), TDIDuTipoAmbiente::taHomologacao);
    EXPECT_TRUE(Ok);
    EXPECT_EQ(StrToTDIDuTipoAmbiente(Ok, "3"), TDIDuTipoAmbiente::taProducao);
    EXPECT_FALSE(Ok);
    EXPECT_EQ(TDIDuTipoAmbienteToStr(TDIDuTipoAmbiente::taHomologacao), "2");
    EXPECT_EQ(TDIDuTipoAmbienteToStr(TDIDuTipoAmbiente(7)), "");

    // FiltrarTextoXML takes spaces, text, accents, breaks and break text. Spaces trims and
    // collapses runs; breaks turns each CRLF, CR or LF into the break text. Traced: "  Avenida
    // Paulista,\r\n  Conj. 5\r7\n " gives "Avenida Paulista,; Conj. 5;7;". Accent removal also
    // maps ×, ÷, Ø, Þ and ß to x, /, 0, b and B. An empty break text joins the lines, and with
    // breaks off the CRLF is kept.
    const struct
    {
        bool Espacos, Acentos, Quebras;
        const char* Quebra;
        const char* Entrada;
        const char* Saida;
    } Filtros[] = {
        {true, true, true, ";", "  Avenida  Paulista,\r\n  Conj. 5\r7\n ",
         "Avenida Paulista,; Conj. 5;7;"},
        {false, true, true, ";", "Ação  ×÷ØÞß", "Acao  x/0bB"},
        {true, false, true, "", "Ação\r\nX", "AçãoX"},
        {true, true, false, ";", "a\r\nb", "a\r\nb"},
        {true, true, true, "\n", "a\r\nb", "a\nb"},
    };
    for (const auto& F : Filtros)
        EXPECT_EQ(FiltrarTextoXML(F.Espacos, QString::fromUtf8(F.Entrada), F.Acentos, F.Quebras,
                                  QString::fromUtf8(F.Quebra)),
                  QString::fromUtf8(F.Saida))
            << F.Entrada;

    TDIDuXmlDocument Doc;
    // LerCNPJCPF falls back to CPF when CNPJ holds only blanks. LerConteudoAtributo trims the
    // value and returns "" for a null attribute.
    Doc.LoadFromXml("<dest Id=\" x \"><CNPJ> </CNPJ><CPF>123</CPF></dest>");
    EXPECT_EQ(LerCNPJCPF(Doc.Root()), "123");
    EXPECT_EQ(LerConteudoAtributo(Doc.Root()->Attributes().GetItem("Id")), "x");
    EXPECT_EQ(LerConteudoAtributo(nullptr), "");
}

TEST(TDIDuXmlReader, CarregaArquivoEFluxo)
{
    QTemporaryDir Pasta;
    QFile Arquivo(Pasta.filePath("a.xml"));
    ASSERT_TRUE(Arquivo.open(QIODevice::WriteOnly));
    // Loading from a file drops the leading UTF-8 byte-order mark, turns each lone LF into CRLF
    // and ends the text with CRLF. Loading from a stream keeps the bytes as given, and a missing
    // file throws EDIDuException.
    Arquivo.write("\xEF\xBB\xBF<a>\nJoão\r\n</a>");
    Arquivo.close();
    TLeitorTeste Leitor;
    EXPECT_TRUE(Leitor.CarregarArquivo(Pasta.filePath("a.xml")));
    EXPECT_EQ(Leitor.Arquivo(), "<a>\r\nJoão\r\n</a>\r\n");
    EXPECT_TRUE(Leitor.LerXml());
    // ObterConteudo trims the surrounding line breaks, leaving "João".
    EXPECT_EQ(Leitor.ObterConteudo(Leitor.Document().Root(), TDIDuTipoCampo::tcStr), "João");
    EXPECT_THROW(Leitor.CarregarArquivo(Pasta.filePath("nao.xml")), EDIDuException);

    QBuffer Fluxo;
    Fluxo.setData("<b>1</b>");
    Fluxo.open(QIODevice::ReadOnly);
    EXPECT_TRUE(Leitor.CarregarArquivo(Fluxo));
    EXPECT_EQ(Leitor.Arquivo(), "<b>1</b>");
}
