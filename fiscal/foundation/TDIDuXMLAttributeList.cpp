// Lista dos atributos de um nó do modelo XML.
#include "fiscal/foundation/TDIDuXMLAttributeList.h"

#include "fiscal/foundation/TDIDuXmlAttribute.h"

TDIDuXmlAttribute* TDIDuXMLAttributeList::GetItem(const QString& AName) const
{
    for (const auto& Atributo : FItems) {
        if (Atributo->Name() == AName)
            return Atributo.get();
    }
    return nullptr;
}
