// Lista das declarações de namespace de um nó do modelo XML.
#include "fiscal/foundation/TDIDuXMLNamespaceList.h"

#include "fiscal/foundation/TDIDuXmlNamespace.h"
#include "fiscal/foundation/TDIDuXmlNode.h"

#include <libxml/tree.h>

TDIDuXmlNamespace* TDIDuXMLNamespaceList::Add(const QString& ANamespace, const QString& APrefix)
{
    FParent->SetNamespace(ANamespace, APrefix);
    TDIDuXmlNamespace* Novo = FItems.back().get();
    xmlSetNs(FParent->XmlNode(), Novo->XmlNs());
    return Novo;
}

void TDIDuXMLNamespaceList::Remove(TDIDuXmlNamespace* Item)
{
    const bool Presente = std::any_of(FItems.begin(), FItems.end(),
                                      [Item](const auto& Atual) { return Atual.get() == Item; });
    if (Presente) {
        // Quem usava a declaração passa à de mesmo URI de um ancestral (ou a nenhuma), para
        // que nada aponte para a memória liberada.
        xmlNsPtr Antigo = Item->XmlNs();
        Item->Desvincular();
        xmlNodePtr No = FParent->XmlNode();
        FParent->TrocarNamespace(Antigo, xmlSearchNsByHref(No->doc, No, Antigo->href));
    }
    TDIDuXMLListaDona::Remove(Item);
}
