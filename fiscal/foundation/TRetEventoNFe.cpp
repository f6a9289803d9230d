// Retorno de eventos da NF-e: o lote de eventos respondido ou um evento processado.
#include "fiscal/foundation/TRetEventoNFe.h"

#include "fiscal/foundation/ConversaoServicosNFe.h"
#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/EDIDuException.h"
#include "fiscal/foundation/TDIDuXmlNode.h"

namespace {

using enum TDIDuTipoCampo;

// Texto, Inteiro, DataHora and Decimal each read one child's content through LerConteudoFilho with
// the matching field type and convert it to the C++ type.
QString Texto(const TDIDuXmlNode* Pai, const char* Nome)
{
    return LerConteudoFilho(Pai, QLatin1String(Nome)).toString();
}

int Inteiro(const TDIDuXmlNode* Pai, const char* Nome)
{
    return LerConteudoFilho(Pai, QLatin1String(Nome), tcInt).toInt();
}

QDateTime DataHora(const TDIDuXmlNode* Pai, const char* Nome)
{
    return LerConteudoFilho(Pai, QLatin1String(Nome), tcDatHor).toDateTime();
}

double Decimal(const TDIDuXmlNode* Pai, const char* Nome, TDIDuTipoCampo Tipo)
{
    return LerConteudoFilho(Pai, QLatin1String(Nome), Tipo).toDouble();
}

// The conversion's success flag is not kept, so whatever StrToTpcnTipoAmbiente returns for an
// unknown or missing tpAmb is stored; TipoEvento below works the same way.
TpcnTipoAmbiente Ambiente(const TDIDuXmlNode* Pai)
{
    bool Ok = false;
    return StrToTpcnTipoAmbiente(Ok, Texto(Pai, "tpAmb"));
}

TpcnTpEvento TipoEvento(const TDIDuXmlNode* Pai)
{
    bool Ok = false;
    return StrToTpcnTpEventoNFe(Ok, Texto(Pai, "tpEvento"));
}

// Returning null for a null parent lets callers chain lookups, such as infEvento inside an evento
// that may be absent, and leaves the null check to the reader that receives the result.
const TDIDuXmlNode* Filho(const TDIDuXmlNode* Pai, const char* Nome)
{
    return Pai ? Pai->Childrens().FindAnyNs(QLatin1String(Nome)) : nullptr;
}

} // namespace

bool TRetEventoNFe::LerXml()
{
    // The root's local name picks the branch, so namespace prefixes do not matter here; an unknown
    // root reads nothing but the signature and still counts as success.
    return LerRetornoXml(FXmlRetorno, [this](const TDIDuXmlNode& Raiz) {
        const QString Nome = Raiz.LocalName();
        if (Nome == QStringLiteral("procEventoNFe") || Nome == QStringLiteral("envEvento")) {
            Fversao = LerAtributo(&Raiz, QStringLiteral("versao"));
            const TDIDuXmlNode* Evento = Raiz.Childrens().FindAnyNs(QStringLiteral("evento"));
            // Throwing here makes LerXml return false, as the header states; at this point only
            // versao has been read.
            if (!Evento)
                throw EDIDuException(QStringLiteral("Evento não encontrado em ") + Nome);
            LerInfEvento(Filho(Evento, "infEvento"));
            // For procEventoNFe and envEvento, the root itself carries the batch-level fields and
            // any retEvento children, so LerRetEnvEvento reads them from the same node that held
            // the evento.
            LerRetEnvEvento(&Raiz);
        } else if (Nome == QStringLiteral("retEnvEvento")) {
            LerRetEnvEvento(&Raiz);
        } else if (Nome == QStringLiteral("evento")) {
            LerInfEvento(Filho(&Raiz, "infEvento"));
        }
        // A assinatura da própria raiz (a de um procEventoNFe fica dentro do evento).
        LerAssinatura(Raiz.Childrens().Find(QStringLiteral("Signature")), Fsignature);
    });
}

void TRetEventoNFe::LerRetEnvEvento(const TDIDuXmlNode* Raiz)
{
    // When this is called from the procEventoNFe/envEvento branch, it sets versao again from the
    // same root.
    Fversao = LerAtributo(Raiz, QStringLiteral("versao"));
    FidLote = LerConteudoFilho(Raiz, QStringLiteral("idLote"), tcInt64).toLongLong();
    FtpAmb = Ambiente(Raiz);
    FverAplic = Texto(Raiz, "verAplic");
    FcOrgao = Inteiro(Raiz, "cOrgao");
    FcStat = Inteiro(Raiz, "cStat");
    FxMotivo = Texto(Raiz, "xMotivo");
    // Only retEvento children that have an infEvento add a response, and each one is appended to
    // FretEvento in document order.
    for (const TDIDuXmlNode* Ret : Raiz->Childrens().FindAll(QStringLiteral("retEvento")))
        if (const TDIDuXmlNode* Inf = Filho(Ret, "infEvento"))
            LerRetInfEvento(Inf);
}

void TRetEventoNFe::LerRetInfEvento(const TDIDuXmlNode* Inf)
{
    // New appends an entry and the reference points into the collection, so every field below is
    // written straight into it.
    TRetInfEvento& Ret = FretEvento.New().RetInfEvento;
    Ret.XML = Inf->OuterXml();
    Ret.Id = LerAtributo(Inf, QStringLiteral("Id"));
    Ret.tpAmb = Ambiente(Inf);
    Ret.verAplic = Texto(Inf, "verAplic");
    Ret.cOrgao = Inteiro(Inf, "cOrgao");
    Ret.cStat = Inteiro(Inf, "cStat");
    Ret.xMotivo = Texto(Inf, "xMotivo");
    Ret.chNFe = Texto(Inf, "chNFe");
    Ret.tpEvento = TipoEvento(Inf);
    Ret.xEvento = Texto(Inf, "xEvento");
    Ret.nSeqEvento = Inteiro(Inf, "nSeqEvento");
    Ret.CNPJDest = Texto(Inf, "CNPJDest");
    // When CNPJDest is empty, the code reads CPFDest instead, so CNPJDest holds whichever of the
    // two the response carried, with CNPJ tried first.
    if (Ret.CNPJDest.isEmpty())
        Ret.CNPJDest = Texto(Inf, "CPFDest");
    Ret.emailDest = Texto(Inf, "emailDest");
    Ret.cOrgaoAutor = Inteiro(Inf, "cOrgaoAutor");
    Ret.dhRegEvento = DataHora(Inf, "dhRegEvento");
    Ret.nProt = Texto(Inf, "nProt");
    // Each chNFePend becomes one pending-key entry, with surrounding whitespace trimmed.
    for (const TDIDuXmlNode* Pendente : Inf->Childrens().FindAll(QStringLiteral("chNFePend")))
        Ret.chNFePend.New().ChavePend = Pendente->Content().trimmed();
}

void TRetEventoNFe::LerInfEvento(const TDIDuXmlNode* Inf)
{
    // A missing infEvento leaves FInfEvento with whatever an earlier read put there.
    if (!Inf)
        return;
    TInfEvento& E = FInfEvento;
    E.id = LerAtributo(Inf, QStringLiteral("Id"));
    E.SetcOrgao(Inteiro(Inf, "cOrgao"));
    E.tpAmb = Ambiente(Inf);
    E.SetCNPJ(LerCNPJCPF(Inf));
    E.chNFe = Texto(Inf, "chNFe");
    E.dhEvento = DataHora(Inf, "dhEvento");
    E.tpEvento = TipoEvento(Inf);
    E.nSeqEvento = Inteiro(Inf, "nSeqEvento");
    E.versaoEvento = Texto(Inf, "verEvento");
    // detEvento is looked up under infEvento; LerDetEvento itself ignores a null node.
    LerDetEvento(Filho(Inf, "detEvento"));
}

void TRetEventoNFe::LerDetEvento(const TDIDuXmlNode* Det)
{
    if (!Det)
        return;
    // D refers to the detEvento of FInfEvento; Ok only receives the conversion flags below.
    TDetEvento& D = FInfEvento.detEvento;
    bool Ok = false;
    D.versao = LerAtributo(Det, QStringLiteral("versao"));
    D.descEvento = Texto(Det, "descEvento");
    D.xCorrecao = Texto(Det, "xCorrecao");
    D.SetxCondUso(Texto(Det, "xCondUso"));
    D.nProt = Texto(Det, "nProt");
    D.xJust = Texto(Det, "xJust");
    D.cOrgaoAutor = Inteiro(Det, "cOrgaoAutor");
    D.tpAutor = StrToTpcnTipoAutor(Ok, Texto(Det, "tpAutor"));
    D.verAplic = Texto(Det, "verAplic");
    D.dhEmi = DataHora(Det, "dhEmi");
    D.tpNF = StrToTpcnTipoNFe(Ok, Texto(Det, "tpNF"));
    D.IE = Texto(Det, "IE");
    D.dhEntrega = DataHora(Det, "dhEntrega");
    D.nDoc = Texto(Det, "nDoc");
    D.xNome = Texto(Det, "xNome");
    D.latGPS = Decimal(Det, "latGPS", tcDe6);
    D.longGPS = Decimal(Det, "longGPS", tcDe6);
    D.hashComprovante = Texto(Det, "hashComprovante");
    D.dhHashComprovante = DataHora(Det, "dhHashComprovante");
    D.nProtEvento = Texto(Det, "nProtEvento");
    D.tpAutorizacao = StrToTAutorizacao(Ok, Texto(Det, "tpAutorizacao"));
    D.dhTentativaEntrega = DataHora(Det, "dhTentativaEntrega");
    D.nTentativa = Inteiro(Det, "nTentativa");
    D.tpMotivo = StrToTtpMotivo(Ok, Texto(Det, "tpMotivo"));
    D.xJustMotivo = Texto(Det, "xJustMotivo");
    D.hashTentativaEntrega = Texto(Det, "hashTentativaEntrega");
    D.dhHashTentativaEntrega = DataHora(Det, "dhHashTentativaEntrega");
    // vNF, vICMS and vST are read from inside dest, so without a dest element they keep their
    // earlier values.
    if (const TDIDuXmlNode* Dest = Filho(Det, "dest")) {
        D.dest.UF = Texto(Dest, "UF");
        D.dest.CNPJCPF = LerCNPJCPF(Dest);
        D.dest.idEstrangeiro = Texto(Dest, "idEstrangeiro");
        D.dest.IE = Texto(Dest, "IE");
        D.vNF = Decimal(Dest, "vNF", tcDe2);
        D.vICMS = Decimal(Dest, "vICMS", tcDe2);
        D.vST = Decimal(Dest, "vST", tcDe2);
    }
    // The list is cleared and, because FindAnyNs yields one node, it holds at most one authorised
    // entry, taken from the first autXML child.
    D.autXML().Clear();
    if (const TDIDuXmlNode* Aut = Filho(Det, "autXML"))
        D.autXML().New().CNPJCPF = LerCNPJCPF(Aut);
    // Unlike autXML, every detPag child adds an entry, in document order, after the list is
    // cleared.
    D.detPag().Clear();
    for (const TDIDuXmlNode* Pag : Det->Childrens().FindAll(QStringLiteral("detPag"))) {
        TdetPagCollectionItem& P = D.detPag().New();
        P.indPag = IndicadorPagamentoEvento(Texto(Pag, "indPag"));
        P.tPag = StrToTpcnFormaPagamento(Ok, Texto(Pag, "tPag"));
        P.xPag = Texto(Pag, "xPag");
        P.vPag = Decimal(Pag, "vPag", tcDe2);
        // dPag is parsed with the date field type, and only the date part of the result is kept.
        P.dPag = LerConteudoFilho(Pag, QStringLiteral("dPag"), tcDat).toDateTime().date();
        P.CNPJPag = Texto(Pag, "CNPJPag");
        P.UFPag = Texto(Pag, "UFPag");
        P.CNPJIF = Texto(Pag, "CNPJIF");
        P.tBand = StrToTpcnBandeiraCartao(Ok, Texto(Pag, "tBand"));
        P.cAut = Texto(Pag, "cAut");
        P.CNPJReceb = Texto(Pag, "CNPJReceb");
        P.UFReceb = Texto(Pag, "UFReceb");
    }
}
