// Códigos dos serviços da NF-e: leiautes, schemas, eventos, versões e campos de evento.
#include "ConferenciaTabelas.h"

#include "fiscal/foundation/ConversaoServicosNFe.h"

#include <cmath>
#include <limits>

namespace {

// Marks a row that is checked only when writing. These are rows whose code does not read back to
// the same value, either because the code is shared with another row or because it is empty.
constexpr TSentido Escrita = TSentido::Escrita;

// Each case gives the enumeration, its number of values, one of its values and then the rows of
// value and code. A row without Escrita must also read back from its code to its value.
std::vector<TCasoTabela> CasosServicos()
{
    // In TLayOut, LayNFeCCe, LayNFeEvento and LayNFeEventoAN all write "RecepcaoEvento". Only the
    // last has no Escrita, because reading that code yields LayNFeEventoAN. The three URL layouts
    // write "" and so are write-only too.
    return {
        CASO_TABELA(TpcnModeloDF, 2, moNFe, {moNFe, "55"}, {moNFCe, "65"}),
        // Três leiautes dividem "RecepcaoEvento": a leitura dá o último; três não têm código.
        CASO_TABELA(
            TLayOut, 20, LayNfeRecepcao, {LayNfeRecepcao, "NfeRecepcao"},
            {LayNfeRetRecepcao, "NfeRetRecepcao"}, {LayNfeCancelamento, "NfeCancelamento"},
            {LayNfeInutilizacao, "NfeInutilizacao"}, {LayNfeConsulta, "NfeConsultaProtocolo"},
            {LayNfeStatusServico, "NfeStatusServico"}, {LayNfeCadastro, "NfeConsultaCadastro"},
            {LayNFeCCe, "RecepcaoEvento", Escrita}, {LayNFeEvento, "RecepcaoEvento", Escrita},
            {LayNFeEventoAN, "RecepcaoEvento"}, {LayNFeConsNFeDest, "NfeConsultaDest"},
            {LayNFeDownloadNFe, "NfeDownloadNF"}, {LayNfeAutorizacao, "NfeAutorizacao"},
            {LayNfeRetAutorizacao, "NfeRetAutorizacao"},
            {LayAdministrarCSCNFCe, "AdministrarCSCNFCe"}, {LayDistDFeInt, "NFeDistribuicaoDFe"},
            {LayNFCeEPEC, "EventoEPEC"}, {LayNFeURLQRCode, "", Escrita},
            {LayURLConsultaNFe, "", Escrita}, {LayURLConsultaNFCe, "", Escrita}),
        CASO_TABELA(TpcnTipoAutor, 6, taEmpresaEmitente, {taEmpresaEmitente, "1"},
                    {taEmpresaDestinataria, "2"}, {taEmpresa, "3"}, {taFisco, "5"}, {taRFB, "6"},
                    {taOutros, "9"}),
        CASO_TABELA(TAutorizacao, 3, taNaoPermite, {taNaoPermite, "0"}, {taPermite, "1"},
                    {taNaoInformar, ""}),
        CASO_TABELA(TtpMotivo, 4, tmNaoEncontrado, {tmNaoEncontrado, "1"}, {tmRecusa, "2"},
                    {tmInexistente, "3"}, {tmOutro, "4"}),
        CASO_TABELA(TpcnIndOperacao, 3, ioConsultaCSC, {ioConsultaCSC, "1"}, {ioNovoCSC, "2"},
                    {ioRevogaCSC, "3"}),
    };
}

// Eventos da NF-e: o código lido é o que TpcnTpEventoToStr escreve para o valor; "110112" é
// teCancSubst, não teEncerramento. Só 36 dos 79 valores têm linha.
TCasoTabela CasoEventosNFe()
{
    using enum TpcnTpEvento;
    // Rows are code first and value second, and there are 36 of them. "-99999" is what
    // teNaoMapeado writes, and the remaining values of the 79-value enumeration have no row.
    const std::vector<std::pair<const char*, TpcnTpEvento>> Linhas = {
        {"-99999", teNaoMapeado},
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
        {"510630", teRegistroPassagemMDFe}};
    // Rows are rebuilt in the value-then-code order that TLinha takes.
    std::vector<TLinha<TpcnTpEvento>> Tabela;
    for (const auto& [Codigo, Valor] : Linhas)
        Tabela.push_back({Valor, Codigo});
    // The reader is StrToTpcnTpEventoNFe rather than a StrTo##Tipo name, so this case is built
    // directly and not through CASO_TABELA. teNaoMapeado is what the reader returns for codes
    // outside the table.
    return CasoTabela<TpcnTpEvento>("StrToTpcnTpEventoNFe", &TpcnTpEventoToStr,
                                    &StrToTpcnTpEventoNFe, -1, teNaoMapeado, Tabela);
}

} // namespace

// The lambda is called immediately so the hand-built event case joins the service cases in a
// single ServicosNFe suite.
INSTANTIATE_TEST_SUITE_P(ServicosNFe, TTesteTabela, testing::ValuesIn([] {
                             auto Casos = CasosServicos();
                             Casos.push_back(CasoEventosNFe());
                             return Casos;
                         }()),
                         NomeDoCaso);

// Codes the NF-e event reader must not recognise: an unused neighbour of a real code, a real code
// with a trailing space, the empty string and another unlisted code.
TEST(ConversaoServicosNFe, EventosForaDaNFe)
{
    // Ok starts true, so each EXPECT_FALSE proves the reader clears it rather than leaving it
    // untouched.
    bool Ok = true;
    for (const char* Codigo : {"110113", "110112 ", "", "310620"}) {
        EXPECT_EQ(StrToTpcnTpEventoNFe(Ok, QString::fromLatin1(Codigo)),
                  TpcnTpEvento::teNaoMapeado);
        EXPECT_FALSE(Ok) << Codigo;
    }
}

// Each layout maps to a schema, and each schema has a fixed name. The three event layouts all map
// to schenvEvento, and the three URL layouts map to schErro, whose name is "Erro".
TEST(ConversaoServicosNFe, LeiautesESchemas)
{
    using enum TLayOut;
    using enum TSchemaNFe;
    const std::vector<std::tuple<TLayOut, TSchemaNFe, const char*>> Linhas = {
        {LayNfeRecepcao, schNfe, "Nfe"},
        {LayNfeRetRecepcao, schconsReciNFe, "consReciNFe"},
        {LayNfeCancelamento, schcancNFe, "cancNFe"},
        {LayNfeInutilizacao, schInutNFe, "InutNFe"},
        {LayNfeConsulta, schconsSitNFe, "consSitNFe"},
        {LayNfeStatusServico, schconsStatServ, "consStatServ"},
        {LayNfeCadastro, schconsCad, "consCad"},
        {LayNFeCCe, schenvEvento, "envEvento"},
        {LayNFeEvento, schenvEvento, "envEvento"},
        {LayNFeEventoAN, schenvEvento, "envEvento"},
        {LayNFeConsNFeDest, schconsNFeDest, "consNFeDest"},
        {LayNFeDownloadNFe, schdownloadNFe, "downloadNFe"},
        {LayNfeAutorizacao, schNfe, "Nfe"},
        {LayNfeRetAutorizacao, schretEnviNFe, "retEnviNFe"},
        {LayAdministrarCSCNFCe, schadmCscNFCe, "admCscNFCe"},
        {LayDistDFeInt, schdistDFeInt, "distDFeInt"},
        {LayNFCeEPEC, scheventoEPEC, "eventoEPEC"},
        {LayNFeURLQRCode, schErro, "Erro"},
        {LayURLConsultaNFe, schErro, "Erro"},
        {LayURLConsultaNFCe, schErro, "Erro"}};
    for (const auto& [Leiaute, Schema, Nome] : Linhas) {
        EXPECT_EQ(TLayOutToTSchemaNFe(Leiaute), Schema) << Nome;
        EXPECT_EQ(TSchemaNFeToStr(Schema), QString::fromLatin1(Nome));
    }
    // Ordinal 20 is one past the last of the 20 layouts, so an out-of-range layout must also give
    // schErro.
    EXPECT_EQ(TLayOutToTSchemaNFe(static_cast<TLayOut>(20)), schErro);
    // Nome do serviço -> nome do schema, como o componente faz.
    bool Ok = false;
    // Reading "RecepcaoEvento" yields LayNFeEventoAN, the last of the three layouts that share
    // that code. That layout still maps to "envEvento", so a service name resolves to the right
    // schema name.
    const TLayOut Leiaute = StrToTLayOut(Ok, QStringLiteral("RecepcaoEvento"));
    EXPECT_TRUE(Ok);
    EXPECT_EQ(Leiaute, LayNFeEventoAN);
    EXPECT_EQ(TSchemaNFeToStr(TLayOutToTSchemaNFe(Leiaute)), QStringLiteral("envEvento"));
}

TEST(ConversaoServicosNFe, NomesDosSchemas)
{
    using enum TSchemaNFe;
    // Names are indexed by ordinal from 0 to 34. Because of this, the order of the array must
    // match the order of TSchemaNFe.
    const char* const Nomes[] = {"Erro",
                                 "Nfe",
                                 "cancNFe",
                                 "InutNFe",
                                 "EnvCCe",
                                 "EnvEventoCancNFe",
                                 "EnvConfRecebto",
                                 "EnvEPEC",
                                 "consReciNFe",
                                 "consSitNFe",
                                 "consStatServ",
                                 "consCad",
                                 "envEvento",
                                 "consNFeDest",
                                 "downloadNFe",
                                 "retEnviNFe",
                                 "admCscNFCe",
                                 "distDFeInt",
                                 "eventoEPEC",
                                 "CancSubst",
                                 "PedProrrog1",
                                 "PedProrrog2",
                                 "CanPedProrrog1",
                                 "CanPedProrrog2",
                                 "ManifDestConfirmacao",
                                 "ManifDestCiencia",
                                 "ManifDestDesconhecimento",
                                 "ManifDestOperNaoRealizada",
                                 "CompEntrega",
                                 "CancCompEntrega",
                                 "AtorInteressadoNFe",
                                 "InsucessoEntregaNFe",
                                 "CancInsucessoEntregaNFe",
                                 "ConcFinanceira",
                                 "CancConcFinanceira"};
    // Guards against adding or dropping a name without updating the loops that count to 35.
    static_assert(std::size(Nomes) == 35);
    for (int Ordinal = 0; Ordinal < 35; ++Ordinal)
        EXPECT_EQ(TSchemaNFeToStr(static_cast<TSchemaNFe>(Ordinal)),
                  QString::fromLatin1(Nomes[Ordinal]));
    // Ordinal 35 is past the end, and its name must be an empty QString.
    EXPECT_EQ(TSchemaNFeToStr(static_cast<TSchemaNFe>(35)), QString());

    // There are 19 schemas with an event code, each written as "e" followed by the six-digit event
    // code. schcancNFe gives "e110111", even though its name is "cancNFe".
    const std::vector<std::pair<TSchemaNFe, const char*>> Eventos = {
        {schEnvCCe, "e110110"},
        {schcancNFe, "e110111"},
        {schCancSubst, "e110112"},
        {schEnvEPEC, "e110140"},
        {schPedProrrog1, "e111500"},
        {schPedProrrog2, "e111501"},
        {schCanPedProrrog1, "e111502"},
        {schCanPedProrrog2, "e111503"},
        {schManifDestConfirmacao, "e210200"},
        {schManifDestCiencia, "e210210"},
        {schManifDestDesconhecimento, "e210220"},
        {schManifDestOperNaoRealizada, "e210240"},
        {schCompEntrega, "e110130"},
        {schCancCompEntrega, "e110131"},
        {schAtorInteressadoNFe, "e110150"},
        {schInsucessoEntregaNFe, "e110192"},
        {schCancInsucessoEntregaNFe, "e110193"},
        {schConcFinanceira, "e110750"},
        {schCancConcFinanceira, "e110751"}};
    // Counts the ordinals that found an expected code. A result of 19 means every row above names
    // a distinct schema within range; a duplicate or out-of-range schema would lower the count.
    int ComCodigo = 0;
    for (int Ordinal = 0; Ordinal < 35; ++Ordinal) {
        const auto Schema = static_cast<TSchemaNFe>(Ordinal);
        // Stays empty when the schema has no row, so every schema without an event code must give
        // an empty string.
        QString Esperado;
        for (const auto& [Valor, Codigo] : Eventos) {
            if (Valor == Schema)
                Esperado = QString::fromLatin1(Codigo);
        }
        ComCodigo += Esperado.isEmpty() ? 0 : 1;
        EXPECT_EQ(TSchemaNFeToCodigoEvento(Schema), Esperado) << Nomes[Ordinal];
    }
    EXPECT_EQ(ComCodigo, 19);
}

TEST(ConversaoServicosNFe, VersoesEPrefixo)
{
    using enum TpcnVersaoDF;
    // moNFe gives "NFe" and moNFCe gives "NFCe". An out-of-range model such as 7 falls back to
    // "NFe".
    EXPECT_EQ(TpcnModeloDFToPrefixo(TpcnModeloDF::moNFe), QStringLiteral("NFe"));
    EXPECT_EQ(TpcnModeloDFToPrefixo(TpcnModeloDF::moNFCe), QStringLiteral("NFCe"));
    EXPECT_EQ(TpcnModeloDFToPrefixo(static_cast<TpcnModeloDF>(7)), QStringLiteral("NFe"));

    // Each version is written as text and as a number, and that number is read back to the same
    // version with Ok set. Exact double equality holds because both sides come from the same
    // literals.
    const std::vector<std::tuple<TpcnVersaoDF, const char*, double>> Versoes = {
        {ve200, "2.00", 2.00}, {ve300, "3.00", 3.00}, {ve310, "3.10", 3.10}, {ve400, "4.00", 4.00}};
    for (const auto& [Valor, Texto, Numero] : Versoes) {
        EXPECT_EQ(TpcnVersaoDFToStr(Valor), QString::fromLatin1(Texto));
        EXPECT_EQ(TpcnVersaoDFToDbl(Valor), Numero);
        bool Ok = false;
        EXPECT_EQ(DblToTpcnVersaoDF(Ok, Numero), Valor) << Texto;
        EXPECT_TRUE(Ok);
    }
    // Ordinal 4 is past the four versions, so it gives 0.0 and an empty string.
    EXPECT_EQ(TpcnVersaoDFToDbl(static_cast<TpcnVersaoDF>(4)), 0.0);
    EXPECT_EQ(TpcnVersaoDFToStr(static_cast<TpcnVersaoDF>(4)), QString());

    // Reading a number picks a band rather than an exact match. Anything below 3.0 gives ve200,
    // including 1.0 and -1.0. From 3.0 up to just under 3.1 gives ve300, so 3.0999 is ve300. From
    // 3.1 up to below 4 gives ve310, so 3.99 is ve310. Above that gives ve400, including 5.0 and
    // infinity, and Ok stays true for all of these.
    const std::vector<std::pair<double, TpcnVersaoDF>> Limites = {
        {1.0, ve200},    {-1.0, ve200}, {2.99, ve200},
        {3.0999, ve300}, {3.1, ve310},  {3.99, ve310},
        {4.01, ve400},   {5.0, ve400},  {std::numeric_limits<double>::infinity(), ve400}};
    for (const auto& [Numero, Valor] : Limites) {
        bool Ok = false;
        EXPECT_EQ(DblToTpcnVersaoDF(Ok, Numero), Valor) << Numero;
        EXPECT_TRUE(Ok) << Numero;
    }
    // NaN fails every comparison, so the reader returns ve310 with Ok false. Ok starts true so the
    // test proves it is cleared.
    bool Ok = true;
    EXPECT_EQ(DblToTpcnVersaoDF(Ok, std::nan("")), ve310);
    EXPECT_FALSE(Ok);

    using enum TpcnVersaoQrCode;
    // QR code versions 0 to 3 are written as single digits and convert to the same number.
    const std::vector<std::tuple<TpcnVersaoQrCode, const char*, double>> QrCodes = {
        {veqr000, "0", 0}, {veqr100, "1", 1}, {veqr200, "2", 2}, {veqr300, "3", 3}};
    for (const auto& [Valor, Texto, Numero] : QrCodes) {
        EXPECT_EQ(TpcnVersaoQrCodeToStr(Valor), QString::fromLatin1(Texto));
        EXPECT_EQ(TpcnVersaoQrCodeToDbl(Valor), Numero);
    }
    // An out-of-range QR code version such as 9 converts to 0.0.
    EXPECT_EQ(TpcnVersaoQrCodeToDbl(static_cast<TpcnVersaoQrCode>(9)), 0.0);
}
