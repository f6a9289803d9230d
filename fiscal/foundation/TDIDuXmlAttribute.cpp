// Atributo de um nó do modelo de documento XML.
#include "fiscal/foundation/TDIDuXmlAttribute.h"

#include "fiscal/foundation/EDIDuXmlException.h"
#include "fiscal/foundation/TDIDuXmlNode.h"

#include <libxml/tree.h>

namespace {

// Views the UTF-8 bytes as libxml2 characters without copying. The pointer is valid only while the
// QByteArray lives, so callers use it within the same full expression.
const xmlChar* X(const QByteArray& Texto)
{
    return reinterpret_cast<const xmlChar*>(Texto.constData());
}

} // namespace

TDIDuXmlAttribute::TDIDuXmlAttribute(TDIDuXmlNode* AParentNode, _xmlAttr* AAttribute)
    : FParentNode(AParentNode), xmlAttInternal(AAttribute)
{
}

// The pointer is null only after SetName removed the attribute and failed to set the new one. The
// check keeps the destructor from removing an attribute a second time.
TDIDuXmlAttribute::~TDIDuXmlAttribute()
{
    if (xmlAttInternal)
        xmlRemoveProp(xmlAttInternal);
}

QString TDIDuXmlAttribute::Name() const
{
    return QString::fromUtf8(reinterpret_cast<const char*>(xmlAttInternal->name));
}

void TDIDuXmlAttribute::SetName(const QString& AName)
{
    if (AName.trimmed().isEmpty())
        throw EDIDuXmlException(QStringLiteral("O nome do atributo não pode ser vazio."));
    // The value is read before removal, because it is lost with the old attribute.
    const QByteArray Valor = Content().toUtf8();
    xmlNodePtr No = FParentNode->XmlNode();
    xmlRemoveProp(xmlAttInternal);
    // Cleared at once, so an exception before the reassignment leaves no pointer to the freed
    // attribute.
    xmlAttInternal = nullptr;
    xmlAttInternal = xmlSetProp(No, X(AName.toUtf8()), X(Valor));
    if (!xmlAttInternal)
        throw EDIDuXmlException(QStringLiteral("Erro ao adicionar atributo"));
}

QString TDIDuXmlAttribute::Content() const
{
    // xmlNodeGetContent returns a new copy that must be released with xmlFree. A null copy reads
    // as an empty string.
    xmlChar* Valor = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(xmlAttInternal));
    if (!Valor)
        return {};
    const QString Resultado = DecodificarTextoXml(QByteArray(reinterpret_cast<char*>(Valor)));
    xmlFree(Valor);
    return Resultado;
}

void TDIDuXmlAttribute::SetContent(const QString& AContent)
{
    // Passing the attribute's own namespace and name makes libxml2 overwrite this attribute's
    // value. The returned pointer is stored in case it differs.
    xmlAttrPtr Novo = xmlSetNsProp(FParentNode->XmlNode(), xmlAttInternal->ns, xmlAttInternal->name,
                                   X(AContent.toUtf8()));
    if (!Novo)
        throw EDIDuXmlException(QStringLiteral("Erro ao adicionar atributo"));
    xmlAttInternal = Novo;
}
