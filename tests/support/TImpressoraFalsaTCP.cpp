// Impressora falsa num socket TCP de loopback, que responde às consultas de um roteiro.
#include "tests/support/TImpressoraFalsaTCP.h"

#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

TImpressoraFalsaTCP::TImpressoraFalsaTCP(const QMap<QByteArray, QByteArray>& Roteiro)
    : FRoteiro(Roteiro)
{
    // Port 0 lets the system pick the port, and getsockname reads it back. The serving thread
    // starts last, only after FPorta is known.
    FEscuta = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in Endereco{};
    Endereco.sin_family = AF_INET;
    Endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Endereco.sin_port = 0;
    socklen_t Tamanho = sizeof(Endereco);
    if (FEscuta < 0 || ::bind(FEscuta, reinterpret_cast<sockaddr*>(&Endereco), sizeof(Endereco)) ||
        ::listen(FEscuta, 4) ||
        ::getsockname(FEscuta, reinterpret_cast<sockaddr*>(&Endereco), &Tamanho))
        throw std::runtime_error("impressora falsa: não foi possível escutar no loopback");
    FPorta = ntohs(Endereco.sin_port);
    FLinha = std::thread([this] { Atender(); });
}

TImpressoraFalsaTCP::~TImpressoraFalsaTCP()
{
    // Atender polls with a 50 ms timeout and checks FParar between polls, so join returns soon
    // after the flag is set.
    FParar = true;
    FLinha.join();
    ::close(FEscuta);
}

QString TImpressoraFalsaTCP::PortaDispositivo() const
{
    return QStringLiteral("TCP:127.0.0.1:%1").arg(FPorta);
}

QByteArray TImpressoraFalsaTCP::Recebido() const
{
    std::lock_guard Trava(FTrava);
    return FRecebido;
}

bool TImpressoraFalsaTCP::AguardarRecebido(const QByteArray& Trecho, int TimeOutMilissegundos) const
{
    std::unique_lock Trava(FTrava);
    return FChegou.wait_for(Trava, std::chrono::milliseconds(TimeOutMilissegundos),
                            [&] { return FRecebido.contains(Trecho); });
}

void TImpressoraFalsaTCP::Atender()
{
    int Conexao = -1;
    QByteArray Pendente;
    while (!FParar) {
        // Polls the listener while no connection is open, and only the connection otherwise. A
        // second client therefore waits in the backlog until the first one closes.
        pollfd Espera{Conexao >= 0 ? Conexao : FEscuta, POLLIN, 0};
        if (::poll(&Espera, 1, 50) <= 0)
            continue;
        if (Conexao < 0) {
            Conexao = ::accept4(FEscuta, nullptr, nullptr, SOCK_CLOEXEC);
            Pendente.clear();
            continue;
        }
        char Bloco[4096];
        const ssize_t Lidos = ::read(Conexao, Bloco, sizeof(Bloco));
        // On end of stream or an error the connection is closed and the loop goes back to
        // accepting. Pendente is cleared on the next accept.
        if (Lidos <= 0) {
            ::close(Conexao);
            Conexao = -1;
            continue;
        }
        {
            // FRecebido changes under the lock before notify_all, which keeps the AguardarRecebido
            // predicate consistent.
            std::lock_guard Trava(FTrava);
            FRecebido.append(Bloco, Lidos);
        }
        FChegou.notify_all();
        Pendente.append(Bloco, Lidos);
        Responder(Conexao, Pendente);
    }
    if (Conexao >= 0)
        ::close(Conexao);
}

void TImpressoraFalsaTCP::Responder(int Conexao, QByteArray& Pendente)
{
    // Keys are tried in QMap byte order, so a key that is a prefix of another, like "A" before
    // "AB", wins. A complete key is answered and removed. If Pendente is the start of some key,
    // the code waits for more bytes; otherwise it drops one byte and retries. Receiving "XA"
    // against a key of "AB" drops X and keeps "A".
    while (!Pendente.isEmpty()) {
        bool Casou = false;
        bool Comeco = false;
        for (auto Item = FRoteiro.cbegin(); Item != FRoteiro.cend(); ++Item) {
            if (Pendente.startsWith(Item.key())) {
                if (!Item.value().isEmpty())
                    (void)!::write(Conexao, Item.value().constData(), Item.value().size());
                Pendente.remove(0, Item.key().size());
                Casou = true;
                break;
            }
            if (Item.key().startsWith(Pendente))
                Comeco = true;
        }
        if (Casou)
            continue;
        if (Comeco)
            break;
        Pendente.remove(0, 1);
    }
}
