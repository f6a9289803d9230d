// Cobrança: fatura e duplicatas.
#pragma once

#include "fiscal/nfe/modelo/TColecaoNFe.h"

#include "platform/util/Currency.h"

#include <QDateTime>
#include <QString>

// vOrig, vDesc and vLiq are stored as given; nothing here derives vLiq from the other two.
struct TFat
{
    QString nFat;
    Currency vOrig;
    Currency vDesc;
    Currency vLiq;

    void Assign(const TFat& Origem) { *this = Origem; }
};

struct TDupCollectionItem
{
    QString nDup;
    QDateTime dVenc;
    Currency vDup;

    void Assign(const TDupCollectionItem& Origem) { *this = Origem; }
};

class TDupCollection : public TColecaoNFe<TDupCollectionItem>
{
};

// Assign is member-wise assignment, so Fat and the Dup list are both replaced by the source's
// values.
struct TCobr
{
    TFat Fat;
    TDupCollection Dup;

    void Assign(const TCobr& Origem) { *this = Origem; }
};
