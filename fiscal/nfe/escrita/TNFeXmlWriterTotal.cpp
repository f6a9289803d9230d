// Escritor do XML da NF-e: totais (ICMS, ISSQN e retenções), transporte, cobrança e pagamento.
#include "fiscal/nfe/escrita/TNFeXmlWriter.h"

#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/nfe/escrita/TGrupoXml.h"
#include "fiscal/nfe/modelo/TNFe.h"

#include "platform/util/TextoUtil.h"

using T = TDIDuTipoCampo;

namespace {

// True only when the amount is strictly greater than a default-constructed Currency, so zero and
// negative amounts both count as absent in the emptiness checks below; a note whose only ISSQN
// value is a negative vServ still gets no ISSQNtot group.
bool Positivo(Currency C)
{
    return C > Currency();
}

// Shared label for both the W18 and X12 vServ fields, so both carry the same description text.
const char* const RotuloServicos =
    "Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço";

} // namespace

// Builds the total group in a fixed child order: ICMSTot, ISSQNtot, retTrib, IS and IBS/CBS
// totals, then vNFTot last. ISTot and IBSCBSTot are handed their data explicitly, while the other
// three builders read FNFe->Total themselves. Moving an Anexar call changes the element order in
// the output.
TNoXml TNFeXmlWriter::GerarTotal()
{
    const TTotal& Total = FNFe->Total;
    TGrupoXml G(*this, QStringLiteral("total"));
    G.Anexar(GerarICMSTot());
    G.Anexar(GerarISSQNtot());
    G.Anexar(GerarRetTrib());
    G.Anexar(GerarISTot(Total.ISTot));
    G.Anexar(GerarIBSCBSTot(Total.IBSCBSTot));
    G.Campo(T::tcDe2, "W60", "vNFTot", 1, 15, 0, Total.vNFTot,
            "Valor Total da NF considerando os impostos por fora IBS, CBS e IS");
    return G.Soltar();
}

TNoXml TNFeXmlWriter::GerarICMSTot()
{
    const TICMSTot& I = FNFe->Total.ICMSTot;
    const double V = FNFe->infNFe.Versao;
    TGrupoXml G(*this, QStringLiteral("ICMSTot"));
    G.Campo(T::tcDe2, "W03", "vBC", 1, 15, 1, Monetario(I.vBC), "Valor da BC do ICMS");
    G.Campo(T::tcDe2, "W04", "vICMS", 1, 15, 1, Monetario(I.vICMS), "Valor do ICMS");
    // Interstate-sharing and relief fields are written from version 3.10 on; they sit between
    // vICMS and vBCST in the output.
    if (V >= 3.10) {
        G.Campo(T::tcDe2, "W04a", "vICMSDeson", 1, 15, 1, Monetario(I.vICMSDeson),
                "Valor do ICMS Desoneração");
        G.Campo(T::tcDe2, "W04c", "vFCPUFDest", 1, 15, 0, Monetario(I.vFCPUFDest),
                "Valor do ICMS realtivo ao Fundo de Combate à Pobreza");
        G.Campo(T::tcDe2, "W04e", "vICMSUFDest", 1, 15, 0, Monetario(I.vICMSUFDest),
                "Valor do ICMS de partilha para a UF do destinatário");
        G.Campo(T::tcDe2, "W04g", "vICMSUFRemet", 1, 15, 0, Monetario(I.vICMSUFRemet),
                "Valor do ICMS de partilha para a UF do remetente");
    }
    if (V >= 4.00)
        G.Campo(T::tcDe2, "W04h", "vFCP", 1, 15, 1, Monetario(I.vFCP),
                "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)");
    G.Campo(T::tcDe2, "W05", "vBCST", 1, 15, 1, Monetario(I.vBCST), "Valor da BC do ICMS ST");
    G.Campo(T::tcDe2, "W06", "vST", 1, 15, 1, Monetario(I.vST),
            "Valor TOTAL Icms substituição Tributária");
    // FCP-ST and single-phase (Mono) quantities and values are written from version 4.00 on,
    // between vST and vProd. The q* quantities also go through Monetario with tcDe2.
    if (V >= 4.00) {
        G.Campo(T::tcDe2, "W06a", "vFCPST", 1, 15, 1, Monetario(I.vFCPST),
                "Valor do FCP retido por Substituição Tributária");
        G.Campo(T::tcDe2, "W06b", "vFCPSTRet", 1, 15, 1, Monetario(I.vFCPSTRet),
                "Valor do FCP retido por Substituição Tributária");
        G.Campo(T::tcDe2, "W06b1", "qBCMono", 1, 15, 0, Monetario(I.qBCMono),
                "Quantidade tributada");
        G.Campo(T::tcDe2, "W06c", "vICMSMono", 1, 15, 0, Monetario(I.vICMSMono),
                "Valor do ICMS próprio");
        G.Campo(T::tcDe2, "W06c1", "qBCMonoReten", 1, 15, 0, Monetario(I.qBCMonoReten),
                "Quantidade tributada sujeita a retenção");
        G.Campo(T::tcDe2, "W06d", "vICMSMonoReten", 1, 15, 0, Monetario(I.vICMSMonoReten),
                "Valor do ICMS com retenção");
        G.Campo(T::tcDe2, "W06d1", "qBCMonoRet", 1, 15, 0, Monetario(I.qBCMonoRet),
                "Quantidade tributada retida anteriormente");
        G.Campo(T::tcDe2, "W06e", "vICMSMonoRet", 1, 15, 0, Monetario(I.vICMSMonoRet),
                "Valor do ICMS retido anteriormente");
    }
    G.Campo(T::tcDe2, "W07", "vProd", 1, 15, 1, Monetario(I.vProd),
            "Valor Total Bruto dos Produtos ou Serviços");
    G.Campo(T::tcDe2, "W08", "vFrete", 1, 15, 1, Monetario(I.vFrete), "Valor Total do Frete");
    G.Campo(T::tcDe2, "W09", "vSeg", 1, 15, 1, Monetario(I.vSeg), "Valor Total do Seguro");
    G.Campo(T::tcDe2, "W10", "vDesc", 1, 15, 1, Monetario(I.vDesc), "Valor do desconto");
    G.Campo(T::tcDe2, "W11", "vII", 1, 15, 1, Monetario(I.vII), "Valor do Imposto de Importação");
    G.Campo(T::tcDe2, "W12", "vIPI", 1, 15, 1, Monetario(I.vIPI),
            "Valor do Imposto sobre Produtos Industrializados");
    // vIPIDevol is written only from version 4.00 on, directly after vIPI.
    if (V >= 4.00)
        G.Campo(T::tcDe2, "W12a", "vIPIDevol", 1, 15, 1, Monetario(I.vIPIDevol),
                "Valor do IPI Devolvido");
    G.Campo(T::tcDe2, "W13", "vPIS", 1, 15, 1, Monetario(I.vPIS), "Valor do PIS");
    G.Campo(T::tcDe2, "W14", "vCOFINS", 1, 15, 1, Monetario(I.vCOFINS), "Valor do COFINS");
    G.Campo(T::tcDe2, "W15", "vOutro", 1, 15, 1, Monetario(I.vOutro), "Outras Despesas Acessórias");
    G.Campo(T::tcDe2, "W16", "vNF", 1, 15, 1, Monetario(I.vNF), "Valor Total do DF-e");
    G.Campo(T::tcDe2, "W16a", "vTotTrib", 1, 15, 0, Monetario(I.vTotTrib),
            "Valor Aproximado Total de Tributos");
    return G.Soltar();
}

// Returns nullptr instead of a group when none of vServ, vBC, vISS, vPIS or vCOFINS is positive.
// Fields such as vDeducao, vISSRet or dCompet are not checked, so a note that sets only vDeducao
// gets no ISSQNtot at all.
TNoXml TNFeXmlWriter::GerarISSQNtot()
{
    const TISSQNtot& I = FNFe->Total.ISSQNtot;
    if (!Positivo(I.vServ) && !Positivo(I.vBC) && !Positivo(I.vISS) && !Positivo(I.vPIS) &&
        !Positivo(I.vCOFINS))
        return nullptr;
    const double V = FNFe->infNFe.Versao;
    TGrupoXml G(*this, QStringLiteral("ISSQNtot"));
    G.Campo(T::tcDe2, "W18", "vServ", 1, 15, 0, Monetario(I.vServ), RotuloServicos);
    G.Campo(T::tcDe2, "W19", "vBC", 1, 15, 0, Monetario(I.vBC),
            "Valor da Base de Cálculo do ISSQN");
    G.Campo(T::tcDe2, "W20", "vISS", 1, 15, 0, Monetario(I.vISS), "Valor do Imposto sobre Serviço");
    G.Campo(T::tcDe2, "W21", "vPIS", 1, 15, 0, Monetario(I.vPIS), "Valor do PIS");
    G.Campo(T::tcDe2, "W22", "vCOFINS", 1, 15, 0, Monetario(I.vCOFINS), "Valor do COFINS");
    // dCompet and the deduction, discount and retention fields are written only from version 3.10
    // on. dCompet is passed as a date with fixed length 10 and occurrence 1.
    if (V >= 3.10) {
        G.Campo(T::tcDat, "W22a", "dCompet", 10, 10, 1, I.dCompet, "Data da Prestação do Serviço");
        G.Campo(T::tcDe2, "W22b", "vDeducao", 1, 15, 0, Monetario(I.vDeducao), "Valor da Dedução");
        G.Campo(T::tcDe2, "W22c", "vOutro", 1, 15, 0, Monetario(I.vOutro), "Valor Outras Deduções");
        G.Campo(T::tcDe2, "W22d", "vDescIncond", 1, 15, 0, Monetario(I.vDescIncond),
                "Valor Desconto Incondicionado");
        G.Campo(T::tcDe2, "W22e", "vDescCond", 1, 15, 0, Monetario(I.vDescCond),
                "Valor Desconto Condicionado");
        G.Campo(T::tcDe2, "W22f", "vISSRet", 1, 15, 0, Monetario(I.vISSRet), "Valor Retenção ISS");
        // cRegTrib is left out entirely when it is RTISSNenhum; any other regime is converted to
        // its one-character code.
        if (I.cRegTrib != TpcnRegTribISSQN::RTISSNenhum)
            G.Campo(T::tcStr, "W22g", "cRegTrib", 1, 1, 0, TpcnRegTribISSQNToStr(I.cRegTrib),
                    "Código do Regime Especial de Tributação");
    }
    return G.Soltar();
}

// Returns nullptr when none of the seven retention amounts is positive. If at least one is
// positive, all seven fields are written, including the zero ones.
TNoXml TNFeXmlWriter::GerarRetTrib()
{
    const TretTrib& R = FNFe->Total.retTrib;
    if (!Positivo(R.vRetPIS) && !Positivo(R.vRetCOFINS) && !Positivo(R.vRetCSLL) &&
        !Positivo(R.vBCIRRF) && !Positivo(R.vIRRF) && !Positivo(R.vBCRetPrev) &&
        !Positivo(R.vRetPrev))
        return nullptr;
    TGrupoXml G(*this, QStringLiteral("retTrib"));
    G.Campo(T::tcDe2, "W24", "vRetPIS", 1, 15, 0, Monetario(R.vRetPIS), "Valor Retido do PIS");
    G.Campo(T::tcDe2, "W25", "vRetCOFINS", 1, 15, 0, Monetario(R.vRetCOFINS),
            "Valor Retido do COFINS");
    G.Campo(T::tcDe2, "W26", "vRetCSLL", 1, 15, 0, Monetario(R.vRetCSLL),
            "Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO");
    G.Campo(T::tcDe2, "W27", "vBCIRRF", 1, 15, 0, Monetario(R.vBCIRRF), "Base de Cálculo do IRRF");
    G.Campo(T::tcDe2, "W28", "vIRRF", 1, 15, 0, Monetario(R.vIRRF),
            "Valor do Imposto de Renda Retido na Fonte");
    G.Campo(T::tcDe2, "W29", "vBCRetPrev", 1, 15, 0, Monetario(R.vBCRetPrev),
            "Base de Cálculo da Retenção da Previdência Social");
    G.Campo(T::tcDe2, "W30", "vRetPrev", 1, 15, 0, Monetario(R.vRetPrev),
            "Valor da Retenção da Previdência Social");
    return G.Soltar();
}

// Children are appended in this order: modFrete, transporta, retTransp, veicTransp, the reboque
// list, vagao, balsa, then the vol list. modFrete is always written, even when every sub-builder
// returns nothing.
TNoXml TNFeXmlWriter::GerarTransp()
{
    const TTransp& Transp = FNFe->Transp;
    TGrupoXml G(*this, QStringLiteral("transp"));
    G.Campo(T::tcStr, "X02", "modFrete", 1, 1, 1, TpcnModalidadeFreteToStr(Transp.modFrete),
            "Modalidade do Frete");
    G.Anexar(GerarTransporta());
    G.Anexar(GerarRetTransp());
    G.Anexar(GerarVeicTransp());
    G.Anexar(GerarReboque());
    G.Campo(T::tcStr, "X25a", "vagao", 1, 20, 0, Transp.vagao, "Identificação do vagão");
    G.Campo(T::tcStr, "X25b", "balsa", 1, 20, 0, Transp.balsa, "Identificação da balsa");
    G.Anexar(GerarVol());
    return G.Soltar();
}

// Returns nullptr only when all six text fields are blank after trimming. A carrier with just a UF
// still produces the group, and the remaining fields go through Campo as they are.
TNoXml TNFeXmlWriter::GerarTransporta()
{
    const TTransporta& T_ = FNFe->Transp.Transporta;
    if (T_.CNPJCPF.trimmed().isEmpty() && T_.xNome.trimmed().isEmpty() &&
        T_.IE.trimmed().isEmpty() && T_.xEnder.trimmed().isEmpty() && T_.xMun.trimmed().isEmpty() &&
        T_.UF.trimmed().isEmpty())
        return nullptr;
    TGrupoXml G(*this, QStringLiteral("transporta"));
    // The CNPJ/CPF node is built only for a non-blank value, so a carrier identified by name alone
    // has no X04/X05 element.
    if (!T_.CNPJCPF.trimmed().isEmpty())
        G.Anexar(AdicionarCampoCNPJCPF(QStringLiteral("X04"), QStringLiteral("X05"), T_.CNPJCPF,
                                       true, true));
    G.Campo(T::tcStr, "X06", "xNome", 1, 60, 0, T_.xNome, "Razão social ou Nome");
    const QString RotuloIE = QStringLiteral("Inscrição Estadual");
    // The literal ISENTO is matched after trimming and written unchanged. Any other IE is reduced
    // to its digits before writing. The validity check, however, gets the raw T_.IE and T_.UF, and
    // it runs only when the ValidarInscricoes option is on and IE is not empty.
    if (T_.IE.trimmed() == QLatin1String("ISENTO")) {
        G.Campo(T::tcStr, "X07", "IE", 2, 14, 0, T_.IE, RotuloIE);
    } else {
        G.Campo(T::tcStr, "X07", "IE", 2, 14, 0, SomenteDigitos(T_.IE), RotuloIE);
        if (Opcoes().ValidarInscricoes && !T_.IE.isEmpty() && !IEValida(T_.IE, T_.UF))
            AdicionarAlerta(QStringLiteral("X07"), QStringLiteral("IE"), RotuloIE,
                            TCampoXml::ConteudoInvalido);
    }
    G.Campo(T::tcStr, "X08", "xEnder", 1, 60, 0, T_.xEnder, "Endereço Completo");
    G.Campo(T::tcStr, "X09", "xMun", 1, 60, 0, T_.xMun, "Nome do município");
    // UF is written and checked only when non-blank, so a blank UF raises no alert.
    if (!T_.UF.trimmed().isEmpty()) {
        G.Campo(T::tcStr, "X10", "UF", 1, 2, 0, T_.UF, "Sigla da UF");
        if (!ValidarSiglaUF(T_.UF))
            AdicionarAlerta(QStringLiteral("X10"), QStringLiteral("UF"),
                            QStringLiteral("Sigla da UF"), TCampoXml::ConteudoInvalido);
    }
    return G.Soltar();
}

// The group is built when any amount is positive, CFOP is non-blank, or cMunFG is at least 1. Once
// built, all six fields are written with occurrence 1. cMunFG is written as its decimal text, so 0
// becomes "0". The municipality code is checked each time the group is built.
TNoXml TNFeXmlWriter::GerarRetTransp()
{
    const TretTransp& R = FNFe->Transp.retTransp;
    if (!Positivo(R.vServ) && !Positivo(R.vBCRet) && !Positivo(R.pICMSRet) &&
        !Positivo(R.vICMSRet) && R.CFOP.trimmed().isEmpty() && R.cMunFG < 1)
        return nullptr;
    TGrupoXml G(*this, QStringLiteral("retTransp"));
    G.Campo(T::tcDe2, "X12", "vServ", 1, 15, 1, Monetario(R.vServ), RotuloServicos);
    G.Campo(T::tcDe2, "X13", "vBCRet", 1, 15, 1, Monetario(R.vBCRet), "BC da Retenção do ICMS");
    G.Campo(T::tcDe2, "X14", "pICMSRet", 1, 5, 1, Monetario(R.pICMSRet), "Alíquota da Retenção");
    G.Campo(T::tcDe2, "X15", "vICMSRet", 1, 15, 1, Monetario(R.vICMSRet), "Valor do ICMS Retido");
    // CFOP is stripped to its digits and written with the tcEsp type and a fixed length of 4.
    G.Campo(T::tcEsp, "X16", "CFOP", 4, 4, 1, SomenteDigitos(R.CFOP), "CFOP");
    G.Campo(T::tcStr, "X17", "cMunFG", 7, 7, 1, QString::number(R.cMunFG),
            "Código do Município FG");
    if (!ValidarCodigoMunicipio(R.cMunFG))
        AdicionarAlerta(QStringLiteral("X17"), QStringLiteral("cMunFG"),
                        QStringLiteral("Código do Município FG"), TCampoXml::ConteudoInvalido);
    return G.Soltar();
}

namespace {

/// Placa, UF e RNTC de um veículo (veicTransp ou reboque).
TNoXml GerarVeiculo(TNFeXmlWriter& W, const QString& Nome, const char* IdPlaca, const char* IdUF,
                    const char* IdRNTC, const QString& placa, const QString& UF,
                    const QString& RNTC)
{
    // Shared by veicTransp and reboque; only the group name and the three field identifiers differ
    // between them. The UF alert is raised only for a non-empty UF that ValidarSiglaUF rejects,
    // and it is keyed by the caller's identifier, X20 or X24.
    TGrupoXml G(W, Nome);
    G.Campo(T::tcStr, IdPlaca, "placa", 6, 7, 1, placa, "Placa do Veículo");
    G.Campo(T::tcStr, IdUF, "UF", 2, 2, 0, UF, "Sigla da UF");
    if (!UF.isEmpty() && !ValidarSiglaUF(UF))
        W.AdicionarAlerta(QString::fromLatin1(IdUF), QStringLiteral("UF"),
                          QStringLiteral("Sigla da UF"), TCampoXml::ConteudoInvalido);
    G.Campo(T::tcStr, IdRNTC, "RNTC", 1, 20, 0, RNTC,
            "Registro Nacional de Transportador de Carga (ANTT)");
    return G.Soltar();
}

} // namespace

// Returns nullptr only when placa, UF and RNTC are all blank after trimming. Otherwise the
// untrimmed values are passed on, so a whitespace-only UF still reaches the UF check in
// GerarVeiculo.
TNoXml TNFeXmlWriter::GerarVeicTransp()
{
    const TveicTransp& V = FNFe->Transp.veicTransp;
    if (V.placa.trimmed().isEmpty() && V.UF.trimmed().isEmpty() && V.RNTC.trimmed().isEmpty())
        return nullptr;
    return GerarVeiculo(*this, QStringLiteral("veicTransp"), "X19", "X20", "X21", V.placa, V.UF,
                        V.RNTC);
}

// More than five trailers raises an occurrence alert with limit 5, but every trailer is still
// written. There is no blank check per item, so an all-empty trailer still yields a reboque node.
TNosXml TNFeXmlWriter::GerarReboque()
{
    const TReboqueCollection& Lista = FNFe->Transp.Reboque;
    if (Lista.Count() > 5)
        AlertarOcorrencias(QStringLiteral("X22"), QStringLiteral("reboque"),
                           QStringLiteral("Reboque"), 5);
    TNosXml Nos;
    for (const TReboqueCollectionItem& R : Lista)
        Nos.push_back(GerarVeiculo(*this, QStringLiteral("reboque"), "X23", "X24", "X25", R.placa,
                                   R.UF, R.RNTC));
    return Nos;
}

// An index loop is used because GerarLacres receives the index and reads the same Vol item back
// from FNFe. The seals are appended inside each vol after the weights. The weights use tcDe3 to
// keep three decimal places.
TNosXml TNFeXmlWriter::GerarVol()
{
    const TVolCollection& Lista = FNFe->Transp.Vol;
    TNosXml Nos;
    for (int I = 0; I < Lista.Count(); ++I) {
        const TVolCollectionItem& Vol = Lista.Items(I);
        TGrupoXml G(*this, QStringLiteral("vol"));
        G.Campo(T::tcInt, "X27", "qVol", 1, 15, 1, Vol.qVol, "Quantidade de volumes transportados");
        G.Campo(T::tcStr, "X28", "esp", 1, 60, 0, Vol.esp, "Espécie dos volumes transportados");
        G.Campo(T::tcStr, "X29", "marca", 1, 60, 0, Vol.marca, "Marca dos volumes transportados");
        G.Campo(T::tcStr, "X30", "nVol", 1, 60, 0, Vol.nVol, "Numeração dos volumes transportados");
        G.Campo(T::tcDe3, "X31", "pesoL", 1, 15, 0, Monetario(Vol.pesoL), "Peso Líquido (em kg)");
        G.Campo(T::tcDe3, "X32", "pesoB", 1, 15, 0, Monetario(Vol.pesoB), "Peso Bruto (em kg)");
        G.Anexar(GerarLacres(I));
        Nos.push_back(G.Soltar());
    }
    return Nos;
}

// VolIndex must be a valid position in FNFe->Transp.Vol; GerarVol passes its own loop index. A
// volume with no seals yields an empty list.
TNosXml TNFeXmlWriter::GerarLacres(int VolIndex)
{
    TNosXml Nos;
    for (const TLacresCollectionItem& Lacre : FNFe->Transp.Vol.Items(VolIndex).Lacres) {
        TGrupoXml G(*this, QStringLiteral("lacres"));
        G.Campo(T::tcStr, "X34", "nLacre", 1, 60, 1, Lacre.nLacre, "Número dos Lacres");
        Nos.push_back(G.Soltar());
    }
    return Nos;
}

// The group is omitted only when the invoice is empty by the same test GerarFat uses and there are
// no duplicates. When there are duplicates but no invoice data, cobr is built and GerarFat returns
// nullptr.
TNoXml TNFeXmlWriter::GerarCobr()
{
    const TCobr& Cobr = FNFe->Cobr;
    const TFat& Fat = Cobr.Fat;
    if (Fat.nFat.trimmed().isEmpty() && !Positivo(Fat.vOrig) && !Positivo(Fat.vDesc) &&
        !Positivo(Fat.vLiq) && Cobr.Dup.Count() == 0)
        return nullptr;
    TGrupoXml G(*this, QStringLiteral("cobr"));
    G.Anexar(GerarFat());
    G.Anexar(GerarDup());
    return G.Soltar();
}

// Returns nullptr when nFat is blank after trimming and none of vOrig, vDesc or vLiq is positive.
TNoXml TNFeXmlWriter::GerarFat()
{
    const TFat& Fat = FNFe->Cobr.Fat;
    if (Fat.nFat.trimmed().isEmpty() && !Positivo(Fat.vOrig) && !Positivo(Fat.vDesc) &&
        !Positivo(Fat.vLiq))
        return nullptr;
    // The occurrence argument is 1 only when the CamposFatObrigatorios option is on and the
    // version is at least 4.00. For example, with the option on and Versao 3.10 it is 0. All four
    // invoice fields share this value.
    const int Ocorrencias = Opcoes().CamposFatObrigatorios && FNFe->infNFe.Versao >= 4.00 ? 1 : 0;
    TGrupoXml G(*this, QStringLiteral("fat"));
    G.Campo(T::tcStr, "Y03", "nFat", 1, 60, Ocorrencias, Fat.nFat, "Número da fatura");
    G.Campo(T::tcDe2, "Y04", "vOrig", 1, 15, Ocorrencias, Monetario(Fat.vOrig),
            "Valor Original da Fatura");
    G.Campo(T::tcDe2, "Y05", "vDesc", 1, 15, Ocorrencias, Monetario(Fat.vDesc),
            "Valor do desconto");
    G.Campo(T::tcDe2, "Y06", "vLiq", 1, 15, Ocorrencias, Monetario(Fat.vLiq),
            "Valor Líquido da Fatura");
    return G.Soltar();
}

TNosXml TNFeXmlWriter::GerarDup()
{
    const TDupCollection& Lista = FNFe->Cobr.Dup;
    // nDup and dVenc get occurrence 1 from version 4.00 on and 0 before it; vDup is always passed
    // 1.
    const int Ocorrencias = FNFe->infNFe.Versao >= 4.00 ? 1 : 0;
    TNosXml Nos;
    for (const TDupCollectionItem& Dup : Lista) {
        TGrupoXml G(*this, QStringLiteral("dup"));
        G.Campo(T::tcStr, "Y08", "nDup", 1, 60, Ocorrencias, Dup.nDup, "Número da duplicata");
        G.Campo(T::tcDat, "Y09", "dVenc", 10, 10, Ocorrencias, Dup.dVenc, "Data de vencimento");
        G.Campo(T::tcDe2, "Y10", "vDup", 1, 15, 1, Monetario(Dup.vDup), "Valor da duplicata");
        Nos.push_back(G.Soltar());
    }
    // The limit of 120 is checked after every duplicate has been built, so an oversized list is
    // still written in full alongside the alert.
    if (Lista.Count() > 120)
        AlertarOcorrencias(QStringLiteral("Y07"), QStringLiteral("dup"),
                           QStringLiteral("Numero do item"), 120);
    return Nos;
}

namespace {

/// Os elementos de um pagamento, depois do indPag (quando houver).
void GerarDetalhePagamento(TNFeXmlWriter& W, TGrupoXml& G, const TpagCollectionItem& P)
{
    G.Campo(T::tcStr, "YA02", "tPag", 2, 2, 1, TpcnFormaPagamentoToStr(P.tPag),
            "Forma de Pagamento");
    G.Campo(T::tcStr, "YA02a", "xPag", 2, 60, 0, P.xPag, "Descrição da forma de Pagamento");
    G.Campo(T::tcDe2, "YA03", "vPag", 1, 15, 1, Monetario(P.vPag), "Valor do Pagamento");
    G.Campo(T::tcDat, "YA03a", "dPag", 10, 10, 0, P.dPag,
            "Data de pagamento do Documento de Arrecadação");
    if (!P.CNPJPag.isEmpty() || !P.UFPag.isEmpty()) {
        G.Campo(T::tcStr, "YA03c", "CNPJPag", 14, 14, 1, P.CNPJPag,
                "CNPJ Transacional do Pagamento");
        G.Campo(T::tcStr, "YA03d", "UFPag", 2, 2, 1, P.UFPag,
                "UF do CNPJ do estabelecimento onde o pagamento foi "
                "processado/transacionado/recebido");
    }
    // No card subgroup is built when tpIntegra is tiNaoInformado, so the card fields such as tBand
    // and cAut are dropped even if filled.
    if (P.tpIntegra == TtpIntegra::tiNaoInformado)
        return;
    TGrupoXml Card(W, QStringLiteral("card"));
    Card.Campo(T::tcStr, "YA04a", "tpIntegra", 1, 1, 1, TtpIntegraToStr(P.tpIntegra),
               "Tipo de Integração para pagamento");
    Card.Campo(T::tcStr, "YA05", "CNPJ", 14, 14, 0, P.CNPJ, "CNPJ(MF)");
    Card.Campo(T::tcStr, "YA06", "tBand", 2, 2, 0, TpcnBandeiraCartaoToStr(P.tBand),
               "Bandeira da Operadora de Cartão");
    Card.Campo(T::tcStr, "YA07", "cAut", 1, 128, 0, P.cAut, "Número da Autorização");
    Card.Campo(T::tcStr, "YA07a", "CNPJReceb", 14, 14, 0, P.CNPJReceb,
               "CNPJ do beneficiário do pagamento");
    Card.Campo(T::tcStr, "YA07b", "idTermPag", 0, 40, 0, P.idTermPag,
               "Identificador do terminal de pagamento");
    G.Anexar(Card.Soltar());
}

} // namespace

// From version 4.00 on, a single pag holds one detPag per payment, followed by vTroco. Before
// that, each payment becomes its own pag with no indPag and no vTroco. For example, three payments
// give three pag nodes under 3.10 and one pag with three detPag under 4.00. An empty list under
// 4.00 still gives one pag carrying only vTroco, while under earlier versions it gives no nodes.
TNosXml TNFeXmlWriter::GerarPag()
{
    const TpagCollection& Lista = FNFe->pag;
    TNosXml Nos;
    if (FNFe->infNFe.Versao >= 4.00) {
        TGrupoXml Pag(*this, QStringLiteral("pag"));
        for (const TpagCollectionItem& P : Lista) {
            TGrupoXml Det(*this, QStringLiteral("detPag"));
            // indPag is written only in the 4.00 layout, ahead of the fields added by
            // GerarDetalhePagamento.
            Det.Campo(T::tcStr, "YA01b", "indPag", 1, 1, 0, TpcnIndicadorPagamentoToStrEx(P.indPag),
                      "Indicador da forma de pagamento");
            GerarDetalhePagamento(*this, Det, P);
            Pag.Anexar(Det.Soltar());
        }
        Pag.Campo(T::tcDe2, "YA09", "vTroco", 1, 15, 0, Monetario(Lista.vTroco), "Valor do troco");
        Nos.push_back(Pag.Soltar());
    } else {
        for (const TpagCollectionItem& P : Lista) {
            TGrupoXml Pag(*this, QStringLiteral("pag"));
            GerarDetalhePagamento(*this, Pag, P);
            Nos.push_back(Pag.Soltar());
        }
    }
    // The count of 100 is checked after all nodes are built, so every payment is still written.
    // The alert is passed an empty description.
    if (Lista.Count() > 100)
        AlertarOcorrencias(QStringLiteral("YA01"), QStringLiteral("pag"), QString(), 100);
    return Nos;
}
