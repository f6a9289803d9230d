// Envio de um XML dado, sem alteração, a uma URL dada.
#pragma once

#include "fiscal/services/webservices/TNFeWebService.h"

/// Manda XMLEnvio a URLEnvio com a ação SoapActionEnvio; o namespace do corpo é o texto da
/// ação antes da última "/". Verdadeiro sempre que chega um corpo de resposta.
class TNFeEnvioWebService : public TNFeWebService
{
public:
    explicit TNFeEnvioWebService(TDIDuNFe& AOwner);

    QString NomeClasse() const override { return QStringLiteral("TNFeEnvioWebService"); }
    void Clear() override;

    QByteArray XMLEnvio() const { return FXMLEnvio; }
    void SetXMLEnvio(const QByteArray& Valor) { FXMLEnvio = Valor; }
    QString URLEnvio() const { return FPURLEnvio; }
    void SetURLEnvio(const QString& Valor) { FPURLEnvio = Valor; }
    QString Versao() const { return FVersao; }
    QString SoapActionEnvio() const { return FSoapActionEnvio; }
    void SetSoapActionEnvio(const QString& Valor) { FSoapActionEnvio = Valor; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgErro(const std::exception& E) override;
    QString GerarVersaoDadosSoap() override;

private:
    QByteArray FXMLEnvio;
    QString FPURLEnvio;
    QString FVersao;
    QString FSoapActionEnvio;
};
