// Consulta do recibo de um lote, com espera entre as tentativas, e aplicação dos protocolos.
#pragma once

#include "fiscal/services/webservices/TNFeWebService.h"

#include <memory>

class TNotasFiscais;
class TRetConsReciDFe;

/// Consulta o recibo (consReciNFe) enquanto o lote estiver em processamento (105) e aplica
/// cada protocolo do lote processado à sua nota, gravando o nfeProc das autorizadas.
class TNFeRetRecepcao : public TNFeWebService
{
public:
    TNFeRetRecepcao(TDIDuNFe& AOwner, TNotasFiscais& ANotasFiscais);
    ~TNFeRetRecepcao() override;

    QString NomeClasse() const override { return QStringLiteral("TNFeRetRecepcao"); }
    void Clear() override;
    /// Verdadeiro quando ao menos uma nota carregada termina confirmada. As esperas dormem em
    /// fatias curtas avisando o componente (OnStatusChange), para a janela se redesenhar.
    bool Executar() override;

    QString Recibo() const { return GetRecibo(); }
    QString GetRecibo() const { return FRecibo.trimmed(); }
    void SetRecibo(const QString& Valor) { FRecibo = Valor; }
    QString Protocolo() const { return FProtocolo; }
    void SetProtocolo(const QString& Valor) { FProtocolo = Valor; }
    QString ChaveNFe() const { return FChaveNFe; }
    void SetChaveNFe(const QString& Valor) { FChaveNFe = Valor; }
    QString versao() const { return Fversao; }
    TpcnTipoAmbiente TpAmb() const { return FTpAmb; }
    QString verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    int cUF() const { return FcUF; }
    QString xMotivo() const { return FxMotivo; }
    int cMsg() const { return FcMsg; }
    QString xMsg() const { return FxMsg; }
    TRetConsReciDFe& NFeRetorno() { return *FNFeRetorno; }

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    void FinalizarServico() override;
    QString GerarMsgLog() override;
    QString GerarPrefixoArquivo() override;
    /// Zera o que veio da última resposta (não o recibo, o protocolo nem a chave).
    void LimparResultados();

    QString FRecibo;
    QString FProtocolo;
    QString FChaveNFe;
    TNotasFiscais& FNotasFiscais;
    QString Fversao;
    TpcnTipoAmbiente FTpAmb = TpcnTipoAmbiente::taHomologacao;
    QString FverAplic;
    int FcStat = 0;
    int FcUF = 0;
    QString FxMotivo;
    int FcMsg = 0;
    QString FxMsg;
    TpcnVersaoDF FVersaoDF = TpcnVersaoDF::ve400;
    std::unique_ptr<TRetConsReciDFe> FNFeRetorno;

private:
    bool TratamentoRecibo();
};
