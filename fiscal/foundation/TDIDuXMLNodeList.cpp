// Lista dos filhos de um nó do modelo XML, com as buscas por nome.
#include "fiscal/foundation/TDIDuXMLNodeList.h"

#include "fiscal/foundation/TDIDuXmlNode.h"

template <class TCasa>
TDIDuXmlNodeArray TDIDuXMLNodeList::Filtrar(TCasa Casa, bool SoPrimeiro) const
{
    TDIDuXmlNodeArray Resultado;
    for (const auto& Filho : FItems) {
        if (Casa(*Filho)) {
            Resultado.push_back(Filho.get());
            if (SoPrimeiro)
                break;
        }
    }
    return Resultado;
}

namespace {

// Só elementos: um comentário ou uma instrução de processamento com o nome do campo (que a
// assinatura não cobre) nunca é lido no lugar dele.
auto PorNome(const QString& Name)
{
    return [&Name](const TDIDuXmlNode& No) {
        return No.NodeType() == TDIDuXmlNodeType::ntElement && No.Name() == Name;
    };
}

auto PorNomeLocal(const QString& Name)
{
    return [&Name](const TDIDuXmlNode& No) {
        return No.NodeType() == TDIDuXmlNodeType::ntElement && No.LocalName() == Name;
    };
}

TDIDuXmlNode* Primeiro(const TDIDuXmlNodeArray& Nos)
{
    return Nos.empty() ? nullptr : Nos.front();
}

} // namespace

TDIDuXmlNode* TDIDuXMLNodeList::Find(const QString& Name) const
{
    return Primeiro(Filtrar(PorNome(Name), true));
}

TDIDuXmlNodeArray TDIDuXMLNodeList::FindAll(const QString& Name) const
{
    return Filtrar(PorNome(Name), false);
}

TDIDuXmlNode* TDIDuXMLNodeList::FindAnyNs(const QString& Name) const
{
    return Primeiro(Filtrar(PorNomeLocal(Name), true));
}

TDIDuXmlNodeArray TDIDuXMLNodeList::FindAllAnyNs(const QString& Name) const
{
    return Filtrar(PorNomeLocal(Name), false);
}
