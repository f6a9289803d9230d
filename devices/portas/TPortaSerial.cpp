// Porta serial bloqueante sobre termios, com tempos limite em toda operação.
#include "devices/portas/TPortaSerial.h"

#include "devices/portas/BaudArbitrario.h"
#include "devices/portas/EDIDuDeviceException.h"

#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Pairs a numeric baud rate with its termios speed constant, for the rates termios names directly.
struct TVelocidade
{
    int Baud;
    speed_t Constante;
};

// Only exact matches in this table go through cfsetispeed and cfsetospeed. Any other rate is
// applied afterwards by DefinirBaudArbitrario.
const TVelocidade Velocidades[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000}};

} // namespace

TPortaSerial::~TPortaSerial()
{
    // Closes with errors ignored, so destruction never throws.
    Fechar(true);
}

QString TPortaSerial::CaminhoDispositivo(const QString& APorta)
{
    // Matches "COMn" or "\\.\COMn" in any letter case, after trimming. "com3" becomes /dev/ttyS2.
    // "COM0" fails the N >= 1 test and is returned unchanged.
    static const QRegularExpression Com(QStringLiteral("^(?:\\\\\\\\\\.\\\\)?COM(\\d+)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch M = Com.match(APorta.trimmed());
    if (M.hasMatch()) {
        const int N = M.captured(1).toInt();
        if (N >= 1)
            return QStringLiteral("/dev/ttyS%1").arg(N - 1);
    }
    return APorta.trimmed();
}

void TPortaSerial::LancarErroSistema(int Erro, const QString& Operacao)
{
    // Turns errno into the class's error codes: missing device 2, busy or no permission 5, invalid
    // data 13. Any other errno is used as its own code, with the strerror text.
    switch (Erro) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
    case EIO:
        throw EDIDuDeviceException(QStringLiteral("Porta %1 não encontrada").arg(FNome),
                                   ErroNaoEncontrada);
    case EACCES:
    case EPERM:
    case EBUSY:
    case EWOULDBLOCK:
        throw EDIDuDeviceException(
            QStringLiteral("Porta %1 em uso por outro programa ou sem permissão de acesso")
                .arg(FNome),
            ErroAcessoNegado);
    case ENOTTY:
    case EINVAL:
        throw EDIDuDeviceException(
            QStringLiteral("Dados inválidos para a porta %1 (%2)").arg(FNome, Operacao),
            ErroDadosInvalidos);
    default:
        throw EDIDuDeviceException(QStringLiteral("Erro %1 na porta %2 (%3): %4")
                                       .arg(Erro)
                                       .arg(FNome, Operacao, QString::fromUtf8(strerror(Erro))),
                                   Erro);
    }
}

void TPortaSerial::LancarTempoEsgotado()
{
    throw EDIDuDeviceException(
        QStringLiteral("Tempo esgotado aguardando dados da porta %1").arg(FNome),
        ErroTempoEsgotado);
}

void TPortaSerial::Avisar(TPortaSerialEvento Evento, const QString& Valor)
{
    // The callback is optional; with none set, events are dropped.
    if (FOnStatus)
        FOnStatus(Evento, Valor);
}

void TPortaSerial::Abrir(const QString& APorta)
{
    // Any handle still open is released first, so calling Abrir again on an open port reopens it.
    Fechar(true);
    FNome = CaminhoDispositivo(APorta);
    Avisar(TPortaSerialEvento::Abrindo, FNome);
    const QByteArray Caminho = FNome.toLocal8Bit();
    // O_NOCTTY keeps the tty from becoming the process's controlling terminal. The handle stays
    // nonblocking, and waits are done elsewhere with poll.
    const int H = ::open(Caminho.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (H < 0)
        LancarErroSistema(errno, QStringLiteral("open"));
    // Stored before the checks, so the catch below can release it through FecharHandle.
    FHandle = H;
    try {
        if (!isatty(H))
            LancarErroSistema(ENOTTY, QStringLiteral("isatty"));
        // Uso exclusivo: flock vale também para o superusuário, TIOCEXCL para os demais.
        if (flock(H, LOCK_EX | LOCK_NB) < 0)
            LancarErroSistema(errno == EWOULDBLOCK ? EBUSY : errno, QStringLiteral("flock"));
        ioctl(H, TIOCEXCL);
    } catch (...) {
        // If the tty check or the lock fails, the handle is released and the exception is
        // rethrown, so the port is never left half open.
        FecharHandle();
        throw;
    }
    Avisar(TPortaSerialEvento::Aberta, FNome);
}

void TPortaSerial::Fechar(bool IgnorarErros)
{
    if (FHandle < 0)
        return;
    // O que ainda não saiu tem o tempo de envio para sair; depois é descartado, para que o
    // fechamento nunca espere sem limite pela linha.
    const qint64 Prazo = Agora() + std::max(FTimeOutEnvio, 1);
    int Pendentes = 0;
    // The wait also ends as soon as TIOCOUTQ fails, for example on a device that does not support
    // it.
    while (ioctl(FHandle, TIOCOUTQ, &Pendentes) == 0 && Pendentes > 0 && Agora() < Prazo)
        usleep(5000);
    tcflush(FHandle, TCOFLUSH);
    ioctl(FHandle, TIOCNXCL);
    const int R = ::close(FHandle);
    // errno is saved right after close, before Avisar can run code that changes it.
    const int Erro = errno;
    FHandle = -1;
    // Clears the read buffer and the end-of-stream flag, so a later Abrir starts with no stale
    // data.
    FBuffer.clear();
    FFimDoFluxo = false;
    Avisar(TPortaSerialEvento::Fechada, FNome);
    // EINTR from close is never reported; other errors are reported only when IgnorarErros is
    // false.
    if (R < 0 && !IgnorarErros && Erro != EINTR)
        LancarErroSistema(Erro, QStringLiteral("close"));
}

void TPortaSerial::Configurar(int ABaud, int AData, char AParidade, int AStop, bool SoftFlow,
                              bool HardFlow)
{
    // Does nothing on a closed port, so parameters can be set before Abrir without failing.
    if (FHandle < 0)
        return;
    termios T;
    if (tcgetattr(FHandle, &T) < 0)
        LancarErroSistema(errno, QStringLiteral("tcgetattr"));
    // Starts from raw mode. CLOCAL makes the port ignore modem control lines, and CREAD turns the
    // receiver on.
    cfmakeraw(&T);
    T.c_cflag |= CLOCAL | CREAD;
    // Every size, parity, stop and hardware-flow bit is cleared first, so nothing from the
    // previous setup carries over.
    T.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    switch (AData) {
    case 5:
        T.c_cflag |= CS5;
        break;
    case 6:
        T.c_cflag |= CS6;
        break;
    case 7:
        T.c_cflag |= CS7;
        break;
    // Any size other than 5, 6 or 7, including 0 or 9, becomes 8 data bits.
    default:
        T.c_cflag |= CS8;
        break;
    }
    switch (AParidade) {
    case 'O':
        T.c_cflag |= PARENB | PARODD;
        break;
    case 'E':
        T.c_cflag |= PARENB;
        break;
    case 'M':
        // Mark parity is CMSPAR plus PARODD; space parity is CMSPAR alone. An unknown letter falls
        // to default and means no parity.
        T.c_cflag |= PARENB | CMSPAR | PARODD;
        break;
    case 'S':
        T.c_cflag |= PARENB | CMSPAR;
        break;
    default:
        break;
    }
    // Um e meio não existe no termios: vai como dois (quem chama registra no log).
    if (AStop != 0)
        T.c_cflag |= CSTOPB;
    if (HardFlow)
        T.c_cflag |= CRTSCTS;
    // IXANY is always cleared, so with soft flow only an XON resumes output.
    T.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (SoftFlow)
        T.c_iflag |= IXON | IXOFF;
    // Com VMIN 0 a leitura sem bloqueio devolve 0 sem dados, como se fosse o fim; com 1 ela
    // devolve EAGAIN e a espera fica com o poll.
    T.c_cc[VMIN] = 1;
    T.c_cc[VTIME] = 0;
    const auto Achou = std::find_if(std::begin(Velocidades), std::end(Velocidades),
                                    [ABaud](const TVelocidade& V) { return V.Baud == ABaud; });
    // When the rate is not in the table, the speed read by tcgetattr is kept until
    // DefinirBaudArbitrario runs.
    if (Achou != std::end(Velocidades)) {
        cfsetispeed(&T, Achou->Constante);
        cfsetospeed(&T, Achou->Constante);
    }
    if (tcsetattr(FHandle, TCSANOW, &T) < 0) {
        // A libc confere o que o driver guardou. Um driver sem bits de dados nem paridade
        // (o pseudo-terminal força 8 bits sem paridade) fica com o resto aplicado: serve.
        const int Erro = errno;
        termios Lido;
        // Tolerates EINVAL only when the output speed, the input flags and every cflag bit except
        // CSIZE and PARENB match what was asked. Any other mismatch is raised as an error.
        const bool SoTamanhoEParidade =
            Erro == EINVAL && tcgetattr(FHandle, &Lido) == 0 &&
            cfgetospeed(&Lido) == cfgetospeed(&T) &&
            ((Lido.c_cflag ^ T.c_cflag) & ~tcflag_t(CSIZE | PARENB)) == 0 &&
            Lido.c_iflag == T.c_iflag;
        if (!SoTamanhoEParidade)
            LancarErroSistema(Erro, QStringLiteral("tcsetattr"));
    }
    // An arbitrary rate the driver rejects is raised as EINVAL, which is code 13.
    if (Achou == std::end(Velocidades) && !DefinirBaudArbitrario(FHandle, ABaud))
        LancarErroSistema(EINVAL, QStringLiteral("baud %1").arg(ABaud));
}

void TPortaSerial::MudarLinha(int Linha, bool Valor)
{
    // Pseudo-terminais e alguns adaptadores não têm linhas de modem: o pedido é ignorado.
    if (FHandle >= 0)
        ioctl(FHandle, Valor ? TIOCMBIS : TIOCMBIC, &Linha);
}

bool TPortaSerial::LerLinha(int Linha, bool& Valor)
{
    int Estado = 0;
    // Returns false when the port is closed or TIOCMGET fails, and then leaves Valor unchanged.
    if (FHandle < 0 || ioctl(FHandle, TIOCMGET, &Estado) < 0)
        return false;
    Valor = (Estado & Linha) != 0;
    return true;
}

void TPortaSerial::SetRTS(bool Valor)
{
    MudarLinha(TIOCM_RTS, Valor);
}

void TPortaSerial::SetDTR(bool Valor)
{
    MudarLinha(TIOCM_DTR, Valor);
}

bool TPortaSerial::LerCTS(bool& Valor)
{
    return LerLinha(TIOCM_CTS, Valor);
}

bool TPortaSerial::LerDSR(bool& Valor)
{
    return LerLinha(TIOCM_DSR, Valor);
}

int TPortaSerial::Escrever(const QByteArray& Dados)
{
    // A closed port gives EBADF. EBADF is not in the switch, so it is reported through the generic
    // branch with its own errno as the code.
    if (FHandle < 0)
        LancarErroSistema(EBADF, QStringLiteral("write"));
    const qint64 Inicio = Agora();
    const int N =
        EscreverAte(Dados.constData(), int(Dados.size()), Inicio + std::max(FTimeOutEnvio / 10, 1));
    LimitarBanda(Inicio, N);
    // The Escrita event carries the byte count and is sent only when something was written.
    if (N > 0)
        Avisar(TPortaSerialEvento::Escrita, QString::number(N));
    return N;
}

void TPortaSerial::Purgar()
{
    if (FHandle >= 0)
        tcflush(FHandle, TCIOFLUSH);
    FBuffer.clear();
}
