// Rotinas auxiliares do balcão: alinhamentos, lotes, percentual, modelo da impressora e o teste
// de conexão com a internet contra uma porta de loopback aberta e fechada.
#include "pos/RotinasAuxiliares.h"
#include "tests/support/TPortasTeste.h"

#include <gtest/gtest.h>

TEST(RotinasAuxiliares, TextosEAlinhamentos)
{
    EXPECT_EQ(IfThenStr(true, "A", "B"), "A");
    EXPECT_EQ(IfThenStr(false, "A", "B"), "B");
    // AlinharDireita pads on the left and, when the text is too long, keeps the rightmost
    // characters. AlinharEsquerda is the mirror image: it pads on the right and keeps the
    // leftmost.
    EXPECT_EQ(AlinharDireita("ABC", 5), "  ABC");
    EXPECT_EQ(AlinharDireita("ABCDEFG", 5), "CDEFG");
    EXPECT_EQ(AlinharEsquerda("ABC", 5), "ABC  ");
    EXPECT_EQ(AlinharEsquerda("ABCDEFG", 5), "ABCDE");
    // " I C M S " has 9 characters, leaving 11 of fill for width 20: 5 go on the left and 6 on the
    // right, so the odd one goes right. A text longer than the width is cut from its end.
    EXPECT_EQ(Centralizar(" I C M S ", 20, '-'), "----- I C M S ------");
    EXPECT_EQ(Centralizar("ABCDEFG", 5), "ABCDE");
    EXPECT_EQ(FormatarMoeda(Currency::FromDouble(12345.67)), "12.345,67");
    EXPECT_EQ(SomenteNumeros("123.456.789-09"), "12345678909");
    EXPECT_EQ(ValorTexto("1.234,56"), Currency::FromDouble(1234.56));
    // Text that is not a number gives a zero Currency rather than an error.
    EXPECT_EQ(ValorTexto("doze"), Currency());
    EXPECT_EQ(MesData(QDate(2026, 3, 9)), 3);
    EXPECT_EQ(AnoData(QDate(2026, 3, 9)), 2026);
}

TEST(RotinasAuxiliares, LotesEPercentual)
{
    const QDateTime Momento(QDate(2026, 12, 12), QTime(8, 5, 9));
    EXPECT_EQ(GerarLote(Momento), "20261212080509");
    EXPECT_EQ(GerarLoteNFCe(Momento), "20261212080509");
    // The first case gives the digits yyMMddhhmm, 2112312359, which is still below 2147483647.
    // Every later moment in these cases expects 1.
    EXPECT_EQ(GerarIDLote(QDateTime(QDate(2021, 12, 31), QTime(23, 59))), 2112312359);
    EXPECT_EQ(GerarIDLote(QDateTime(QDate(2022, 1, 1), QTime(0, 0))), 1);
    EXPECT_EQ(GerarIDLote(Momento), 1);

    struct
    {
        // Each case is value, percent and expected result. 150% of 200 gives 200, so the result is
        // held at the value, and a zero or negative value gives 0.
        double Valor, Percentual, Esperado;
    } const Casos[] = {{200, 150, 200}, {200, 12.5, 25}, {200, 0, 0},
                       {0, 10, 0},      {-5, 10, 0},     {10, 33.33333, 3.3333}};
    for (const auto& C : Casos)
        EXPECT_EQ(
            CalcularPercentual(Currency::FromDouble(C.Valor), Currency::FromDouble(C.Percentual)),
            Currency::FromDouble(C.Esperado))
            << C.Valor << " a " << C.Percentual;
}

TEST(RotinasAuxiliares, ModeloDaImpressora)
{
    // Names match regardless of case. Empty, unknown or unlisted names such as ppEscPosStar give
    // 0.
    const std::pair<const char*, int> Casos[] = {{"", 0},
                                                 {"ppTexto", 0},
                                                 {"ppEscPosEpson", 1},
                                                 {"PPESCPOSEPSON", 1},
                                                 {"ppEscBematech", 2},
                                                 {"ppEscDaruma", 3},
                                                 {"ppEscVox", 4},
                                                 {"ppEscDiebold", 5},
                                                 {"ppEscEpsonP2", 6},
                                                 {"ppCustomPos", 7},
                                                 {"ppEscPosStar", 0},
                                                 {"impressora", 0}};
    for (const auto& [Nome, Ordinal] : Casos)
        EXPECT_EQ(ModeloImpressoraPos(Nome), Ordinal) << Nome;
}

TEST(RotinasAuxiliares, ConexaoComAInternetPorUmaPortaDeLoopback)
{
    // The global test address is saved here and restored at the end. The checks use EXPECT, which
    // continues after a failure, so the restore still runs.
    const TEnderecoInternet Original = EnderecoTesteInternet;
    TEscutaTCP Servidor;
    // A listening local socket makes the check succeed, and a port from PortaFechada makes it
    // fail.
    EnderecoTesteInternet = {QStringLiteral("127.0.0.1"), quint16(Servidor.Porta())};
    EXPECT_TRUE(ChecarConexaoInternet());
    EnderecoTesteInternet = {QStringLiteral("127.0.0.1"), quint16(TEscutaTCP::PortaFechada())};
    EXPECT_FALSE(ChecarConexaoInternet());
    // The .invalid domain is reserved and never resolves, so the name lookup itself fails.
    EnderecoTesteInternet = {QStringLiteral("nao-existe.invalid"), 80};
    EXPECT_FALSE(ChecarConexaoInternet());
    EnderecoTesteInternet = Original;
}
