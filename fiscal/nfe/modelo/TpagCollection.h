// Pagamentos da nota e o troco.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/ConversaoNFe.h"
#include "fiscal/foundation/ConversaoTabela.h"
#include "fiscal/nfe/modelo/TColecaoNFe.h"

#include "platform/util/Currency.h"

#include <QDateTime>
#include <QString>

/// Um pagamento. tBand começa em 255, "nenhuma bandeira" (código vazio).
struct TpagCollectionItem
{
    TpcnIndicadorPagamento indPag = TpcnIndicadorPagamento::ipNenhum;
    TpcnFormaPagamento tPag = TpcnFormaPagamento::fpDinheiro;
    QString xPag;
    Currency vPag;
    TtpIntegra tpIntegra = TtpIntegra::tiNaoInformado;
    QString CNPJ;
    TpcnBandeiraCartao tBand = static_cast<TpcnBandeiraCartao>(OrdinalNenhum);
    QString cAut;
    QDateTime dPag;
    QString CNPJPag;
    QString UFPag;
    QString CNPJReceb;
    QString idTermPag;

    void Assign(const TpagCollectionItem& Origem) { *this = Origem; }
};

/// A lista dos pagamentos e o troco; a cópia leva os dois.
class TpagCollection : public TColecaoNFe<TpagCollectionItem>
{
public:
    Currency vTroco;

    void Assign(const TpagCollection& Origem) { *this = Origem; }
};
