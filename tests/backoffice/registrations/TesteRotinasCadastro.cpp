// Testes das rotinas dos cadastros: documentos da empresa e CEP.
#include "backoffice/registrations/RotinasCadastro.h"
#include "tests/support/ImpressaoQt.h"

#include <gtest/gtest.h>

TEST(RotinasCadastro, DocumentoPeloTipoDaEmpresa)
{
    // Each case holds the company type, the raw document, and the formatted text ConferirDocumento
    // must return. A nullptr means it must return no value. A valid number of the other kind is
    // refused.
    const struct
    {
        const char* Tipo;
        const char* Documento;
        const char* Esperado; ///< nullptr: recusado
    } Casos[] = {
        {"JURIDICA", "11222333000181", "11.222.333/0001-81"},
        {"JURIDICA", "11.222.333/0001-81", "11.222.333/0001-81"},
        {"JURIDICA", "11222333000182", nullptr},
        {"JURIDICA", "52998224725", nullptr}, // um CPF não é CNPJ
        {"JURIDICA", "", nullptr},
        {"FISICA", "529.982.247-25", "529.982.247-25"},
        {"FISICA", "52998224725", "529.982.247-25"},
        {"FISICA", "11222333000181", nullptr},
        {"FISICA", "  ", nullptr},
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(std::string(Caso.Tipo) + " " + Caso.Documento);
        const std::optional<QString> Resultado = ConferirDocumento(Caso.Tipo, Caso.Documento);
        // Presence is asserted first, so a refused case is never dereferenced.
        ASSERT_EQ(Resultado.has_value(), Caso.Esperado != nullptr);
        if (Resultado) {
            EXPECT_EQ(*Resultado, QString::fromUtf8(Caso.Esperado));
        }
    }
    EXPECT_EQ(TipoDocumentoEmpresa("FISICA"), "CPF");
    EXPECT_EQ(TipoDocumentoEmpresa("JURIDICA"), "CNPJ");
    // An empty type falls back to CNPJ, the same as JURIDICA.
    EXPECT_EQ(TipoDocumentoEmpresa(""), "CNPJ");
}

TEST(RotinasCadastro, InscricaoEstadualPelaUF)
{
    // A valid SP registration comes back grouped in threes. "isento" is accepted for MG and
    // uppercased. Changing the last digit, or giving no UF, yields no value.
    EXPECT_EQ(ConferirInscricaoEstadual("110042490114", "SP"), QString("110.042.490.114"));
    EXPECT_EQ(ConferirInscricaoEstadual("isento", "MG"), QString("ISENTO"));
    EXPECT_FALSE(ConferirInscricaoEstadual("110042490115", "SP"));
    EXPECT_FALSE(ConferirInscricaoEstadual("110042490114", "")); // sem UF não há conferência
}

TEST(RotinasCadastro, FormatarCEP)
{
    // Eight digits, with or without dots and a dash, come back as five digits, a dash, then three.
    // The seven-digit input is only trimmed, with no dash added. Empty stays empty.
    const struct
    {
        const char* Entrada;
        const char* Esperado;
    } Casos[] = {
        {"01310100", "01310-100"},
        {"01310-100", "01310-100"},
        {"01.310-100", "01310-100"},
        {" 1310100 ", "1310100"},
        {"", ""},
    };
    for (const auto& Caso : Casos)
        EXPECT_EQ(FormatarCEP(Caso.Entrada), QString(Caso.Esperado)) << Caso.Entrada;
}
