// Retorno da administração do código de segurança do contribuinte (CSC) da NFC-e.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/ConversaoServicosNFe.h"

#include "platform/util/TDIDuObjectList.h"

#include <QByteArray>
#include <QString>

/// Um CSC do contribuinte: identificador e código.
struct TRetdadosCscCollectionItem
{
    int idCsc = 0;
    QString codigoCsc;
};

class TRetdadosCscCollection : public TDIDuObjectList<TRetdadosCscCollectionItem>
{
};

/// Lê o retorno da administração do CSC dado em XmlRetorno.
class TRetAdmCSCNFCe
{
public:
    /// Falso com XmlRetorno vazio ou quando a leitura falha (o que foi lido fica).
    bool LerXml();

    const QString& versao() const { return Fversao; }
    TpcnTipoAmbiente tpAmb() const { return FtpAmb; }
    TpcnIndOperacao indOp() const { return FindOP; }
    int cStat() const { return FcStat; }
    const QString& xMotivo() const { return FxMotivo; }
    TRetdadosCscCollection& dadosCsc() { return FdadosCsc; }
    const QByteArray& XmlRetorno() const { return FXmlRetorno; }
    void SetXmlRetorno(const QByteArray& Valor) { FXmlRetorno = Valor; }

private:
    QString Fversao;
    TpcnTipoAmbiente FtpAmb = TpcnTipoAmbiente::taProducao;
    TpcnIndOperacao FindOP = TpcnIndOperacao::ioConsultaCSC;
    int FcStat = 0;
    QString FxMotivo;
    TRetdadosCscCollection FdadosCsc;
    QByteArray FXmlRetorno;
};
