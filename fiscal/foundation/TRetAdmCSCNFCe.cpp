// Retorno da administração do código de segurança do contribuinte (CSC) da NFC-e.
#include "fiscal/foundation/TRetAdmCSCNFCe.h"

#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/TDIDuXmlNode.h"

bool TRetAdmCSCNFCe::LerXml()
{
    // LerRetornoXml parses XmlRetorno and passes the root to the lambda. The lambda reads the
    // versao attribute and the root's children tpAmb, indOp, cStat and xMotivo.
    return LerRetornoXml(FXmlRetorno, [this](const TDIDuXmlNode& No) {
        using enum TDIDuTipoCampo;
        const TDIDuXmlNode* Raiz = &No;
        bool Ok = false;
        Fversao = LerAtributo(Raiz, QStringLiteral("versao"));
        FtpAmb =
            StrToTpcnTipoAmbiente(Ok, LerConteudoFilho(Raiz, QStringLiteral("tpAmb")).toString());
        FindOP =
            StrToTpcnIndOperacao(Ok, LerConteudoFilho(Raiz, QStringLiteral("indOp")).toString());
        FcStat = LerConteudoFilho(Raiz, QStringLiteral("cStat"), tcInt).toInt();
        FxMotivo = LerConteudoFilho(Raiz, QStringLiteral("xMotivo")).toString();
        // Emptied first, so repeated reads do not pile up items. Each dadosCsc child of the root
        // adds one idCsc and codigoCsc pair.
        FdadosCsc.Clear();
        for (const TDIDuXmlNode* Dados :
             Raiz->Childrens().FindAllAnyNs(QStringLiteral("dadosCsc"))) {
            TRetdadosCscCollectionItem& Item = FdadosCsc.New();
            Item.idCsc = LerConteudoFilho(Dados, QStringLiteral("idCsc"), tcInt).toInt();
            Item.codigoCsc = LerConteudoFilho(Dados, QStringLiteral("codigoCsc")).toString();
        }
    });
}
