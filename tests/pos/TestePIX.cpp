// O código PIX estático conferido campo a campo pelas regras publicadas do BR Code, com o CRC
// recalculado aqui a partir da definição do CRC-16/CCITT-FALSE.
#include "pos/pix/RotinasPIX.h"
#include "pos/pix/TDIDuPIXQRCodeEstatico.h"
#include "pos/pix/TDIDuPixCD.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

/// CRC-16/CCITT-FALSE: polinômio 0x1021, início 0xFFFF, bits do mais significativo, sem
/// reflexão nem XOR final.
quint16 CrcReferencia(const QByteArray& Bytes)
{
    // Builds the CRC bit by bit, most significant bit of each byte first. Each step shifts the
    // register left and XORs with 0x1021 when the incoming bit differs from the bit shifted out.
    // With no final XOR, empty input returns 0xFFFF, and "123456789" gives 0x29B1.
    quint16 Crc = 0xFFFF;
    for (const char C : Bytes) {
        for (int Bit = 7; Bit >= 0; --Bit) {
            const bool Entrada = (quint8(C) >> Bit) & 1;
            const bool Topo = Crc & 0x8000;
            Crc = quint16(Crc << 1);
            if (Entrada != Topo)
                Crc ^= 0x1021;
        }
    }
    return Crc;
}

// One EMV element: the two-digit ID as text and its raw value bytes.
struct TItem
{
    QString ID;
    QByteArray Valor;
};

/// Separa um texto EMV em itens de ID (2 dígitos), tamanho (2 dígitos) e valor; qualquer
/// desvio falha o teste.
std::vector<TItem> Itens(const QByteArray& Texto)
{
    // P always points at the start of the next element. Each step reads 2 ID characters, 2 length
    // characters and then the value, so "000201" yields ID "00" with value "01" and moves P
    // forward by 6.
    std::vector<TItem> Lista;
    int P = 0;
    while (P < Texto.size()) {
        EXPECT_LE(P + 4, Texto.size()) << Texto.constData();
        // Fewer than four bytes left cannot hold an ID and a length. The failure is recorded above
        // and parsing stops.
        if (P + 4 > Texto.size())
            break;
        bool OkId = false, OkTam = false;
        const QByteArray Id = Texto.mid(P, 2);
        Id.toInt(&OkId);
        // A length that is not a number fails the check below and counts as 0. The loop still
        // moves forward by 4, so bad input cannot stall it.
        const int Tamanho = Texto.mid(P + 2, 2).toInt(&OkTam);
        EXPECT_TRUE(OkId && OkTam) << Texto.mid(P).constData();
        EXPECT_LE(P + 4 + Tamanho, Texto.size()) << Texto.constData();
        EXPECT_GT(Tamanho, 0);
        Lista.push_back({QString::fromLatin1(Id), Texto.mid(P + 4, Tamanho)});
        P += 4 + Tamanho;
    }
    return Lista;
}

// Indexes elements by ID; if an ID repeats, the later value replaces the earlier one.
std::map<QString, QByteArray> Mapa(const std::vector<TItem>& Lista)
{
    std::map<QString, QByteArray> M;
    for (const TItem& I : Lista)
        M[I.ID] = I.Valor;
    return M;
}

/// Confere a estrutura do BR Code (00 primeiro, IDs crescentes, 63 por último com o CRC de tudo
/// antes dele) e devolve os itens de topo.
std::map<QString, QByteArray> Conferir(const QString& Codigo)
{
    const QByteArray Bytes = Codigo.toUtf8();
    // UTF-8 and Latin-1 encodings differ for any character outside ASCII, so equality proves the
    // code is pure ASCII.
    EXPECT_EQ(Bytes, Codigo.toLatin1()) << "só ASCII no código";
    const auto Lista = Itens(Bytes);
    EXPECT_GE(Lista.size(), 2u);
    // A valid code has at least the 00 and 63 elements; with fewer, an empty map is returned so
    // callers read empty values.
    if (Lista.size() < 2)
        return {};
    EXPECT_EQ(Lista.front().ID, "00");
    EXPECT_EQ(Lista.front().Valor, "01");
    // IDs are always two digits, so comparing them as strings gives numeric order and requires
    // strictly increasing IDs without repeats.
    for (size_t I = 1; I < Lista.size(); ++I)
        EXPECT_LT(Lista[I - 1].ID, Lista[I].ID);
    EXPECT_EQ(Lista.back().ID, "63");
    EXPECT_EQ(Lista.back().Valor.size(), 4);
    // The CRC covers everything except its own four hex digits, including the "6304" ID and length
    // of element 63. It is compared as uppercase hex padded to four digits, so 0xA1 must read
    // "00A1".
    const QByteArray Coberto = Bytes.left(Bytes.size() - 4);
    EXPECT_TRUE(Coberto.endsWith("6304"));
    EXPECT_EQ(Lista.back().Valor,
              QByteArray::number(CrcReferencia(Coberto), 16).rightJustified(4, '0').toUpper());
    // Formatos dos campos de topo: moeda 986, país BR, categoria de 4 dígitos, nome até 25,
    // cidade até 15, valor com ponto e duas casas até 13, CEP de 8 dígitos.
    auto Topo = Mapa(Lista);
    EXPECT_EQ(Topo["53"], "986");
    EXPECT_EQ(Topo["58"], "BR");
    EXPECT_TRUE(QRegularExpression("^\\d{4}$").match(QString::fromLatin1(Topo["52"])).hasMatch());
    EXPECT_TRUE(Topo.count("26") && Topo.count("59") && Topo.count("60") && Topo.count("62"));
    EXPECT_LE(Topo["59"].size(), 25);
    EXPECT_LE(Topo["60"].size(), 15);
    if (Topo.count("54")) {
        EXPECT_TRUE(QRegularExpression("^\\d{1,10}\\.\\d{2}$")
                        .match(QString::fromLatin1(Topo["54"]))
                        .hasMatch())
            << Topo["54"].constData();
    }
    if (Topo.count("61")) {
        EXPECT_TRUE(
            QRegularExpression("^\\d{8}$").match(QString::fromLatin1(Topo["61"])).hasMatch());
    }
    // Template 26 must start with sub-element 00 holding "br.gov.bcb.pix", compared without case.
    const auto Conta = Itens(Topo["26"]);
    EXPECT_TRUE(!Conta.empty() && Conta.front().ID == "00" &&
                Conta.front().Valor.toLower() == "br.gov.bcb.pix");
    // Sub-element 05 must be "***" or 1 to 25 letters and digits. A missing 05 is tested as an
    // empty string, which fails.
    const auto Adicionais = Mapa(Itens(Topo["62"]));
    EXPECT_TRUE(QRegularExpression("^(\\*\\*\\*|[A-Za-z0-9]{1,25})$")
                    .match(QString::fromLatin1(Adicionais.count("05") ? Adicionais.at("05") : ""))
                    .hasMatch());
    return Topo;
}

// Builds the code through a PSP object that holds the key and a receiver with name, city and CEP.
// The PSP is a local whose address goes into Pix, and it is used only before this function
// returns.
QString Gerar(const QString& Chave, Currency Valor, const QString& Nome, const QString& Cidade,
              const QString& CEP, const QString& Info, const QString& TxId)
{
    TDIDuPSPBancoDoBrasil PSP;
    PSP.SetChavePIX(Chave);
    TDIDuPixCD Pix;
    Pix.PSP = &PSP;
    Pix.Recebedor.SetNome(Nome);
    Pix.Recebedor.SetCidade(Cidade);
    Pix.Recebedor.SetCEP(CEP);
    return Pix.GerarQRCodeEstatico(Valor, Info, TxId);
}

QString Falha(const std::function<void()>& Acao)
{
    // Returns the text of an EDIDuPixException, or "(nenhuma falha)" when the action does not
    // throw; other exception types propagate and fail the test.
    try {
        Acao();
    } catch (const EDIDuPixException& E) {
        return QString::fromUtf8(E.what());
    }
    return QStringLiteral("(nenhuma falha)");
}

const QString Aleatoria = QStringLiteral("123e4567-e89b-12d3-a456-426614174000");

TEST(PIXEstatico, CrcDaDefinicaoEValorDeConferencia)
{
    EXPECT_EQ(CrcReferencia("123456789"), 0x29B1);
    EXPECT_EQ(CalcularCRC16PIX(QStringLiteral("123456789")), "29B1");
    // The library's CRC must match the reference: "29B1" for the standard check input and "FFFF",
    // the initial value, for empty text.
    EXPECT_EQ(CalcularCRC16PIX(QString()), "FFFF");
    const QByteArray Texto = "00020126330014br.gov.bcb.pix0111529982247256304";
    EXPECT_EQ(CalcularCRC16PIX(QString::fromLatin1(Texto)),
              QString::number(CrcReferencia(Texto), 16).rightJustified(4, '0').toUpper());
}

TEST(PIXEstatico, ExemploDoTelefoneItemAItem)
{
    // The expected text shows the conversions: accents dropped, CEP hyphen removed, "10,50"
    // written as "10.50". Each element has a length prefix; "5916" is ID 59 with 16 characters,
    // and template 26 is 18 + 18 = 36 characters.
    const QString Codigo = Gerar("+5511987654321", Currency::FromString("10,50"),
                                 QString::fromUtf8("Padaria São João"),
                                 QString::fromUtf8("São Paulo"), "01310-100", {}, "1234");
    const QString Esperado = "000201"
                             "26360014br.gov.bcb.pix0114+5511987654321"
                             "52040000"
                             "5303986"
                             "540510.50"
                             "5802BR"
                             "5916Padaria Sao Joao"
                             "6009Sao Paulo"
                             "610801310100"
                             "62080504123463"
                             "04";
    EXPECT_EQ(Codigo.left(Codigo.size() - 4), Esperado);
    Conferir(Codigo);
}

TEST(PIXEstatico, CadaTipoDeChaveCampoACampo)
{
    struct TCaso
    {
        const char* Chave;
        TDIDuPIXTipoChave Tipo;
    };
    const TCaso Casos[] = {{"52998224725", tchCPF},
                           {"11222333000181", tchCNPJ},
                           {"+5548999887766", tchCelular},
                           {"caixa.loja@mercado-bom.com.br", tchEmail},
                           {"123e4567-e89b-12d3-a456-426614174000", tchAleatoria}};
    for (const TCaso& C : Casos) {
        const QString Chave = QString::fromLatin1(C.Chave);
        TDIDuPSPBancoDoBrasil PSP;
        // Spaces around the key do not stop type detection.
        PSP.SetChavePIX(" " + Chave + " ");
        EXPECT_EQ(PSP.TipoChave(), C.Tipo) << C.Chave;
        const QString Codigo =
            Gerar(Chave, Currency::FromString("1.234,5"), QString::fromUtf8("Mercado Bom Preço"),
                  "Florianópolis", "88010-000", QString::fromUtf8("Venda 7 - Ação"), "77");
        auto Topo = Conferir(Codigo);
        const auto Conta = Itens(Topo["26"]);
        ASSERT_EQ(Conta.size(), 3u) << C.Chave;
        EXPECT_EQ(Conta[0].ID, "00");
        EXPECT_EQ(Conta[0].Valor, "br.gov.bcb.pix");
        EXPECT_EQ(Conta[1].ID, "01");
        EXPECT_EQ(Conta[1].Valor, Chave.toLatin1());
        EXPECT_EQ(Conta[2].ID, "02");
        EXPECT_EQ(Conta[2].Valor, "Venda 7 - Acao");
        EXPECT_EQ(Topo["52"], "0000");
        EXPECT_EQ(Topo["53"], "986");
        EXPECT_EQ(Topo["54"], "1234.50");
        EXPECT_EQ(Topo["58"], "BR");
        EXPECT_EQ(Topo["59"], "Mercado Bom Preco");
        EXPECT_EQ(Topo["60"], "Florianopolis");
        EXPECT_EQ(Topo["61"], "88010000");
        const auto Adicionais = Itens(Topo["62"]);
        ASSERT_EQ(Adicionais.size(), 1u);
        EXPECT_EQ(Adicionais[0].ID, "05");
        EXPECT_EQ(Adicionais[0].Valor, "77");
        EXPECT_EQ(Topo.size(), 11u) << Codigo.toStdString();
    }
}

TEST(PIXEstatico, ReconhecimentoDasChaves)
{
    // Each accepted form sits next to a near miss: wrong check digit, wrong digit count, a country
    // code other than 55, an incomplete domain, lists of addresses, a misplaced hyphen, a short
    // key, an underscore and empty text.
    const std::pair<const char*, TDIDuPIXTipoChave> Casos[] = {
        {"52998224725", tchCPF},
        {"52998224724", tchNenhuma}, // dígito verificador errado
        {"11222333000181", tchCNPJ},
        {"11222333000180", tchNenhuma},
        {"1234567890123", tchNenhuma}, // 13 dígitos
        {"+5511987654321", tchCelular},
        {"+551198765432", tchNenhuma}, // 10 dígitos depois do +55
        {"+5411987654321", tchNenhuma},
        {"fulano@loja.com.br", tchEmail},
        {"fulano@loja", tchNenhuma},
        {"a@loja.com.br;b@loja.com.br", tchNenhuma}, // uma lista não é uma chave
        {"a@loja.com.br,b@loja.com.br", tchNenhuma},
        {"123e4567-e89b-12d3-a456-426614174000", tchAleatoria},
        {"123e4567e89b-12d3-a456-4266141740000", tchNenhuma}, // hífen fora do lugar
        {"123e4567-e89b-12d3-a456-42661417400", tchNenhuma},  // 35 caracteres
        {"123e4567-e89b-12d3-a456-42661417400_", tchNenhuma},
        {"", tchNenhuma},
    };
    for (const auto& [Chave, Tipo] : Casos)
        EXPECT_EQ(DetectarTipoChavePIX(QString::fromUtf8(Chave)), Tipo) << Chave;
    // Setting an invalid key throws with the key appended to the message.
    EXPECT_EQ(Falha([] { TDIDuPSPBancoDoBrasil().SetChavePIX("52998224724"); }),
              QString::fromUtf8("Chave Inválida: 52998224724"));
}

TEST(PIXEstatico, ValorNomeCidadeETxIdNasBordas)
{
    // Valor zero: sem item 54; nome e cidade cortados (25 e 15) antes de perder os acentos;
    // TxId vazio e "***" dão 0503***.
    const QString Nome = QString::fromUtf8("Supermercado Irmãos Conceição Ltda");
    const QString Cidade = QString::fromUtf8("São José dos Pinhais");
    for (const char* TxId : {"", "***", "  "}) {
        // The three TxId values (empty, "***" and blanks) all give the same 0503*** element. The
        // name is cut to 25 characters before accents are dropped, so "Irmãos Conce" keeps its
        // length once "ã" becomes "a".
        auto Topo = Conferir(Gerar("52998224725", Currency(), Nome, Cidade, {}, {}, TxId));
        EXPECT_EQ(Topo.count("54"), 0u);
        EXPECT_EQ(Topo.count("61"), 0u); // sem CEP
        EXPECT_EQ(Topo["59"], "Supermercado Irmaos Conce");
        EXPECT_EQ(Topo["60"], "Sao Jose dos Pi");
        EXPECT_EQ(Topo["62"], "0503***");
    }
    // TxId de 25 letras e dígitos passa; 26, hífen ou acento são recusados.
    const QString Limite(25, QLatin1Char('A'));
    // Exactly 25 'A' characters pass unchanged into sub-element 05 of element 62.
    EXPECT_EQ(
        Itens(Conferir(Gerar("52998224725", Currency(1), "Loja", "Lages", {}, {}, Limite))["62"])
            .at(0)
            .Valor,
        Limite.toLatin1());
    const std::pair<QString, QString> Recusados[] = {
        {QString(26, QLatin1Char('A')), "Chave TxId excede 25 Caracteres"},
        {"VENDA-12", "Caracteres inválidos no TxId"},
        {QString::fromUtf8("VENDAÇ"), "Caracteres inválidos no TxId"}};
    for (const auto& [TxId, Motivo] : Recusados)
        EXPECT_EQ(Falha([&] { Gerar("52998224725", Currency(1), "Loja", "Lages", {}, {}, TxId); }),
                  Motivo);
}

TEST(PIXEstatico, InformacaoAdicionalCabeNoModeloDe99)
{
    // Chave aleatória (36): o modelo 26 leva 18 + 40, sobram 37 para a informação.
    const QString Info = QString::fromUtf8("Padaria e Confeitaria Pão Quente Ltda - NFCe: 1234");
    // A 36-character random key makes template 26 take 18 + 40 = 58 characters. Adding 4 for the
    // 02 header leaves 37 of 99, so the information is cut to the 37 characters "Padaria e
    // Confeitaria Pao Quente Ltda".
    auto Topo = Conferir(Gerar(Aleatoria, Currency(5), "Padaria", "Lages", {}, Info, "1234"));
    EXPECT_EQ(Topo["26"].size(), 99);
    const auto Conta = Itens(Topo["26"]);
    ASSERT_EQ(Conta.size(), 3u);
    EXPECT_EQ(Conta[2].Valor, "Padaria e Confeitaria Pao Quente Ltda");
    // Um e-mail de 77 caracteres enche o modelo: a informação fica de fora.
    const QString Longo = "caixa.loja@" + QString(60, QLatin1Char('a')) + ".com.br";
    // "caixa.loja@" (11) + 60 + ".com.br" (7) = 78. The 77-character key fills template 26 to
    // exactly 18 + 4 + 77 = 99, so the information is left out. The 78-character key needs 100 and
    // is rejected even without it.
    ASSERT_EQ(Longo.size(), 78);
    const QString Cheio = Longo.mid(1);
    Topo = Conferir(Gerar(Cheio, Currency(5), "Padaria", "Lages", {}, Info, {}));
    EXPECT_EQ(Topo["26"].size(), 99);
    EXPECT_EQ(Itens(Topo["26"]).size(), 2u);
    // Com um caractere a mais o modelo passa de 99 mesmo sem a informação.
    EXPECT_EQ(Falha([&] { Gerar(Longo, Currency(5), "Padaria", "Lages", {}, Info, {}); }),
              QString::fromUtf8("O tamanho máximo para conteúdo EMV é 99"));
}

TEST(PIXEstatico, CamposObrigatoriosEFaixas)
{
    EXPECT_EQ(Falha([] { TDIDuPixCD().GerarQRCodeEstatico(Currency(1), {}, {}); }),
              QString::fromUtf8("Componente DIDuPSP não atribuido"));
    TDIDuPSPBancoDoBrasil PSP;
    TDIDuPixCD Pix;
    Pix.PSP = &PSP;
    // With a PSP but no name, city or key, all three missing fields are reported together, joined
    // by newlines.
    EXPECT_EQ(Falha([&] { Pix.GerarQRCodeEstatico(Currency(1), {}, {}); }),
              QString::fromUtf8("Nome do Recebedor não informado\nCidade do Recebedor não "
                                "informada\nChave Pix não informada"));

    TDIDuPIXQRCodeEstatico Codigo;
    Codigo.SetMerchantName("Loja");
    Codigo.SetMerchantCity("Lages");
    // AsString checks required fields when the text is built. A city of blanks counts as not
    // given.
    EXPECT_EQ(Falha([&] { Codigo.AsString(); }),
              QString::fromUtf8("Campo obrigatório, não informado: PixKey"));
    Codigo.SetPixKey("52998224725");
    Codigo.SetMerchantCity("   ");
    EXPECT_EQ(Falha([&] { Codigo.AsString(); }),
              QString::fromUtf8("Campo obrigatório, não informado: MerchantCity"));
    EXPECT_EQ(Falha([&] { Codigo.SetPixKey("1234567890123"); }),
              QString::fromUtf8("Chave Inválida: 1234567890123"));
    // The category must lie between 0100 and 9999, so both 99 and 10000 are refused.
    EXPECT_EQ(Falha([&] { Codigo.SetMerchantCategoryCode(99); }), "MCC fora da Faixa, 0100-9999");
    EXPECT_EQ(Falha([&] { Codigo.SetMerchantCategoryCode(10000); }),
              "MCC fora da Faixa, 0100-9999");
    EXPECT_EQ(Falha([&] { Codigo.Setpss(100000000); }),
              QString::fromUtf8("Código ISPB fora da Faixa, 0-99999999"));
    EXPECT_EQ(Falha([&] { Codigo.SetValueID(100, "x"); }),
              QString::fromUtf8("O ID máximo para EMV é 99"));
    EXPECT_EQ(Falha([&] { Codigo.SetValueID(70, QString(100, 'x')); }),
              QString::fromUtf8("O tamanho máximo para conteúdo EMV é 99"));
    // O ISPB vai com 8 dígitos no modelo 26.
    Codigo.SetMerchantCity("Lages");
    // The ISPB is written with leading zeros to eight digits, so 360305 becomes "00360305" in
    // sub-element 03 of template 26.
    Codigo.Setpss(360305);
    const auto Conta = Mapa(Itens(Conferir(Codigo.AsString())["26"]));
    EXPECT_EQ(Conta.at("03"), "00360305");
    // Amounts use a dot and always two decimals; "0,07" keeps its leading zero as "0.07".
    EXPECT_EQ(FormatarValorPIX(Currency::FromString("1.234,5")), "1234.50");
    EXPECT_EQ(FormatarValorPIX(Currency::FromString("0,07")), "0.07");
}

} // namespace
