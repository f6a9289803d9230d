// Envio do lote de eventos da NF-e (envEvento) e registro das respostas.
#pragma once

#include "fiscal/services/webservices/TNFeWebService.h"

#include "fiscal/foundation/ConversaoGeral.h"

#include <memory>

class TEventoNFe;
class TRetEventoNFe;

/// Copia os eventos do lote do componente num lote novo, escreve o envEvento, assina cada
/// evento, valida a mensagem e os detalhes de cada evento pelo schema do seu tipo, encaminha
/// pelo tipo do primeiro evento (UF da chave, SVC, AN ou SVRS), lê o retEnvEvento, põe em cada
/// evento a resposta que casa com a sua chave, tipo e sequência e grava os registrados como
/// procEventoNFe. Executar: verdadeiro com o lote processado (128).
class TNFeEnvEvento : public TNFeWebService
{
public:
    TNFeEnvEvento(TDIDuNFe& AOwner, TEventoNFe& AEvento);
    ~TNFeEnvEvento() override;

    QString NomeClasse() const override { return QStringLiteral("TNFeEnvEvento"); }
    void Clear() override;

    qint64 idLote() const { return FidLote; }
    void SetidLote(qint64 Valor) { FidLote = Valor; }
    int cStat() const { return FcStat; }
    const QString& xMotivo() const { return FxMotivo; }
    TpcnTipoAmbiente TpAmb() const { return FTpAmb; }
    TRetEventoNFe& EventoRetorno() { return *FEventoRetorno; }
    /// A pasta dos eventos do tipo do primeiro evento para o CNPJ e a IE, sem data.
    QString GerarPathEvento(const QString& CNPJ = {}, const QString& IE = {});

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarPrefixoArquivo() override;

private:
    /// Valida o detEvento de cada evento do XML sem assinatura pelo schema do seu tipo.
    void ValidarDetalhes(const QByteArray& XmlEnvio);
    /// O procEventoNFe do evento da posição Indice de DadosMsg com a resposta da posição
    /// IndiceRetorno de RetWS.
    QByteArray MontarProcEvento(int Indice, int IndiceRetorno);

    qint64 FidLote = 0;
    TEventoNFe& FEvento;
    int FcStat = 0;
    QString FxMotivo;
    TpcnTipoAmbiente FTpAmb = TpcnTipoAmbiente::taProducao;
    QString FCNPJ;
    QString FIE;
    std::unique_ptr<TRetEventoNFe> FEventoRetorno;
};
