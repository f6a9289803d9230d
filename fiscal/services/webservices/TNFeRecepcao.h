// Envio de um lote de notas para autorização (enviNFe), síncrono ou com recibo.
#pragma once

#include "fiscal/services/webservices/TNFeWebService.h"

#include <QDateTime>

#include <memory>

class TNotasFiscais;
class TRetConsSitNFe;
class TretEnvDFe;

/// Envia as notas carregadas no componente num lote; a autoridade responde com os protocolos
/// (processamento síncrono) ou com um recibo (103) a consultar depois.
class TNFeRecepcao : public TNFeWebService
{
public:
    // Only a reference to the note collection is kept, so the collection must outlive this object.
    TNFeRecepcao(TDIDuNFe& AOwner, TNotasFiscais& ANotasFiscais);
    ~TNFeRecepcao() override;

    QString NomeClasse() const override { return QStringLiteral("TNFeRecepcao"); }
    void Clear() override;

    // Lote and Recibo are trimmed on read. FRecibo is cleared when the message is built and filled
    // only from a receipt answer.
    QString Lote() const { return FLote.trimmed(); }
    void SetLote(const QString& Valor) { FLote = Valor; }
    QString Recibo() const { return FRecibo.trimmed(); }
    QString versao() const { return Fversao; }
    TpcnTipoAmbiente TpAmb() const { return FTpAmb; }
    QString verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    int cUF() const { return FcUF; }
    QString xMotivo() const { return FxMotivo; }
    QDateTime dhRecbto() const { return FdhRecbto; }
    int TMed() const { return FTMed; }
    // Filled only when a synchronous answer marks the note as processed.
    QString Protocolo() const { return FProtocolo; }
    bool Sincrono() const { return FSincrono; }
    // NFC-e ignores a false value, because InicializarServico forces FSincrono to true.
    void SetSincrono(bool Valor) { FSincrono = Valor; }
    bool Zipado() const { return FZipado; }
    // When set, the lot is sent gzip-compressed and base64-encoded under the zipped action.
    void SetZipado(bool Valor) { FZipado = Valor; }

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarPrefixoArquivo() override;

private:
    // Shared by TratarResposta and GerarMsgLog so that both read the answer the same way.
    bool LeituraAssincrona() const;

    QString FLote;
    QString FRecibo;
    TNotasFiscais& FNotasFiscais;
    QString Fversao;
    TpcnTipoAmbiente FTpAmb = TpcnTipoAmbiente::taHomologacao;
    QString FverAplic;
    int FcStat = 0;
    int FcUF = 0;
    QString FxMotivo;
    QDateTime FdhRecbto;
    int FTMed = 0;
    QString FProtocolo;
    bool FSincrono = false;
    bool FZipado = false;
    // Replaced in InicializarServico by the first note's layout version.
    TpcnVersaoDF FVersaoDF = TpcnVersaoDF::ve400;
    // Rebuilt for each synchronous answer; GerarMsgLog reads the access key from it.
    std::unique_ptr<TRetConsSitNFe> FNFeRetornoSincrono;
    std::unique_ptr<TretEnvDFe> FNFeRetorno;
};
