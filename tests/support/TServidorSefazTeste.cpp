/*
 * Runs an HTTPS test service on the loopback. The constructor builds a TLS context that trusts the
 * test authority and can require client certificates. It opens the listener, installs a default
 * 200 SOAP reply and starts the accept loop Laco. Laco starts one thread per accepted socket
 * running Atender. Atender completes the handshake and reads one HTTP request up to its
 * Content-Length. It records the request and the certificate subject, asks the current script for
 * a reply under the shared mutex, writes that reply and closes. The destructor sets Parar, wakes
 * every waiter, joins all threads, then releases the listener and the context.
 */
#include "tests/support/TServidorSefazTeste.h"

#include "tests/support/ServidorLoopback.h"
#include "tests/support/TCertificadosTeste.h"

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <atomic>
#include <vector>
#include <stdexcept>

// After construction, every field except Contexto and Escuta is read and written under Trava.
// Acordar signals both finished handshakes and shutdown.
struct TServidorSefazTeste::TEstado
{
    SSL_CTX* Contexto = nullptr;
    int Escuta = -1;
    std::atomic<bool> Parar{false};
    mutable std::mutex Trava;
    std::condition_variable Acordar;
    std::function<TRespostaRoteiro(const TRequisicaoRecebida&)> Roteiro;
    QList<TRequisicaoRecebida> Recebidas;
    int Recusados = 0;
    int EmAperto = 0; // conexões aceitas cujo aperto de mão TLS ainda não terminou
    // Only the accept thread appends to this list. The destructor joins the entries after that
    // thread has ended.
    std::vector<std::thread> Conexoes;
};

QByteArray TRequisicaoRecebida::Cabecalho(const QByteArray& Nome) const
{
    // Linear search that ignores case. With duplicate headers the first one wins. An absent header
    // gives the same empty result as one with an empty value, which is why TemCabecalho exists.
    for (const auto& Par : Cabecalhos)
        if (Par.first.compare(Nome, Qt::CaseInsensitive) == 0)
            return Par.second;
    return {};
}

bool TRequisicaoRecebida::TemCabecalho(const QByteArray& Nome) const
{
    for (const auto& Par : Cabecalhos)
        if (Par.first.compare(Nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TServidorSefazTeste::TServidorSefazTeste(bool ExigirCertificadoCliente)
    : FEstado(std::make_unique<TEstado>())
{
    SSL_CTX* Contexto = ContextoTlsServidorTeste();
    // A length of -1 makes the memory BIO read up to the terminating NUL of the PEM text.
    BIO* Bio = BIO_new_mem_buf(TCertificadosTeste::Instancia().CAPem().constData(), -1);
    X509* CA = PEM_read_bio_X509(Bio, nullptr, nullptr, nullptr);
    BIO_free(Bio);
    if (!CA)
        throw std::runtime_error("Servidor de teste: autoridade de teste inválida");
    // The authority is added to the trust store, used to verify client certificates, and to the
    // client CA list sent in the certificate request.
    X509_STORE_add_cert(SSL_CTX_get_cert_store(Contexto), CA);
    SSL_CTX_add_client_CA(Contexto, CA);
    SSL_CTX_set_verify(Contexto,
                       ExigirCertificadoCliente ? SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT
                                                : SSL_VERIFY_NONE,
                       nullptr);
    // The store and the client CA list keep their own reference or copy, so the local certificate
    // can be freed here.
    X509_free(CA);
    FEstado->Contexto = Contexto;
    FEstado->Escuta = EscutarLoopback(FPorta);
    // Default reply, so requests that arrive before a test sets a script still get a 200 with an
    // empty retorno envelope.
    Responder(TRespostaRoteiro{200, EnvelopeResposta("<retorno/>")});
    FThread = std::thread([this] { Laco(); });
}

TServidorSefazTeste::~TServidorSefazTeste()
{
    {
        // Parar is set under the lock so a delayed Atender waiting on Acordar cannot miss the
        // notify between checking its predicate and sleeping.
        std::lock_guard Guarda(FEstado->Trava);
        FEstado->Parar = true;
    }
    FEstado->Acordar.notify_all();
    if (FThread.joinable())
        FThread.join();
    // Joined only after the accept thread has stopped, so no thread is appended while this loop
    // runs.
    for (std::thread& Conexao : FEstado->Conexoes)
        Conexao.join();
    close(FEstado->Escuta);
    SSL_CTX_free(FEstado->Contexto);
}

QString TServidorSefazTeste::URL(const QString& Caminho) const
{
    return QStringLiteral("https://127.0.0.1:%1%2").arg(FPorta).arg(Caminho);
}

void TServidorSefazTeste::Responder(const TRespostaRoteiro& Resposta)
{
    // Resposta is captured by value, so every later request gets this same reply.
    Roteiro([Resposta](const TRequisicaoRecebida&) { return Resposta; });
}

void TServidorSefazTeste::Roteiro(
    std::function<TRespostaRoteiro(const TRequisicaoRecebida&)> Funcao)
{
    std::lock_guard Guarda(FEstado->Trava);
    FEstado->Roteiro = std::move(Funcao);
}

QList<TRequisicaoRecebida> TServidorSefazTeste::Recebidas() const
{
    std::lock_guard Guarda(FEstado->Trava);
    return FEstado->Recebidas;
}

int TServidorSefazTeste::HandshakesRecusados() const
{
    // O cliente pode ver a recusa antes de o servidor terminar o aperto de mão.
    std::unique_lock Guarda(FEstado->Trava);
    // Waits up to 2 s for in-flight handshakes to finish (EmAperto reaching 0). It returns the
    // count even if some handshakes are still pending.
    FEstado->Acordar.wait_for(Guarda, std::chrono::seconds(2),
                              [this] { return FEstado->EmAperto == 0; });
    return FEstado->Recusados;
}

QByteArray TServidorSefazTeste::EnvelopeResposta(const QByteArray& Conteudo)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body>" +
           Conteudo + "</soap:Body></soap:Envelope>";
}

void TServidorSefazTeste::Laco()
{
    while (!FEstado->Parar) {
        const int Socket = AceitarConexao(FEstado->Escuta);
        if (Socket < 0)
            continue;
        // Uma thread por conexão: uma resposta atrasada não segura as seguintes.
        {
            std::lock_guard Guarda(FEstado->Trava);
            // Counted before the thread starts, so a HandshakesRecusados call made right after the
            // client's connect already sees this handshake as pending.
            ++FEstado->EmAperto;
        }
        FEstado->Conexoes.emplace_back([this, Socket] {
            Atender(Socket);
            close(Socket);
        });
    }
}

void TServidorSefazTeste::Atender(int Socket)
{
    // Five-second receive and send timeouts bound SSL_accept and SSL_read. A silent client then
    // cannot hold its thread, and with it the destructor's join, forever.
    timeval Limite{5, 0};
    setsockopt(Socket, SOL_SOCKET, SO_RCVTIMEO, &Limite, sizeof(Limite));
    setsockopt(Socket, SOL_SOCKET, SO_SNDTIMEO, &Limite, sizeof(Limite));
    SSL* Conexao = SSL_new(FEstado->Contexto);
    SSL_set_fd(Conexao, Socket);
    // Only a completed handshake returns 1. Any other outcome, including a client that
    // disconnects, is counted as refused.
    const bool Aceito = SSL_accept(Conexao) == 1;
    {
        std::lock_guard Guarda(FEstado->Trava);
        --FEstado->EmAperto;
        if (!Aceito)
            ++FEstado->Recusados;
    }
    FEstado->Acordar.notify_all();
    if (!Aceito) {
        ERR_clear_error();
        SSL_free(Conexao);
        return;
    }

    TRequisicaoRecebida Requisicao;
    // Present only when the client sent a certificate. The subject is written as a single line and
    // truncated to the 512-byte buffer.
    if (X509* Cliente = SSL_get1_peer_certificate(Conexao)) {
        char Nome[512];
        X509_NAME_oneline(X509_get_subject_name(Cliente), Nome, sizeof(Nome));
        Requisicao.CertificadoCliente = QString::fromUtf8(Nome);
        X509_free(Cliente);
    }
    QByteArray Dados;
    qsizetype FimCabecalho = -1;
    qsizetype TamanhoCorpo = 0;
    char Bloco[16384];
    while (true) {
        // Stops once headers and body have arrived. For example, a blank line found at index 100
        // with Content-Length 50 needs 100 + 4 + 50 = 154 bytes.
        if (FimCabecalho >= 0 && Dados.size() >= FimCabecalho + 4 + TamanhoCorpo)
            break;
        const int Lidos = SSL_read(Conexao, Bloco, sizeof(Bloco));
        if (Lidos <= 0)
            break;
        Dados.append(Bloco, Lidos);
        // Headers are parsed once, on the first chunk that contains the blank line. Trimming each
        // line removes the '\r' left by splitting on '\n'.
        if (FimCabecalho < 0 && (FimCabecalho = Dados.indexOf("\r\n\r\n")) >= 0) {
            const QList<QByteArray> Linhas = Dados.left(FimCabecalho).split('\n');
            const QList<QByteArray> Partes = Linhas.value(0).trimmed().split(' ');
            Requisicao.Metodo = Partes.value(0);
            Requisicao.Caminho = Partes.value(1);
            for (qsizetype I = 1; I < Linhas.size(); ++I) {
                const qsizetype DoisPontos = Linhas[I].indexOf(':');
                // Lines with no colon, or a colon at position 0, are skipped.
                if (DoisPontos <= 0)
                    continue;
                Requisicao.Cabecalhos.append({Linhas[I].left(DoisPontos).trimmed(),
                                              Linhas[I].mid(DoisPontos + 1).trimmed()});
            }
            // A missing or non-numeric Content-Length gives 0, so the loop ends as soon as the
            // headers are complete.
            TamanhoCorpo = Requisicao.Cabecalho("Content-Length").toLongLong();
        }
    }
    // The client closed or timed out before the headers ended, so nothing is recorded or answered.
    if (FimCabecalho < 0) {
        SSL_free(Conexao);
        return;
    }
    // mid returns only what arrived if fewer bytes came than Content-Length announced.
    Requisicao.Corpo = Dados.mid(FimCabecalho + 4, TamanhoCorpo);

    TRespostaRoteiro Resposta;
    {
        // The script runs with Trava held, so it must not call Recebidas or Roteiro on the same
        // non-recursive mutex. The delay waits on Acordar, releasing the lock while it sleeps, and
        // ends early when the destructor sets Parar.
        std::unique_lock Guarda(FEstado->Trava);
        FEstado->Recebidas.append(Requisicao);
        Resposta = FEstado->Roteiro(Requisicao);
        if (Resposta.AtrasoMs > 0)
            FEstado->Acordar.wait_for(Guarda, std::chrono::milliseconds(Resposta.AtrasoMs),
                                      [this] { return FEstado->Parar.load(); });
    }
    // Freed without shutdown, so the client sees the connection end with no HTTP response.
    if (Resposta.Fechar) {
        SSL_free(Conexao);
        return;
    }
    // One request per connection, hence Connection: close. The reason phrase is fixed whatever the
    // status.
    const QByteArray Texto = "HTTP/1.1 " + QByteArray::number(Resposta.Status) +
                             " Resposta\r\nContent-Type: " + Resposta.TipoConteudo +
                             "\r\nContent-Length: " + QByteArray::number(Resposta.Corpo.size()) +
                             "\r\nConnection: close\r\n\r\n" + Resposta.Corpo;
    SSL_write(Conexao, Texto.constData(), int(Texto.size()));
    SSL_shutdown(Conexao);
    SSL_free(Conexao);
    // Clears this thread's OpenSSL error queue so errors from the write or shutdown do not linger.
    ERR_clear_error();
}
