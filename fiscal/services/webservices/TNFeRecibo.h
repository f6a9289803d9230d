// Consulta avulsa do recibo de um lote, sem tocar nas notas.
#pragma once

#include "fiscal/services/webservices/TNFeRetRecepcao.h"

/// Uma consulta de recibo (consReciNFe), sem espera nem aplicação dos protocolos; verdadeiro
/// quando o lote foi processado (104).
class TNFeRecibo : public TNFeRetRecepcao
{
public:
    TNFeRecibo(TDIDuNFe& AOwner, TNotasFiscais& ANotasFiscais);

    QString NomeClasse() const override { return QStringLiteral("TNFeRecibo"); }
    void Clear() override;
    bool Executar() override;

protected:
    bool TratarResposta() override;
    void FinalizarServico() override;
    QString GerarMsgLog() override;
    QString GerarPrefixoArquivo() override;
};
