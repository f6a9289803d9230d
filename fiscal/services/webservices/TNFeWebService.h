// Base dos web services da NF-e/NFC-e sobre a chamada SOAP da base fiscal.
#pragma once

#include "fiscal/foundation/ConversaoServicosNFe.h"
#include "fiscal/foundation/TDFeSSL.h"
#include "fiscal/foundation/TDFeWebService.h"

#include <QByteArray>
#include <QString>

class TConfiguracoesNFe;
class TDIDuNFe;
class TNotasFiscais;

/// A sigla da UF nos resumos do log: 90 e 91 (ambiente nacional) dão "DF", código fora da
/// tabela dá texto vazio.
QString SiglaUFDoLog(int cUF);

/// Conteúdo (sem as marcas) do primeiro elemento com o nome dado, com qualquer prefixo e sem
/// diferença de caixa; vazio quando não há.
QByteArray ConteudoDoElemento(const QByteArray& Texto, const QString& Nome);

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
    /// A Bahia (29) no leiaute 3.10, NF-e em emissão normal, usa nomes antigos do seu WSDL.
    bool EhBahia310(int cUF, TpcnModeloDF Modelo) const;
    /// "SVC-AN" ou "SVC-RS" nessas contingências, senão a UF dada.
    QString SecaoDaUF(const QString& UF) const;
    /// Servico e SoapAction pelos nomes do WSDL nacional (tabela única do serviço).
    void DefinirServicoEActionPadrao(TpcnVersaoDF Versao);
    /// Os três serviços do lote: a versão é a da primeira nota (sem notas, a das
    /// configurações) e o cabeçalho SOAP só vai antes do leiaute 4.00.
    void InicializarServicoDoLote(TNotasFiscais& Notas, TpcnVersaoDF& Versao);
    /// Modelo e UF da primeira nota (sem notas, os das configurações); leiaute de autorização
    /// ou de recepção conforme EhAutorizacao. ConferirAmbiente recusa nota de outro tpAmb.
    void LocalizarServicoDoLote(TNotasFiscais& Notas, TpcnVersaoDF Versao, TLayOut Autorizacao,
                                TLayOut Recepcao, bool ConferirAmbiente, int& cUF);
    /// O consReciNFe do recibo.
    QByteArray GerarConsReciNFe(const QString& Recibo, TpcnTipoAmbiente Ambiente);
    /// Espera Ms milissegundos em fatias curtas, avisando o componente (OnStatusChange) a cada
    /// fatia para a janela continuar se redesenhando.
    void AguardarEmFatias(int Ms);
    /// Decodifica as entidades de RetWS (o retorno do recibo e da distribuição).
    void DecodificarRetWS();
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
