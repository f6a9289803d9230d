// Base das portas bloqueantes sobre um descritor (serial e TCP): leituras com tempo limite.
#include "devices/portas/TCanalFD.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Monotonic milliseconds, unaffected by changes to the wall clock; every deadline here is an
// absolute value of this clock.
qint64 TCanalFD::Agora()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Recomputes the remaining time on each pass, so retries after EINTR do not extend the deadline.
// Once the deadline has passed, it polls once with zero wait. Any reported event counts as ready.
bool TCanalFD::Aguardar(short Eventos, qint64 Prazo)
{
    for (;;) {
        const qint64 Resta = Prazo - Agora();
        pollfd P{FHandle, Eventos, 0};
        const int R = poll(&P, 1, Resta > 0 ? int(Resta) : 0);
        if (R > 0)
            return true;
        if (R == 0)
            return false;
        if (errno != EINTR)
            LancarErroSistema(errno, QStringLiteral("poll"));
    }
}

// Reads into FBuffer until the descriptor would block. Returns true only on EAGAIN/EWOULDBLOCK. A
// closed handle, end of file or EIO returns false, and the last two set FFimDoFluxo.
bool TCanalFD::Drenar()
{
    if (FHandle < 0)
        return false;
    char Bloco[4096];
    for (;;) {
        const ssize_t N = ::read(FHandle, Bloco, sizeof Bloco);
        if (N > 0) {
            FBuffer.append(Bloco, int(N));
            continue;
        }
        if (N == 0) {
            FFimDoFluxo = true;
            return false;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return true;
        // Um pseudo-terminal sem o outro lado responde EIO: é o fim do fluxo.
        if (errno == EIO) {
            FFimDoFluxo = true;
            return false;
        }
        LancarErroSistema(errno, QStringLiteral("read"));
    }
}

// Priority: a byte count first, then a terminator, otherwise whatever has arrived.
QByteArray TCanalFD::Ler(int ATimeOut, int NumBytes, const QByteArray& Terminador)
{
    if (NumBytes > 0)
        return LerContagem(NumBytes, ATimeOut);
    if (!Terminador.isEmpty())
        return LerAte(Terminador, ATimeOut);
    return LerPacote(ATimeOut);
}

QByteArray TCanalFD::LerContagem(int NumBytes, int ATimeOut)
{
    const qint64 Prazo = Agora() + ATimeOut;
    Drenar();
    while (FBuffer.size() < NumBytes) {
        // End of stream with nothing buffered is reported as EPIPE.
        if (FFimDoFluxo && FBuffer.isEmpty())
            LancarErroSistema(EPIPE, QStringLiteral("read"));
        // A timeout or end of stream with some data returns empty and leaves those bytes in
        // FBuffer. For example, asking for 10 bytes with 4 arrived returns nothing and keeps the
        // 4. Only an empty buffer raises the timeout.
        if (FFimDoFluxo || !Aguardar(POLLIN, Prazo)) {
            if (FBuffer.isEmpty())
                LancarTempoEsgotado();
            return QByteArray();
        }
        Drenar();
    }
    const QByteArray Resultado = FBuffer.left(NumBytes);
    FBuffer.remove(0, NumBytes);
    return Resultado;
}

QByteArray TCanalFD::LerAte(const QByteArray& Terminador, int ATimeOut)
{
    const qint64 Prazo = Agora() + ATimeOut;
    Drenar();
    qsizetype Pos;
    // The result excludes the terminator, which is also consumed. With buffer "OK\r\nX" and
    // terminator "\r\n", this returns "OK" and leaves "X".
    while ((Pos = FBuffer.indexOf(Terminador)) < 0) {
        if (FFimDoFluxo)
            LancarErroSistema(EPIPE, QStringLiteral("read"));
        if (!Aguardar(POLLIN, Prazo))
            LancarTempoEsgotado();
        Drenar();
    }
    const QByteArray Resultado = FBuffer.left(Pos);
    FBuffer.remove(0, Pos + Terminador.size());
    return Resultado;
}

QByteArray TCanalFD::LerPacote(int ATimeOut)
{
    const qint64 Prazo = Agora() + ATimeOut;
    Drenar();
    while (FBuffer.isEmpty()) {
        if (FFimDoFluxo)
            LancarErroSistema(EPIPE, QStringLiteral("read"));
        if (!Aguardar(POLLIN, Prazo))
            LancarTempoEsgotado();
        Drenar();
    }
    QByteArray Resultado;
    // The swap hands over everything buffered and leaves FBuffer empty.
    Resultado.swap(FBuffer);
    return Resultado;
}

int TCanalFD::BytesEsperando()
{
    int N = 0;
    // If FIONREAD fails, the kernel's pending bytes count as 0; the total is the local buffer plus
    // the kernel's count.
    if (FHandle >= 0 && ioctl(FHandle, FIONREAD, &N) < 0)
        N = 0;
    return int(FBuffer.size()) + N;
}

void TCanalFD::Purgar()
{
    // Pulls pending kernel data into the buffer first, so clearing the buffer discards both.
    Drenar();
    FBuffer.clear();
}

// Returns how many bytes went out before the deadline, which may be fewer than Tamanho. A write of
// 0 also waits for POLLOUT.
int TCanalFD::EscreverAte(const char* Dados, int Tamanho, qint64 Prazo)
{
    int Escritos = 0;
    while (Escritos < Tamanho) {
        const long N = EscreverBruto(Dados + Escritos, (unsigned long)(Tamanho - Escritos));
        if (N > 0) {
            Escritos += int(N);
            continue;
        }
        if (N < 0 && errno == EINTR)
            continue;
        if (N < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            LancarErroSistema(errno, QStringLiteral("write"));
        if (!Aguardar(POLLOUT, Prazo))
            break;
    }
    return Escritos;
}

void TCanalFD::LimitarBanda(qint64 Inicio, qint64 Enviados)
{
    if (FMaxBandwidth <= 0 || Enviados <= 0)
        return;
    // Minimum time in ms for Enviados at FMaxBandwidth per second. For example, 2400 at 1200 needs
    // 2000 ms; if 500 ms have passed, it sleeps 1500.
    const qint64 Minimo = Enviados * 1000 / FMaxBandwidth;
    const qint64 Passou = Agora() - Inicio;
    if (Passou < Minimo)
        std::this_thread::sleep_for(std::chrono::milliseconds(Minimo - Passou));
}

// Also clears the buffer and the end-of-stream flag, so a reopened handle starts clean.
void TCanalFD::FecharHandle()
{
    if (FHandle >= 0)
        ::close(FHandle);
    FHandle = -1;
    FBuffer.clear();
    FFimDoFluxo = false;
}

// Returns what write returns: a byte count, or -1 with errno set, which EscreverAte inspects.
long TCanalFD::EscreverBruto(const char* Dados, unsigned long Tamanho)
{
    return long(::write(FHandle, Dados, Tamanho));
}
