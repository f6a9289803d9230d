// Lista das declarações de namespace de um nó do modelo XML.
#pragma once

#include "fiscal/foundation/TDIDuXMLListaDona.h"

#include <QString>

class TDIDuXmlNamespace;

/// Declarações de namespace de um elemento, em ordem.
class TDIDuXMLNamespaceList : public TDIDuXMLListaDona<TDIDuXmlNamespace>
{
public:
    using TDIDuXMLListaDona::TDIDuXMLListaDona;

    /// Declaração da posição (a partir de 0); nula fora da lista.
    TDIDuXmlNamespace* GetItem(int Index) const { return Item(Index); }
    /// Declara o namespace no elemento e põe o próprio elemento nele (ele passa a ser
    /// serializado com o prefixo).
    TDIDuXmlNamespace* Add(const QString& ANamespace, const QString& APrefix = {});
    /// Destrói a declaração (sai do elemento) e a tira da lista; os nós que a usavam passam à
    /// declaração de mesmo URI de um ancestral, ou a nenhuma. Lança "Item não se encontra na
    /// lista."
    void Remove(TDIDuXmlNamespace* Item);

private:
    friend class TDIDuXmlNode;
};

using TDIDuXMLNamespaceListEnumerator = TDIDuXMLListEnumerator<TDIDuXmlNamespace>;
