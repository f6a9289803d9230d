// Grupo do produto agropecuário: receituários de defensivos e guia de trânsito.
#pragma once

#include "fiscal/foundation/ConversaoReforma.h"
#include "fiscal/nfe/modelo/TColecaoNFe.h"

#include <QString>

struct TdefensivoCollectionItem
{
    QString nReceituario;
    QString CPFRespTec;

    void Assign(const TdefensivoCollectionItem& Origem) { *this = Origem; }
};

class TdefensivoCollection : public TColecaoNFe<TdefensivoCollectionItem>
{
};

struct TguiaTransito
{
    QString UFGuia;
    TtpGuia tpGuia = TtpGuia::tpgNenhum;
    QString serieGuia;
    QString nGuia;

    void Assign(const TguiaTransito& Origem) { *this = Origem; }
};

struct Tagropecuario
{
    TdefensivoCollection defensivo;
    TguiaTransito guiaTransito;

    /// Passa a usar a lista entregue e libera a que tinha.
    void Setdefensivo(std::unique_ptr<TdefensivoCollection> Lista)
    {
        EntregarLista(defensivo, std::move(Lista));
    }
    void Assign(const Tagropecuario& Origem) { *this = Origem; }
};
