// Retorno da consulta da situação de uma NF-e (retConsSitNFe).
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/TProcDFe.h"
#include "fiscal/foundation/TRetEventoNFe.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

/// Dados do cancelamento de uma NF-e no retorno da situação.
struct TRetCancNFe
{
    QString versao;
    TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
    QDateTime dhRecbto;
    int cStat = 0;
    int cUF = 0;
    QString chNFE;
    QString verAplic;
    QString nProt;
    QString xMotivo;
};

/// Lê o retorno da consulta da situação dado em XmlRetorno: a situação, o protocolo de
/// autorização (protNFe), o cancelamento e um retorno lido para cada evento (procEventoNFe).
class TRetConsSitNFe
{
public:
    /// Versao: a versão do protocolo (protNFe).
    explicit TRetConsSitNFe(const QString& Versao);
    TRetConsSitNFe(const TRetConsSitNFe&) = delete;
    TRetConsSitNFe& operator=(const TRetConsSitNFe&) = delete;

    /// Falso com XmlRetorno vazio ou quando a leitura falha (o que foi lido fica).
    bool LerXml();

    const QString& versao() const { return Fversao; }
    TpcnTipoAmbiente tpAmb() const { return FtpAmb; }
    const QString& verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    const QString& xMotivo() const { return FxMotivo; }
    int cUF() const { return FcUF; }
    const QDateTime& dhRecbto() const { return FdhRecbto; }
    const QString& chNFe() const { return FchNFe; }
    TProcDFe& protNFe() { return FprotNFe; }
    const TRetCancNFe& retCancNFe() const { return FretCancNFe; }
    const QString& nRec() const { return FnRec; }
    /// O elemento protNFe inteiro, como veio.
    const QByteArray& XMLprotNFe() const { return FXMLprotNFe; }
    TRetEventoNFeCollection& procEventoNFe() { return FprocEventoNFe; }
    const QByteArray& XmlRetorno() const { return FXmlRetorno; }
    void SetXmlRetorno(const QByteArray& Valor) { FXmlRetorno = Valor; }

private:
    void LerProtocolo(const TDIDuXmlNode* Raiz);
    void LerCancelamento(const TDIDuXmlNode* Raiz);

    QString Fversao;
    TpcnTipoAmbiente FtpAmb = TpcnTipoAmbiente::taProducao;
    QString FverAplic;
    int FcStat = 0;
    QString FxMotivo;
    int FcUF = 0;
    QDateTime FdhRecbto;
    QString FchNFe;
    TProcDFe FprotNFe;
    TRetCancNFe FretCancNFe;
    QString FnRec;
    QByteArray FXMLprotNFe;
    TRetEventoNFeCollection FprocEventoNFe;
    QByteArray FXmlRetorno;
};
