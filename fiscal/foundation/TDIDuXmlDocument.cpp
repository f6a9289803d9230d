// Documento XML sobre a libxml2: dono da árvore, leitura segura e serialização.
#include "fiscal/foundation/TDIDuXmlDocument.h"

#include "fiscal/foundation/EDIDuXmlException.h"
#include "fiscal/foundation/TDIDuXmlNode.h"

#include <QFile>
#include <QIODevice>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <climits>
#include <mutex>

namespace {

const xmlChar* X(const QByteArray& Texto)
{
    return reinterpret_cast<const xmlChar*>(Texto.constData());
}

// Trims surrounding whitespace, such as the line break that libxml2 messages end with. A missing
// error or message falls back to the generic text.
QString MensagemDoErro(const xmlError* Erro)
{
    if (Erro && Erro->message)
        return QString::fromUtf8(Erro->message).trimmed();
    return QStringLiteral("Erro desconhecido da biblioteca LibXml2.");
}

QString UltimoErro()
{
    // Uses the thread's last libxml2 error, for calls that have no parser context of their own.
    return MensagemDoErro(xmlGetLastError());
}

struct TLiberaContexto
{
    void operator()(xmlParserCtxt* C) const { xmlFreeParserCtxt(C); }
};

// Chamada pelo leitor ao encontrar um DOCTYPE: para a leitura antes de qualquer declaração
// de entidade ser processada.
void RecusarDoctype(void* Contexto, const xmlChar*, const xmlChar*, const xmlChar*)
{
    // LerDocumentoXml points _private at its local flag. Setting the flag makes the caller reject
    // the input even when the stopped parser still returns a partial document.
    auto* Leitor = static_cast<xmlParserCtxtPtr>(Contexto);
    *static_cast<bool*>(Leitor->_private) = true;
    xmlStopParser(Leitor);
}

struct TLiberaBuffer
{
    void operator()(xmlBuffer* B) const { xmlBufferFree(B); }
};

/// Grava o documento no contexto aberto e o fecha; lança com a mensagem da biblioteca.
void Gravar(xmlSaveCtxtPtr Contexto, xmlDocPtr Doc)
{
    // A null context means the xmlSaveTo* call that opened it failed.
    if (!Contexto)
        throw EDIDuXmlException(UltimoErro());
    const long Gravado = xmlSaveDoc(Contexto, Doc);
    // Closing always happens, even after a failed save, so the context is released and its output
    // flushed.
    const int Fechado = xmlSaveClose(Contexto);
    if (Gravado == -1 || Fechado == -1)
        throw EDIDuXmlException(UltimoErro());
}

} // namespace

void InicializarLibXml2()
{
    static std::once_flag Feito;
    // call_once makes concurrent first calls run xmlInitParser exactly once.
    std::call_once(Feito, [] { xmlInitParser(); });
}

_xmlDoc* LerDocumentoXml(const QByteArray& ATexto)
{
    InicializarLibXml2();
    // xmlCtxtReadMemory takes an int length, so larger inputs would be truncated by the cast
    // below.
    if (ATexto.size() > INT_MAX)
        throw EDIDuXmlException(QStringLiteral("Documento XML grande demais."));
    // The unique_ptr frees the context on every exit, including the throws below.
    std::unique_ptr<xmlParserCtxt, TLiberaContexto> Contexto(xmlNewParserCtxt());
    if (!Contexto)
        throw EDIDuXmlException(UltimoErro());
    bool TemDoctype = false;
    Contexto->_private = &TemDoctype;
    // Replaces the SAX handler only on this context. Other parsers keep the library defaults.
    Contexto->sax->internalSubset = RecusarDoctype;
    // Opções de cada leitura, sem mexer nos padrões globais da biblioteca: nada de rede,
    // de DTD externa ou de substituição de entidades; mensagens só pela exceção.
    const int Opcoes = XML_PARSE_NONET | XML_PARSE_NODICT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDocPtr Doc = xmlCtxtReadMemory(Contexto.get(), ATexto.constData(), int(ATexto.size()),
                                      nullptr, nullptr, Opcoes);
    // A DOCTYPE is rejected either through the flag or by a subset found in the tree. The partial
    // document is freed before throwing.
    if (TemDoctype || (Doc && (xmlGetIntSubset(Doc) || Doc->extSubset))) {
        xmlFreeDoc(Doc);
        throw EDIDuXmlException(QStringLiteral("Documento XML com DOCTYPE não é aceito."));
    }
    // Reads the error stored in this context, not the global one.
    if (!Doc)
        throw EDIDuXmlException(MensagemDoErro(&Contexto->lastError));
    return Doc;
}

TDIDuXmlDocument::TDIDuXmlDocument(const QString& AName, const QString& ANamespace,
                                   const QString& APrefix)
    : FSaveOptions(TSaveOption::XML_SAVE_FORMAT | TSaveOption::XML_SAVE_AS_XML)
{
    InicializarLibXml2();
    FXmlDoc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    if (!FXmlDoc)
        throw EDIDuXmlException(UltimoErro());
    if (!AName.isEmpty()) {
        // The root comes from CreateElement, so SetRoot takes it out of the loose set.
        TDIDuXmlNode* Raiz = SetRoot(CreateElement(AName));
        if (!ANamespace.isEmpty())
            Raiz->SetNamespace(ANamespace, APrefix);
    }
}

TDIDuXmlDocument::~TDIDuXmlDocument()
{
    // The root wrapper goes first, while the libxml2 document it belongs to still exists.
    xmlRootElement.reset();
    // Elementos que ninguém anexou: a parte da biblioteca vai embora com o documento.
    for (TDIDuXmlNode* Solto : FSoltos) {
        Solto->FSolto = false;
        Solto->Liberar();
        // Each loose wrapper stays with its owner but stops referring to this document.
        Solto->FXmlDoc = nullptr;
    }
    xmlFreeDoc(FXmlDoc);
}

QString TDIDuXmlDocument::Name() const
{
    // A document built here or read from memory normally has no name, which gives an empty string.
    return FXmlDoc->name ? QString::fromUtf8(FXmlDoc->name) : QString();
}

TDIDuXmlNode* TDIDuXmlDocument::SetRoot(std::unique_ptr<TDIDuXmlNode> ANode)
{
    // Passing the current root returns early; otherwise the reset below would destroy the node
    // being set.
    if (ANode && ANode.get() == xmlRootElement.get())
        return xmlRootElement.get();
    // A null node, or one with no libxml2 node, just clears the root and returns null.
    xmlRootElement.reset();
    if (!ANode || !ANode->FXmlNode)
        return nullptr;
    if (ANode->FSolto) {
        // The node is removed from the loose set of the document that created it, which may be
        // another document.
        ANode->FXmlDoc->RemoverSolto(ANode.get());
        ANode->FSolto = false;
    }
    if (ANode->FXmlDoc != this)
        ANode->TrocarDocumento(this);
    xmlDocSetRootElement(FXmlDoc, ANode->FXmlNode);
    xmlRootElement = std::move(ANode);
    return xmlRootElement.get();
}

QByteArray TDIDuXmlDocument::Xml() const
{
    // The buffer is freed on every exit, including when Gravar throws.
    std::unique_ptr<xmlBuffer, TLiberaBuffer> Buffer(xmlBufferCreate());
    if (!Buffer)
        throw EDIDuXmlException(UltimoErro());
    Gravar(xmlSaveToBuffer(Buffer.get(), "UTF-8", int(FSaveOptions)), FXmlDoc);
    // The length is passed explicitly, so the copy does not depend on a terminating zero.
    QByteArray Texto(reinterpret_cast<const char*>(xmlBufferContent(Buffer.get())),
                     xmlBufferLength(Buffer.get()));
    // Sem formatação o texto vai para as mensagens dos serviços, que recusam quebras de linha
    // fora dos elementos: sai sem a que a biblioteca põe depois da raiz.
    if (!FSaveOptions.testFlag(TSaveOption::XML_SAVE_FORMAT) && Texto.endsWith('\n'))
        Texto.chop(1);
    return Texto;
}

std::unique_ptr<TDIDuXmlNode> TDIDuXmlDocument::CreateElement(const QString& AName,
                                                              const QString& ANamespace,
                                                              const QString& APrefix)
{
    // A whitespace-only name is rejected like an empty one.
    if (AName.trimmed().isEmpty())
        throw EDIDuXmlException(QStringLiteral("O nome do nó não pode ser vazio."));
    xmlNodePtr No = xmlNewDocNode(FXmlDoc, nullptr, X(AName.toUtf8()), nullptr);
    if (!No)
        throw EDIDuXmlException(UltimoErro());
    auto Node = std::make_unique<TDIDuXmlNode>(this, No);
    Node->FSolto = true;
    // Registered as loose, so the destructor can release it if it is never attached.
    RegistrarSolto(Node.get());
    if (!ANamespace.isEmpty())
        Node->SetNamespace(ANamespace, APrefix);
    return Node;
}

std::unique_ptr<TDIDuXmlNode> TDIDuXmlDocument::CreateCDATA(const QString& AContent)
{
    const QByteArray Texto = AContent.toUtf8();
    // The byte length is passed, so the content is taken whole.
    xmlNodePtr No = xmlNewCDataBlock(FXmlDoc, X(Texto), int(Texto.size()));
    if (!No)
        throw EDIDuXmlException(UltimoErro());
    auto Node = std::make_unique<TDIDuXmlNode>(this, No);
    Node->FSolto = true;
    RegistrarSolto(Node.get());
    return Node;
}

void TDIDuXmlDocument::Clear()
{
    // Loose elements and the libxml2 document are left untouched.
    xmlRootElement.reset();
}

void TDIDuXmlDocument::LoadFromXml(const QByteArray& AXmlDocument)
{
    // Parsing into a separate document first means a failure leaves FXmlDoc and the current root
    // unchanged.
    xmlDocPtr Novo = LerDocumentoXml(AXmlDocument);
    xmlNodePtr RaizNova = xmlDocGetRootElement(Novo);
    // A document without a root element is freed and reported with the global last error.
    if (!RaizNova) {
        xmlFreeDoc(Novo);
        throw EDIDuXmlException(UltimoErro());
    }
    // The old root wrapper is released before the document that holds its node is freed.
    xmlRootElement.reset();
    xmlFreeDoc(FXmlDoc);
    FXmlDoc = Novo;
    xmlRootElement = std::make_unique<TDIDuXmlNode>(this, RaizNova);
}

void TDIDuXmlDocument::LoadFromFile(const QString& AFilename)
{
    QFile Arquivo(AFilename);
    // Only an open failure has its own message naming the file. Parse errors come from
    // LoadFromXml.
    if (!Arquivo.open(QIODevice::ReadOnly))
        throw EDIDuXmlException(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\".").arg(AFilename));
    LoadFromXml(Arquivo.readAll());
}

void TDIDuXmlDocument::LoadFromStream(QIODevice& AStream)
{
    LoadFromXml(AStream.readAll());
}

void TDIDuXmlDocument::SaveToFile(const QString& AFilename) const
{
    const QByteArray Caminho = QFile::encodeName(AFilename);
    // encodeName gives the path in the file system's encoding. libxml2 writes the file itself, so,
    // unlike SaveToStream, the trailing line break is not removed.
    Gravar(xmlSaveToFilename(Caminho.constData(), "UTF-8", int(FSaveOptions)), FXmlDoc);
}

void TDIDuXmlDocument::SaveToStream(QIODevice& AStream) const
{
    const QByteArray Texto = Xml();
    // A short write counts as a failure and reports the device's error text.
    if (AStream.write(Texto) != Texto.size())
        throw EDIDuXmlException(AStream.errorString());
}
