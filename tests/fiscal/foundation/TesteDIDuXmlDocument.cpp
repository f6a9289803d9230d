// Modelo de documento XML: buscas, conteúdo, serialização, leitura segura e posse dos nós.
#include "fiscal/foundation/EDIDuXmlException.h"
#include "fiscal/foundation/TDIDuXmlDocument.h"
#include "fiscal/foundation/TDIDuXmlNode.h"
#include "tests/support/ImpressaoQt.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Compact writer options shared by several tests. With them Xml() leaves out the XML declaration
// and the indentation. It also writes an empty element as a start/end pair, so the default
// "<vazio/>" becomes "<vazio></vazio>".
const TSaveOptions OpcoesEscritor = TSaveOption::XML_SAVE_NO_DECL | TSaveOption::XML_SAVE_NO_EMPTY;

// Runs the action and returns the text of any EDIDuXmlException it throws. When nothing is thrown
// it returns the sentinel "<nada lançado>", so tests assert a throw by comparing against that
// sentinel. Exceptions of other types are not caught here and fail the test.
QString MensagemDe(const std::function<void()>& Acao)
{
    try {
        Acao();
    } catch (const EDIDuXmlException& E) {
        return E.Mensagem();
    }
    return QStringLiteral("<nada lançado>");
}

} // namespace

// Parsed elements report their local name ("ret", not "ns:ret"), and Find matches them by that
// name, case-sensitively. Find returns the first match in document order, so Find("cStat") yields
// the prefixed "104" element before the unprefixed "105" one.
TEST(TDIDuXmlDocument, BuscaPorNomeExatoOuPorNomeLocal)
{
    TDIDuXmlDocument Doc;
    Doc.LoadFromXml("<ns:ret xmlns:ns=\"urn:t\"><ns:cStat>104</ns:cStat><cStat>105</cStat>"
                    "<xMotivo/></ns:ret>");
    // A reference to the live child list, so the element added below is visible through it without
    // fetching the list again.
    TDIDuXMLNodeList& Filhos = Doc.Root()->Childrens();
    ASSERT_NE(Filhos.Find("cStat"), nullptr);
    EXPECT_EQ(Filhos.Find("cStat")->Content(), "104");
    EXPECT_EQ(Filhos.FindAnyNs("cStat")->Content(), "104");
    EXPECT_EQ(Filhos.Find("cstat"), nullptr);
    EXPECT_EQ(Filhos.FindAll("cStat").size(), 2u);
    EXPECT_EQ(Filhos.FindAll("ausente").size(), 0u);
    EXPECT_EQ(Doc.Root()->Name(), "ret");

    // Um elemento criado com nome prefixado só casa inteiro no Find; no FindAnyNs pela parte local.
    TDIDuXmlNode* Criado = Doc.Root()->AddChild("p:campo");
    EXPECT_EQ(Filhos.Find("p:campo"), Criado);
    EXPECT_EQ(Filhos.Find("campo"), nullptr);
    EXPECT_EQ(Filhos.FindAnyNs("campo"), Criado);
    EXPECT_EQ(Criado->LocalName(), "campo");
    EXPECT_EQ(Filhos.FindAllAnyNs("campo").size(), 1u);
}

// Content wrapped in CDATA markers becomes a CDATA child written verbatim, while plain text is
// escaped on output. A second SetContent appends to the existing text instead of replacing it.
TEST(TDIDuXmlDocument, ConteudoCDATAEscapadoEAcumulado)
{
    TDIDuXmlDocument Doc("raiz");
    Doc.SetSaveOptions(OpcoesEscritor);
    TDIDuXmlNode* Url = Doc.Root()->AddChild("qrCode");
    Url->SetContent("<![CDATA[https://sefaz/qr?p=1&q=2]]>");
    TDIDuXmlNode* Texto = Doc.Root()->AddChild("texto");
    Texto->SetContent("a&b <c>");
    TDIDuXmlNode* Duas = Doc.Root()->AddChild("duas");
    Duas->SetContent("um");
    // Appends to "um", so Content afterwards is "umdois".
    Duas->SetContent("dois");
    EXPECT_EQ(Doc.Xml(), "<raiz><qrCode><![CDATA[https://sefaz/qr?p=1&q=2]]></qrCode>"
                         "<texto>a&amp;b &lt;c&gt;</texto><duas>umdois</duas></raiz>");
    // Content() returns the CDATA body without its markers.
    EXPECT_EQ(Url->Content(), "https://sefaz/qr?p=1&q=2");
    EXPECT_EQ(Url->Childrens().Item(0)->NodeType(), TDIDuXmlNodeType::ntCData);
    EXPECT_EQ(Duas->Content(), "umdois");
}

// Default Xml() output carries the UTF-8 declaration, two-space indentation and self-closed empty
// elements. The namespace given to the constructor is written as the root's default xmlns.
TEST(TDIDuXmlDocument, SerializacaoPadraoEDoEscritor)
{
    TDIDuXmlDocument SemRaiz;
    // The default constructor creates no root.
    EXPECT_EQ(SemRaiz.Root(), nullptr);

    TDIDuXmlDocument Doc("NFe", "http://www.portalfiscal.inf.br/nfe");
    Doc.Root()->AddChild("infNFe")->AddChild("vazio");
    Doc.Root()->Childrens().Item(0)->AddChild("nome")->SetContent("Ação");
    EXPECT_EQ(Doc.Xml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">\n"
                         "  <infNFe>\n    <vazio/>\n    <nome>Ação</nome>\n  </infNFe>\n</NFe>\n");
    Doc.SetSaveOptions(OpcoesEscritor);
    EXPECT_EQ(Doc.Xml(), "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe><vazio></vazio>"
                         "<nome>Ação</nome></infNFe></NFe>");
    // InnerXml and OuterXml do not follow the document's save options, so the empty element stays
    // "<vazio/>" here.
    EXPECT_EQ(Doc.Root()->InnerXml(), "<infNFe><vazio/><nome>Ação</nome></infNFe>");
    EXPECT_EQ(Doc.Root()->Childrens().Item(0)->OuterXml(),
              "<infNFe><vazio/><nome>Ação</nome></infNFe>");
}

// A failed load throws with a non-empty message and leaves the previous tree untouched. A later
// valid load replaces that tree entirely.
TEST(TDIDuXmlDocument, CargaComErroMantemArvoreAnteriorESegundaCargaSubstitui)
{
    TDIDuXmlDocument Doc;
    Doc.LoadFromXml("<a><b>1</b></a>");
    // The second "<a>" is never closed, so parsing fails.
    const QString Mensagem = MensagemDe([&] { Doc.LoadFromXml("<a><b>2</b>"); });
    EXPECT_FALSE(Mensagem.isEmpty());
    EXPECT_NE(Mensagem, "<nada lançado>");
    EXPECT_EQ(Doc.Root()->Childrens().Find("b")->Content(), "1");
    Doc.LoadFromXml("<c>3</c>");
    EXPECT_EQ(Doc.Root()->Name(), "c");
    EXPECT_EQ(Doc.Root()->Content(), "3");
}

// Any input with a DOCTYPE is refused with one fixed message and no tree is built, so Root() stays
// null. The inputs cover a bare DOCTYPE, an external entity, an external subset and nested
// internal entities.
TEST(TDIDuXmlDocument, XmlRecebidoSemDTDSemEntidadesExternas)
{
    // Tudo que traz DOCTYPE é recusado, com ou sem entidades declaradas.
    const QByteArray Hostis[] = {
        "<!DOCTYPE a><a/>",
        "<!DOCTYPE a [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><a>&x;</a>",
        "<!DOCTYPE a SYSTEM \"http://127.0.0.1:1/a.dtd\"><a/>",
        "<!DOCTYPE a [<!ENTITY l \"ha\"><!ENTITY l2 \"&l;&l;&l;&l;&l;&l;&l;&l;\">"
        "<!ENTITY l3 \"&l2;&l2;&l2;&l2;&l2;&l2;&l2;&l2;\">]><a>&l3;</a>",
    };
    for (const QByteArray& Texto : Hostis) {
        // A fresh document per input shows that the null root comes from the refused load itself,
        // not from an earlier one.
        TDIDuXmlDocument Doc;
        EXPECT_EQ(MensagemDe([&] { Doc.LoadFromXml(Texto); }),
                  "Documento XML com DOCTYPE não é aceito.")
            << Texto.constData();
        EXPECT_EQ(Doc.Root(), nullptr);
    }
    TDIDuXmlDocument Doc;
    // With no DOCTYPE, the entity reference has no declaration, so the load still throws.
    EXPECT_NE(MensagemDe([&] { Doc.LoadFromXml("<a>&naodeclarada;</a>"); }), "<nada lançado>");
}

// The encoding named in the declaration is honoured, so the single Latin-1 byte decodes to "João".
// DecodificarTextoXml yields that same string from the single-byte form and from the two-byte
// UTF-8 form.
TEST(TDIDuXmlDocument, TextoEmOutraCodificacaoEBytesInvalidos)
{
    TDIDuXmlDocument Doc;
    Doc.LoadFromXml("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>Jo\xe3o</a>");
    EXPECT_EQ(Doc.Root()->Content(), QString::fromUtf8("João"));
    EXPECT_EQ(DecodificarTextoXml("Jo\xe3o"), QString::fromUtf8("João"));
    EXPECT_EQ(DecodificarTextoXml("Jo\xc3\xa3o"), QString::fromUtf8("João"));
}

TEST(TDIDuXmlDocument, FilhosDeTodoTipoEEnumerador)
{
    TDIDuXmlDocument Doc;
    // Whitespace text and comments are kept as children. This input gives text, element, text,
    // comment: four nodes in all.
    Doc.LoadFromXml("<a>\n  <b x=\"1\" y=\"2\"/>\n<!--c--></a>");
    TDIDuXmlNode* Raiz = Doc.Root();
    ASSERT_EQ(Raiz->Childrens().Count(), 4);
    EXPECT_EQ(Raiz->Childrens().Item(0)->NodeType(), TDIDuXmlNodeType::ntText);
    EXPECT_EQ(Raiz->Childrens().Item(1)->NodeType(), TDIDuXmlNodeType::ntElement);
    EXPECT_EQ(Raiz->Childrens().Item(3)->NodeType(), TDIDuXmlNodeType::ntComment);
    // An index past the end returns null instead of throwing.
    EXPECT_EQ(Raiz->Childrens().Item(4), nullptr);

    TDIDuXmlNode* B = Raiz->Childrens().Item(1);
    QStringList Nomes;
    TDIDuXmlAttribute* Atributo = nullptr;
    // GetNextAttribute advances the cursor passed by reference and returns false after the last
    // attribute. Running the loop twice yields x, y twice, so the enumeration starts over once
    // exhausted.
    for (int Volta = 0; Volta < 2; ++Volta) {
        while (B->GetNextAttribute(Atributo))
            Nomes << Atributo->Name() + "=" + Atributo->Content();
    }
    EXPECT_EQ(Nomes, QStringList({"x=1", "y=2", "x=1", "y=2"}));
    int Filhos = 0;
    // Range-for over Childrens visits the same four nodes.
    for (TDIDuXmlNode* Filho : Raiz->Childrens()) {
        ASSERT_NE(Filho, nullptr);
        ++Filhos;
    }
    EXPECT_EQ(Filhos, 4);
}

// SetAttribute on an existing name overwrites its value instead of adding a duplicate, so three
// calls leave two attributes. The rename, the new content and the removal by pointer all show in
// the output.
TEST(TDIDuXmlDocument, AtributosUnicosRenomeadosERemovidos)
{
    TDIDuXmlDocument Doc("infNFe");
    Doc.SetSaveOptions(OpcoesEscritor);
    TDIDuXmlNode* No = Doc.Root();
    No->SetAttribute("versao", "3.10");
    No->SetAttribute("versao", "4.00");
    No->SetAttribute("Id", "NFe123");
    EXPECT_EQ(No->Attributes().Count(), 2);
    EXPECT_EQ(No->Attributes().GetItem("versao")->Content(), "4.00");
    EXPECT_EQ(No->Attributes().GetItem("inexistente"), nullptr);

    // After SetName the attribute is found only under its new name.
    No->Attributes().GetItem("Id")->SetName("ID");
    No->Attributes().GetItem("ID")->SetContent("NFe9");
    No->Attributes().Remove(No->Attributes().GetItem("versao"));
    EXPECT_EQ(Doc.Xml(), "<infNFe ID=\"NFe9\"></infNFe>");
}

TEST(TDIDuXmlDocument, NamespacesDeclaradosTrocadosERemovidos)
{
    // A namespace given to the constructor is declared on the root with an empty prefix. Adding a
    // prefixed declaration to an element puts that element in the prefix. The same URI under
    // another prefix on a child gets its own declaration.
    TDIDuXmlDocument Doc("Signature", "http://www.w3.org/2000/09/xmldsig#");
    Doc.SetSaveOptions(OpcoesEscritor);
    TDIDuXmlNode* Raiz = Doc.Root();
    EXPECT_EQ(Raiz->Namespaces().Count(), 1);
    EXPECT_EQ(Raiz->Namespaces().GetItem(0)->Prefixo(), "");

    TDIDuXmlNode* Filho = Raiz->AddChild("filho");
    TDIDuXmlNamespace* Ns = Filho->Namespaces().Add("urn:a", "a");
    Filho->AddChild("neto")->Namespaces().Add("urn:a", "b");
    EXPECT_EQ(Doc.Xml(),
              "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><a:filho "
              "xmlns:a=\"urn:a\"><b:neto xmlns:b=\"urn:a\"></b:neto></a:filho></Signature>");
    // Changing prefix and URI of a declaration renames the element that uses it.
    Ns->SetPrefixo("c");
    Ns->SetContent("urn:c");
    EXPECT_EQ(Filho->OuterXml(),
              "<c:filho xmlns:c=\"urn:c\"><b:neto xmlns:b=\"urn:a\"/></c:filho>");

    // Quem usava a declaração removida fica sem namespace: nada aponta para memória liberada.
    Filho->Namespaces().Remove(Ns);
    // After removal the element loses its prefix, and the grandchild keeps its own declaration.
    EXPECT_EQ(Filho->OuterXml(), "<filho><b:neto xmlns:b=\"urn:a\"/></filho>");
    EXPECT_EQ(Filho->Namespaces().Count(), 0);
}

// Each entry runs one misuse and expects an EDIDuXmlException with exactly the paired message. The
// misuses are: a null document or node in the constructor, a blank node name, a blank namespace
// URI, rebinding a bound prefix, an empty attribute name or a rename to empty, removing another
// document's node, and appending a node under its own descendant.
TEST(TDIDuXmlDocument, FalhasComAsMensagensDoModelo)
{
    TDIDuXmlDocument Doc("raiz");
    TDIDuXmlNode* Raiz = Doc.Root();
    // Binds prefix "a" first, so the later SetNamespace with the same prefix and another URI has
    // something to conflict with.
    Raiz->SetNamespace("urn:a", "a");
    TDIDuXmlDocument Outro("outro");
    const struct
    {
        std::function<void()> Acao;
        const char* Mensagem;
    } Casos[] = {
        {[&] { TDIDuXmlNode(nullptr, Raiz->XmlNode()); }, "XmlDocument não pode ser nulo."},
        {[&] { TDIDuXmlNode(&Doc, nullptr); }, "XmlNode não pode ser nulo."},
        {[&] { Raiz->SetName(" "); }, "O nome do nó não pode ser vazio."},
        {[&] { Raiz->SetNamespace("  ", "x"); }, "Erro Namespace não pode ser vazio ou nulo"},
        {[&] { Raiz->SetNamespace("urn:b", "a"); }, "Erro ao adicionar namespace"},
        {[&] { Raiz->SetAttribute("", "1"); }, "Erro ao adicionar atributo"},
        {[&] {
             // The attribute must exist before it can be renamed to an empty name.
             Raiz->SetAttribute("x", "1");
             Raiz->Attributes().GetItem("x")->SetName("");
         },
         "O nome do atributo não pode ser vazio."},
        {[&] { Raiz->Childrens().Remove(Outro.Root()); }, "Item não se encontra na lista."},
        {[&] {
             std::unique_ptr<TDIDuXmlNode> Solto = Doc.CreateElement("solto");
             TDIDuXmlNode* Neto = Solto->AddChild("filho")->AddChild("neto");
             // Neto lies inside Solto's subtree, so attaching Solto there would create a cycle.
             Neto->AppendChild(std::move(Solto));
         },
         "Não é possível anexar um nó a ele mesmo ou a um descendente."},
    };
    for (const auto& Caso : Casos)
        EXPECT_EQ(MensagemDe(Caso.Acao), QString::fromUtf8(Caso.Mensagem));
}

// CreateElement hands ownership to the caller through unique_ptr. AppendChild takes that
// ownership, returns a raw pointer into the tree and accepts null without adding anything. A
// removed child drops out of the output, and an element made by another document can be attached
// here.
TEST(TDIDuXmlDocument, PosseDosNosCriadosAnexadosESoltos)
{
    auto Doc = std::make_unique<TDIDuXmlDocument>("raiz");
    Doc->SetSaveOptions(OpcoesEscritor);
    // Um elemento que ninguém anexou não pode sobreviver ao documento.
    std::unique_ptr<TDIDuXmlNode> Solto = Doc->CreateElement("solto");
    // Solto gets a child so that its subtree is non-trivial when it is destroyed at the end.
    Solto->AddChild("filho")->SetContent("x");
    // Null is ignored, as the output below holds no extra element.
    Doc->Root()->AppendChild(nullptr);
    TDIDuXmlNode* Anexado = Doc->Root()->AppendChild(Doc->CreateElement("anexado"));
    Anexado->AddChild("remover");
    Anexado->Childrens().Remove(Anexado->Childrens().Find("remover"));
    // Um elemento de outro documento passa para este ao ser anexado.
    TDIDuXmlDocument Outro;
    Outro.LoadFromXml("<de><outro>1</outro></de>");
    Doc->Root()->AppendChild(Outro.CreateElement("copiado"))->SetContent("2");
    EXPECT_EQ(Doc->Xml(), "<raiz><anexado></anexado><copiado>2</copiado></raiz>");
    // SetRoot replaces the whole tree, and Clear leaves no root at all.
    Doc->SetRoot(Doc->CreateElement("nova"));
    EXPECT_EQ(Doc->Xml(), "<nova></nova>");
    Doc->Clear();
    EXPECT_EQ(Doc->Root(), nullptr);
    // The document is destroyed before the unattached element. The test passes only if destroying
    // Solto afterwards completes.
    Doc.reset();
    Solto.reset();
}

// ImportXml parses a fragment under the node and keeps only its elements, with their attributes
// and subtrees. Text and comments are dropped, so the sample adds two children, a and b. An empty
// string adds nothing, and an unclosed fragment throws.
TEST(TDIDuXmlDocument, ImportaSoElementosDeUmTrecho)
{
    TDIDuXmlDocument Doc("raiz");
    Doc.SetSaveOptions(OpcoesEscritor);
    Doc.Root()->ImportXml("");
    Doc.Root()->ImportXml("texto<a>1</a><!--c--><b x=\"2\"><c/></b>");
    EXPECT_EQ(Doc.Root()->Childrens().Count(), 2);
    EXPECT_EQ(Doc.Xml(), "<raiz><a>1</a><b x=\"2\"><c></c></b></raiz>");
    EXPECT_NE(MensagemDe([&] { Doc.Root()->ImportXml("<a>"); }), "<nada lançado>");
}

TEST(TDIDuXmlDocument, ArquivoEFluxo)
{
    QTemporaryDir Pasta;
    TDIDuXmlDocument Doc("a");
    Doc.Root()->SetContent("Açúcar");
    // Saving to a file and loading it back keeps non-ASCII content. Loading a file that does not
    // exist throws.
    Doc.SaveToFile(Pasta.filePath("a.xml"));
    TDIDuXmlDocument Lido;
    Lido.LoadFromFile(Pasta.filePath("a.xml"));
    EXPECT_EQ(Lido.Root()->Content(), "Açúcar");
    EXPECT_NE(MensagemDe([&] { Lido.LoadFromFile(Pasta.filePath("nao.xml")); }), "<nada lançado>");

    QBuffer Fluxo;
    Fluxo.open(QIODevice::ReadWrite);
    Lido.SaveToStream(Fluxo);
    // Writing leaves the buffer positioned at its end. Rewinding lets the load read what was
    // written.
    Fluxo.seek(0);
    TDIDuXmlDocument DoFluxo;
    DoFluxo.LoadFromStream(Fluxo);
    EXPECT_EQ(DoFluxo.Root()->Content(), "Açúcar");
}
