// Retorno da consulta da situação de uma NF-e (retConsSitNFe).
#include "fiscal/foundation/TRetConsSitNFe.h"

#include "fiscal/foundation/ConstantesNFe.h"
#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/TDIDuXmlNode.h"

// The protocol reader is built with the given version, the NFe namespace attribute and the names
// "nfeProc" and "NFe"; LerProtocolo later fills it through its setters.
TRetConsSitNFe::TRetConsSitNFe(const QString& Versao)
    : FprotNFe(Versao, QStringLiteral("xmlns=\"%1\"").arg(NamespaceNFe), QStringLiteral("nfeProc"),
               QStringLiteral("NFe"))
{
}

bool TRetConsSitNFe::LerXml()
{
    // LerRetornoXml works on FXmlRetorno and passes the parsed node to the lambda, which reads it
    // as the retConsSitNFe root; its result is what LerXml returns.
    return LerRetornoXml(FXmlRetorno, [this](const TDIDuXmlNode& No) {
        using enum TDIDuTipoCampo;
        const TDIDuXmlNode* Raiz = &No;
        bool Ok = false;
        Fversao = LerAtributo(Raiz, QStringLiteral("versao"));
        FverAplic = LerConteudoFilho(Raiz, QStringLiteral("verAplic")).toString();
        FtpAmb =
            StrToTpcnTipoAmbiente(Ok, LerConteudoFilho(Raiz, QStringLiteral("tpAmb")).toString());
        FcUF = LerConteudoFilho(Raiz, QStringLiteral("cUF"), tcInt).toInt();
        FnRec = LerConteudoFilho(Raiz, QStringLiteral("nRec")).toString();
        // cStat must be read before LerProtocolo and LerCancelamento are called, because both use
        // FcStat to decide whether to read anything.
        FcStat = LerConteudoFilho(Raiz, QStringLiteral("cStat"), tcInt).toInt();
        FxMotivo = LerConteudoFilho(Raiz, QStringLiteral("xMotivo")).toString();
        FdhRecbto = LerConteudoFilho(Raiz, QStringLiteral("dhRecbto"), tcDatHor).toDateTime();
        FchNFe = LerConteudoFilho(Raiz, QStringLiteral("chNFe")).toString();
        LerProtocolo(Raiz);
        LerCancelamento(Raiz);

        // The event list is emptied first so that a repeated read does not add to the events of an
        // earlier answer; each procEventoNFe found in any namespace then gets its own entry.
        FprocEventoNFe.Clear();
        for (TDIDuXmlNode* Evento :
             Raiz->Childrens().FindAllAnyNs(QStringLiteral("procEventoNFe"))) {
            TRetEventoNFe& Retorno = FprocEventoNFe.New().RetEventoNFe();
            // The event's whole element becomes both its XmlRetorno and its XML, and
            // TRetEventoNFe::LerXml then reads it through its procEventoNFe branch.
            Retorno.SetXmlRetorno(Evento->OuterXml());
            Retorno.SetXML(Retorno.XmlRetorno());
            Retorno.LerXml();
        }
    });
}

void TRetConsSitNFe::LerProtocolo(const TDIDuXmlNode* Raiz)
{
    // The protocol is read only when the situation code is in this list and a protNFe child
    // exists; otherwise FprotNFe and FXMLprotNFe keep what they held.
    static const QList<int> ComProtocolo = {100, 101, 104, 150, 151, 155};
    const TDIDuXmlNode* Prot = Raiz->Childrens().FindAnyNs(QStringLiteral("protNFe"));
    if (!ComProtocolo.contains(FcStat) || !Prot)
        return;
    using enum TDIDuTipoCampo;
    FXMLprotNFe = Prot->OuterXml();
    const TDIDuXmlNode* Inf = Prot->Childrens().FindAnyNs(QStringLiteral("infProt"));
    bool Ok = false;
    FprotNFe.SettpAmb(
        StrToTDIDuTipoAmbiente(Ok, LerConteudoFilho(Inf, QStringLiteral("tpAmb")).toString()));
    FprotNFe.SetverAplic(LerConteudoFilho(Inf, QStringLiteral("verAplic")).toString());
    FprotNFe.SetchDFe(LerConteudoFilho(Inf, QStringLiteral("chNFe")).toString());
    FprotNFe.SetdhRecbto(LerConteudoFilho(Inf, QStringLiteral("dhRecbto"), tcDatHor).toDateTime());
    FprotNFe.SetnProt(LerConteudoFilho(Inf, QStringLiteral("nProt")).toString());
    FprotNFe.SetdigVal(LerConteudoFilho(Inf, QStringLiteral("digVal")).toString());
    FprotNFe.SetcStat(LerConteudoFilho(Inf, QStringLiteral("cStat"), tcInt).toInt());
    FprotNFe.SetxMotivo(LerConteudoFilho(Inf, QStringLiteral("xMotivo")).toString());
    FprotNFe.SetcMsg(LerConteudoFilho(Inf, QStringLiteral("cMsg"), tcInt).toInt());
    FprotNFe.SetxMsg(LerConteudoFilho(Inf, QStringLiteral("xMsg")).toString());
}

void TRetConsSitNFe::LerCancelamento(const TDIDuXmlNode* Raiz)
{
    // cStat is zeroed first, so a read that finds no cancellation leaves it at 0; the other
    // cancellation fields are not reset.
    FretCancNFe.cStat = 0;
    // Only these three codes lead to a cancellation read, and a missing retCancNFe or infCanc ends
    // it without error.
    if (FcStat != 101 && FcStat != 151 && FcStat != 155)
        return;
    const TDIDuXmlNode* Ret = Raiz->Childrens().FindAnyNs(QStringLiteral("retCancNFe"));
    const TDIDuXmlNode* Inf = Ret ? Ret->Childrens().FindAnyNs(QStringLiteral("infCanc")) : nullptr;
    if (!Inf)
        return;
    using enum TDIDuTipoCampo;
    bool Ok = false;
    FretCancNFe.tpAmb =
        StrToTpcnTipoAmbiente(Ok, LerConteudoFilho(Inf, QStringLiteral("tpAmb")).toString());
    FretCancNFe.verAplic = LerConteudoFilho(Inf, QStringLiteral("verAplic")).toString();
    FretCancNFe.cStat = LerConteudoFilho(Inf, QStringLiteral("cStat"), tcInt).toInt();
    FretCancNFe.xMotivo = LerConteudoFilho(Inf, QStringLiteral("xMotivo")).toString();
    FretCancNFe.cUF = LerConteudoFilho(Inf, QStringLiteral("cUF"), tcInt).toInt();
    FretCancNFe.chNFE = LerConteudoFilho(Inf, QStringLiteral("chNFe")).toString();
    FretCancNFe.dhRecbto = LerConteudoFilho(Inf, QStringLiteral("dhRecbto"), tcDatHor).toDateTime();
    FretCancNFe.nProt = LerConteudoFilho(Inf, QStringLiteral("nProt")).toString();
}
