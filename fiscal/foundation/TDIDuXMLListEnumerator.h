// Enumerador comum às listas de nós, atributos e namespaces do modelo XML.
#pragma once

template <class TItem> class TDIDuXMLListaDona;

/// Percorre uma lista do modelo XML do primeiro ao último item. Começa antes do primeiro
/// (índice -1); ao passar do último volta a -1, de modo que a volta seguinte recomeça.
template <class TItem> class TDIDuXMLListEnumerator
{
public:
    explicit TDIDuXMLListEnumerator(const TDIDuXMLListaDona<TItem>* AList) : FList(AList) {}

    bool MoveNext()
    {
        if (FList && FIndex < FList->Count() - 1) {
            ++FIndex;
            return true;
        }
        FIndex = -1;
        return false;
    }

    /// Item da posição atual; nulo antes do primeiro MoveNext.
    TItem* Current() const { return FIndex < 0 ? nullptr : FList->Item(FIndex); }

private:
    int FIndex = -1;
    const TDIDuXMLListaDona<TItem>* FList;
};
