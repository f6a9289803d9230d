// Buscas genéricas sobre tabelas, siglas de UF, registro de conversores de evento e schemas DF-e.
#include "ConferenciaTabelas.h"

#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/ConversaoServicosNFe.h"

#include <stdexcept>

// Corpo comum dos testes de tabela; cada arquivo instancia os seus casos.
TEST_P(TTesteTabela, Linhas)
{
    GetParam().Conferir();
}

TEST(ConversaoTabela, PorTabelaUltimoCasamentoEPrimeiraEntrada)
{
    const QStringList Codigos = {"a", "B", "b", "c"};
    const QList<int> Valores = {7, 1, 2, 1};
    bool Ok = false;
    // Os dois casamentos de "b" (sem distinção de maiúsculas): vale o último.
    EXPECT_EQ(StrToEnumPorTabela(Ok, QStringLiteral("b"), Codigos, Valores), 2);
    EXPECT_TRUE(Ok);
    // Sem casamento: a primeira entrada, não o ordinal 0.
    EXPECT_EQ(StrToEnumPorTabela(Ok, QStringLiteral("z"), Codigos, Valores), 7);
    EXPECT_FALSE(Ok);
    EXPECT_EQ(StrToEnumPorTabela(Ok, QString(), Codigos, Valores), 7);
    EXPECT_FALSE(Ok);
    // O valor 1 está em duas entradas: escreve o código da última.
    EXPECT_EQ(EnumToStrPorTabela(1, Codigos, Valores), QStringLiteral("c"));
    EXPECT_EQ(EnumToStrPorTabela(3, Codigos, Valores), QString());
    // Tabela vazia ou listas de tamanhos diferentes não derrubam a busca.
    EXPECT_EQ(StrToEnumPorTabela(Ok, QStringLiteral("a"), {}, {}), -1);
    EXPECT_FALSE(Ok);
    EXPECT_EQ(StrToEnumPorTabela(Ok, QStringLiteral("c"), Codigos, {7, 1}), 7);
    EXPECT_FALSE(Ok);
}

TEST(ConversaoTabela, PorIndice)
{
    const QStringList Codigos = {"", "1", "2"};
    EXPECT_EQ(EnumToStrPorIndice(2, Codigos), QStringLiteral("2"));
    EXPECT_EQ(EnumToStrPorIndice(3, Codigos), QString());
    EXPECT_EQ(EnumToStrPorIndice(-1, Codigos), QString());
}

TEST(ConversaoDFe, SiglaECodigoUF)
{
    const std::vector<std::pair<const char*, int>> UFs = {
        {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53},
        {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15},
        {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22}, {"RJ", 33}, {"RN", 24}, {"RS", 43},
        {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17}};
    for (const auto& [Sigla, Codigo] : UFs) {
        EXPECT_EQ(SiglaUFToCodigoUF(QString::fromLatin1(Sigla)), Codigo) << Sigla;
        EXPECT_EQ(CodigoUFToSiglaUF(Codigo), QString::fromLatin1(Sigla)) << Codigo;
    }
    for (const char* Texto : {"sp", "", "EX", " SP", "SPX"})
        EXPECT_EQ(SiglaUFToCodigoUF(QString::fromLatin1(Texto)), -1) << Texto;
    for (int Codigo : {0, -1, 90, 91, 99, 355})
        EXPECT_EQ(CodigoUFToSiglaUF(Codigo), QString()) << Codigo;
}

namespace {
TpcnTpEvento ConversorDeTeste(bool& Ok, const QString& Texto)
{
    Ok = Texto == u"1";
    return Ok ? TpcnTpEvento::teGTV : TpcnTpEvento::teEPEC;
}
} // namespace

TEST(ConversaoDFe, RegistroDeConversoresDeEvento)
{
    using enum TpcnTpEvento;
    bool Ok = false;
    // A NF-e já está registrada; o nome é comparado sem distinção de maiúsculas.
    EXPECT_EQ(StrToTpcnTpEventoPorDFe(Ok, QStringLiteral("110111"), QStringLiteral("nfe")),
              teCancelamento);
    EXPECT_TRUE(Ok);
    EXPECT_EQ(StrToTpcnTpEventoPorDFe(Ok, QStringLiteral("110112"), QStringLiteral("NFe")),
              teCancSubst);
    EXPECT_EQ(StrToTpcnTpEventoPorDFe(Ok, QStringLiteral("999999"), QStringLiteral("NFE")),
              teNaoMapeado);
    EXPECT_FALSE(Ok);

    // Espécie sem conversor: teNaoMapeado e Ok intocado.
    Ok = true;
    EXPECT_EQ(StrToTpcnTpEventoPorDFe(Ok, QStringLiteral("1"), QStringLiteral("XYZ")),
              teNaoMapeado);
    EXPECT_TRUE(Ok);

    // Um segundo registro sob o mesmo nome não muda nada; um nome novo passa a valer.
    RegistrarConversorTpEvento(&ConversorDeTeste, QStringLiteral("nfe"));
    EXPECT_EQ(StrToTpcnTpEventoPorDFe(Ok, QStringLiteral("110111"), QStringLiteral("NFe")),
              teCancelamento);
    RegistrarConversorTpEvento(&ConversorDeTeste, QStringLiteral("Teste"));
    EXPECT_EQ(StrToTpcnTpEventoPorDFe(Ok, QStringLiteral("1"), QStringLiteral("TESTE")), teGTV);
    EXPECT_TRUE(Ok);
    EXPECT_EQ(StrToTpcnTpEventoPorDFe(Ok, QStringLiteral("2"), QStringLiteral("teste")), teEPEC);
    EXPECT_FALSE(Ok);
}

TEST(ConversaoDFe, StrToTSchemaDFe)
{
    using enum TSchemaDFe;
    const std::vector<std::pair<const char*, TSchemaDFe>> Linhas = {
        {"resNFe_v1.01", schresNFe},
        {"resEvento_v1.01", schresEvento},
        {"procNFe_v4.00", schprocNFe},
        {"procEventoNFe_v1.00", schprocEventoNFe},
        {"resCTe", schresCTe},
        {"procCTe_v3.00", schprocCTe},
        {"procCTeOS_v3.00", schprocCTeOS},
        {"procEventoCTe_v3.00", schprocEventoCTe},
        {"resMDFe", schresMDFe},
        {"procMDFe_v3.00", schprocMDFe},
        {"procEventoMDFe_v3.00", schprocEventoMDFe},
        {"resBPe", schresBPe},
        {"procBPe_v1.00", schprocBPe},
        {"procEventoBPe_v1.00", schprocEventoBPe},
        {"procGTVe_v3.00", schprocGTVe},
        {"procCTeSimp_v4.00", schprocCTeSimp},
        {"schresnfe", schresNFe},
        {"PROCNFE", schprocNFe}};
    for (const auto& [Texto, Valor] : Linhas)
        EXPECT_EQ(StrToTSchemaDFe(QString::fromLatin1(Texto)), Valor) << Texto;

    // "SCHRESNFE" não começa por "sch" exato: ganha outro "sch" e deixa de ser nome de valor.
    const std::vector<std::pair<const char*, const char*>> Invalidos = {
        {"resXYZ", "schresXYZ"}, {"", "sch"}, {"_v1.00", "sch"}, {"SCHresNFe", "schSCHresNFe"}};
    for (const auto& [Texto, Nome] : Invalidos) {
        try {
            StrToTSchemaDFe(QString::fromLatin1(Texto));
            ADD_FAILURE() << Texto << " deveria lançar";
        } catch (const std::runtime_error& E) {
            EXPECT_EQ(QString::fromUtf8(E.what()),
                      QStringLiteral("\"%1\" não é um valor TSchemaDFe válido.")
                          .arg(QString::fromLatin1(Nome)));
        }
    }
}
