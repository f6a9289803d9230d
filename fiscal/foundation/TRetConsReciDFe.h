// Retorno da consulta do recibo de um lote (retConsReciNFe), lido como texto.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/TLeitor.h"

#include "platform/util/TDIDuObjectList.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

/// Protocolo de um documento do lote.
struct TProtDFeCollectionItem
{
    QString Id;
    TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taProducao;
    QString verAplic;
    QString chDFe;
    QDateTime dhRecbto;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    /// O elemento do protocolo inteiro, como veio.
    QByteArray XMLprotDFe;
    int cMsg = 0;
    QString xMsg;
};

class TProtDFeCollection : public TDIDuObjectList<TProtDFeCollectionItem>
{
};

/// Lê o retorno da consulta do recibo (o texto em Leitor().Arquivo()). Os protocolos dos
/// documentos só são lidos quando o lote foi processado (cStat 104).
class TRetConsReciDFe
{
public:
    /// AtagGrupoMsg: o sufixo do documento ("NFe").
    explicit TRetConsReciDFe(const QString& AtagGrupoMsg) : FtagGrupoMsg(AtagGrupoMsg) {}

    /// Falso quando o grupo do retorno não existe ou a leitura falha.
    bool LerXML();

    TLeitor& Leitor() { return FLeitor; }
    const QString& versao() const { return Fversao; }
    TpcnTipoAmbiente tpAmb() const { return FtpAmb; }
    const QString& verAplic() const { return FverAplic; }
    const QString& nRec() const { return FnRec; }
    int cStat() const { return FcStat; }
    const QString& xMotivo() const { return FxMotivo; }
    int cUF() const { return FcUF; }
    int cMsg() const { return FcMsg; }
    const QString& xMsg() const { return FxMsg; }
    TProtDFeCollection& ProtDFe() { return FProtDFe; }
    const QString& tagGrupoMsg() const { return FtagGrupoMsg; }

private:
    TLeitor FLeitor;
    QString Fversao;
    TpcnTipoAmbiente FtpAmb = TpcnTipoAmbiente::taProducao;
    QString FverAplic;
    QString FnRec;
    int FcStat = 0;
    QString FxMotivo;
    int FcUF = 0;
    int FcMsg = 0;
    QString FxMsg;
    TProtDFeCollection FProtDFe;
    QString FtagGrupoMsg;
};
