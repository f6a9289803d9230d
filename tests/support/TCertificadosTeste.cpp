#include "tests/support/TCertificadosTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <stdexcept>

namespace {

// Being [[noreturn]], it can end a failure branch after a null check without a following return.
[[noreturn]] void Falhar(const char* Onde)
{
    throw std::runtime_error(std::string("Certificados de teste: falha em ") + Onde);
}

// Takes ownership of the BIO. The bytes are copied into the QByteArray before the BIO is freed,
// because the pointer from BIO_get_mem_data points into the BIO's own buffer.
QByteArray LerBio(BIO* Bio)
{
    char* Dados = nullptr;
    const long Tamanho = BIO_get_mem_data(Bio, &Dados);
    QByteArray Resultado(Dados, Tamanho);
    BIO_free(Bio);
    return Resultado;
}

QByteArray CertificadoPem(X509* Certificado)
{
    BIO* Bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(Bio, Certificado);
    return LerBio(Bio);
}

// With a null output pointer, i2d_X509 allocates the buffer itself; the bytes are copied and the
// buffer is released with OPENSSL_free.
QByteArray CertificadoDer(X509* Certificado)
{
    unsigned char* Dados = nullptr;
    const int Tamanho = i2d_X509(Certificado, &Dados);
    QByteArray Resultado(reinterpret_cast<char*>(Dados), Tamanho);
    OPENSSL_free(Dados);
    return Resultado;
}

QByteArray ChavePem(EVP_PKEY* Chave)
{
    BIO* Bio = BIO_new(BIO_s_mem());
    // The key is written with no cipher, so the PEM can be read without a passphrase.
    PEM_write_bio_PrivateKey(Bio, Chave, nullptr, nullptr, 0, nullptr, nullptr);
    return LerBio(Bio);
}

// Emissor and Certificado fill the issuer and subject slots of the context used to resolve values
// such as "hash". The built extension is freed here because X509_add_ext stores its own copy.
void AdicionarExtensao(X509* Certificado, X509* Emissor, int Nid, const char* Valor)
{
    X509V3_CTX Contexto;
    X509V3_set_ctx_nodb(&Contexto);
    X509V3_set_ctx(&Contexto, Emissor, Certificado, nullptr, nullptr, 0);
    X509_EXTENSION* Extensao = X509V3_EXT_conf_nid(nullptr, &Contexto, Nid, Valor);
    if (!Extensao)
        Falhar("extensão");
    X509_add_ext(Certificado, Extensao, -1);
    X509_EXTENSION_free(Extensao);
}

// Atomic so that concurrent Gerar calls still get distinct serials; each certificate requested
// with serial 0 takes the next value.
std::atomic<quint64> ProximaSerie{0x1A2B3C4D00};

} // namespace

struct TCertificadosTeste::TDados
{
    OSSL_LIB_CTX* Biblioteca = nullptr;
    OSSL_PROVIDER* Padrao = nullptr;
    // Loaded for the RC2-based encryption that PFX selects when Legado is true.
    OSSL_PROVIDER* Legado = nullptr;
    EVP_PKEY* ChaveCA = nullptr;
    X509* CA = nullptr;
    // Key and root of the second authority, used instead of the main pair when a request sets
    // AutoridadeEstranha.
    EVP_PKEY* ChaveEstranha = nullptr;
    X509* CAEstranha = nullptr;
    // A single key shared by every certificate from Gerar, including FEmpresa, so all of them
    // carry the same public key.
    EVP_PKEY* ChaveEmpresa = nullptr;
    QTemporaryDir Pasta;

    EVP_PKEY* NovaChave()
    {
        // Each call makes a fresh 2048-bit RSA key inside the private context and throws on
        // failure.
        EVP_PKEY* Chave = EVP_PKEY_Q_keygen(Biblioteca, nullptr, "RSA", size_t(2048));
        if (!Chave)
            Falhar("geração de chave");
        return Chave;
    }

    X509* NovoCertificado(const QString& NomeComum, EVP_PKEY* Chave, X509* Emissor, int DiasInicio,
                          int DiasFim, quint64 Serie)
    {
        X509* Certificado = X509_new_ex(Biblioteca, nullptr);
        // The version field is zero-based, so 2 means X.509 v3, the version that allows
        // extensions.
        X509_set_version(Certificado, 2);
        // A nonzero Serie is used as given; zero takes the next counter value.
        ASN1_INTEGER_set_uint64(X509_get_serialNumber(Certificado), Serie ? Serie : ProximaSerie++);
        // Validity is set in whole days relative to now. With DiasInicio -1 and DiasFim 365, the
        // certificate became valid a day ago and expires in 365 days.
        X509_gmtime_adj(X509_getm_notBefore(Certificado), long(DiasInicio) * 86400);
        X509_gmtime_adj(X509_getm_notAfter(Certificado), long(DiasFim) * 86400);
        X509_set_pubkey(Certificado, Chave);
        X509_NAME* Nome = X509_NAME_new();
        X509_NAME_add_entry_by_txt(Nome, "C", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("BR"), -1, -1, 0);
        X509_NAME_add_entry_by_txt(Nome, "O", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("ICP-Brasil"), -1, -1, 0);
        const QByteArray Comum = NomeComum.toUtf8();
        X509_NAME_add_entry_by_txt(Nome, "CN", MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(Comum.constData()), -1,
                                   -1, 0);
        X509_set_subject_name(Certificado, Nome);
        // Without an issuer, the certificate names itself as issuer. Signing is left to Assinar
        // because extensions must be added before the signature.
        X509_set_issuer_name(Certificado, Emissor ? X509_get_subject_name(Emissor) : Nome);
        // X509_set_subject_name keeps its own copy, so the local name is freed.
        X509_NAME_free(Nome);
        return Certificado;
    }

    void Assinar(X509* Certificado, EVP_PKEY* Chave)
    {
        if (X509_sign(Certificado, Chave, EVP_sha256()) <= 0)
            Falhar("assinatura do certificado");
    }

    X509* NovaAutoridade(const QString& NomeComum, EVP_PKEY* Chave)
    {
        // Roots become valid a day in the past, last 3650 days and take an automatic serial. The
        // CA is both subject and issuer in its extension context.
        X509* CA = NovoCertificado(NomeComum, Chave, nullptr, -1, 3650, 0);
        AdicionarExtensao(CA, CA, NID_basic_constraints, "critical,CA:TRUE");
        AdicionarExtensao(CA, CA, NID_key_usage, "critical,keyCertSign,cRLSign");
        AdicionarExtensao(CA, CA, NID_subject_key_identifier, "hash");
        Assinar(CA, Chave);
        return CA;
    }
};

TCertificadosTeste& TCertificadosTeste::Instancia()
{
    // Function-local static: it is built on first use with thread-safe initialization and
    // destroyed at program exit.
    static TCertificadosTeste Unica;
    return Unica;
}

TCertificadosTeste::TCertificadosTeste() : FDados(std::make_unique<TDados>())
{
    // Contexto próprio: o provedor legado carregado aqui não vaza para o código testado.
    FDados->Biblioteca = OSSL_LIB_CTX_new();
    FDados->Padrao = OSSL_PROVIDER_load(FDados->Biblioteca, "default");
    FDados->Legado = OSSL_PROVIDER_load(FDados->Biblioteca, "legacy");
    // Both providers must load, or construction throws.
    if (!FDados->Padrao || !FDados->Legado)
        Falhar("carga dos provedores");

    FDados->ChaveCA = FDados->NovaChave();
    FDados->CA = FDados->NovaAutoridade(QStringLiteral("AC ORVI TESTE RFB v5"), FDados->ChaveCA);
    FDados->ChaveEstranha = FDados->NovaChave();
    FDados->CAEstranha =
        FDados->NovaAutoridade(QStringLiteral("AC ESTRANHA RFB"), FDados->ChaveEstranha);
    FDados->ChaveEmpresa = FDados->NovaChave();
    FCAPem = CertificadoPem(FDados->CA);
    // The path stays valid only while the singleton, and with it the TDados temporary folder,
    // exists.
    FArquivoCA = FDados->Pasta.filePath(QStringLiteral("ca-teste.pem"));
    QFile Arquivo(FArquivoCA);
    if (!Arquivo.open(QIODevice::WriteOnly))
        Falhar("gravação da autoridade");
    Arquivo.write(FCAPem);
    Arquivo.close();

    // The server key and certificate are created, exported and freed here; only their bytes are
    // kept in FServidor.
    EVP_PKEY* ChaveServidor = FDados->NovaChave();
    X509* Servidor =
        FDados->NovoCertificado(QStringLiteral("localhost"), ChaveServidor, FDados->CA, -1, 365, 0);
    AdicionarExtensao(Servidor, FDados->CA, NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    AdicionarExtensao(Servidor, FDados->CA, NID_ext_key_usage, "serverAuth");
    FDados->Assinar(Servidor, FDados->ChaveCA);
    FServidor.CertificadoDer = CertificadoDer(Servidor);
    FServidor.CertificadoPem = CertificadoPem(Servidor);
    FServidor.ChavePem = ChavePem(ChaveServidor);
    X509_free(Servidor);
    EVP_PKEY_free(ChaveServidor);

    // Runs last because Gerar needs CA, ChaveCA and ChaveEmpresa already set. A default request
    // yields FEmpresa.
    FEmpresa = Gerar(TPedidoCertificado());
}

TCertificadosTeste::~TCertificadosTeste()
{
    // Certificates and keys are freed first, then the providers, then the library context they
    // belong to.
    X509_free(FDados->CA);
    X509_free(FDados->CAEstranha);
    EVP_PKEY_free(FDados->ChaveCA);
    EVP_PKEY_free(FDados->ChaveEstranha);
    EVP_PKEY_free(FDados->ChaveEmpresa);
    OSSL_PROVIDER_unload(FDados->Legado);
    OSSL_PROVIDER_unload(FDados->Padrao);
    OSSL_LIB_CTX_free(FDados->Biblioteca);
}

TCertificadoGerado TCertificadosTeste::Gerar(const TPedidoCertificado& Pedido)
{
    // AutoridadeEstranha swaps the issuer certificate and the signing key together, so the result
    // chains only to the second root.
    X509* Emissor = Pedido.AutoridadeEstranha ? FDados->CAEstranha : FDados->CA;
    EVP_PKEY* ChaveEmissor = Pedido.AutoridadeEstranha ? FDados->ChaveEstranha : FDados->ChaveCA;
    X509* Certificado =
        FDados->NovoCertificado(Pedido.NomeComum, FDados->ChaveEmpresa, Emissor, Pedido.DiasInicio,
                                Pedido.DiasFim, Pedido.NumeroSerie);
    // The alternative-name extension is added only when CNPJAlternativo is given. Its text goes,
    // as an octet string, into an otherName with the object identifier shown, next to a fixed
    // email.
    if (!Pedido.CNPJAlternativo.isEmpty()) {
        const QByteArray Valor =
            "otherName:2.16.76.1.3.3;OCTETSTRING:" + Pedido.CNPJAlternativo.toLatin1() +
            ",email:contato@empresa.teste";
        AdicionarExtensao(Certificado, Emissor, NID_subject_alt_name, Valor.constData());
    }
    AdicionarExtensao(Certificado, Emissor, NID_key_usage,
                      "critical,digitalSignature,nonRepudiation,keyEncipherment");
    AdicionarExtensao(Certificado, Emissor, NID_ext_key_usage, "clientAuth,emailProtection");
    FDados->Assinar(Certificado, ChaveEmissor);

    TCertificadoGerado Gerado;
    Gerado.CertificadoDer = CertificadoDer(Certificado);
    Gerado.CertificadoPem = CertificadoPem(Certificado);
    Gerado.ChavePem = ChavePem(FDados->ChaveEmpresa);
    // The serial is read back from the certificate because a zero request lets the counter choose
    // it. BN_bn2hex reports it in uppercase hexadecimal.
    const ASN1_INTEGER* Serie = X509_get0_serialNumber(Certificado);
    BIGNUM* Numero = ASN1_INTEGER_to_BN(Serie, nullptr);
    char* Hexa = BN_bn2hex(Numero);
    Gerado.NumeroSerie = QString::fromLatin1(Hexa);
    OPENSSL_free(Hexa);
    BN_free(Numero);
    X509_free(Certificado);
    return Gerado;
}

QByteArray TCertificadoGerado::PFX(const QByteArray& Senha, bool ComChave, bool Legado) const
{
    // Uses the singleton's library context and main root, so the chain in the bundle is always the
    // main root, even for certificates issued by the second authority.
    auto& Dados = *TCertificadosTeste::Instancia().FDados;
    const unsigned char* Ponteiro = reinterpret_cast<const unsigned char*>(CertificadoDer.data());
    X509* Certificado = d2i_X509(nullptr, &Ponteiro, CertificadoDer.size());
    BIO* BioChave = BIO_new_mem_buf(ChavePem.constData(), int(ChavePem.size()));
    // With ComChave false, the bundle holds certificates only.
    EVP_PKEY* Chave = ComChave ? PEM_read_bio_PrivateKey_ex(BioChave, nullptr, nullptr, nullptr,
                                                            Dados.Biblioteca, nullptr)
                               : nullptr;
    BIO_free(BioChave);
    STACK_OF(X509)* Cadeia = sk_X509_new_null();
    // The extra reference is needed because sk_X509_pop_free below drops one reference of every
    // element; without it, the singleton's root would be freed.
    X509_up_ref(Dados.CA);
    sk_X509_push(Cadeia, Dados.CA);
    // With Legado, the key is encrypted with SHA1 and 3DES and the certificates with SHA1 and
    // 40-bit RC2. Otherwise 0 leaves both choices to the library defaults.
    const int NidChave = Legado ? NID_pbe_WithSHA1And3_Key_TripleDES_CBC : 0;
    const int NidCertificado = Legado ? NID_pbe_WithSHA1And40BitRC2_CBC : 0;
    // The friendly name is fixed; the iteration count, MAC iteration count and key type are passed
    // as 0, which takes the defaults.
    PKCS12* Pacote =
        PKCS12_create_ex(Senha.constData(), "EMPRESA TESTE", Chave, Certificado, Cadeia, NidChave,
                         NidCertificado, 0, 0, 0, Dados.Biblioteca, nullptr);
    if (!Pacote)
        Falhar("PKCS12_create");
    BIO* Bio = BIO_new(BIO_s_mem());
    i2d_PKCS12_bio(Bio, Pacote);
    PKCS12_free(Pacote);
    sk_X509_pop_free(Cadeia, X509_free);
    EVP_PKEY_free(Chave);
    X509_free(Certificado);
    // LerBio copies the bytes out and frees the memory BIO.
    return LerBio(Bio);
}
