// Lista dona dos itens de um grupo repetido da nota, copiável item a item.
#pragma once

#include "platform/util/TDIDuObjectList.h"

#include <memory>

/// Base das listas do modelo da nota (NFref, det, pag, vol...): dona dos itens, e a cópia
/// (construtor, atribuição ou Assign) cria itens novos com os valores da origem, sem
/// compartilhar nenhum objeto com ela.
template <class T> class TColecaoNFe : public TDIDuObjectList<T>
{
public:
    TColecaoNFe() = default;
    TColecaoNFe(const TColecaoNFe& Origem) : TDIDuObjectList<T>() { this->Assign(Origem); }
    TColecaoNFe& operator=(const TColecaoNFe& Origem)
    {
        this->Assign(Origem);
        return *this;
    }
    TColecaoNFe(TColecaoNFe&&) noexcept = default;
    TColecaoNFe& operator=(TColecaoNFe&&) noexcept = default;

    using TDIDuObjectList<T>::Add;
    /// O mesmo que New: cria um item no fim e o devolve.
    T& Add() { return this->New(); }
    T& GetItem(int Indice) { return this->Items(Indice); }
    const T& GetItem(int Indice) const { return this->Items(Indice); }
    /// Põe Valor no índice, liberando o item que estava lá.
    void SetItem(int Indice, std::unique_ptr<T> Valor)
    {
        TDIDuObjectList<T>::SetItem(Indice, std::move(Valor));
    }
};

/// Troca a lista do grupo pela entregue (que passa a ser do grupo) e libera a anterior;
/// nula deixa a lista vazia.
template <class TLista> void EntregarLista(TLista& Destino, std::unique_ptr<TLista> Lista)
{
    if (Lista)
        Destino = std::move(*Lista);
    else
        Destino.Clear();
}
