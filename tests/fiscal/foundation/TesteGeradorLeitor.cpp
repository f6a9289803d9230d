// Gerador e leitor de XML em texto e o modelo de assinatura.
#include "fiscal/foundation/EDIDuException.h"
#include "fiscal/foundation/TGerador.h"
#include "fiscal/foundation/TLeitor.h"
#include "fiscal/foundation/TSignature.h"
#include "tests/support/ImpressaoQt.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// TGerador writes tags straight into a text buffer. Empty fields self-close by default. Text is
// escaped unless false is passed, and line breaks are removed with no separator. tcDatHorCFe packs
// date and time as yyyyMMddhhmmss. An empty field with Ocorrencias 0 is omitted, but tcBoolStr is
// written even then.
TEST(TGerador, CamposVaziosEscapeEQuebras)
{
    using enum TpcnTipoCampo;
    TGerador G;
    G.wCampo(tcStr, "A1", "vazio", 0, 10, 1, "");
    // The option affects only fields written after it, because the first "<vazio/>" is already in
    // the buffer.
    G.Opcoes().SetTagVaziaNoFormatoResumido(false);
    G.wCampo(tcStr, "A2", "vazio", 0, 10, 1, "", "", true, "versao=\"1.00\"");
    G.wCampo(tcStr, "A3", "texto", 0, 60, 1, "A & B <c>");
    G.wCampo(tcStr, "A4", "cru", 0, 60, 1, "A & B", "", false);
    G.wCampo(tcStr, "A5", "linhas", 0, 60, 1, "linha um\r\nlinha dois");
    G.wCampo(tcDe7, "A6", "qCom", 0, 15, 1, 1.5);
    G.wCampo(tcDatHorCFe, "A7", "dh", 0, 14, 1, QDateTime(QDate(2024, 3, 5), QTime(1, 2, 3)));
    G.wCampo(tcStr, "A8", "omitido", 0, 10, 0, "");
    G.wCampo(tcBoolStr, "A9", "b", 0, 5, 0, true);
    EXPECT_EQ(G.ArquivoFormatoXML(),
              "<vazio/><vazio versao=\"1.00\"></vazio><texto>A &amp; B &lt;c&gt;</texto>"
              "<cru>A & B</cru><linhas>linha umlinha dois</linhas><qCom>1.5000000</qCom>"
              "<dh>20240305010203</dh><b>true</b>");
    EXPECT_TRUE(G.ListaDeAlertas().isEmpty());

    TGerador Documentos;
    // wCampoCNPJ and wCampoCPF strip punctuation. With 249 the invalid "123" writes an empty CNPJ
    // element without an alert. The empty CPF under C05 writes nothing, and every alert in the
    // list carries ID C05.
    Documentos.wCampoCNPJ("C02", "11.222.333/0001-81", 1058, true);
    Documentos.wCampoCPF("C03", "123.456.789-09", 1058, true);
    Documentos.wCampoCNPJ("C04", "123", 249, true);
    Documentos.wCampoCPF("C05", "", 1058, false);
    EXPECT_EQ(Documentos.ArquivoFormatoXML(),
              "<CNPJ>11222333000181</CNPJ><CPF>12345678909</CPF><CNPJ/>");
    EXPECT_EQ(Documentos.ListaDeAlertas(),
              QStringList({"TAG: ID:C05/CPF(CPF) - Conteúdo inválido.",
                           "TAG: ID:C05/CPF(CPF) - Conteúdo inválido."}));

    // O gerador alerta o texto curto já a partir de um caractere.
    G.wCampo(tcStr, "B1", "x", 2, 5, 1, "A");
    // The check digits of this 11-digit value do not match, so the alert is recorded under the
    // second ID with tag CPF. The B1 alert shows empty parentheses because no description was
    // given.
    G.wCampoCNPJCPF("C1", "C2", "123.456.789-00");
    EXPECT_EQ(G.ListaDeAlertas(),
              QStringList({"TAG: ID:B1/x() - Tamanho menor que o mínimo permitido [A].",
                           "TAG: ID:C2/CPF(CPF) - Conteúdo inválido."}));
}

TEST(TGerador, CaminhoDosGruposNosAlertas)
{
    // wGrupo opens a group from a tag text that may include attributes, and "/name" closes it.
    // TagNivel holds the start tags of the groups still open, so groups that are opened and closed
    // leave it as before. The custom format fills each placeholder with the matching part of the
    // alert.
    TGerador G;
    G.Opcoes().SetFormatoAlerta("%TAGNIVEL%|%ID%|%TAG%|%DESCRICAO%|%MSG%");
    G.wGrupo("NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "A01");
    G.wGrupo("infNFe", "A02");
    G.wGrupo("det nItem=\"1\"", "H01");
    G.wGrupo("prod", "I01");
    G.wGrupo("/prod");
    G.wGrupo("/det");
    EXPECT_EQ(G.TagNivel(), "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe>");
    G.wGrupo("dup versao=\"1\"");
    G.wGrupo("/dup");
    G.wGrupo("infProt", "PR01");
    G.wGrupo("/infProt");
    EXPECT_EQ(G.TagNivel(), "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe>");
    // Groups named between bars are left out of the level. After opening infAdic TagNivel is
    // unchanged, while IDNivel takes its ID, "Z01".
    G.SetIgnorarTagNivel("|infAdic|");
    G.wGrupo("infAdic", "Z01");
    EXPECT_EQ(G.IDNivel(), "Z01");
    // wAlerta trims the description but keeps the spaces of the tag, and a blank message records
    // nothing.
    G.wAlerta("Z02", " infCpl ", " Informações ", "Nenhum valor informado");
    G.wAlerta("Z03", "infCpl", "x", "  ");
    EXPECT_EQ(G.ListaDeAlertas(),
              QStringList({"<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe>|Z02| infCpl "
                           "|Informações|Nenhum valor informado"}));
    // The prefix applies only to tags written after the call, so the end tag gets "nfe:" while the
    // start tag has none.
    G.SetPrefixo("nfe:");
    G.wGrupo("/infAdic");
    EXPECT_TRUE(G.ArquivoFormatoXML().endsWith("<infAdic></nfe:infAdic>"));
}

TEST(TGerador, IdentacaoESalvarArquivo)
{
    TGerador G;
    // With indentation on, each tag line ends with CRLF and nested tags are indented by three
    // spaces per level.
    G.Opcoes().SetIdentarXML(true);
    G.wGrupo("a");
    G.wCampo(TpcnTipoCampo::tcStr, "", "b", 0, 9, 1, "1", "", true, "x=\"1\"");
    G.wGrupo("/a");
    EXPECT_EQ(G.ArquivoFormatoXML(), "<a>\r\n   <b x=\"1\">1</b>\r\n</a>\r\n");

    QTemporaryDir Pasta;
    EXPECT_TRUE(G.SalvarArquivo(Pasta.filePath("g.xml")));
    QFile Salvo(Pasta.filePath("g.xml"));
    ASSERT_TRUE(Salvo.open(QIODevice::ReadOnly));
    EXPECT_EQ(Salvo.readAll(), G.ArquivoFormatoXML());
    // SalvarArquivo writes exactly ArquivoFormatoXML. When the folder does not exist it returns
    // false instead of throwing.
    EXPECT_FALSE(G.SalvarArquivo(Pasta.filePath("nao/existe/g.xml")));
}

TEST(TSignature, ModeloComValoresVaziosEAtribuicao)
{
    TSignature S;
    // GerarXML works with empty values too: URI="" is written, empty value elements appear as
    // start/end pairs, and the method elements self-close.
    EXPECT_TRUE(S.GerarXML());
    EXPECT_EQ(
        S.Gerador().ArquivoFormatoXML(),
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
        "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
        "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
        "<Reference URI=\"\"><Transforms>"
        "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/>"
        "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
        "</Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
        "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
        "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo>"
        "</Signature>");
    S.SetURI("#NFe1");
    S.SetDigestValue("d");
    EXPECT_TRUE(S.GerarXML());
    EXPECT_TRUE(S.Gerador().ArquivoFormatoXML().startsWith(
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"));
    EXPECT_TRUE(S.Gerador().ArquivoFormatoXML().contains("<Reference URI=\"#NFe1\">"));
    TSignature Copia;
    // Assign copies the values, and Clear resets them to empty.
    Copia.Assign(S);
    EXPECT_EQ(Copia.URI(), "#NFe1");
    EXPECT_EQ(Copia.DigestValue(), "d");
    Copia.Clear();
    EXPECT_EQ(Copia.URI(), "");
}

namespace {

// Sample batch reply. The first group has a single-quoted Id and a cStat spelled in capitals. The
// second has named and numeric character references in xMotivo, and whitespace sits between the
// groups.
const QByteArray RetornoLote =
    "<retConsReciNFe versao=\"4.00\"><cStat>104</cStat>"
    "<protNFe versao=\"4.00\"><infProt Id='ID111'><chNFe>111</chNFe><CSTAT>100</CSTAT>"
    "<nProt>1</nProt></infProt></protNFe>\n"
    "<protNFe versao=\"4.00\"><infProt Id=\"ID222\"><chNFe>222</chNFe><cStat>110</cStat>"
    "<xMotivo>Uso &amp; abuso &#233; &#xE9;</xMotivo></infProt></protNFe>  \n"
    "</retConsReciNFe>";

} // namespace

TEST(TLeitor, ExtraiGruposPorOrdemECampos)
{
    using enum TpcnTipoCampo;
    TLeitor L;
    L.SetArquivo(RetornoLote);
    // rExtrai returns the item-th matching group, including its end tag, and makes it the current
    // group. rCampo reads from that group and decodes references, so "&amp; &#233; &#xE9;" becomes
    // "& é é". An item past the last returns "" and clears the group, and the group tag is matched
    // case-sensitively.
    EXPECT_TRUE(L.rExtrai(1, "protNFe", "", 2).contains("<chNFe>222</chNFe>"));
    EXPECT_TRUE(L.rExtrai(1, "protNFe", "", 2).endsWith("</protNFe>"));
    EXPECT_EQ(L.rCampo(tcStr, "xMotivo"), QString::fromUtf8("Uso & abuso é é"));
    EXPECT_EQ(L.rExtrai(1, "protNFe", "", 3), "");
    EXPECT_EQ(L.Grupo(), "");
    EXPECT_EQ(L.rExtrai(1, "PROTNFE"), "");

    ASSERT_FALSE(L.rExtrai(1, "protNFe").isEmpty());
    // The field name matches "CSTAT" in capitals here, giving 100.
    EXPECT_EQ(L.rCampo(tcInt, "cStat"), 100);
    // rAtributo reads single-quoted values, takes an optional tag name and accepts a trailing "="
    // on the attribute name.
    EXPECT_EQ(L.rAtributo("Id", "infProt"), "ID111");
    EXPECT_EQ(L.rAtributo("versao="), "4.00");
    EXPECT_EQ(L.rAtributo("ausente"), "");
    // A level-2 extraction searches inside the level-1 group.
    ASSERT_FALSE(L.rExtrai(2, "infProt").isEmpty());
    EXPECT_EQ(L.rCampo(tcStr, "chNFe"), "111");

    L.SetGrupo("<retorno><infProt><x/></infProt><cStat>217</cStat></retorno>");
    // With a third argument the field is searched only inside that tag, and cStat lies outside
    // infProt.
    EXPECT_EQ(L.rCampo(tcStr, "cStat", "infProt"), "");
    EXPECT_EQ(L.rCampo(tcStr, "cStat"), "217");
    // Missing fields give the empty value of their type: 0 for tcInt and an invalid QDateTime for
    // tcDatHor.
    EXPECT_EQ(L.rCampo(tcInt, "ausente"), 0);
    EXPECT_EQ(L.rCampo(tcDatHor, "ausente"), QDateTime());
    L.SetGrupo("<x><nProt a=\"1\">135</nProt><CNPJ></CNPJ><CPF>123</CPF></x>");
    EXPECT_EQ(L.rCampo(tcStr, "nProt"), "135");
    // The empty CNPJ falls back to CPF.
    EXPECT_EQ(L.rCampoCNPJCPF(), "123");

    try {
        // Conversions that fail throw EDIDuException, and the message quotes the tag as spelled in
        // the text.
        L.rCampo(tcNumStr, "cStat");
        FAIL();
    } catch (const EDIDuException& E) {
        EXPECT_TRUE(E.Mensagem().startsWith("Tag <CSTAT> com conteúdo inválido. "));
    }
    EXPECT_THROW(L.rCampo(tcDe1, "cStat"), EDIDuException);
}

TEST(TLeitor, ComentariosInstrucoesECDATAComoNoXml)
{
    using enum TpcnTipoCampo;
    TLeitor L;
    // Um valor forjado num comentário ou numa instrução (fora do que a assinatura cobre) não é
    // lido; o conteúdo de um CDATA é texto, nunca marcação.
    L.SetArquivo("<?xml version=\"1.0\"?><ret><!-- <protNFe><nProt>999</nProt></protNFe> -->"
                 "<protNFe><infProt><!-- <cStat>100</cStat> --><cStat>217</cStat>"
                 "<?cStat 100?><xMotivo><![CDATA[<b>Rejei&ccedil;\xC3\xA3o</b>]]></xMotivo>"
                 "<nProt>123</nProt></infProt></protNFe><!-- sem fim <protNFe>");
    // The protNFe inside the comment is skipped, so the first match is the real group.
    ASSERT_FALSE(L.rExtrai(1, "protNFe").isEmpty());
    EXPECT_EQ(L.rCampo(tcInt, "cStat"), 217);
    // CDATA content is returned as is, with no entity decoding inside it.
    EXPECT_EQ(L.rCampo(tcStr, "xMotivo"), QString::fromUtf8("<b>Rejei&ccedil;ão</b>"));
    EXPECT_EQ(L.rCampo(tcStr, "nProt"), "123");
    // The unclosed comment at the end hides the last "<protNFe>", so there is no second group.
    EXPECT_EQ(L.rExtrai(1, "protNFe", "", 2), "");
    EXPECT_TRUE(L.Arquivo().startsWith("<?xml")); // o texto dado fica como veio
    L.SetGrupo("<x><!--<v>1</v>--><v>2</v></x>");
    EXPECT_EQ(L.rCampo(tcInt, "v"), 2);
}

TEST(TLeitor, MuitosGruposLidosEmOrdemECoerentesAoVoltar)
{
    using enum TpcnTipoCampo;
    QByteArray Texto = "<retConsReciNFe>";
    const int Quantos = 3000;
    // Builds 3000 groups whose nProt equals their position, so each read can be checked against
    // its item number.
    for (int I = 1; I <= Quantos; ++I)
        Texto += "<protNFe><infProt><nProt>" + QByteArray::number(I) +
                 "</nProt></infProt></protNFe>";
    Texto += "</retConsReciNFe>";
    TLeitor L;
    L.SetArquivo(Texto);
    int Lidos = 0;
    for (int Item = 1;; ++Item) {
        // Stops at the first empty extraction, which must come right after the last group.
        if (L.rExtrai(1, "protNFe", "", Item).isEmpty())
            break;
        ASSERT_FALSE(L.rExtrai(2, "infProt").isEmpty());
        ASSERT_EQ(L.rCampo(tcInt, "nProt"), Item);
        ++Lidos;
    }
    EXPECT_EQ(Lidos, Quantos);
    // Voltar a um item anterior, ou ao mesmo, recomeça a busca e acha o grupo certo.
    ASSERT_FALSE(L.rExtrai(1, "protNFe", "", 7).isEmpty());
    EXPECT_EQ(L.rCampo(tcInt, "nProt"), 7);
    ASSERT_FALSE(L.rExtrai(1, "protNFe", "", 7).isEmpty());
    EXPECT_EQ(L.rCampo(tcInt, "nProt"), 7);
    ASSERT_FALSE(L.rExtrai(1, "protNFe", "", 2).isEmpty());
    EXPECT_EQ(L.rCampo(tcInt, "nProt"), 2);
    // SetArquivo replaces the text, and asking for the third group of a one-group text returns "".
    L.SetArquivo("<protNFe><nProt>1</nProt></protNFe>");
    EXPECT_EQ(L.rExtrai(1, "protNFe", "", 3), "");
}

TEST(TLeitor, CamposDeDataHoraENumeros)
{
    using enum TpcnTipoCampo;
    const QDateTime Momento(QDate(2024, 3, 5), QTime(14, 30, 15));
    const QDateTime Dia(QDate(2024, 3, 5), QTime(0, 0));
    const struct
    {
        TpcnTipoCampo Tipo;
        const char* Texto;
        // tcDatHor accepts ISO text with an offset (which is dropped) or without seconds. It also
        // accepts dd/MM/yyyy with or without a space before the time. tcDatBol reads ddMMyyyy, an
        // empty tcDe3 gives 0, and tcEsp returns the text without decoding "&amp;".
        QVariant Esperado;
    } Casos[] = {
        {tcDatHor, "2024-03-05T14:30:15-03:00", Momento},
        {tcDatHor, "2024-03-05T14:30", QDateTime(QDate(2024, 3, 5), QTime(14, 30))},
        {tcDatHor, "05/03/2024 14:30:15", Momento},
        {tcDatHor, "05/03/202414:30:15", Momento},
        {tcDat, "2024-03-05", Dia},
        {tcDatCFe, "20240305", Dia},
        {tcDatVcto, "05/03/2024", Dia},
        {tcDatBol, "05032024", Dia},
        {tcDatHorCFe, "20240305143015", Momento},
        {tcHor, "14:30:15", QTime(14, 30, 15)},
        {tcHorCFe, "143015", QTime(14, 30, 15)},
        {tcDe2, "1.50", 1.5},
        {tcDe3, "", 0.0},
        {tcInt64, "-1234567890123", Q_INT64_C(1234567890123)},
        {tcEsp, "&amp;", QString("&amp;")},
    };
    TLeitor L;
    for (const auto& Caso : Casos) {
        L.SetGrupo(QByteArray("<v>") + Caso.Texto + "</v>");
        EXPECT_EQ(L.rCampo(Caso.Tipo, "v"), Caso.Esperado) << Caso.Texto;
    }
    // With the flag set, integer text is scaled by the decimals of the type: "12345" as tcDe2 is
    // 123.45.
    L.SetFloatIsIntString(true);
    L.SetGrupo("<v>12345</v>");
    EXPECT_DOUBLE_EQ(L.rCampo(tcDe2, "v").toDouble(), 123.45);
    // An impossible date throws instead of rolling over.
    L.SetGrupo("<v>2024-02-30</v>");
    EXPECT_THROW(L.rCampo(tcDat, "v"), EDIDuException);
}

TEST(TLeitor, GruposGuardadosECarga)
{
    TLeitor L;
    L.SetArquivo("<a><b>1</b></a>");
    // GroupStore pushes the current group, GroupRestore pops it back, and GroupRestore(false)
    // restores without popping. Restoring with nothing saved gives the whole text. Traced: store
    // g1; restore(false) gives g1; restore gives g1 and pops it; the next restore gives Arquivo.
    L.GroupRestore();
    EXPECT_EQ(L.Grupo(), "<a><b>1</b></a>");
    L.SetGrupo("g1");
    L.GroupStore();
    L.SetGrupo("g2");
    L.GroupRestore(false);
    EXPECT_EQ(L.Grupo(), "g1");
    L.SetGrupo("g3");
    L.GroupRestore();
    EXPECT_EQ(L.Grupo(), "g1");
    L.GroupRestore();
    EXPECT_EQ(L.Grupo(), "<a><b>1</b></a>");
    // PosLast returns the 1-based position of the last occurrence, or 0 if there is none: "ab"
    // last starts at index 3 in "abcab", so the result is 4.
    EXPECT_EQ(TLeitor::PosLast("ab", "abcab"), 4);
    EXPECT_EQ(TLeitor::PosLast("x", "abc"), 0);

    QBuffer Fluxo;
    Fluxo.setData("<z/>");
    Fluxo.open(QIODevice::ReadOnly);
    // A stream load keeps the text as given.
    EXPECT_TRUE(L.CarregarArquivo(Fluxo));
    EXPECT_EQ(L.Arquivo(), "<z/>");
    EXPECT_EQ(L.rExtrai(11, "z"), "");
    // A file that does not exist throws.
    EXPECT_THROW(L.CarregarArquivo(QStringLiteral("/nao/existe.xml")), EDIDuException);
}
