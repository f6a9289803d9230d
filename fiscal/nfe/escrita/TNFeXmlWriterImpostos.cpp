// Escritor do XML da NF-e: o grupo imposto do item (IPI, II, PIS, COFINS e as substituições,
// ISSQN, ICMS da UF de destino), o imposto devolvido, o crédito presumido e as observações do
// item. O grupo ICMS está em TNFeXmlWriterICMS.cpp.
#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/nfe/escrita/TGrupoXml.h"
#include "fiscal/nfe/escrita/TNFeXmlWriter.h"
#include "fiscal/nfe/modelo/TNFe.h"

using T = TDIDuTipoCampo;

namespace {

// Prefix of the alert text for a repeated group with too many occurrences; GerarGCred appends the
// limit, giving a message that ends in "Máximo 4".
const QString MaximoOcorrencias =
    QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ");

/// Nomes, identificadores e rótulos que distinguem o PIS da COFINS (e as suas substituições).
struct TNomesContribuicao
{
    // Element name of the outer group; GerarContribuicao also uses it as the prefix of the
    // situation subgroup, so "PIS" plus "Aliq" gives "PISAliq".
    const char* Grupo;
    // Null in both substitution tables: GerarSubstituicao writes no CST, so it never reads this
    // field.
    const char* IdCST;
    const char* IdvBC;
    const char* TagTaxa;
    const char* IdTaxa;
    const char* RotuloTaxa;
    const char* IdqBCProd;
    const char* IdvAliqProd;
    const char* TagValor;
    const char* IdValor;
    const char* RotuloValor;
    // The three alert fields are used only when the rate form (vBC plus rate) and the quantity
    // form (qBCProd plus vAliqProd) are both filled.
    const char* IdAlerta;
    const char* TagAlerta;
    const char* RotuloAlerta;
    // The indicator fields are set only for PISST and COFINSST; GerarContribuicao never reads
    // them, and GerarSubstituicao reads them only when an indicator value is present.
    const char* TagIndicador;
    const char* IdIndicador;
    const char* RotuloIndicador;
};

// The alert tag here is "PISOutr" because GerarContribuicao checks for mixed forms only in its
// "Outr" branch.
const TNomesContribuicao NomesPIS = {"PIS",          "Q06",
                                     "Q07",          "pPIS",
                                     "Q08",          "Alíquota do PIS (em percentual)",
                                     "Q10",          "Q11",
                                     "vPIS",         "Q09",
                                     "Valor do PIS", "Q05",
                                     "PISOutr",      "Grupo PIS outras operações",
                                     nullptr,        nullptr,
                                     nullptr};
const TNomesContribuicao NomesCOFINS = {"COFINS",
                                        "S06",
                                        "S07",
                                        "pCOFINS",
                                        "S08",
                                        "Alíquota da COFINS (em percentual)",
                                        "S09",
                                        "S10",
                                        "vCOFINS",
                                        "S11",
                                        "Valor do COFINS",
                                        "S05",
                                        "COFINSOutr",
                                        "Grupo COFINS outras operações",
                                        nullptr,
                                        nullptr,
                                        nullptr};
// With no subgroup in a substitution, the alert tag is the group name itself.
const TNomesContribuicao NomesPISST = {"PISST",
                                       nullptr,
                                       "R02",
                                       "pPIS",
                                       "R03",
                                       "Alíquota do PIS (em percentual)",
                                       "R04",
                                       "R05",
                                       "vPIS",
                                       "R06",
                                       "Valor do PIS",
                                       "R01",
                                       "PISST",
                                       "Grupo de PIS Substituição Tributária",
                                       "indSomaPISST",
                                       "R07",
                                       "Indica se o valor do PIS ST compõe o valor total da NF-e"};
const TNomesContribuicao NomesCOFINSST = {
    "COFINSST",
    nullptr,
    "T02",
    "pCOFINS",
    "T03",
    "Alíquota da COFINS (em percentual)",
    "T04",
    "T05",
    "vCOFINS",
    "T06",
    "Valor do COFINS",
    "T01",
    "COFINSST",
    "Grupo de COFINS Substituição Tributária",
    "indSomaCOFINSST",
    "T07",
    "Indica se o valor da COFINS ST compõe o valor total da NF-e"};

/// Os valores de um grupo de PIS ou COFINS (ou de uma substituição), já lidos do modelo.
struct TValoresContribuicao
{
    // Two-digit CST text, e.g. "01", later parsed as an integer; it is empty for substitutions.
    QString CST;
    Currency vBC;
    // Percentage rate written under TagTaxa (pPIS or pCOFINS).
    Currency Taxa;
    Currency Valor;
    // qBCProd and vAliqProd make up the quantity form; any positive sum of the two selects that
    // form over vBC and the rate.
    Currency qBCProd;
    Currency vAliqProd;
    /// Código do indicador de soma no total (substituições); vazio quando não informado.
    QString Indicador;
};

// Inserts the rate tag into the fixed text, e.g. "<pCOFINS>" for the COFINS tables.
QString MensagemFormasMisturadas(const TNomesContribuicao& N)
{
    return QStringLiteral("As TAG <vBC> e <%1> não podem ser informadas em conjunto com as TAG "
                          "<qBCProd> e <vAliqProd>")
        .arg(QLatin1String(N.TagTaxa));
}

} // namespace

// The order of the Anexar calls below sets the order of the children inside imposto.
TNoXml TNFeXmlWriter::GerarImposto(int Index)
{
    const TImposto& Imp = FNFe->Det.Items(Index).Imposto;
    const double V = FNFe->infNFe.Versao;
    TGrupoXml G(*this, QStringLiteral("imposto"));
    G.Campo(T::tcDe2, "M02", "vTotTrib", 1, 15, 0, Monetario(Imp.vTotTrib),
            "Valor Aproximado Total de Tributos");
    // An item counts as a service when its ISSQN situation is set or, above version 3.00, when it
    // has a service list code. Example: version 4.00, empty situation, cListServ "01.07" gives a
    // service.
    const bool Servico = Imp.ISSQN.cSitTrib != TpcnISSQNcSitTrib::ISSQNcSitTribVazio ||
                         (V > 3.00 && !Imp.ISSQN.cListServ.isEmpty());
    // A service item gets ISSQN in place of ICMS and II, and gets IPI only from version 3.00 on.
    if (Servico) {
        if (V >= 3.00)
            G.Anexar(GerarIPI(Index));
        G.Anexar(GerarISSQN(Index));
    } else {
        G.Anexar(GerarICMS(Index));
        G.Anexar(GerarIPI(Index));
        G.Anexar(GerarII(Index));
    }
    // PIS, PISST, COFINS and COFINSST are always requested; each generator returns nullptr when
    // its own rules skip the group.
    G.Anexar(GerarPIS(Index));
    G.Anexar(GerarPISST(Index));
    G.Anexar(GerarCOFINS(Index));
    G.Anexar(GerarCOFINSST(Index));
    // The destination-state group is built only when the interstate share percentage is positive.
    if (Imp.ICMSUFDest.pICMSInterPart > Currency())
        G.Anexar(GerarICMSUFDest(Index));
    // The IS group depends on a positive base. GerarIBSCBS is called for every item.
    if (Imp.ISel.vBCIS > 0)
        G.Anexar(GerarIS(Imp.ISel));
    G.Anexar(GerarIBSCBS(Imp.IBSCBS));
    return G.Soltar();
}

// Only model 55 gets IPI. Non-taxed CSTs are skipped unless the GerarTagIPIparaNaoTributado option
// is set.
TNoXml TNFeXmlWriter::GerarIPI(int Index)
{
    if (FNFe->Ide.modelo != 55)
        return nullptr;
    TIPI& IPI = FNFe->Det.Items(Index).Imposto.IPI;
    using C = TpcnCstIpi;
    // CSTs 00, 49, 50 and 99 take the IPITrib subgroup; every other CST takes IPINT with the CST
    // only.
    const bool Tributado =
        IPI.CST == C::ipi00 || IPI.CST == C::ipi49 || IPI.CST == C::ipi50 || IPI.CST == C::ipi99;
    if (!Opcoes().GerarTagIPIparaNaoTributado && !Tributado)
        return nullptr;
    const Currency Zero;
    // An untouched IPI (CST 00, no cEnq, every value zero) passes the test above because 00 counts
    // as taxed, so it is caught here and treated as not informed.
    if (IPI.cEnq.isEmpty() && IPI.CST == C::ipi00 && IPI.vBC == Zero && IPI.qUnid == Zero &&
        IPI.vUnid == Zero && IPI.pIPI == Zero && IPI.vIPI == Zero)
        return nullptr;

    TGrupoXml G(*this, QStringLiteral("IPI"));
    // clEnq is written only below layout 4.00.
    if (FNFe->infNFe.Versao < 4.00)
        G.Campo(T::tcStr, "O02", "clEnq", 1, 5, 0, IPI.clEnq,
                "Classe de enquadramento do IPI para Cigarros e Bebidas");
    G.Campo(T::tcStr, "O03", "CNPJProd", 14, 14, 0, IPI.CNPJProd,
            "CNPJ do produtor da mercadoria, quando diferente do emitente");
    G.Campo(T::tcStr, "O04", "cSelo", 1, 60, 0, IPI.cSelo, "Código do selo");
    G.Campo(T::tcInt, "O05", "qSelo", 1, 12, 0, IPI.qSelo, "Quantidade de selo de controle");
    // The default "999" is stored back into the model through the non-const reference, so later
    // reads of this item's IPI see it.
    if (IPI.cEnq.isEmpty())
        IPI.cEnq = QStringLiteral("999");
    G.Campo(T::tcStr, "O06", "cEnq", 3, 3, 1, IPI.cEnq, "Código de Enquadramento Legal do IPI");

    const QString CST = TpcnCstIpiToStr(IPI.CST);
    const char* RotuloCST = "Código da situação tributária ";
    if (!Tributado) {
        TGrupoXml NT(*this, QStringLiteral("IPINT"));
        NT.Campo(T::tcStr, "O09", "CST", 2, 2, 1, CST, RotuloCST);
        G.Anexar(NT.Soltar());
        return G.Soltar();
    }
    // When qUnid plus vUnid is positive, the per-unit form wins: with qUnid 10, vUnid 0.50 and vBC
    // 100, only qUnid and vUnid are written, and an alert reports the mix.
    const bool PorUnidade = (IPI.vUnid + IPI.qUnid) > Currency();
    if ((IPI.pIPI + IPI.vBC) > Currency() && PorUnidade)
        AdicionarAlerta(QStringLiteral("O07"), QStringLiteral("IPITrib"),
                        QStringLiteral("IPI Tributável"),
                        QStringLiteral("As TAG <vBC> e <pIPI> não podem ser informadas em conjunto "
                                       "com as TAG <qUnid> e <vUnid>"));
    TGrupoXml Trib(*this, QStringLiteral("IPITrib"));
    Trib.Campo(T::tcStr, "O09", "CST", 2, 2, 1, CST, RotuloCST);
    if (PorUnidade) {
        Trib.Campo(T::tcDe4, "O11", "qUnid", 1, 16, 1, Monetario(IPI.qUnid),
                   "Quantidade total na unidade padrão para tributação (somente para os produtos "
                   "tributados por unidade)");
        Trib.Campo(T::tcDe4, "O12", "vUnid", 1, 15, 1, Monetario(IPI.vUnid),
                   "Valor por Unidade Tributável");
    } else {
        Trib.Campo(T::tcDe2, "O10", "vBC", 1, 15, 1, Monetario(IPI.vBC), "Valor da BC do ICMS");
        // The rate width follows FpUsar_tcDe4: 7 characters when it is set, else 5. Every rate
        // written with FormatoValor4ou2 in this file uses the same rule.
        Trib.Campo(FormatoValor4ou2, "O13", "pIPI", 1, FpUsar_tcDe4 ? 7 : 5, 1, Monetario(IPI.pIPI),
                   "Alíquota do IPI");
    }
    // vIPI is written in both the per-unit and the base-times-rate forms.
    Trib.Campo(T::tcDe2, "O14", "vIPI", 1, 15, 1, Monetario(IPI.vIPI),
               "Valor do Imposto sobre Produtos Industrializados");
    G.Anexar(Trib.Soltar());
    return G.Soltar();
}

// II is written when any of its values is positive or, for an import CFOP starting with '3' such
// as "3102", even when all of them are zero.
TNoXml TNFeXmlWriter::GerarII(int Index)
{
    const TDetCollectionItem& Item = FNFe->Det.Items(Index);
    const TII& II = Item.Imposto.II;
    if (!AlgumPositivo({II.vBc, II.vDespAdu, II.vII, II.vIOF}) &&
        !Item.Prod.CFOP.startsWith(QLatin1Char('3')))
        return nullptr;
    TGrupoXml G(*this, QStringLiteral("II"));
    G.Campo(T::tcDe2, "P02", "vBC", 1, 15, 1, Monetario(II.vBc), "Valor da BC do ICMS");
    G.Campo(T::tcDe2, "P03", "vDespAdu", 1, 15, 1, Monetario(II.vDespAdu),
            "Valor das despesas aduaneiras");
    G.Campo(T::tcDe2, "P04", "vII", 1, 15, 1, Monetario(II.vII), "Valor do Imposto de Importação");
    G.Campo(T::tcDe2, "P04", "vIOF", 1, 15, 1, Monetario(II.vIOF),
            "Valor do Imposto sobre operações Financeiras");
    return G.Soltar();
}

namespace {

/// O grupo PIS ou COFINS do item, com o subgrupo da situação tributária.
TNoXml GerarContribuicao(TNFeXmlWriter& W, const TNomesContribuicao& N,
                         const TValoresContribuicao& Valores, bool Modelo55,
                         TDIDuTipoCampo FormatoTaxa, int MaxTaxa)
{
    // QString::toInt returns 0 for empty or non-numeric text. Such a CST therefore falls through
    // to the "Outr" branch below.
    const int Codigo = Valores.CST.toInt();
    // CSTs 04 to 09 are the non-taxed codes, written with only the CST.
    const bool NaoTributado = Codigo >= 4 && Codigo <= 9;
    const Currency Zero;
    // Outside model 55, a group whose CST is not non-taxed, 49 or 99 is dropped when every value
    // is zero. Example: model 65, CST "01", all zeros gives nullptr, while CST "49" with all zeros
    // is still written.
    if (!Modelo55 && !NaoTributado && Codigo != 49 && Codigo != 99 && Valores.vBC == Zero &&
        Valores.Taxa == Zero && Valores.Valor == Zero && Valores.qBCProd == Zero &&
        Valores.vAliqProd == Zero)
        return nullptr;

    const QString Prefixo = QString::fromLatin1(N.Grupo);
    QString Sufixo;
    bool PorQuantidade = false;
    // Suffix choice: 01/02 gives Aliq, 03 gives Qtde (always by quantity), 04–09 gives NT, and
    // anything else (49, 99, 0) gives Outr.
    if (Codigo == 1 || Codigo == 2) {
        Sufixo = QStringLiteral("Aliq");
    } else if (Codigo == 3) {
        Sufixo = QStringLiteral("Qtde");
        PorQuantidade = true;
    } else if (NaoTributado) {
        Sufixo = QStringLiteral("NT");
    } else {
        // In Outr the form follows the data: quantity when qBCProd plus vAliqProd is positive,
        // else vBC and rate. When both forms are filled, an alert is added and the quantity form
        // still wins.
        Sufixo = QStringLiteral("Outr");
        const bool Quantidade = (Valores.vAliqProd + Valores.qBCProd) > Currency();
        if ((Valores.Taxa + Valores.vBC) > Currency() && Quantidade)
            W.AdicionarAlerta(QString::fromLatin1(N.IdAlerta), QString::fromLatin1(N.TagAlerta),
                              QString::fromUtf8(N.RotuloAlerta), MensagemFormasMisturadas(N));
        PorQuantidade = Quantidade;
    }
    // S is appended into G, so the result nests as, e.g., PIS then PISQtde.
    TGrupoXml G(W, Prefixo);
    TGrupoXml S(W, Prefixo + Sufixo);
    S.Campo(T::tcStr, N.IdCST, "CST", 2, 2, 1, Valores.CST, "Código da situação tributária ");
    // The NT subgroup carries only the CST.
    if (Sufixo != QLatin1String("NT")) {
        if (PorQuantidade) {
            S.Campo(T::tcDe4, N.IdqBCProd, "qBCProd", 1, 16, 1, Monetario(Valores.qBCProd),
                    "BC da CIDE");
            S.Campo(T::tcDe4, N.IdvAliqProd, "vAliqProd", 1, 15, 1, Monetario(Valores.vAliqProd),
                    "Valor da alíquota (em reais)");
        } else {
            S.Campo(T::tcDe2, N.IdvBC, "vBC", 1, 15, 1, Monetario(Valores.vBC),
                    "Valor da BC do ICMS");
            S.Campo(FormatoTaxa, N.IdTaxa, N.TagTaxa, 1, MaxTaxa, 1, Monetario(Valores.Taxa),
                    N.RotuloTaxa);
        }
        // The value tag (vPIS or vCOFINS) closes every form except NT.
        S.Campo(T::tcDe2, N.IdValor, N.TagValor, 1, 15, 1, Monetario(Valores.Valor), N.RotuloValor);
    }
    G.Anexar(S.Soltar());
    return G.Soltar();
}

/// O grupo PISST ou COFINSST: por quantidade quando ela é informada, senão por alíquota.
TNoXml GerarSubstituicao(TNFeXmlWriter& W, const TNomesContribuicao& N,
                         const TValoresContribuicao& Valores, double Versao,
                         TDIDuTipoCampo FormatoTaxa, int MaxTaxa)
{
    // Nothing positive means no substitution group.
    if (!AlgumPositivo(
            {Valores.vBC, Valores.Taxa, Valores.qBCProd, Valores.vAliqProd, Valores.Valor}))
        return nullptr;
    const bool PorTaxa = (Valores.Taxa + Valores.vBC) > Currency();
    const bool PorQuantidade = (Valores.vAliqProd + Valores.qBCProd) > Currency();
    if (PorTaxa && PorQuantidade)
        W.AdicionarAlerta(QString::fromLatin1(N.IdAlerta), QString::fromLatin1(N.TagAlerta),
                          QString::fromUtf8(N.RotuloAlerta), MensagemFormasMisturadas(N));
    // Reached when only the value is positive. Example: vPIS 5.00 with zero base, rate and
    // quantity passes the first test but fits neither form, so nothing is written.
    if (!PorTaxa && !PorQuantidade)
        return nullptr;
    TGrupoXml G(W, QString::fromLatin1(N.Grupo));
    // As in Outr, the quantity form takes precedence when both forms are filled, after the alert
    // above.
    if (PorQuantidade) {
        G.Campo(T::tcDe4, N.IdqBCProd, "qBCProd", 1, 16, 1, Monetario(Valores.qBCProd),
                "BC da CIDE");
        G.Campo(T::tcDe4, N.IdvAliqProd, "vAliqProd", 1, 15, 1, Monetario(Valores.vAliqProd),
                "Valor da alíquota (em reais)");
    } else {
        G.Campo(T::tcDe2, N.IdvBC, "vBC", 1, 15, 1, Monetario(Valores.vBC), "Valor da BC do ICMS");
        G.Campo(FormatoTaxa, N.IdTaxa, N.TagTaxa, 1, MaxTaxa, 1, Monetario(Valores.Taxa),
                N.RotuloTaxa);
    }
    G.Campo(T::tcDe2, N.IdValor, N.TagValor, 1, 15, 1, Monetario(Valores.Valor), N.RotuloValor);
    // The sum indicator is written only from layout 4.00 and only when the caller supplied a code.
    if (Versao >= 4.00 && !Valores.Indicador.isEmpty())
        G.Campo(T::tcStr, N.IdIndicador, N.TagIndicador, 1, 1, 1, Valores.Indicador,
                N.RotuloIndicador);
    return G.Soltar();
}

} // namespace

TNoXml TNFeXmlWriter::GerarPIS(int Index)
{
    const TPIS& P = FNFe->Det.Items(Index).Imposto.PIS;
    // PIS carries no sum indicator, so the last member is empty. The rate width is 7 or 5
    // according to FpUsar_tcDe4.
    return GerarContribuicao(
        *this, NomesPIS,
        {TpcnCstPisToStr(P.CST), P.vBC, P.pPIS, P.vPIS, P.qBCProd, P.vAliqProd, {}},
        FNFe->Ide.modelo == 55, FormatoValor4ou2, FpUsar_tcDe4 ? 7 : 5);
}

TNoXml TNFeXmlWriter::GerarCOFINS(int Index)
{
    const TCOFINS& C = FNFe->Det.Items(Index).Imposto.COFINS;
    return GerarContribuicao(
        *this, NomesCOFINS,
        {TpcnCstCofinsToStr(C.CST), C.vBC, C.pCOFINS, C.vCOFINS, C.qBCProd, C.vAliqProd, {}},
        FNFe->Ide.modelo == 55, FormatoValor4ou2, FpUsar_tcDe4 ? 7 : 5);
}

TNoXml TNFeXmlWriter::GerarPISST(int Index)
{
    const TPISST& P = FNFe->Det.Items(Index).Imposto.PISST;
    // ispNenhum maps to an empty string, which makes GerarSubstituicao omit indSomaPISST.
    const QString Indicador =
        P.indSomaPISST == TIndSomaPISST::ispNenhum ? QString() : TIndSomaPISSTToStr(P.indSomaPISST);
    return GerarSubstituicao(*this, NomesPISST,
                             {{}, P.vBc, P.pPis, P.vPIS, P.qBCProd, P.vAliqProd, Indicador},
                             FNFe->infNFe.Versao, FormatoValor4ou2, FpUsar_tcDe4 ? 7 : 5);
}

TNoXml TNFeXmlWriter::GerarCOFINSST(int Index)
{
    const TCOFINSST& C = FNFe->Det.Items(Index).Imposto.COFINSST;
    // Same mapping as for PISST: iscNenhum means no indSomaCOFINSST tag.
    const QString Indicador = C.indSomaCOFINSST == TIndSomaCOFINSST::iscNenhum
                                  ? QString()
                                  : TIndSomaCOFINSSTToStr(C.indSomaCOFINSST);
    return GerarSubstituicao(*this, NomesCOFINSST,
                             {{}, C.vBC, C.pCOFINS, C.vCOFINS, C.qBCProd, C.vAliqProd, Indicador},
                             FNFe->infNFe.Versao, FormatoValor4ou2, FpUsar_tcDe4 ? 7 : 5);
}

TNoXml TNFeXmlWriter::GerarISSQN(int Index)
{
    const TISSQN& I = FNFe->Det.Items(Index).Imposto.ISSQN;
    // The group is skipped only when every value is zero or less, the municipality code is not
    // positive and the list code is empty.
    if (!AlgumPositivo({I.vBC, I.vAliq, I.vISSQN}) && I.cMunFG <= 0 && I.cListServ.isEmpty())
        return nullptr;
    const double V = FNFe->infNFe.Versao;
    TGrupoXml G(*this, QStringLiteral("ISSQN"));
    G.Campo(T::tcDe2, "U02", "vBC", 1, 15, 1, Monetario(I.vBC),
            "Valor da Base de Cálculo do ISSQN");
    G.Campo(FormatoValor4ou2, "U03", "vAliq", 1, FpUsar_tcDe4 ? 7 : 5, 1, Monetario(I.vAliq),
            "Alíquota");
    G.Campo(T::tcDe2, "U04", "vISSQN", 1, 15, 1, Monetario(I.vISSQN),
            "Valor do Imposto sobre Serviço de Qualquer Natureza");
    G.Campo(T::tcInt, "U05", "cMunFG", 7, 7, 1, I.cMunFG, "Código do Município FG");
    // An invalid municipality code only adds an alert; the field above is already written.
    if (!ValidarCodigoMunicipio(I.cMunFG))
        AdicionarAlerta(QStringLiteral("U05"), QStringLiteral("cMunFG"),
                        QStringLiteral("Código do Município FG"),
                        QStringLiteral("Conteúdo inválido"));
    QString CodigoLista = I.cListServ;
    // From 3.10 the list code has five characters, e.g. "01.07". The character at index 2 is
    // dropped for validation: "01" + "07" = "0107", and toInt gives 107.
    if (V >= 3.10) {
        G.Campo(T::tcStr, "U06", "cListServ", 5, 5, 1, I.cListServ, "Lista Prestação de Serviços");
        CodigoLista = I.cListServ.mid(0, 2) + I.cListServ.mid(3, 2);
    } else {
        G.Campo(T::tcStr, "U06", "cListServ", 3, 4, 1, I.cListServ, "Lista Prestação de Serviços");
    }
    // The list check runs only when the option is on and a code exists; before 3.10 the stored
    // code is parsed as it is.
    if (Opcoes().ValidarListaServicos && !I.cListServ.isEmpty() &&
        !ValidarItemListaServico(CodigoLista.toInt()))
        AdicionarAlerta(QStringLiteral("U06"), QStringLiteral("cListServ"),
                        QStringLiteral("Lista Prestação de Serviços"),
                        QStringLiteral("Conteúdo inválido"));
    // cSitTrib belongs only to layouts from 2.00 up to below 3.00.
    if (V >= 2.00 && V < 3.00)
        G.Campo(T::tcStr, "U07", "cSitTrib", 1, 1, 1, TpcnISSQNcSitTribToStr(I.cSitTrib),
                "Código de Tributação do ISSQN");
    // Layouts below 3.10 end here. Everything from vDeducao on exists only from 3.10.
    if (V < 3.10)
        return G.Soltar();
    G.Campo(T::tcDe2, "U07", "vDeducao", 1, 15, 0, Monetario(I.vDeducao), "Valor da Dedução");
    G.Campo(T::tcDe2, "U08", "vOutro", 1, 15, 0, Monetario(I.vOutro), "Valor Outras Deduções");
    G.Campo(T::tcDe2, "U09", "vDescIncond", 1, 15, 0, Monetario(I.vDescIncond),
            "Valor Desconto Incondicionado");
    G.Campo(T::tcDe2, "U10", "vDescCond", 1, 15, 0, Monetario(I.vDescCond),
            "Valor Desconto Condicionado");
    G.Campo(T::tcDe2, "U12", "vISSRet", 1, 15, 0, Monetario(I.vISSRet), "Valor Retenção ISS");
    G.Campo(T::tcStr, "U13", "indISS", 1, 1, 1, TpcnindISSToStr(I.indISS),
            "Indicador da Exigibilidade do ISS");
    G.Campo(T::tcStr, "U14", "cServico", 1, 20, 0, I.cServico, "Código do Serviço");
    G.Campo(T::tcInt, "U15", "cMun", 1, 7, 0, I.cMun, "Código IBGE do município");
    G.Campo(T::tcInt, "U16", "cPais", 1, 4, 0, I.cPais, "Código do País");
    G.Campo(T::tcStr, "U17", "nProcesso", 1, 30, 0, I.nProcesso, "Número do Processo");
    G.Campo(T::tcStr, "U18", "indIncentivo", 1, 1, 1, TpcnindIncentivoToStr(I.indIncentivo),
            "Indicador de Incentivo Fiscal");
    return G.Soltar();
}

// GerarImposto calls this only when pICMSInterPart is positive. The percentages take width 7 or 5
// from FpUsar_tcDe4, except pICMSInter.
TNoXml TNFeXmlWriter::GerarICMSUFDest(int Index)
{
    const TICMSUFDest& U = FNFe->Det.Items(Index).Imposto.ICMSUFDest;
    const int MaxTaxa = FpUsar_tcDe4 ? 7 : 5;
    TGrupoXml G(*this, QStringLiteral("ICMSUFDest"));
    G.Campo(T::tcDe2, "NA03", "vBCUFDest", 1, 15, 1, Monetario(U.vBCUFDest),
            "Valor da BC do ICMS na UF do destinatário");
    // The FCP base in the destination state is written only from layout 4.00.
    if (FNFe->infNFe.Versao >= 4.00)
        G.Campo(T::tcDe2, "NA04", "vBCFCPUFDest", 1, 15, 1, Monetario(U.vBCFCPUFDest),
                "Valor da BC do FCP na UF do destinatário");
    G.Campo(FormatoValor4ou2, "NA05", "pFCPUFDest", 1, MaxTaxa, 1, Monetario(U.pFCPUFDest),
            "Alíquota do ICMS realtivo ao Fundo de Combate à Pobreza");
    G.Campo(FormatoValor4ou2, "NA07", "pICMSUFDest", 1, MaxTaxa, 1, Monetario(U.pICMSUFDest),
            "Alíquota interna da UF do destinatário");
    // The interstate rate always uses two decimals and width 5, whatever FpUsar_tcDe4 says.
    G.Campo(T::tcDe2, "NA09", "pICMSInter", 1, 5, 1, Monetario(U.pICMSInter),
            "Alíquota interestadual das UF envolvidas");
    G.Campo(FormatoValor4ou2, "NA11", "pICMSInterPart", 1, MaxTaxa, 1, Monetario(U.pICMSInterPart),
            "Percentual provisório de partilha entre os Estados");
    G.Campo(T::tcDe2, "NA13", "vFCPUFDest", 1, 15, 1, Monetario(U.vFCPUFDest),
            "Valor do ICMS realtivo ao Fundo de Combate à Pobreza");
    G.Campo(T::tcDe2, "NA15", "vICMSUFDest", 1, 15, 1, Monetario(U.vICMSUFDest),
            "Valor do ICMS de partilha para a UF do destinatário");
    G.Campo(T::tcDe2, "NA17", "vICMSUFRemet", 1, 15, 1, Monetario(U.vICMSUFRemet),
            "Valor do ICMS de partilha para a UF do remetente");
    return G.Soltar();
}

// Builds the returned-tax group unconditionally: pDevol, then an IPI child holding vIPIDevol. Any
// check on whether the item has a return is left to the caller.
TNoXml TNFeXmlWriter::GerarImpostoDevol(int Index)
{
    const TDetCollectionItem& Item = FNFe->Det.Items(Index);
    TGrupoXml G(*this, QStringLiteral("impostoDevol"));
    G.Campo(T::tcDe2, "U51", "pDevol", 1, 5, 1, Monetario(Item.pDevol),
            "Percentual da Mercadoria Devolvida");
    TGrupoXml IPI(*this, QStringLiteral("IPI"));
    IPI.Campo(T::tcDe2, "U61", "vIPIDevol", 1, 15, 1, Monetario(Item.vIPIDevol),
              "Valor do IPI Devolvido");
    G.Anexar(IPI.Soltar());
    return G.Soltar();
}

// Results go to the output vector, which is cleared first; one gCred node is pushed per presumed
// credit, in collection order.
void TNFeXmlWriter::GerarGCred(int Index, TNosXml& Resultado)
{
    const TCredPresumidoCollection& Lista = FNFe->Det.Items(Index).Prod.CredPresumido;
    Resultado.clear();
    Resultado.reserve(size_t(Lista.Count()));
    for (const TCredPresumidoCollectionItem& Credito : Lista) {
        TGrupoXml G(*this, QStringLiteral("gCred"));
        G.Campo(T::tcStr, "I05h", "cCredPresumido", 8, 10, 1, Credito.cCredPresumido,
                "Código de Benefício Fiscal de Crédito Presumido na UF aplicado ao item");
        G.Campo(FormatoValor4ou2, "I05i", "pCredPresumido", 1, FpUsar_tcDe4 ? 7 : 5, 1,
                Credito.pCredPresumido, "Percentual do Crédito Presumido");
        G.Campo(T::tcDe2, "I05j", "vCredPresumido", 1, 15, 1, Credito.vCredPresumido,
                "Valor do Crédito Presumido");
        Resultado.push_back(G.Soltar());
    }
    // The limit is reported, not enforced: with 5 credits all 5 nodes are still produced, plus one
    // alert ending in "Máximo 4".
    if (Lista.Count() > 4)
        AdicionarAlerta(QStringLiteral("I05g"), QStringLiteral("gCred"),
                        QStringLiteral("Grupo de Crédito Presumido"),
                        MaximoOcorrencias + QStringLiteral("4"));
}

// Returns nullptr when both texts are empty; otherwise each observation is appended only when its
// own text is present, obsCont before obsFisco.
TNoXml TNFeXmlWriter::GerarObsItem(int Index)
{
    const TDetCollectionItem& Item = FNFe->Det.Items(Index);
    if (Item.obsCont.xTexto.isEmpty() && Item.obsFisco.xTexto.isEmpty())
        return nullptr;
    TGrupoXml G(*this, QStringLiteral("obsItem"));
    if (!Item.obsCont.xTexto.isEmpty())
        G.Anexar(GerarObsContItem(Index));
    if (!Item.obsFisco.xTexto.isEmpty())
        G.Anexar(GerarObsFiscoItem(Index));
    return G.Soltar();
}

namespace {

/// Uma observação do item: o atributo xCampo como está guardado, os alertas do campo aparado
/// e o texto.
TNoXml GerarObservacaoItem(TDIDuXmlWriter& W, const QString& Nome, const char* IdCampo,
                           const char* IdTexto, const TobsItem& Obs)
{
    // The xCampo attribute keeps the stored text, spaces included. The length checks below apply
    // to the trimmed copy, so "  PEDIDO  " is written as it is but counted as 6 characters.
    TGrupoXml G(W, Nome);
    G.No().SetAttribute(QStringLiteral("xCampo"), Obs.xCampo);
    const QString Campo = AparaTexto(Obs.xCampo);
    const QString Rotulo = QStringLiteral("Identificação do Campo");
    // More than 20 trimmed characters gives TamanhoMaior. An attribute that trims to empty gives
    // NenhumValor. Either way the node is still built.
    if (Campo.size() > 20)
        W.AdicionarAlerta(QString::fromLatin1(IdCampo), QStringLiteral("xCampo"), Rotulo,
                          TCampoXml::TamanhoMaior);
    else if (Campo.isEmpty())
        W.AdicionarAlerta(QString::fromLatin1(IdCampo), QStringLiteral("xCampo"), Rotulo,
                          TCampoXml::NenhumValor);
    G.Campo(T::tcStr, IdTexto, "xTexto", 1, 60, 1, Obs.xTexto, "Conteúdo do Campo");
    return G.Soltar();
}

} // namespace

TNoXml TNFeXmlWriter::GerarObsContItem(int Index)
{
    // obsCont uses the ids VA03 for xCampo and VA04 for xTexto.
    return GerarObservacaoItem(*this, QStringLiteral("obsCont"), "VA03", "VA04",
                               FNFe->Det.Items(Index).obsCont);
}

TNoXml TNFeXmlWriter::GerarObsFiscoItem(int Index)
{
    // obsFisco uses the ids VA06 for xCampo and VA07 for xTexto.
    return GerarObservacaoItem(*this, QStringLiteral("obsFisco"), "VA06", "VA07",
                               FNFe->Det.Items(Index).obsFisco);
}
