// Declaração de namespace de um nó do modelo de documento XML.
#include "fiscal/foundation/TDIDuXmlNamespace.h"

#include "fiscal/foundation/EDIDuXmlException.h"
#include "fiscal/foundation/TDIDuXmlNode.h"

#include <libxml/tree.h>

// The wrapper takes the libxml2 declaration pointer as given. The destructor later unlinks and
// frees it, so a declaration must be wrapped at most once.
TDIDuXmlNamespace::TDIDuXmlNamespace(TDIDuXmlNode* AParentNode, _xmlNs* ANamespace)
    : FParentNode(AParentNode), xmlNsInternal(ANamespace)
{
}

TDIDuXmlNamespace::~TDIDuXmlNamespace()
{
    // With no declaration there is nothing to unlink or free. Otherwise the declaration is removed
    // from the parent element's nsDef chain before xmlFreeNs, so the element never keeps a pointer
    // to freed memory.
    if (!xmlNsInternal)
        return;
    Desvincular();
    xmlFreeNs(xmlNsInternal);
}

void TDIDuXmlNamespace::Desvincular()
{
    xmlNodePtr No = FParentNode->XmlNode();
    // Walks the chain through pointers to the links themselves. That way the match can be spliced
    // out the same way whether it is the head (nsDef) or a later next field.
    for (xmlNsPtr* Elo = &No->nsDef; *Elo; Elo = &(*Elo)->next) {
        if (*Elo == xmlNsInternal) {
            *Elo = xmlNsInternal->next;
            break;
        }
    }
    // Once unlinked, the detached declaration must not keep pointing into the element's remaining
    // chain.
    xmlNsInternal->next = nullptr;
}

QString TDIDuXmlNamespace::Prefixo() const
{
    return xmlNsInternal->prefix
               ? QString::fromUtf8(reinterpret_cast<const char*>(xmlNsInternal->prefix))
               : QString();
}

void TDIDuXmlNamespace::SetPrefixo(const QString& APrefixo)
{
    Substituir(APrefixo, Content());
}

QString TDIDuXmlNamespace::Content() const
{
    return xmlNsInternal->href
               ? DecodificarTextoXml(QByteArray(reinterpret_cast<const char*>(xmlNsInternal->href)))
               : QString();
}

void TDIDuXmlNamespace::SetContent(const QString& AContent)
{
    Substituir(Prefixo(), AContent);
}

// Replaces the declaration instead of editing it in place. It checks the prefix against the
// element's other declarations and builds an unattached copy. The copy goes into the same slot of
// nsDef, every reference in the subtree is re-pointed to it, and only then is the old one freed.
// Example: SetPrefixo("nfe") on xmlns="uri" leaves xmlns:nfe="uri" in the same position.
void TDIDuXmlNamespace::Substituir(const QString& APrefixo, const QString& AHref)
{
    const QByteArray Prefixo = APrefixo.trimmed().toUtf8();
    const QByteArray Href = AHref.trimmed().toUtf8();
    if (Href.isEmpty())
        throw EDIDuXmlException(QStringLiteral("Erro Namespace não pode ser vazio ou nulo"));
    xmlNodePtr No = FParentNode->XmlNode();
    // Duas declarações do mesmo prefixo no mesmo elemento dariam um XML inválido.
    for (xmlNsPtr Outro = No->nsDef; Outro; Outro = Outro->next) {
        // Skipping itself lets SetContent keep the current prefix without counting as a duplicate.
        if (Outro == xmlNsInternal)
            continue;
        const QByteArray PrefixoOutro =
            Outro->prefix ? QByteArray(reinterpret_cast<const char*>(Outro->prefix)) : QByteArray();
        // An empty prefix equals another empty one, so a second default namespace on the element
        // is rejected too.
        if (PrefixoOutro == Prefixo)
            throw EDIDuXmlException(QStringLiteral("Erro ao adicionar namespace"));
    }
    xmlNsPtr Novo = xmlNewNs(
        nullptr, reinterpret_cast<const xmlChar*>(Href.constData()),
        Prefixo.isEmpty() ? nullptr : reinterpret_cast<const xmlChar*>(Prefixo.constData()));
    if (!Novo)
        throw EDIDuXmlException(QStringLiteral("Erro ao adicionar namespace"));
    for (xmlNsPtr* Elo = &No->nsDef; *Elo; Elo = &(*Elo)->next) {
        if (*Elo == xmlNsInternal) {
            Novo->next = xmlNsInternal->next;
            *Elo = Novo;
            break;
        }
    }
    // Must run before xmlFreeNs, or elements and attributes in the subtree would still reference
    // the freed declaration.
    FParentNode->TrocarNamespace(xmlNsInternal, Novo);
    xmlNsInternal->next = nullptr;
    xmlFreeNs(xmlNsInternal);
    xmlNsInternal = Novo;
}
