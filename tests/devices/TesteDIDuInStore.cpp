// Códigos de barras de loja: separação pela codificação e conferência do EAN-13.
#include "devices/balanca/TDIDuInStore.h"
#include "tests/support/MensagemDeErro.h"

#include <gtest/gtest.h>

namespace {

/// Os doze dígitos com o verificador do GS1: pesos 1 e 3 alternados a partir da esquerda.
QString ComDigito(const QString& Doze)
{
    // Weight 1 goes on even positions (counting from 0) and 3 on odd ones. For "201230001990" the
    // sum is 49, so the check digit is (10 - 9) % 10 = 1; the outer % 10 turns a sum ending in 0
    // into digit 0.
    int Soma = 0;
    for (int I = 0; I < Doze.size(); ++I)
        Soma += Doze.at(I).digitValue() * (I % 2 == 0 ? 1 : 3);
    return Doze + QString::number((10 - Soma % 10) % 10);
}

} // namespace

TEST(TDIDuInStore, SeparaPelaCodificacao)
{
    // The codification spans 13 digits, with DV taking two letters. In "2CCCC0TTTTTTDV",
    // "201230001990" splits into code 0123 and total 001990 = 19.90; P digits carry three
    // decimals, so 12345 is 12.345. Without a price callback, the field the codification lacks
    // stays 0.
    const struct
    {
        const char* Codificacao;
        const char* Doze;
        const char* Prefixo;
        const char* Codigo;
        double Peso;
        double Total;
    } Casos[] = {
        {"2CCCC0TTTTTTDV", "201230001990", "2", "0123", 0, 19.90},
        {"2CCCCCPPPPPDV", "200042123450", "2", "00042", 12.345, 0},
        {"2CCCCCPPPPPDV", "299999005000", "2", "99999", 0.5, 0},
        {"20000PPPPPPDV", "200000012500", "", "", 1.25, 0},
        {"2CCCCTTTTTTTDV", "212340000000", "2", "1234", 0, 0},
    };
    for (const auto& Caso : Casos) {
        TDIDuInStore InStore;
        InStore.SetCodificacao(QString::fromUtf8(Caso.Codificacao));
        const QString Etiqueta = ComDigito(QString::fromUtf8(Caso.Doze));
        InStore.Desmembrar(Etiqueta);
        EXPECT_EQ(InStore.Prefixo(), QString::fromUtf8(Caso.Prefixo)) << Caso.Codificacao;
        EXPECT_EQ(InStore.Codigo(), QString::fromUtf8(Caso.Codigo)) << Caso.Codificacao;
        EXPECT_DOUBLE_EQ(InStore.Peso(), Caso.Peso) << Caso.Codificacao;
        EXPECT_DOUBLE_EQ(InStore.Total(), Caso.Total) << Caso.Codificacao;
        EXPECT_EQ(InStore.DV(), Etiqueta.right(1)) << Caso.Codificacao;
    }
}

TEST(TDIDuInStore, PrecoUnitarioCompletaPesoOuTotal)
{
    TDIDuInStore InStore;
    QString Pedido;
    // The callback receives the code and supplies the unit price. It stays set across
    // SetCodificacao and completes whichever field is missing: 0.5 kg × 39.90 = 19.95, and 19.95 /
    // 39.90 = 0.5 kg.
    InStore.SetOnGetPrecoUnitario([&](const QString& Codigo, double& Preco) {
        Pedido = Codigo;
        Preco = 39.90;
    });
    InStore.SetCodificacao(QStringLiteral("2CCCCCPPPPPDV"));
    InStore.Desmembrar(ComDigito(QStringLiteral("200042005000")));
    EXPECT_EQ(Pedido, QStringLiteral("00042"));
    EXPECT_DOUBLE_EQ(InStore.Peso(), 0.5);
    EXPECT_NEAR(InStore.Total(), 19.95, 1e-9);

    InStore.SetCodificacao(QStringLiteral("2CCCC0TTTTTTDV"));
    InStore.Desmembrar(ComDigito(QStringLiteral("201230001995")));
    EXPECT_NEAR(InStore.Peso(), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(InStore.Total(), 19.95);
}

TEST(TDIDuInStore, EtiquetasInvalidasMantemASeparacaoAnterior)
{
    TDIDuInStore InStore;
    InStore.SetCodificacao(QStringLiteral("2CCCC0TTTTTTDV"));
    const QString Valida = ComDigito(QStringLiteral("201230001990"));
    InStore.Desmembrar(Valida);
    QString Errada = Valida;
    // Adds 1 to the check digit modulo 10, so 1 becomes 2 and the label fails only the check.
    Errada[12] = QChar(u'0' + (Errada.at(12).digitValue() + 1) % 10);
    const struct
    {
        QString Etiqueta;
        const char* Mensagem;
    } Casos[] = {
        {Valida.left(12), "Código EAN13 inválido!"},
        {Valida + QStringLiteral("0"), "Digito verificador do código EAN13 inválido!"},
        {Errada, "Digito verificador do código EAN13 inválido!"},
        {QStringLiteral("20123000199X"), "Código EAN13 inválido!"},
        {QStringLiteral("2012300A1990") + QStringLiteral("0"),
         "Digito verificador do código EAN13 inválido!"},
        {QStringLiteral("2012300 19903"), "Digito verificador do código EAN13 inválido!"},
    };
    for (const auto& Caso : Casos) {
        EXPECT_EQ(MensagemDeErro([&] { InStore.Desmembrar(Caso.Etiqueta); }),
                  QString::fromUtf8(Caso.Mensagem))
            << Caso.Etiqueta.toStdString();
        EXPECT_EQ(InStore.Codigo(), QStringLiteral("0123"));
        EXPECT_DOUBLE_EQ(InStore.Total(), 19.90);
    }
    // A codification with no DV is rejected before the label is looked at.
    InStore.SetCodificacao(QStringLiteral("2CCCC0TTTTT"));
    EXPECT_EQ(MensagemDeErro([&] { InStore.Desmembrar(Valida); }),
              QStringLiteral("Codificação inválida!"));
}
