/*
 * Reads an inutilization reply into the TRetInutNFe fields. It takes the root's versao, then finds
 * infInut under a retInutNFe child of the root or, if there is none, directly under the root, so
 * both a bare reply and a ProcInutNFe wrapper are read the same way.
 */
#include "fiscal/services/webservices/TRetInutNFe.h"

#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/TDIDuXmlNode.h"

bool TRetInutNFe::LerXml()
{
    return LerRetornoXml(XmlRetorno, [this](const TDIDuXmlNode& Raiz) {
        using enum TDIDuTipoCampo;
        versao = LerAtributo(&Raiz, QStringLiteral("versao"));
        const TDIDuXmlNode* Ret = Raiz.Childrens().FindAnyNs(QStringLiteral("retInutNFe"));
        const TDIDuXmlNode* Inf =
            (Ret ? Ret : &Raiz)->Childrens().FindAnyNs(QStringLiteral("infInut"));
        // Texto and Inteiro capture Inf, so each field below is one call by local name under
        // infInut, read as text or as an integer.
        const auto Texto = [Inf](const char* Nome) {
            return LerConteudoFilho(Inf, QLatin1String(Nome)).toString();
        };
        const auto Inteiro = [Inf](const char* Nome) {
            return LerConteudoFilho(Inf, QLatin1String(Nome), tcInt).toInt();
        };
        Id = LerAtributo(Inf, QStringLiteral("Id"));
        bool Ok = false;
        const TpcnTipoAmbiente Ambiente = StrToTpcnTipoAmbiente(Ok, Texto("tpAmb"));
        // As in the status reply, tpAmb keeps its prior value when the text does not convert.
        if (Ok)
            tpAmb = Ambiente;
        verAplic = Texto("verAplic");
        cStat = Inteiro("cStat");
        xMotivo = Texto("xMotivo");
        cUF = Inteiro("cUF");
        ano = Inteiro("ano");
        CNPJ = LerCNPJCPF(Inf);
        Modelo = Inteiro("mod");
        Serie = Inteiro("serie");
        nNFIni = Inteiro("nNFIni");
        nNFFin = Inteiro("nNFFin");
        dhRecbto = LerConteudoFilho(Inf, QStringLiteral("dhRecbto"), tcDatHor).toDateTime();
        nProt = Texto("nProt");
        xJust = Texto("xJust");
    });
}
