// Cliente TCP bloqueante sobre sockets POSIX, com tempos limite em toda operação.
#include "devices/portas/TSocketTCP.h"

#include "devices/portas/EDIDuDeviceException.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Portuguese text for the common connection errno values and for the class's own timeout code,
// which shares its message with ETIMEDOUT. Anything else gets the strerror text.
QString TextoErro(int Erro)
{
    switch (Erro) {
    case ECONNREFUSED:
        return QStringLiteral("Conexão recusada");
    case ETIMEDOUT:
    case TSocketTCP::ErroTempoEsgotado:
        return QStringLiteral("Tempo de conexão esgotado");
    case EHOSTUNREACH:
        return QStringLiteral("Host inacessível");
    case ENETUNREACH:
        return QStringLiteral("Rede inacessível");
    case ECONNRESET:
        return QStringLiteral("Conexão reiniciada pelo outro lado");
    case EPIPE:
        return QStringLiteral("Conexão encerrada pelo outro lado");
    default:
        return QString::fromUtf8(strerror(Erro));
    }
}

} // namespace

TSocketTCP::~TSocketTCP()
{
    Fechar(true);
}

void TSocketTCP::LancarErroSistema(int Erro, const QString& Operacao)
{
    // The operation name is not part of the message. The message shows the code, the text and the
    // destination "host:port".
    Q_UNUSED(Operacao);
    throw EDIDuDeviceException(
        QStringLiteral("Erro de socket %1: %2 [%3]").arg(Erro).arg(TextoErro(Erro), FDestino),
        Erro);
}

void TSocketTCP::LancarTempoEsgotado()
{
    throw EDIDuDeviceException(QStringLiteral("Erro de socket %1: %2 [%3]")
                                   .arg(ErroTempoEsgotado)
                                   .arg(TextoErro(ErroTempoEsgotado), FDestino),
                               ErroTempoEsgotado);
}

long TSocketTCP::EscreverBruto(const char* Dados, unsigned long Tamanho)
{
    // MSG_NOSIGNAL makes a send to a peer that has closed fail with EPIPE instead of raising
    // SIGPIPE.
    return long(::send(FHandle, Dados, Tamanho, MSG_NOSIGNAL));
}

void TSocketTCP::Conectar(const QString& AHost, const QString& APorta)
{
    Fechar(true);
    // Set before name resolution, so even lookup failures name the destination.
    FDestino = AHost + QLatin1Char(':') + APorta;
    addrinfo Dica{};
    Dica.ai_family = AF_UNSPEC;
    Dica.ai_socktype = SOCK_STREAM;
    addrinfo* Enderecos = nullptr;
    const QByteArray Host = AHost.toUtf8();
    const QByteArray Servico = APorta.toUtf8();
    const int R = getaddrinfo(Host.constData(), Servico.constData(), &Dica, &Enderecos);
    // A failed lookup carries errno when getaddrinfo reports EAI_SYSTEM, and 11001 otherwise.
    if (R != 0 || !Enderecos)
        throw EDIDuDeviceException(QStringLiteral("Erro de socket: host não encontrado: %1 [%2]")
                                       .arg(QString::fromUtf8(gai_strerror(R)), FDestino),
                                   R == EAI_SYSTEM ? errno : 11001);
    // One deadline covers every resolved address together, not each address separately.
    const qint64 Prazo = Agora() + std::max(FTimeOutConexao, 1);
    int UltimoErro = ETIMEDOUT;
    // Tries the resolved addresses in order and stops at the first one that connects, which is
    // when FHandle becomes valid.
    for (addrinfo* A = Enderecos; A && FHandle < 0; A = A->ai_next) {
        const int H =
            ::socket(A->ai_family, A->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, A->ai_protocol);
        if (H < 0) {
            UltimoErro = errno;
            continue;
        }
        FHandle = H;
        // The socket is nonblocking, so EINPROGRESS means the connection is pending and the
        // POLLOUT wait below decides it. Any other failure moves on to the next address.
        if (::connect(H, A->ai_addr, A->ai_addrlen) < 0 && errno != EINPROGRESS) {
            UltimoErro = errno;
            FecharHandle();
            continue;
        }
        // A timeout ends the whole loop, because the shared deadline has already passed for every
        // remaining address.
        if (!Aguardar(POLLOUT, Prazo)) {
            UltimoErro = ErroTempoEsgotado;
            FecharHandle();
            break;
        }
        int Erro = 0;
        socklen_t Tam = sizeof Erro;
        // SO_ERROR gives the result of the pending connect. A nonzero value closes this socket and
        // the loop tries the next address.
        getsockopt(H, SOL_SOCKET, SO_ERROR, &Erro, &Tam);
        if (Erro != 0) {
            UltimoErro = Erro;
            FecharHandle();
        }
    }
    freeaddrinfo(Enderecos);
    // UltimoErro keeps the last failure seen, or ETIMEDOUT if no attempt recorded one.
    if (FHandle < 0)
        LancarErroSistema(UltimoErro, QStringLiteral("connect"));
    const int Um = 1;
    // Disables Nagle's algorithm, so short commands go out at once. A failure here is ignored.
    setsockopt(FHandle, IPPROTO_TCP, TCP_NODELAY, &Um, sizeof Um);
}

void TSocketTCP::Fechar(bool IgnorarErros)
{
    if (FHandle < 0)
        return;
    const int R = ::close(FHandle);
    // errno is saved before anything else can overwrite it.
    const int Erro = errno;
    FHandle = -1;
    FBuffer.clear();
    FFimDoFluxo = false;
    if (R < 0 && !IgnorarErros && Erro != EINTR)
        LancarErroSistema(Erro, QStringLiteral("close"));
}

void TSocketTCP::Enviar(const QByteArray& Dados)
{
    if (FHandle < 0)
        LancarErroSistema(ENOTCONN, QStringLiteral("send"));
    const qint64 Inicio = Agora();
    int Enviados = 0;
    while (Enviados < Dados.size()) {
        // The deadline is recomputed on each pass, so the time limit bounds a stall, not the whole
        // send. A transfer that keeps moving may take longer than TimeOutConexao.
        const int N = EscreverAte(Dados.constData() + Enviados, int(Dados.size()) - Enviados,
                                  Agora() + std::max(FTimeOutConexao, 1));
        // Zero bytes before the deadline counts as no progress and throws code 10060.
        if (N == 0)
            LancarErroSistema(ErroTempoEsgotado, QStringLiteral("send"));
        Enviados += N;
    }
    // Bandwidth limiting runs once, with the total and the start time of the whole send.
    LimitarBanda(Inicio, Enviados);
}
