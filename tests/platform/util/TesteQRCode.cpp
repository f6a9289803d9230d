// Codificador de QR Code: decodificado de volta pelo zbarimg.
#include "platform/util/QRCode.h"

#include "tests/support/ImpressaoQt.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

/// A matriz como imagem PGM, Escala pixels por módulo, para o zbarimg ler.
QByteArray ImagemPGM(const TMatrizQRCode& Matriz, int Escala)
{
    const int Lado = Matriz.Lado * Escala;
    QByteArray Pgm = "P5\n" + QByteArray::number(Lado) + ' ' + QByteArray::number(Lado) + "\n255\n";
    for (int Y = 0; Y < Lado; ++Y)
        for (int X = 0; X < Lado; ++X)
            Pgm += Matriz.Preto(X / Escala, Y / Escala) ? '\0' : '\xFF';
    return Pgm;
}

/// Os bytes que o zbarimg lê no QR, ou vazio sem zbarimg (o teste então é pulado).
QByteArray Decodificar(const TMatrizQRCode& Matriz)
{
    QTemporaryDir Pasta;
    QFile Arquivo(Pasta.filePath("qr.pgm"));
    EXPECT_TRUE(Arquivo.open(QIODevice::WriteOnly));
    Arquivo.write(ImagemPGM(Matriz, 4));
    Arquivo.close();
    QProcess Zbar;
    Zbar.start("zbarimg", {"--quiet", "--raw", "-Sbinary", Arquivo.fileName()});
    Zbar.waitForFinished(30000);
    QByteArray Saida = Zbar.readAllStandardOutput();
    if (Saida.endsWith('\n'))
        Saida.chop(1);
    return Saida;
}

} // namespace

TEST(QRCode, LevaExatamenteOsBytesUtf8DoTexto)
{
    if (QStandardPaths::findExecutable("zbarimg").isEmpty())
        GTEST_SKIP() << "zbarimg não instalado";
    const QString Casos[] = {
        "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=35240311222333000181650010000000011"
        "000000019|2|2|1|0F1E2D3C4B5A69788796A5B4C3D2E1F00F1E2D3C",
        QString::fromUtf8("Ação, pão e açaí: R$ 1.234,50 — ok"),
        QString::fromUtf8("\xEF\xBB\xBF" "sem marca"), // a marca de ordem de bytes não entra
    };
    for (const QString& Texto : Casos) {
        QByteArray Esperado = Texto.toUtf8();
        if (Esperado.startsWith("\xEF\xBB\xBF"))
            Esperado.remove(0, 3);
        EXPECT_EQ(Decodificar(GerarQRCode(Texto)), Esperado);
    }
}

TEST(QRCode, ZonaDeSilencioDeUmModulo)
{
    const TMatrizQRCode Matriz = GerarQRCode("123");
    ASSERT_EQ(Matriz.Lado, 21 + 2); // versão 1 com um módulo de cada lado
    for (int I = 0; I < Matriz.Lado; ++I) {
        EXPECT_FALSE(Matriz.Preto(I, 0));
        EXPECT_FALSE(Matriz.Preto(0, I));
        EXPECT_FALSE(Matriz.Preto(I, Matriz.Lado - 1));
        EXPECT_FALSE(Matriz.Preto(Matriz.Lado - 1, I));
    }
    EXPECT_TRUE(Matriz.Preto(1, 1)); // canto do padrão de localização
    EXPECT_EQ(GerarQRCode("123", 4).Lado, 21 + 8);
}

TEST(QRCode, TextoVazioOuGrandeDemaisLancaComMotivo)
{
    EXPECT_THROW(GerarQRCode(""), std::runtime_error);
    try {
        GerarQRCode(QString(3000, 'x'), 1, TNivelCorrecaoQR::H);
        FAIL() << "deveria lançar";
    } catch (const std::runtime_error& E) {
        EXPECT_NE(std::string(E.what()).find("grande demais"), std::string::npos) << E.what();
    }
}
