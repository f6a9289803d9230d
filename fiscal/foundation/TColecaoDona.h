// Lista dona dos itens de um grupo repetido do modelo fiscal, copiável item a item.
#pragma once

#include "platform/util/TDIDuObjectList.h"

#include <memory>

/// Base das listas do modelo da nota e do evento (det, pag, itemPedido, detPag...): dona dos
/// itens, e a cópia (construtor, atribuição ou Assign) cria itens novos com os valores da
/// origem, sem compartilhar nenhum objeto com ela.
template <class T> class TColecaoDona : public TDIDuObjectList<T>
{
public:
    TColecaoDona() = default;
    TColecaoDona(const TColecaoDona& Origem) : TDIDuObjectList<T>() { this->Assign(Origem); }
    TColecaoDona& operator=(const TColecaoDona& Origem)
    {
        this->Assign(Origem);
        return *this;
    }
    TColecaoDona(TColecaoDona&&) noexcept = default;
    TColecaoDona& operator=(TColecaoDona&&) noexcept = default;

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
