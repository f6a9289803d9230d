// Lista dona dos itens de um grupo repetido da nota, copiável item a item.
#pragma once

#include "fiscal/foundation/TColecaoDona.h"

#include <memory>

/// As listas do modelo da nota (NFref, det, pag, vol...).
template <class T> using TColecaoNFe = TColecaoDona<T>;

/// Troca a lista do grupo pela entregue (que passa a ser do grupo) e libera a anterior;
/// nula deixa a lista vazia.
template <class TLista> void EntregarLista(TLista& Destino, std::unique_ptr<TLista> Lista)
{
    if (Lista)
        Destino = std::move(*Lista);
    else
        Destino.Clear();
}
