// Retorno de eventos da NF-e: o lote de eventos respondido ou um evento processado.
#include "fiscal/foundation/TRetEventoNFe.h"

#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/EDIDuException.h"
#include "fiscal/foundation/TDIDuXmlNode.h"

bool TRetEventoNFe::LerXml()
{
    return LerRetornoXml(FXmlRetorno, [this](const TDIDuXmlNode& Raiz) {
        const QString Nome = Raiz.LocalName();
        if (Nome == QStringLiteral("procEventoNFe") || Nome == QStringLiteral("envEvento")) {
            Fversao = LerAtributo(&Raiz, QStringLiteral("versao"));
            if (!Raiz.Childrens().FindAnyNs(QStringLiteral("evento")))
                throw EDIDuException(QStringLiteral("Evento não encontrado em ") + Nome);
            LerRetEnvEvento(&Raiz);
        } else if (Nome == QStringLiteral("retEnvEvento")) {
            LerRetEnvEvento(&Raiz);
        }
        // A assinatura da própria raiz (a de um procEventoNFe fica dentro do evento).
        LerAssinatura(Raiz.Childrens().Find(QStringLiteral("Signature")), Fsignature);
    });
}

void TRetEventoNFe::LerRetEnvEvento(const TDIDuXmlNode* Raiz)
{
    using enum TDIDuTipoCampo;
    Fversao = LerAtributo(Raiz, QStringLiteral("versao"));
    FidLote = LerConteudoFilho(Raiz, QStringLiteral("idLote"), tcInt64).toLongLong();
    bool Ok = false;
    FtpAmb = StrToTpcnTipoAmbiente(Ok, LerConteudoFilho(Raiz, QStringLiteral("tpAmb")).toString());
    FverAplic = LerConteudoFilho(Raiz, QStringLiteral("verAplic")).toString();
    FcOrgao = LerConteudoFilho(Raiz, QStringLiteral("cOrgao"), tcInt).toInt();
    FcStat = LerConteudoFilho(Raiz, QStringLiteral("cStat"), tcInt).toInt();
    FxMotivo = LerConteudoFilho(Raiz, QStringLiteral("xMotivo")).toString();
}
