// Leitor do XML da NF-e: moldura (raiz, protocolo, infNFe, suplemento e assinatura) e os
// grupos do cabeçalho.
#include "fiscal/nfe/leitura/TNFeXmlReader.h"

#include "fiscal/foundation/EDIDuException.h"
#include "fiscal/foundation/TDIDuXmlAttribute.h"
#include "fiscal/foundation/TDIDuXmlDocument.h"
#include "fiscal/nfe/leitura/LeituraNFe.h"
#include "fiscal/nfe/modelo/TNFe.h"

using namespace LeituraNFe;

namespace {

/// País do endereço do emitente ou do destinatário. Sem país nenhum (nem código nem nome),
/// Brasil: 1058 e "BRASIL". Com um dos dois, o que veio fica como veio (código 0 é Brasil no
/// modelo), para que a nota seja escrita de novo exatamente como foi lida.
void LerPais(const TDIDuXmlNode* Endereco, int& cPais, QString& xPais)
{
    // Inteiro turns a missing or digitless cPais into 0, so a written "0" is treated like an
    // absent code. For example, cPais "0" with no xPais still becomes 1058 and "BRASIL" below.
    cPais = Inteiro(Endereco, QStringLiteral("cPais"));
    xPais = Texto(Endereco, QStringLiteral("xPais"));
    if (cPais == 0 && xPais.isEmpty()) {
        cPais = 1058;
        xPais = QStringLiteral("BRASIL");
    }
}

} // namespace

TNFeXmlReader::TNFeXmlReader(TNFe* ANFe) : FNFe(ANFe) {}

double TNFeXmlReader::Versao() const
{
    // LerXml stores this value from the versao attribute before it calls LerInfNFe. Any group
    // reader called earlier would branch on whatever version the note held before.
    return FNFe->infNFe.Versao;
}

bool TNFeXmlReader::LerXml()
{
    // The destination is checked before the text. A reader built with a null note fails here with
    // its own message and never touches the document.
    if (!FNFe)
        throw EDIDuException(
            QStringLiteral("Destino não informado, informe a classe [TNFe] de destino."));
    if (Arquivo().isEmpty())
        throw EDIDuException(QStringLiteral("Arquivo xml da Nfe não carregado."));

    // Clearing first drops the tree left by any earlier call on the same reader, so nodes from a
    // previous note can't leak into this reading.
    Document().Clear();
    Document().LoadFromXml(Arquivo());
    const TDIDuXmlNode* Raiz = Document().Root();

    // A bare NFe root is read directly. An nfeProc wrapper has its protocol read first, and the
    // note is then taken from its NFe child.
    No Nota = Raiz;
    if (Raiz->Name() == QLatin1String("nfeProc")) {
        LerProtNFe(Filho(Raiz, QStringLiteral("protNFe")));
        Nota = Filho(Raiz, QStringLiteral("NFe"));
        // An nfeProc without an NFe still counts as success. Only the protocol fields get filled;
        // infNFe, the supplement and the signature are left as they were.
        if (!Nota)
            return true;
    }

    No Inf = Filho(Nota, QStringLiteral("infNFe"));
    if (!Inf)
        throw EDIDuException(QStringLiteral("Arquivo xml incorreto."));
    // The Id attribute is required. Its content is stored as written, with no trimming or check of
    // its form.
    const TDIDuXmlAttribute* Id = Inf->Attributes().GetItem(QStringLiteral("Id"));
    if (!Id)
        throw EDIDuException(QStringLiteral("Não encontrei o atributo: Id"));
    FNFe->infNFe.ID = Id->Content();
    const TDIDuXmlAttribute* AtributoVersao = Inf->Attributes().GetItem(QStringLiteral("versao"));
    if (!AtributoVersao)
        throw EDIDuException(QStringLiteral("Não encontrei o atributo: versao"));
    bool Ok = false;
    // TextoParaNumero decides what counts as numeric, and the error message quotes the trimmed
    // attribute text. Example: versao="4.00" stores 4.0, which passes every >= 4.0 test in the
    // group readers.
    const double V = TextoParaNumero(AtributoVersao->Content(), &Ok);
    if (!Ok)
        throw EDIDuException(QStringLiteral("'%1' não é um valor numérico válido")
                                 .arg(AtributoVersao->Content().trimmed()));
    // The version must be stored before LerInfNFe, because Versao() reads this field. LerIde,
    // LerDest and LerProd choose tag names and optional fields by it.
    FNFe->infNFe.Versao = V;

    LerInfNFe(Inf);
    // infNFeSupl and Signature are siblings of infNFe inside NFe, so they are looked up on Nota
    // and not on Inf. Either one may be missing.
    LerInfNFeSupl(Filho(Nota, QStringLiteral("infNFeSupl")));
    LerAssinatura(Filho(Nota, QStringLiteral("Signature")), FNFe->signature);
    return true;
}

void TNFeXmlReader::LerProtNFe(No Prot)
{
    // When the nfeProc has no protNFe, Prot is null and Filho returns null again, so the protocol
    // is skipped without error.
    No Inf = Filho(Prot, QStringLiteral("infProt"));
    if (!Inf)
        return;
    TProcNFe& P = FNFe->procNFe;
    // tpAmb goes through a tolerant converter, so a value outside its table doesn't abort the
    // reading.
    P.SettpAmb(Codigo(StrToTpcnTipoAmbiente, Inf, QStringLiteral("tpAmb")));
    P.SetverAplic(Texto(Inf, QStringLiteral("verAplic")));
    P.SetchNFe(Texto(Inf, QStringLiteral("chNFe")));
    P.SetdhRecbto(Data(Inf, QStringLiteral("dhRecbto")));
    P.SetnProt(Texto(Inf, QStringLiteral("nProt")));
    P.SetdigVal(Texto(Inf, QStringLiteral("digVal")));
    P.SetcStat(Inteiro(Inf, QStringLiteral("cStat")));
    P.SetxMotivo(Texto(Inf, QStringLiteral("xMotivo")));
    P.SetcMsg(Inteiro(Inf, QStringLiteral("cMsg")));
    P.SetxMsg(Texto(Inf, QStringLiteral("xMsg")));
}

void TNFeXmlReader::LerInfNFe(No Inf)
{
    // The header is read first on purpose. LerIPI, reached through LerDet below, takes its default
    // IPI situation from Ide.tpNF. Moving this call after the items would change that default.
    LerIde(Filho(Inf, QStringLiteral("ide")));
    LerEmit(Filho(Inf, QStringLiteral("emit")));
    LerAvulsa(Filho(Inf, QStringLiteral("avulsa")));
    LerDest(Filho(Inf, QStringLiteral("dest")));
    // retirada and entrega are read only when present, because LerLocal has no null check of its
    // own.
    if (No Retirada = Filho(Inf, QStringLiteral("retirada")))
        LerLocal(Retirada, FNFe->Retirada);
    if (No Entrega = Filho(Inf, QStringLiteral("entrega")))
        LerLocal(Entrega, FNFe->Entrega);
    // Each autXML element appends one entry in document order. Only CNPJCPF is filled.
    for (No Aut : Filhos(Inf, QStringLiteral("autXML")))
        FNFe->autXML.New().CNPJCPF = ObterCNPJCPF(Aut);
    for (No Det : Filhos(Inf, QStringLiteral("det")))
        LerDet(Det);
    LerTotal(Filho(Inf, QStringLiteral("total")));
    LerTransp(Filho(Inf, QStringLiteral("transp")));
    // LerCobrPag receives infNFe itself rather than one child group.
    LerCobrPag(Inf);
    LerInfIntermed(Filho(Inf, QStringLiteral("infIntermed")));
    LerInfAdic(Filho(Inf, QStringLiteral("infAdic")));
    LerExporta(Filho(Inf, QStringLiteral("exporta")));
    LerCompra(Filho(Inf, QStringLiteral("compra")));
    LerCana(Filho(Inf, QStringLiteral("cana")));
    LerInfRespTec(Filho(Inf, QStringLiteral("infRespTec")));
    LerAgropecuario(Filho(Inf, QStringLiteral("agropecuario")));
}

void TNFeXmlReader::LerIde(No G)
{
    if (!G)
        return;
    TIde& Ide = FNFe->Ide;
    const double V = Versao();
    Ide.cUF = Inteiro(G, QStringLiteral("cUF"));
    // Código numérico zero fica marcado (-2): a chave o mantém em vez de sortear outro.
    Ide.cNF = Inteiro(G, QStringLiteral("cNF"));
    if (Ide.cNF == 0)
        Ide.cNF = -2;
    Ide.natOp = Texto(G, QStringLiteral("natOp"));
    // indPag goes through a strict converter. A value outside its table aborts the whole reading
    // with an exception, unlike the tolerant Codigo calls around it.
    Ide.indPag = CodigoEstrito(StrToTpcnIndicadorPagamentoEx, G, QStringLiteral("indPag"));
    Ide.modelo = Inteiro(G, QStringLiteral("mod"));
    Ide.serie = Inteiro(G, QStringLiteral("serie"));
    Ide.nNF = Inteiro(G, QStringLiteral("nNF"));
    // From layout 3.0 on, emission and exit are date-times in dhEmi and dhSaiEnt. Older layouts
    // split the exit time into hSaiEnt, which is read as a time on the zero day. Example: versao
    // 2.00 reads dEmi, dSaiEnt and hSaiEnt.
    if (V >= 3.0) {
        Ide.dEmi = Data(G, QStringLiteral("dhEmi"));
        Ide.dSaiEnt = Data(G, QStringLiteral("dhSaiEnt"));
    } else {
        Ide.dEmi = Data(G, QStringLiteral("dEmi"));
        Ide.dSaiEnt = Data(G, QStringLiteral("dSaiEnt"));
        Ide.hSaiEnt = Hora(G, QStringLiteral("hSaiEnt"));
    }
    Ide.tpNF = Codigo(StrToTpcnTipoNFe, G, QStringLiteral("tpNF"));
    // Below layout 3.0, idDest, indFinal and indPres aren't read and keep whatever the note
    // already held.
    if (V >= 3.0)
        Ide.idDest = Codigo(StrToTpcnDestinoOperacao, G, QStringLiteral("idDest"));
    Ide.cMunFG = Inteiro(G, QStringLiteral("cMunFG"));
    Ide.cMunFGIBS = Inteiro(G, QStringLiteral("cMunFGIBS"));
    Ide.tpImp = Codigo(StrToTpcnTipoImpressao, G, QStringLiteral("tpImp"));
    Ide.tpEmis = Codigo(StrToTpcnTipoEmissao, G, QStringLiteral("tpEmis"));
    Ide.cDV = Inteiro(G, QStringLiteral("cDV"));
    Ide.tpAmb = Codigo(StrToTpcnTipoAmbiente, G, QStringLiteral("tpAmb"));
    Ide.finNFe = Codigo(StrToTpcnFinalidadeNFe, G, QStringLiteral("finNFe"));
    if (V >= 4.0) {
        // Both debit and credit types use strict converters and exist only from layout 4.0 on.
        Ide.tpNFDebito = CodigoEstrito(StrToTtpNFDebito, G, QStringLiteral("tpNFDebito"));
        Ide.tpNFCredito = CodigoEstrito(StrToTtpNFCredito, G, QStringLiteral("tpNFCredito"));
    }
    if (V >= 3.0) {
        Ide.indFinal = Codigo(StrToTpcnConsumidorFinal, G, QStringLiteral("indFinal"));
        Ide.indPres = Codigo(StrToTpcnPresencaComprador, G, QStringLiteral("indPres"));
    }
    if (V >= 4.0)
        Ide.indIntermed = Codigo(StrToTindIntermed, G, QStringLiteral("indIntermed"));
    Ide.procEmi = Codigo(StrToTpcnProcessoEmissao, G, QStringLiteral("procEmi"));
    Ide.verProc = Texto(G, QStringLiteral("verProc"));
    Ide.dhCont = Data(G, QStringLiteral("dhCont"));
    Ide.xJust = Texto(G, QStringLiteral("xJust"));
    // Every NFref appends its own item, even one that has none of the recognised subgroups.
    for (No Ref : Filhos(G, QStringLiteral("NFref")))
        LerNFref(Ref);
    // These calls may receive null: LerGCompraGov checks for it, and Filhos returns an empty list
    // for a null parent.
    LerGCompraGov(Filho(G, QStringLiteral("gCompraGov")));
    LerGPagAntecipado(Filho(G, QStringLiteral("gPagAntecipado")));
}

void TNFeXmlReader::LerNFref(No G)
{
    TNFrefCollectionItem& Item = FNFe->Ide.NFref.New();
    Item.refNFe = Texto(G, QStringLiteral("refNFe"));
    Item.refNFeSig = Texto(G, QStringLiteral("refNFeSig"));
    if (No R = Filho(G, QStringLiteral("refNF"))) {
        Item.RefNF.cUF = Inteiro(R, QStringLiteral("cUF"));
        Item.RefNF.AAMM = Texto(R, QStringLiteral("AAMM"));
        Item.RefNF.CNPJ = Texto(R, QStringLiteral("CNPJ"));
        Item.RefNF.modelo = Inteiro(R, QStringLiteral("mod"));
        Item.RefNF.serie = Inteiro(R, QStringLiteral("serie"));
        Item.RefNF.nNF = Inteiro(R, QStringLiteral("nNF"));
    }
    if (No R = Filho(G, QStringLiteral("refNFP"))) {
        Item.RefNFP.cUF = Inteiro(R, QStringLiteral("cUF"));
        Item.RefNFP.AAMM = Texto(R, QStringLiteral("AAMM"));
        Item.RefNFP.CNPJCPF = ObterCNPJCPF(R);
        Item.RefNFP.IE = Texto(R, QStringLiteral("IE"));
        // RefNFP.modelo is text but is rebuilt from the integer, so leading zeros are lost: mod
        // "04" is stored as "4".
        Item.RefNFP.modelo = InteiroTexto(R, QStringLiteral("mod"));
        Item.RefNFP.serie = Inteiro(R, QStringLiteral("serie"));
        Item.RefNFP.nNF = Inteiro(R, QStringLiteral("nNF"));
    }
    Item.refCTe = Texto(G, QStringLiteral("refCTe"));
    if (No R = Filho(G, QStringLiteral("refECF"))) {
        // The mod of refECF goes through a table converter, unlike the mod of refNF, which is kept
        // as a plain integer.
        Item.RefECF.modelo = Codigo(StrToTpcnECFModRef, R, QStringLiteral("mod"));
        Item.RefECF.nECF = Texto(R, QStringLiteral("nECF"));
        Item.RefECF.nCOO = Texto(R, QStringLiteral("nCOO"));
    }
}

void TNFeXmlReader::LerGCompraGov(No G)
{
    if (!G)
        return;
    TgCompraGov& C = FNFe->Ide.gCompraGov;
    // tpEnteGov and tpOperGov are strict: a code outside their tables raises instead of falling
    // back.
    C.tpEnteGov = CodigoEstrito(StrToTtpEnteGov, G, QStringLiteral("tpEnteGov"));
    C.pRedutor = Decimal(G, QStringLiteral("pRedutor"));
    C.tpOperGov = CodigoEstrito(StrToTtpOperGov, G, QStringLiteral("tpOperGov"));
}

void TNFeXmlReader::LerGPagAntecipado(No G)
{
    // No null check is needed, since Filhos on a null group yields nothing. The content is taken
    // as is, without the trimming Texto applies.
    for (No Ref : Filhos(G, QStringLiteral("refNFe")))
        FNFe->Ide.gPagAntecipado.New().refNFe = Ref->Content();
}

void TNFeXmlReader::LerEmit(No G)
{
    if (!G)
        return;
    TEmit& E = FNFe->Emit;
    E.CNPJCPF = ObterCNPJCPF(G);
    E.xNome = Texto(G, QStringLiteral("xNome"));
    E.xFant = Texto(G, QStringLiteral("xFant"));
    E.IE = Texto(G, QStringLiteral("IE"));
    E.IEST = Texto(G, QStringLiteral("IEST"));
    E.IM = Texto(G, QStringLiteral("IM"));
    E.CNAE = Texto(G, QStringLiteral("CNAE"));
    E.CRT = Codigo(StrToTpcnCRT, G, QStringLiteral("CRT"));
    if (No End = Filho(G, QStringLiteral("enderEmit"))) {
        TenderEmit& D = E.EnderEmit;
        D.xLgr = Texto(End, QStringLiteral("xLgr"));
        D.nro = Texto(End, QStringLiteral("nro"));
        D.xCpl = Texto(End, QStringLiteral("xCpl"));
        D.xBairro = Texto(End, QStringLiteral("xBairro"));
        D.cMun = Inteiro(End, QStringLiteral("cMun"));
        D.xMun = Texto(End, QStringLiteral("xMun"));
        D.UF = Texto(End, QStringLiteral("UF"));
        // CEP keeps only its digits as an integer: "01310-100" becomes 1310100, and the leading
        // zero is lost.
        D.CEP = Inteiro(End, QStringLiteral("CEP"));
        LerPais(End, D.cPais, D.xPais);
        D.fone = Texto(End, QStringLiteral("fone"));
    }
}

void TNFeXmlReader::LerAvulsa(No G)
{
    if (!G)
        return;
    TAvulsa& A = FNFe->Avulsa;
    A.CNPJ = Texto(G, QStringLiteral("CNPJ"));
    A.xOrgao = Texto(G, QStringLiteral("xOrgao"));
    A.matr = Texto(G, QStringLiteral("matr"));
    A.xAgente = Texto(G, QStringLiteral("xAgente"));
    A.fone = Texto(G, QStringLiteral("fone"));
    A.UF = Texto(G, QStringLiteral("UF"));
    A.nDAR = Texto(G, QStringLiteral("nDAR"));
    A.dEmi = Data(G, QStringLiteral("dEmi"));
    A.vDAR = Moeda(G, QStringLiteral("vDAR"));
    A.repEmi = Texto(G, QStringLiteral("repEmi"));
    A.dPag = Data(G, QStringLiteral("dPag"));
}

void TNFeXmlReader::LerDest(No G)
{
    TDest& D = FNFe->Dest;
    // Without a dest group, the recipient is marked as a non-contributor and every other field
    // stays as held.
    if (!G) {
        D.indIEDest = TpcnindIEDest::inNaoContribuinte;
        return;
    }
    const double V = Versao();
    D.CNPJCPF = ObterCNPJCPF(G);
    // Below layout 3.0, idEstrangeiro, indIEDest and IM aren't read, so indIEDest keeps its
    // previous value.
    if (V >= 3.0)
        D.idEstrangeiro = Texto(G, QStringLiteral("idEstrangeiro"));
    D.xNome = Texto(G, QStringLiteral("xNome"));
    if (V >= 3.0)
        D.indIEDest = Codigo(StrToTpcnindIEDest, G, QStringLiteral("indIEDest"));
    D.IE = Texto(G, QStringLiteral("IE"));
    D.ISUF = Texto(G, QStringLiteral("ISUF"));
    if (V >= 3.0)
        D.IM = Texto(G, QStringLiteral("IM"));
    D.Email = Texto(G, QStringLiteral("email"));
    if (No End = Filho(G, QStringLiteral("enderDest"))) {
        TEnderDest& E = D.EnderDest;
        E.xLgr = Texto(End, QStringLiteral("xLgr"));
        E.nro = Texto(End, QStringLiteral("nro"));
        E.xCpl = Texto(End, QStringLiteral("xCpl"));
        E.xBairro = Texto(End, QStringLiteral("xBairro"));
        E.cMun = Inteiro(End, QStringLiteral("cMun"));
        E.xMun = Texto(End, QStringLiteral("xMun"));
        E.UF = Texto(End, QStringLiteral("UF"));
        E.CEP = Inteiro(End, QStringLiteral("CEP"));
        LerPais(End, E.cPais, E.xPais);
        E.fone = Texto(End, QStringLiteral("fone"));
    }
}

void TNFeXmlReader::LerLocal(No G, TLocalNFe& L)
{
    // Unlike the emit and dest addresses, no Brazil default applies here. An absent cPais stays 0
    // and xPais stays empty.
    L.CNPJCPF = ObterCNPJCPF(G);
    L.xNome = Texto(G, QStringLiteral("xNome"));
    L.xLgr = Texto(G, QStringLiteral("xLgr"));
    L.nro = Texto(G, QStringLiteral("nro"));
    L.xCpl = Texto(G, QStringLiteral("xCpl"));
    L.xBairro = Texto(G, QStringLiteral("xBairro"));
    L.cMun = Inteiro(G, QStringLiteral("cMun"));
    L.xMun = Texto(G, QStringLiteral("xMun"));
    L.UF = Texto(G, QStringLiteral("UF"));
    L.CEP = Inteiro(G, QStringLiteral("CEP"));
    L.cPais = Inteiro(G, QStringLiteral("cPais"));
    L.xPais = Texto(G, QStringLiteral("xPais"));
    L.fone = Texto(G, QStringLiteral("fone"));
    L.Email = Texto(G, QStringLiteral("email"));
    L.IE = Texto(G, QStringLiteral("IE"));
}

void TNFeXmlReader::LerAgropecuario(No G)
{
    if (!G)
        return;
    Tagropecuario& A = FNFe->agropecuario;
    // Each defensivo element appends one entry in document order.
    for (No D : Filhos(G, QStringLiteral("defensivo"))) {
        TdefensivoCollectionItem& Item = A.defensivo.New();
        Item.nReceituario = Texto(D, QStringLiteral("nReceituario"));
        Item.CPFRespTec = Texto(D, QStringLiteral("CPFRespTec"));
    }
    if (No Guia = Filho(G, QStringLiteral("guiaTransito"))) {
        A.guiaTransito.UFGuia = Texto(Guia, QStringLiteral("UFGuia"));
        // tpGuia is strict; nGuia is rebuilt from its integer, so "007" is stored as "7".
        A.guiaTransito.tpGuia = CodigoEstrito(StrToTtpGuia, Guia, QStringLiteral("tpGuia"));
        A.guiaTransito.serieGuia = Texto(Guia, QStringLiteral("serieGuia"));
        A.guiaTransito.nGuia = InteiroTexto(Guia, QStringLiteral("nGuia"));
    }
}

void TNFeXmlReader::LerInfNFeSupl(No G)
{
    if (!G)
        return;
    QString QrCode = Texto(G, QStringLiteral("qrCode"));
    // Um qrCode cujo texto traga os marcadores de CDATA (escapados como texto) sai sem eles.
    const qsizetype Abre = QrCode.indexOf(QLatin1String("<![CDATA["));
    if (Abre >= 0)
        QrCode.remove(Abre, 9);
    const qsizetype Fecha = QrCode.indexOf(QLatin1String("]]>"));
    if (Fecha >= 0)
        QrCode.remove(Fecha, 3);
    FNFe->infNFeSupl.qrCode = QrCode;
    FNFe->infNFeSupl.urlChave = Texto(G, QStringLiteral("urlChave"));
}
