// Testes dos auxiliares de texto, número e variante.
#include "core/RotinasGerais.h"
#include "platform/util/Formatos.h"
#include "tests/support/ImpressaoQt.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

namespace {

// The table pairs each helper's actual result with the expected one, so a failure shows both
// values; the CPF/CNPJ rows fix the result for text already formatted, for 14 digits, for 15 and
// 16 digits and for letters, and NormalizarData falls back to today's date for an impossible day
// and for empty text.
TEST(RotinasGerais, Textos)
{
    struct
    {
        QString Obtido, Esperado;
    } Casos[] = {
        {FormatarCPFCNPJ("123.456.789-01"), "123.456.789-01"},
        {FormatarCPFCNPJ("12345678000195"), "12.345.678/0001-95"},
        {FormatarCPFCNPJ("123456789012345"), ""},
        {FormatarCPFCNPJ("1234567890123456"), "0"},
        {FormatarCPFCNPJ("abc"), ""},
        {ZerosEsquerda("12345", 3), "12345"},
        {ZerosEsquerda("7", 3), "007"},
        {SubstituirTexto("aaaa", "aa", "b"), "bb"},
        {SubstituirTexto("Abab", "ab", "X"), "AbX"},
        {SubstituirTexto("abc", "", "X"), "abc"},
        {SubstituirTexto("a.b", ".", ".."), "a..b"},
        {PrimeiraMaiuscula("mARIA"), "Maria"},
        {PrimeiraMaiuscula(""), ""},
        {PrimeiraMaiuscula("élida"), "Élida"},
        {NomeArquivoSemExtensao("C:\\Orvi\\Binarios\\Orvi.exe"), "Orvi"},
        {NomeArquivoSemExtensao("/home/loja/Orvi/a.exe.b.exe"), "a.b.exe"},
        {NomeArquivoSemExtensao("Leiame"), "Leiame"},
        {NormalizarData("1/2/2024"), "01/02/2024"},
        {NormalizarData("31/02/2024"), FormatarData(QDate::currentDate())},
        {NormalizarData(""), FormatarData(QDate::currentDate())},
    };
    // Every row is checked with EXPECT_EQ rather than ASSERT, so one wrong row does not hide the
    // rows after it.
    for (const auto& C : Casos) {
        EXPECT_EQ(C.Obtido, C.Esperado);
    }
    // Empty text counts as numeric, while a comma, a letter or digits from a non-Latin script each
    // make the text non-numeric.
    EXPECT_TRUE(EhNumerico(""));
    EXPECT_TRUE(EhNumerico("0123456789"));
    EXPECT_FALSE(EhNumerico("12a"));
    EXPECT_FALSE(EhNumerico("1,5"));
    EXPECT_FALSE(EhNumerico(QString::fromUtf8("١٢"))); // dígitos de outra escrita não contam
}

// DescontarPercentual and AcrescentarPercentual are both checked here, including prices that are
// negative and percentages above 100: a 150% discount on 100,00 gives -50,00, so the result is not
// held at zero.
TEST(RotinasGerais, Percentuais)
{
    // V reads comma-decimal text through LerValor, so every operand and every expected value is
    // parsed the same way.
    auto V = [](const char* Texto) { return LerValor(QString::fromLatin1(Texto)); };
    struct
    {
        Currency Obtido, Esperado;
    } Casos[] = {
        {DescontarPercentual(V("100,00"), V("10")), V("90,00")},
        {AcrescentarPercentual(V("100,00"), V("10")), V("110,00")},
        // Percentual zero ou negativo não zera o preço.
        {DescontarPercentual(V("100,00"), V("0")), V("100,00")},
        {AcrescentarPercentual(V("100,00"), V("0")), V("100,00")},
        {DescontarPercentual(V("100,00"), V("-5")), V("100,00")},
        // Quarta casa, empate para o par: 0,0003 x 50% = 0,00015 -> 0,0002 (par);
        // 0,0001 x 50% = 0,00005 -> 0,0000.
        {DescontarPercentual(V("0,0003"), V("50")), V("0,0002")},
        {DescontarPercentual(V("0,0001"), V("50")), V("0,0000")},
        {AcrescentarPercentual(V("0,0001"), V("50")), V("0,0002")},
        {DescontarPercentual(V("-100,00"), V("12,5")), V("-87,50")},
        {DescontarPercentual(V("19,99"), V("33,3333")), V("13,3267")},
        {DescontarPercentual(V("100,00"), V("150")), V("-50,00")},
    };
    for (const auto& C : Casos) {
        // The values are compared through Raw(), so two amounts that would print the same at fewer
        // places still differ here if their raw values differ.
        EXPECT_EQ(C.Obtido.Raw(), C.Esperado.Raw());
    }
}

// Blank text, a zero double or int, the date 1899-12-30 (also with a time of day) and a default
// Currency count as empty; false, qlonglong zero, the text "0" and any later date do not.
TEST(RotinasGerais, EstaVazio)
{
    struct
    {
        QVariant Valor;
        bool Vazio;
    } Casos[] = {
        {QVariant(), true},
        {QVariant(QMetaType::fromType<QString>()), true},
        {QVariant(QString("   ")), true},
        {QVariant(QString(" a ")), false},
        {QVariant(QString("0")), false},
        {QVariant(QByteArray("  ")), true},
        {QVariant(0.0), true},
        {QVariant(0.5), false},
        {QVariant(0), true},
        {QVariant(short(0)), true},
        {QVariant(7), false},
        {QVariant(QDate(1899, 12, 30)), true},
        {QVariant(QDate(1899, 12, 31)), false},
        {QVariant(QDateTime(QDate(1899, 12, 30), QTime(10, 0))), true},
        {QVariant::fromValue(Currency()), true},
        {QVariant::fromValue(Currency(3)), false},
        {QVariant(false), false},
        {QVariant(qlonglong(0)), false},
    };
    // Linha is the row index that goes into the failure message, because the rows have no names of
    // their own.
    int Linha = 0;
    for (const auto& C : Casos) {
        EXPECT_EQ(EstaVazio(C.Valor), C.Vazio) << "caso " << Linha;
        ++Linha;
    }
}

} // namespace
