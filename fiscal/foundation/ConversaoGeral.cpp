// Tabelas de códigos comuns a todos os documentos fiscais eletrônicos.
#include "fiscal/foundation/ConversaoGeral.h"

// Documento e emissão

ORVI_DEFINE_CONVERSORES_TABELA(TpcnTipoAmbiente, EmOrdem, {"1", "2"})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnTipoEmissao, EmOrdem,
                               {"1", "2", "3", "4", "5", "6", "7", "8", "9"})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnTipoImpressao, EmOrdem, {"0", "1", "2", "3", "4", "5"})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnProcessoEmissao, EmOrdem, {"0", "1", "2", "3"})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnTipoNFe, EmOrdem, {"0", "1"})

// Tributos e participantes

ORVI_DEFINE_CONVERSORES_TABELA(TpcnOrigemMercadoria, EmOrdem,
                               {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ""})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnCSOSNIcms, EmOrdem,
                               {"", "101", "102", "103", "201", "202", "203", "300", "400", "500",
                                "900"})

QString TpcnCSOSNIcmsToGrupo(TpcnCSOSNIcms Valor)
{
    using enum TpcnCSOSNIcms;
    // Several CSOSN codes share one group: csosn102, csosn103, csosn300 and csosn400 all give
    // "102", and csosn202 and csosn203 both give "202". csosnVazio reaches default, as does any
    // ordinal outside the enumeration, and gets an empty suffix.
    switch (Valor) {
    case csosn101:
        return QStringLiteral("101");
    case csosn102:
    case csosn103:
    case csosn300:
    case csosn400:
        return QStringLiteral("102");
    case csosn201:
        return QStringLiteral("201");
    case csosn202:
    case csosn203:
        return QStringLiteral("202");
    case csosn500:
        return QStringLiteral("500");
    case csosn900:
        return QStringLiteral("900");
    default:
        return QString();
    }
}

// As três tabelas do ICMS têm as mesmas entradas, na mesma ordem (que não é a dos ordinais): o
// código escrito, o código lido e o rótulo de cada valor.
namespace ICMS {
using enum TpcnCSTIcms;
// Position i of this array pairs with position i of each of the three string lists below. A value
// added here therefore needs a string at the same position in all three. The order is not the
// ordinal order: cstVazio (ordinal 17) comes first, and cstICMSOutraUF sits right after cst90. The
// array has 25 entries, so cst01 through cst74 appear in none of the tables.
constexpr TpcnCSTIcms Valores[] = {
    cstVazio,  cst00,    cst10,    cst20, cst30, cst40, cst41,          cst45,     cst50,
    cst51,     cst60,    cst70,    cst80, cst81, cst90, cstICMSOutraUF, cstICMSSN, cstPart10,
    cstPart90, cstRep41, cstRep60, cst02, cst15, cst53, cst61};
} // namespace ICMS

// Codes repeat in this writing table because writing only goes from value to text. cst90,
// cstICMSOutraUF and cstPart90 all write "90", and cst10 and cstPart10 both write "10". In the
// reading table that follows, every code appears once. So a "90" written for cstPart90 reads back
// as cst90, and only "90part" gives cstPart90.
ORVI_TABELA(TTabelaCodigos, TpcnCSTIcms, TabelaEscritaCSTIcms,
            TTabelaCodigos<TpcnCSTIcms>::Paralelas({"",   "00", "10", "20", "30", "40", "41",
                                                    "45", "50", "51", "60", "70", "80", "81",
                                                    "90", "90", "SN", "10", "90", "41", "60",
                                                    "02", "15", "53", "61"},
                                                   ICMS::Valores))
ORVI_TABELA(TTabelaCodigos, TpcnCSTIcms, TabelaLeituraCSTIcms,
            TTabelaCodigos<TpcnCSTIcms>::Paralelas({"",      "00", "10",     "20",     "30",
                                                    "40",    "41", "45",     "50",     "51",
                                                    "60",    "70", "80",     "81",     "90",
                                                    "91",    "SN", "10part", "90part", "41rep",
                                                    "60rep", "02", "15",     "53",     "61"},
                                                   ICMS::Valores))
ORVI_TABELA(TTabelaCodigos, TpcnCSTIcms, TabelaRotuloCSTIcms,
            TTabelaCodigos<TpcnCSTIcms>::Paralelas(
                {"VAZIO",
                 "00 - TRIBUTAÇÃO NORMAL DO ICMS",
                 "10 - TRIBUTAÇÃO COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA",
                 "20 - TRIBUTAÇÃO COM REDUÇÃO DE BC DO ICMS",
                 "30 - TRIBUTAÇÃO ISENTA E COM COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA",
                 "40 - ICMS ISENÇÃO",
                 "41 - ICMS NÃO TRIBUTADO",
                 "45 - ICMS ISENTO, NÃO TRIBUTADO OU DIFERIDO",
                 "50 - ICMS SUSPENSÃO",
                 "51 - ICMS DIFERIDO",
                 "60 - ICMS COBRADO POR SUBSTITUIÇÃO TRIBUTÁRIA",
                 "70 - TRIBUTAÇÃO COM REDUÇÃO DE BC E COBRANÇA DO ICMS POR SUBST. TRIBUTÁRIA",
                 "80 - RESPONSABILIDADE DO RECOLHIMENTO DO ICMS ATRIBUÍDO AO TOMADOR OU 3° POR ST",
                 "81 - ICMS DEVIDO À OUTRA UF",
                 "90 - ICMS OUTROS",
                 "90 - ICMS DEVIDO A UF DE ORIGEM DA PRESTACAO, QUANDO DIFERENTE DA UF DO EMITENTE",
                 "90 - SIMPLES NACIONAL",
                 "10 - TRIBUTADA E COM COBRANÇA DO ICMS POR SUBSTITUIÇÃO TRIBUTÁRIA - PARTILHA",
                 "90 - OUTROS - PARTILHA",
                 "41 - NÃO TRIBUTADO - REPASSE",
                 "60 - COBRADO ANTERIORMENTE POR SUBSTITUIÇÃO TRIBUTÁRIA - REPASSE",
                 "02 - Tributação monofásica própria sobre combustíveis",
                 "15 - Tributação monofásica própria e com responsabilidade pela retenção sobre "
                 "combustíveis",
                 "53 - Tributação monofásica sobre combustíveis com recolhimento diferido",
                 "61 - Tributação monofásica sobre combustíveis cobrada anteriormente"},
                ICMS::Valores))

QString TpcnCSTIcmsToStr(TpcnCSTIcms Valor)
{
    // Uses the writing table, so the text produced for a partilha, repasse or outra UF value may
    // be the same as another value's. Passing it to StrToTpcnCSTIcms does not always return the
    // original value.
    return TabelaEscritaCSTIcms().ParaTexto(Valor);
}

// Uses the reading table, where each code is distinct. "91" gives cstICMSOutraUF, "SN" gives
// cstICMSSN, and "10part", "90part", "41rep" and "60rep" give the partilha and repasse values.
TpcnCSTIcms StrToTpcnCSTIcms(bool& Ok, const QString& Texto)
{
    return TabelaLeituraCSTIcms().DeTexto(Ok, Texto);
}

// Uses the third parallel table, in the same position order. The three values that all write "90"
// get three different labels here.
QString TpcnCSTIcmsToDescricao(TpcnCSTIcms Valor)
{
    return TabelaRotuloCSTIcms().ParaTexto(Valor);
}

// PIS e COFINS usam os mesmos 33 códigos, na ordem dos ordinais.
#define ORVI_CODIGOS_CST_PIS_COFINS                                                                \
    "01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54",      \
        "55", "56", "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74",  \
        "75", "98", "99"
// EmOrdem pairs the i-th code with ordinal i. For example, "49", the tenth code, maps to pis49 and
// cof49, ordinal 9 in both enumerations. Both enumerations must keep the order of this one shared
// list.
ORVI_DEFINE_CONVERSORES_TABELA(TpcnCstPis, EmOrdem, {ORVI_CODIGOS_CST_PIS_COFINS})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnCstCofins, EmOrdem, {ORVI_CODIGOS_CST_PIS_COFINS})

ORVI_DEFINE_CONVERSORES_TABELA(TpcnRegTribISSQN, Pares,
                               {{"0", RTISSNenhum},
                                {"1", RTISSMicroempresaMunicipal},
                                {"2", RTISSEstimativa},
                                {"3", RTISSSociedadeProfissionais},
                                {"4", RTISSCooperativa},
                                {"5", RTISSMEI},
                                {"6", RTISSMEEPP}})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnindIEDest, EmOrdem, {"1", "2", "9"})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnindIncentivo, EmOrdem, {"1", "2"})
ORVI_DEFINE_CONVERSORES_TABELA(TtpIntegra, EmOrdem, {"", "1", "2"})
ORVI_DEFINE_CONVERSORES_TABELA(TIndicadorEx, EmOrdem, {"", "1", "0"})

// Eventos

ORVI_TABELA(TTabelaIndice, TpcnTpEvento, TabelaCodigoTpEvento,
            TTabelaIndice<TpcnTpEvento>(
                "TpcnTpEvento",
                {"-99999", "110110", "110111", "210200", "210210", "210220", "210240", "110112",
                 "110113", "110114", "110160", "310620", "510620", "110140", "610600", "610501",
                 "610550", "610601", "610611", "990900", "111500", "111501", "111502", "111503",
                 "411500", "411501", "411502", "411503", "610500", "990910", "000000", "610610",
                 "610110", "110170", "310610", "110115", "310611", "610614", "610510", "610514",
                 "610554", "610615", "790700", "240130", "240131", "240140", "240150", "240160",
                 "240170", "440130", "440140", "440150", "440160", "110112", "110116", "110180",
                 "110181", "110115", "240140", "240150", "240170", "110116", "110117", "310112",
                 "110130", "110131", "110150", "610130", "610131", "110117", "110118", "610111",
                 "110190", "110191", "110192", "110193", "110750", "110751", "510630"}))

QString TpcnTpEventoToStr(TpcnTpEvento Valor)
{
    // The index table holds 79 codes, one for each of the 79 ordinals from teNaoMapeado to
    // teRegistroPassagemMDFe, starting with "-99999" at ordinal 0. Some codes occur twice. For
    // example, teEncerramento (ordinal 7) and teCancSubst (ordinal 53) both write "110112", and
    // "240140" appears at ordinals 45 and 58. Writing by value is unambiguous, but a code read
    // back cannot identify its value without knowing the document species.
    return TabelaCodigoTpEvento().ParaTexto(Valor);
}

// Os rótulos seguem a ordem dos ordinais; onze valores não têm entrada.
ORVI_TABELA(TTabelaCodigos, TpcnTpEvento, TabelaRotuloTpEvento,
            TTabelaCodigos<TpcnTpEvento>::Pares(
                {{"NaoMapeado", teNaoMapeado},
                 {"CCe", teCCe},
                 {"Cancelamento", teCancelamento},
                 {"ManifDestConfirmacao", teManifDestConfirmacao},
                 {"ManifDestCiencia", teManifDestCiencia},
                 {"ManifDestDesconhecimento", teManifDestDesconhecimento},
                 {"ManifDestOperNaoRealizada", teManifDestOperNaoRealizada},
                 {"Encerramento", teEncerramento},
                 {"EPEC", teEPEC},
                 {"InclusaoCondutor", teInclusaoCondutor},
                 {"MultiModal", teMultiModal},
                 {"RegistroPassagem", teRegistroPassagem},
                 {"RegistroPassagemBRId", teRegistroPassagemBRId},
                 {"EPECNFe", teEPECNFe},
                 {"RegistroCTe", teRegistroCTe},
                 {"RegistroPassagemNFeCancelado", teRegistroPassagemNFeCancelado},
                 {"RegistroPassagemNFeRFID", teRegistroPassagemNFeRFID},
                 {"CTeCancelado", teCTeCancelado},
                 {"MDFeCancelado", teMDFeCancelado},
                 {"VistoriaSuframa", teVistoriaSuframa},
                 {"PedProrrog1", tePedProrrog1},
                 {"PedProrrog2", tePedProrrog2},
                 {"CanPedProrrog1", teCanPedProrrog1},
                 {"CanPedProrrog2", teCanPedProrrog2},
                 {"EventoFiscoPP1", teEventoFiscoPP1},
                 {"EventoFiscoPP2", teEventoFiscoPP2},
                 {"EventoFiscoCPP1", teEventoFiscoCPP1},
                 {"EventoFiscoCPP2", teEventoFiscoCPP2},
                 {"RegistroPassagemNFe", teRegistroPassagemNFe},
                 {"ConfInternalizacao", teConfInternalizacao},
                 {"CTeAutorizado", teCTeAutorizado},
                 {"MDFeAutorizado", teMDFeAutorizado},
                 {"PrestDesacordo", tePrestDesacordo},
                 {"GTV", teGTV},
                 {"MDFeAutorizado2", teMDFeAutorizado2},
                 {"NaoEmbarque", teNaoEmbarque},
                 {"MDFeCancelado2", teMDFeCancelado2},
                 {"MDFeAutorizadoComCTe", teMDFeAutorizadoComCTe},
                 {"RegPasNfeProMDFe", teRegPasNfeProMDFe},
                 {"RegPasNfeProMDFeCte", teRegPasNfeProMDFeCte},
                 {"RegPasAutMDFeComCte", teRegPasAutMDFeComCte},
                 {"CancelamentoMDFeAutComCTe", teCancelamentoMDFeAutComCTe},
                 {"AverbacaoExportacao", teAverbacaoExportacao},
                 {"AutCteComplementar", teAutCteComplementar},
                 {"CancCteComplementar", teCancCteComplementar},
                 {"CTeSubstituicao", teCTeSubstituicao},
                 {"CTeAnulacao", teCTeAnulacao},
                 {"LiberacaoEPEC", teLiberacaoEPEC},
                 {"LiberacaoPrazoCanc", teLiberacaoPrazoCanc},
                 {"AutorizadoRedespacho", teAutorizadoRedespacho},
                 {"AutorizadoRedespIntermed", teautorizadoRedespIntermed},
                 {"AutorizadoSubcontratacao", teAutorizadoSubcontratacao},
                 {"AutorizadoServMultimodal", teautorizadoServMultimodal},
                 {"CancelamentoPorSubstituicao", teCancSubst},
                 {"AlteracaoPoltrona", teAlteracaoPoltrona},
                 {"ExcessoBagagem", teExcessoBagagem},
                 {"EncerramentoFisco", teEncerramentoFisco},
                 {"ComprEntregaNFe", teComprEntregaNFe},
                 {"CancComprEntregaNFe", teCancComprEntregaNFe},
                 {"AtorInteressadoNFe", teAtorInteressadoNFe},
                 {"ComprEntregaCTe", teComprEntregaCTe},
                 {"CancComprEntregaCTe", teCancComprEntregaCTe},
                 {"CancPrestDesacordo", teCancPrestDesacordo},
                 {"InsucessoEntregaCTe", teInsucessoEntregaCTe},
                 {"CancInsucessoEntregaCTe", teCancInsucessoEntregaCTe},
                 {"ConcFinanceira", teConcFinanceira},
                 {"CancConcFinanceira", teCancConcFinanceira},
                 {"RegistroPassagemMDFe", teRegistroPassagemMDFe}}))

QString TpcnTpEventoToDescricao(TpcnTpEvento Valor)
{
    // Most labels are the value name without "te", with some exceptions. teCancSubst gives
    // "CancelamentoPorSubstituicao", and teautorizadoRedespIntermed and teautorizadoServMultimodal
    // get a capital A. Code that builds folder names from these labels cannot derive them from the
    // value names.
    return TabelaRotuloTpEvento().ParaTexto(Valor);
}

// Documentos distribuídos

ORVI_TABELA(TTabelaCodigos, TSituacaoDFe, TabelaTSituacaoDFe,
            TTabelaCodigos<TSituacaoDFe>::EmOrdem({"1", "2", "3", "4"}))

TSituacaoDFe StrToTSituacaoDFe(bool& Ok, const QString& Texto)
{
    // This enumeration has only a reading converter. The codes "1" to "4" map in ordinal order, so
    // "3" gives snCancelado.
    return TabelaTSituacaoDFe().DeTexto(Ok, Texto);
}

// Codes have two digits: "01" is mdRodoviario and "06" is mdMultimodal. The labels in
// TabelaRotuloModal follow the same ordinal order.
ORVI_DEFINE_CONVERSORES_TABELA(TpcteModal, EmOrdem, {"01", "02", "03", "04", "05", "06"})
ORVI_TABELA(TTabelaCodigos, TpcteModal, TabelaRotuloModal,
            TTabelaCodigos<TpcteModal>::EmOrdem({"RODOVIÁRIO", "AÉREO", "AQUAVIÁRIO", "FERROVIÁRIO",
                                                 "DUTOVIÁRIO", "MULTIMODAL"}))

QString TpcteModalToDescricao(TpcteModal Valor)
{
    // Looks up the label by value in the parallel EmOrdem table; for example, mdAquaviario gives
    // "AQUAVIÁRIO".
    return TabelaRotuloModal().ParaTexto(Valor);
}

// Documento de transporte

ORVI_DEFINE_CONVERSORES_TABELA(TpcteTipoRodado, EmOrdem, {"00", "01", "02", "03", "04", "05", "06"})
ORVI_DEFINE_CONVERSORES_TABELA(TpcteTipoCarroceria, EmOrdem, {"00", "01", "02", "03", "04", "05"})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnUnidTransp, EmOrdem, {"1", "2", "3", "4", "5", "6", "7"})
ORVI_DEFINE_CONVERSORES_TABELA(TpcnUnidCarga, EmOrdem, {"1", "2", "3", "4"})
ORVI_DEFINE_CONVERSORES_TABELA(TpcteProp, EmOrdem, {"0", "1", "2"})
ORVI_DEFINE_CONVERSORES_TABELA(TUnidMed, EmOrdem, {"00", "01", "02", "03", "04", "05"})

QString TUnidMedToDescricao(TUnidMed Valor)
{
    // Labels are listed by ordinal. uUNIDADE prints "UND" and uLITROS prints "LT", not the value
    // names.
    static const QStringList Rotulos = {"M3", "KG", "TON", "UND", "LT", "MMBTU"};
    // The ordinal is used as an index into Rotulos. An index outside the six entries yields an
    // empty string, which the next line turns into "NÃO DEFINIDO".
    const QString Rotulo = EnumToStrPorIndice(static_cast<int>(Valor), Rotulos);
    return Rotulo.isEmpty() ? QStringLiteral("NÃO DEFINIDO") : Rotulo;
}

// In TIndicador, on the next line, the first ordinal, tiSim, is written "1" and tiNao is written
// "0". This is the reverse of TTipoNavegacao, where the first ordinal, tnInterior, is "0".
ORVI_DEFINE_CONVERSORES_TABELA(TTipoNavegacao, EmOrdem, {"0", "1"})
ORVI_DEFINE_CONVERSORES_TABELA(TIndicador, EmOrdem, {"1", "0"})
