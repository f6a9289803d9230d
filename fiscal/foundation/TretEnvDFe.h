// Retorno do envio de um lote de documentos (retEnviNFe).
#pragma once

#include "fiscal/foundation/DIDuXmlBase.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

/// Recibo do lote: número, data e hora do recebimento e tempo médio de resposta.
struct TInfRec
{
    QString nRec;
    QDateTime dhRecbto;
    int tMed = 0;
};

/// Lê o retorno do envio de um lote (retEnviNFe) dado em XmlRetorno.
class TretEnvDFe
{
public:
    /// Falso com XmlRetorno vazio ou quando a leitura falha (o que foi lido fica).
    bool LerXml();

    const QString& versao() const { return Fversao; }
    TDIDuTipoAmbiente tpAmb() const { return FtpAmb; }
    int cStat() const { return FcStat; }
    int cUF() const { return FcUF; }
    const QString& verAplic() const { return FverAplic; }
    const QString& xMotivo() const { return FxMotivo; }
    const TInfRec& infRec() const { return FinfRec; }
    const QByteArray& XmlRetorno() const { return FXmlRetorno; }
    void SetXmlRetorno(const QByteArray& Valor) { FXmlRetorno = Valor; }

private:
    QString Fversao;
    TDIDuTipoAmbiente FtpAmb = TDIDuTipoAmbiente::taProducao;
    int FcStat = 0;
    int FcUF = 0;
    QString FverAplic;
    QString FxMotivo;
    TInfRec FinfRec;
    QByteArray FXmlRetorno;
};
