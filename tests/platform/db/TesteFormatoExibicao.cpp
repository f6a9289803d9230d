// Formatos de exibição de números e datas.
#include "platform/db/TFormatoExibicao.h"

#include <gtest/gtest.h>

// Each case is checked twice, once as a double and once as Currency, and both must give the same
// text. This requires, for example, 2.675 to show as 2,68 even though the double lies just below
// 2.675. Output uses "." for thousands and "," for decimals.
TEST(FormatoExibicao, Numeros)
{
    // Sections separated by ";" pick the positive, negative and zero forms, and quoted text is
    // copied as is. The value -0.001 rounds to zero and shows as "0,00" with no sign.
    struct
    {
        double Valor;
        const char* Formato;
        const char* Esperado;
    } Casos[] = {
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {0.5, "#,##0.00", "0,50"},
        {-1234.5, "#,##0.00", "-1.234,50"},
        {2.675, "0.00", "2,68"},
        {1234, "#,##0", "1.234"},
        {0, "#,##0", "0"},
        {0.5, "#.##", ",5"},
        {12.3, "0.0##", "12,3"},
        {-5, "0.00;(0.00)", "(5,00)"},
        {0, "0.00;-0.00;'zero'", "zero"},
        {10, "'R$ '#,##0.00", "R$ 10,00"},
        {-0.001, "0.00", "0,00"},
    };
    for (const auto& C : Casos) {
        EXPECT_EQ(
            TFormatoExibicao::FormatarNumero(C.Valor, QString::fromUtf8(C.Formato)).toStdString(),
            C.Esperado)
            << C.Valor << " " << C.Formato;
        // O mesmo com o tipo monetário, exato.
        EXPECT_EQ(TFormatoExibicao::FormatarNumero(Currency::FromDouble(C.Valor),
                                                   QString::fromUtf8(C.Formato))
                      .toStdString(),
                  C.Esperado)
            << C.Valor << " " << C.Formato;
    }
}

// An empty format falls back to a default for the field type. A null QVariant gives an empty text.
TEST(FormatoExibicao, DatasEHoras)
{
    const QDateTime Momento(QDate(2024, 3, 5), QTime(14, 7, 9));
    struct
    {
        // Tipo picks how Valor is read: the Decimal case from raw 123456 shows 12,3456, so
        // Currency keeps four decimal places. "nn" gives minutes in the date-time case.
        TTipoCampo Tipo;
        QVariant Valor;
        const char* Formato;
        const char* Esperado;
    } Casos[] = {
        {TTipoCampo::Data, QDate(2024, 3, 5), "dd/mm/yyyy", "05/03/2024"},
        {TTipoCampo::DataHora, Momento, "dd/mm/yyyy hh:nn:ss", "05/03/2024 14:07:09"},
        {TTipoCampo::DataHora, Momento, "", "05/03/2024 14:07:09"},
        {TTipoCampo::Hora, QTime(8, 5, 0), "hh:mm", "08:05"},
        {TTipoCampo::Data, QDate(2024, 3, 5), "", "05/03/2024"},
        {TTipoCampo::Data, QVariant(), "dd/mm/yyyy", ""},
        {TTipoCampo::Decimal, QVariant::fromValue(Currency::FromRaw(123456)), "", "12,3456"},
        {TTipoCampo::Inteiro, 1234567, "#,##0", "1.234.567"},
    };
    for (const auto& C : Casos)
        EXPECT_EQ(
            TFormatoExibicao::Formatar(C.Valor, C.Tipo, QString::fromUtf8(C.Formato)).toStdString(),
            C.Esperado)
            << C.Formato;
}
