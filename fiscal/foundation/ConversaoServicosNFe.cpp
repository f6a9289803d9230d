// Códigos dos serviços da NF-e: modelo, versões, leiautes, schemas, eventos e estado do componente.
#include "fiscal/foundation/ConversaoServicosNFe.h"

// Modelo e versões

ORVI_DEFINE_CONVERSORES_TABELA(TpcnModeloDF, EmOrdem, {"55", "65"})

QString TpcnModeloDFToPrefixo(TpcnModeloDF Valor)
{
    // Only moNFCe yields the "NFCe" prefix. moNFe and any other ordinal fall through to "NFe".
    return Valor == TpcnModeloDF::moNFCe ? QStringLiteral("NFCe") : QStringLiteral("NFe");
}

// EmOrdem pairs each ordinal with the code at the same position, so ve200 writes "2.00" and ve400
// writes "4.00". A new version needs its enumerator and its code in the same position.
ORVI_TABELA(TTabelaCodigos, TpcnVersaoDF, TabelaTpcnVersaoDF,
            TTabelaCodigos<TpcnVersaoDF>::EmOrdem({"2.00", "3.00", "3.10", "4.00"}))

QString TpcnVersaoDFToStr(TpcnVersaoDF Valor)
{
    // The text comes from the table, while TpcnVersaoDFToDbl below keeps its own switch, so the
    // two must list the same versions.
    return TabelaTpcnVersaoDF().ParaTexto(Valor);
}

double TpcnVersaoDFToDbl(TpcnVersaoDF Valor)
{
    // Each enumerator returns its version number directly; for example, ve310 gives 3.10.
    switch (Valor) {
    case TpcnVersaoDF::ve200:
        return 2.00;
    case TpcnVersaoDF::ve300:
        return 3.00;
    case TpcnVersaoDF::ve310:
        return 3.10;
    case TpcnVersaoDF::ve400:
        return 4.00;
    }
    // Reached only by a value outside the four enumerators, which yields 0.
    return 0;
}

// Buckets any number into a known version: below 3 is ve200, 3 up to but not including 3.1 is
// ve300, 3.1 up to but not including 4 is ve310, and 4 or more is ve400. For example, 3.05 gives
// ve300, 3.5 gives ve310 and 4.5 gives ve400, each with Ok true.
TpcnVersaoDF DblToTpcnVersaoDF(bool& Ok, double Versao)
{
    // A constante 3.1 é o mesmo double que o número de versão 3.10: 3.10 dá ve310.
    Ok = true;
    // Any value under 3, including zero and negative numbers, reads as ve200.
    if (Versao == 2 || Versao < 3)
        return TpcnVersaoDF::ve200;
    if (Versao >= 3 && Versao < 3.1)
        return TpcnVersaoDF::ve300;
    if (Versao >= 3.1 && Versao < 4)
        return TpcnVersaoDF::ve310;
    if (Versao >= 4)
        return TpcnVersaoDF::ve400;
    // Only a NaN fails every comparison above and lands here. It returns ve310 with Ok false.
    Ok = false;
    return TpcnVersaoDF::ve310;
}

// QR code versions "0" to "3", one per ordinal in the same order.
ORVI_TABELA(TTabelaCodigos, TpcnVersaoQrCode, TabelaTpcnVersaoQrCode,
            TTabelaCodigos<TpcnVersaoQrCode>::EmOrdem({"0", "1", "2", "3"}))

QString TpcnVersaoQrCodeToStr(TpcnVersaoQrCode Valor)
{
    return TabelaTpcnVersaoQrCode().ParaTexto(Valor);
}

double TpcnVersaoQrCodeToDbl(TpcnVersaoQrCode Valor)
{
    // The ordinal doubles as the version number, so the first enumerator gives 0.0 and the second
    // gives 1.0. Ordinals past veqr300 give 0.
    const int Ordinal = static_cast<int>(Valor);
    return Ordinal <= static_cast<int>(TpcnVersaoQrCode::veqr300) ? Ordinal : 0;
}

// Leiautes dos serviços e schemas

QString TSchemaNFeToStr(TSchemaNFe Valor)
{
    // The names follow TSchemaNFe ordinal order, and each keeps the "sch" prefix that the return
    // line strips.
    static const QStringList Nomes = {"schErro",
                                      "schNfe",
                                      "schcancNFe",
                                      "schInutNFe",
                                      "schEnvCCe",
                                      "schEnvEventoCancNFe",
                                      "schEnvConfRecebto",
                                      "schEnvEPEC",
                                      "schconsReciNFe",
                                      "schconsSitNFe",
                                      "schconsStatServ",
                                      "schconsCad",
                                      "schenvEvento",
                                      "schconsNFeDest",
                                      "schdownloadNFe",
                                      "schretEnviNFe",
                                      "schadmCscNFCe",
                                      "schdistDFeInt",
                                      "scheventoEPEC",
                                      "schCancSubst",
                                      "schPedProrrog1",
                                      "schPedProrrog2",
                                      "schCanPedProrrog1",
                                      "schCanPedProrrog2",
                                      "schManifDestConfirmacao",
                                      "schManifDestCiencia",
                                      "schManifDestDesconhecimento",
                                      "schManifDestOperNaoRealizada",
                                      "schCompEntrega",
                                      "schCancCompEntrega",
                                      "schAtorInteressadoNFe",
                                      "schInsucessoEntregaNFe",
                                      "schCancInsucessoEntregaNFe",
                                      "schConcFinanceira",
                                      "schCancConcFinanceira"};
    // mid(3) drops the three-letter "sch" prefix, so schNfe becomes "Nfe" and schErro becomes
    // "Erro".
    return EnumToStrPorIndice(static_cast<int>(Valor), Nomes).mid(3);
}

// Only event schemas have a code here. Each code is an event number from TabelaEventoNFe with an
// "e" in front: schcancNFe writes "e110111", which matches teCancelamento's "110111". Note that
// schcancNFe, not schEnvEventoCancNFe, holds the cancellation code.
ORVI_TABELA(TTabelaCodigos, TSchemaNFe, TabelaEventoSchemaNFe,
            TTabelaCodigos<TSchemaNFe>::Pares({{"e110110", schEnvCCe},
                                               {"e110111", schcancNFe},
                                               {"e110112", schCancSubst},
                                               {"e110140", schEnvEPEC},
                                               {"e111500", schPedProrrog1},
                                               {"e111501", schPedProrrog2},
                                               {"e111502", schCanPedProrrog1},
                                               {"e111503", schCanPedProrrog2},
                                               {"e210200", schManifDestConfirmacao},
                                               {"e210210", schManifDestCiencia},
                                               {"e210220", schManifDestDesconhecimento},
                                               {"e210240", schManifDestOperNaoRealizada},
                                               {"e110130", schCompEntrega},
                                               {"e110131", schCancCompEntrega},
                                               {"e110150", schAtorInteressadoNFe},
                                               {"e110192", schInsucessoEntregaNFe},
                                               {"e110193", schCancInsucessoEntregaNFe},
                                               {"e110750", schConcFinanceira},
                                               {"e110751", schCancConcFinanceira}}))

QString TSchemaNFeToCodigoEvento(TSchemaNFe Valor)
{
    // The code comes from the pairs above, not from the names that TSchemaNFeToStr uses.
    return TabelaEventoSchemaNFe().ParaTexto(Valor);
}

// Three consecutive ordinals share "RecepcaoEvento", so that text alone cannot tell them apart.
// TLayOutToTSchemaNFe maps all three to schenvEvento. Its schema array must stay in this same
// order.
ORVI_DEFINE_CONVERSORES_TABELA(TLayOut, EmOrdem,
                               {"NfeRecepcao", "NfeRetRecepcao", "NfeCancelamento",
                                "NfeInutilizacao", "NfeConsultaProtocolo", "NfeStatusServico",
                                "NfeConsultaCadastro", "RecepcaoEvento", "RecepcaoEvento",
                                "RecepcaoEvento", "NfeConsultaDest", "NfeDownloadNF",
                                "NfeAutorizacao", "NfeRetAutorizacao", "AdministrarCSCNFCe",
                                "NFeDistribuicaoDFe", "EventoEPEC"})

TSchemaNFe TLayOutToTSchemaNFe(TLayOut Valor)
{
    using enum TSchemaNFe;
    // Um schema por leiaute, na ordem dos ordinais de TLayOut.
    static constexpr TSchemaNFe Schemas[] = {
        schNfe,          schconsReciNFe, schcancNFe,   schInutNFe,    schconsSitNFe,
        schconsStatServ, schconsCad,     schenvEvento, schenvEvento,  schenvEvento,
        schconsNFeDest,  schdownloadNFe, schNfe,       schretEnviNFe, schadmCscNFCe,
        schdistDFeInt,   scheventoEPEC,  schErro,      schErro,       schErro};
    // The array holds 20 entries, while the layout table lists 17 codes. Indices 17 to 19 hold
    // schErro.
    const auto Ordinal = static_cast<std::size_t>(Valor);
    // Any ordinal past the array also gives schErro instead of reading out of bounds. Ordinal 12
    // ("NfeAutorizacao") gives schNfe, the same as ordinal 0 ("NfeRecepcao").
    return Ordinal < std::size(Schemas) ? Schemas[Ordinal] : schErro;
}

// Eventos da NF-e

ORVI_TABELA(TTabelaCodigos, TpcnTpEvento, TabelaEventoNFe,
            TTabelaCodigos<TpcnTpEvento>::Pares({{"-99999", teNaoMapeado},
                                                 {"110110", teCCe},
                                                 {"110111", teCancelamento},
                                                 {"110112", teCancSubst},
                                                 {"110140", teEPECNFe},
                                                 {"111500", tePedProrrog1},
                                                 {"111501", tePedProrrog2},
                                                 {"111502", teCanPedProrrog1},
                                                 {"111503", teCanPedProrrog2},
                                                 {"210200", teManifDestConfirmacao},
                                                 {"210210", teManifDestCiencia},
                                                 {"210220", teManifDestDesconhecimento},
                                                 {"210240", teManifDestOperNaoRealizada},
                                                 {"610600", teRegistroCTe},
                                                 {"610614", teMDFeAutorizadoComCTe},
                                                 {"790700", teAverbacaoExportacao},
                                                 {"990900", teVistoriaSuframa},
                                                 {"990910", teConfInternalizacao},
                                                 {"110180", teComprEntrega},
                                                 {"610554", teRegPasAutMDFeComCte},
                                                 {"610510", teRegPasNfeProMDFe},
                                                 {"610615", teCancelamentoMDFeAutComCTe},
                                                 {"610610", teMDFeAutorizado},
                                                 {"110130", teComprEntregaNFe},
                                                 {"110131", teCancComprEntregaNFe},
                                                 {"110150", teAtorInteressadoNFe},
                                                 {"610130", teComprEntregaCTe},
                                                 {"610131", teCancComprEntregaCTe},
                                                 {"610601", teCTeCancelado},
                                                 {"110192", teInsucessoEntregaNFe},
                                                 {"110193", teCancInsucessoEntregaNFe},
                                                 {"610514", teRegPasNfeProMDFeCte},
                                                 {"610500", teRegistroPassagemNFe},
                                                 {"110750", teConcFinanceira},
                                                 {"110751", teCancConcFinanceira},
                                                 {"510630", teRegistroPassagemMDFe}}))

TpcnTpEvento StrToTpcnTpEventoNFe(bool& Ok, const QString& Texto)
{
    // Looks up the bare event number, without the "e" prefix that the schema table uses. "110111"
    // gives teCancelamento and "-99999" gives teNaoMapeado. The table also holds numbers for
    // enumerators such as teRegistroCTe and teMDFeAutorizado, so those read as well. Ok tells the
    // caller whether Texto matched a listed code.
    return TabelaEventoNFe().DeTexto(Ok, Texto);
}

// The author codes skip 4, 7 and 8, so ordinal 3 writes "5" and ordinal 5 writes "9". In the next
// table, the third TAutorizacao value has an empty code.
ORVI_DEFINE_CONVERSORES_TABELA(TpcnTipoAutor, EmOrdem, {"1", "2", "3", "5", "6", "9"})
ORVI_DEFINE_CONVERSORES_TABELA(TAutorizacao, EmOrdem, {"0", "1", ""})
ORVI_DEFINE_CONVERSORES_TABELA(TtpMotivo, EmOrdem, {"1", "2", "3", "4"})

// Administração do CSC da NFC-e

ORVI_DEFINE_CONVERSORES_TABELA(TpcnIndOperacao, EmOrdem, {"1", "2", "3"})
