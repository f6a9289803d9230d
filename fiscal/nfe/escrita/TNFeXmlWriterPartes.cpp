// Escritor do XML da NF-e: emitente, fisco emitente, destinatário, locais de retirada e de
// entrega, autorizados a baixar o XML e o grupo agropecuário.
#include "fiscal/nfe/escrita/TNFeXmlWriter.h"

#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/nfe/escrita/TGrupoXml.h"
#include "fiscal/nfe/modelo/TNFe.h"

#include "platform/util/TextoUtil.h"

using T = TDIDuTipoCampo;

namespace {

// Writes the NF-e groups for the parties and places: emitter and its address, the tax-authority
// issuer block, recipient and its address, pickup and delivery locations, the parties allowed to
// download the XML and the agricultural group. Address municipality and UF are copied into locals
// and passed through AjustarMunicipioUF, so the written and checked values are the adjusted ones
// while the model keeps its own. Problems with IE, SUFRAMA, municipality, UF or country only add
// alerts through AdicionarAlerta; the value is still written. Pickup and delivery share GerarLocal
// and differ only in their identifier tables, and GerarDest can change the model's indIEDest.
const QString Isento = QStringLiteral("ISENTO");
const QString RotuloIE = QStringLiteral("Inscrição Estadual");

/// A inscrição estadual como é escrita: "ISENTO" fica como está, as outras só com os dígitos.
QString TextoIE(const QString& IE)
{
    // The comparison is exact and case-sensitive: "ISENTO" passes through, "12.345.678" becomes
    // "12345678", and "isento" is reduced to its digits, leaving none.
    return IE == Isento ? IE : SomenteDigitos(IE);
}

} // namespace

TNoXml TNFeXmlWriter::GerarEmit()
{
    const TNFe& N = *FNFe;
    const TEmit& Emit = N.Emit;
    TGrupoXml G(*this, QStringLiteral("emit"));
    G.Anexar(AdicionarCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), Emit.CNPJCPF,
                                   true, true));
    G.Campo(T::tcStr, "C03", "xNome", 2, 60, 1, Emit.xNome, "Razão social ou Nome");
    G.Campo(T::tcStr, "C04", "xFant", 1, 60, 0, Emit.xFant, "Nome fantasia");
    G.Anexar(GerarEnderEmit());
    // IE is always written through TextoIE; the validation below only adds alerts.
    G.Campo(T::tcStr, "C17", "IE", 0, 14, 1, TextoIE(Emit.IE), RotuloIE);
    // Checks run only with ValidarInscricoes on and when the note was not issued by the tax
    // authority (peAvulsaFisco); the UF comes from the note's cUF code, not from the emitter
    // address.
    if (Opcoes().ValidarInscricoes && N.Ide.procEmi != TpcnProcessoEmissao::peAvulsaFisco) {
        if (Emit.IE.isEmpty())
            AdicionarAlerta(QStringLiteral("C17"), QStringLiteral("IE"), RotuloIE,
                            TCampoXml::NenhumValor);
        else if (!IEValida(Emit.IE, CodigoUFToSiglaUF(N.Ide.cUF)))
            AdicionarAlerta(QStringLiteral("C17"), QStringLiteral("IE"), RotuloIE,
                            TCampoXml::ConteudoInvalido);
    }
    G.Campo(T::tcStr, "C18", "IEST", 2, 14, 0, Emit.IEST,
            "Inscrição Estadual do Substituto tributário");
    G.Campo(T::tcStr, "C19", "IM", 1, 15, 0, Emit.IM, "Inscrição Municipal");
    // CNAE is written only alongside a municipal registration; with IM empty it is skipped even
    // when set.
    if (!Emit.IM.isEmpty())
        G.Campo(T::tcStr, "C20", "CNAE", 7, 7, 0, Emit.CNAE,
                "Classificação Nacional de Atividades Econômicas");
    // CRT exists from layout 2.00 on.
    if (N.infNFe.Versao >= 2.00)
        G.Campo(T::tcStr, "C21", "CRT", 1, 1, 1, TpcnCRTToStr(Emit.CRT),
                "Código de Regime Tributário");
    return G.Soltar();
}

TNoXml TNFeXmlWriter::GerarEnderEmit()
{
    const TenderEmit& E = FNFe->Emit.EnderEmit;
    // Locals let AjustarMunicipioUF complete or correct municipality and UF, with Brazil (1058) as
    // the country, without touching the model.
    int cMun = E.cMun;
    QString xMun = E.xMun;
    QString UF = E.UF;
    AjustarMunicipioUF(cMun, xMun, UF, 1058);
    TGrupoXml G(*this, QStringLiteral("enderEmit"));
    G.Campo(T::tcStr, "C06", "xLgr", 2, 60, 1, E.xLgr, "Logradouro");
    G.Campo(T::tcStr, "C07", "nro", 1, 60, 1, AjustarNumeroEndereco(Opcoes().AjustarTagNro, E.nro),
            "Número do Logradouro");
    G.Campo(T::tcStr, "C08", "xCpl", 1, 60, 0, E.xCpl, "Complemento");
    G.Campo(T::tcStr, "C09", "xBairro", 2, 60, 1, E.xBairro, "Bairro");
    G.Campo(T::tcInt, "C10", "cMun", 1, 7, 1, cMun, "Código IBGE do município");
    // The adjusted cMun is the one validated, so a code filled in by AjustarMunicipioUF is checked
    // too.
    if (!ValidarCodigoMunicipio(cMun))
        AdicionarAlerta(QStringLiteral("C10"), QStringLiteral("cMun"),
                        QStringLiteral("Código IBGE do município"), TCampoXml::ConteudoInvalido);
    G.Campo(T::tcStr, "C11", "xMun", 2, 60, 1, xMun, "Nome do município");
    G.Campo(T::tcStr, "C12", "UF", 2, 2, 1, UF, "Sigla da UF");
    if (!ValidarSiglaUF(UF))
        AdicionarAlerta(QStringLiteral("C12"), QStringLiteral("UF"), QStringLiteral("Sigla da UF"),
                        TCampoXml::ConteudoInvalido);
    G.Campo(T::tcInt, "C13", "CEP", 8, 8, 1, E.CEP, "CEP");
    // cPais is always written as 1058 whatever E.xPais holds.
    G.Campo(T::tcInt, "C14", "cPais", 4, 4, 0, 1058, "Código do País");
    G.Campo(T::tcStr, "C15", "xPais", 1, 60, 0, E.xPais, "Nome do País");
    G.Campo(T::tcStr, "C16", "fone", 6, 14, 0, SomenteDigitos(E.fone), "Telefone");
    return G.Soltar();
}

TNoXml TNFeXmlWriter::GerarAvulsa()
{
    const TAvulsa& A = FNFe->Avulsa;
    // avulsa appears only when the issuing body's CNPJ has non-blank text.
    if (A.CNPJ.trimmed().isEmpty())
        return nullptr;
    TGrupoXml G(*this, QStringLiteral("avulsa"));
    G.Campo(T::tcStr, "D02", "CNPJ", 14, 14, 1, A.CNPJ, "CNPJ(MF)");
    G.Campo(T::tcStr, "D03", "xOrgao", 1, 60, 1, A.xOrgao, "Orgão emitente");
    G.Campo(T::tcStr, "D04", "matr", 1, 60, 1, A.matr, "Matrícula do agente");
    G.Campo(T::tcStr, "D05", "xAgente", 1, 60, 1, A.xAgente, "Nome do agente");
    G.Campo(T::tcStr, "D06", "fone", 6, 14, 0, SomenteDigitos(A.fone), "Telefone");
    G.Campo(T::tcStr, "D07", "UF", 2, 2, 1, A.UF, "Sigla da UF");
    if (!ValidarSiglaUF(A.UF))
        AdicionarAlerta(QStringLiteral("D07"), QStringLiteral("UF"), QStringLiteral("Sigla da UF"),
                        TCampoXml::ConteudoInvalido);
    G.Campo(T::tcStr, "D08", "nDAR", 1, 60, 0, A.nDAR,
            "Número do Documento Arrecadação de Receita");
    G.Campo(T::tcDat, "D09", "dEmi", 10, 10, 0, A.dEmi, "Data de emissão");
    G.Campo(T::tcDe2, "D10", "vDAR", 1, 15, 0, Monetario(A.vDAR),
            "Valor total constante no Documento de arrecadação de Receita");
    G.Campo(T::tcStr, "D11", "repEmi", 1, 60, 1, A.repEmi, "Repartição Fiscal emitente");
    G.Campo(T::tcDat, "D12", "dPag", 10, 10, 0, A.dPag,
            "Data de pagamento do Documento de Arrecadação");
    return G.Soltar();
}

TNoXml TNFeXmlWriter::GerarDest()
{
    TNFe& N = *FNFe;
    TDest& Dest = N.Dest;
    const double V = N.infNFe.Versao;
    // Model 55 sets Obrigatorio, which is passed as the flag for CNPJ/CPF and xNome and forces the
    // address group to be written.
    const bool Obrigatorio = N.Ide.modelo == 55;
    TGrupoXml G(*this, QStringLiteral("dest"));
    const int cPais = Dest.EnderDest.cPais;
    // From 3.00, idEstrangeiro replaces CNPJ/CPF when it is filled or when the country is nonzero
    // and not 1058; a country of 0 or 1058 with an empty idEstrangeiro takes the CNPJ/CPF branch.
    if (V >= 3.00 && (!Dest.idEstrangeiro.isEmpty() || (cPais != 0 && cPais != 1058)))
        G.Campo(T::tcStr, "E03a", "idEstrangeiro", 0, 20, 1, Dest.idEstrangeiro,
                "Documento de Identificação do Estrangeiro");
    else
        G.Anexar(AdicionarCampoCNPJCPF(QStringLiteral("E02"), QStringLiteral("E03"), Dest.CNPJCPF,
                                       Obrigatorio, true));
    // In homologação the fixed text replaces the name and Dest.xNome is ignored.
    G.Campo(T::tcStr, "E04", "xNome", 2, 60, Obrigatorio ? 1 : 0,
            N.Ide.tpAmb == TpcnTipoAmbiente::taHomologacao
                ? QStringLiteral("NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL")
                : Dest.xNome,
            "Razão social ou Nome");
    // UFDest starts as the stored UF and is overwritten with the adjusted UF only when
    // GerarEnderDest runs; the IE check below uses whichever value it ends with.
    QString UFDest = Dest.EnderDest.UF;
    // Outside model 55 the address is written only if a street is given.
    if (Obrigatorio || !Dest.EnderDest.xLgr.isEmpty())
        G.Anexar(GerarEnderDest(UFDest));
    // Below 3.10 the tag does not exist and inContribuinte is written back into the model, so the
    // IE block runs and later readers of the note see the changed value.
    if (V >= 3.10)
        G.Campo(T::tcStr, "E16a", "indIEDest", 1, 1, 1, TpcnindIEDestToStr(Dest.indIEDest),
                "Indicador da IE do Destinatário");
    else
        Dest.indIEDest = TpcnindIEDest::inContribuinte;
    // Exempt recipients skip the IE block; from 3.00 it also needs an IE, while older layouts
    // always enter it and may write an empty IE.
    if (Dest.indIEDest != TpcnindIEDest::inIsento && (!Dest.IE.isEmpty() || V < 3.00)) {
        // Empty and "ISENTO" are written verbatim, other values as digits. IE is non-empty in the
        // second branch, so it fails only for an IE of spaces on model 65, which writes no IE; on
        // any other model that IE is written as digits.
        if (Dest.IE.isEmpty() || Dest.IE == Isento)
            G.Campo(T::tcStr, "E17", "IE", 0, 14, 1, Dest.IE, RotuloIE);
        else if (!Dest.IE.trimmed().isEmpty() || N.Ide.modelo != 65)
            G.Campo(T::tcStr, "E17", "IE", 0, 14, 1, SomenteDigitos(Dest.IE), RotuloIE);
        // Validation skips empty and "ISENTO" values and checks against UFDest.
        if (Opcoes().ValidarInscricoes && !Dest.IE.isEmpty() && Dest.IE != Isento &&
            !IEValida(Dest.IE, UFDest))
            AdicionarAlerta(QStringLiteral("E17"), QStringLiteral("IE"), RotuloIE,
                            TCampoXml::ConteudoInvalido);
    }
    G.Campo(T::tcStr, "E18", "ISUF", 8, 9, 0, Dest.ISUF, "Inscrição na SUFRAMA");
    // ISUF is checked only with validation on and a value present.
    if (Opcoes().ValidarInscricoes && !Dest.ISUF.isEmpty() && !ValidarSUFRAMA(Dest.ISUF))
        AdicionarAlerta(QStringLiteral("E18"), QStringLiteral("ISUF"),
                        QStringLiteral("Inscrição na SUFRAMA"), TCampoXml::ConteudoInvalido);
    G.Campo(T::tcStr, "E18a", "IM", 1, 15, 0, Dest.IM, "Inscrição Municipal");
    G.Campo(T::tcStr, "E19", "email", 1, 60, 0, Dest.Email, "Endereço de E-mail");
    return G.Soltar();
}

TNoXml TNFeXmlWriter::GerarEnderDest(QString& UF)
{
    const TEnderDest& E = FNFe->Dest.EnderDest;
    int cMun = E.cMun;
    QString xMun = E.xMun;
    // UF is an out-parameter: GerarDest receives the value as adjusted by AjustarMunicipioUF,
    // which here uses the recipient's own country.
    UF = E.UF;
    AjustarMunicipioUF(cMun, xMun, UF, E.cPais);
    TGrupoXml G(*this, QStringLiteral("enderDest"));
    G.Campo(T::tcStr, "E06", "xLgr", 2, 60, 1, E.xLgr, "Logradouro");
    G.Campo(T::tcStr, "E07", "nro", 1, 60, 1, AjustarNumeroEndereco(Opcoes().AjustarTagNro, E.nro),
            "Número do Logradouro");
    G.Campo(T::tcStr, "E08", "xCpl", 1, 60, 0, E.xCpl, "Complemento");
    G.Campo(T::tcStr, "E09", "xBairro", 1, 60, 1, E.xBairro, "Bairro");
    G.Campo(T::tcInt, "E10", "cMun", 1, 7, 1, cMun, "Código IBGE do município");
    if (!ValidarCodigoMunicipio(cMun))
        AdicionarAlerta(QStringLiteral("E10"), QStringLiteral("cMun"),
                        QStringLiteral("Código IBGE do município"), TCampoXml::ConteudoInvalido);
    G.Campo(T::tcStr, "E11", "xMun", 2, 60, 1, xMun, "Nome do município");
    G.Campo(T::tcStr, "E12", "UF", 2, 2, 1, UF, "Sigla da UF");
    if (!ValidarSiglaUF(UF))
        AdicionarAlerta(QStringLiteral("E12"), QStringLiteral("UF"), QStringLiteral("Sigla da UF"),
                        TCampoXml::ConteudoInvalido);
    G.Campo(T::tcInt, "E13", "CEP", 8, 8, 0, E.CEP, "CEP");
    // The recipient's country is written from the model unchanged, unlike the emitter's fixed
    // 1058.
    G.Campo(T::tcInt, "E14", "cPais", 2, 4, 0, E.cPais, "Código do País");
    // País 0 é o Brasil não informado: nada é escrito e não há o que conferir.
    if (E.cPais != 0 && ValidarCodigoPais(E.cPais) != 1)
        AdicionarAlerta(QStringLiteral("E14"), QStringLiteral("cPais"),
                        QStringLiteral("Código do País"), TCampoXml::ConteudoInvalido);
    G.Campo(T::tcStr, "E15", "xPais", 2, 60, 0, E.xPais, "Nome do País");
    G.Campo(T::tcStr, "E16", "fone", 6, 14, 0, SomenteDigitos(E.fone), "Telefone");
    return G.Soltar();
}

namespace {

/// Identificadores de um local (retirada ou entrega), na ordem das marcas do grupo.
struct TIdsLocal
{
    const char* Nome;
    // GerarLocal reads these by position in tag order: 0 and 1 for the CNPJ/CPF pair, 2 xNome, 3
    // xLgr, 4 nro, on to 15 for IE; adding a tag means growing the array and shifting every later
    // index.
    const char* Ids[16];
};

const TIdsLocal IdsRetirada{"retirada",
                            {"F02", "F02a", "F02b", "F03", "F04", "F05", "F06", "F07", "F08", "F09",
                             "F10", "F11", "F12", "F13", "F14", "F15"}};
const TIdsLocal IdsEntrega{"entrega",
                           {"G02", "G02a", "G02b", "G03", "G04", "G05", "G06", "G07", "G08", "G09",
                            "G10", "G11", "G12", "G13", "G14", "G15"}};

} // namespace

/// Retirada e entrega têm os mesmos elementos; só mudam os identificadores.
static TNoXml GerarLocal(TNFeXmlWriter& W, const TLocalNFe& L, const TIdsLocal& Ids, int cMun,
                         const QString& xMun, const QString& UF, bool AjustarNro)
{
    // Id turns a table entry into a QString for calls that need one, while Campo takes the raw
    // pointer.
    const auto Id = [&](int I) { return QString::fromLatin1(Ids.Ids[I]); };
    TGrupoXml G(W, QString::fromLatin1(Ids.Nome));
    G.Anexar(W.AdicionarCampoCNPJCPF(Id(0), Id(1), L.CNPJCPF, true, false));
    G.Campo(T::tcStr, Ids.Ids[2], "xNome", 2, 60, 0, L.xNome, "Razão social ou Nome");
    G.Campo(T::tcStr, Ids.Ids[3], "xLgr", 2, 60, 1, L.xLgr, "Logradouro");
    G.Campo(T::tcStr, Ids.Ids[4], "nro", 1, 60, 1, AjustarNumeroEndereco(AjustarNro, L.nro),
            "Número do Logradouro");
    G.Campo(T::tcStr, Ids.Ids[5], "xCpl", 1, 60, 0, L.xCpl, "Complemento");
    G.Campo(T::tcStr, Ids.Ids[6], "xBairro", 1, 60, 1, L.xBairro, "Bairro");
    G.Campo(T::tcInt, Ids.Ids[7], "cMun", 1, 7, 1, cMun, "Código IBGE do município");
    if (!ValidarCodigoMunicipio(cMun))
        W.AdicionarAlerta(Id(7), QStringLiteral("cMun"), QStringLiteral("Código IBGE do município"),
                          TCampoXml::ConteudoInvalido);
    G.Campo(T::tcStr, Ids.Ids[8], "xMun", 2, 60, 1, xMun, "Nome do município");
    G.Campo(T::tcStr, Ids.Ids[9], "UF", 2, 2, 1, UF, "Sigla da UF");
    if (!ValidarSiglaUF(UF))
        W.AdicionarAlerta(Id(9), QStringLiteral("UF"), QStringLiteral("Sigla da UF"),
                          TCampoXml::ConteudoInvalido);
    G.Campo(T::tcInt, Ids.Ids[10], "CEP", 8, 8, 0, L.CEP, "CEP");
    G.Campo(T::tcInt, Ids.Ids[11], "cPais", 2, 4, 0, L.cPais, "Código do País");
    // As with the recipient, country 0 is not checked.
    if (L.cPais != 0 && ValidarCodigoPais(L.cPais) != 1)
        W.AdicionarAlerta(Id(11), QStringLiteral("cPais"), QStringLiteral("Código do País"),
                          TCampoXml::ConteudoInvalido);
    G.Campo(T::tcStr, Ids.Ids[12], "xPais", 2, 60, 0, L.xPais, "Nome do País");
    G.Campo(T::tcStr, Ids.Ids[13], "fone", 6, 14, 0, SomenteDigitos(L.fone), "Telefone");
    G.Campo(T::tcStr, Ids.Ids[14], "email", 1, 60, 0, L.Email, "Endereço de E-mail");
    // The location's IE goes through SomenteDigitos directly, without the "ISENTO" exception that
    // TextoIE keeps.
    G.Campo(T::tcStr, Ids.Ids[15], "IE", 2, 14, 0, SomenteDigitos(L.IE), RotuloIE);
    return G.Soltar();
}

TNoXml TNFeXmlWriter::GerarRetirada()
{
    const TRetirada& L = FNFe->Retirada;
    // The group is omitted when the street is blank.
    if (L.xLgr.trimmed().isEmpty())
        return nullptr;
    int cMun = L.cMun;
    QString xMun = L.xMun;
    QString UF = L.UF;
    // Adjustment uses the emitter's country rather than L.cPais, which GerarLocal writes
    // unchanged.
    AjustarMunicipioUF(cMun, xMun, UF, FNFe->Emit.EnderEmit.cPais);
    return GerarLocal(*this, L, IdsRetirada, cMun, xMun, UF, Opcoes().AjustarTagNro);
}

TNoXml TNFeXmlWriter::GerarEntrega()
{
    const TEntrega& L = FNFe->Entrega;
    if (L.xLgr.trimmed().isEmpty())
        return nullptr;
    int cMun = L.cMun;
    QString xMun = L.xMun;
    QString UF = L.UF;
    AjustarMunicipioUF(cMun, xMun, UF, FNFe->Emit.EnderEmit.cPais);
    return GerarLocal(*this, L, IdsEntrega, cMun, xMun, UF, Opcoes().AjustarTagNro);
}

TNosXml TNFeXmlWriter::GerarAutXML()
{
    const TautXMLCollection& Lista = FNFe->autXML;
    TNosXml Nos;
    for (const TautXMLCollectionItem& Item : Lista) {
        TGrupoXml G(*this, QStringLiteral("autXML"));
        G.Anexar(AdicionarCampoCNPJCPF(QStringLiteral("G51"), QStringLiteral("G52"), Item.CNPJCPF,
                                       true, true));
        Nos.push_back(G.Soltar());
    }
    // The 10-item check runs after the loop, so every authorized party is already written; no
    // description is passed.
    if (Lista.Count() > 10)
        AlertarOcorrencias(QStringLiteral("G50"), QStringLiteral("autXML"), QString(), 10);
    return Nos;
}

TNoXml TNFeXmlWriter::GerarAgropecuario()
{
    const Tagropecuario& Agro = FNFe->agropecuario;
    // defensivo takes precedence: with any item, agropecuario holds only defensivo nodes and
    // guiaTransito is ignored even when filled.
    if (Agro.defensivo.Count() > 0) {
        TGrupoXml G(*this, QStringLiteral("agropecuario"));
        G.Anexar(GerarDefensivo());
        return G.Soltar();
    }
    const TguiaTransito& Guia = Agro.guiaTransito;
    // Without defensivo, agropecuario exists only for a guide type other than tpgNenhum.
    if (Guia.tpGuia == TtpGuia::tpgNenhum)
        return nullptr;
    TGrupoXml G(*this, QStringLiteral("agropecuario"));
    TGrupoXml GT(*this, QStringLiteral("guiaTransito"));
    // tpGuia is written before UFGuia, following the order of these calls.
    GT.Campo(T::tcStr, "ZF06", "tpGuia", 0, 1, 1, TtpGuiaToStr(Guia.tpGuia));
    GT.Campo(T::tcStr, "ZF05", "UFGuia", 0, 2, 1, Guia.UFGuia);
    GT.Campo(T::tcStr, "ZF07", "serieGuia", 1, 9, 0, Guia.serieGuia);
    // nGuia is trimmed and converted with QString::toInt: "  42 " gives 42, non-numeric text gives
    // 0.
    GT.Campo(T::tcInt, "ZF08", "nGuia", 1, 9, 1, Guia.nGuia.trimmed().toInt());
    // GT is finished and appended inside agropecuario before G itself is released.
    G.Anexar(GT.Soltar());
    return G.Soltar();
}

TNosXml TNFeXmlWriter::GerarDefensivo()
{
    const TdefensivoCollection& Lista = FNFe->agropecuario.defensivo;
    TNosXml Nos;
    for (const TdefensivoCollectionItem& Item : Lista) {
        TGrupoXml G(*this, QStringLiteral("defensivo"));
        G.Campo(T::tcStr, "ZF03", "nReceituario", 1, 30, 1, Item.nReceituario);
        G.Campo(T::tcStr, "ZF03a", "CPFRespTec", 1, 11, 1, Item.CPFRespTec);
        Nos.push_back(G.Soltar());
    }
    // The limit of 20 is checked after all items are written.
    if (Lista.Count() > 20)
        AlertarOcorrencias(QStringLiteral("ZF02"), QStringLiteral("defensivo"), QString(), 20);
    return Nos;
}
