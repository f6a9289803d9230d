// Escritor do XML da NF-e: intermediador, informações adicionais, exportação, compra, cana,
// responsável técnico e o protocolo de autorização.
#include "fiscal/nfe/escrita/TNFeXmlWriter.h"

#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/nfe/escrita/TGrupoXml.h"
#include "fiscal/nfe/modelo/TNFe.h"

#include "platform/util/FusoHorario.h"
#include "platform/util/TextoUtil.h"

using T = TDIDuTipoCampo;

// Builds the closing groups of the NF-e XML (intermediary, additional information with
// observations and referenced processes, export, purchase, sugar-cane supply, technical
// responsible) and the authorization protocol, each method reading one part of the note through
// FNFe. Optional groups return null when all their source fields are blank or empty, so no node is
// produced. List groups return one node per item; past the list's limit they still write every
// item and only call AlertarOcorrencias. Inside a group the order of Campo and Anexar calls is the
// element order of the output. GerarInfIntermed writes only from layout 4.00 on, and only when
// CNPJ or idCadIntTran has non-blank text.
TNoXml TNFeXmlWriter::GerarInfIntermed()
{
    const TinfIntermed& I = FNFe->infIntermed;
    if (FNFe->infNFe.Versao < 4.00 ||
        (I.CNPJ.trimmed().isEmpty() && I.idCadIntTran.trimmed().isEmpty()))
        return nullptr;
    TGrupoXml G(*this, QStringLiteral("infIntermed"));
    G.Campo(T::tcStr, "YB02", "CNPJ", 14, 14, 1, I.CNPJ, "CNPJ do Intermediador da Transação");
    G.Campo(T::tcStr, "YB03", "idCadIntTran", 2, 60, 1, I.idCadIntTran,
            "Nome do usuário ou identificação do perfil do vendedor no site do intermediador");
    return G.Soltar();
}

TNoXml TNFeXmlWriter::GerarInfAdic()
{
    const TInfAdic& I = FNFe->InfAdic;
    // infAdic is written when either text has non-blank content or any of the three lists has
    // items; e.g. a single procRef with both texts empty still yields infAdic holding that
    // procRef.
    if (I.infAdFisco.trimmed().isEmpty() && I.infCpl.trimmed().isEmpty() &&
        I.obsCont.Count() == 0 && I.obsFisco.Count() == 0 && I.procRef.Count() == 0)
        return nullptr;
    TGrupoXml G(*this, QStringLiteral("infAdic"));
    G.Campo(T::tcStr, "Z02", "infAdFisco", 1, 2000, 0, I.infAdFisco,
            "Informações adicionais de interesse do Fisco");
    G.Campo(T::tcStr, "Z03", "infCpl", 1, 5000, 0, I.infCpl,
            "Informações complementares de interesse do Contribuinte");
    // The lists follow infAdFisco and infCpl in the order obsCont, obsFisco, procRef; moving these
    // calls reorders the XML.
    G.Anexar(GerarObsCont());
    G.Anexar(GerarObsFisco());
    G.Anexar(GerarProcRef());
    return G.Soltar();
}

namespace {

/// Uma observação (obsCont ou obsFisco): o atributo xCampo como está guardado, os alertas do
/// campo aparado e o texto.
TNoXml GerarObservacao(TNFeXmlWriter& W, const QString& Nome, const char* IdCampo,
                       const char* IdTexto, const QString& xCampo, const QString& xTexto)
{
    TGrupoXml G(W, Nome);
    // The attribute gets xCampo exactly as stored, while the checks below use the trimmed text;
    // e.g. "  Pedido  " is written with its spaces but counted as 6 characters.
    G.No().SetAttribute(QStringLiteral("xCampo"), xCampo);
    const QString Campo = AparaTexto(xCampo);
    const QString Id = QString::fromLatin1(IdCampo);
    const QString Rotulo = QStringLiteral("Identificação do Campo");
    // At most one alert: over 20 trimmed characters gives TamanhoMaior, nothing left after
    // trimming gives NenhumValor. The attribute is written in both cases.
    if (Campo.size() > 20)
        W.AdicionarAlerta(Id, QStringLiteral("xCampo"), Rotulo, TCampoXml::TamanhoMaior);
    else if (Campo.isEmpty())
        W.AdicionarAlerta(Id, QStringLiteral("xCampo"), Rotulo, TCampoXml::NenhumValor);
    G.Campo(T::tcStr, IdTexto, "xTexto", 1, 60, 1, xTexto, "Conteúdo do Campo");
    return G.Soltar();
}

} // namespace

TNosXml TNFeXmlWriter::GerarObsCont()
{
    const TobsContCollection& Lista = FNFe->InfAdic.obsCont;
    // More than 10 items only raises an alert; every item is still turned into a node.
    if (Lista.Count() > 10)
        AlertarOcorrencias(QStringLiteral("Z04"), QStringLiteral("obsCont"),
                           QStringLiteral("Observações de interesse do Contribuite"), 10);
    TNosXml Nos;
    for (const TobsContCollectionItem& O : Lista)
        Nos.push_back(
            GerarObservacao(*this, QStringLiteral("obsCont"), "ZO5", "Z06", O.xCampo, O.xTexto));
    return Nos;
}

TNosXml TNFeXmlWriter::GerarObsFisco()
{
    const TobsFiscoCollection& Lista = FNFe->InfAdic.obsFisco;
    if (Lista.Count() > 10)
        AlertarOcorrencias(QStringLiteral("Z07"), QStringLiteral("obsFisco"),
                           QStringLiteral("Observações de interesse do Fisco"), 10);
    TNosXml Nos;
    for (const TobsFiscoCollectionItem& O : Lista)
        Nos.push_back(
            GerarObservacao(*this, QStringLiteral("obsFisco"), "ZO8", "Z09", O.xCampo, O.xTexto));
    return Nos;
}

TNosXml TNFeXmlWriter::GerarProcRef()
{
    const TprocRefCollection& Lista = FNFe->InfAdic.procRef;
    TNosXml Nos;
    // Each process becomes its own procRef node; tpAto is left out entirely when it is taNenhum.
    for (const TprocRefCollectionItem& P : Lista) {
        TGrupoXml G(*this, QStringLiteral("procRef"));
        G.Campo(T::tcStr, "Z11", "nProc", 1, 60, 1, P.nProc,
                "Identificador do processo ou ato concessório");
        G.Campo(T::tcStr, "Z12", "indProc", 1, 1, 1, TpcnIndicadorProcessoToStr(P.indProc),
                "Indicador da origem do processo");
        if (P.tpAto != TtpAto::taNenhum)
            G.Campo(T::tcStr, "Z13", "tpAto", 2, 2, 0, TtpAtoToStr(P.tpAto),
                    "Tipo do Ato Concessório");
        Nos.push_back(G.Soltar());
    }
    // The 100-item check runs after the loop, so all processes are already written when the alert
    // is raised.
    if (Lista.Count() > 100)
        AlertarOcorrencias(QStringLiteral("Z10"), QStringLiteral("procRef"),
                           QStringLiteral("Processo referenciado"), 100);
    return Nos;
}

TNoXml TNFeXmlWriter::GerarExporta()
{
    const TExporta& E = FNFe->exporta;
    const QString RotuloUF = QStringLiteral("Sigla da UF onde ocorrerá o embarque dos produtos");
    const char* RotuloLocal = "Local onde ocorrerá o embarque dos produtos";
    // Layouts from 3.10 read UFSaidaPais and xLocExporta, older ones UFembarq and xLocEmbarq; e.g.
    // version 2.00 writes the tag UFEmbarq with E.UFembarq. The other layout's fields are ignored.
    const bool Atual = FNFe->infNFe.Versao >= 3.10;
    const QString& UF = Atual ? E.UFSaidaPais : E.UFembarq;
    const QString& Local = Atual ? E.xLocExporta : E.xLocEmbarq;
    // The blank test sees only the pair chosen for this layout, so filling just the other layout's
    // fields produces no exporta group.
    if (UF.trimmed().isEmpty() && Local.trimmed().isEmpty())
        return nullptr;
    TGrupoXml G(*this, QStringLiteral("exporta"));
    const char* TagUF = Atual ? "UFSaidaPais" : "UFEmbarq";
    G.Campo(T::tcStr, "ZA02", TagUF, 2, 2, 1, UF, RotuloUF);
    // The UF is written before it is checked; a failing sigla stays in the XML and only adds a
    // ConteudoInvalido alert under ZA02.
    if (!ValidarSiglaUF(UF))
        AdicionarAlerta(QStringLiteral("ZA02"), QString::fromLatin1(TagUF), RotuloUF,
                        TCampoXml::ConteudoInvalido);
    G.Campo(T::tcStr, "ZA03", Atual ? "xLocExporta" : "xLocEmbarq", 1, 60, 1, Local, RotuloLocal);
    // xLocDespacho belongs only to the 3.10+ layout.
    if (Atual)
        G.Campo(T::tcStr, "ZA04", "xLocDespacho", 1, 60, 0, E.xLocDespacho, "Local de Despacho");
    return G.Soltar();
}

TNoXml TNFeXmlWriter::GerarCompra()
{
    const TCompra& C = FNFe->compra;
    // compra is written when any of the three references has non-blank text.
    if (C.xNEmp.trimmed().isEmpty() && C.xPed.trimmed().isEmpty() && C.xCont.trimmed().isEmpty())
        return nullptr;
    TGrupoXml G(*this, QStringLiteral("compra"));
    G.Campo(T::tcStr, "ZB02", "xNEmp", 1, 22, 0, C.xNEmp, "Nota de Empenho");
    G.Campo(T::tcStr, "ZB03", "xPed", 1, 60, 0, C.xPed, "Pedido");
    G.Campo(T::tcStr, "ZB04", "xCont", 1, 60, 0, C.xCont, "Contrato");
    return G.Soltar();
}

TNoXml TNFeXmlWriter::GerarCana()
{
    const Tcana& C = FNFe->cana;
    // Once cana is written, the three totals and three values are written whatever they hold, zero
    // included.
    if (C.safra.trimmed().isEmpty() && C.ref.trimmed().isEmpty() && C.fordia.Count() == 0 &&
        C.deduc.Count() == 0)
        return nullptr;
    TGrupoXml G(*this, QStringLiteral("cana"));
    G.Campo(T::tcStr, "ZC02", "safra", 4, 9, 0, C.safra, "Identificação da safra");
    G.Campo(T::tcStr, "ZC03", "ref", 4, 9, 0, C.ref, "Mês e ano de referência");
    // forDia nodes land between ref and qTotMes, and deduc nodes between qTotGer and vFor, purely
    // by the order of these calls.
    G.Anexar(GerarForDia());
    G.Campo(T::tcDe10, "ZC07", "qTotMes", 1, 21, 1, C.qTotMes, "Quantidade Total do Mês");
    G.Campo(T::tcDe10, "ZC08", "qTotAnt", 1, 21, 1, C.qTotAnt, "Quantidade Total Anterior");
    G.Campo(T::tcDe10, "ZC09", "qTotGer", 1, 21, 1, C.qTotGer, "Quantidade Total Geral");
    G.Anexar(GerarDeduc());
    G.Campo(T::tcDe2, "ZC13", "vFor", 1, 15, 1, Monetario(C.vFor), "Valor dos Fornecimentos");
    G.Campo(T::tcDe2, "ZC14", "vTotDed", 1, 15, 1, Monetario(C.vTotDed), "Valor Total da Dedução");
    G.Campo(T::tcDe2, "ZC15", "vLiqFor", 1, 15, 1, Monetario(C.vLiqFor),
            "Valor Líquido dos Fornecimentos");
    return G.Soltar();
}

TNosXml TNFeXmlWriter::GerarForDia()
{
    const TForDiaCollection& Lista = FNFe->cana.fordia;
    // Up to 31 daily entries are expected; more raises an alert but all are still written.
    if (Lista.Count() > 31)
        AlertarOcorrencias(QStringLiteral("ZC04"), QStringLiteral("forDia"),
                           QStringLiteral("Grupo de Fornecimento diário de cana"), 31);
    TNosXml Nos;
    for (const TForDiaCollectionItem& F : Lista) {
        TGrupoXml G(*this, QStringLiteral("forDia"));
        // The day goes into a dia attribute on each forDia node, not into a child element.
        G.No().SetAttribute(QStringLiteral("dia"), QString::number(F.dia));
        G.Campo(T::tcDe10, "ZC06", "qtde", 11, 21, 1, Monetario(F.qtde), "Quantidade");
        Nos.push_back(G.Soltar());
    }
    return Nos;
}

TNosXml TNFeXmlWriter::GerarDeduc()
{
    const TDeducCollection& Lista = FNFe->cana.deduc;
    if (Lista.Count() > 10)
        AlertarOcorrencias(QStringLiteral("ZC10"), QStringLiteral("deduc"),
                           QStringLiteral("Grupo de Deduções – Taxas e Contribuições"), 10);
    TNosXml Nos;
    for (const TDeducCollectionItem& D : Lista) {
        TGrupoXml G(*this, QStringLiteral("deduc"));
        G.Campo(T::tcStr, "ZC11", "xDed", 1, 60, 1, D.xDed, "Descrição da Dedução");
        G.Campo(T::tcDe2, "ZC12", "vDed", 1, 15, 1, Monetario(D.vDed), "Valor da Dedução");
        Nos.push_back(G.Soltar());
    }
    return Nos;
}

TNoXml TNFeXmlWriter::GerarInfRespTec()
{
    const TinfRespTec& R = FNFe->infRespTec;
    // Only an empty CNPJ omits the group; this test does not trim, so a CNPJ made of spaces still
    // produces infRespTec.
    if (R.CNPJ.isEmpty())
        return nullptr;
    TGrupoXml G(*this, QStringLiteral("infRespTec"));
    G.Anexar(AdicionarCampoCNPJ(QStringLiteral("#82"), R.CNPJ, 1058, true));
    G.Campo(T::tcStr, "#083", "xContato", 2, 60, 1, R.xContato, "Nome da pessoa a ser contatada");
    G.Campo(T::tcStr, "#084", "email", 6, 60, 1, R.email, "Endereço de E-mail");
    G.Campo(T::tcStr, "#085", "fone", 7, 12, 1, R.fone, "Telefone");
    // idCSRT and hashCSRT are written together, only when the identifier is nonzero and a CSRT
    // token is set; the hash is computed from that token and FpChaveNFe.
    if (FIdCSRT != 0 && !FCSRT.isEmpty()) {
        G.Campo(T::tcInt, "#086", "idCSRT", 2, 2, 1, FIdCSRT,
                "Identificador do código de segurança do responsável técnico");
        G.Campo(T::tcStr, "#087", "hashCSRT", 28, 28, 1, CalcularHashCSRT(FCSRT, FpChaveNFe),
                "Hash do token do código de segurança do responsável técnico");
    }
    return G.Soltar();
}

TNoXml TNFeXmlWriter::GerarProtNFe()
{
    const TProcNFe& P = FNFe->procNFe;
    const double V = FNFe->infNFe.Versao;
    // protNFe is built with CriarElemento and AddChild instead of TGrupoXml, so its children
    // bypass Campo and each of the eight is always written, even with empty text.
    TNoXml Prot = CriarElemento(QStringLiteral("protNFe"));
    // The version always has two decimals; e.g. 4 becomes "4.00" and 3.1 becomes "3.10".
    Prot->SetAttribute(QStringLiteral("versao"), QString::number(V, 'f', 2));
    TDIDuXmlNode* Inf = Prot->AddChild(QStringLiteral("infProt"));
    const auto Texto = [Inf](const QString& Tag, const QString& Conteudo) {
        Inf->AddChild(Tag)->SetContent(Conteudo);
    };
    QString Recebimento;
    // An empty receipt date leaves Recebimento empty, so dhRecbto is still written with no text.
    // From 3.10 the date carries the time zone through DataHoraComFusoNota; older layouts use the
    // form without zone.
    if (!DataVazia(P.dhRecbto()))
        Recebimento = V >= 3.10 ? DataHoraComFusoNota(P.dhRecbto())
                                : P.dhRecbto().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // Children are added in this order, which is their order inside infProt.
    Texto(QStringLiteral("tpAmb"), TpcnTipoAmbienteToStr(P.tpAmb()));
    Texto(QStringLiteral("verAplic"), P.verAplic());
    Texto(QStringLiteral("chNFe"), P.chNFe());
    Texto(QStringLiteral("dhRecbto"), Recebimento);
    Texto(QStringLiteral("nProt"), P.nProt());
    Texto(QStringLiteral("digVal"), P.digVal());
    Texto(QStringLiteral("cStat"), QString::number(P.cStat()));
    Texto(QStringLiteral("xMotivo"), P.xMotivo());
    return Prot;
}
