// Consulta avulsa do recibo de um lote, sem tocar nas notas.
#pragma once

#include "fiscal/services/webservices/TNFeWebService.h"

#include <memory>

class TNotasFiscais;
class TRetConsReciDFe;

/// Uma consulta de recibo (consReciNFe); verdadeiro quando o lote foi processado (104).
class TNFeRecibo : public TNFeWebService
{
public:
    TNFeRecibo(TDIDuNFe& AOwner, TNotasFiscais& ANotasFiscais);
    ~TNFeRecibo() override;

    QString NomeClasse() const override { return QStringLiteral("TNFeRecibo"); }
    void Clear() override;

    QString Recibo() const { return FRecibo; }
    void SetRecibo(const QString& Valor) { FRecibo = Valor; }
    QString versao() const { return Fversao; }
    TpcnTipoAmbiente TpAmb() const { return FTpAmb; }
    QString verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    QString xMotivo() const { return FxMotivo; }
    int cUF() const { return FcUF; }
    QString xMsg() const { return FxMsg; }
    int cMsg() const { return FcMsg; }
    TRetConsReciDFe& NFeRetorno() { return *FNFeRetorno; }

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;

private:
    TNotasFiscais& FNotasFiscais;
    QString FRecibo;
    QString Fversao;
    TpcnTipoAmbiente FTpAmb = TpcnTipoAmbiente::taHomologacao;
    QString FverAplic;
    int FcStat = 0;
    QString FxMotivo;
    int FcUF = 0;
    QString FxMsg;
    int FcMsg = 0;
    TpcnVersaoDF FVersaoDF = TpcnVersaoDF::ve400;
    std::unique_ptr<TRetConsReciDFe> FNFeRetorno;
};
