/*
 * Fills the status-service reply fields from XmlRetorno by giving LerRetornoXml a callback that
 * reads the root's versao attribute and its children. LerXml returns whatever LerRetornoXml
 * returns.
 */
#include "fiscal/services/webservices/TRetConsStatServ.h"

#include "fiscal/foundation/TDIDuXmlNode.h"

bool TRetConsStatServ::LerXml()
{
    return LerRetornoXml(XmlRetorno, [this](const TDIDuXmlNode& No) {
        using enum TDIDuTipoCampo;
        versao = LerAtributo(&No, QStringLiteral("versao"));
        bool Ok = false;
        const TDIDuTipoAmbiente Ambiente =
            StrToTDIDuTipoAmbiente(Ok, LerConteudoFilho(&No, QStringLiteral("tpAmb")).toString());
        // tpAmb is overwritten only when the text converts, so a missing or unknown value keeps
        // the previous one, which is homologation on a new object.
        if (Ok)
            tpAmb = Ambiente;
        verAplic = LerConteudoFilho(&No, QStringLiteral("verAplic")).toString();
        cStat = LerConteudoFilho(&No, QStringLiteral("cStat"), tcInt).toInt();
        xMotivo = LerConteudoFilho(&No, QStringLiteral("xMotivo")).toString();
        cUF = LerConteudoFilho(&No, QStringLiteral("cUF"), tcInt).toInt();
        dhRecbto = LerConteudoFilho(&No, QStringLiteral("dhRecbto"), tcDatHor).toDateTime();
        tMed = LerConteudoFilho(&No, QStringLiteral("tMed"), tcInt).toInt();
        dhRetorno = LerConteudoFilho(&No, QStringLiteral("dhRetorno"), tcDatHor).toDateTime();
        xObs = LerConteudoFilho(&No, QStringLiteral("xObs")).toString();
    });
}
