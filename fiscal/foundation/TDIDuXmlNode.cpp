// Nó do modelo de documento XML: o elemento (ou texto, CDATA, comentário) e suas listas.
#include "fiscal/foundation/TDIDuXmlNode.h"

#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/EDIDuXmlException.h"
#include "fiscal/foundation/TDIDuXmlAttribute.h"
#include "fiscal/foundation/TDIDuXmlDocument.h"
#include "fiscal/foundation/TDIDuXmlNamespace.h"

#include <QStringDecoder>

#include <libxml/tree.h>
#include <libxml/xmlerror.h>

namespace {

// The pointer points into Texto, so it is valid only while that QByteArray lives. A temporary such
// as AName.toUtf8() lasts to the end of the full call expression that uses it.
const xmlChar* X(const QByteArray& Texto)
{
    return reinterpret_cast<const xmlChar*>(Texto.constData());
}

// Falls back to a fixed message when libxml2 has recorded no error.
QString UltimoErro()
{
    const xmlError* Erro = xmlGetLastError();
    if (Erro && Erro->message)
        return QString::fromUtf8(Erro->message).trimmed();
    return QStringLiteral("Erro desconhecido da biblioteca LibXml2.");
}

/// Texto alocado pela biblioteca, liberado aqui.
QString TextoDaBiblioteca(xmlChar* Texto)
{
    // A null pointer means the library produced no text; the result is a null QString and nothing
    // is freed.
    if (!Texto)
        return {};
    // QByteArray copies the bytes, so the library buffer can be released right after decoding.
    const QString Resultado = DecodificarTextoXml(QByteArray(reinterpret_cast<char*>(Texto)));
    xmlFree(Texto);
    return Resultado;
}

QByteArray Serializar(xmlNodePtr No)
{
    xmlBufferPtr Buffer = xmlBufferCreate();
    if (!Buffer)
        throw EDIDuXmlException(UltimoErro());
    // Level 0 and format 0 give unindented output. The content is copied and the buffer freed
    // before the error check, so the buffer is not leaked when the exception is thrown.
    const int Gravado = xmlNodeDump(Buffer, No->doc, No, 0, 0);
    QByteArray Resultado(reinterpret_cast<const char*>(xmlBufferContent(Buffer)),
                         xmlBufferLength(Buffer));
    xmlBufferFree(Buffer);
    if (Gravado < 0)
        throw EDIDuXmlException(UltimoErro());
    return Resultado;
}

} // namespace

// Stateless decoding judges each call on its own bytes. Example: a lone 0xE9 byte is not valid
// UTF-8, so the whole input is read as Latin-1 and yields "é".
QString DecodificarTextoXml(const QByteArray& ABytes)
{
    QStringDecoder Decodificador(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString Texto = Decodificador.decode(ABytes);
    if (Decodificador.hasError() || (Texto.isEmpty() && !ABytes.isEmpty()))
        return QString::fromLatin1(ABytes);
    return Texto;
}

// Each child wrapper's constructor wraps its own children. Building one node therefore wraps the
// whole subtree depth-first, in document order.
TDIDuXmlNode::TDIDuXmlNode(TDIDuXmlDocument* xmlDoc, _xmlNode* xmlNode)
    : FXmlNode(xmlNode), FXmlDoc(xmlDoc), FNamespaceList(this), FNodeList(this),
      FAttributeList(this), FNamespaceEnumerator(&FNamespaceList), FChildEnumerator(&FNodeList),
      FAttributeEnumerator(&FAttributeList)
{
    // The members are already constructed when these checks throw. Lists hold nothing yet, so
    // nothing is freed.
    if (!xmlDoc)
        throw EDIDuXmlException(QStringLiteral("XmlDocument não pode ser nulo."));
    if (!xmlNode)
        throw EDIDuXmlException(QStringLiteral("XmlNode não pode ser nulo."));
    // Invólucros de toda a subárvore, em ordem de documento. Os filhos de uma referência a
    // entidade pertencem à declaração da entidade, não a este nó.
    if (xmlNode->type != XML_ENTITY_REF_NODE) {
        for (xmlNodePtr Filho = xmlNode->children; Filho; Filho = Filho->next)
            FNodeList.Incluir(std::make_unique<TDIDuXmlNode>(xmlDoc, Filho));
    }
    if (xmlNode->type == XML_ELEMENT_NODE) {
        for (xmlAttrPtr Atributo = xmlNode->properties; Atributo; Atributo = Atributo->next) {
            // Only real attribute nodes in the properties chain get wrappers.
            if (Atributo->type == XML_ATTRIBUTE_NODE)
                FAttributeList.Incluir(std::make_unique<TDIDuXmlAttribute>(this, Atributo));
        }
        for (xmlNsPtr Ns = xmlNode->nsDef; Ns; Ns = Ns->next)
            FNamespaceList.Incluir(std::make_unique<TDIDuXmlNamespace>(this, Ns));
    }
}

TDIDuXmlNode::~TDIDuXmlNode()
{
    // A detached node is registered with its document. It is removed from that registry first, so
    // the document never holds a destroyed wrapper.
    if (FSolto && FXmlDoc)
        FXmlDoc->RemoverSolto(this);
    Liberar();
}

// FXmlNode set to null makes later calls, including the destructor's, do nothing.
void TDIDuXmlNode::Liberar()
{
    if (!FXmlNode)
        return;
    // The wrapper lists are emptied before xmlFreeNode. That call frees the whole libxml2 subtree,
    // including the children, attributes and declarations those wrappers point at.
    FNodeList.Clear();
    FAttributeList.Clear();
    FNamespaceList.Clear();
    xmlUnlinkNode(FXmlNode);
    xmlFreeNode(FXmlNode);
    FXmlNode = nullptr;
}

void TDIDuXmlNode::TrocarDocumento(TDIDuXmlDocument* ADoc)
{
    FXmlDoc = ADoc;
    for (TDIDuXmlNode* Filho : FNodeList)
        Filho->TrocarDocumento(ADoc);
}

// Uses an explicit stack instead of recursion. Only element nodes are inspected and descended
// into; the element's own ns and each attribute's ns are switched when they match the old
// declaration.
void TDIDuXmlNode::TrocarNamespace(_xmlNs* AAntigo, _xmlNs* ANovo)
{
    // Percorre a subárvore da biblioteca (também os nós sem invólucro).
    std::vector<xmlNodePtr> Pendentes{FXmlNode};
    while (!Pendentes.empty()) {
        xmlNodePtr No = Pendentes.back();
        Pendentes.pop_back();
        if (No->type != XML_ELEMENT_NODE)
            continue;
        if (No->ns == AAntigo)
            No->ns = ANovo;
        for (xmlAttrPtr Atributo = No->properties; Atributo; Atributo = Atributo->next) {
            if (Atributo->ns == AAntigo)
                Atributo->ns = ANovo;
        }
        for (xmlNodePtr Filho = No->children; Filho; Filho = Filho->next)
            Pendentes.push_back(Filho);
    }
}

QString TDIDuXmlNode::Name() const
{
    return FXmlNode->name ? QString::fromUtf8(reinterpret_cast<const char*>(FXmlNode->name))
                          : QString();
}

void TDIDuXmlNode::SetName(const QString& AName)
{
    if (AName.trimmed().isEmpty())
        throw EDIDuXmlException(QStringLiteral("O nome do nó não pode ser vazio."));
    xmlNodeSetName(FXmlNode, X(AName.toUtf8()));
}

// Example: "nfe:infNFe" gives "infNFe"; a name with no ':' is returned unchanged.
QString TDIDuXmlNode::LocalName() const
{
    const QString Nome = Name();
    const int DoisPontos = Nome.indexOf(QLatin1Char(':'));
    return DoisPontos < 0 ? Nome : Nome.mid(DoisPontos + 1);
}

QString TDIDuXmlNode::Content() const
{
    return TextoDaBiblioteca(xmlNodeGetContent(FXmlNode));
}

// With the CDATA marker present, only the text between "<![CDATA[" and the next "]]>" is used;
// anything before or after is dropped. Example: "x<![CDATA[a<b]]>y" adds a CDATA child "a<b". With
// no "]]>" the rest of the string is taken.
void TDIDuXmlNode::SetContent(const QString& AContent)
{
    static const QString Abertura = QStringLiteral("<![CDATA[");
    const int Inicio = AContent.indexOf(Abertura);
    if (Inicio >= 0) {
        const int InicioTexto = Inicio + Abertura.size();
        const int Fim = AContent.indexOf(QStringLiteral("]]>"), InicioTexto);
        const QString Texto =
            Fim < 0 ? AContent.mid(InicioTexto) : AContent.mid(InicioTexto, Fim - InicioTexto);
        AppendChild(FXmlDoc->CreateCDATA(Texto));
        return;
    }
    const QByteArray Texto = AContent.toUtf8();
    // Appends rather than replaces. The length is the UTF-8 byte count, not the QString length.
    xmlNodeAddContentLen(FXmlNode, X(Texto), int(Texto.size()));
}

QByteArray TDIDuXmlNode::OuterXml() const
{
    return Serializar(FXmlNode);
}

QByteArray TDIDuXmlNode::InnerXml() const
{
    QByteArray Resultado;
    for (xmlNodePtr Filho = FXmlNode->children; Filho; Filho = Filho->next)
        Resultado += Serializar(Filho);
    return Resultado;
}

TDIDuXmlNodeType TDIDuXmlNode::NodeType() const
{
    const int Tipo = int(FXmlNode->type);
    // The enumerator ordinals line up with libxml2's type codes, so a code in 1..21 maps directly.
    // Example: 3 (text) gives ntText.
    if (Tipo >= 1 && Tipo <= 21)
        return TDIDuXmlNodeType(Tipo);
    return TDIDuXmlNodeType::ntUnknown;
}

TDIDuXmlNode* TDIDuXmlNode::AddChild(const QString& AName, const QString& ANamespace,
                                     const QString& APrefix)
{
    return AppendChild(FXmlDoc->CreateElement(AName, ANamespace, APrefix));
}

// The steps run in order: leave the detached registry, reject cycles, attach in libxml2, handle
// text merging, fix document pointers, then take ownership in FNodeList.
TDIDuXmlNode* TDIDuXmlNode::AppendChild(std::unique_ptr<TDIDuXmlNode> ANode)
{
    if (!ANode || !ANode->FXmlNode)
        return nullptr;
    if (ANode->FSolto) {
        if (ANode->FXmlDoc)
            ANode->FXmlDoc->RemoverSolto(ANode.get());
        ANode->FSolto = false;
    }
    // Um nó solto pode ser ancestral deste: anexá-lo aqui faria um ciclo na árvore.
    for (xmlNodePtr Acima = FXmlNode; Acima; Acima = Acima->parent) {
        if (Acima == ANode->FXmlNode)
            throw EDIDuXmlException(
                QStringLiteral("Não é possível anexar um nó a ele mesmo ou a um descendente."));
    }
    xmlNodePtr Anexado = xmlAddChild(FXmlNode, ANode->FXmlNode);
    if (!Anexado)
        throw EDIDuXmlException(UltimoErro());
    // When xmlAddChild returns a different node, the added text node no longer exists. FXmlNode is
    // cleared so the wrapper, destroyed on return, frees nothing. The result is the wrapper of the
    // surviving child, or null if no child wrapper holds it.
    if (Anexado != ANode->FXmlNode) {
        // A biblioteca juntou o texto ao texto vizinho e liberou o nó: o invólucro não tem
        // mais o que guardar; vale o do nó que ficou.
        ANode->FXmlNode = nullptr;
        for (TDIDuXmlNode* Filho : FNodeList) {
            if (Filho->FXmlNode == Anexado)
                return Filho;
        }
        return nullptr;
    }
    // Updates only the wrapper pointers, recursively, when the node came from another document's
    // wrappers.
    if (ANode->FXmlDoc != FXmlDoc)
        ANode->TrocarDocumento(FXmlDoc);
    return FNodeList.Incluir(std::move(ANode));
}

// A blank name and a library failure both throw the same exception.
void TDIDuXmlNode::SetAttribute(const QString& AName, const QString& AContent)
{
    xmlAttrPtr Atributo = nullptr;
    if (!AName.trimmed().isEmpty())
        Atributo = xmlSetProp(FXmlNode, X(AName.toUtf8()), X(AContent.toUtf8()));
    if (!Atributo)
        throw EDIDuXmlException(QStringLiteral("Erro ao adicionar atributo"));
    // xmlSetProp reuses an existing attribute of the same name. Finding its pointer already
    // wrapped means only the value changed, so no second wrapper is made.
    for (int I = 0; I < FAttributeList.Count(); ++I) {
        if (FAttributeList.Item(I)->XmlAttr() == Atributo)
            return;
    }
    FAttributeList.Incluir(std::make_unique<TDIDuXmlAttribute>(this, Atributo));
}

void TDIDuXmlNode::SetNamespace(const QString& AHref, const QString& APrefix)
{
    const QString Href = AHref.trimmed();
    if (Href.isEmpty())
        throw EDIDuXmlException(QStringLiteral("Erro Namespace não pode ser vazio ou nulo"));
    const QByteArray Prefixo = APrefix.trimmed().toUtf8();
    // Attaching to FXmlNode appends to nsDef. A null result also covers a prefix already declared
    // on this element.
    xmlNsPtr Ns = xmlNewNs(FXmlNode, X(Href.toUtf8()), Prefixo.isEmpty() ? nullptr : X(Prefixo));
    if (!Ns)
        throw EDIDuXmlException(QStringLiteral("Erro ao adicionar namespace"));
    FNamespaceList.Incluir(std::make_unique<TDIDuXmlNamespace>(this, Ns));
}

void TDIDuXmlNode::ImportXml(const QByteArray& AXmlString)
{
    if (AXmlString.isEmpty())
        return;
    // The dummy root lets a fragment with several top-level elements parse as one document. Guarda
    // frees the temporary document on every exit, including a throw from the copy loop.
    xmlDocPtr Temporario =
        LerDocumentoXml(QByteArrayLiteral("<a>") + AXmlString + QByteArrayLiteral("</a>"));
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> Guarda(Temporario, xmlFreeDoc);
    xmlNodePtr Raiz = xmlDocGetRootElement(Temporario);
    for (xmlNodePtr Filho = Raiz ? Raiz->children : nullptr; Filho; Filho = Filho->next) {
        // Only elements are copied; text, comments and other nodes between them are skipped.
        if (Filho->type != XML_ELEMENT_NODE)
            continue;
        // The deep copy (1) is made in this node's document, so the copy and its subtree belong to
        // the target tree before being wrapped and appended.
        xmlNodePtr Copia = xmlDocCopyNode(Filho, FXmlNode->doc, 1);
        if (!Copia)
            throw EDIDuXmlException(UltimoErro());
        AppendChild(std::make_unique<TDIDuXmlNode>(FXmlDoc, Copia));
    }
}

bool TDIDuXmlNode::GetNextChild(TDIDuXmlNode*& ANode)
{
    // The enumerators are members, so the position carries over between calls and each node has
    // one cursor per list.
    if (!FChildEnumerator.MoveNext())
        return false;
    ANode = FChildEnumerator.Current();
    return true;
}

bool TDIDuXmlNode::GetNextAttribute(TDIDuXmlAttribute*& AAttribute)
{
    if (!FAttributeEnumerator.MoveNext())
        return false;
    AAttribute = FAttributeEnumerator.Current();
    return true;
}

bool TDIDuXmlNode::GetNextNamespace(TDIDuXmlNamespace*& ANamespace)
{
    if (!FNamespaceEnumerator.MoveNext())
        return false;
    ANamespace = FNamespaceEnumerator.Current();
    return true;
}

int TDIDuXmlNode::AsInteger() const
{
    const QString Texto = Content().trimmed();
    bool Ok = false;
    // Trimmed first, so " 12 " converts. "12.0" and empty text fail and throw.
    const int Valor = Texto.toInt(&Ok);
    if (!Ok)
        throw EDIDuXmlException(QStringLiteral("'%1' não é um valor inteiro válido").arg(Texto));
    return Valor;
}

double TDIDuXmlNode::AsDouble() const
{
    const QString Texto = Content().trimmed();
    bool Ok = false;
    const double Valor = TextoParaNumero(Texto, &Ok);
    if (!Ok)
        throw EDIDuXmlException(
            QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(Texto));
    return Valor;
}

QDateTime TDIDuXmlNode::AsDateTime(const QString& Format) const
{
    return TextoParaDataHora(Content(), Format);
}

QDate TDIDuXmlNode::AsDate(const QString& Format) const
{
    return TextoParaDataHora(Content(), Format).date();
}

QTime TDIDuXmlNode::AsTime(const QString& Format) const
{
    return TextoParaDataHora(Content(), Format).time();
}
