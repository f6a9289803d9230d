// Base das listas do modelo XML: guarda os invólucros de um nó, em ordem, e é dona deles.
#pragma once

#include "fiscal/foundation/EDIDuXmlException.h"
#include "fiscal/foundation/TDIDuXMLListEnumerator.h"

#include <algorithm>
#include <memory>
#include <vector>

class TDIDuXmlNode;

/// Itens de um nó (filhos, atributos ou declarações de namespace), na ordem em que entraram.
/// Destruir um item o tira também da árvore da biblioteca.
template <class TItem> class TDIDuXMLListaDona
{
public:
    explicit TDIDuXMLListaDona(TDIDuXmlNode* AParent) : FParent(AParent) {}
    TDIDuXMLListaDona(const TDIDuXMLListaDona&) = delete;
    TDIDuXMLListaDona& operator=(const TDIDuXMLListaDona&) = delete;

    TDIDuXmlNode* Parent() const { return FParent; }
    int Count() const { return int(FItems.size()); }
    /// Item da posição (a partir de 0); nulo fora da lista.
    TItem* Item(int Index) const
    {
        return Index >= 0 && Index < Count() ? FItems[size_t(Index)].get() : nullptr;
    }
    /// Tira da lista e destrói. Lança "Item não se encontra na lista."
    void Remove(TItem* AItem)
    {
        auto It = std::find_if(FItems.begin(), FItems.end(),
                               [AItem](const auto& Atual) { return Atual.get() == AItem; });
        if (It == FItems.end())
            throw EDIDuXmlException(QStringLiteral("Item não se encontra na lista."));
        FItems.erase(It);
    }
    TDIDuXMLListEnumerator<TItem> GetEnumerator() const
    {
        return TDIDuXMLListEnumerator<TItem>(this);
    }

    /// Percurso com for de intervalo.
    class TIterador
    {
    public:
        using TBase = typename std::vector<std::unique_ptr<TItem>>::const_iterator;
        explicit TIterador(TBase It) : FIt(It) {}
        TItem* operator*() const { return FIt->get(); }
        TIterador& operator++()
        {
            ++FIt;
            return *this;
        }
        bool operator!=(const TIterador& O) const { return FIt != O.FIt; }

    private:
        TBase FIt;
    };
    TIterador begin() const { return TIterador(FItems.cbegin()); }
    TIterador end() const { return TIterador(FItems.cend()); }

protected:
    TItem* Incluir(std::unique_ptr<TItem> AItem)
    {
        FItems.push_back(std::move(AItem));
        return FItems.back().get();
    }
    void Clear() { FItems.clear(); }

    TDIDuXmlNode* FParent;
    std::vector<std::unique_ptr<TItem>> FItems;
};
