// Transportes TCP (escuta local) e de arquivo/paralela.
#include "devices/portas/EDIDuDeviceException.h"
#include "devices/portas/TDIDuDevice.h"
#include "devices/portas/TDIDuDeviceTCP.h"
#include "devices/portas/TSocketTCP.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/TPortasTeste.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns the EDIDuDeviceException code, or 0 when nothing is thrown. Other exception types
// propagate.
int Codigo(const std::function<void()>& Acao)
{
    try {
        Acao();
    } catch (const EDIDuDeviceException& E) {
        return E.Codigo();
    }
    return 0;
}

// The "(não existe)" marker keeps a missing file from comparing equal to an empty one.
QByteArray Conteudo(const QString& Caminho)
{
    QFile Arquivo(Caminho);
    return Arquivo.open(QIODevice::ReadOnly) ? Arquivo.readAll() : QByteArray("(não existe)");
}

int Ocorrencias(const QString& Log, const char* Texto)
{
    return int(Conteudo(Log).count(Texto));
}

} // namespace

// The host is whatever follows the prefix. A missing or empty number gives 9100, and a longer one
// is cut to five characters: "123456" becomes "12345". "TCP:" alone gives an empty host.
TEST(TDIDuDeviceTCP, SeparaHostEPorta)
{
    const struct
    {
        const char* Porta;
        const char* Host;
        const char* Numero;
    } Casos[] = {
        {"TCP:impressora", "impressora", "9100"},
        {"TCP:impressora:9101", "impressora", "9101"},
        {"TCP:impressora:123456", "impressora", "12345"},
        {"tcp:10.0.0.7:", "10.0.0.7", "9100"},
        {"TCP:", "", "9100"},
    };
    for (const auto& Caso : Casos) {
        QString Host, Numero;
        TDIDuDeviceTCP::SepararHostPorta(QString::fromUtf8(Caso.Porta), Host, Numero);
        EXPECT_EQ(Host, QString::fromUtf8(Caso.Host)) << Caso.Porta;
        EXPECT_EQ(Numero, QString::fromUtf8(Caso.Numero)) << Caso.Porta;
    }
}

// With blocks of 10 and a 30 ms interval, 25 bytes go out as three blocks. Each block logs the
// configured count "BytesToSend:10" and sleeps 30 ms, so the send takes at least about 90 ms; 5 ms
// is allowed for timer slack.
TEST(TDIDuDeviceTCP, EnviaEmBlocosELeNosTresModos)
{
    TEscutaTCP Escuta;
    QTemporaryDir Pasta;
    TDIDuDevice Device;
    Device.SetArqLOG(Pasta.filePath(QStringLiteral("tcp.log")));
    Device.SetPorta(QStringLiteral("TCP:127.0.0.1:%1").arg(Escuta.Porta()));
    Device.Ativar();
    ASSERT_TRUE(Escuta.Aceitar(5000));
    Device.SetSendBytesCount(10);
    Device.SetSendBytesInterval(30);
    const QByteArray Dados("0123456789abcdefghij\x1b@\x00\xff\n", 25);
    QElapsedTimer Relogio;
    Relogio.start();
    Device.EnviaString(Dados);
    EXPECT_GE(Relogio.elapsed(), 3 * 30 - 5);
    EXPECT_EQ(Escuta.Ler(25, 5000), Dados);
    EXPECT_EQ(Ocorrencias(Device.ArqLOG(), "  BytesToSend:10"), 3);
    EXPECT_EQ(Ocorrencias(Device.ArqLOG(), "  Sleep(30)"), 3);

    // With a terminator, LeString returns up to it and drops it. With NumBytes 2 it returns
    // exactly two bytes. With neither, it returns what is pending, here "Z".
    Escuta.Escrever("linha1\r\nlinha2\r\nXYZ");
    EXPECT_EQ(Device.LeString(5000, 0, "\r\n"), QByteArray("linha1"));
    EXPECT_EQ(Device.LeString(5000, 0, "\r\n"), QByteArray("linha2"));
    EXPECT_EQ(Device.LeString(5000, 2), QByteArray("XY"));
    EXPECT_EQ(Device.LeString(5000), QByteArray("Z"));
    Escuta.Escrever(QByteArray("\x12", 1));
    EXPECT_EQ(Device.LeByte(5000), 0x12);
    // After Desativar the listener sees the connection close with no further bytes.
    Device.Desativar();
    EXPECT_TRUE(Escuta.LerAteFechar(5000).isEmpty());
}

// A refused connection fails at once with code 111, well before the 2 s timeout, and leaves the
// device inactive.
TEST(TDIDuDeviceTCP, ConexaoRecusadaFalhaEFicaInativo)
{
    TDIDuDevice Device;
    Device.SetTimeOutMilissegundos(2000);
    Device.SetPorta(QStringLiteral("TCP:127.0.0.1:%1").arg(TEscutaTCP::PortaFechada()));
    QElapsedTimer Relogio;
    Relogio.start();
    const QString Erro = MensagemDeErro([&] { Device.Ativar(); });
    EXPECT_TRUE(Erro.startsWith(QStringLiteral("Erro de socket 111: Conexão recusada")))
        << Erro.toStdString();
    EXPECT_LT(Relogio.elapsed(), 5000);
    EXPECT_FALSE(Device.Ativo());
}

// A peer that accepts but never writes makes LeString throw ErroTempoEsgotado after the 300 ms
// timeout, whether NumBytes is 0 or 3. With a terminator, the message carries code 10060.
TEST(TDIDuDeviceTCP, ParQueNuncaRespondeEsgotaOTempo)
{
    TEscutaTCP Escuta;
    TDIDuDevice Device;
    Device.SetPorta(QStringLiteral("TCP:127.0.0.1:%1").arg(Escuta.Porta()));
    Device.Ativar();
    for (int NumBytes : {0, 3}) {
        QElapsedTimer Relogio;
        Relogio.start();
        EXPECT_EQ(Codigo([&] { Device.LeString(300, NumBytes); }), TSocketTCP::ErroTempoEsgotado);
        EXPECT_GE(Relogio.elapsed(), 290);
        EXPECT_LT(Relogio.elapsed(), 5000);
    }
    EXPECT_TRUE(MensagemDeErro([&] {
                    Device.LeString(300, 0, "\n");
                }).startsWith(QStringLiteral("Erro de socket 10060: Tempo de conexão esgotado")));
}

// A peer that closes ends a 10 s read at once with code 32.
TEST(TDIDuDeviceTCP, ParQueFechaEncerraALeituraSemEsperar)
{
    TEscutaTCP Escuta;
    TDIDuDevice Device;
    Device.SetPorta(QStringLiteral("TCP:127.0.0.1:%1").arg(Escuta.Porta()));
    Device.Ativar();
    ASSERT_TRUE(Escuta.Aceitar(5000));
    Escuta.FecharConexao();
    QElapsedTimer Relogio;
    Relogio.start();
    EXPECT_TRUE(MensagemDeErro([&] {
                    Device.LeString(10000);
                }).startsWith(QStringLiteral("Erro de socket 32: Conexão encerrada")));
    EXPECT_LT(Relogio.elapsed(), 5000);
}

// Ativar truncates an existing file, and each EnviaString appends. The same holds for a bare path
// and a FILE: path. The expected 20 bytes are 9 from the first send plus 11 from the second, NUL
// included.
TEST(TDIDuDeviceLPT, ArquivoRecomecaNaAtivacaoEAcumulaOsEnvios)
{
    QTemporaryDir Pasta;
    const QString Caminho = Pasta.filePath(QStringLiteral("cupom.txt"));
    {
        QFile Antigo(Caminho);
        ASSERT_TRUE(Antigo.open(QIODevice::WriteOnly));
        Antigo.write("cupom anterior");
    }
    for (const QString& Porta : {Caminho, QStringLiteral("FILE:") + Caminho}) {
        TDIDuDevice Device;
        Device.SetPorta(Porta);
        ASSERT_EQ(Device.DeviceType(), TDIDuDeviceType::dtFile);
        Device.Ativar();
        EXPECT_EQ(Conteudo(Caminho), QByteArray()) << Porta.toStdString();
        Device.EnviaString("primeiro\n");
        Device.EnviaString(QByteArray("\x1b@segundo\x00", 11));
        EXPECT_EQ(Conteudo(Caminho), QByteArray("primeiro\n\x1b@segundo\x00", 20));
        Device.Desativar();
    }
}

// The same block rule applies on a file: 25 bytes give three logged blocks and three Sleep(20).
TEST(TDIDuDeviceLPT, EnvioEmBlocosNoArquivo)
{
    QTemporaryDir Pasta;
    TDIDuDevice Device;
    Device.SetArqLOG(Pasta.filePath(QStringLiteral("lpt.log")));
    Device.SetPorta(Pasta.filePath(QStringLiteral("saida.prn")));
    Device.SetSendBytesCount(10);
    Device.SetSendBytesInterval(20);
    Device.Ativar();
    const QByteArray Dados(25, 'x');
    Device.EnviaString(Dados);
    EXPECT_EQ(Conteudo(Device.Porta()), Dados);
    EXPECT_EQ(Ocorrencias(Device.ArqLOG(), "  BytesToSend:10"), 3);
    EXPECT_EQ(Ocorrencias(Device.ArqLOG(), "  Sleep(20)"), 3);
}

// LPT9 opens /dev/lp8, so LPTn maps to /dev/lp(n-1). The failure message names the path that was
// tried.
TEST(TDIDuDeviceLPT, DestinoQueNaoAbreFalhaEFicaInativo)
{
    const struct
    {
        const char* Porta;
        const char* Alvo;
    } Casos[] = {
        {"/pasta-que-nao-existe/cupom.txt", "/pasta-que-nao-existe/cupom.txt"},
        {"LPT9", "/dev/lp8"},
    };
    for (const auto& Caso : Casos) {
        TDIDuDevice Device;
        Device.SetPorta(QString::fromUtf8(Caso.Porta));
        const QString Erro = MensagemDeErro([&] { Device.Ativar(); });
        EXPECT_TRUE(Erro.startsWith(QStringLiteral("EInOutError: Não foi possível abrir %1")
                                        .arg(QString::fromUtf8(Caso.Alvo))))
            << Erro.toStdString();
        EXPECT_FALSE(Device.Ativo());
    }
}

// 16 MiB more than fills both loopback buffers. With a 400 ms timeout the send throws
// ErroTempoEsgotado instead of blocking.
TEST(TDIDuDeviceTCP, ParQueNaoLeEncerraOEnvioNoTempo)
{
    TEscutaTCP Escuta;
    TDIDuDevice Device;
    Device.SetTimeOutMilissegundos(400);
    Device.SetPorta(QStringLiteral("TCP:127.0.0.1:%1").arg(Escuta.Porta()));
    Device.Ativar();
    ASSERT_TRUE(Escuta.Aceitar(5000));
    QElapsedTimer Relogio;
    Relogio.start();
    // Maior que os buffers dos dois lados do loopback, que o par nunca esvazia.
    EXPECT_EQ(Codigo([&] { Device.EnviaString(QByteArray(16 * 1024 * 1024, 'x')); }),
              TSocketTCP::ErroTempoEsgotado);
    EXPECT_LT(Relogio.elapsed(), 10000);
}

// Without Ativar, both send and read throw a message naming the unconnected port.
TEST(TDIDuDeviceTCP, EnvioELeituraSemConexaoFalham)
{
    TDIDuDevice Device;
    Device.SetPorta(QStringLiteral("TCP:127.0.0.1:9"));
    const QString Esperada = QStringLiteral("Porta TCP:127.0.0.1:9 não está conectada");
    EXPECT_EQ(MensagemDeErro([&] { Device.EnviaString("x"); }), Esperada);
    EXPECT_EQ(MensagemDeErro([&] { Device.LeString(100); }), Esperada);
}

TEST(TDIDuDeviceLPT, ImprimePosPosicionaLinhasEColunas)
{
    QTemporaryDir Pasta;
    TDIDuDevice Device;
    Device.SetPorta(Pasta.filePath(QStringLiteral("formulario.txt")));
    Device.Ativar();
    const struct
    {
        int Linha;
        int Coluna;
        const char* Texto;
        QByteArray Bytes;
        QPoint Depois; // linha, coluna
    } Passos[] = {
        {2, 5, "AB", "\n\n     AB", QPoint(2, 7)},
        {2, 3, "C", "\r   C", QPoint(2, 4)},
        {2, 4, "D", "D", QPoint(2, 5)},
        {-1, 0, "ignorado", "", QPoint(2, 5)},
        {3, 0, "", "", QPoint(2, 5)},
        {1, 0, "E", "\f\n\rE", QPoint(1, 1)},
    };
    QByteArray Esperado;
    for (const auto& Passo : Passos) {
        Device.ImprimePos(Passo.Linha, Passo.Coluna, Passo.Texto);
        Esperado += Passo.Bytes;
        EXPECT_EQ(Conteudo(Device.Porta()), Esperado) << Passo.Texto;
        EXPECT_EQ(Device.PosImp(), Passo.Depois) << Passo.Texto;
    }
}

// MaxBandwidth shows in ParamsString only when non-zero. The expected time matches a rate in bytes
// per second: 300 bytes at 1000 take about 300 ms, with 10 ms of slack.
TEST(TDIDuDeviceTCP, LimiteDeBandaSeguraOEnvio)
{
    TEscutaTCP Escuta;
    TDIDuDevice Device;
    Device.SetPorta(QStringLiteral("TCP:127.0.0.1:%1").arg(Escuta.Porta()));
    EXPECT_EQ(Device.MaxBandwidth(), 0);
    Device.SetMaxBandwidth(1000);
    EXPECT_EQ(Device.MaxBandwidth(), 1000);
    EXPECT_EQ(Device.ParamsString(), QStringLiteral("MAXBANDWIDTH=1000"));
    Device.Ativar();
    ASSERT_TRUE(Escuta.Aceitar(5000));
    QElapsedTimer Relogio;
    Relogio.start();
    Device.EnviaString(QByteArray(300, 'b'));
    EXPECT_GE(Relogio.elapsed(), 290);
    EXPECT_EQ(Escuta.Ler(300, 5000), QByteArray(300, 'b'));
}
