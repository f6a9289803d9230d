// Consulta do status do serviço da autoridade (consStatServ).
#pragma once

#include "fiscal/services/webservices/TNFeWebService.h"

#include <QDateTime>

/// Pergunta se os serviços da autoridade estão em operação (107) e pode ajustar a primeira
/// espera da consulta de recibo ao tempo médio informado.
class TNFeStatusServico : public TNFeWebService
{
public:
    explicit TNFeStatusServico(TDIDuNFe& AOwner);

    QString NomeClasse() const override { return QStringLiteral("TNFeStatusServico"); }
    void Clear() override;

    QString versao() const { return Fversao; }
    TpcnTipoAmbiente tpAmb() const { return FtpAmb; }
    QString verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    QString xMotivo() const { return FxMotivo; }
    int cUF() const { return FcUF; }
    QDateTime dhRecbto() const { return FdhRecbto; }
    int TMed() const { return FTMed; }
    QDateTime dhRetorno() const { return FdhRetorno; }
    QString xObs() const { return FxObs; }

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarMsgErro(const std::exception& E) override;

private:
    bool EhSVRS() const;

    QString Fversao;
    TpcnTipoAmbiente FtpAmb = TpcnTipoAmbiente::taHomologacao;
    QString FverAplic;
    int FcStat = 0;
    QString FxMotivo;
    int FcUF = 0;
    QDateTime FdhRecbto;
    int FTMed = 0;
    QDateTime FdhRetorno;
    QString FxObs;
};
