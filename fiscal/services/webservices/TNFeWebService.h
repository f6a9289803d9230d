// Base dos web services da NF-e/NFC-e sobre a chamada SOAP da base fiscal.
#pragma once

#include "fiscal/foundation/ConversaoServicosNFe.h"
#include "fiscal/foundation/TDFeSSL.h"
#include "fiscal/foundation/TDFeWebService.h"

#include <QByteArray>
#include <QString>

class TConfiguracoesNFe;
class TDIDuNFe;

/// O que todos os serviços da NF-e têm em comum: o estado mostrado pelo componente durante a
/// chamada, o leiaute pelo qual URL e versão saem da tabela de serviços, o cabeçalho SOAP que o
/// leiaute 4.00 dispensa e a restauração das mudanças de cada chamada.
class TNFeWebService : public TDFeWebService
{
public:
    explicit TNFeWebService(TDIDuNFe& AOwner);
    ~TNFeWebService() override;

    QString NomeClasse() const override { return QStringLiteral("TNFeWebService"); }
    void Clear() override;

    TStatusDIDuNFe Status() const { return FPStatus; }
    TLayOut Layout() const { return FPLayout; }

    /// Modelo da chave (posições 21 e 22); fora de 55 e 65, o modelo das configurações.
    TpcnModeloDF ExtrairModeloChaveAcesso(const QString& AChaveNFe);

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    void DefinirDadosIntegrador() override;
    void EnviarDados() override;
    void FinalizarServico() override;
    QString GerarVersaoDadosSoap() override;

    TDIDuNFe& Componente() const { return FPComponente; }
    /// Acha URL, namespace e ação na tabela; VersaoServico fica "0.00".
    void LocalizarServico(TpcnModeloDF Modelo, const QString& Secao, TpcnTipoAmbiente Ambiente,
                          TpcnVersaoDF Versao);
    /// Servico e SoapAction pelos nomes do WSDL nacional (tabela única do serviço).
    void DefinirServicoEActionPadrao(TpcnVersaoDF Versao);
    /// RetWS := conteúdo do primeiro elemento da lista que ocorre na resposta (qualquer
    /// prefixo, sem diferença de caixa), aparado; sem ele, o erro de resposta vazia.
    void LerRetWS(const QStringList& Elementos);

    TSSLType FOldSSLType = TSSLType::LT_all;
    QString FOldHeaderElement;
    TStatusDIDuNFe FPStatus = TStatusDIDuNFe::stIdle;
    TLayOut FPLayout = TLayOut::LayNfeStatusServico;
    TConfiguracoesNFe& FPConfiguracoesNFe;

private:
    TDIDuNFe& FPComponente;
};
