// Escritor do XML da NF-e: o grupo ICMS do item (regime normal, Simples Nacional e
// combustíveis monofásicos).
#include "fiscal/nfe/escrita/TGrupoXml.h"
#include "fiscal/nfe/escrita/TNFeXmlWriter.h"
#include "fiscal/nfe/modelo/TNFe.h"

#include <optional>

using T = TDIDuTipoCampo;

namespace {

/// Forma do valor no catálogo: Taxa é a alíquota do leiaute (quatro casas a partir do 3.10).
enum class TForma : quint8
{
    // Text: written as tcStr with the row's own Min and Max.
    Str,
    // Two decimals (tcDe2), with the row's sizes.
    De2,
    // Four decimals (tcDe4), used by the monophasic quantities and ad rem rates.
    De4,
    // Rate: Escrever takes the field type and maximum from the writer (FormatoValor4ou2, and 7 or
    // 5 digits) and sets Min to 1, so the 0, 0 sizes in rate rows are never used.
    Taxa
};

/// Um elemento do ICMS: identificador, forma, tamanhos, rótulo e o campo do modelo (nulo nos
/// textos, que chegam já convertidos).
struct TElementoICMS
{
    // Element name written to the XML and the key Elemento searches for; the first row with a
    // given tag is the one used.
    const char* Tag;
    // Layout identifier handed to AdicionarCampo; a group line can replace it through TDiferenca
    // without touching the row.
    const char* ID;
    TForma Forma;
    // Min and Max are the size limits for Str, De2 and De4 rows; for Taxa rows Escrever overwrites
    // them.
    int Min;
    int Max;
    // Converted with QString::fromUtf8, so accented labels must stay UTF-8 encoded.
    const char* Rotulo;
    // Member read by TCorpoICMS::Valor; rows with nullptr must only be written through Texto,
    // because Valor dereferences this pointer.
    Currency TICMS::*Campo;
};

using F = TForma;

// Each element is described once; the group writers refer to rows by tag and adjust identifier,
// form or sizes per group, so the output order comes from the order of calls, not from this array.
const TElementoICMS CatalogoICMS[] = {
    {"orig", "N11", F::Str, 1, 1, "Origem da mercadoria", nullptr},
    {"CST", "N12", F::Str, 2, 2, "Código da situação tributária ", nullptr},
    {"CSOSN", "N12a", F::Str, 3, 3, "Código de Situação da Operação – Simples Nacional", nullptr},
    {"modBC", "N13", F::Str, 1, 1, "Modalidade de determinação da BC do ICMS", nullptr},
    {"pRedBC", "N14", F::Taxa, 0, 0, "Percentual da Redução de BC", &TICMS::pRedBC},
    {"cBenefRBC", "N14a", F::Str, 8, 10,
     "Código de Benefício Fiscal na UF aplicado ao item quando houver RBC.", nullptr},
    {"vBC", "N15", F::De2, 1, 15, "Valor da BC do ICMS", &TICMS::vBC},
    {"pICMS", "N16", F::Taxa, 0, 0, "Alíquota do imposto", &TICMS::pICMS},
    {"vICMSOp", "N16a", F::De2, 1, 15, "Valor do ICMS", &TICMS::vICMSOp},
    {"pDif", "N16b", F::Taxa, 0, 0, "Percentual do diferimento", &TICMS::pDif},
    {"vICMSDif", "N16c", F::De2, 1, 15, "Valor do ICMS", &TICMS::vICMSDif},
    {"vICMS", "N17", F::De2, 1, 15, "Valor do ICMS", &TICMS::vICMS},
    {"vBCFCP", "N17a", F::De2, 1, 15, "Valor da Base de Cálculo do FCP", &TICMS::vBCFCP},
    {"pFCP", "N17b", F::Taxa, 0, 0,
     "Percentual do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", &TICMS::pFCP},
    {"vFCP", "N17c", F::De2, 1, 15, "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)",
     &TICMS::vFCP},
    {"pFCPDif", "N17d", F::Taxa, 0, 0,
     "Percentual do diferimento do ICMS relativo ao Fundo de Combate à Pobreza (FCP)",
     &TICMS::pFCPDif},
    {"vFCPDif", "N17e", F::De2, 1, 15,
     "Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP) diferido", &TICMS::vFCPDif},
    {"vFCPEfet", "N17f", F::De2, 1, 15,
     "Valor efetivo do ICMS relativo ao Fundo de Combate à Pobreza (FCP)", &TICMS::vFCPEfet},
    {"modBCST", "N18", F::Str, 1, 1, "Modalidade de determinação da BC do ICMS ST", nullptr},
    {"pMVAST", "N19", F::Taxa, 0, 0, "Percentual da margem de valor Adicionado do ICMS ST",
     &TICMS::pMVAST},
    {"pRedBCST", "N20", F::Taxa, 0, 0, "Percentual da Redução de BC do ICMS ST", &TICMS::pRedBCST},
    {"vBCST", "N21", F::De2, 1, 15, "Valor da BC do ICMS ST", &TICMS::vBCST},
    {"pICMSST", "N22", F::Taxa, 0, 0, "Alíquota do imposto do ICMS ST", &TICMS::pICMSST},
    {"vICMSST", "N23", F::De2, 1, 15, "Valor do ICMS Substituição Tributaria", &TICMS::vICMSST},
    {"vBCFCPST", "N23a", F::De2, 1, 15,
     "Valor da Base de Cálculo do FCP por Substituição Tributária", &TICMS::vBCFCPST},
    {"pFCPST", "N23b", F::Taxa, 0, 0, "Percentual do FCP retido por Substituição Tributária",
     &TICMS::pFCPST},
    {"vFCPST", "N23d", F::De2, 1, 15, "Valor do FCP retido por Substituição Tributária",
     &TICMS::vFCPST},
    {"UFST", "N24", F::Str, 2, 2, "UF para qual é devido o ICMS ST", nullptr},
    {"pBCOp", "N25", F::Taxa, 0, 0, "Percentual da BC operação própria", &TICMS::pBCOp},
    {"vBCSTRet", "N26", F::De2, 1, 15, "Valor da BC do ICMS ST Retido", &TICMS::vBCSTRet},
    {"pST", "N26.1", F::Taxa, 0, 0, "Alíquota suportada pelo Consumidor Final", &TICMS::pST},
    {"vICMSSubstituto", "N26b", F::De2, 1, 15, "Valor do ICMS Substituto", &TICMS::vICMSSubstituto},
    {"vICMSSTRet", "N27", F::De2, 1, 15, "Valor do ICMS Substituição Tributaria Retido",
     &TICMS::vICMSSTRet},
    {"vBCFCPSTRet", "N27a", F::De2, 1, 15,
     "Valor da Base de Cálculo do FCP por Substituição Tributária", &TICMS::vBCFCPSTRet},
    {"pFCPSTRet", "N27b", F::Taxa, 0, 0,
     "Percentual do FCP retido anteriormente por Substituição Tributária", &TICMS::pFCPSTRet},
    {"vFCPSTRet", "N27d", F::De2, 1, 15, "Valor do FCP retido por Substituição Tributária",
     &TICMS::vFCPSTRet},
    {"vICMSDeson", "N27a", F::De2, 1, 15, "Valor do ICMS Desoneração", &TICMS::vICMSDeson},
    {"motDesICMS", "N28", F::Str, 1, 2, "Motivo da desoneração do ICMS", nullptr},
    {"indDeduzDeson", "N28b", F::Str, 1, 1, "", nullptr},
    {"pCredSN", "N29", F::Taxa, 0, 0,
     "Alíquota aplicável de cálculo do crédito (Simples Nacional).", &TICMS::pCredSN},
    {"vCredICMSSN", "N30", F::De2, 1, 15,
     "Valor crédito do ICMS que pode ser aproveitado nos termos do art. 23 da LC 123 (Simples "
     "Nacional)",
     &TICMS::vCredICMSSN},
    {"vBCSTDest", "N31", F::De2, 1, 15, "BC do ICMS ST da UF de destino", &TICMS::vBCSTDest},
    {"vICMSSTDest", "N32", F::De2, 1, 15, "Valor do ICMS Substituição Tributaria da UF de Destino",
     &TICMS::vICMSSTDest},
    {"vICMSSTDeson", "N33a", F::De2, 1, 15, "Valor do ICMS- ST desonerado", &TICMS::vICMSSTDeson},
    {"motDesICMSST", "N33b", F::Str, 1, 2, "Motivo da desoneração do ICMS- ST", nullptr},
    {"pRedBCEfet", "N34", F::Taxa, 0, 0, "Percentual de redução da base de cálculo efetiva",
     &TICMS::pRedBCEfet},
    {"vBCEfet", "N35", F::De2, 1, 15, "Valor da base de cálculo efetiva", &TICMS::vBCEfet},
    {"pICMSEfet", "N36", F::Taxa, 0, 0, "Alíquota do ICMS efetiva", &TICMS::pICMSEfet},
    {"vICMSEfet", "N37", F::De2, 1, 15, "Valor do ICMS efetivo", &TICMS::vICMSEfet},
    // Combustíveis monofásicos
    {"qBCMono", "N15", F::De4, 1, 15, "Quantidade tributada", &TICMS::qBCMono},
    {"adRemICMS", "N15", F::De4, 1, 5, "Alíquota ad rem do imposto", &TICMS::adRemICMS},
    {"vICMSMono", "N17", F::De2, 1, 15, "Valor do ICMS próprio", &TICMS::vICMSMono},
    {"qBCMonoReten", "N15", F::De4, 1, 15, "Quantidade tributada sujeita a retenção",
     &TICMS::qBCMonoReten},
    {"adRemICMSReten", "N15", F::De4, 1, 5, "Alíquota ad rem do imposto com retenção ",
     &TICMS::adRemICMSReten},
    {"vICMSMonoReten", "N17", F::De2, 1, 15, "Valor do ICMS com retenção", &TICMS::vICMSMonoReten},
    {"pRedAdRem", "N15", F::De2, 1, 5, "Percentual de redução do valor da alíquota adrem do ICMS",
     &TICMS::pRedAdRem},
    {"motRedAdRem", "N33b", F::Str, 1, 1, "Motivo da redução do adrem", nullptr},
    {"vICMSMonoOp", "N15", F::De2, 1, 15, "Valor do ICMS da operação", &TICMS::vICMSMonoOp},
    {"vICMSMonoDif", "N43", F::De2, 1, 15, "Valor do ICMS diferido", &TICMS::vICMSMonoDif},
    {"qBCMonoRet", "N15", F::De4, 1, 15, "Quantidade tributada retida anteriormente",
     &TICMS::qBCMonoRet},
    {"adRemICMSRet", "N15", F::De4, 1, 5, "Alíquota ad rem do imposto retido anteriormente",
     &TICMS::adRemICMSRet},
    {"vICMSMonoRet", "N17", F::De2, 1, 15, "Valor do ICMS retido anteriormente",
     &TICMS::vICMSMonoRet},
};

/// O que uma linha de grupo muda no elemento do catálogo.
struct TDiferenca
{
    // Null keeps the catalog identifier.
    const char* ID = nullptr;
    // When set, this form and the Min and Max below replace the row's; when empty, Min and Max
    // here are ignored even if filled.
    std::optional<TForma> Forma;
    int Min = 0;
    int Max = 0;
    // Null keeps the catalog label.
    const char* Rotulo = nullptr;
};

/// Só o identificador muda.
TDiferenca Id(const char* ID)
{
    // Forma stays empty, so the row's form and sizes are kept; Id(nullptr) is a difference that
    // changes nothing, which FCPSTRet relies on for its default arguments.
    TDiferenca D;
    D.ID = ID;
    return D;
}

/// Outra forma e outros tamanhos (e, se dado, outro identificador).
TDiferenca Forma(TForma AForma, int Min, int Max, const char* ID = nullptr)
{
    // Example: Forma(TForma::De2, 1, 5) turns the Taxa row pRedBC into a tcDe2 field of 1 to 5
    // digits instead of the writer's rate format.
    TDiferenca D;
    D.ID = ID;
    D.Forma = AForma;
    D.Min = Min;
    D.Max = Max;
    return D;
}

const TElementoICMS& Elemento(const char* Tag)
{
    // Linear search with qstrcmp over the whole catalog on every written element.
    for (const TElementoICMS& E : CatalogoICMS)
        if (qstrcmp(E.Tag, Tag) == 0)
            return E;
    // An unknown tag stops debug builds; where Q_ASSERT_X is compiled out, the orig row is
    // returned instead.
    Q_ASSERT_X(false, "Elemento", Tag);
    return CatalogoICMS[0];
}

/// Escreve os elementos do ICMS de um item num grupo já criado, pelo catálogo.
class TCorpoICMS
{
public:
    // Holds references to the writer, the group and the ICMS data, so it may only live while the
    // calling Gerar method runs; one instance writes one group body.
    TCorpoICMS(TDIDuXmlWriter& AEscritor, TDIDuXmlNode& AGrupo, const TICMS& AICMS, double AVersao,
               TDIDuTipoCampo AFormatoTaxa, int AMaxTaxa, bool AForcar938, bool AForcar906)
        : ICMS(AICMS), Versao(AVersao), Forcar938(AForcar938), Forcar906(AForcar906),
          FEscritor(AEscritor), FGrupo(AGrupo), FFormatoTaxa(AFormatoTaxa), FMaxTaxa(AMaxTaxa)
    {
    }

    /// Um valor do modelo, com a linha do catálogo (e as diferenças da linha do grupo).
    TCorpoICMS& Valor(const char* Tag, int Ocorrencias, const TDiferenca& D = {})
    {
        // The catalog row supplies the member pointer; the Currency value goes to AdicionarCampo
        // as a double.
        const TElementoICMS& E = Elemento(Tag);
        return Escrever(E, Ocorrencias, (ICMS.*E.Campo).ToDouble(), D);
    }
    /// Um código ou texto, já convertido.
    TCorpoICMS& Texto(const char* Tag, int Ocorrencias, const QString& Valor,
                      const TDiferenca& D = {})
    {
        // The caller converts enums to their layout codes before passing them here.
        return Escrever(Elemento(Tag), Ocorrencias, Valor, D);
    }

    /// vBCFCP, pFCP e vFCP, a partir do 4.00, quando algum é positivo.
    void FCP(int Ocorrencias = 1)
    {
        // The same occurrence count goes to all three elements; 0 is the count used where an
        // element is optional, as orig is for some CSOSN values.
        if (Versao >= 4.00 && AlgumPositivo({ICMS.vBCFCP, ICMS.pFCP, ICMS.vFCP}))
            Valor("vBCFCP", Ocorrencias).Valor("pFCP", Ocorrencias).Valor("vFCP", Ocorrencias);
    }
    /// vBCFCPST, pFCPST e vFCPST, a partir do 4.00, quando algum é positivo.
    void FCPST(int Ocorrencias = 1)
    {
        if (Versao >= 4.00 && AlgumPositivo({ICMS.vBCFCPST, ICMS.pFCPST, ICMS.vFCPST}))
            Valor("vBCFCPST", Ocorrencias)
                .Valor("pFCPST", Ocorrencias)
                .Valor("vFCPST", Ocorrencias);
    }
    /// vICMSDeson e motDesICMS (a partir do 3.10, com desoneração) e indDeduzDeson (4.00).
    void Desoneracao()
    {
        // Before 3.10, or with vICMSDeson zero or negative, nothing is written, so indDeduzDeson
        // also depends on a positive vICMSDeson.
        if (Versao < 3.10 || ICMS.vICMSDeson <= Currency())
            return;
        Valor("vICMSDeson", 1);
        Texto("motDesICMS", 1, TpcnMotivoDesoneracaoICMSToStr(ICMS.motDesICMS));
        // indDeduzDeson is written with occurrence 0.
        if (Versao >= 4.00)
            Texto("indDeduzDeson", 0, TIndicadorExToStr(ICMS.indDeduzDeson));
    }
    /// vICMSSTDeson e motDesICMSST, a partir do 4.00, com desoneração do ST.
    void DesoneracaoST()
    {
        // Same rule as Desoneracao but only from 4.00 and keyed on vICMSSTDeson.
        if (Versao < 4.00 || ICMS.vICMSSTDeson <= Currency())
            return;
        Valor("vICMSSTDeson", 1);
        Texto("motDesICMSST", 1, TpcnMotivoDesoneracaoICMSToStr(ICMS.motDesICMSST));
    }
    /// Bloco da alíquota efetiva: com algum valor positivo ou a marca 906 forçada.
    void Efetiva()
    {
        // With the 906 option in force all four elements are written even when every value is
        // zero.
        if (!Forcar906 &&
            !AlgumPositivo({ICMS.pRedBCEfet, ICMS.vBCEfet, ICMS.pICMSEfet, ICMS.vICMSEfet}))
            return;
        Valor("pRedBCEfet", 1).Valor("vBCEfet", 1).Valor("pICMSEfet", 1).Valor("vICMSEfet", 1);
    }
    /// vBCFCPSTRet, pFCPSTRet e vFCPSTRet quando algum é positivo.
    void FCPSTRet(int Ocorrencias, const char* IdBase = nullptr, const char* IdValor = nullptr)
    {
        // All three zero: nothing written. IdBase and IdValor replace the identifiers of the base
        // and value elements only; null keeps the catalog ones.
        if (!AlgumPositivo({ICMS.vBCFCPSTRet, ICMS.pFCPSTRet, ICMS.vFCPSTRet}))
            return;
        Valor("vBCFCPSTRet", Ocorrencias, Id(IdBase));
        Valor("pFCPSTRet", Ocorrencias);
        Valor("vFCPSTRet", Ocorrencias, Id(IdValor));
    }
    /// Linhas do ST: modBCST, pMVAST, pRedBCST, vBCST, pICMSST, vICMSST.
    void ST(const TDiferenca& DifMVA = {})
    {
        // Fixed order: modBCST, pMVAST and pRedBCST (occurrence 0), then base, rate and value of
        // ST. DifMVA affects only pMVAST; the 90 group passes the two-decimal form.
        Texto("modBCST", 1, TpcnDeterminacaoBaseIcmsSTToStr(ICMS.modBCST));
        Valor("pMVAST", 0, DifMVA).Valor("pRedBCST", 0);
        Valor("vBCST", 1).Valor("pICMSST", 1).Valor("vICMSST", 1);
    }
    // Occurrence count for pST and vICMSSubstituto: 1 when rejection 938 is forced, else 0.
    int Ocorrencia938() const { return Forcar938 ? 1 : 0; }

    // Public so the switch code in the Gerar methods can read the version and the 938 flag
    // directly.
    const TICMS& ICMS;
    const double Versao;
    const bool Forcar938;
    const bool Forcar906;

private:
    TCorpoICMS& Escrever(const TElementoICMS& E, int Ocorrencias, const QVariant& Valor,
                         const TDiferenca& D)
    {
        // A difference carrying only an identifier keeps the row's form and sizes; sizes change
        // only together with a form.
        const TForma Forma = D.Forma.value_or(E.Forma);
        TDIDuTipoCampo Tipo = T::tcStr;
        int Min = D.Forma ? D.Min : E.Min;
        int Max = D.Forma ? D.Max : E.Max;
        switch (Forma) {
        case TForma::Str:
            break;
        case TForma::De2:
            Tipo = T::tcDe2;
            break;
        case TForma::De4:
            Tipo = T::tcDe4;
            break;
        // Example: with FpUsar_tcDe4 true the rate is written as FormatoValor4ou2 with 1 to 7
        // digits, otherwise 1 to 5.
        case TForma::Taxa:
            Tipo = FFormatoTaxa;
            Min = 1;
            Max = FMaxTaxa;
            break;
        }
        // The field is appended at once, so elements appear in the group in exactly the order the
        // methods are called.
        FGrupo.AppendChild(FEscritor.AdicionarCampo(
            Tipo, QString::fromLatin1(D.ID ? D.ID : E.ID), QString::fromLatin1(E.Tag), qint16(Min),
            qint16(Max), qint16(Ocorrencias), Valor,
            QString::fromUtf8(D.Rotulo ? D.Rotulo : E.Rotulo)));
        // Returning *this lets group code chain Valor and Texto calls.
        return *this;
    }

    TDIDuXmlWriter& FEscritor;
    TDIDuXmlNode& FGrupo;
    TDIDuTipoCampo FFormatoTaxa;
    int FMaxTaxa;
};

// These CSTs take the monophasic body and the CST path even when the issuer is under the Simples
// Nacional.
bool Monofasico(TpcnCSTIcms CST)
{
    return CST == TpcnCSTIcms::cst02 || CST == TpcnCSTIcms::cst15 || CST == TpcnCSTIcms::cst53 ||
           CST == TpcnCSTIcms::cst61;
}

/// Marca de forçar um elemento pelo ambiente da nota.
bool Forcar(TForcarGeracaoTag Opcao, TpcnTipoAmbiente Ambiente)
{
    // fgtSempre forces in any environment; the other two force only when tpAmb matches; any other
    // option value gives false.
    return Opcao == TForcarGeracaoTag::fgtSempre ||
           (Opcao == TForcarGeracaoTag::fgtSomenteProducao &&
            Ambiente == TpcnTipoAmbiente::taProducao) ||
           (Opcao == TForcarGeracaoTag::fgtSomenteHomologacao &&
            Ambiente == TpcnTipoAmbiente::taHomologacao);
}

} // namespace

bool TNFeXmlWriter::DeveForcarTag938() const
{
    // Opcoes() is non-const, hence the const_cast inside this const method.
    return Forcar(const_cast<TNFeXmlWriter*>(this)->Opcoes().ForcarGerarTagRejeicao938,
                  FNFe->Ide.tpAmb);
}

bool TNFeXmlWriter::DeveForcarTag906() const
{
    // Rejection 906 forcing also requires the note to be for a final consumer.
    return FNFe->Ide.indFinal == TpcnConsumidorFinal::cfConsumidorFinal &&
           Forcar(const_cast<TNFeXmlWriter*>(this)->Opcoes().ForcarGerarTagRejeicao906,
                  FNFe->Ide.tpAmb);
}

QString TNFeXmlWriter::SufixoGrupoICMS(TpcnCSTIcms CST) const
{
    using C = TpcnCSTIcms;
    switch (CST) {
    case C::cst00:
        return QStringLiteral("00");
    case C::cst10:
        return QStringLiteral("10");
    // Both sharing CSTs write into the ICMSPart group.
    case C::cstPart10:
    case C::cstPart90:
        return QStringLiteral("Part");
    case C::cst20:
        return QStringLiteral("20");
    case C::cst30:
        return QStringLiteral("30");
    // 40, 41 and 50 share the ICMS40 group.
    case C::cst40:
    case C::cst41:
    case C::cst50:
        return QStringLiteral("40");
    case C::cst51:
        return QStringLiteral("51");
    case C::cst60:
        return QStringLiteral("60");
    case C::cstRep41:
        return QStringLiteral("ST");
    case C::cstRep60:
        // Before 4.00 the repasse of 60 is written in ICMS60 instead of ICMSST.
        return FNFe->infNFe.Versao >= 4.00 ? QStringLiteral("ST") : QStringLiteral("60");
    case C::cst70:
        return QStringLiteral("70");
    case C::cst80:
        return QStringLiteral("80");
    case C::cst81:
        return QStringLiteral("81");
    case C::cst90:
        return QStringLiteral("90");
    case C::cst02:
        return QStringLiteral("02");
    case C::cst15:
        return QStringLiteral("15");
    case C::cst53:
        return QStringLiteral("53");
    case C::cst61:
        return QStringLiteral("61");
    // Unlisted CSTs give an empty suffix, so the group is named plain "ICMS".
    default:
        return {};
    }
}

TNoXml TNFeXmlWriter::GerarICMS(int Index)
{
    // Index must be a valid item index of the note.
    const TICMS& I = FNFe->Det.Items(Index).Imposto.ICMS;
    // Outer ICMS element; exactly one inner group is attached to it.
    TGrupoXml Envoltorio(*this, QStringLiteral("ICMS"));
    const TpcnCRT CRT = FNFe->Emit.CRT;
    // MEI is treated like the Simples Nacional and gets a CSOSN group.
    const bool SimplesNacional = CRT == TpcnCRT::crtSimplesNacional || CRT == TpcnCRT::crtMEI;
    const QString Origem = TpcnOrigemMercadoriaToStr(I.orig);
    // Monophasic CSTs are tested first, so they never reach the CSOSN branch.
    if (Monofasico(I.CST) || !SimplesNacional) {
        TGrupoXml G(*this, QStringLiteral("ICMS") + SufixoGrupoICMS(I.CST));
        G.Campo(T::tcStr, "N11", "orig", 1, 1, 1, Origem, "Origem da mercadoria");
        G.Campo(T::tcStr, "N12", "CST", 2, 2, 1, TpcnCSTIcmsToStr(I.CST),
                "Código da situação tributária ");
        if (Monofasico(I.CST))
            GerarICMSMonofasico(Index, G.No());
        else
            GerarICMSNormal(Index, G.No());
        // The finished inner group is handed from its builder to the envelope.
        Envoltorio.Anexar(G.Soltar());
    } else {
        using S = TpcnCSOSNIcms;
        TGrupoXml G(*this, QStringLiteral("ICMSSN") + TpcnCSOSNIcmsToGrupo(I.CSOSN));
        // For these CSOSN values orig is written with occurrence 0.
        const bool OrigemOpcional = I.CSOSN == S::csosn102 || I.CSOSN == S::csosn103 ||
                                    I.CSOSN == S::csosn300 || I.CSOSN == S::csosn400 ||
                                    I.CSOSN == S::csosn900;
        G.Campo(T::tcStr, "N11", "orig", 1, 1, OrigemOpcional ? 0 : 1, Origem,
                "Origem da mercadoria");
        G.Campo(T::tcStr, "N12a", "CSOSN", 3, 3, 1, TpcnCSOSNIcmsToStr(I.CSOSN),
                "Código de Situação da Operação – Simples Nacional");
        GerarICMSSN(Index, G.No());
        Envoltorio.Anexar(G.Soltar());
    }
    // The caller receives the ICMS envelope and attaches it.
    return Envoltorio.Soltar();
}

void TNFeXmlWriter::GerarICMSNormal(int Index, TDIDuXmlNode& Grupo)
{
    const TICMS& I = FNFe->Det.Items(Index).Imposto.ICMS;
    // Version, rate format and 938/906 flags are fixed here for the whole body.
    TCorpoICMS C(*this, Grupo, I, FNFe->infNFe.Versao, FormatoValor4ou2, FpUsar_tcDe4 ? 7 : 5,
                 DeveForcarTag938(), DeveForcarTag906());
    const double V = C.Versao;
    const QString modBC = TpcnDeterminacaoBaseIcmsToStr(I.modBC);
    // Two-decimal form of 1 to 5 digits, applied to rates that this group writes outside the rate
    // format.
    const TDiferenca De2Curta = Forma(TForma::De2, 1, 5);
    using C_ = TpcnCSTIcms;
    switch (I.CST) {
    case C_::cst00:
        // Unlike FCP(), the 00 group writes only pFCP and vFCP, without vBCFCP.
        C.Texto("modBC", 1, modBC).Valor("vBC", 1).Valor("pICMS", 1).Valor("vICMS", 1);
        if (V >= 4.00 && AlgumPositivo({I.pFCP, I.vFCP}))
            C.Valor("pFCP", 1).Valor("vFCP", 1);
        break;
    case C_::cst10:
    case C_::cstPart10: {
        // Example: a plain cst10 with UFST filled, or a nonzero pBCOp, is written with the sharing
        // body, adding pRedBC, pBCOp and UFST.
        const bool Partilha = !I.UFST.isEmpty() || I.pBCOp != Currency() || I.CST == C_::cstPart10;
        C.Texto("modBC", 1, modBC).Valor("vBC", 1);
        if (Partilha)
            C.Valor("pRedBC", 0, De2Curta);
        C.Valor("pICMS", 1).Valor("vICMS", 1);
        C.FCP();
        C.ST();
        C.FCPST();
        // pBCOp and UFST come after the ST and FCP ST blocks.
        if (Partilha)
            C.Valor("pBCOp", 1).Texto("UFST", 1, I.UFST);
        C.DesoneracaoST();
        break;
    }
    case C_::cst20:
        // In 20, pRedBC precedes vBC and is mandatory.
        C.Texto("modBC", 1, modBC).Valor("pRedBC", 1).Valor("vBC", 1);
        C.Valor("pICMS", 1).Valor("vICMS", 1);
        C.FCP();
        C.Desoneracao();
        break;
    case C_::cst30:
        C.ST();
        C.FCPST();
        C.Desoneracao();
        break;
    case C_::cst40:
    case C_::cst41:
    case C_::cst50:
        // From 3.10 the exemption elements carry this group's own identifiers N13a to N13c.
        if (V >= 3.10 && I.vICMSDeson > Currency()) {
            C.Valor("vICMSDeson", 1, Id("N13a"));
            C.Texto("motDesICMS", 1, TpcnMotivoDesoneracaoICMSToStr(I.motDesICMS), Id("N13b"));
            if (V >= 4.00)
                C.Texto("indDeduzDeson", 0, TIndicadorExToStr(I.indDeduzDeson), Id("N13c"));
        }
        // Before 3.10, vICMS is optional and motDesICMS is written only when vICMS is positive, as
        // a one-character text.
        if (V < 3.10) {
            C.Valor("vICMS", 0);
            if (I.vICMS > Currency())
                C.Texto("motDesICMS", 0, TpcnMotivoDesoneracaoICMSToStr(I.motDesICMS),
                        Forma(TForma::Str, 1, 1));
        }
        break;
    case C_::cst51: {
        // Occurrence count for most deferral elements: 1 for these two cUF values, 0 for any
        // other.
        const int R = FNFe->Ide.cUF == 33 || FNFe->Ide.cUF == 41 ? 1 : 0;
        // modBC is left out entirely when no determination mode is set.
        if (I.modBC != TpcnDeterminacaoBaseIcms::dbiNenhum)
            C.Texto("modBC", R, modBC);
        C.Valor("pRedBC", R).Texto("cBenefRBC", 0, I.cBenefRBC).Valor("vBC", R);
        C.Valor("pICMS", R).Valor("vICMSOp", R).Valor("pDif", R).Valor("vICMSDif", R);
        C.Valor("vICMS", R);
        C.FCP();
        // vFCPEfet is written with occurrence 0 alongside the deferred FCP pair.
        if (V >= 4.00 && AlgumPositivo({I.pFCPDif, I.vFCPDif, I.vFCPEfet}))
            C.Valor("pFCPDif", 1).Valor("vFCPDif", 1).Valor("vFCPEfet", 0);
        break;
    }
    case C_::cst60:
        // The retained ST block is written from 2.00 when 938 is forced or any of its values is
        // positive.
        if (V >= 2.00 &&
            (C.Forcar938 || AlgumPositivo({I.vBCSTRet, I.pST, I.vICMSSubstituto, I.vICMSSTRet}))) {
            C.Valor("vBCSTRet", 1);
            if (V >= 4.00)
                C.Valor("pST", 1).Valor("vICMSSubstituto", C.Ocorrencia938());
            C.Valor("vICMSSTRet", 1);
        }
        if (V >= 4.00) {
            C.FCPSTRet(1, "N23a");
            C.Efetiva();
        }
        // Layouts before 2.00 write ST base and value instead of the retained block.
        if (V < 2.00)
            C.Valor("vBCST", 1).Valor("vICMSST", 1);
        break;
    case C_::cstRep41:
    case C_::cstRep60: {
        TDiferenca RotuloRetido;
        // Only the label changes; identifier and sizes come from the vBCSTRet row.
        RotuloRetido.Rotulo = "BC do ICMS ST retido";
        C.Valor("vBCSTRet", 1, RotuloRetido);
        // pST takes identifier N26a here, and both it and vICMSSubstituto are optional unless 938
        // is forced.
        if (V >= 4.00)
            C.Valor("pST", C.Ocorrencia938(), Id("N26a"))
                .Valor("vICMSSubstituto", C.Ocorrencia938());
        C.Valor("vICMSSTRet", 1);
        // Optional retained FCP ST, with the value element identified as N27c.
        C.FCPSTRet(0, nullptr, "N27c");
        // Destination ST base and value are always written in this group.
        C.Valor("vBCSTDest", 1).Valor("vICMSSTDest", 1);
        C.Efetiva();
        break;
    }
    case C_::cst70:
        C.Texto("modBC", 1, modBC).Valor("pRedBC", 1).Valor("vBC", 1);
        C.Valor("pICMS", 1).Valor("vICMS", 1);
        // The 70 group writes FCP under the N23 identifiers.
        if (V >= 4.00 && AlgumPositivo({I.vBCFCP, I.pFCP, I.vFCP}))
            C.Valor("vBCFCP", 1, Id("N23a"))
                .Valor("pFCP", 1, Id("N23b"))
                .Valor("vFCP", 1, Id("N23d"));
        C.ST();
        C.FCPST();
        C.Desoneracao();
        C.DesoneracaoST();
        break;
    case C_::cst90:
    case C_::cstPart90: {
        const bool Partilha = !I.UFST.isEmpty() || I.pBCOp != Currency() || I.CST == C_::cstPart90;
        const bool Somente90 = I.CST == C_::cst90;
        // The own ICMS block is written only when vBC or vICMS is positive; here pRedBC follows
        // vBC and is optional.
        if (AlgumPositivo({I.vBC, I.vICMS})) {
            C.Texto("modBC", 1, modBC).Valor("vBC", 1).Valor("pRedBC", 0);
            C.Valor("pICMS", 1).Valor("vICMS", 1);
        }
        // FCP, FCP ST and the exemptions belong only to plain 90, not to the sharing variant.
        if (Somente90)
            C.FCP(0);
        // The ST block needs a positive base, value or rate; pMVAST then uses the two-decimal
        // form.
        if (AlgumPositivo({I.vBCST, I.vICMSST, I.pICMSST}))
            C.ST(De2Curta);
        if (Somente90) {
            C.FCPST(0);
            C.Desoneracao();
        }
        if (Partilha)
            C.Valor("pBCOp", 1).Texto("UFST", 1, I.UFST);
        if (Somente90)
            C.DesoneracaoST();
        break;
    }
    default:
        // Situações sem corpo: o grupo leva só orig e CST.
        break;
    }
}

void TNFeXmlWriter::GerarICMSSN(int Index, TDIDuXmlNode& Grupo)
{
    const TICMS& I = FNFe->Det.Items(Index).Imposto.ICMS;
    TCorpoICMS C(*this, Grupo, I, FNFe->infNFe.Versao, FormatoValor4ou2, FpUsar_tcDe4 ? 7 : 5,
                 DeveForcarTag938(), DeveForcarTag906());
    const double V = C.Versao;
    using S = TpcnCSOSNIcms;
    switch (I.CSOSN) {
    case S::csosn101:
        // 101 always carries the credit rate and value, even when zero.
        C.Valor("pCredSN", 1).Valor("vCredICMSSN", 1);
        break;
    case S::csosn201:
    case S::csosn202:
    case S::csosn203:
        C.ST();
        C.FCPST();
        // Only 201 adds the Simples Nacional credit after ST.
        if (I.CSOSN == S::csosn201)
            C.Valor("pCredSN", 1).Valor("vCredICMSSN", 1);
        break;
    case S::csosn500:
        // Unlike CST 60, this retained block has no 2.00 version check.
        if (C.Forcar938 || AlgumPositivo({I.vBCSTRet, I.pST, I.vICMSSubstituto, I.vICMSSTRet})) {
            C.Valor("vBCSTRet", 1);
            if (V >= 4.00)
                C.Valor("pST", 1).Valor("vICMSSubstituto", C.Ocorrencia938());
            C.Valor("vICMSSTRet", 1);
        }
        if (V >= 4.00) {
            C.FCPSTRet(1);
            C.Efetiva();
        }
        break;
    case S::csosn900:
        // Own ICMS only when base or value is positive; pRedBC is optional.
        if (AlgumPositivo({I.vBC, I.vICMS})) {
            C.Texto("modBC", 1, TpcnDeterminacaoBaseIcmsToStr(I.modBC)).Valor("vBC", 1);
            C.Valor("pRedBC", 0).Valor("pICMS", 1).Valor("vICMS", 1);
        }
        if (AlgumPositivo({I.vBCST, I.vICMSST}))
            C.ST();
        // Called unconditionally, yet FCPST still writes only from 4.00 with a positive value.
        C.FCPST();
        // The credit pair depends only on pCredSN being positive.
        if (I.pCredSN > Currency())
            C.Valor("pCredSN", 1).Valor("vCredICMSSN", 1);
        break;
    default:
        // 102, 103, 300, 400 e o vazio: só orig e CSOSN.
        break;
    }
}

void TNFeXmlWriter::GerarICMSMonofasico(int Index, TDIDuXmlNode& Grupo)
{
    const TICMS& I = FNFe->Det.Items(Index).Imposto.ICMS;
    // The 938 and 906 flags are passed false, so forcing never affects monophasic groups.
    TCorpoICMS C(*this, Grupo, I, FNFe->infNFe.Versao, FormatoValor4ou2, FpUsar_tcDe4 ? 7 : 5,
                 false, false);
    switch (I.CST) {
    case TpcnCSTIcms::cst02:
        C.Valor("qBCMono", 1).Valor("adRemICMS", 1).Valor("vICMSMono", 1);
        break;
    case TpcnCSTIcms::cst15:
        C.Valor("qBCMono", 1).Valor("adRemICMS", 1).Valor("vICMSMono", 1);
        C.Valor("qBCMonoReten", 1).Valor("adRemICMSReten", 1).Valor("vICMSMonoReten", 1);
        // Reduction rate and motive are written whenever qBCMono is nonzero.
        if (I.qBCMono != Currency())
            C.Valor("pRedAdRem", 1).Texto("motRedAdRem", 1, TmotRedAdRemToStr(I.motRedAdRem));
        break;
    case TpcnCSTIcms::cst53:
        // In 53 only qBCMono is mandatory; the remaining elements have occurrence 0.
        C.Valor("qBCMono", 1).Valor("adRemICMS", 0).Valor("vICMSMonoOp", 0);
        // The deferral rate is written here as four decimals of 1 to 5 digits under identifier
        // N15.
        C.Valor("pDif", 0, Forma(TForma::De4, 1, 5, "N15"));
        C.Valor("vICMSMonoDif", 0).Valor("vICMSMono", 0, Id("N39"));
        break;
    case TpcnCSTIcms::cst61:
        // 61 writes only the previously retained quantity, rate and value.
        C.Valor("qBCMonoRet", 1).Valor("adRemICMSRet", 1).Valor("vICMSMonoRet", 1);
        break;
    default:
        break;
    }
}
