// Valor monetário, arredondamento meio-par e formatos fixos.
#include "platform/util/Currency.h"
#include "platform/util/Formatos.h"
#include "platform/util/Hash.h"

#include "tests/support/ImpressaoQt.h"

#include <gtest/gtest.h>

// Only the discarded digits decide: 12350 at two places drops 50, exactly half, and since the kept
// digit 3 is odd the result goes up to 12400.
TEST(Currency, ArredondarMeioParDecidePelasCasasDescartadas)
{
    struct Caso
    {
        qint64 Raw; // valor * 10000
        int Casas;
        qint64 Esperado;
    };
    const Caso Casos[] = {
        {12351, 2, 12400},                 // 1,2351: acima da metade sobe
        {12349, 2, 12300},                 // 1,2349: abaixo da metade desce
        {12350, 2, 12400},                 // 1,2350: metade, 3 é ímpar: sobe para 4
        {12250, 2, 12200},                 // 1,2250: metade, 2 é par: fica
        {-12350, 2, -12400},               // negativo: pela magnitude
        {-12250, 2, -12200}, {5000, 0, 0}, // 0,5 para o par 0
        {15000, 0, 20000},                 // 1,5 para o par 2
        {12345, 4, 12345},                 // quatro casas: nada a arredondar
        {12345, 3, 12340},                 // 1,2345 com três casas: metade, 4 é par
    };
    for (const Caso& C : Casos)
        EXPECT_EQ(ArredondarMeioPar(Currency::FromRaw(C.Raw), C.Casas).Raw(), C.Esperado)
            << C.Raw << " casas " << C.Casas;
    // Um double como 1,005 (na verdade 1,00499999...) vai à quarta casa primeiro: 1,0050 -> 1,00.
    EXPECT_EQ(ArredondarMeioPar(1.005).Raw(), 10000);
    EXPECT_EQ(ArredondarMeioPar(2.675).Raw(), 26800);
}

// Ten additions of 0.1 land exactly on 1 because each FromDouble holds raw 1000 rather than a
// binary fraction.
TEST(Currency, AritmeticaExata)
{
    Currency Soma;
    for (int I = 0; I < 10; ++I)
        Soma += Currency::FromDouble(0.1);
    EXPECT_EQ(Soma, Currency(1));
    // 1,5 times 3,3333 is 4,99995, one digit past four places; the raw 50000 shows that digit is
    // rounded, not cut off.
    EXPECT_EQ((Currency::FromRaw(15000) * Currency::FromRaw(33333)).Raw(), 50000); // 1,5 * 3,3333
    // 10 divided by 3 gives raw 33333, and the negative quotient is its mirror, -33333.
    EXPECT_EQ((Currency(10) / Currency(3)).Raw(), 33333);
    EXPECT_EQ((Currency(-10) / Currency(3)).Raw(), -33333);
    // Division by a zero Currency throws std::domain_error.
    EXPECT_THROW(Currency(1) / Currency(), std::domain_error);
    EXPECT_LT(Currency(-1), Currency());
}

TEST(Formatos, TextosDaLoja)
{
    // Dates are dd/MM/yyyy and times are zero-padded; a null date formats as empty text.
    EXPECT_EQ(FormatarData(QDate(2026, 3, 7)), "07/03/2026");
    EXPECT_EQ(FormatarHora(QTime(9, 5, 3)), "09:05:03");
    EXPECT_EQ(FormatarDataHora(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 0))),
              "31/12/2026 23:59:00");
    EXPECT_EQ(FormatarData(QDate()), "");
    EXPECT_EQ(FormatarNumero(1234567.891, 2), "1.234.567,89");
    // -0.001 rounds to zero at two places and prints with no minus sign.
    EXPECT_EQ(FormatarNumero(-0.001, 2), "0,00");
    EXPECT_EQ(FormatarNumero(-12.5, 1, false), "-12,5");
    EXPECT_EQ(Currency::FromRaw(12345000).ToString(), "1.234,50");
    EXPECT_EQ(Currency::FromRaw(-50).ToString(), "0,00"); // -0,005 vai ao par: zero, sem sinal
    // -1,2345678 at three places drops 5678, above half, so it becomes -1.234,568 after grouping.
    EXPECT_EQ(Currency::FromRaw(-12345678).ToString(3), "-1.234,568");
}

// LerValor takes comma decimals with dot thousands groups, a lone dot as decimal point, a leading
// R$ and spaces, and up to four decimals; bad input gives Ok false and raw 0.
TEST(Formatos, LeituraDeValores)
{
    struct Caso
    {
        const char* Texto;
        bool Ok;
        qint64 Raw;
    };
    const Caso Casos[] = {
        {"1.234,56", true, 12345600},
        {"-12,5", true, -125000},
        {"7", true, 70000},
        {"12.50", true, 125000},
        {" R$ 3,1 ", true, 31000},
        {",5", true, 5000},
        {"1,23456", false, 0},
        {"abc", false, 0},
        {"", false, 0},
        {"1,2,3", false, 0},
        {"12.34.56", false, 0},
        {"1.23,4", false, 0},
        {"-", false, 0},
    };
    for (const Caso& C : Casos) {
        // Ok starts as the opposite of the expected value, so the check fails unless LerValor sets
        // it on both success and failure.
        bool Ok = !C.Ok;
        const Currency V = LerValor(QString::fromUtf8(C.Texto), &Ok);
        EXPECT_EQ(Ok, C.Ok) << C.Texto;
        EXPECT_EQ(V.Raw(), C.Raw) << C.Texto;
    }
    bool Ok = false;
    // LerNumero accepts the same grouping and keeps four decimal places.
    EXPECT_DOUBLE_EQ(LerNumero(QStringLiteral("1.234,5678"), &Ok), 1234.5678);
    EXPECT_TRUE(Ok);
    // 31/02 is not a real date, so the result is null and Ok is false; single-digit day and month
    // are accepted in day/month order.
    EXPECT_EQ(LerData(QStringLiteral("31/02/2026"), &Ok), QDate());
    EXPECT_FALSE(Ok);
    EXPECT_EQ(LerData(QStringLiteral("1/2/2026")), QDate(2026, 2, 1));
}

TEST(Hash, ValoresConhecidos)
{
    // The digests of "abc" are compared against their well-known hex values.
    EXPECT_EQ(ResumoSHA256("abc").toHex(),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(ResumoSHA1("abc").toHex(), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(CodificarBase64("abc"), "YWJj");
    EXPECT_EQ(CodificarBase64(QByteArray(), 76), "");
    EXPECT_EQ(CodificarBase64("ab"), "YWI=");
    // 60 bytes encode to 80 characters, past the 76 limit, so one CRLF is inserted; 57 bytes
    // encode to exactly 76 and need none.
    EXPECT_EQ(CodificarBase64(QByteArray(60, 'x'), 76).count("\r\n"), 1);
    EXPECT_EQ(CodificarBase64(QByteArray(57, 'x'), 76).count("\r\n"), 0); // 76 caracteres exatos

    bool Ok = false;
    // Line breaks inside the input are skipped while decoding.
    EXPECT_EQ(DecodificarBase64("YW\r\nI=", &Ok), "ab");
    EXPECT_TRUE(Ok);
    // Wrong length, a bad character, padding in the middle or padding at the start each give empty
    // output, Ok false and a non-empty error text.
    for (const char* Invalido : {"YWJ", "Y!Jj", "YW=j", "=WJj"}) {
        QString Erro;
        EXPECT_TRUE(DecodificarBase64(Invalido, &Ok, &Erro).isEmpty());
        EXPECT_FALSE(Ok) << Invalido;
        EXPECT_FALSE(Erro.isEmpty());
    }
}
