// Peças comuns dos servidores de teste em 127.0.0.1: escuta, aceite e contexto TLS.
#include "tests/support/ServidorLoopback.h"

#include "tests/support/TCertificadosTeste.h"

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

#include <stdexcept>

// Returns a new context that the caller owns and must release with SSL_CTX_free; protocol versions
// below TLS 1.2 are refused.
SSL_CTX* ContextoTlsServidorTeste()
{
    const TCertificadosTeste& Certificados = TCertificadosTeste::Instancia();
    SSL_CTX* Contexto = SSL_CTX_new(TLS_server_method());
    SSL_CTX_set_min_proto_version(Contexto, TLS1_2_VERSION);
    // A length of -1 makes the BIO read the PEM text up to its terminating null.
    BIO* Bio = BIO_new_mem_buf(Certificados.Servidor().CertificadoPem.constData(), -1);
    X509* Certificado = PEM_read_bio_X509(Bio, nullptr, nullptr, nullptr);
    BIO_free(Bio);
    Bio = BIO_new_mem_buf(Certificados.Servidor().ChavePem.constData(), -1);
    EVP_PKEY* Chave = PEM_read_bio_PrivateKey(Bio, nullptr, nullptr, nullptr);
    BIO_free(Bio);
    const bool Ok = Certificado && Chave && SSL_CTX_use_certificate(Contexto, Certificado) == 1 &&
                    SSL_CTX_use_PrivateKey(Contexto, Chave) == 1;
    // The context holds its own references to the certificate and key, so the local ones are freed
    // on both paths; freeing a null pointer does nothing.
    X509_free(Certificado);
    EVP_PKEY_free(Chave);
    if (!Ok) {
        SSL_CTX_free(Contexto);
        throw std::runtime_error("Servidor de teste: certificado do servidor inválido");
    }
    return Contexto;
}

int EscutarLoopback(quint16& Porta)
{
    // With SIGPIPE ignored, writing to a peer that has closed returns an error instead of ending
    // the test process.
    std::signal(SIGPIPE, SIG_IGN);
    const int Escuta = socket(AF_INET, SOCK_STREAM, 0);
    int Sim = 1;
    setsockopt(Escuta, SOL_SOCKET, SO_REUSEADDR, &Sim, sizeof(Sim));
    sockaddr_in Endereco{};
    Endereco.sin_family = AF_INET;
    Endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, and getsockname then reads the chosen one back into
    // Porta.
    Endereco.sin_port = 0;
    if (bind(Escuta, reinterpret_cast<sockaddr*>(&Endereco), sizeof(Endereco)) != 0 ||
        listen(Escuta, 16) != 0)
        throw std::runtime_error("Servidor de teste: não foi possível escutar em 127.0.0.1");
    socklen_t Tamanho = sizeof(Endereco);
    getsockname(Escuta, reinterpret_cast<sockaddr*>(&Endereco), &Tamanho);
    Porta = ntohs(Endereco.sin_port);
    return Escuta;
}

int AceitarConexao(int Escuta)
{
    pollfd Espera{Escuta, POLLIN, 0};
    // Returns -1 on both timeout and poll error, so a caller's loop regains control at least every
    // 50 ms.
    if (poll(&Espera, 1, 50) <= 0)
        return -1;
    return accept(Escuta, nullptr, nullptr);
}
