// Servidor SMTP de teste em 127.0.0.1: texto puro, STARTTLS ou SMTPS, com autenticação.
#include "tests/support/TServidorSmtpTeste.h"

#include "tests/support/ServidorLoopback.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

// State shared by the test thread, the accept loop and every connection thread. Settings, Parar
// and Mensagens are read or changed under Trava, and Chegou wakes Mensagens() when a DATA block is
// stored.
struct TServidorSmtpTeste::TEstado
{
    TModo Modo = TModo::Texto;
    SSL_CTX* Contexto = nullptr;
    int Escuta = -1;
    bool Parar = false;
    bool Travado = false;
    QByteArray Usuario;
    QByteArray Senha;
    QList<QPair<QByteArray, QByteArray>> Recusas;
    QList<TMensagemSmtp> Mensagens;
    // Holds one thread per accepted socket. Only the accept loop appends to it, and the destructor
    // joins these threads after that loop has ended.
    std::vector<std::thread> Conexoes;
    mutable std::mutex Trava;
    mutable std::condition_variable Chegou;
};

namespace {

/// Uma conexão de texto ou TLS, lida linha a linha.
class TCanal
{
public:
    // The socket is not owned here. The destructor only shuts down and frees the TLS session, and
    // the connection thread closes the socket after Atender returns.
    explicit TCanal(int Socket) : FSocket(Socket) {}
    ~TCanal()
    {
        if (FSsl) {
            SSL_shutdown(FSsl);
            SSL_free(FSsl);
        }
    }
    // Starts server-side TLS on the already open socket. On a failed handshake the OpenSSL error
    // queue is cleared, and FSsl stays set, so the destructor still frees it.
    bool Cifrar(SSL_CTX* Contexto)
    {
        FSsl = SSL_new(Contexto);
        SSL_set_fd(FSsl, FSocket);
        if (SSL_accept(FSsl) != 1) {
            ERR_clear_error();
            return false;
        }
        return true;
    }
    bool Cifrada() const { return FSsl != nullptr; }
    // Appends CR LF to the line and ignores the result of the write. MSG_NOSIGNAL stops a peer
    // that has already closed from raising SIGPIPE.
    void Escrever(const QByteArray& Linha)
    {
        const QByteArray Dados = Linha + "\r\n";
        if (FSsl)
            SSL_write(FSsl, Dados.constData(), int(Dados.size()));
        else
            send(FSocket, Dados.constData(), size_t(Dados.size()), MSG_NOSIGNAL);
    }
    /// Uma linha sem o CR LF; falso quando a conexão acabou.
    bool Ler(QByteArray& Linha)
    {
        // Reads blocks of up to 4096 bytes until a CR LF is buffered. A closed peer, an error or
        // the receive timeout returns a value of zero or less, and the call then yields false.
        while (!FBuffer.contains("\r\n")) {
            char Bloco[4096];
            const int Lidos = FSsl ? SSL_read(FSsl, Bloco, sizeof(Bloco))
                                   : int(recv(FSocket, Bloco, sizeof(Bloco), 0));
            if (Lidos <= 0)
                return false;
            FBuffer.append(Bloco, Lidos);
        }
        // Fim is the index of the CR, so removing Fim + 2 bytes drops the line and its terminator.
        // For example, "EHLO a\r\nQUIT\r\n" gives "EHLO a" and keeps "QUIT\r\n" for the next call.
        const qsizetype Fim = FBuffer.indexOf("\r\n");
        Linha = FBuffer.left(Fim);
        FBuffer.remove(0, Fim + 2);
        return true;
    }

private:
    int FSocket;
    SSL* FSsl = nullptr;
    QByteArray FBuffer;
};

// Takes the text between the first '<' and the first '>'. For example, "MAIL FROM:<a@b>" gives
// "a@b". If either bracket is missing, or '>' comes first, the result is empty.
QByteArray Endereco(const QByteArray& Comando)
{
    const qsizetype Abre = Comando.indexOf('<');
    const qsizetype Fecha = Comando.indexOf('>');
    return Abre >= 0 && Fecha > Abre ? Comando.mid(Abre + 1, Fecha - Abre - 1) : QByteArray();
}

} // namespace

TServidorSmtpTeste::TServidorSmtpTeste(TModo Modo) : FEstado(std::make_unique<TEstado>())
{
    FEstado->Modo = Modo;
    FEstado->Contexto = ContextoTlsServidorTeste();
    FEstado->Escuta = EscutarLoopback(FPorta);
    // The thread starts last because Laco and Atender read Modo, Contexto and Escuta without the
    // lock.
    FThread = std::thread([this] { Laco(); });
}

// Laco checks Parar only between accepts, so joining it waits for AceitarConexao to return. The
// connection threads are joined before the listening socket and the TLS context they use are
// released.
TServidorSmtpTeste::~TServidorSmtpTeste()
{
    {
        std::lock_guard Guarda(FEstado->Trava);
        FEstado->Parar = true;
    }
    if (FThread.joinable())
        FThread.join();
    for (std::thread& Conexao : FEstado->Conexoes)
        Conexao.join();
    close(FEstado->Escuta);
    SSL_CTX_free(FEstado->Contexto);
}

void TServidorSmtpTeste::ExigirLogin(const QByteArray& Usuario, const QByteArray& Senha)
{
    std::lock_guard Guarda(FEstado->Trava);
    FEstado->Usuario = Usuario;
    FEstado->Senha = Senha;
}

void TServidorSmtpTeste::RecusarDestinatario(const QByteArray& Endereco, const QByteArray& Resposta)
{
    std::lock_guard Guarda(FEstado->Trava);
    FEstado->Recusas.append({Endereco, Resposta});
}

void TServidorSmtpTeste::Travar()
{
    std::lock_guard Guarda(FEstado->Trava);
    FEstado->Travado = true;
}

QList<TMensagemSmtp> TServidorSmtpTeste::Mensagens(int TempoMs) const
{
    std::unique_lock Guarda(FEstado->Trava);
    FEstado->Chegou.wait_for(Guarda, std::chrono::milliseconds(TempoMs),
                             [this] { return !FEstado->Mensagens.isEmpty(); });
    return FEstado->Mensagens;
}

void TServidorSmtpTeste::Laco()
{
    for (;;) {
        {
            std::lock_guard Guarda(FEstado->Trava);
            if (FEstado->Parar)
                return;
        }
        // A negative result just loops back, so Parar is checked again.
        const int Socket = AceitarConexao(FEstado->Escuta);
        if (Socket < 0)
            continue;
        FEstado->Conexoes.emplace_back([this, Socket] {
            Atender(Socket);
            close(Socket);
        });
    }
}

void TServidorSmtpTeste::Atender(int Socket)
{
    // A 10-second receive timeout bounds every Ler. A silent client therefore ends its connection,
    // and its thread becomes joinable.
    timeval Limite{10, 0};
    setsockopt(Socket, SOL_SOCKET, SO_RCVTIMEO, &Limite, sizeof(Limite));
    TCanal Canal(Socket);
    // In Smtps mode TLS starts before the greeting, and a failed handshake drops the connection.
    if (FEstado->Modo == TModo::Smtps && !Canal.Cifrar(FEstado->Contexto))
        return;
    Canal.Escrever("220 smtp.teste ESMTP pronto");
    {
        std::lock_guard Guarda(FEstado->Trava);
        // When the server is stuck, it waits for one line, the timeout or a close, then ends
        // without replying.
        if (FEstado->Travado) {
            // Segura a conexão sem responder até o cliente desistir.
            QByteArray Linha;
            Canal.Ler(Linha);
            return;
        }
    }

    // Mensagem lasts for the whole connection and is not cleared by DATA or RSET. Each stored
    // message therefore carries every recipient and credential accepted so far.
    TMensagemSmtp Mensagem;
    QByteArray Linha;
    while (Canal.Ler(Linha)) {
        // Commands are matched on an uppercased copy. Addresses and credentials come from the
        // original Linha, so their case is kept.
        const QByteArray Comando = Linha.toUpper();
        if (Comando.startsWith("EHLO") || Comando.startsWith("HELO")) {
            Canal.Escrever("250-smtp.teste");
            // STARTTLS is offered only in StartTls mode and only while the channel is still plain.
            if (FEstado->Modo == TModo::StartTls && !Canal.Cifrada())
                Canal.Escrever("250-STARTTLS");
            Canal.Escrever("250 AUTH PLAIN LOGIN");
        } else if (Comando.startsWith("STARTTLS")) {
            Canal.Escrever("220 Pode comecar");
            if (!Canal.Cifrar(FEstado->Contexto))
                return;
        } else if (Comando.startsWith("AUTH")) {
            QByteArray Usuario;
            QByteArray Senha;
            // With an initial response, as in "AUTH PLAIN abc", the credential is Partes[2];
            // otherwise it is read after a 334 prompt. The decoded PLAIN value is authzid NUL user
            // NUL password, so "\0ana\0x" splits into "", "ana" and "x".
            const QList<QByteArray> Partes = Linha.split(' ');
            if (Partes.value(1).toUpper() == "PLAIN") {
                QByteArray Credencial = Partes.value(2);
                if (Credencial.isEmpty()) {
                    Canal.Escrever("334 ");
                    Canal.Ler(Credencial);
                }
                const QList<QByteArray> Campos = QByteArray::fromBase64(Credencial).split('\0');
                Usuario = Campos.value(1);
                Senha = Campos.value(2);
            } else {
                // Any mechanism other than PLAIN goes through two 334 prompts, and each reply is
                // base64-decoded.
                Canal.Escrever("334 VXNlcm5hbWU6");
                Canal.Ler(Usuario);
                Usuario = QByteArray::fromBase64(Usuario);
                Canal.Escrever("334 UGFzc3dvcmQ6");
                Canal.Ler(Senha);
                Senha = QByteArray::fromBase64(Senha);
            }
            bool Aceito = false;
            {
                std::lock_guard Guarda(FEstado->Trava);
                // An empty required user accepts anyone. Credentials are copied into the message
                // only when accepted.
                Aceito = FEstado->Usuario.isEmpty() ||
                         (FEstado->Usuario == Usuario && FEstado->Senha == Senha);
            }
            if (Aceito) {
                Mensagem.Usuario = Usuario;
                Mensagem.Senha = Senha;
                Canal.Escrever("235 2.7.0 Autenticado");
            } else {
                Canal.Escrever("535 5.7.8 Usuario ou senha invalidos");
            }
        } else if (Comando.startsWith("MAIL FROM")) {
            Mensagem.Remetente = Endereco(Linha);
            Canal.Escrever("250 2.1.0 Ok");
        } else if (Comando.startsWith("RCPT TO")) {
            const QByteArray Destino = Endereco(Linha);
            QByteArray Resposta = "250 2.1.5 Ok";
            {
                std::lock_guard Guarda(FEstado->Trava);
                // The loop does not stop at the first match, so the last refusal added for an
                // address wins.
                for (const auto& Recusa : FEstado->Recusas)
                    if (Recusa.first == Destino)
                        Resposta = Recusa.second;
            }
            // Only a reply starting with 250 records the recipient.
            if (Resposta.startsWith("250"))
                Mensagem.Destinatarios << Destino;
            Canal.Escrever(Resposta);
        } else if (Comando == "DATA") {
            Canal.Escrever("354 Termine com um ponto");
            QByteArray Dados;
            // Reading stops at a line holding only ".". One leading dot is removed from stuffed
            // lines, so "..x" becomes ".x", and each kept line ends with CR LF. If the connection
            // drops, the data read so far is still stored.
            while (Canal.Ler(Linha) && Linha != ".")
                Dados += (Linha.startsWith("..") ? Linha.mid(1) : Linha) + "\r\n";
            Mensagem.Dados = Dados;
            Mensagem.Cifrada = Canal.Cifrada();
            {
                std::lock_guard Guarda(FEstado->Trava);
                FEstado->Mensagens << Mensagem;
            }
            // The notification is sent after the lock is released, and it wakes any Mensagens()
            // call that is waiting.
            FEstado->Chegou.notify_all();
            Canal.Escrever("250 2.0.0 Entregue");
        } else if (Comando.startsWith("QUIT")) {
            Canal.Escrever("221 2.0.0 Tchau");
            return;
        } else if (Comando.startsWith("RSET") || Comando.startsWith("NOOP")) {
            Canal.Escrever("250 Ok");
        } else {
            Canal.Escrever("502 Comando nao implementado");
        }
    }
}
