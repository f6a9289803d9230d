// Transporte serial sobre pares de pseudo-terminais: parâmetros na linha, envios e leituras.
#include "devices/portas/EDIDuDeviceException.h"
#include "devices/portas/TDIDuDevice.h"
#include "devices/portas/TPortaSerial.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/TPortasTeste.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <iostream>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

/// Um dispositivo ativo no lado escravo de um par de pseudo-terminais.
class SerialPty : public ::testing::Test
{
protected:
    // Tests that configure the device first (send blocks, log, handshake, timeout) must do it
    // before calling this, because this opens the port with whatever settings the device already
    // holds.
    void Ativar()
    {
        Device.SetPorta(Pty.NomeEscravo());
        Device.Ativar();
    }

    // A new pair for each test; the test plays the equipment on the master side with Escrever, Ler
    // and Termios, while the device opens the slave.
    TParPty Pty;
    TDIDuDevice Device;
};

/// Pseudo-terminais de alguns kernels forçam 8 bits sem paridade (PARENB): essas duas
/// configurações só podem ser conferidas onde o par as guarda.
bool PtyGuardaTamanhoEParidade()
{
    // Sets 7 bits with even parity directly on the slave, then reads the attributes back through
    // the pair. The result is true only if both the size and PARENB survived.
    TParPty Par;
    // O_NOCTTY keeps the slave from becoming the test process's controlling terminal.
    const int Escravo = ::open(Par.NomeEscravo().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    termios T;
    tcgetattr(Escravo, &T);
    // CSIZE is a multi-bit field, so it is cleared before CS7 is OR-ed in; OR-ing alone could
    // leave the CS8 bits set.
    T.c_cflag = (T.c_cflag & ~tcflag_t(CSIZE)) | CS7 | PARENB;
    tcsetattr(Escravo, TCSANOW, &T);
    ::close(Escravo);
    const termios Lido = Par.Termios();
    return (Lido.c_cflag & (CSIZE | PARENB)) == (CS7 | PARENB);
}

// Returns the code of an EDIDuDeviceException thrown by the action, or 0 when nothing is thrown.
// Exceptions of any other type pass through.
int Codigo(const std::function<void()>& Acao)
{
    try {
        Acao();
    } catch (const EDIDuDeviceException& E) {
        return E.Codigo();
    }
    return 0;
}

} // namespace

TEST_F(SerialPty, ParametrosChegamALinha)
{
    // The empty string gives the defaults: 9600, 8 bits, no parity, one stop bit, no handshake.
    // "STOP=1,5" is expected to set CSTOPB, and DTR/DSR is expected to turn on neither RTS/CTS nor
    // XON/XOFF.
    const struct
    {
        const char* Params;
        speed_t Velocidade;
        tcflag_t Tamanho;
        tcflag_t Paridade; // PARENB, PARODD e CMSPAR esperados
        bool DoisStops;
        bool RtsCts;
        bool XonXoff;
    } Casos[] = {
        {"", B9600, CS8, 0, false, false, false},
        {"BAUD=4800 DATA=7 PARITY=E STOP=2", B4800, CS7, PARENB, true, false, false},
        {"BAUD=115200 PARITY=O", B115200, CS8, PARENB | PARODD, false, false, false},
        {"BAUD=19200 PARITY=M DATA=5", B19200, CS5, PARENB | PARODD | CMSPAR, false, false, false},
        {"PARITY=S DATA=6 STOP=1,5", B9600, CS6, PARENB | CMSPAR, true, false, false},
        {"HANDSHAKE=RTS/CTS", B9600, CS8, 0, false, true, false},
        {"HANDSHAKE=XON/XOFF", B9600, CS8, 0, false, false, true},
        {"HANDSHAKE=DTR/DSR BAUD=38400", B38400, CS8, 0, false, false, false},
    };
    const bool VeTamanhoEParidade = PtyGuardaTamanhoEParidade();
    if (!VeTamanhoEParidade)
        std::cout << "[ AVISO    ] este kernel força 8 bits sem paridade nos pseudo-terminais: "
                     "bits de dados e PARENB não são conferidos\n";
    for (const auto& Caso : Casos) {
        TParPty Par;
        TDIDuDevice D;
        D.SetParamsString(QString::fromUtf8(Caso.Params));
        D.SetPorta(Par.NomeEscravo());
        D.Ativar();
        const termios T = Par.Termios();
        EXPECT_EQ(cfgetospeed(&T), Caso.Velocidade) << Caso.Params;
        // Where the kernel drops parity, PARENB leaves the mask and only PARODD and CMSPAR are
        // compared. For example, "PARITY=O" then checks only PARODD against the expected PARENB |
        // PARODD.
        const tcflag_t Paridade = VeTamanhoEParidade ? PARENB | PARODD | CMSPAR : PARODD | CMSPAR;
        if (VeTamanhoEParidade) {
            EXPECT_EQ(T.c_cflag & CSIZE, Caso.Tamanho) << Caso.Params;
        }
        EXPECT_EQ(T.c_cflag & Paridade, Caso.Paridade & Paridade) << Caso.Params;
        EXPECT_EQ((T.c_cflag & CSTOPB) != 0, Caso.DoisStops) << Caso.Params;
        EXPECT_EQ((T.c_cflag & CRTSCTS) != 0, Caso.RtsCts) << Caso.Params;
        // XON/XOFF counts as on only when IXON and IXOFF are both set.
        EXPECT_EQ((T.c_iflag & (IXON | IXOFF)) == (IXON | IXOFF), Caso.XonXoff) << Caso.Params;
        // The device must leave the line raw: no canonical line editing and no echo.
        EXPECT_EQ(T.c_lflag & (ICANON | ECHO), 0u) << Caso.Params;
        // Each case has its own pair and device; deactivating closes the port before the next
        // case.
        D.Desativar();
    }
}

TEST_F(SerialPty, MudancaDeParametroValeNaHoraComAPortaAberta)
{
    // Each setter must reach the open port at once, so the attributes are read back after every
    // change without reactivating.
    Ativar();
    Device.SetBaud(57600);
    Device.SetParity(TDIDuSerialParity::pEven);
    const termios T = Pty.Termios();
    EXPECT_EQ(cfgetospeed(&T), speed_t(B57600));
    Device.SetParity(TDIDuSerialParity::pOdd);
    EXPECT_NE(Pty.Termios().c_cflag & PARODD, 0u);
    Device.SetStop(TDIDuSerialStop::s2);
    EXPECT_NE(Pty.Termios().c_cflag & CSTOPB, 0u);
}

TEST_F(SerialPty, EnvioEmBlocosComIntervaloDepoisDeCada)
{
    QStringList Escritas;
    Device.SetOnStatus([&](TPortaSerialEvento Evento, const QString& Valor) {
        if (Evento == TPortaSerialEvento::Escrita)
            Escritas << Valor;
    });
    QTemporaryDir Pasta;
    Device.SetArqLOG(Pasta.filePath(QStringLiteral("serial.log")));
    // 25 bytes in blocks of 10 go out as 10, 10 and 5, with a 60 ms pause after each of the three.
    // The send therefore takes at least 180 ms; 5 ms are allowed for timer granularity.
    Device.SetSendBytesCount(10);
    Device.SetSendBytesInterval(60);
    Ativar();
    const QByteArray Dados("ABCDEFGHIJKLMNOPQRSTUVWXY");
    ASSERT_EQ(Dados.size(), 25);
    QElapsedTimer Relogio;
    Relogio.start();
    Device.EnviaString(Dados);
    EXPECT_GE(Relogio.elapsed(), 3 * 60 - 5);
    EXPECT_EQ(Escritas, QStringList({"10", "10", "5"}));
    EXPECT_EQ(Pty.Ler(25, 5000), Dados);
    QFile Log(Device.ArqLOG());
    ASSERT_TRUE(Log.open(QIODevice::ReadOnly));
    const QByteArray Texto = Log.readAll();
    // The log records the configured block size on every block, including the last one of 5 bytes,
    // so ":10" appears three times.
    EXPECT_EQ(Texto.count("  BytesToSend:10"), 3);
    EXPECT_EQ(Texto.count("  Sleep(60)"), 3);
}

TEST_F(SerialPty, TresModosDeLeituraGuardamOQueSobra)
{
    Ativar();
    // With a terminator, the terminator itself is not returned and whatever follows it ("DEF")
    // stays buffered for the next read.
    Pty.Escrever("ABC\r\nDEF");
    EXPECT_EQ(Device.LeString(3000, 0, "\r\n"), QByteArray("ABC"));
    EXPECT_EQ(Device.LeString(3000, 3), QByteArray("DEF"));
    Pty.Escrever("L1\rL2\rresto");
    EXPECT_EQ(Device.LeString(3000, 0, "\r"), QByteArray("L1"));
    EXPECT_EQ(Device.LeString(3000, 0, "\r"), QByteArray("L2"));
    // A read with only a timeout returns what is left in the buffer, here "resto".
    EXPECT_EQ(Device.LeString(3000), QByteArray("resto"));
    Pty.Escrever(QByteArray(1, '\x06'));
    EXPECT_EQ(Device.LeByte(3000), 6);
}

// A counted read that times out returns empty but keeps "AB". The next five-byte read joins it
// with "CDE".
TEST_F(SerialPty, LeituraContadaIncompletaDevolveVazioEGuardaOQueVeio)
{
    Ativar();
    Pty.Escrever("AB");
    EXPECT_EQ(Device.LeString(300, 5), QByteArray());
    Pty.Escrever("CDE");
    EXPECT_EQ(Device.LeString(3000, 5), QByteArray("ABCDE"));
}

TEST_F(SerialPty, LeituraSemRespostaLancaNoTempo)
{
    Ativar();
    // Case 0 waits for a "\r" terminator and case 4 waits for four bytes; both must throw the
    // timeout error no earlier than 290 ms, which gives 10 ms of slack on 300.
    for (int NumBytes : {0, 4}) {
        QElapsedTimer Relogio;
        Relogio.start();
        const int Erro = Codigo([&] { Device.LeString(300, NumBytes, NumBytes ? "" : "\r"); });
        EXPECT_EQ(Erro, TPortaSerial::ErroTempoEsgotado);
        EXPECT_GE(Relogio.elapsed(), 290);
        EXPECT_LT(Relogio.elapsed(), 5000);
    }
    EXPECT_EQ(Codigo([&] { Device.LeString(300); }), TPortaSerial::ErroTempoEsgotado);
    EXPECT_EQ(Codigo([&] { Device.LeByte(300); }), TPortaSerial::ErroTempoEsgotado);
    // A leitura com tempo 0 usa o tempo do dispositivo.
    Device.SetTimeOutMilissegundos(300);
    QElapsedTimer Relogio;
    Relogio.start();
    EXPECT_EQ(Codigo([&] { Device.LeString(0); }), TPortaSerial::ErroTempoEsgotado);
    EXPECT_GE(Relogio.elapsed(), 290);
}

TEST_F(SerialPty, LimparDescartaOQueChegouEContaOsBytes)
{
    Ativar();
    Pty.Escrever("lixo");
    QElapsedTimer Relogio;
    Relogio.start();
    // Busy-waits until the four bytes are counted as pending, giving up after 5 s.
    while (Device.BytesParaLer() < 4 && Relogio.elapsed() < 5000) {
    }
    EXPECT_EQ(Device.BytesParaLer(), 4);
    Device.Limpar();
    // Limpar empties what is pending, and later data is read normally.
    EXPECT_EQ(Device.BytesParaLer(), 0);
    Pty.Escrever("novo");
    EXPECT_EQ(Device.LeString(3000, 4), QByteArray("novo"));
}

TEST_F(SerialPty, PortaInexistenteEPortaJaAbertaDaoSuasMensagens)
{
    TDIDuDevice Ausente;
    // The message repeats the path as given; a "com" name is shown in upper case as COM250.
    Ausente.SetPorta(QStringLiteral("/dev/pts/999999"));
    EXPECT_EQ(MensagemDeErro([&] { Ausente.Ativar(); }),
              QStringLiteral("Porta /dev/pts/999999 não encontrada"));
    EXPECT_FALSE(Ausente.Ativo());
    TDIDuDevice Com;
    Com.SetPorta(QStringLiteral("com250"));
    EXPECT_EQ(MensagemDeErro([&] { Com.Ativar(); }), QStringLiteral("Porta COM250 não encontrada"));

    Ativar();
    TDIDuDevice Outro;
    Outro.SetPorta(Pty.NomeEscravo());
    // The slave is already held by Device, so the second open fails with access denied. It is
    // tried twice, once to check the code and once the message.
    EXPECT_EQ(Codigo([&] { Outro.Ativar(); }), TPortaSerial::ErroAcessoNegado);
    EXPECT_EQ(MensagemDeErro([&] { Outro.Ativar(); }),
              QStringLiteral("Porta %1 em uso por outro programa ou sem permissão de acesso")
                  .arg(Pty.NomeEscravo()));
    EXPECT_FALSE(Outro.Ativo());
    // Liberada, a porta abre para o outro.
    Device.Desativar();
    Outro.Ativar();
    EXPECT_TRUE(Outro.Ativo());
}

TEST_F(SerialPty, ArquivoQueNaoETerminalNaoAbreComoSerial)
{
    QTemporaryDir Pasta;
    const QString Caminho = Pasta.filePath(QStringLiteral("ttyFalso"));
    QFile Arquivo(Caminho);
    ASSERT_TRUE(Arquivo.open(QIODevice::WriteOnly));
    Arquivo.close();
    TPortaSerial Porta;
    // A regular file is not a terminal: opening it fails with ErroDadosInvalidos and leaves the
    // port closed.
    EXPECT_EQ(Codigo([&] { Porta.Abrir(Caminho); }), TPortaSerial::ErroDadosInvalidos);
    EXPECT_FALSE(Porta.Aberta());
}

TEST_F(SerialPty, PortaFechadaNaoLeNemEstaEmLinha)
{
    Device.SetPorta(Pty.NomeEscravo());
    // Before activation, EmLinha is false and reading throws "não está aberta".
    EXPECT_FALSE(Device.EmLinha(1));
    EXPECT_EQ(MensagemDeErro([&] { Device.LeString(200); }),
              QStringLiteral("Porta %1 não está aberta").arg(Pty.NomeEscravo()));
    Ativar();
    EXPECT_TRUE(Device.EmLinha(1));
}

TEST_F(SerialPty, EmLinhaSegueALinhaDoHandshake)
{
    Device.SetHandShake(TDIDuHandShake::hsRTS_CTS);
    Ativar();
    bool Cts = false;
    // LerCTS returning false means the modem lines cannot be read; otherwise EmLinha must follow
    // the CTS state that was read.
    if (!Device.Serial().LerCTS(Cts)) {
        // Sem as linhas, a porta nunca é vista em linha, e no tempo dado.
        QElapsedTimer Relogio;
        Relogio.start();
        EXPECT_FALSE(Device.EmLinha(1));
        EXPECT_LT(Relogio.elapsed(), 5000);
        GTEST_SKIP() << "pseudo-terminais não informam as linhas de modem (CTS/DSR) neste "
                        "kernel; EmLinha com a linha levantada só pode ser visto numa porta "
                        "serial de verdade";
    }
    EXPECT_EQ(Device.EmLinha(1), Cts);
}

TEST_F(SerialPty, EquipamentoQueSomeEncerraALeitura)
{
    Ativar();
    // Closing the master makes the slave read fail with some nonzero code well before its 3000 ms
    // timeout, within the 5000 ms bound.
    Pty.FecharMestre();
    QElapsedTimer Relogio;
    Relogio.start();
    EXPECT_NE(Codigo([&] { Device.LeString(3000); }), 0);
    EXPECT_LT(Relogio.elapsed(), 5000);
}

TEST_F(SerialPty, EquipamentoQueNaoLeEncerraOEnvioNoTempo)
{
    // 4 MiB with nobody reading fills the terminal buffer. The 400 ms timeout must end the send
    // with an error, and deactivation must not hang on the unsent data.
    Device.SetTimeOutMilissegundos(400);
    Ativar();
    QElapsedTimer Relogio;
    Relogio.start();
    // O lado mestre nunca lê: o buffer do terminal enche e a escrita para de andar.
    EXPECT_EQ(MensagemDeErro([&] { Device.EnviaString(QByteArray(4 * 1024 * 1024, 'x')); }),
              QStringLiteral("Erro ao enviar dados para a porta: %1").arg(Pty.NomeEscravo()));
    EXPECT_LT(Relogio.elapsed(), 10000);
    Relogio.restart();
    Device.Desativar();
    EXPECT_LT(Relogio.elapsed(), 5000);
}

TEST_F(SerialPty, EnvioComAPortaFechadaFalha)
{
    Device.SetPorta(Pty.NomeEscravo());
    EXPECT_EQ(MensagemDeErro([&] { Device.EnviaString("x"); }),
              QStringLiteral("Porta %1 não está aberta").arg(Pty.NomeEscravo()));
}
