// Dispositivo: gramática das portas, normalização, tipo, tempos, log, porta nula e ganchos.
#include "devices/portas/EDIDuDeviceException.h"
#include "devices/portas/TDIDuDevice.h"
#include "tests/support/MensagemDeErro.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using T = TDIDuDeviceType;

// Each case calls DeduzirTipoPorta on the same device, so the table alone defines the port
// grammar. The prefixes TCP:, RAW:, BTH:, USB: and FILE: match in any letter case, as do DLL
// names, NULL names and extensions such as .TXT. Windows COM/LPT names and Linux /dev nodes map to
// serial or parallel. Paths ending in .txt or .prn are files. Anything unrecognised, including the
// empty string, is dtNenhum rather than an error.
TEST(TDIDuDevice, DeduzTipoPelaGramaticaDasPortas)
{
    const struct
    {
        const char* Porta;
        TDIDuDeviceType Tipo;
    } Casos[] = {
        {"*", T::dtRawPrinter},
        {"NULL", T::dtNenhum},
        {"null2", T::dtNenhum},
        {"TCP:impressora", T::dtTCP},
        {"tcp:10.0.0.5:9101", T::dtTCP},
        {"RAW:My Printer", T::dtRawPrinter},
        {"raw:*", T::dtRawPrinter},
        {"BTH:MPT-II", T::dtBlueTooth},
        {"C:\\temp\\cupom.txt", T::dtFile},
        {"/tmp/cupom.TXT", T::dtFile},
        {"FILE:saida", T::dtFile},
        {"LPT1", T::dtParallel},
        {"COM3", T::dtSerial},
        {"\\\\.\\COM10", T::dtSerial},
        {"DLLElgin", T::dtHook},
        {"USB:TM-T20", T::dtUSB},
        {"\\\\?\\usb#vid_04b8&pid_0e03", T::dtUSB},
        {"/dev/ttyUSB0", T::dtSerial},
        {"/dev/ttyS0", T::dtSerial},
        {"/dev/pts/7", T::dtSerial},
        {"/dev/serial/by-id/usb-Prolific", T::dtSerial},
        {"/dev/rfcomm0", T::dtSerial},
        {"/dev/lp0", T::dtParallel},
        {"/dev/usb/lp1", T::dtParallel},
        {"/var/spool/saida.prn", T::dtFile},
        {"C:\\temp\\saida.prn", T::dtFile},
        {"XYZ", T::dtNenhum},
        {"", T::dtNenhum},
    };
    TDIDuDevice Device;
    for (const auto& Caso : Casos)
        EXPECT_EQ(Device.DeduzirTipoPorta(QString::fromUtf8(Caso.Porta)), Caso.Tipo) << Caso.Porta;
}

// SetPorta trims surrounding spaces and upper-cases bare COMn/LPTn names. Prefixed ports and paths
// keep the case they were typed in: " lpt1 " is stored as "LPT1", but "tcp:impressora" and
// "FILE:Saida.PRN" stay as given. The type is then deduced from the stored value.
TEST(TDIDuDevice, PortaNormalizadaEscolheOTipo)
{
    const struct
    {
        const char* Dada;
        const char* Guardada;
        TDIDuDeviceType Tipo;
    } Casos[] = {
        {"com3", "COM3", T::dtSerial},
        {" lpt1 ", "LPT1", T::dtParallel},
        {"RAW:My Printer", "RAW:My Printer", T::dtRawPrinter},
        {"  /dev/ttyS1 ", "/dev/ttyS1", T::dtSerial},
        {"tcp:impressora", "tcp:impressora", T::dtTCP},
        {"FILE:Saida.PRN", "FILE:Saida.PRN", T::dtFile},
    };
    for (const auto& Caso : Casos) {
        // A new device per case, so each SetPorta starts from the default state.
        TDIDuDevice Device;
        Device.SetPorta(QString::fromUtf8(Caso.Dada));
        EXPECT_EQ(Device.Porta(), QString::fromUtf8(Caso.Guardada)) << Caso.Dada;
        EXPECT_EQ(Device.DeviceType(), Caso.Tipo) << Caso.Dada;
    }
}

// SetDeviceType accepts only a type the port can carry. A COMn port may be declared file, parallel
// or none, and a file name may be declared serial. A TCP: port cannot become serial or hook, and a
// USB: port cannot become Bluetooth. A refusal throws Recusa.
TEST(TDIDuDevice, TipoQueNaoCabeNaPortaERecusado)
{
    const QString Recusa =
        QStringLiteral("Tipo de dispositivo informado não condiz com o valor da Porta");
    const struct
    {
        const char* Porta;
        TDIDuDeviceType Tipo;
        bool Aceita;
    } Casos[] = {
        {"COM1", T::dtFile, true},        {"COM1", T::dtParallel, true},
        {"COM1", T::dtNenhum, true},      {"COM1", T::dtTCP, false},
        {"COM1", T::dtRawPrinter, false}, {"saida.txt", T::dtSerial, true},
        {"TCP:host", T::dtSerial, false}, {"TCP:host", T::dtHook, false},
        {"DLLElgin", T::dtHook, true},    {"USB:TM", T::dtBlueTooth, false},
    };
    for (const auto& Caso : Casos) {
        TDIDuDevice Device;
        Device.SetPorta(QString::fromUtf8(Caso.Porta));
        // Antes holds the type SetPorta deduced, so a refused SetDeviceType can be shown to leave
        // it untouched.
        const TDIDuDeviceType Antes = Device.DeviceType();
        // MensagemDeErro returns the thrown message, or "(nenhuma exceção)" when the call
        // completes.
        const QString Erro = MensagemDeErro([&] { Device.SetDeviceType(Caso.Tipo); });
        if (Caso.Aceita) {
            EXPECT_EQ(Erro, QStringLiteral("(nenhuma exceção)")) << Caso.Porta;
            EXPECT_EQ(Device.DeviceType(), Caso.Tipo) << Caso.Porta;
        } else {
            EXPECT_EQ(Erro, Recusa) << Caso.Porta;
            EXPECT_EQ(Device.DeviceType(), Antes) << Caso.Porta;
        }
    }
}

// SetTimeOut takes seconds and stores milliseconds, raising anything below one second to 1000 ms.
// Both 0 and -5 give 1000, and 10000 s gives 10000000 ms. TimeOut reads back whole seconds,
// truncating and never going below 1: 1999 ms reads 1, 2500 reads 2, 0 reads 1.
TEST(TDIDuDevice, TempoLimiteEmSegundosEMilissegundos)
{
    const struct
    {
        int Segundos;
        int Milissegundos;
    } Escritas[] = {{0, 1000}, {1, 1000}, {-5, 1000}, {3, 3000}, {10000, 10000000}};
    for (const auto& Caso : Escritas) {
        TDIDuDevice Device;
        Device.SetTimeOut(Caso.Segundos);
        EXPECT_EQ(Device.TimeOutMilissegundos(), Caso.Milissegundos) << Caso.Segundos;
    }
    const struct
    {
        int Milissegundos;
        int Segundos;
    } Leituras[] = {{300, 1}, {1999, 1}, {2500, 2}, {3000, 3}, {0, 1}};
    for (const auto& Caso : Leituras) {
        TDIDuDevice Device;
        Device.SetTimeOutMilissegundos(Caso.Milissegundos);
        EXPECT_EQ(Device.TimeOut(), Caso.Segundos) << Caso.Milissegundos;
    }
    TDIDuDevice Device;
    // An untouched device starts with 3000 ms.
    EXPECT_EQ(Device.TimeOutMilissegundos(), 3000);
}

// TraduzirLog is static and renders bytes for the log. Named control bytes become bracketed names,
// and printable ASCII from space to tilde is kept as is. Every other byte becomes its decimal
// value in brackets: 0x04 gives [4], 0x7f gives [127] and 0xff gives [255]. An empty array yields
// an empty string.
TEST(TDIDuDevice, LogTraduzOsBytes)
{
    const struct
    {
        QByteArray Dados;
        const char* Texto;
    } Casos[] = {
        {QByteArray("\x00\x01\x02\x03\x05\x06", 6), "[NUL][SOH][STX][ETX][ENQ][ACK]"},
        {QByteArray("\x08\x09\x0a\x0c\x0d\x11\x15", 7), "[BS][TAB][LF][FF][CR][WAK][NAK]"},
        {QByteArray("\x1b@\x1c\x1dV", 5), "[ESC]@[FS][GS]V"},
        {QByteArray("Az ~", 4), "Az ~"},
        {QByteArray("\x04\x07\x7f\x80\xff", 5), "[4][7][127][128][255]"},
        {QByteArray(), ""},
    };
    for (const auto& Caso : Casos)
        EXPECT_EQ(TDIDuDevice::TraduzirLog(Caso.Dados), QString::fromUtf8(Caso.Texto));
}

// The NULL port lets Ativar succeed without hardware while ArqLOG still records the traffic.
TEST(TDIDuDevice, LogGravaLinhasComHoraETraducao)
{
    QTemporaryDir Pasta;
    TDIDuDevice Device;
    Device.SetArqLOG(Pasta.filePath(QStringLiteral("device.log")));
    Device.SetPorta(QStringLiteral("NULL"));
    Device.Ativar();
    Device.EnviaString(QByteArray("\x1b@ok\n", 5));
    QFile Log(Device.ArqLOG());
    ASSERT_TRUE(Log.open(QIODevice::ReadOnly));
    // Lines end in CR LF. Splitting on LF leaves the CR on each piece, and the empty piece after
    // the final LF is skipped.
    const QList<QByteArray> Linhas = Log.readAll().split('\n');
    bool AchouEnvio = false;
    for (const QByteArray& Linha : Linhas) {
        if (Linha.isEmpty())
            continue;
        EXPECT_TRUE(Linha.endsWith('\r')) << Linha.constData();
        // "-- dd/mm hh:nn:ss:zzz texto"
        EXPECT_TRUE(QString::fromUtf8(Linha).contains(QRegularExpression(
            QStringLiteral("^-- \\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d\\d\\d "))))
            << Linha.constData();
        // The send entry ends with the method name, the TraduzirLog form of the bytes and a
        // closing parenthesis.
        if (Linha.endsWith(" EnviaString[ESC]@ok[LF])\r"))
            AchouEnvio = true;
    }
    EXPECT_TRUE(AchouEnvio);
}

// The NULL port activates, swallows writes, and answers reads with nothing. With 50 ms timeouts,
// LeString returns empty and LeByte and BytesParaLer return 0, without throwing.
TEST(TDIDuDevice, PortaNulaAtivaDescartaELeVazio)
{
    TDIDuDevice Device;
    Device.SetPorta(QStringLiteral("NULL"));
    Device.Ativar();
    EXPECT_TRUE(Device.Ativo());
    Device.EnviaString("descartado");
    EXPECT_TRUE(Device.LeString(50).isEmpty());
    EXPECT_EQ(Device.LeByte(50), 0);
    EXPECT_EQ(Device.BytesParaLer(), 0);
    Device.Desativar();
    EXPECT_FALSE(Device.Ativo());
}

TEST(TDIDuDevice, AtivarSemPortaUtilizavelFalhaEFicaInativo)
{
    // An empty port and an unrecognised one both fail with "Porta não definida" and stay inactive.
    // "NULL" is also dtNenhum yet activates, as the previous test shows.
    for (const char* Porta : {"", "XYZ"}) {
        TDIDuDevice Device;
        Device.SetPorta(QString::fromUtf8(Porta));
        EXPECT_EQ(MensagemDeErro([&] { Device.Ativar(); }), QStringLiteral("Porta não definida"))
            << Porta;
        EXPECT_FALSE(Device.Ativo());
    }
}

// While active, SetPorta with a different port throws and keeps the old one. Repeating the current
// port is accepted. After SetAtivo(false) the change goes through.
TEST(TDIDuDevice, PortaNaoMudaComDispositivoAtivo)
{
    TDIDuDevice Device;
    Device.SetPorta(QStringLiteral("NULL"));
    Device.SetAtivo(true);
    EXPECT_EQ(MensagemDeErro([&] { Device.SetPorta(QStringLiteral("COM1")); }),
              QStringLiteral("Não é possível mudar a Porta com o Dispositivo Ativo"));
    EXPECT_EQ(Device.Porta(), QStringLiteral("NULL"));
    // A mesma porta de novo não é mudança.
    EXPECT_EQ(MensagemDeErro([&] { Device.SetPorta(QStringLiteral("NULL")); }),
              QStringLiteral("(nenhuma exceção)"));
    Device.SetAtivo(false);
    Device.SetPorta(QStringLiteral("COM1"));
    EXPECT_EQ(Device.Porta(), QStringLiteral("COM1"));
}

// Without hooks, USB:, BTH: and DLL ports fail in Ativar. The message starts with "Porta <porta>
// não suportada" and names the transport. The DLL port activates only when hooks are set, as
// GanchosRecebemOTrafego shows.
TEST(TDIDuDevice, PortasSemTransporteNesteSistemaFalhamComONome)
{
    const struct
    {
        const char* Porta;
        const char* Trecho;
    } Casos[] = {{"USB:TM-T20", "USB"}, {"BTH:MPT-II", "Bluetooth"}, {"DLLElgin", "DLL"}};
    for (const auto& Caso : Casos) {
        TDIDuDevice Device;
        Device.SetPorta(QString::fromUtf8(Caso.Porta));
        const QString Erro = MensagemDeErro([&] { Device.Ativar(); });
        EXPECT_TRUE(Erro.startsWith(
            QStringLiteral("Porta %1 não suportada").arg(QString::fromUtf8(Caso.Porta))))
            << Erro.toStdString();
        EXPECT_TRUE(Erro.contains(QString::fromUtf8(Caso.Trecho))) << Erro.toStdString();
        EXPECT_FALSE(Device.Ativo());
    }
    // USB and Bluetooth discovery add nothing to the list.
    TDIDuDevice Device;
    QStringList Portas;
    Device.AcharPortasUSB(Portas);
    Device.AcharPortasBlueTooth(Portas, true);
    EXPECT_TRUE(Portas.isEmpty());
    // Tipo and Protocolo are seeded with non-default values to show which out-parameter is
    // written: Protocolo becomes 0 while Tipo keeps htLabelPrinter.
    TDIDuUSBHardwareType Tipo = TDIDuUSBHardwareType::htLabelPrinter;
    int Protocolo = 7;
    Device.SetPorta(QStringLiteral("USB:TM-T20"));
    Device.DetectarTipoEProtocoloDispositivoUSB(Tipo, Protocolo);
    EXPECT_EQ(Protocolo, 0);
    EXPECT_EQ(Tipo, TDIDuUSBHardwareType::htLabelPrinter);
}

// ParamsString lists only the values that differ from the defaults: it is empty on a new device
// and "BAUD=4800" after SetBaud(4800). DeviceToString(false) writes every parameter.
TEST(TDIDuDevice, ParamsStringLeEEscreveOsParametrosSeriais)
{
    TDIDuDevice Device;
    EXPECT_EQ(Device.ParamsString(), QString());
    EXPECT_EQ(Device.DeviceToString(false),
              QStringLiteral("BAUD=9600 DATA=8 PARITY=N STOP=1 HANDSHAKE= MAXBANDWIDTH=0 "
                             "SENDBYTESCOUNT=0 SENDBYTESINTERVAL=0"));
    Device.SetBaud(4800);
    EXPECT_EQ(Device.ParamsString(), QStringLiteral("BAUD=4800"));

    // SetParamsString reads keys in any case and allows spaces around '='. It ignores a
    // non-numeric BAUD and an unknown parity letter, and takes "1,5" as one and a half stop bits.
    // RTS/CTS and XON/XOFF handshakes add HARDFLOW or SOFTFLOW when written back.
    const struct
    {
        const char* Texto;
        int Baud;
        int Data;
        TDIDuSerialParity Paridade;
        TDIDuSerialStop Stop;
        TDIDuHandShake HandShake;
        const char* Relido;
    } Casos[] = {
        {"baud=4800 parity=e stop=2", 4800, 8, TDIDuSerialParity::pEven, TDIDuSerialStop::s2,
         TDIDuHandShake::hsNenhum, "BAUD=4800 PARITY=E STOP=2"},
        {"BAUD = 19200", 19200, 8, TDIDuSerialParity::pNone, TDIDuSerialStop::s1,
         TDIDuHandShake::hsNenhum, "BAUD=19200"},
        {"BAUD=abc", 9600, 8, TDIDuSerialParity::pNone, TDIDuSerialStop::s1,
         TDIDuHandShake::hsNenhum, ""},
        {"DATA=7 PARITY=M STOP=1,5 HANDSHAKE=RTS/CTS", 9600, 7, TDIDuSerialParity::pMark,
         TDIDuSerialStop::s1eMeio, TDIDuHandShake::hsRTS_CTS,
         "DATA=7 PARITY=M STOP=1,5 HANDSHAKE=RTS/CTS HARDFLOW"},
        {"PARITY=X HANDSHAKE=XON/XOFF", 9600, 8, TDIDuSerialParity::pNone, TDIDuSerialStop::s1,
         TDIDuHandShake::hsXON_XOFF, "HANDSHAKE=XON/XOFF SOFTFLOW"},
        {"HANDSHAKE=DTR/DSR SENDBYTESCOUNT=10 SENDBYTESINTERVAL=5", 9600, 8,
         TDIDuSerialParity::pNone, TDIDuSerialStop::s1, TDIDuHandShake::hsDTR_DSR,
         "HANDSHAKE=DTR/DSR SENDBYTESCOUNT=10 SENDBYTESINTERVAL=5"},
    };
    for (const auto& Caso : Casos) {
        // A fresh device per case, so Relido shows only what that text changed from the defaults.
        TDIDuDevice D;
        D.SetParamsString(QString::fromUtf8(Caso.Texto));
        EXPECT_EQ(D.Baud(), Caso.Baud) << Caso.Texto;
        EXPECT_EQ(D.Data(), Caso.Data) << Caso.Texto;
        EXPECT_EQ(D.Parity(), Caso.Paridade) << Caso.Texto;
        EXPECT_EQ(D.Stop(), Caso.Stop) << Caso.Texto;
        EXPECT_EQ(D.HandShake(), Caso.HandShake) << Caso.Texto;
        EXPECT_EQ(D.ParamsString(), QString::fromUtf8(Caso.Relido)) << Caso.Texto;
    }
    // BAUD=10 is numeric but below 50, so unlike BAUD=abc it is not ignored. It throws the same
    // range message as SetBaud.
    TDIDuDevice D;
    EXPECT_EQ(MensagemDeErro([&] { D.SetParamsString(QStringLiteral("BAUD=10")); }),
              QStringLiteral("Valor deve estar na faixa de 50 a 4000000.\n"
                             "Normalmente os equipamentos Seriais utilizam: 9600"));
}

// Baud must lie in 50..4000000 and data bits in 5..8. A refused value throws and keeps the
// previous one, so after seven refusals the defaults 9600 and 8 are still there.
TEST(TDIDuDevice, ValoresSeriaisForaDaFaixaSaoRecusados)
{
    const QString FaixaBaud = QStringLiteral("Valor deve estar na faixa de 50 a 4000000.\n"
                                             "Normalmente os equipamentos Seriais utilizam: 9600");
    const QString FaixaData =
        QStringLiteral("Valor deve estar na faixa de 5 a 8.\n"
                       "Normalmente os equipamentos Seriais utilizam: 7 ou 8");
    TDIDuDevice Device;
    for (int Baud : {49, 0, -9600, 4000001})
        EXPECT_EQ(MensagemDeErro([&] { Device.SetBaud(Baud); }), FaixaBaud) << Baud;
    for (int Data : {4, 9, 0})
        EXPECT_EQ(MensagemDeErro([&] { Device.SetData(Data); }), FaixaData) << Data;
    EXPECT_EQ(Device.Baud(), 9600);
    EXPECT_EQ(Device.Data(), 8);
    // Both ends of each range are accepted.
    Device.SetBaud(50);
    Device.SetBaud(4000000);
    Device.SetData(5);
    EXPECT_EQ(Device.Baud(), 4000000);
    EXPECT_EQ(Device.Data(), 5);
}

// HardFlow and SoftFlow are read from the handshake, and RTS/CTS turns on only HardFlow.
TEST(TDIDuDevice, HandShakeDefineOsFluxos)
{
    TDIDuDevice Device;
    Device.SetHandShake(TDIDuHandShake::hsRTS_CTS);
    EXPECT_TRUE(Device.HardFlow());
    EXPECT_FALSE(Device.SoftFlow());
    Device.SetHandShake(TDIDuHandShake::hsNenhum);
    EXPECT_FALSE(Device.HardFlow());
    EXPECT_FALSE(Device.SoftFlow());
    // Os fluxos escritos só trocam o handshake.
    Device.SetSoftFlow(true);
    EXPECT_EQ(Device.HandShake(), TDIDuHandShake::hsXON_XOFF);
    // SetHardFlow(false) leaves an XON/XOFF handshake alone, while SetSoftFlow(false) resets it to
    // none.
    Device.SetHardFlow(false);
    EXPECT_EQ(Device.HandShake(), TDIDuHandShake::hsXON_XOFF);
    Device.SetSoftFlow(false);
    EXPECT_EQ(Device.HandShake(), TDIDuHandShake::hsNenhum);
}

// Assign copies the serial and block-send parameters and the hooks. The destination keeps its
// empty port and its 3000 ms timeout.
TEST(TDIDuDevice, AssignCopiaParametrosMasNaoPortaNemTempo)
{
    TDIDuDevice Origem;
    Origem.SetParamsString(QStringLiteral("BAUD=19200 DATA=7 PARITY=O STOP=2 HANDSHAKE=RTS/CTS"));
    Origem.SetSendBytesCount(32);
    Origem.SetSendBytesInterval(5);
    Origem.SetPorta(QStringLiteral("COM2"));
    Origem.SetTimeOut(9);
    QByteArray Enviado;
    Origem.SetHookEnviaString([&](const QByteArray& Cmd) { Enviado += Cmd; });
    TDIDuDevice Destino;
    Destino.Assign(Origem);
    EXPECT_EQ(Destino.ParamsString(), Origem.ParamsString());
    EXPECT_EQ(Destino.Porta(), QString());
    EXPECT_EQ(Destino.TimeOutMilissegundos(), 3000);
    ASSERT_TRUE(bool(Destino.HookEnviaString()));
    // The copied hook still writes into Enviado, which the origin's lambda captured by reference.
    Destino.HookEnviaString()("x");
    EXPECT_EQ(Enviado, QByteArray("x"));
}

// With hooks set, a DLL port runs entirely through them. HookAtivar receives the port and the full
// parameter string, and sends and reads go to HookEnviaString and HookLeString. Desativar calls
// HookDesativar with the port.
TEST(TDIDuDevice, GanchosRecebemOTrafego)
{
    TDIDuDevice Device;
    QString PortaAtivada, Parametros, PortaDesativada;
    QByteArray Enviado;
    // "nunca" is a third chunk that must stay unrequested.
    QList<QByteArray> Respostas = {"AB", "CD\r", "nunca"};
    Device.SetHookAtivar([&](const QString& P, const QString& Params) {
        PortaAtivada = P;
        Parametros = Params;
    });
    Device.SetHookDesativar([&](const QString& P) { PortaDesativada = P; });
    Device.SetHookEnviaString([&](const QByteArray& Cmd) { Enviado += Cmd; });
    Device.SetHookLeString([&](int, int, QByteArray& Retorno) {
        Retorno = Respostas.isEmpty() ? QByteArray() : Respostas.takeFirst();
    });
    Device.SetPorta(QStringLiteral("DLLElgin"));
    Device.Ativar();
    EXPECT_EQ(PortaAtivada, QStringLiteral("DLLElgin"));
    EXPECT_TRUE(Parametros.startsWith(QStringLiteral("BAUD=9600 DATA=8")));
    Device.EnviaString("\x1b@");
    EXPECT_EQ(Enviado, QByteArray("\x1b@"));
    // Até o terminador, que sai do resultado; o resto nem é pedido.
    EXPECT_EQ(Device.LeString(1000, 10, "\r"), QByteArray("ABCD"));
    EXPECT_EQ(Respostas.size(), 1);
    Device.Desativar();
    EXPECT_EQ(PortaDesativada, QStringLiteral("DLLElgin"));
}

// Without a byte count, each call asks the hook for one byte. A hook that keeps returning nothing
// is polled until the 200 ms timeout, and LeString then returns empty instead of throwing.
TEST(TDIDuDevice, LeituraPorGanchoQueNadaRecebeDevolveVazioNoTempo)
{
    TDIDuDevice Device;
    int Chamadas = 0;
    Device.SetHookLeString([&](int NumBytes, int, QByteArray& Retorno) {
        EXPECT_EQ(NumBytes, 1);
        ++Chamadas;
        Retorno.clear();
    });
    Device.SetPorta(QStringLiteral("DLLQualquer"));
    Device.Ativar();
    QElapsedTimer Relogio;
    Relogio.start();
    EXPECT_TRUE(Device.LeString(200).isEmpty());
    // The 10 ms under 200 allows for timer granularity.
    EXPECT_GE(Relogio.elapsed(), 190);
    EXPECT_LT(Relogio.elapsed(), 5000);
    EXPECT_GT(Chamadas, 0);
}

TEST(TDIDuDevice, NomeDocumentoPadraoEAparado)
{
    TDIDuDevice Device;
    // The default name is the class name.
    EXPECT_EQ(Device.NomeDocumento(), QStringLiteral("TDIDuDevice"));
    // Only surrounding spaces are trimmed; inner spaces, '-' and '|' are kept.
    Device.SetNomeDocumento(QStringLiteral("  Kelmo - PDV | NFC-e "));
    EXPECT_EQ(Device.NomeDocumento(), QStringLiteral("Kelmo - PDV | NFC-e"));
}

// AcharPortas may list RAW: queues, which are skipped here. Every other entry must deduce to
// dtSerial and activate without error, so only ports that actually open are listed.
TEST(TDIDuDevice, AcharPortasListaSeriaisQueAbremEFilas)
{
    TDIDuDevice Device;
    Device.SetTimeOutMilissegundos(1000);
    QStringList Portas;
    Device.AcharPortas(Portas);
    for (const QString& Porta : Portas) {
        if (Porta.startsWith(QLatin1String("RAW:")))
            continue;
        EXPECT_EQ(Device.DeduzirTipoPorta(Porta), TDIDuDeviceType::dtSerial) << Porta.toStdString();
        // Listada é porta que abre.
        TDIDuDevice Teste;
        Teste.SetPorta(Porta);
        EXPECT_EQ(MensagemDeErro([&] { Teste.Ativar(); }), QStringLiteral("(nenhuma exceção)"))
            << Porta.toStdString();
    }
}
