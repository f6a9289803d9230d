// Inutilização de uma faixa de numeração (inutNFe).
#pragma once

#include "fiscal/services/webservices/TNFeWebService.h"

#include <QDateTime>

/// Monta e assina o pedido de inutilização, lê o retInutNFe e, com 102 ou 563, guarda e grava
/// o ProcInutNFe.
class TNFeInutilizacao : public TNFeWebService
{
public:
    explicit TNFeInutilizacao(TDIDuNFe& AOwner);

    QString NomeClasse() const override { return QStringLiteral("TNFeInutilizacao"); }
    void Clear() override;

    // DefinirDadosMsg replaces any value given here with the ID of the request it builds.
    QString ID() const { return FID; }
    void SetID(const QString& Valor) { FID = Valor; }
    QString Protocolo() const { return FProtocolo; }
    void SetProtocolo(const QString& Valor) { FProtocolo = Valor; }
    // 65 selects NFC-e when choosing the service; a number with no known model makes DefinirURL
    // throw.
    int Modelo() const { return FModelo; }
    void SetModelo(int Valor) { FModelo = Valor; }
    int Serie() const { return FSerie; }
    void SetSerie(int Valor) { FSerie = Valor; }
    QString CNPJ() const { return FCNPJ; }
    void SetCNPJ(const QString& Valor) { FCNPJ = Valor; }
    // Year and range numbers are copied into the request unchanged, with no range check in this
    // class.
    int Ano() const { return FAno; }
    void SetAno(int Valor) { FAno = Valor; }
    int NumeroInicial() const { return FNumeroInicial; }
    void SetNumeroInicial(int Valor) { FNumeroInicial = Valor; }
    int NumeroFinal() const { return FNumeroFinal; }
    void SetNumeroFinal(int Valor) { FNumeroFinal = Valor; }
    QString Justificativa() const { return FJustificativa; }
    /// Aparada; vazia ou com menos de 15 caracteres lança a mensagem do motor.
    void SetJustificativa(const QString& Valor);
    QString versao() const { return Fversao; }
    TpcnTipoAmbiente TpAmb() const { return FTpAmb; }
    QString verAplic() const { return FverAplic; }
    // 102 makes TratarResposta return true; 563 also produces XML_ProcInutNFe but returns false.
    int cStat() const { return FcStat; }
    QString xMotivo() const { return FxMotivo; }
    int cUF() const { return FcUF; }
    QDateTime dhRecbto() const { return FdhRecbto; }
    // TratarResposta sets it only for 102 or 563; Clear does not reset it, so an earlier name can
    // remain.
    QString NomeArquivo() const { return FNomeArquivo; }
    void SetNomeArquivo(const QString& Valor) { FNomeArquivo = Valor; }
    // Emptied by Clear and filled only by a 102 or 563 reply.
    QByteArray XML_ProcInutNFe() const { return FXML_ProcInutNFe; }

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarPrefixoArquivo() override;

private:
    // Folder for the ProcInutNFe file, split by CNPJ when the configuration asks for it.
    QString GerarPathInu();

    // Read back from the built request; used for the file name and the log prefix.
    QString FID;
    QString FProtocolo;
    int FModelo = 0;
    int FSerie = 0;
    QString FCNPJ;
    int FAno = 0;
    int FNumeroInicial = 0;
    int FNumeroFinal = 0;
    QString FJustificativa;
    QString Fversao;
    TpcnTipoAmbiente FTpAmb = TpcnTipoAmbiente::taHomologacao;
    QString FverAplic;
    int FcStat = 0;
    QString FxMotivo;
    int FcUF = 0;
    QDateTime FdhRecbto;
    QString FNomeArquivo;
    QByteArray FXML_ProcInutNFe;
};
