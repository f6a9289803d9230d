// Retorno do envio de um lote de documentos (retEnviNFe).
#include "fiscal/foundation/TretEnvDFe.h"

#include "fiscal/foundation/TDIDuXmlNode.h"

// Parsing is handed to LerRetornoXml with a lambda that fills the fields from the root node in
// order, so a failure partway leaves the fields read before it set.
bool TretEnvDFe::LerXml()
{
    return LerRetornoXml(FXmlRetorno, [this](const TDIDuXmlNode& No) {
        using enum TDIDuTipoCampo;
        const TDIDuXmlNode* Raiz = &No;
        // The root's versao attribute, then the simple children tpAmb, cUF, verAplic, cStat and
        // xMotivo, each looked up under any namespace prefix by LerConteudoFilho.
        Fversao = LerAtributo(Raiz, QStringLiteral("versao"));
        bool Ok = false;
        FtpAmb =
            StrToTDIDuTipoAmbiente(Ok, LerConteudoFilho(Raiz, QStringLiteral("tpAmb")).toString());
        FcUF = LerConteudoFilho(Raiz, QStringLiteral("cUF"), tcInt).toInt();
        FverAplic = LerConteudoFilho(Raiz, QStringLiteral("verAplic")).toString();
        FcStat = LerConteudoFilho(Raiz, QStringLiteral("cStat"), tcInt).toInt();
        FxMotivo = LerConteudoFilho(Raiz, QStringLiteral("xMotivo")).toString();
        // infRec is optional: without it FinfRec is not reset and keeps whatever an earlier call
        // on this object stored.
        if (const TDIDuXmlNode* Recibo = Raiz->Childrens().FindAnyNs(QStringLiteral("infRec"))) {
            FinfRec.nRec = LerConteudoFilho(Recibo, QStringLiteral("nRec")).toString();
            FinfRec.dhRecbto =
                LerConteudoFilho(Recibo, QStringLiteral("dhRecbto"), tcDatHor).toDateTime();
            FinfRec.tMed = LerConteudoFilho(Recibo, QStringLiteral("tMed"), tcInt).toInt();
        }
    });
}
