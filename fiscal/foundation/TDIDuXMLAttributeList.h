// Lista dos atributos de um nó do modelo XML.
#pragma once

#include "fiscal/foundation/TDIDuXMLListaDona.h"

#include <QString>

class TDIDuXmlAttribute;

/// Atributos de um nó, em ordem.
class TDIDuXMLAttributeList : public TDIDuXMLListaDona<TDIDuXmlAttribute>
{
public:
    using TDIDuXMLListaDona::TDIDuXMLListaDona;

    /// Primeiro atributo com esse nome exato; nulo quando não há.
    TDIDuXmlAttribute* GetItem(const QString& AName) const;

private:
    friend class TDIDuXmlNode;
};

using TDIDuXMLAttributeListEnumerator = TDIDuXMLListEnumerator<TDIDuXmlAttribute>;
