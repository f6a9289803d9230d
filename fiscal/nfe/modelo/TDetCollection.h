// Itens da nota (det): produto, tributos e as observações do item.
#pragma once

#include "fiscal/nfe/modelo/TColecaoNFe.h"
#include "fiscal/nfe/modelo/TImposto.h"
#include "fiscal/nfe/modelo/TProd.h"

#include "platform/util/Currency.h"

#include <QString>

/// Observação do item para o contribuinte ou para o fisco.
struct TobsItem
{
    QString xCampo;
    QString xTexto;

    void Assign(const TobsItem& Origem) { *this = Origem; }
};

/// Documento fiscal referenciado pelo item.
struct TDFeReferenciado
{
    QString chaveAcesso;
    int nItem = 0;

    void Assign(const TDFeReferenciado& Origem) { *this = Origem; }
};

/// Um item da nota; o número do item (nItem) é Prod.nItem.
struct TDetCollectionItem
{
    TProd Prod;
    TImposto Imposto;
    Currency pDevol;
    Currency vIPIDevol;
    QString infAdProd;
    TobsItem obsCont;
    TobsItem obsFisco;
    Currency vItem;
    TDFeReferenciado DFeReferenciado;

    void Assign(const TDetCollectionItem& Origem) { *this = Origem; }
};

class TDetCollection : public TColecaoNFe<TDetCollectionItem>
{
};
