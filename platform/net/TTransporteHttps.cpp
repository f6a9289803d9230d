/*
 * Runs one HTTPS request per Executar call with a new libcurl easy handle. Curl callbacks receive
 * this object as their user pointer: ReceberCorpo and ReceberCabecalho store the response,
 * Progresso checks for abort, and ConfigurarContexto adds trusted authorities and the client
 * certificate to the OpenSSL context before the handshake. The object keeps its own references to
 * the client certificate, key and chain until they are replaced or the object is destroyed. After
 * each call the status code, body, headers and error text stay in the members until the next call.
 */
#include "platform/net/TTransporteHttps.h"

#include <curl/curl.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <mutex>

namespace {

void IniciarCurl()
{
    // curl_global_init is not thread-safe, so std::call_once runs it once per process, however
    // many transports are built.
    static std::once_flag Iniciado;
    std::call_once(Iniciado, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString UltimoErroOpenSSL()
{
    // Reads the most recent error in the thread's OpenSSL queue without removing it. Executar
    // clears the queue before each transfer, so the text belongs to that exchange.
    const unsigned long Codigo = ERR_peek_last_error();
    if (Codigo == 0)
        return {};
    char Texto[256];
    ERR_error_string_n(Codigo, Texto, sizeof(Texto));
    return QString::fromLatin1(Texto);
}

} // namespace

TTransporteHttps::TTransporteHttps()
{
    IniciarCurl();
}

TTransporteHttps::~TTransporteHttps()
{
    LimparCertificadoCliente();
}

void TTransporteHttps::DefinirCertificadoCliente(x509_st* Certificado, evp_pkey_st* Chave,
                                                 const QList<x509_st*>& Cadeia)
{
    // The previous references are dropped first. Each new object then gets its own reference, so
    // the caller still owns and must free its own copies.
    LimparCertificadoCliente();
    if (Certificado) {
        X509_up_ref(Certificado);
        FCertificado = Certificado;
    }
    if (Chave) {
        EVP_PKEY_up_ref(Chave);
        FChave = Chave;
    }
    for (x509_st* Item : Cadeia) {
        X509_up_ref(Item);
        FCadeia.append(Item);
    }
}

void TTransporteHttps::LimparCertificadoCliente()
{
    // X509_free and EVP_PKEY_free accept null, so clearing an empty transport is harmless.
    X509_free(FCertificado);
    FCertificado = nullptr;
    EVP_PKEY_free(FChave);
    FChave = nullptr;
    for (x509_st* Item : FCadeia)
        X509_free(Item);
    FCadeia.clear();
}

void TTransporteHttps::LimparResposta()
{
    FCodigoHttp = 0;
    FCodigoInterno = 0;
    FCorpoResposta.clear();
    FCabecalhosResposta.clear();
    FDescricaoErro.clear();
}

// Curl calls this with the SSL_CTX before the handshake; Dados is this object, set through
// CURLOPT_SSL_CTX_DATA. A nonzero return makes curl fail the transfer, and FErroContexto then
// becomes the error description.
int TTransporteHttps::ConfigurarContexto(void*, void* ContextoSSL, void* Dados)
{
    auto* Eu = static_cast<TTransporteHttps*>(Dados);
    auto* Contexto = static_cast<SSL_CTX*>(ContextoSSL);
    // The file's authorities are added to the context's existing store, not substituted for it.
    if (!Eu->ArquivoCA.isEmpty()) {
        X509_STORE* Armazem = SSL_CTX_get_cert_store(Contexto);
        if (X509_STORE_load_file(Armazem, Eu->ArquivoCA.toLocal8Bit().constData()) != 1) {
            Eu->FErroContexto = QStringLiteral("Falha ao ler o arquivo de autoridades %1: %2")
                                    .arg(Eu->ArquivoCA, UltimoErroOpenSSL());
            return CURLE_SSL_CACERT_BADFILE;
        }
    }
    for (const QByteArray& PEM : Eu->AutoridadesPEM) {
        BIO* Bio = BIO_new_mem_buf(PEM.constData(), int(PEM.size()));
        // Only the first certificate in each PEM block is read.
        X509* Autoridade = PEM_read_bio_X509(Bio, nullptr, nullptr, nullptr);
        BIO_free(Bio);
        if (!Autoridade) {
            Eu->FErroContexto =
                QStringLiteral("Autoridade certificadora inválida: %1").arg(UltimoErroOpenSSL());
            return CURLE_SSL_CACERT_BADFILE;
        }
        // The store takes its own reference, so the parsed certificate is freed right away.
        X509_STORE_add_cert(SSL_CTX_get_cert_store(Contexto), Autoridade);
        X509_free(Autoridade);
    }
    if (Eu->FCertificado) {
        // The key is optional, and the chain is only added when a client certificate is set.
        if (SSL_CTX_use_certificate(Contexto, Eu->FCertificado) != 1 ||
            (Eu->FChave && SSL_CTX_use_PrivateKey(Contexto, Eu->FChave) != 1)) {
            Eu->FErroContexto = QStringLiteral("Falha ao usar o certificado do cliente: %1")
                                    .arg(UltimoErroOpenSSL());
            return CURLE_SSL_CERTPROBLEM;
        }
        for (X509* Item : Eu->FCadeia)
            SSL_CTX_add1_chain_cert(Contexto, Item);
    }
    return CURLE_OK;
}

size_t TTransporteHttps::ReceberCorpo(char* Dados, size_t Tamanho, size_t Quantidade, void* Usuario)
{
    auto* Eu = static_cast<TTransporteHttps*>(Usuario);
    // Curl reports the chunk as Tamanho × Quantidade bytes.
    const qsizetype Bloco = qsizetype(Tamanho * Quantidade);
    // For example, with a 1 MB limit and 900 KB already stored, a 200 KB chunk is refused.
    // Returning a count other than the chunk size makes curl abort with a write error, which
    // Executar detects through FRespostaExcedida.
    if (Eu->FCorpoResposta.size() + Bloco > Eu->LimiteResposta) {
        Eu->FRespostaExcedida = true;
        Eu->FCorpoResposta.clear();
        // squeeze releases the buffer's memory, not only its contents.
        Eu->FCorpoResposta.squeeze();
        return 0; // interrompe a troca
    }
    Eu->FCorpoResposta.append(Dados, Bloco);
    return Tamanho * Quantidade;
}

size_t TTransporteHttps::ReceberCabecalho(char* Dados, size_t Tamanho, size_t Quantidade,
                                          void* Usuario)
{
    auto* Eu = static_cast<TTransporteHttps*>(Usuario);
    // trimmed removes the CRLF, so the blank line that ends the headers is skipped.
    const QString Linha = QString::fromLatin1(Dados, qsizetype(Tamanho * Quantidade)).trimmed();
    // Uma nova linha de status (redirecionamento, 100 Continue) recomeça a lista.
    if (Linha.startsWith(QLatin1String("HTTP/")))
        Eu->FCabecalhosResposta.clear();
    else if (!Linha.isEmpty())
        Eu->FCabecalhosResposta.append(Linha);
    return Tamanho * Quantidade;
}

int TTransporteHttps::Progresso(void* Usuario, long long, long long, long long, long long)
{
    // A nonzero return makes curl abort the transfer; FAbortar is reset at the start of each
    // Executar.
    return static_cast<TTransporteHttps*>(Usuario)->FAbortar ? 1 : 0;
}

bool TTransporteHttps::Executar(const QByteArray& Metodo, const QString& URL,
                                const QByteArray& Corpo, const QStringList& Cabecalhos)
{
    // All results of the previous exchange are cleared before the new request is set up.
    LimparResposta();
    FErroContexto.clear();
    FAbortar = false;
    FRespostaExcedida = false;

    CURL* Curl = curl_easy_init();
    if (!Curl) {
        FCodigoInterno = CURLE_FAILED_INIT;
        FDescricaoErro = QStringLiteral("Falha ao iniciar a biblioteca de HTTP");
        return false;
    }
    char ErroCurl[CURL_ERROR_SIZE] = {};
    const QByteArray Endereco = URL.toUtf8();
    curl_easy_setopt(Curl, CURLOPT_URL, Endereco.constData());
    curl_easy_setopt(Curl, CURLOPT_ERRORBUFFER, ErroCurl);
    curl_easy_setopt(Curl, CURLOPT_NOSIGNAL, 1L);
    // Curl treats 0 as no timeout, so qMax forces at least 1 ms. The same value also limits the
    // connect phase.
    curl_easy_setopt(Curl, CURLOPT_TIMEOUT_MS, long(qMax(TimeOutMs, 1)));
    curl_easy_setopt(Curl, CURLOPT_CONNECTTIMEOUT_MS, long(qMax(TimeOutMs, 1)));
    // Any VersaoMinima other than TLSv1_3 means at least TLS 1.2.
    curl_easy_setopt(Curl, CURLOPT_SSLVERSION,
                     VersaoMinima == TVersaoTLS::TLSv1_3 ? long(CURL_SSLVERSION_TLSv1_3)
                                                         : long(CURL_SSLVERSION_TLSv1_2));
    // Both the peer certificate and the host name are always checked.
    curl_easy_setopt(Curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(Curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(Curl, CURLOPT_SSL_CTX_FUNCTION, &TTransporteHttps::ConfigurarContexto);
    curl_easy_setopt(Curl, CURLOPT_SSL_CTX_DATA, this);
    // Cada troca negocia de novo: o certificado do cliente pode ter mudado.
    curl_easy_setopt(Curl, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    curl_easy_setopt(Curl, CURLOPT_WRITEFUNCTION, &TTransporteHttps::ReceberCorpo);
    curl_easy_setopt(Curl, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(Curl, CURLOPT_HEADERFUNCTION, &TTransporteHttps::ReceberCabecalho);
    curl_easy_setopt(Curl, CURLOPT_HEADERDATA, this);
    // Progress reporting must be enabled for curl to call the XFERINFO callback.
    curl_easy_setopt(Curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(Curl, CURLOPT_XFERINFOFUNCTION, &TTransporteHttps::Progresso);
    curl_easy_setopt(Curl, CURLOPT_XFERINFODATA, this);

    // GET sends no body. POST uses curl's own option, and any other method is sent as a custom
    // request with the body attached.
    const QByteArray MetodoMaiusculo = Metodo.toUpper();
    if (MetodoMaiusculo == "GET") {
        curl_easy_setopt(Curl, CURLOPT_HTTPGET, 1L);
    } else {
        if (MetodoMaiusculo == "POST")
            curl_easy_setopt(Curl, CURLOPT_POST, 1L);
        else
            curl_easy_setopt(Curl, CURLOPT_CUSTOMREQUEST, MetodoMaiusculo.constData());
        // The explicit size lets bodies containing zero bytes be sent whole. Curl reads Corpo
        // during curl_easy_perform, which runs before this function returns.
        curl_easy_setopt(Curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(Corpo.size()));
        curl_easy_setopt(Curl, CURLOPT_POSTFIELDS, Corpo.constData());
    }

    // Gives "host:port", or just the host when no port is set.
    const QByteArray Proxy =
        ProxyHost.isEmpty()
            ? QByteArray()
            : (ProxyPort.isEmpty() ? ProxyHost : ProxyHost + u':' + ProxyPort).toUtf8();
    // Always built, but passed to curl only when ProxyUser is not empty.
    const QByteArray UsuarioProxy = (ProxyUser + u':' + ProxyPass).toUtf8();
    if (!Proxy.isEmpty()) {
        curl_easy_setopt(Curl, CURLOPT_PROXY, Proxy.constData());
        if (!ProxyUser.isEmpty())
            curl_easy_setopt(Curl, CURLOPT_PROXYUSERPWD, UsuarioProxy.constData());
    } else {
        // Sem proxy configurado, nem o do ambiente é usado.
        curl_easy_setopt(Curl, CURLOPT_PROXY, "");
    }

    curl_slist* ListaCabecalhos = nullptr;
    // An empty "Expect:" removes the "Expect: 100-continue" header curl would add to large bodies.
    ListaCabecalhos = curl_slist_append(ListaCabecalhos, "Expect:");
    for (const QString& Cabecalho : Cabecalhos)
        if (!Cabecalho.trimmed().isEmpty())
            ListaCabecalhos = curl_slist_append(ListaCabecalhos, Cabecalho.toUtf8().constData());
    curl_easy_setopt(Curl, CURLOPT_HTTPHEADER, ListaCabecalhos);

    // Clears stale OpenSSL errors so that UltimoErroOpenSSL reports only this transfer.
    ERR_clear_error();
    const CURLcode Resultado = curl_easy_perform(Curl);
    long Status = 0;
    // Stays 0 when no response arrived, for example after a connection failure.
    curl_easy_getinfo(Curl, CURLINFO_RESPONSE_CODE, &Status);
    FCodigoHttp = int(Status);
    if (Resultado != CURLE_OK) {
        // Timeouts are reported as CodigoTimeOut; other failures keep curl's own code.
        FCodigoInterno = Resultado == CURLE_OPERATION_TIMEDOUT ? CodigoTimeOut : int(Resultado);
        if (FRespostaExcedida)
            FErroContexto = QStringLiteral("Resposta do servidor maior que o limite de %1 MB")
                                .arg(LimiteResposta / (1024 * 1024));
        // The message is taken from the first source available: the context or limit error, then
        // curl's error buffer, then curl's generic text for the code.
        FDescricaoErro =
            !FErroContexto.isEmpty()
                ? FErroContexto
                : QString::fromUtf8(ErroCurl[0] ? ErroCurl : curl_easy_strerror(Resultado));
    }
    // The header list must outlive curl_easy_perform, so it is freed only afterwards.
    curl_slist_free_all(ListaCabecalhos);
    curl_easy_cleanup(Curl);
    // HTTP error statuses still return true, because no fail-on-error option is set; callers check
    // the HTTP status code.
    return Resultado == CURLE_OK;
}
