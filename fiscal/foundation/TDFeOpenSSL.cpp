/*
 * Implements the OpenSSL side of TDFeSSL. It loads an A1 certificate with its key and chain from
 * PKCS#12 data, or a public certificate from Base64 DER, and fills TDadosCertificado from it. It
 * also computes, signs and checks digests over a stream. The loaded objects are owned by this
 * instance and freed by DescarregarCertificado, which runs before each new load and in the
 * destructor. Methods that need a certificate and find none ask the owning TDFeSSL to load one.
 * Free helpers handle PKCS#12 parsing, PEM-to-DER conversion, provider loading and error text.
 */
#include "fiscal/foundation/TDFeOpenSSL.h"

#include "fiscal/foundation/EDIDuDFeException.h"
#include "fiscal/foundation/TDadosCertificado.h"
#include "platform/util/Hash.h"
#include "platform/util/Validadores.h"

#include <QIODevice>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {

// Example: the bytes 0x0A, 0xFF become "0AFF". This is used for serial numbers and thumbprints.
QString Hexa(const unsigned char* Dados, int Tamanho)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(Dados), Tamanho).toHex().toUpper());
}

QString NomeUmaLinha(X509_NAME* Nome)
{
    BIO* Bio = BIO_new(BIO_s_mem());
    // Name entries are printed on one line, separated by commas, with strings converted to UTF-8.
    // The memory BIO is read and then freed here.
    X509_NAME_print_ex(Bio, Nome, 0, XN_FLAG_SEP_COMMA_PLUS | ASN1_STRFLGS_UTF8_CONVERT);
    char* Dados = nullptr;
    const long Tamanho = BIO_get_mem_data(Bio, &Dados);
    const QString Texto = QString::fromUtf8(Dados, Tamanho);
    BIO_free(Bio);
    return Texto;
}

/// Data de um campo de validade: os dígitos como ano, mês, dia, hora, minuto e segundo (o ano
/// de dois dígitos recebe o século atual), em UTC, devolvida na hora local.
QDateTime DataDoCertificado(const ASN1_TIME* Tempo)
{
    if (!Tempo)
        return {};
    QString Digitos;
    const QByteArray Texto(reinterpret_cast<const char*>(ASN1_STRING_get0_data(Tempo)),
                           ASN1_STRING_length(Tempo));
    for (const char C : Texto)
        if (C >= '0' && C <= '9')
            Digitos += QLatin1Char(C);
    // A 12-digit value has a two-digit year, so the first two digits of the current year are
    // prepended. With fewer than 14 digits after that, the result is an invalid QDateTime, and
    // digits beyond the fourteenth are ignored.
    if (Digitos.size() == 12)
        Digitos.prepend(QString::number(QDate::currentDate().year()).left(2));
    if (Digitos.size() < 14)
        return {};
    const QDate Data(Digitos.mid(0, 4).toInt(), Digitos.mid(4, 2).toInt(),
                     Digitos.mid(6, 2).toInt());
    const QTime Hora(Digitos.mid(8, 2).toInt(), Digitos.mid(10, 2).toInt(),
                     Digitos.mid(12, 2).toInt());
    return QDateTime(Data, Hora, Qt::UTC).toLocalTime();
}

/// Valor do otherName ICP-Brasil de OID terminado em Cauda (01 03 03: CNPJ; 01 03 01: CPF),
/// procurado nos bytes das extensões; sem o cabeçalho de OCTET STRING quando houver.
QByteArray ValorOutroNome(X509* Certificado, const QByteArray& Cauda)
{
    // The pattern is the OID tail followed by one marker byte. The byte after the match is read as
    // the value length, so a match that ends on the last byte is skipped.
    const QByteArray Padrao = Cauda + char(0xA0);
    for (int I = 0; I < X509_get_ext_count(Certificado); ++I) {
        const ASN1_OCTET_STRING* Dados = X509_EXTENSION_get_data(X509_get_ext(Certificado, I));
        const QByteArray Bytes(reinterpret_cast<const char*>(ASN1_STRING_get0_data(Dados)),
                               ASN1_STRING_length(Dados));
        const qsizetype Posicao = Bytes.indexOf(Padrao);
        if (Posicao < 0 || Posicao + Padrao.size() >= Bytes.size())
            continue;
        const qsizetype Inicio = Posicao + Padrao.size();
        const int Tamanho = quint8(Bytes.at(Inicio));
        // mid stops at the end of the data, so a length larger than the bytes left yields a
        // shorter value. Only the first extension with a match is used.
        QByteArray Valor = Bytes.mid(Inicio + 1, Tamanho);
        if (Valor.size() >= 2 && Valor.at(0) == 0x04)
            Valor = Valor.mid(2, quint8(Valor.at(1)));
        return Valor;
    }
    return {};
}

const EVP_MD* BuscarDigest(TSSLDgst Digest)
{
    const QByteArray Nome = TDFeOpenSSL::NomeDigest(Digest);
    const EVP_MD* Md = EVP_get_digestbyname(Nome.constData());
    // A digest name that the loaded providers do not resolve ends in this exception, carrying
    // OpenSSL's last error.
    if (!Md)
        throw EDIDuDFeException(QStringLiteral("Erro ao carregar Digest: ") +
                                QString::fromLatin1(Nome) + QStringLiteral("\r\n") +
                                TextoUltimoErroOpenSSL());
    return Md;
}

/// Alimenta o contexto com a AStream desde o início, em blocos de 32 KiB.
template <typename TAlimentar> bool LerEmBlocos(QIODevice& AStream, TAlimentar Alimentar)
{
    // Sequential devices are read from where they stand, and others from the start. The loop stops
    // at size() bytes, at a read that returns nothing or fails, or when the callback fails. Only a
    // failed callback makes it return false.
    if (!AStream.isSequential())
        AStream.seek(0);
    const qint64 Tamanho = AStream.size();
    qint64 Lidos = 0;
    QByteArray Bloco(32768, Qt::Uninitialized);
    while (Lidos < Tamanho) {
        const qint64 N = AStream.read(Bloco.data(), Bloco.size());
        if (N <= 0)
            break;
        if (!Alimentar(Bloco.constData(), size_t(N)))
            return false;
        Lidos += N;
    }
    return true;
}

} // namespace

void CarregarProvedoresOpenSSL()
{
    // Descarregados no fim do processo.
    struct TProvedores
    {
        OSSL_PROVIDER* Padrao = OSSL_PROVIDER_load(nullptr, "default");
        OSSL_PROVIDER* Legado = OSSL_PROVIDER_load(nullptr, "legacy");
        ~TProvedores()
        {
            OSSL_PROVIDER_unload(Legado);
            OSSL_PROVIDER_unload(Padrao);
        }
    };
    // The function-local static loads the default and legacy providers on the first call only, and
    // later calls do nothing. Its destructor unloads them at process exit, in reverse order.
    static TProvedores Provedores;
}

bool LerDadosPKCS12(const QByteArray& Dados, const QByteArray& Senha, x509_st*& Certificado,
                    evp_pkey_st*& Chave, QList<x509_st*>& Cadeia)
{
    // The outputs are reset first, so on false the caller holds nothing to free.
    Certificado = nullptr;
    Chave = nullptr;
    Cadeia.clear();
    BIO* Bio = BIO_new_mem_buf(Dados.constData(), int(Dados.size()));
    PKCS12* Pacote = d2i_PKCS12_bio(Bio, nullptr);
    BIO_free(Bio);
    if (!Pacote)
        return false;
    STACK_OF(X509)* Extras = nullptr;
    const bool Lido = PKCS12_parse(Pacote, Senha.constData(), &Chave, &Certificado, &Extras) > 0;
    PKCS12_free(Pacote);
    // Sem chave, o certificado do titular fica entre os extras.
    for (int I = 0; I < sk_X509_num(Extras); ++I) {
        X509* Item = sk_X509_value(Extras, I);
        // Each kept certificate gets its own reference before pop_free drops the stack's
        // references. The first non-CA extra becomes the certificate when the parse gave none, and
        // every other extra goes to Cadeia.
        X509_up_ref(Item);
        if (!Certificado && X509_check_ca(Item) == 0)
            Certificado = Item;
        else
            Cadeia.append(Item);
    }
    sk_X509_pop_free(Extras, X509_free);
    // Success needs both a good parse and a certificate. A missing key is left for the caller to
    // detect.
    if (Lido && Certificado)
        return true;
    LiberarCredencial(Certificado, Chave, Cadeia);
    return false;
}

void LiberarCredencial(x509_st*& Certificado, evp_pkey_st*& Chave, QList<x509_st*>& Cadeia)
{
    X509_free(Certificado);
    Certificado = nullptr;
    EVP_PKEY_free(Chave);
    Chave = nullptr;
    for (X509* Item : Cadeia)
        X509_free(Item);
    Cadeia.clear();
}

x509_st* CertificadoDeBase64(const QByteArray& DadosX509Base64)
{
    const QByteArray Der = DecodificarBase64(DadosX509Base64);
    const unsigned char* Ponteiro = reinterpret_cast<const unsigned char*>(Der.constData());
    X509* Certificado = d2i_X509(nullptr, &Ponteiro, long(Der.size()));
    // The result is null when the Base64 does not decode to DER. The error queue is cleared either
    // way, so it does not leak into a later TextoUltimoErroOpenSSL.
    ERR_clear_error();
    return Certificado;
}

void LiberarCertificado(x509_st* Certificado)
{
    X509_free(Certificado);
}

bool VerificarFormatoPEM(const QByteArray& Texto)
{
    const qsizetype Inicio = Texto.indexOf("BEGIN");
    // Only checks that "END" appears after the five characters of "BEGIN"; the block type is not
    // checked here.
    return Inicio >= 0 && Texto.indexOf("END", Inicio + 5) >= 0;
}

QByteArray ConverterPEMParaDER(const QByteArray& Texto)
{
    if (!VerificarFormatoPEM(Texto))
        return {};
    QByteArray Reunido;
    bool Dentro = false;
    for (const QByteArray& LinhaBruta : Texto.split('\n')) {
        const QByteArray Linha = LinhaBruta.trimmed().toUpper();
        // Collection starts after a BEGIN line for a certificate, RSA key or private key, and it
        // stops at a line with any of the three END markers. Lines are upper-cased only for these
        // tests; the original trimmed line is what is kept.
        if (!Dentro) {
            Dentro = Linha.contains("BEGIN CERTIFICATE") || Linha.contains("BEGIN RSA") ||
                     Linha.contains("BEGIN PRIVATE");
            continue;
        }
        if (Linha.contains("END CERTIFICATE") || Linha.contains("END RSA") ||
            Linha.contains("END PRIVATE"))
            break;
        if (Linha.isEmpty())
            Reunido.clear(); // cabeçalhos antes da linha em branco de uma chave cifrada
        else
            Reunido += LinhaBruta.trimmed();
    }
    return DecodificarBase64(Reunido);
}

QString TextoUltimoErroOpenSSL()
{
    // Only the oldest queued error is reported, and the rest of the queue is then cleared.
    const unsigned long Codigo = ERR_get_error();
    char Texto[1024] = {};
    ERR_error_string_n(Codigo, Texto, sizeof(Texto));
    ERR_clear_error();
    return QStringLiteral("Error: %1 - %2").arg(Codigo).arg(QString::fromUtf8(Texto));
}

TDFeOpenSSL::TDFeOpenSSL(TDFeSSL& ADFeSSL) : TDFeSSLCryptClass(ADFeSSL)
{
    CarregarProvedoresOpenSSL();
    Clear();
}

TDFeOpenSSL::~TDFeOpenSSL()
{
    TDFeOpenSSL::DescarregarCertificado();
}

void TDFeOpenSSL::Clear()
{
    TDFeSSLCryptClass::Clear();
    FVersion.clear();
}

QString TDFeOpenSSL::Versao()
{
    return OpenSSLVersion();
}

QString TDFeOpenSSL::OpenSSLVersion()
{
    // Runs the one-time detection that fills FVersion.
    OpenSSLOldVersion();
    return FVersion;
}

bool TDFeOpenSSL::OpenSSLOldVersion()
{
    // The result is computed once. FVersion doubles as the cache flag, so FOldVersion is
    // meaningful only after this block has run.
    if (FVersion.isEmpty()) {
        const QString Texto = QString::fromLatin1(OpenSSL_version(OPENSSL_VERSION));
        const unsigned long Numero = OpenSSL_version_num();
        QString Comparavel;
        if (Numero == 0) {
            Comparavel = Texto.split(QLatin1Char(' ')).value(1).trimmed();
        } else {
            const QString Digitos = QStringLiteral("%1").arg(Numero, 9, 16, QLatin1Char('0'));
            Comparavel = Digitos.mid(0, 2) + u'.' + Digitos.mid(2, 2) + u'.' + Digitos.mid(4, 2) +
                         u'.' + Digitos.mid(6);
        }
        FVersion = Texto;
        const QStringList Partes = Comparavel.split(QLatin1Char('.'));
        const int Referencia[] = {1, 1, 0};
        FOldVersion = false;
        for (int I = 0; I < 3; ++I) {
            // Parts are read as hexadecimal and compared in order with 1.1.0. The first difference
            // decides, and if all three are equal, FOldVersion stays false.
            const int Parte = Partes.value(I).toInt(nullptr, 16);
            if (Parte != Referencia[I]) {
                FOldVersion = Parte < Referencia[I];
                break;
            }
        }
    }
    return FOldVersion;
}

void TDFeOpenSSL::CarregarCertificadoDeDadosPFX()
{
    X509* Certificado = nullptr;
    EVP_PKEY* Chave = nullptr;
    QList<X509*> Cadeia;
    ERR_clear_error();
    // The new credential is parsed before the old one is released, so a wrong password throws and
    // the previous certificate stays loaded.
    if (!LerDadosPKCS12(FpDFeSSL.DadosPFX(), FpDFeSSL.Senha(), Certificado, Chave, Cadeia))
        throw EDIDuDFeException(QStringLiteral("Erro ao ler informações do Certificado.\r\n"
                                               "Provavelmente a senha está errada") +
                                QStringLiteral("\r\n") + TextoUltimoErroOpenSSL());
    DescarregarCertificado();
    FCert = Certificado;
    FPrivKey = Chave;
    // Ownership of the parsed objects moves into the fields, and DescarregarCertificado frees
    // them.
    FCadeia = Cadeia;
    PreencherDadosCertificado(FCert, *FpDadosCertificado);
}

void TDFeOpenSSL::LerDadosCertificado()
{
    if (FCert)
        PreencherDadosCertificado(FCert, *FpDadosCertificado);
}

void TDFeOpenSSL::PreencherDadosCertificado(x509_st* Certificado, TDadosCertificado& Dados)
{
    Dados.Clear();
    const ASN1_INTEGER* Serie = X509_get0_serialNumber(Certificado);
    Dados.SetNumeroSerie(Hexa(ASN1_STRING_get0_data(Serie), ASN1_STRING_length(Serie)));
    unsigned char Impressao[EVP_MAX_MD_SIZE];
    unsigned int TamanhoImpressao = 0;
    // The thumbprint is the SHA-1 digest of the certificate's DER form, in upper-case hex.
    X509_digest(Certificado, EVP_sha1(), Impressao, &TamanhoImpressao);
    Dados.SetThumbPrint(Hexa(Impressao, int(TamanhoImpressao)));
    Dados.SetSubjectName(NomeUmaLinha(X509_get_subject_name(Certificado)));
    // The CNPJ tail is tried first. Only when it yields nothing is the CPF tail used, and its
    // slice goes into the same CNPJ field, which stays empty when neither is present.
    if (Dados.CNPJ().isEmpty()) {
        const QByteArray CNPJ = ValorOutroNome(Certificado, QByteArray("\x01\x03\x03", 3));
        if (!CNPJ.isEmpty()) {
            Dados.SetCNPJ(QString::fromLatin1(CNPJ.left(14)).trimmed());
        } else {
            const QByteArray CPF = ValorOutroNome(Certificado, QByteArray("\x01\x03\x01", 3));
            Dados.SetCNPJ(QString::fromLatin1(CPF.mid(8, 11)).trimmed());
        }
    }
    Dados.SetDataVenc(DataDoCertificado(X509_get0_notAfter(Certificado)));
    Dados.SetDataInicioValidade(DataDoCertificado(X509_get0_notBefore(Certificado)));
    Dados.SetIssuerName(NomeUmaLinha(X509_get_issuer_name(Certificado)));
    unsigned char* Der = nullptr;
    // i2d_X509 allocates the buffer because Der starts as null, and the buffer is freed right
    // after. A failed encoding leaves DERBase64 unset.
    const int TamanhoDer = i2d_X509(Certificado, &Der);
    if (TamanhoDer > 0)
        Dados.SetDERBase64(QString::fromLatin1(
            CodificarBase64(QByteArray(reinterpret_cast<const char*>(Der), TamanhoDer))));
    OPENSSL_free(Der);
    // The type is always A1 here, whatever the source of the certificate.
    Dados.SetTipo(TSSLTipoCertificado::tpcA1);
}

TContextoCertificado TDFeOpenSSL::ContextoCertificado()
{
    if (!FCert)
        FpDFeSSL.CarregarCertificado();
    // The pointers are owned by this object and stay valid only until the next
    // DescarregarCertificado or load. They may be null if loading found nothing.
    return {FCert, FPrivKey, FCadeia};
}

QByteArray TDFeOpenSSL::NomeDigest(TSSLDgst Digest)
{
    switch (Digest) {
    case TSSLDgst::dgstMD2:
        return "md2";
    case TSSLDgst::dgstMD4:
        return "md4";
    case TSSLDgst::dgstMD5:
        return "md5";
    case TSSLDgst::dgstRMD160:
        return "rmd160";
    case TSSLDgst::dgstSHA:
        return "sha";
    case TSSLDgst::dgstSHA1:
        return "sha1";
    case TSSLDgst::dgstSHA256:
        return "sha256";
    case TSSLDgst::dgstSHA512:
        return "sha512";
    }
    return {};
}

QByteArray TDFeOpenSSL::ResumirOuAssinar(QIODevice& AStream, TSSLDgst Digest, evp_pkey_st* Chave)
{
    const EVP_MD* Md = BuscarDigest(Digest);
    EVP_MD_CTX* Contexto = EVP_MD_CTX_new();
    QByteArray Resultado;
    bool Ok = false;
    // With a key, the stream is signed; without one, it is only digested. Both paths read the
    // whole stream through LerEmBlocos.
    if (Chave) {
        size_t Tamanho = 0;
        Ok = EVP_DigestSignInit(Contexto, nullptr, Md, nullptr, Chave) == 1 &&
             LerEmBlocos(AStream,
                         [&](const char* Dados, size_t N) {
                             return EVP_DigestSignUpdate(Contexto, Dados, N) == 1;
                         }) &&
             EVP_DigestSignFinal(Contexto, nullptr, &Tamanho) == 1;
        if (Ok) {
            Resultado.resize(qsizetype(Tamanho));
            Ok = EVP_DigestSignFinal(Contexto, reinterpret_cast<unsigned char*>(Resultado.data()),
                                     &Tamanho) == 1;
            Resultado.resize(qsizetype(Tamanho));
        }
    } else {
        unsigned int Tamanho = 0;
        Resultado.resize(EVP_MAX_MD_SIZE);
        Ok = EVP_DigestInit_ex(Contexto, Md, nullptr) == 1 &&
             LerEmBlocos(AStream,
                         [&](const char* Dados, size_t N) {
                             return EVP_DigestUpdate(Contexto, Dados, N) == 1;
                         }) &&
             EVP_DigestFinal_ex(Contexto, reinterpret_cast<unsigned char*>(Resultado.data()),
                                &Tamanho) == 1;
        // The EVP_MAX_MD_SIZE buffer is cut to the digest length, for example 32 bytes for sha256,
        // or to empty on failure.
        Resultado.resize(qsizetype(Tamanho));
    }
    EVP_MD_CTX_free(Contexto);
    if (!Ok)
        throw EDIDuDFeException(QStringLiteral("Erro ao calcular o Hash: ") +
                                TextoUltimoErroOpenSSL());
    return Resultado;
}

bool TDFeOpenSSL::ConferirAssinatura(QIODevice& AStream, TSSLDgst Digest, const QByteArray& Hash,
                                     x509_st* Certificado)
{
    const EVP_MD* Md = BuscarDigest(Digest);
    EVP_PKEY* Publica = X509_get0_pubkey(Certificado);
    EVP_MD_CTX* Contexto = EVP_MD_CTX_new();
    int Resultado = 0;
    if (Publica && EVP_DigestVerifyInit(Contexto, nullptr, Md, nullptr, Publica) == 1 &&
        LerEmBlocos(AStream, [&](const char* Dados, size_t N) {
            return EVP_DigestVerifyUpdate(Contexto, Dados, N) == 1;
        }))
        Resultado = EVP_DigestVerifyFinal(Contexto,
                                          reinterpret_cast<const unsigned char*>(Hash.constData()),
                                          size_t(Hash.size()));
    EVP_MD_CTX_free(Contexto);
    // The error queue is cleared, and any failure, such as a missing public key or a bad
    // signature, simply yields false.
    ERR_clear_error();
    return Resultado == 1;
}

QByteArray TDFeOpenSSL::CalcHash(QIODevice& AStream, TSSLDgst Digest, bool Assina)
{
    // The key is loaded on demand only for signing; a plain digest works with no certificate
    // loaded.
    if (Assina && !FPrivKey) {
        FpDFeSSL.CarregarCertificado();
        if (!FPrivKey)
            throw EDIDuDFeExceptionNoPrivateKey(
                QStringLiteral("Falha ao localizar o Certificado com a Chave Privada."));
    }
    return ResumirOuAssinar(AStream, Digest, Assina ? FPrivKey : nullptr);
}

bool TDFeOpenSSL::ValidarHash(QIODevice& AStream, TSSLDgst Digest, const QByteArray& Hash,
                              bool Assinado)
{
    if (Assinado && !FCert)
        FpDFeSSL.CarregarCertificado();
    if (Assinado)
        return ConferirAssinatura(AStream, Digest, Hash, FCert);
    // For an unsigned check, the result is true when the computed digest occurs anywhere inside
    // Hash, not only when the two are equal.
    return Hash.contains(ResumirOuAssinar(AStream, Digest, nullptr));
}

void TDFeOpenSSL::DescarregarCertificado()
{
    LiberarCredencial(FCert, FPrivKey, FCadeia);
    TDFeSSLCryptClass::DescarregarCertificado();
}

bool TDFeOpenSSL::CarregarCertificadoPublico(const QByteArray& DadosX509Base64)
{
    // The previous credential is released first, so a failed decode leaves nothing loaded and
    // returns false.
    DescarregarCertificado();
    FCert = CertificadoDeBase64(DadosX509Base64);
    if (!FCert)
        return false;
    PreencherDadosCertificado(FCert, *FpDadosCertificado);
    return true;
}
