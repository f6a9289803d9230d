/*
 * Reads a distribution response and the documents packed inside it. LerXml checks the loaded text
 * for the retDistDFeInt element, parses it and reads the header fields. It then adds one item per
 * docZip element, in document order, decompresses that item's content and passes the result to
 * LerDocumento. LerDocumento looks for four shapes in the decompressed document: a document
 * summary, an event summary, a processed document and a processed event. It fills the matching
 * item fields and keeps the element's own text with an XML declaration in front. Tag names are
 * built from the family name given at construction, which defaults to NFe, and every lookup goes
 * by local name.
 */
#include "fiscal/services/distribuicao/TRetDistDFeInt.h"

#include "fiscal/services/componente/EDIDuNFeException.h"
#include "fiscal/services/distribuicao/DescompactarDFe.h"

#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/TDIDuXmlDocument.h"
#include "fiscal/foundation/TDIDuXmlNode.h"

#include <stdexcept>

// The index is checked against Count() before the dereference, so -1 or Count() throws
// std::out_of_range instead of reading past the vector.
TdocZipCollectionItem& TdocZipCollection::Items(int Index)
{
    if (Index < 0 || Index >= Count())
        throw std::out_of_range("Índice da lista de documentos fora do intervalo");
    return *FItens[size_t(Index)];
}

// Items are held through unique_ptr, so the reference returned here stays valid when later calls
// grow the vector.
TdocZipCollectionItem& TdocZipCollection::New()
{
    FItens.push_back(std::make_unique<TdocZipCollectionItem>());
    return *FItens.back();
}

namespace {

// Put in front of every fragment that LerDocumento extracts, because a slice cut from the middle
// of a document has no declaration of its own.
const QByteArray Declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

/// O primeiro elemento com esse nome local: o próprio nó ou um descendente (em profundidade).
const TDIDuXmlNode* Achar(const TDIDuXmlNode* No, const QString& Nome)
{
    // A null start and any non-element node both end the search with nullptr, so callers can chain
    // Achar on a result that may itself be null.
    if (!No || No->NodeType() != TDIDuXmlNodeType::ntElement)
        return nullptr;
    // The node is tested before its children, so searching from an element that already has the
    // name returns that element.
    if (No->LocalName() == Nome)
        return No;
    // Depth-first, and the first match wins, so an earlier sibling subtree hides a later one.
    for (int I = 0; I < No->Childrens().Count(); ++I)
        if (const TDIDuXmlNode* Achado = Achar(No->Childrens().Item(I), Nome))
            return Achado;
    return nullptr;
}

/// Os elementos com esse nome local abaixo do nó, em ordem de documento.
void AcharTodos(const TDIDuXmlNode* No, const QString& Nome, QList<const TDIDuXmlNode*>& Lista)
{
    // A match is collected and not searched further, so same-named elements nested inside a match
    // are left out. A null node adds nothing.
    for (int I = 0; No && I < No->Childrens().Count(); ++I) {
        const TDIDuXmlNode* Filho = No->Childrens().Item(I);
        if (Filho->NodeType() != TDIDuXmlNodeType::ntElement)
            continue;
        if (Filho->LocalName() == Nome)
            Lista.append(Filho);
        else
            AcharTodos(Filho, Nome, Lista);
    }
}

// Plain text of the named child, read through LerConteudoFilho.
QString Texto(const TDIDuXmlNode* Pai, const QString& Nome)
{
    return LerConteudoFilho(Pai, Nome).toString();
}

// The child's text read as a tcInt field and converted to int.
int Inteiro(const TDIDuXmlNode* Pai, const QString& Nome)
{
    return LerConteudoFilho(Pai, Nome, TDIDuTipoCampo::tcInt).toInt();
}

// The child's text read as a tcDatHor field and converted to QDateTime.
QDateTime DataHora(const TDIDuXmlNode* Pai, const QString& Nome)
{
    return LerConteudoFilho(Pai, Nome, TDIDuTipoCampo::tcDatHor).toDateTime();
}

TpcnTpEvento TipoEvento(const TDIDuXmlNode* Pai, const QString& TipoDFe)
{
    // Ok is not checked: whatever the conversion returns is used. The family name is passed so the
    // code is mapped for the right document kind.
    bool Ok = false;
    return StrToTpcnTpEventoPorDFe(Ok, Texto(Pai, QStringLiteral("tpEvento")), TipoDFe);
}

TpcnTipoAmbiente Ambiente(const TDIDuXmlNode* Pai)
{
    bool Ok = false;
    const TpcnTipoAmbiente Valor = StrToTpcnTipoAmbiente(Ok, Texto(Pai, QStringLiteral("tpAmb")));
    // An unknown or missing tpAmb falls back to homologation, so the read does not fail over it.
    return Ok ? Valor : TpcnTipoAmbiente::taHomologacao;
}

/// O elemento como está escrito no documento, da marca de abertura até a de fim; quando não
/// se acha assim (prefixo, por exemplo), o elemento serializado.
QByteArray TrechoDoElemento(const QByteArray& Documento, const TDIDuXmlNode& No)
{
    const QByteArray Nome = No.Name().toUtf8();
    qsizetype Inicio = 0;
    // Searches for '<' plus the qualified name and accepts a hit only when the next byte ends the
    // tag name. For resNFe, a hit on '<resNFeX' is rejected, and the search resumes after it.
    while ((Inicio = Documento.indexOf("<" + Nome, Inicio)) >= 0) {
        const qsizetype Depois = Inicio + 1 + Nome.size();
        const char Seguinte = Depois < Documento.size() ? Documento.at(Depois) : '\0';
        if (Seguinte == '>' || Seguinte == ' ' || Seguinte == '\t' || Seguinte == '\r' ||
            Seguinte == '\n' || Seguinte == '/')
            break;
        Inicio = Depois;
    }
    const QByteArray Fim = "</" + Nome + ">";
    // The closing tag is taken from its last occurrence in the whole document, so the slice runs
    // from the first valid opening to the final closing tag.
    const qsizetype Fechamento = Inicio < 0 ? -1 : Documento.lastIndexOf(Fim);
    // When an opening was found but no closing tag follows it (lastIndexOf gives -1 or a position
    // before Inicio), the node's OuterXml is used instead.
    if (Fechamento < Inicio)
        return No.OuterXml();
    // The length runs through the end of the closing tag. With Inicio 10, Fechamento 90 and
    // '</resNFe>' (9 bytes), 90 + 9 - 10 = 89 bytes are taken.
    return Documento.mid(Inicio, Fechamento + Fim.size() - Inicio);
}

} // namespace

// AtpDFe is spliced into tag names such as res, ch, inf and procEvento plus the family, so it must
// match the spelling used in the documents.
TRetDistDFeInt::TRetDistDFeInt(const QString& AtpDFe) : FtpDFe(AtpDFe) {}

bool TRetDistDFeInt::LerXMLFromFile(const QString& CaminhoArquivo)
{
    // Loads into the same reader that LerXml consumes, so the file's content replaces whatever
    // Leitor() held.
    FLeitor.CarregarArquivo(CaminhoArquivo);
    return LerXml();
}

bool TRetDistDFeInt::LerXml()
{
    const QByteArray Arquivo = FLeitor.Arquivo();
    // A substring check before parsing: text without the marker returns false without raising an
    // exception.
    if (!Arquivo.contains("retDistDFeInt"))
        return false;
    TDIDuXmlDocument Resposta;
    try {
        // A parser failure is rethrown as EDIDuNFeException, with the parser's message appended.
        Resposta.LoadFromXml(Arquivo);
    } catch (const std::exception& E) {
        throw EDIDuNFeException(QStringLiteral("Resposta da distribuição de DF-e inválida: ") +
                                QString::fromUtf8(E.what()));
    }
    // Lookup by local name finds the element even when it is nested below the root or carries a
    // prefix.
    const TDIDuXmlNode* Ret = Achar(Resposta.Root(), QStringLiteral("retDistDFeInt"));
    if (!Ret)
        return false;
    // FXML is replaced only after the element is found, so a rejected text leaves the earlier XML
    // in place.
    FXML = Arquivo;

    QList<const TDIDuXmlNode*> Documentos;
    try {
        // An exception from any header field aborts the read before any docZip item is added.
        Fversao = LerAtributo(Ret, QStringLiteral("versao"));
        FtpAmb = Ambiente(Ret);
        FverAplic = Texto(Ret, QStringLiteral("verAplic"));
        FcStat = Inteiro(Ret, QStringLiteral("cStat"));
        FxMotivo = Texto(Ret, QStringLiteral("xMotivo"));
        FdhResp = DataHora(Ret, QStringLiteral("dhResp"));
        FultNSU = Texto(Ret, QStringLiteral("ultNSU"));
        FmaxNSU = Texto(Ret, QStringLiteral("maxNSU"));
        AcharTodos(Ret, QStringLiteral("docZip"), Documentos);
    } catch (const std::exception& E) {
        throw EDIDuNFeException(QStringLiteral("Resposta da distribuição de DF-e inválida: ") +
                                QString::fromUtf8(E.what()));
    }

    // FdocZip is not cleared here, so a second read appends to the items already there.
    for (const TDIDuXmlNode* Doc : Documentos) {
        // The item is added and given its NSU before decoding. When decoding fails, the exception
        // names that NSU, and the partly filled item stays in the list with the ones read before
        // it.
        TdocZipCollectionItem& Item = FdocZip.New();
        Item.NSU = LerAtributo(Doc, QStringLiteral("NSU"));
        try {
            Item.schema = StrToTSchemaDFe(LerAtributo(Doc, QStringLiteral("schema")));
            // The encoded text is trimmed and kept as Latin-1 bytes in InfZip. The decompressed
            // XML is passed to LerDocumento and is not stored separately here.
            Item.InfZip = Doc->Content().trimmed().toLatin1();
            LerDocumento(Item, DescompactarDocumentoDFe(Item.InfZip));
        } catch (const std::exception& E) {
            throw EDIDuNFeException(QStringLiteral("Documento do NSU ") + Item.NSU +
                                    QStringLiteral(" da distribuição: ") +
                                    QString::fromUtf8(E.what()));
        }
    }
    return true;
}

// The four checks are independent ifs, and each match overwrites Item.XML. When several shapes are
// present, the XML comes from the last match in the order summary, event summary, processed
// document, processed event.
void TRetDistDFeInt::LerDocumento(TdocZipCollectionItem& Item, const QByteArray& Documento)
{
    TDIDuXmlDocument Xml;
    Xml.LoadFromXml(Documento);
    const TDIDuXmlNode* Raiz = Xml.Root();

    // With the default family this is resNFe, and the key is read from chNFe.
    if (const TDIDuXmlNode* Res = Achar(Raiz, QStringLiteral("res") + FtpDFe)) {
        Item.XML = Declaracao + TrechoDoElemento(Documento, *Res);
        TresDFe& R = Item.resDFe;
        R.chDFe = Texto(Res, QStringLiteral("ch") + FtpDFe);
        R.CNPJCPF = LerCNPJCPF(Res);
        R.xNome = Texto(Res, QStringLiteral("xNome"));
        R.IE = Texto(Res, QStringLiteral("IE"));
        R.dhEmi = DataHora(Res, QStringLiteral("dhEmi"));
        bool Ok = false;
        // The Ok flag from the tpNF conversion is ignored, and the same flag is then reused for
        // cSitNFe.
        R.tpNF = StrToTpcnTipoNFe(Ok, Texto(Res, QStringLiteral("tpNF")));
        R.vNF = Currency::FromDouble(
            LerConteudoFilho(Res, QStringLiteral("vNF"), TDIDuTipoCampo::tcDe2).toDouble());
        R.digVal = Texto(Res, QStringLiteral("digVal"));
        R.dhRecbto = DataHora(Res, QStringLiteral("dhRecbto"));
        R.nProt = Texto(Res, QStringLiteral("nProt"));
        const TSituacaoDFe Situacao = StrToTSituacaoDFe(Ok, Texto(Res, QStringLiteral("cSitNFe")));
        // An unrecognized situation code is stored as authorized.
        R.cSitDFe = Ok ? Situacao : TSituacaoDFe::snAutorizado;
    }

    if (const TDIDuXmlNode* Res = Achar(Raiz, QStringLiteral("resEvento"))) {
        Item.XML = Declaracao + TrechoDoElemento(Documento, *Res);
        TresEvento& R = Item.resEvento;
        R.cOrgao = Inteiro(Res, QStringLiteral("cOrgao"));
        R.CNPJCPF = LerCNPJCPF(Res);
        R.chDFe = Texto(Res, QStringLiteral("ch") + FtpDFe);
        R.dhEvento = DataHora(Res, QStringLiteral("dhEvento"));
        R.tpEvento = TipoEvento(Res, FtpDFe);
        // The sequence number is narrowed to qint8 to fit the summary field.
        R.nSeqEvento = qint8(Inteiro(Res, QStringLiteral("nSeqEvento")));
        R.xEvento = Texto(Res, QStringLiteral("xEvento"));
        R.dhRecbto = DataHora(Res, QStringLiteral("dhRecbto"));
        R.nProt = Texto(Res, QStringLiteral("nProt"));
    }

    // The lowercase family plus Proc is tried first, then the OSProc and SimpProc variants, then
    // GTVeProc. For NFe that means nfeProc, nfeOSProc, nfeSimpProc.
    const QString Minusculo = FtpDFe.toLower();
    const TDIDuXmlNode* Proc = Achar(Raiz, Minusculo + QStringLiteral("Proc"));
    if (!Proc)
        Proc = Achar(Raiz, Minusculo + QStringLiteral("OSProc"));
    if (!Proc)
        Proc = Achar(Raiz, Minusculo + QStringLiteral("SimpProc"));
    if (!Proc)
        Proc = Achar(Raiz, QStringLiteral("GTVeProc"));
    if (Proc) {
        Item.XML = Declaracao + TrechoDoElemento(Documento, *Proc);
        // The CTe family names its info element infCte, not infCTe, so it gets a fixed name here.
        // Other families use inf plus the family name.
        const bool CTe = FtpDFe == QLatin1String("CTe");
        const TDIDuXmlNode* Inf =
            Achar(Proc, CTe ? QStringLiteral("infCte") : QStringLiteral("inf") + FtpDFe);
        TresDFe& R = Item.resDFe;
        const QString Id = LerAtributo(Inf, QStringLiteral("Id"));
        // An Id with the family prefix gives the 44 characters after it; for 'NFe' plus 44 digits,
        // mid(3, 44) yields the digits. Any other Id keeps its last 44 characters.
        R.chDFe = Id.startsWith(FtpDFe) ? Id.mid(FtpDFe.size(), 44) : Id.right(44);
        const TDIDuXmlNode* Emit = Achar(Inf, QStringLiteral("emit"));
        R.CNPJCPF = LerCNPJCPF(Emit);
        R.xNome = Texto(Emit, QStringLiteral("xNome"));
        R.IE = Texto(Emit, QStringLiteral("IE"));
        const TDIDuXmlNode* Ide = Achar(Inf, QStringLiteral("ide"));
        R.dhEmi = DataHora(Ide, QStringLiteral("dhEmi"));
        // When dhEmi does not give a valid value, the date-only dEmi field is read instead.
        if (!R.dhEmi.isValid())
            R.dhEmi = LerConteudoFilho(Ide, QStringLiteral("dEmi"), TDIDuTipoCampo::tcDat)
                          .toDateTime();
        bool Ok = false;
        R.tpNF = StrToTpcnTipoNFe(Ok, Texto(Ide, QStringLiteral("tpNF")));
        const TDIDuXmlNode* Total = Achar(Inf, QStringLiteral("total"));
        double vNF = LerConteudoFilho(Achar(Total, QStringLiteral("ICMSTot")),
                                      QStringLiteral("vNF"), TDIDuTipoCampo::tcDe2)
                         .toDouble();
        // A zero ICMSTot/vNF makes the value come from vPrest/vTPrest instead.
        if (vNF == 0)
            vNF = LerConteudoFilho(Achar(Inf, QStringLiteral("vPrest")),
                                   QStringLiteral("vTPrest"), TDIDuTipoCampo::tcDe2)
                      .toDouble();
        R.vNF = Currency::FromDouble(vNF);
        const TDIDuXmlNode* Prot = Achar(Proc, QStringLiteral("infProt"));
        R.digVal = Texto(Prot, QStringLiteral("digVal"));
        R.dhRecbto = DataHora(Prot, QStringLiteral("dhRecbto"));
        R.nProt = Texto(Prot, QStringLiteral("nProt"));
        // The protocol status sets the situation: 101 gives cancelled, 110 denied, 132 closed, and
        // any other value authorized.
        switch (Inteiro(Prot, QStringLiteral("cStat"))) {
        case 101:
            R.cSitDFe = TSituacaoDFe::snCancelado;
            break;
        case 110:
            R.cSitDFe = TSituacaoDFe::snDenegado;
            break;
        case 132:
            R.cSitDFe = TSituacaoDFe::snEncerrado;
            break;
        default:
            R.cSitDFe = TSituacaoDFe::snAutorizado;
        }
    }

    if (const TDIDuXmlNode* ProcEv = Achar(Raiz, QStringLiteral("procEvento") + FtpDFe)) {
        Item.XML = Declaracao + TrechoDoElemento(Documento, *ProcEv);
        TprocEvento& P = Item.procEvento;
        // Achar accepts null, so a missing evento element simply gives a null Inf.
        const TDIDuXmlNode* Inf = Achar(Achar(ProcEv, QStringLiteral("evento")),
                                        QStringLiteral("infEvento"));
        P.Id = LerAtributo(Inf, QStringLiteral("Id"));
        P.cOrgao = Inteiro(Inf, QStringLiteral("cOrgao"));
        P.tpAmb = Ambiente(Inf);
        P.CNPJ = LerCNPJCPF(Inf);
        P.chDFe = Texto(Inf, QStringLiteral("ch") + FtpDFe);
        P.dhEvento = DataHora(Inf, QStringLiteral("dhEvento"));
        P.tpEvento = TipoEvento(Inf, FtpDFe);
        P.nSeqEvento = Inteiro(Inf, QStringLiteral("nSeqEvento"));
        P.verEvento = Texto(Inf, QStringLiteral("verEvento"));

        const TDIDuXmlNode* Det = Achar(Inf, QStringLiteral("detEvento"));
        TprocEvento_DetEvento& D = P.detEvento;
        D.versao = LerAtributo(Det, QStringLiteral("versao"));
        D.descEvento = Texto(Det, QStringLiteral("descEvento"));
        D.nProt = Texto(Det, QStringLiteral("nProt"));
        D.xJust = Texto(Det, QStringLiteral("xJust"));
        D.xCorrecao = Texto(Det, QStringLiteral("xCorrecao"));
        D.tpAutor = Inteiro(Det, QStringLiteral("tpAutor"));
        D.verAplic = Texto(Det, QStringLiteral("verAplic"));
        if (const TDIDuXmlNode* CTe = Achar(Det, QStringLiteral("CTe"))) {
            D.CTe.chCTe = Texto(CTe, QStringLiteral("chCTe"));
            bool Ok = false;
            const TpcteModal Modal = StrToTpcteModal(Ok, Texto(CTe, QStringLiteral("modal")));
            // An unrecognized modal keeps the default already in the field.
            if (Ok)
                D.CTe.modal = Modal;
            D.CTe.dhEmi = DataHora(CTe, QStringLiteral("dhEmi"));
            D.CTe.nProt = Texto(CTe, QStringLiteral("nProt"));
            D.CTe.dhRecbto = DataHora(CTe, QStringLiteral("dhRecbto"));
        }
        if (const TDIDuXmlNode* Emit = Achar(Det, QStringLiteral("emit"))) {
            D.Emit.CNPJ = Texto(Emit, QStringLiteral("CNPJ"));
            D.Emit.IE = Texto(Emit, QStringLiteral("IE"));
            D.Emit.xNome = Texto(Emit, QStringLiteral("xNome"));
        }
        QList<const TDIDuXmlNode*> Averbados;
        // Averaged items are collected in document order and appended to the list in that order.
        AcharTodos(Det, QStringLiteral("itensAverbados"), Averbados);
        for (const TDIDuXmlNode* Averbado : Averbados) {
            TitensAverbadosCollectionItem A;
            A.dhEmbarque = DataHora(Averbado, QStringLiteral("dhEmbarque"));
            A.dhAverbacao = DataHora(Averbado, QStringLiteral("dhAverbacao"));
            A.nDue = Texto(Averbado, QStringLiteral("nDue"));
            A.nItem = Inteiro(Averbado, QStringLiteral("nItem"));
            A.nItemDue = Inteiro(Averbado, QStringLiteral("nItemDue"));
            A.qItem = LerConteudoFilho(Averbado, QStringLiteral("qItem"), TDIDuTipoCampo::tcDe4)
                          .toDouble();
            A.motAlteracao = Inteiro(Averbado, QStringLiteral("motAlteracao"));
            D.itensAverbados.append(A);
        }

        // The registration is looked up as retEvento first, then with the family suffix.
        const TDIDuXmlNode* Ret = Achar(ProcEv, QStringLiteral("retEvento"));
        if (!Ret)
            Ret = Achar(ProcEv, QStringLiteral("retEvento") + FtpDFe);
        const TDIDuXmlNode* RetInf = Achar(Ret, QStringLiteral("infEvento"));
        TprocEvento_RetInfEvento& R = P.RetinfEvento;
        R.Id = LerAtributo(RetInf, QStringLiteral("Id"));
        R.tpAmb = Ambiente(RetInf);
        R.verAplic = Texto(RetInf, QStringLiteral("verAplic"));
        R.cOrgao = Inteiro(RetInf, QStringLiteral("cOrgao"));
        R.cStat = Inteiro(RetInf, QStringLiteral("cStat"));
        R.xMotivo = Texto(RetInf, QStringLiteral("xMotivo"));
        R.chDFe = Texto(RetInf, QStringLiteral("ch") + FtpDFe);
        R.tpEvento = TipoEvento(RetInf, FtpDFe);
        R.xEvento = Texto(RetInf, QStringLiteral("xEvento"));
        R.nSeqEvento = Inteiro(RetInf, QStringLiteral("nSeqEvento"));
        R.CNPJDest = Texto(RetInf, QStringLiteral("CNPJDest"));
        R.emailDest = Texto(RetInf, QStringLiteral("emailDest"));
        R.cOrgaoAutor = Inteiro(RetInf, QStringLiteral("cOrgaoAutor"));
        R.dhRegEvento = DataHora(RetInf, QStringLiteral("dhRegEvento"));
        R.nProt = Texto(RetInf, QStringLiteral("nProt"));
    }
}
