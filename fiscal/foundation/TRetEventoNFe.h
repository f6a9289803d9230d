// Retorno de eventos da NF-e: o lote de eventos respondido ou um evento processado.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/TInfEvento.h"
#include "fiscal/foundation/TSignature.h"

#include "platform/util/TDIDuObjectList.h"

#include <QByteArray>
#include <QString>

class TDIDuXmlNode;

/// Lê o XML que envolve os eventos da NF-e (retEnvEvento, procEventoNFe, envEvento ou evento)
/// dado em XmlRetorno: o nível da raiz, uma resposta por retEvento, o evento (quando o XML traz
/// um) e a assinatura da raiz.
class TRetEventoNFe
{
public:
    TRetEventoNFe() = default;
    TRetEventoNFe(const TRetEventoNFe&) = delete;
    TRetEventoNFe& operator=(const TRetEventoNFe&) = delete;

    /// Falso com XmlRetorno vazio, com XML malformado ou com procEventoNFe/envEvento sem
    /// evento (o que foi lido fica); verdadeiro também quando a raiz não é conhecida.
    bool LerXml();

    qint64 idLote() const { return FidLote; }
    const QString& versao() const { return Fversao; }
    TpcnTipoAmbiente tpAmb() const { return FtpAmb; }
    const QString& verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    int cOrgao() const { return FcOrgao; }
    const QString& xMotivo() const { return FxMotivo; }
    TSignature& signature() { return Fsignature; }
    /// Uma resposta por retEvento com infEvento, na ordem do documento.
    TRetInfEventoCollection& retEvento() { return FretEvento; }
    /// O evento de um procEventoNFe, envEvento (o primeiro) ou evento.
    TInfEvento& InfEvento() { return FInfEvento; }
    /// Guardado para quem chama; a leitura não o preenche.
    const QByteArray& XML() const { return FXML; }
    void SetXML(const QByteArray& Valor) { FXML = Valor; }
    const QByteArray& XmlRetorno() const { return FXmlRetorno; }
    void SetXmlRetorno(const QByteArray& Valor) { FXmlRetorno = Valor; }

private:
    void LerRetEnvEvento(const TDIDuXmlNode* Raiz);
    void LerRetInfEvento(const TDIDuXmlNode* Inf);
    void LerInfEvento(const TDIDuXmlNode* Inf);
    void LerDetEvento(const TDIDuXmlNode* Det);

    qint64 FidLote = 0;
    QString Fversao;
    TpcnTipoAmbiente FtpAmb = TpcnTipoAmbiente::taProducao;
    QString FverAplic;
    int FcStat = 0;
    int FcOrgao = 0;
    QString FxMotivo;
    TSignature Fsignature;
    TRetInfEventoCollection FretEvento;
    TInfEvento FInfEvento;
    QByteArray FXML;
    QByteArray FXmlRetorno;
};

/// Um evento da consulta da situação, com o seu retorno lido.
class TRetEventoNFeCollectionItem
{
public:
    TRetEventoNFe& RetEventoNFe() { return FRetEventoNFe; }

private:
    TRetEventoNFe FRetEventoNFe;
};

class TRetEventoNFeCollection : public TDIDuObjectList<TRetEventoNFeCollectionItem>
{
};
