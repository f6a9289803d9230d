// Validadores de CPF, CNPJ, GTIN, e-mail e inscrição estadual; módulo 11; textos.
#include "platform/util/InscricaoEstadual.h"
#include "platform/util/TDIDuValidador.h"
#include "platform/util/Modulo11.h"
#include "platform/util/TextoUtil.h"
#include "platform/util/Validadores.h"

#include "tests/support/ImpressaoQt.h"

#include <QStringList>

#include <gtest/gtest.h>

TEST(Modulo11, PesosCiclicosDaDireitaParaAEsquerda)
{
    struct Caso
    {
        const char* Numero;
        int PesoInicial;
        int PesoFinal;
        int Esperado;
    };
    // Weights grow from the initial one at the rightmost digit and cycle back after the final one.
    // For CPF "529982247" with weights 2 to 11: 7*2+4*3+2*4+2*5+8*6+9*7+9*8+2*9+5*10 = 295, 295
    // mod 11 = 9, and 11-9 gives 2. For CNPJ "112223330001" the weights 2 to 9 restart at 2 on the
    // ninth digit from the right: the sum is 102, the remainder 3, and the digit 8.
    const Caso Casos[] = {
        {"4118067839359200014655890000000604102819069", 2, 9, 7}, // chave de acesso
        {"112223330001", 2, 9, 8},                                // CNPJ, primeiro dígito
        {"1122233300018", 2, 9, 1},                               // CNPJ, segundo dígito
        {"529982247", 2, 11, 2},                                  // CPF, primeiro dígito
        {"5299822472", 2, 11, 5},                                 // CPF, segundo dígito
        {"0", 2, 9, 0},                                           // resto 0
        {"5", 2, 9, 1},                                           // resto 10: 11 - 10
        {"", 2, 9, 0},
        {"1.1-3", 2, 9, 9}, // só os dígitos: 3*2 + 1*3 + 1*4 = 13, resto 2 -> 9
    };
    for (const Caso& C : Casos)
        EXPECT_EQ(Modulo11(QString::fromLatin1(C.Numero), C.PesoInicial, C.PesoFinal), C.Esperado)
            << C.Numero;
}

TEST(Validadores, CPFeCNPJ)
{
    struct Caso
    {
        const char* Documento;
        const char* ErroCPF;
        const char* ErroCNPJ;
    };
    // A null field means that validator is not called for the document. Passing the same empty
    // string to both checks that each reports its own "not informed" message.
    const Caso Casos[] = {
        {"529.982.247-25", "", nullptr},
        {"11144477735", "", nullptr},
        {"529.982.247-24", "CPF inválido", nullptr},
        {"111.111.111-11", "CPF inválido", nullptr},
        {"5299822472", "CPF deve ter 11 dígitos", nullptr},
        {"52998224725a", "CPF deve conter apenas números", nullptr},
        {"", "CPF não informado", "CNPJ não informado"},
        {"11.222.333/0001-81", nullptr, ""},
        {"78393592000146", nullptr, ""},
        {"11.222.333/0001-82", nullptr, "CNPJ inválido"},
        {"00000000000000", nullptr, "CNPJ inválido"},
        {"1122233300018", nullptr, "CNPJ deve ter 14 dígitos"},
        {"11.222.333/0001-8X", nullptr, "CNPJ deve conter apenas números"},
    };
    for (const Caso& C : Casos) {
        const QString Documento = QString::fromUtf8(C.Documento);
        if (C.ErroCPF) {
            EXPECT_EQ(ValidarCPF(Documento), QString::fromUtf8(C.ErroCPF)) << C.Documento;
        }
        if (C.ErroCNPJ) {
            EXPECT_EQ(ValidarCNPJ(Documento), QString::fromUtf8(C.ErroCNPJ)) << C.Documento;
        }
    }
    // O combinado escolhe pelo número de dígitos.
    EXPECT_EQ(ValidarCNPJouCPF("529.982.247-25"), "");
    EXPECT_EQ(ValidarCNPJouCPF("11222333000181"), "");
    EXPECT_EQ(ValidarCNPJouCPF("112223330001"), "CNPJ deve ter 14 dígitos");
    EXPECT_EQ(ValidarCNPJouCPF(""), "CPF não informado");

    EXPECT_EQ(FormatarCPF("52998224725"), "529.982.247-25");
    // Formatting first reduces the input to digits, so partly punctuated input is formatted again
    // from scratch.
    EXPECT_EQ(FormatarCNPJ("11.222.333000181"), "11.222.333/0001-81");
    EXPECT_EQ(FormatarCNPJouCPF("11222333000181"), "11.222.333/0001-81");
    // A number with neither 11 nor 14 digits is returned unchanged.
    EXPECT_EQ(FormatarCNPJouCPF("123"), "123");
}

TEST(Validadores, GTINePrefixo)
{
    struct Caso
    {
        const char* GTIN;
        const char* Erro;
        const char* ErroPrefixo;
    };
    // ValidarGTIN checks only length, digits and check digit. ValidarPrefixoGTIN also rejects the
    // prefixes marked below, so a GTIN can pass the first and fail the second.
    const Caso Casos[] = {
        {"7891000315507", "", ""},  // GTIN-13 do Brasil
        {"96385074", "", ""},       // GTIN-8
        {"036000291452", "", ""},   // GTIN-12 (UPC-A)
        {"17891000315504", "", ""}, // GTIN-14 com indicador de embalagem
        {"7891000315508", "Dígito verificador do GTIN inválido",
         "Dígito verificador do GTIN inválido"},
        {"2000000000008", "", "Prefixo do GTIN inválido"}, // circulação restrita
        {"01234565", "", "Prefixo do GTIN inválido"},      // GTIN-8 começado por 0
        {"9800000000007", "", "Prefixo do GTIN inválido"}, // recibos
        {"0000000000000", "GTIN inválido", "GTIN inválido"},
        {"789100031550", "Dígito verificador do GTIN inválido", nullptr},
        {"78910003155", "GTIN deve ter 8, 12, 13 ou 14 dígitos", nullptr},
        {"SEM GTIN", "GTIN deve conter apenas números", nullptr},
        {"", "GTIN não informado", "GTIN não informado"},
    };
    // A null ErroPrefixo skips the prefix check for that case.
    for (const Caso& C : Casos) {
        EXPECT_EQ(ValidarGTIN(C.GTIN), QString::fromUtf8(C.Erro)) << C.GTIN;
        if (C.ErroPrefixo) {
            EXPECT_EQ(ValidarPrefixoGTIN(C.GTIN), QString::fromUtf8(C.ErroPrefixo)) << C.GTIN;
        }
    }
}

TEST(Validadores, Email)
{
    struct Caso
    {
        const char* Email;
        const char* Erro;
    };
    // Several addresses may be separated by ";" or ",", with blanks around them. Each is checked,
    // and the message names the first bad one. Only separators and blanks count as not informed.
    const Caso Casos[] = {
        {"fulano@empresa.com.br", ""},
        {"a.b+c@x-y.com", ""},
        {" a@b.com ; c@d.org,e@f.net ", ""},
        {"fulano", "E-mail inválido: fulano"},
        {"a@b", "E-mail inválido: a@b"},
        {"a@@b.com", "E-mail inválido: a@@b.com"},
        {"a..b@c.com", "E-mail inválido: a..b@c.com"},
        {".a@b.com", "E-mail inválido: .a@b.com"},
        {"a@-b.com", "E-mail inválido: a@-b.com"},
        {"a@b.c", "E-mail inválido: a@b.c"},
        {"a@b.com;x@", "E-mail inválido: x@"},
        {"", "E-mail não informado"},
        {" ; ", "E-mail não informado"},
    };
    for (const Caso& C : Casos)
        EXPECT_EQ(ValidarEmail(QString::fromUtf8(C.Email)), QString::fromUtf8(C.Erro)) << C.Email;
    // A local part of 65 characters is rejected, one more than the 64 that the SMTP standard
    // allows.
    EXPECT_EQ(ValidarEmail(QString(65, QLatin1Char('a')) + "@b.com"),
              "E-mail inválido: " + QString(65, QLatin1Char('a')) + "@b.com");
}

// Para cada UF, inscrições válidas dos exemplos publicados pelos estados (em todos os formatos
// aceitos); a mesma com o último dígito trocado tem de ser recusada.
TEST(InscricaoEstadual, UmaValidaEUmaComDigitoErradoPorUF)
{
    struct Caso
    {
        const char* UF;
        const char* IE;
    };
    // Several UFs appear more than once, so that each accepted format, such as the old and new BA
    // lengths or MT with and without leading zeros, gets validated.
    const Caso Casos[] = {
        {"AC", "01.004.823/001-12"}, {"AL", "240000048"},        {"AP", "030123459"},
        {"AM", "99.999.999-0"},      {"BA", "123456-63"},        {"BA", "1000003-06"},
        {"BA", "62106297"},          {"CE", "06000001-5"},       {"DF", "07.300001.001-09"},
        {"ES", "999.999.99-0"},      {"GO", "10.987.654-7"},     {"MA", "120000385"},
        {"MT", "0013000001-9"},      {"MT", "130000019"},        {"MS", "283123451"},
        {"MG", "062.307.904/0081"},  {"PA", "15-999999-5"},      {"PB", "06000001-5"},
        {"PR", "123.45678-50"},      {"PE", "0321418-40"},       {"PE", "18.1.001.0000004-9"},
        {"PI", "012345679"},         {"RJ", "99.999.99-3"},      {"RN", "20.040.040-1"},
        {"RN", "20.0.040.040-0"},    {"RS", "224/3658792"},      {"RO", "101.62521-3"},
        {"RO", "0000000062521-3"},   {"RR", "24006628-1"},       {"SC", "251.040.852"},
        {"SP", "110.042.490.114"},   {"SP", "P-01100424.3/002"}, {"SE", "27123456-3"},
        {"TO", "29010227836"},       {"TO", "290227836"},
    };
    QStringList UFsCobertas;
    for (const Caso& C : Casos) {
        const QString IE = QString::fromLatin1(C.IE);
        EXPECT_EQ(ValidarIE(IE, C.UF), "") << C.UF << " " << C.IE;
        // O último dígito da inscrição SP de produtor rural não é verificador: troca-se o nono.
        QString Errada = IE;
        // For any other inscription the last character is the one changed. All the listed
        // inscriptions end in a digit.
        const qsizetype Pos = IE.startsWith('P') ? IE.indexOf('.') + 1 : IE.size() - 1;
        // The digit is raised by one modulo 10, so '9' becomes '0' and the changed value always
        // differs from the valid one.
        Errada[Pos] = QChar('0' + (IE[Pos].digitValue() + 1) % 10);
        EXPECT_EQ(ValidarIE(Errada, C.UF), "Inscrição Estadual inválida para " + QString(C.UF))
            << C.UF << " " << Errada.toStdString();
        if (!UFsCobertas.contains(C.UF))
            UFsCobertas << C.UF;
    }
    // The 26 states plus DF make 27, so every UF needs at least one case.
    EXPECT_EQ(UFsCobertas.size(), 27);
}

TEST(InscricaoEstadual, EntradasRuinsEMascaras)
{
    struct Caso
    {
        const char* IE;
        const char* UF;
        const char* Erro;
    };
    // "isento" is accepted in any case, but only after the UF is checked. An empty UF is reported
    // as "UF inválida: " with nothing after it. The letter P is only allowed in SP.
    const Caso Casos[] = {
        {"", "SP", "Inscrição Estadual não informada"},
        {"   ", "SP", "Inscrição Estadual não informada"},
        {"isento", "sp", ""},
        {"ISENTO", "XX", "UF inválida: XX"},
        {"110042490114", "", "UF inválida: "},
        {"11004249011A", "SP", "Inscrição Estadual deve conter apenas números"},
        {"P01100424300", "RJ", "Inscrição Estadual deve conter apenas números"},
        {"1100424901145", "SP", "Tamanho da Inscrição Estadual inválido para SP"},
        {"123", "MG", "Tamanho da Inscrição Estadual inválido para MG"},
        {"110042490114", "sp", ""},
        {"250000049", "AL", "Inscrição Estadual inválida para AL"}, // não começa por 24
        {"241000044", "AL", "Inscrição Estadual inválida para AL"}, // tipo de empresa 1
        {"110944020", "GO", ""},                                    // os dois dígitos valem
        {"110944021", "GO", ""},
        {"0830000100172", "DF", ""},
    };
    for (const Caso& C : Casos)
        EXPECT_EQ(ValidarIE(C.IE, C.UF), QString::fromUtf8(C.Erro)) << C.UF << " " << C.IE;

    // FormatarIE applies the UF's mask after reducing to digits. For MT it pads to the longer
    // format, "ISENTO" is trimmed and uppercased, and a length that fits no mask is returned
    // unchanged.
    EXPECT_EQ(FormatarIE("110042490114", "SP"), "110.042.490.114");
    EXPECT_EQ(FormatarIE("P011004243002", "SP"), "P-01100424.3/002");
    EXPECT_EQ(FormatarIE("0623079040081", "mg"), "062.307.904/0081");
    EXPECT_EQ(FormatarIE("100000306", "BA"), "1000003-06");
    EXPECT_EQ(FormatarIE("130000019", "MT"), "0013000001-9");
    EXPECT_EQ(FormatarIE(" isento ", "RS"), "ISENTO");
    EXPECT_EQ(FormatarIE("123", "RS"), "123");
}

TEST(TDIDuValidador, ConfereEFormataPeloTipo)
{
    TDIDuValidador V;
    struct Caso
    {
        TDIDuValTipoDocto Tipo;
        const char* Documento;
        const char* Complemento;
        const char* Erro;
        const char* Formatado;
    };
    // The same validator object is reused for every case, so each case sets type, document and
    // complement again. The complement carries the UF for the state inscription.
    const Caso Casos[] = {
        {TDIDuValTipoDocto::docCPF, "529.982.247-25", "", "", "529.982.247-25"},
        {TDIDuValTipoDocto::docCPF, "52998224725", "", "", "529.982.247-25"},
        {TDIDuValTipoDocto::docCNPJ, "11222333000181", "", "", "11.222.333/0001-81"},
        {TDIDuValTipoDocto::docCNPJ, "11222333000182", "", "CNPJ inválido", "11.222.333/0001-82"},
        {TDIDuValTipoDocto::docInscEst, "110042490114", "SP", "", "110.042.490.114"},
        {TDIDuValTipoDocto::docInscEst, "110042490115", "SP", "Inscrição Estadual inválida para SP",
         "110.042.490.115"},
        {TDIDuValTipoDocto::docGTIN, "7891000315507", "", "", "7891000315507"},
        {TDIDuValTipoDocto::docGTIN, "", "", "GTIN não informado", ""},
        {TDIDuValTipoDocto::docEmail, " a.b@c.com.br ", "", "", "a.b@c.com.br"},
    };
    for (const Caso& C : Casos) {
        V.SetTipoDocto(C.Tipo);
        V.SetDocumento(QString::fromUtf8(C.Documento));
        V.SetComplemento(C.Complemento);
        // Validar returns true exactly when the expected message is empty, and MsgErro then holds
        // that message.
        EXPECT_EQ(V.Validar(), *C.Erro == 0) << C.Documento;
        EXPECT_EQ(V.MsgErro(), QString::fromUtf8(C.Erro)) << C.Documento;
        // Formatar formats even a document that failed validation, as with the CNPJ ending in 82.
        EXPECT_EQ(V.Formatar(), QString::fromUtf8(C.Formatado)) << C.Documento;
    }

    V.SetTipoDocto(TDIDuValTipoDocto::docCPF);
    // A document of blanks only counts as empty, so with PermiteVazio it passes.
    V.SetDocumento("  ");
    V.SetPermiteVazio(true);
    EXPECT_TRUE(V.Validar());
    V.SetPermiteVazio(false);
    V.SetRaiseExcept(true);
    // When exceptions are on, the failure both throws and leaves the message in MsgErro.
    EXPECT_THROW(V.Validar(), EDIDuValidador);
    EXPECT_EQ(V.MsgErro(), "CPF não informado");
    // Caracteres fora de IgnorarChar contam.
    V.SetRaiseExcept(false);
    V.SetIgnorarChar("");
    // With IgnorarChar empty, the asterisks reach the CPF check as non-digits instead of being
    // removed.
    V.SetDocumento("529*982*247*25");
    EXPECT_FALSE(V.Validar());
    EXPECT_EQ(V.MsgErro(), "CPF deve conter apenas números");
}

TEST(TextoUtil, AcentosDigitosEEntidades)
{
    EXPECT_EQ(RemoverAcentos(QString::fromUtf8("ÁÉÍÓÚ àèìòù ÂÊÔ ãõ Ç ç Ñ ñ Ü ÿ × ÷ Ø ß Þ")),
              "AEIOU aeiou AEO ao C c N n U y x / 0 B b");
    // Characters with no mapping, such as the en dash and the euro sign, are kept.
    EXPECT_EQ(RemoverAcentos(QString::fromUtf8("São Paulo – €")),
              QString::fromUtf8("Sao Paulo – €"));
    // Besides removing accents, TextoComparavel uppercases, trims and turns runs of blanks into
    // one, while the apostrophe stays.
    EXPECT_EQ(TextoComparavel(QString::fromUtf8("  São   João d'Aliança ")), "SAO JOAO D'ALIANCA");
    EXPECT_EQ(SomenteDigitos("NFe 41-18/06 x"), "411806");
    EXPECT_TRUE(EhSomenteDigitos("0123"));
    EXPECT_FALSE(EhSomenteDigitos(""));
    EXPECT_FALSE(EhSomenteDigitos("12 3"));
    EXPECT_EQ(CodificarEntidadesXML("a&b<c>\"d'"), "a&amp;b&lt;c&gt;&quot;d&#39;");
    // Encoding is not idempotent: an ampersand that is already part of an entity is encoded again.
    EXPECT_EQ(CodificarEntidadesXML("&amp;"), "&amp;amp;");
    // Named entities, &apos; included, and decimal and hexadecimal numeric references are all
    // decoded.
    EXPECT_EQ(DecodificarEntidadesXML("a&amp;b&lt;&gt;&quot;&apos;&#39;&#x41;&#233;"),
              QString::fromUtf8("a&b<>\"''Aé"));
    // Referências malformadas ou fora do Unicode ficam como estão.
    EXPECT_EQ(DecodificarEntidadesXML("&x; & &#; &#xZZ; &#1114112; &#-5; fim&"),
              "&x; & &#; &#xZZ; &#1114112; &#-5; fim&");
}
