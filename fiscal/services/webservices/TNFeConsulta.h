// Consulta da situação de uma NF-e pela chave de acesso (consSitNFe).
#pragma once

#include "fiscal/services/webservices/TNFeWebService.h"

#include <QDateTime>

#include <memory>

class TNotasFiscais;
class TProcNFe;
class TRetConsSitNFe;
class TRetEventoNFeCollection;
struct TRetCancNFe;

/// Pergunta a situação de uma nota: protocolo de autorização, cancelamento e eventos. Atualiza
/// a nota carregada da mesma chave (nfeProc) e pode gravar a nota com eventos (NFeDFe) e cada
/// evento (procEventoNFe).
class TNFeConsulta : public TNFeWebService
{
public:
    TNFeConsulta(TDIDuNFe& AOwner, TNotasFiscais& ANotasFiscais);
    ~TNFeConsulta() override;

    QString NomeClasse() const override { return QStringLiteral("TNFeConsulta"); }
    void Clear() override;

    QString NFeChave() const { return FNFeChave; }
    /// Lança EDIDuNFeException "Chave "..." inválida." quando os dígitos não formam uma chave.
    void SetNFeChave(const QString& Valor);
    bool ExtrairEventos() const { return FExtrairEventos; }
    void SetExtrairEventos(bool Valor) { FExtrairEventos = Valor; }
    QString Protocolo() const { return FProtocolo; }
    QDateTime DhRecbto() const { return FDhRecbto; }
    QString XMotivo() const { return FXMotivo; }
    QString versao() const { return Fversao; }
    TpcnTipoAmbiente TpAmb() const { return FTpAmb; }
    QString verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    int cUF() const { return FcUF; }
    QByteArray RetNFeDFe() const { return FRetNFeDFe; }
    TProcNFe& protNFe() { return *FprotNFe; }
    const TRetCancNFe& retCancNFe() const { return *FretCancNFe; }
    /// Os eventos do último retorno (procEventoNFe), em ordem.
    TRetEventoNFeCollection& procEventoNFe();

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    QString GerarUFSoap() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarPrefixoArquivo() override;

private:
    void SalvarEventos(QByteArray Eventos);

    TDIDuNFe& FOwner;
    QString FNFeChave;
    bool FExtrairEventos = false;
    TNotasFiscais& FNotasFiscais;
    QString FProtocolo;
    QDateTime FDhRecbto;
    QString FXMotivo;
    QString Fversao;
    TpcnTipoAmbiente FTpAmb = TpcnTipoAmbiente::taHomologacao;
    QString FverAplic;
    int FcStat = 0;
    int FcUF = 0;
    QByteArray FRetNFeDFe;
    std::unique_ptr<TProcNFe> FprotNFe;
    std::unique_ptr<TRetCancNFe> FretCancNFe;
    /// Leitor do último retorno: guarda os eventos (procEventoNFe).
    std::unique_ptr<TRetConsSitNFe> FRetorno;
};
