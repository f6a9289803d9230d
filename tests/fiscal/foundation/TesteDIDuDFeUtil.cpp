// Rotinas dos documentos fiscais: chave de acesso, código numérico, validadores, formatos,
// auxiliares de XML, municípios e hash do responsável técnico.
#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/foundation/EDIDuDFeException.h"

#include "platform/util/Modulo11.h"
#include "platform/util/TTabelaMunicipios.h"

#include "tests/support/ImpressaoQt.h"
#include "tests/support/TPastaTemporaria.h"

#include <QDate>
#include <QFile>

#include <limits>

#include <gtest/gtest.h>

namespace {

// Chave publicada de uma NF-e autorizada, com o CSRT de exemplo e o hash esperado.
const QString ChaveReal = QStringLiteral("41180678393592000146558900000006041028190697");

// The day and hour are fixed, so only the year and month change the key, as its AAMM field;
// Emissao(2024, 3) puts "2403" at positions 2 to 5.
QDateTime Emissao(int Ano, int Mes)
{
    return QDateTime(QDate(Ano, Mes, 15), QTime(10, 0));
}

// Os dois dígitos do ano atual deslocados de Anos.
QString AnoAtual(int Anos = 0)
{
    // The width 2 with a '0' fill keeps single-digit remainders two characters long, so the number
    // validators below always get a two-digit year prefix relative to the current date and stay
    // valid as the years pass.
    return QStringLiteral("%1").arg((QDate::currentDate().year() + Anos) % 100, 2, 10,
                                    QLatin1Char('0'));
}

QString ComDigito(const QString& Numero, int PesoInicial = 2, int PesoFinal = 9)
{
    // The appended digit is whatever Modulo11 gives for the weight range; the default range 2 to 9
    // is the one the access key's own check digit uses, since MesTreze below gets a valid digit
    // this way.
    return Numero + QString::number(Modulo11(Numero, PesoInicial, PesoFinal));
}

} // namespace

// The reference key splits as 41 | 1806 | 78393592000146 | 55 | 890 | 000000604 | 1 | 02819069 |
// 7, which is how each Extrair call below gets its expected value.
TEST(ChaveAcesso, ChavePublicadaValidaEHashCSRT)
{
    EXPECT_TRUE(ValidarChaveAcesso(ChaveReal));
    // The CSRT hash is checked only against a fixed expected value; the test shows nothing of how
    // it is derived.
    EXPECT_EQ(CalcularHashCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", ChaveReal),
              "aWv6LeEM4X6u4+qBI2OYZ8grigw=");

    // Each extractor reads a fixed slice of the 44 digits and converts it, so leading zeros
    // vanish: "02819069" comes back as 2819069.
    EXPECT_EQ(ExtrairCodigoUFChave(ChaveReal), 41);
    EXPECT_EQ(ExtrairModeloChave(ChaveReal), "55");
    EXPECT_EQ(ExtrairSerieChave(ChaveReal), 890);
    EXPECT_EQ(ExtrairTipoEmissaoChave(ChaveReal), 1);
    EXPECT_EQ(ExtrairCodigoNumericoChave(ChaveReal), 2819069);
    EXPECT_EQ(ExtrairDigitoChave(ChaveReal), 7);
    EXPECT_EQ(ExtrairCNPJCPFChave(ChaveReal), "78393592000146");
    // Forty-four digits become eleven groups of four joined by single spaces.
    EXPECT_EQ(FormatarChaveEmGrupos(ChaveReal),
              "4118 0678 3935 9200 0146 5589 0000 0006 0410 2819 0697");

    // Montada de novo das suas partes, com o documento pontuado.
    EXPECT_EQ(
        MontarChaveAcesso(41, "78.393.592/0001-46", 890, Emissao(2018, 6), 604, 1, 2819069, 55),
        ChaveReal);
}

TEST(ChaveAcesso, MontarChaveAcesso)
{
    // The arguments run UF, document, series, issue date, number, tpEmis, numeric code, model;
    // each field is zero-padded to its width, as the slices below check.
    const QString NFCe =
        MontarChaveAcesso(35, "11.222.333/0001-81", 1, Emissao(2024, 3), 123, 1, 12345678, 65);
    // A wrong width in any field would shift every later slice, so the length is asserted before
    // the slices are read.
    ASSERT_EQ(NFCe.size(), 44);
    EXPECT_EQ(NFCe.mid(2, 4), "2403");
    EXPECT_EQ(NFCe.mid(6, 14), "11222333000181");
    EXPECT_EQ(NFCe.mid(20, 2), "65");
    EXPECT_EQ(NFCe.mid(22, 3), "001");
    EXPECT_EQ(NFCe.mid(25, 9), "000000123");
    EXPECT_EQ(NFCe.mid(34, 1), "1");
    EXPECT_EQ(NFCe.mid(35, 8), "12345678");
    EXPECT_TRUE(ValidarChaveAcesso(NFCe));

    // CPF com zeros à esquerda até 14; série de 4 dígitos fica com os 3 primeiros.
    const QString PorCPF =
        MontarChaveAcesso(35, "529.982.247-25", 1234, Emissao(2024, 3), 1, 1, 1, 55);
    // An 11-digit CPF is padded on the left with three zeros to fill the 14-digit emitter field.
    EXPECT_EQ(PorCPF.mid(6, 14), "00052998224725");
    EXPECT_EQ(PorCPF.mid(22, 3), "123");

    // Dígito separado antes do código em 7; código abaixo de -1 vale 0.
    const QString ComDigitoSeparado =
        MontarChaveAcesso(35, "11222333000181", 1, Emissao(2024, 3), 1, 9, 7654321, 65, 4);
    // The ninth argument, 4, sits between tpEmis 9 and the seven-digit code, giving "9" + "4" +
    // "7654321".
    EXPECT_EQ(ComDigitoSeparado.mid(34, 9), "947654321");
    EXPECT_EQ(MontarChaveAcesso(35, "11222333000181", 1, Emissao(2024, 3), 1, 1, -2, 65).mid(35, 8),
              "00000000");

    // Código 0 ou -1: sorteado, nunca proibido nem igual ao número.
    for (const int Codigo : {0, -1}) {
        // Fifty draws per code exercise the random path; the number 12345678 is also on the
        // forbidden list, so each draw must avoid it for both reasons.
        for (int I = 0; I < 50; ++I) {
            const QString Chave = MontarChaveAcesso(35, "11222333000181", 1, Emissao(2024, 3),
                                                    12345678, 1, Codigo, 65);
            const int Sorteado = ExtrairCodigoNumericoChave(Chave);
            // The key reads back the drawn code, so this checks the value actually written into
            // the key.
            EXPECT_TRUE(CodigoNumericoPermitido(Sorteado, 12345678, 8)) << Sorteado;
            EXPECT_TRUE(ValidarChaveAcesso(Chave));
        }
    }
}

TEST(ChaveAcesso, CodigoNumerico)
{
    // The eight-digit list is zero, the ten repeated-digit values and the rotating ascending runs;
    // 1234567 is here because, padded to eight digits, it reads "01234567".
    const int Proibidos8[] = {0,        11111111, 22222222, 33333333, 44444444, 55555555, 66666666,
                              77777777, 88888888, 99999999, 12345678, 23456789, 34567890, 45678901,
                              56789012, 67890123, 78901234, 89012345, 90123456, 1234567};
    // The same pattern at seven digits; 123456 padded to seven reads "0123456", one of the
    // rotating runs.
    const int Proibidos7[] = {0,       1111111, 2222222, 3333333, 4444444, 5555555, 6666666,
                              7777777, 8888888, 9999999, 1234567, 2345678, 3456789, 4567890,
                              5678901, 6789012, 7890123, 8901234, 9012345, 123456};
    for (const int Codigo : Proibidos8)
        EXPECT_FALSE(CodigoNumericoPermitido(Codigo, 1, 8)) << Codigo;
    for (const int Codigo : Proibidos7)
        EXPECT_FALSE(CodigoNumericoPermitido(Codigo, 1, 7)) << Codigo;
    EXPECT_TRUE(CodigoNumericoPermitido(12345679, 1, 8));
    // Padded to eight, 123456 reads "00123456", which is not a run, so it passes.
    EXPECT_TRUE(CodigoNumericoPermitido(123456, 1, 8)) << "123456 só é proibido com 7 dígitos";
    EXPECT_FALSE(CodigoNumericoPermitido(42, 42, 8)) << "igual ao número";
    // Only lengths that have a forbidden list reject anything, so at six digits even 0 is
    // accepted.
    EXPECT_TRUE(CodigoNumericoPermitido(0, 1, 6)) << "sem linha para 6 dígitos";

    // Com um dígito só há nove valores (0 a 8): o sorteio refeito nunca devolve o número.
    for (int Numero = 0; Numero <= 8; ++Numero) {
        for (int I = 0; I < 40; ++I) {
            const int Codigo = GerarCodigoNumerico(Numero, 1);
            EXPECT_NE(Codigo, Numero);
            EXPECT_GE(Codigo, 0);
            // At one digit the tests cap draws at 8, and at seven digits at 9999998, both 10^n −
            // 2.
            EXPECT_LE(Codigo, 8);
        }
    }
    for (int I = 0; I < 200; ++I) {
        const int Codigo = GerarCodigoNumerico(7654321, 7);
        EXPECT_TRUE(CodigoNumericoPermitido(Codigo, 7654321, 7));
        EXPECT_LE(Codigo, 9999998);
    }
    // Lengths of 0 and 10 raise EDIDuDFeException instead of returning a code.
    EXPECT_THROW(GerarCodigoNumerico(1, 0), EDIDuDFeException);
    EXPECT_THROW(GerarCodigoNumerico(1, 10), EDIDuDFeException);
}

// The seed is shared by every later GerarCodigoNumerico call in the process, so the same seed must
// replay the same five codes and a different seed must not.
TEST(ChaveAcesso, SementeRepeteOsCodigosSorteados)
{
    auto Sequencia = [] {
        QList<int> Codigos;
        for (int I = 0; I < 5; ++I)
            Codigos.append(GerarCodigoNumerico(1, 8));
        return Codigos;
    };
    SemearCodigoNumerico(42);
    const QList<int> Primeira = Sequencia();
    SemearCodigoNumerico(42);
    EXPECT_EQ(Sequencia(), Primeira);
    SemearCodigoNumerico(43);
    EXPECT_NE(Sequencia(), Primeira);
    // Clearing the seed with nullopt returns to unseeded draws, so later tests do not inherit a
    // fixed sequence; seeded draws must still obey the forbidden-code rules.
    SemearCodigoNumerico(std::nullopt);
    for (const int Codigo : Primeira)
        EXPECT_TRUE(CodigoNumericoPermitido(Codigo, 1, 8));
}

TEST(ChaveAcesso, ValidarChaveAcessoRecusa)
{
    const auto Montar = [](int UF, int Mes, const QString& Documento) {
        return MontarChaveAcesso(UF, Documento, 1, Emissao(2024, Mes), 1, 1, 10203040, 55);
    };
    QString DigitoErrado = ChaveReal;
    // Only the check digit changes (7 to 8), so the rejection can come from the digit test alone.
    DigitoErrado[43] = QLatin1Char('8');
    QString MesTreze = ChaveReal;
    MesTreze.replace(4, 2, QStringLiteral("13"));
    // The check digit is recomputed after writing month 13, so the month is the only fault in this
    // key.
    MesTreze = ComDigito(MesTreze.left(43));
    const struct
    {
        QString Chave;
        bool Esperado;
        const char* Motivo;
    } Casos[] = {
        {ChaveReal.left(43), false, "43 dígitos"},
        {ChaveReal + "1", false, "45 dígitos"},
        {DigitoErrado, false, "dígito verificador"},
        {Montar(0, 3, "11222333000181"), false, "cUF 00"},
        {Montar(10, 3, "11222333000181"), false, "cUF 10"},
        {MesTreze, false, "mês 13"},
        {Montar(35, 3, "11222333000182"), false, "CNPJ do emitente inválido"},
        {Montar(35, 3, "11222333000181"), true, "válida"},
        {Montar(91, 3, "11222333000181"), true, "cUF 91"},
        {"4118-0678.3935 9200/0146 5589 0000 0006 0410 2819 0697", true, "com pontuação"},
        {"", false, "vazia"},
        {"abc", false, "sem dígitos"},
    };
    // Motivo labels which case failed, since the table runs in one loop.
    for (const auto& C : Casos)
        EXPECT_EQ(ValidarChaveAcesso(C.Chave), C.Esperado) << C.Motivo;

    // Emitente CPF (série 920) válido e inválido.
    const QString ComCPF = MontarChaveAcesso(35, "52998224725", 920, Emissao(2024, 3), 1, 1, 5, 55);
    // With series 920 the emitter field is checked as a CPF, so the valid CPF passes and the same
    // number with its last digit changed to 4 fails.
    EXPECT_TRUE(ValidarChaveAcesso(ComCPF));
    EXPECT_FALSE(ValidarChaveAcesso(
        MontarChaveAcesso(35, "52998224724", 920, Emissao(2024, 3), 1, 1, 5, 55)));
}

TEST(ChaveAcesso, EmitenteSerieECodigoPorModelo)
{
    // Monta uma chave com modelo, série, tpEmis e os dígitos do número dados.
    const auto Chave = [](int Modelo, int Serie, int TipoEmissao, int Numero = 12345) {
        // The document is a CPF zero-padded to 14, so the answer shows which rule was picked: the
        // 11-digit CPF, or all 14 digits taken as a CNPJ.
        return MontarChaveAcesso(35, "00052998224725", Serie, Emissao(2024, 3), Numero, TipoEmissao,
                                 87654321, Modelo);
    };
    const QString CNPJ = QStringLiteral("00052998224725");
    const QString CPF = QStringLiteral("52998224725");
    // For model 55, series 920 gives the CPF and series 1 the CNPJ; for model 65 the boundary
    // cases are 969 (CPF) and 970 (CNPJ).
    EXPECT_EQ(ExtrairCNPJCPFChave(Chave(55, 920, 1)), CPF);
    EXPECT_EQ(ExtrairCNPJCPFChave(Chave(55, 1, 1)), CNPJ);
    EXPECT_EQ(ExtrairCNPJCPFChave(Chave(65, 969, 1)), CPF);
    EXPECT_EQ(ExtrairCNPJCPFChave(Chave(65, 970, 1)), CNPJ);
    // tpEmis 3: decide o 30º dígito (o quinto do número).
    EXPECT_EQ(ExtrairCNPJCPFChave(Chave(55, 1, 3, 20000)), CPF);
    // The number 10000 pads to "000010000", whose fifth digit is 1 and yields CNPJ; 20000 has 2
    // there and yields CPF, ignoring the series.
    EXPECT_EQ(ExtrairCNPJCPFChave(Chave(55, 920, 3, 10000)), CNPJ);
    // Model 57 with tpEmis 3 gives CPF even though the number's fifth digit is 1, and series 920
    // does not switch it to CPF.
    EXPECT_EQ(ExtrairCNPJCPFChave(Chave(57, 1, 3)), CPF);
    EXPECT_EQ(ExtrairCNPJCPFChave(Chave(57, 920, 1)), CNPJ);
    EXPECT_EQ(ExtrairCNPJCPFChave(Chave(58, 925, 1)), CPF);
    EXPECT_EQ(ExtrairCNPJCPFChave(Chave(58, 970, 1)), CNPJ);
    EXPECT_EQ(ExtrairCNPJCPFChave(Chave(58, 919, 1)), CNPJ);
    EXPECT_EQ(ExtrairCNPJCPFChave(Chave(59, 925, 1)), CNPJ); // os demais modelos

    // Modelo 59: série de 9 dígitos, sem tpEmis, código de 6; 62, 66 e 99: código de 7.
    const QString SAT = QStringLiteral("35240311222333000181590000123456789012345670");
    EXPECT_EQ(ExtrairSerieChave(SAT), 12345);
    EXPECT_EQ(ExtrairTipoEmissaoChave(SAT), 0);
    EXPECT_EQ(ExtrairCodigoNumericoChave(SAT), 234567);
    const QString Modelo62 = Chave(62, 1, 1);
    // The eight-digit field "87654321" yields only its last seven digits for model 62, while model
    // 55 reads all eight.
    EXPECT_EQ(ExtrairCodigoNumericoChave(Modelo62), 7654321);
    EXPECT_EQ(ExtrairCodigoNumericoChave(Chave(55, 1, 1)), 87654321);

    // Textos que não são chave não quebram nada.
    EXPECT_EQ(ExtrairSerieChave("12"), 0);
    EXPECT_EQ(ExtrairCodigoUFChave("x"), 0);
    EXPECT_EQ(ExtrairDigitoChave(""), 0);
    EXPECT_EQ(ExtrairModeloChave("123"), "");
    EXPECT_EQ(ExtrairCNPJCPFChave("123"), "");
    // An extra 45th digit forms a twelfth group of one character, giving the trailing " 9".
    EXPECT_EQ(FormatarChaveEmGrupos(ChaveReal + "9").split(' ').size(), 12);
    EXPECT_EQ(FormatarChaveEmGrupos(ChaveReal + "9").right(2), " 9");
    EXPECT_EQ(FormatarChaveEmGrupos(ChaveReal).count(' '), 10);
}

TEST(FormatosFiscais, NumeroDoDocumentoEEndereco)
{
    // Input is trimmed and zero-padded to nine digits, then grouped 3.3.3; more than nine digits
    // keep the first nine, and empty input becomes all zeros.
    EXPECT_EQ(FormatarNumeroDocumento("1234"), "000.001.234");
    EXPECT_EQ(FormatarNumeroDocumento(" 12 "), "000.000.012");
    EXPECT_EQ(FormatarNumeroDocumento("1234567890"), "123.456.789");
    EXPECT_EQ(FormatarNumeroDocumento(""), "000.000.000");
    // With the flag set, numeric text is trimmed and padded to three digits, while non-numeric
    // text such as "S/N" passes through; without the flag it is only trimmed.
    EXPECT_EQ(AjustarNumeroEndereco(true, "5"), "005");
    EXPECT_EQ(AjustarNumeroEndereco(true, " 12 "), "012");
    EXPECT_EQ(AjustarNumeroEndereco(true, "123"), "123");
    EXPECT_EQ(AjustarNumeroEndereco(true, "S/N"), "S/N");
    EXPECT_EQ(AjustarNumeroEndereco(false, " 5 "), "5");
}

TEST(ValidadoresFiscais, UFMesMunicipioEPais)
{
    // 18 is rejected even though it lies between accepted codes, so this is a list of codes, not a
    // range.
    for (const int UF : {11, 35, 53, 90, 91})
        EXPECT_TRUE(ValidarCodigoUF(UF)) << UF;
    for (const int UF : {0, 10, 18, 54, 92, -35})
        EXPECT_FALSE(ValidarCodigoUF(UF)) << UF;
    for (const char* UF : {"SP", "EX", "TO", "AC"})
        EXPECT_TRUE(ValidarSiglaUF(UF)) << UF;
    // Sigla matching is case-sensitive and exact, so lowercase, partial or longer strings fail.
    for (const char* UF : {"sp", "", "XX", "SP.SE", ".", "S", "SPX"})
        EXPECT_FALSE(ValidarSiglaUF(UF)) << UF;
    // AAMM needs exactly four digits with month 01 to 12; year 00 is accepted.
    for (const char* AAMM : {"2401", "2412", "0001"})
        EXPECT_TRUE(ValidarAAMM(AAMM)) << AAMM;
    for (const char* AAMM : {"2413", "2400", "24a1", "240", "24011", ""})
        EXPECT_FALSE(ValidarAAMM(AAMM)) << AAMM;

    // Dígito verificador do IBGE.
    const struct
    {
        const char* Seis;
        int Digito;
    } Digitos[] = {{"355030", 8}, {"330455", 7}, {"410690", 2}, {"530010", 8}};
    for (const auto& D : Digitos) {
        EXPECT_EQ(DigitoMunicipio(D.Seis), D.Digito) << D.Seis;
        const int Codigo = QString("%1%2").arg(D.Seis).arg(D.Digito).toInt();
        EXPECT_TRUE(ValidarCodigoMunicipio(Codigo)) << Codigo;
        // Adding 1 to a code ending in 9 would carry into the six-digit base, so that case
        // subtracts 1; either way only the check digit becomes wrong.
        EXPECT_FALSE(ValidarCodigoMunicipio(Codigo + (D.Digito == 9 ? -1 : 1))) << Codigo;
    }
    EXPECT_TRUE(ValidarCodigoMunicipio(9999999));
    EXPECT_TRUE(ValidarCodigoMunicipio(2201919)) << "exceção à regra do dígito";
    // The check digit alone is not enough: 3500006 is rejected for its zero block.
    EXPECT_FALSE(ValidarCodigoMunicipio(3500006)) << "0000 nas posições 3 a 6";
    EXPECT_FALSE(ValidarCodigoMunicipio(1000005)) << "UF 10";
    EXPECT_FALSE(ValidarCodigoMunicipio(355030)) << "6 dígitos";
    EXPECT_FALSE(ValidarCodigoMunicipio(-3550308));
    // Todos os municípios da tabela do IBGE passam.
    int Recusados = 0;
    // Every code in the IBGE table the program ships with must pass, which guards the exception
    // list against codes whose digit does not follow the rule.
    for (const TMunicipio& M : TTabelaMunicipios::Padrao().Municipios())
        Recusados += ValidarCodigoMunicipio(M.Codigo) ? 0 : 1;
    EXPECT_EQ(Recusados, 0);

    const struct
    {
        int Codigo;
        // ValidarCodigoPais returns one of three values (1, 0 or −1) rather than a bool, so the
        // cases check the exact result.
        qint16 Esperado;
    } Paises[] = {{1058, 1}, {132, 1}, {9946, 1},   {1066, 0}, {1067, -1},
                  {200, -1}, {0, 0},   {10000, -1}, {-1, -1}};
    for (const auto& P : Paises)
        EXPECT_EQ(ValidarCodigoPais(P.Codigo), P.Esperado) << P.Codigo;
}

TEST(ValidadoresFiscais, NumerosDeComercioExteriorEOutros)
{
    const QString Ano = AnoAtual();
    const struct
    {
        // Every validator has the signature bool(const QString&), which lets one table drive them
        // all.
        bool (*Validar)(const QString&);
        QString Numero;
        bool Esperado;
        const char* Motivo;
    } Casos[] = {
        {ValidarNumeroDI, Ano + "0000000001", true, "DI do ano"},
        {ValidarNumeroDI, AnoAtual(-1) + "0000000001", true, "DI do ano anterior"},
        {ValidarNumeroDI, AnoAtual(-2) + "0000000001", false, "DI de dois anos"},
        {ValidarNumeroDI, Ano + "000000001", false, "DI de 11 dígitos"},
        {ValidarNumeroDI, Ano + "00000000/1", false, "DI com barra"},
        {ValidarNumeroDIComDV, ComDigito("2" + Ano + "12345678"), true, "DI com DV"},
        {ValidarNumeroDIComDV, ComDigito("4" + Ano + "1234567"), true, "DI com DV de 11"},
        {ValidarNumeroDIComDV, ComDigito("3" + Ano + "12345678"), false, "começa com 3"},
        {ValidarNumeroDIComDV, ComDigito("2" + AnoAtual(2) + "12345678"), false, "ano longe"},
        {ValidarNumeroRE, "", true, "RE vazio"},
        {ValidarNumeroRE, "000000000000", true, "RE zerado"},
        {ValidarNumeroRE, Ano + "1234567001", true, "RE do ano"},
        {ValidarNumeroRE, Ano + "1234567000", false, "RE com 000 no fim"},
        {ValidarNumeroRE, AnoAtual(3) + "1234567001", false, "RE de outro ano"},
        {ValidarNumeroDrawback, ComDigito(AnoAtual(-2) + "123456"), true, "drawback de 9"},
        {ValidarNumeroDrawback, "20" + ComDigito(Ano + "123456"), true, "drawback de 11"},
        {ValidarNumeroDrawback, ComDigito(AnoAtual(-3) + "123456"), false, "três anos"},
        {ValidarNumeroRECOPI, ComDigito(ComDigito("202401011230000001", 1, 18), 1, 19), true,
         "RECOPI"},
        {ValidarNumeroRECOPI, "20240101123000000199", false, "RECOPI com dígitos errados"},
        {ValidarNumeroRECOPI, "123", false, "RECOPI curto"},
        {ValidarCodigoNVE, "AA1234", true, "NVE"},
        {ValidarCodigoNVE, "ab0001", true, "NVE minúsculo"},
        {ValidarCodigoNVE, "A11234", false, "NVE com uma letra"},
        {ValidarCodigoNVE, "AA12345", false, "NVE longo"},
        {ValidarSUFRAMA, "100000002", true, "SUFRAMA"},
        {ValidarSUFRAMA, "1000000021", true, "SUFRAMA com mais dígitos"},
        {ValidarSUFRAMA, "100000003", false, "SUFRAMA com dígito errado"},
        {ValidarSUFRAMA, "10000000", false, "SUFRAMA curto"},
        {ValidarSUFRAMA, "1000.0002", false, "SUFRAMA com ponto"},
        {CNPJValido, "11.222.333/0001-81", true, "CNPJ"},
        {CPFValido, "529.982.247-24", false, "CPF"},
        {CNPJCPFValido, "52998224725", true, "CPF pelo combinado"},
        {CNPJCPFValido, "11222333000181", true, "CNPJ pelo combinado"},
        {GTINValido, "7891000315507", true, "GTIN"},
        {PrefixoGTINValido, "2000000000008", false, "prefixo restrito"},
    };
    // Printing the number alongside the reason shows the actual year prefix used in that run.
    for (const auto& C : Casos)
        EXPECT_EQ(C.Validar(C.Numero), C.Esperado) << C.Motivo << ": " << C.Numero.toStdString();

    // The formatted IE passes with its dots, and the same digits with a different last digit fail
    // for SP.
    EXPECT_TRUE(IEValida("110.042.490.114", "SP"));
    EXPECT_TRUE(IEValida("ISENTO", "PR"));
    EXPECT_FALSE(IEValida("110042490115", "SP"));
    // Service items are checked as whole codes: 1707 and 0 fail while 101, 1401 and 4001 pass.
    EXPECT_TRUE(ValidarItemListaServico(1401));
    EXPECT_TRUE(ValidarItemListaServico(101));
    EXPECT_TRUE(ValidarItemListaServico(4001));
    EXPECT_FALSE(ValidarItemListaServico(1707));
    EXPECT_FALSE(ValidarItemListaServico(0));
    // A referenced model is checked against the layout version: model 2 fails at 3.10 but passes
    // at 4.00, and model 3 fails at 4.00.
    EXPECT_TRUE(ValidarModeloNFReferenciada(1, 3.10));
    EXPECT_FALSE(ValidarModeloNFReferenciada(2, 3.10));
    EXPECT_TRUE(ValidarModeloNFReferenciada(2, 4.00));
    EXPECT_FALSE(ValidarModeloNFReferenciada(3, 4.00));
}

TEST(AuxiliaresXml, AssinaturaIdENamespace)
{
    EXPECT_TRUE(XmlContemAssinatura("<NFe><Signature xmlns=\"x\"/></NFe>"));
    // The signature element is matched without regard to case.
    EXPECT_TRUE(XmlContemAssinatura("<SIGNATURE>"));
    EXPECT_FALSE(XmlContemAssinatura("<NFe><infNFe/></NFe>"));

    const QByteArray NFe =
        "<NFe><infNFe versao=\"4.00\" Id=\"NFe123\"><det Id=\"x\"/></infNFe></NFe>";
    EXPECT_EQ(ExtrairIdElemento(NFe, "infNFe"), "NFe123");
    // An empty element name takes the first Id in the document, here the one on infNFe.
    EXPECT_EQ(ExtrairIdElemento(NFe, ""), "NFe123");
    EXPECT_EQ(ExtrairIdElemento(NFe, "det"), "x");
    // The third argument picks which attribute to read in place of Id.
    EXPECT_EQ(ExtrairIdElemento(NFe, "infNFe", "versao"), "4.00");
    EXPECT_EQ(ExtrairIdElemento(NFe, "infEvento"), "");
    // An element that lacks the attribute yields an empty string, not an exception.
    EXPECT_EQ(ExtrairIdElemento("<infNFe versao=\"4.00\">", "infNFe"), "");
    try {
        ExtrairIdElemento("<infNFe Id=NFe123>", "infNFe");
        ADD_FAILURE() << "sem aspas";
    } catch (const EDIDuDFeException& E) {
        // An attribute value without opening quotes throws, with a message that says which quote
        // is missing.
        EXPECT_EQ(E.Mensagem(), "Não encontrei inicio do URI: aspas inicial");
    }
    try {
        ExtrairIdElemento("<infNFe Id=\"NFe123>", "infNFe");
        ADD_FAILURE() << "sem aspas de fechamento";
    } catch (const EDIDuDFeException& E) {
        EXPECT_EQ(E.Mensagem(), "Não encontrei inicio do URI: aspas final");
    }

    const QByteArray Declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const QByteArray Proc = Declaracao +
                            "<nfeProc><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                            "<infNFe/></NFe><protNFe/></nfeProc>";
    // The element already has an xmlns, so it is kept and the namespace argument is ignored; the
    // XML declaration stays at the front.
    EXPECT_EQ(ExtrairElementoComNamespace(Proc, "NFe", "ignorado"),
              Declaracao + "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe/></NFe>");
    const QByteArray Soap = "<soap:Body><ns2:retConsSitNFe versao=\"4.00\"><cStat>100</cStat>"
                            "</ns2:retConsSitNFe></soap:Body>";
    // The ns2 prefix and the versao attribute are dropped, and the given namespace goes on the
    // bare opening tag.
    EXPECT_EQ(ExtrairElementoComNamespace(Soap, "retConsSitNFe", "N"),
              "<retConsSitNFe xmlns=\"N\"><cStat>100</cStat></retConsSitNFe>");
    // Tag names match without regard to case, but the output always uses the requested spelling.
    EXPECT_EQ(ExtrairElementoComNamespace("<a><RETCONSSITNFE>x</retconssitnfe></a>",
                                          "retConsSitNFe", "N"),
              "<retConsSitNFe xmlns=\"N\">x</retConsSitNFe>");
    // A self-closing element comes back as an open and close pair.
    EXPECT_EQ(ExtrairElementoComNamespace("<a><retConsSitNFe/></a>", "retConsSitNFe", "N"),
              "<retConsSitNFe xmlns=\"N\"></retConsSitNFe>");
    EXPECT_EQ(ExtrairElementoComNamespace(Soap, "retConsReciNFe", "N"), "");
    // Without a closing tag nothing is returned.
    EXPECT_EQ(ExtrairElementoComNamespace("<a><retConsSitNFe>sem fim</a>", "retConsSitNFe", "N"),
              "");
    // The name must match whole, so a tag that merely starts with it is not taken.
    EXPECT_EQ(ExtrairElementoComNamespace("<a><retConsSitNFeX>1</retConsSitNFeX></a>",
                                          "retConsSitNFe", "N"),
              "");
}

TEST(AuxiliaresXml, ModeloDeAssinatura)
{
    // With the X509 flag set, KeyInfo carries an empty X509Certificate slot; DigestValue and
    // SignatureValue are also empty in the template.
    EXPECT_EQ(
        MontarModeloAssinatura("NFe123", true, "", TSSLDgst::dgstSHA1, ""),
        "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
        "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
        "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\" />"
        "<Reference URI=\"#NFe123\"><Transforms>"
        "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
        "<Transform Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\" />"
        "</Transforms><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\" />"
        "<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue>"
        "<KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo>"
        "</Signature>");
    // Without the flag, KeyInfo is empty; the third and fifth arguments are inserted verbatim into
    // the Signature and SignatureValue tags.
    const QByteArray SHA256 =
        MontarModeloAssinatura("", false, " Id=\"Ass\"", TSSLDgst::dgstSHA256, " Id=\"Val\"");
    EXPECT_TRUE(SHA256.startsWith("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\" "
                                  "Id=\"Ass\"><SignedInfo>"));
    EXPECT_TRUE(SHA256.contains("\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\""));
    EXPECT_TRUE(
        SHA256.contains("<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\" />"));
    // An empty URI gives URI="" with no '#', where "NFe123" became "#NFe123".
    EXPECT_TRUE(SHA256.contains("<Reference URI=\"\">"));
    EXPECT_TRUE(SHA256.contains("<SignatureValue Id=\"Val\"></SignatureValue><KeyInfo></KeyInfo>"));
    const QByteArray SHA512 = MontarModeloAssinatura("A", false, "", TSSLDgst::dgstSHA512, "");
    EXPECT_TRUE(SHA512.contains("xmldsig-more#rsa-sha512") && SHA512.contains("xmlenc#sha512"));
    // MD5 has no method of its own here and gets the rsa-sha1 signature method.
    EXPECT_TRUE(
        MontarModeloAssinatura("A", false, "", TSSLDgst::dgstMD5, "").contains("#rsa-sha1"));
}

TEST(Municipios, BuscaPorCodigoENome)
{
    TPastaTemporaria Pasta; // sem arquivo: a tabela embutida
    // Filling UF and Nome beforehand proves that the lookup overwrites them, including clearing
    // them when no match exists.
    QString UF = "x";
    QString Nome = "x";
    ObterMunicipioPorCodigo(3550308, UF, Pasta.Caminho(), true, Nome);
    EXPECT_EQ(UF, "SP");
    EXPECT_EQ(Nome, QString::fromUtf8("São Paulo"));
    for (const int Codigo : {1234567, 9999999, 0, -3550308, 355030}) {
        ObterMunicipioPorCodigo(Codigo, UF, Pasta.Caminho(), true, Nome);
        EXPECT_EQ(UF, "") << Codigo;
        EXPECT_EQ(Nome, "") << Codigo;
    }
    // Name lookup ignores case and accepts accented names, but only within the given UF.
    EXPECT_EQ(ObterCodigoMunicipioPorNome("curitiba", "PR", Pasta.Caminho()), 4106902);
    EXPECT_EQ(ObterCodigoMunicipioPorNome(QString::fromUtf8("Brasília"), "DF", Pasta.Caminho()),
              5300108);
    EXPECT_EQ(ObterCodigoMunicipioPorNome("Curitiba", "SP", Pasta.Caminho()), 0);
}

// A tabela compartilhada fixa o arquivo no primeiro uso: a falha é conferida num processo
// novo (estilo "threadsafe" dos testes de morte executa o binário outra vez).
TEST(Municipios, FalhaDaTabelaSoLancaQuandoPedido)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // EXPECT checks inside the child would not reach the parent, so the results are collected in
    // Ok and reported through the exit code.
    EXPECT_EXIT(
        {
            TPastaTemporaria Pasta;
            QFile Arquivo(Pasta.Arquivo("DIDuIBGE.txt"));
            bool Ok = Arquivo.open(QIODevice::WriteOnly) && Arquivo.write("abc\n123\tSP\n") > 0;
            Arquivo.close();
            QString UF;
            QString Nome;
            ObterMunicipioPorCodigo(3550308, UF, Pasta.Caminho(), false, Nome);
            Ok = Ok && UF.isEmpty() && Nome.isEmpty();
            try {
                // The file's second line is malformed; with false the failure leaves UF and Nome
                // empty, while with true it throws and names that line.
                ObterMunicipioPorCodigo(3550308, UF, Pasta.Caminho(), true, Nome);
                Ok = false;
            } catch (const EDIDuDFeException& E) {
                Ok = Ok && E.Mensagem().contains("inválida na linha 2");
            }
            std::exit(Ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Entradas ruins em todas as rotinas de texto: respostas falsas ou vazias, nunca uma queda.
TEST(ValidadoresFiscais, EntradasRuinsNaoDerrubam)
{
    const QString Entradas[] = {
        QString(),
        " ",
        QString(5000, QLatin1Char('9')),
        QString::fromUtf8("٣٥٥٠٣٠٨"), // dígitos que não são ASCII
        QString::fromUtf8("😀😀"),
        QString(QChar(0)) + "123",
        "-1",
        "NFe" + QString(44, QLatin1Char('x')),
        "<<<\"\"\">>>",
    };
    for (const QString& E : Entradas) {
        // Only 20 characters go into the trace, so the 5000-character input does not flood failure
        // output.
        SCOPED_TRACE(E.left(20).toStdString());
        EXPECT_FALSE(ValidarChaveAcesso(E));
        EXPECT_FALSE(ValidarAAMM(E));
        EXPECT_FALSE(ValidarSiglaUF(E));
        EXPECT_FALSE(ValidarNumeroDI(E));
        EXPECT_FALSE(ValidarNumeroDIComDV(E));
        EXPECT_FALSE(ValidarNumeroDrawback(E));
        EXPECT_FALSE(ValidarNumeroRECOPI(E));
        EXPECT_FALSE(ValidarCodigoNVE(E));
        EXPECT_FALSE(ValidarSUFRAMA(E));
        EXPECT_FALSE(CNPJCPFValido(E));
        EXPECT_FALSE(GTINValido(E));
        EXPECT_FALSE(PrefixoGTINValido(E));
        EXPECT_FALSE(IEValida(E, "SP"));
        // These calls have no expected value; they pass as long as they return without crashing.
        ValidarNumeroRE(E);
        ExtrairCNPJCPFChave(E);
        ExtrairSerieChave(E);
        ExtrairTipoEmissaoChave(E);
        ExtrairCodigoNumericoChave(E);
        ExtrairDigitoChave(E);
        ExtrairCodigoUFChave(E);
        FormatarChaveEmGrupos(E);
        FormatarNumeroDocumento(E);
        AjustarNumeroEndereco(true, E);
        // The key always has 44 characters, whatever document text is given.
        EXPECT_EQ(MontarChaveAcesso(35, E, 1, Emissao(2024, 3), 1, 1, 5, 55).size(), 44);
        const QByteArray Xml = E.toUtf8();
        XmlContemAssinatura(Xml);
        ExtrairElementoComNamespace(Xml, "NFe", "N");
        try {
            // EDIDuDFeException is allowed for malformed quotes; any other exception would fail
            // the test.
            ExtrairIdElemento(Xml, "", "");
        } catch (const EDIDuDFeException&) {
        }
    }
    for (const int N : {std::numeric_limits<int>::min(), -1, 0, std::numeric_limits<int>::max()}) {
        EXPECT_FALSE(ValidarCodigoUF(N));
        EXPECT_FALSE(ValidarCodigoMunicipio(N));
        EXPECT_FALSE(ValidarItemListaServico(N));
        EXPECT_LE(ValidarCodigoPais(N), 0);
        // Every numeric field at int's extremes, and at −1 and 0, still yields a 44-character key.
        EXPECT_EQ(MontarChaveAcesso(N, "1", N, Emissao(2024, 3), N, N, N, N).size(), 44);
    }
    EXPECT_FALSE(ValidarCodigoNVE("ÁÁ1234")) << "só letras ASCII";
}
