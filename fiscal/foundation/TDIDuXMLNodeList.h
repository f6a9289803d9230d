// Lista dos filhos de um nó do modelo XML, com as buscas por nome.
#pragma once

#include "fiscal/foundation/TDIDuXMLListaDona.h"

#include <QString>

class TDIDuXmlNode;

/// Resultado de FindAll e FindAllAnyNs: referências emprestadas, a lista não é dona dos nós.
using TDIDuXmlNodeArray = std::vector<TDIDuXmlNode*>;

/// Filhos de um nó (todo tipo: elementos, textos, CDATA, comentários), em ordem de documento.
/// As buscas comparam nomes inteiros, com distinção de maiúsculas.
class TDIDuXMLNodeList : public TDIDuXMLListaDona<TDIDuXmlNode>
{
public:
    using TDIDuXMLListaDona::TDIDuXMLListaDona;

    /// Filho da posição (a partir de 0); nulo fora da lista.
    TDIDuXmlNode* GetItem(int Index) const { return Item(Index); }
    /// Primeiro filho cujo Name é igual a Name; nulo quando não há.
    TDIDuXmlNode* Find(const QString& Name) const;
    TDIDuXmlNodeArray FindAll(const QString& Name) const;
    /// O mesmo comparando LocalName: casa o filho qualquer que seja o prefixo.
    TDIDuXmlNode* FindAnyNs(const QString& Name) const;
    TDIDuXmlNodeArray FindAllAnyNs(const QString& Name) const;

private:
    friend class TDIDuXmlNode;
    template <class TCasa> TDIDuXmlNodeArray Filtrar(TCasa Casa, bool SoPrimeiro) const;
};

using TDIDuXMLNodeListEnumerator = TDIDuXMLListEnumerator<TDIDuXmlNode>;
