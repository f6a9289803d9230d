/*
 * Holds the settings for a digital certificate and for sending fiscal documents. Through three
 * strategy objects it loads that certificate, signs, validates and verifies XML, sends HTTP
 * requests, and computes or checks digests. Clear and the SetSSL*Lib setters replace those
 * objects, so every call reaches whichever library is selected at that moment. The setters for the
 * certificate source (URL, file, data, serial number, password) clear the competing sources and
 * unload a loaded certificate, so the next use loads it again. The password is kept XOR-scrambled
 * with a key taken from the time of day. Enviar either sends synchronously under
 * FHttpSendCriticalSection or polls a send thread until a deadline.
 */
#include "fiscal/foundation/TDFeSSL.h"

#include "fiscal/foundation/EDIDuDFeException.h"
#include "fiscal/foundation/TDFeHttpCurl.h"
#include "fiscal/foundation/TDFeOpenSSL.h"
#include "fiscal/foundation/TDFeSSLCryptClass.h"
#include "fiscal/foundation/TDFeSSLHttpClass.h"
#include "fiscal/foundation/TDFeSSLXmlSignClass.h"
#include "fiscal/foundation/TDFeSSLXmlSignLibXml2.h"
#include "fiscal/foundation/TDFeSendThread.h"
#include "fiscal/foundation/TDFeWinCrypt.h"
#include "fiscal/foundation/TDadosCertificado.h"
#include "platform/util/Hash.h"
#include "platform/util/TextoUtil.h"
#include "platform/util/Validadores.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QTime>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <chrono>

namespace {

// Hex output is upper case with no separators, so the bytes 0xAB 0x01 become "AB01". Base64 output
// is trimmed of surrounding white space. Binary output returns the digest unchanged.
QByteArray FormatarSaida(const QByteArray& Resumo, TSSLHashOutput ModoSaida)
{
    switch (ModoSaida) {
    case TSSLHashOutput::outHexa:
        return Resumo.toHex().toUpper();
    case TSSLHashOutput::outBase64:
        return CodificarBase64(Resumo).trimmed();
    case TSSLHashOutput::outBinary:
        break;
    }
    return Resumo;
}

// Common digests map straight to EVP objects, and any other digest is looked up by its OpenSSL
// name. The lookup can return null, which CalcHMAC turns into an exception.
const EVP_MD* DigestHMAC(TSSLDgst Digest)
{
    switch (Digest) {
    case TSSLDgst::dgstMD5:
        return EVP_md5();
    case TSSLDgst::dgstSHA:
    case TSSLDgst::dgstSHA1:
        return EVP_sha1();
    case TSSLDgst::dgstSHA256:
        return EVP_sha256();
    case TSSLDgst::dgstSHA512:
        return EVP_sha512();
    default:
        return EVP_get_digestbyname(TDFeOpenSSL::NomeDigest(Digest).constData());
    }
}

} // namespace

// Only the first 50 bytes, lower-cased, are searched, and "utf-8" must appear after "encoding". A
// standard declaration of 38 characters fits, but one pushed past byte 50 by leading text is not
// seen.
bool XmlDeclaraUTF8(const QByteArray& Xml)
{
    const QByteArray Inicio = Xml.left(50).toLower();
    const qsizetype Encoding = Inicio.indexOf("encoding");
    return Encoding >= 0 && Inicio.indexOf("utf-8", Encoding) >= 0;
}

// Returns the text from the first "<?" through the next "?>", and an empty array when either
// marker is missing.
QByteArray DeclaracaoXml(const QByteArray& Xml)
{
    const qsizetype Inicio = Xml.indexOf("<?");
    if (Inicio < 0)
        return {};
    const qsizetype Fim = Xml.indexOf("?>", Inicio);
    return Fim < 0 ? QByteArray() : Xml.mid(Inicio, Fim + 2 - Inicio);
}

// If the trimmed text already starts with a declaration, it is removed together with any leading
// white space before the UTF-8 declaration is prepended.
QByteArray XmlComDeclaracaoUTF8(const QByteArray& Xml)
{
    if (XmlDeclaraUTF8(Xml))
        return Xml;
    QByteArray Resultado = Xml;
    if (Resultado.trimmed().startsWith("<?xml")) {
        const qsizetype Fim = Resultado.indexOf("?>");
        Resultado.remove(0, Fim + 2);
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Resultado;
}

QByteArray EmbaralharComChave(const QByteArray& Texto, const QByteArray& Chave)
{
    if (Chave.isEmpty() || Texto.isEmpty())
        return Texto;
    QByteArray Resultado = Texto;
    for (qsizetype I = 0; I < Resultado.size(); ++I) {
        // Posição i (a partir de 1) módulo o tamanho da chave; resto 0 é o último caractere.
        const qsizetype Resto = (I + 1) % Chave.size();
        const char C = Chave.at(Resto == 0 ? Chave.size() - 1 : Resto - 1);
        // A byte equal to its key character is left as it is, so the XOR never produces a zero
        // byte at that position.
        if (Resultado.at(I) != C)
            Resultado[I] = char(Resultado.at(I) ^ C);
    }
    return Resultado;
}

// The key is the current time of day as nine digits, so 14:05:09.123 gives "140509123".
QByteArray NovaChaveEmbaralhamento()
{
    return QTime::currentTime().toString(QStringLiteral("hhmmsszzz")).toLatin1();
}

// The exact path is tried first. Otherwise the file name alone is matched case-insensitively
// against the files in its folder, while the folder part must already exist as written. An empty
// result means nothing matched.
QString LocalizarArquivoSemCaixa(const QString& Caminho)
{
    if (Caminho.isEmpty())
        return {};
    if (QFileInfo::exists(Caminho))
        return Caminho;
    const QFileInfo Info(Caminho);
    const QDir Pasta = Info.dir();
    const QStringList Nomes = Pasta.entryList(QDir::Files);
    for (const QString& Nome : Nomes)
        if (Nome.compare(Info.fileName(), Qt::CaseInsensitive) == 0)
            return Pasta.filePath(Nome);
    return {};
}

// Clear also creates the base strategy objects, so the three strategy pointers are never null
// after construction.
TDFeSSL::TDFeSSL()
{
    Clear();
}

TDFeSSL::~TDFeSSL()
{
    // Uma thread de envio abandonada ainda pode estar com a trava: espera por ela.
    std::lock_guard Guarda(FHttpSendCriticalSection);
    // The certificate is released through the crypt strategy before its object is destroyed.
    if (FSSLCryptClass)
        FSSLCryptClass->DescarregarCertificado();
}

// Resets every setting to its default and rebuilds the three strategies as the base classes.
void TDFeSSL::Clear()
{
    FAntesDeAssinar = nullptr;
    FURLPFX.clear();
    FArquivoPFX.clear();
    FDadosPFX.clear();
    FNameSpaceURI.clear();
    FNumeroSerie.clear();
    FProxyHost.clear();
    FProxyPass.clear();
    FProxyPort.clear();
    FProxyUser.clear();
    FSenha.clear();
    FK.clear();
    // The old crypt strategy releases its certificate before it is replaced.
    if (FSSLCryptClass)
        FSSLCryptClass->DescarregarCertificado();
    FSSLCryptClass.reset();
    FSSLCryptClass = std::make_unique<TDFeSSLCryptClass>(*this);
    // Setting the library back to cryNone means a later SetSSLCryptLib call with the former value
    // is not skipped by its equality check.
    FSSLCryptLib = TSSLCryptLib::cryNone;
    FSSLHttpClass.reset();
    FSSLHttpClass = std::make_unique<TDFeSSLHttpClass>(*this);
    FSSLHttpLib = TSSLHttpLib::httpNone;
    FSSLXmlSignClass.reset();
    FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignClass>(*this);
    FSSLXmlSignLib = TSSLXmlSignLib::xsNone;
    FSSLType = TSSLType::LT_TLSv1_2;
    FStoreLocation = TSSLStoreLocation::slCurrentUser;
    FStoreName = QStringLiteral("My");
    // The value is in milliseconds; Enviar converts it to whole seconds.
    FTimeOut = 5000;
    FTimeOutPorThread = false;
    FUseCertificateHTTP = true;
    FSSLDgst = TSSLDgst::dgstSHA1;
}

// Certificado

void TDFeSSL::CarregarCertificado()
{
    FSSLCryptClass->CarregarCertificado();
}

void TDFeSSL::CarregarCertificadoSeNecessario()
{
    if (!CertificadoLido())
        CarregarCertificado();
}

void TDFeSSL::DescarregarCertificado()
{
    FSSLCryptClass->DescarregarCertificado();
}

void TDFeSSL::DescarregarSeLido()
{
    if (CertificadoLido())
        DescarregarCertificado();
}

void TDFeSSL::LerCertificadosStore()
{
    FSSLCryptClass->LerCertificadosStore();
}

// The certificate is loaded only when a non-empty serial number was chosen.
QString TDFeSSL::SelecionarCertificado()
{
    const QString Serie = FSSLCryptClass->SelecionarCertificado();
    if (!Serie.isEmpty())
        CarregarCertificado();
    return Serie;
}

bool TDFeSSL::CarregarCertificadoPublico(const QByteArray& DadosX509Base64)
{
    // The current certificate is always unloaded first, so an empty argument leaves nothing loaded
    // and returns false.
    DescarregarCertificado();
    if (DadosX509Base64.isEmpty())
        return false;
    return FSSLCryptClass->CarregarCertificadoPublico(DadosX509Base64);
}

// The check runs only when both values have 14 digits, so an 11-digit number on either side skips
// it. Only the first 8 digits are compared, so "12345678000190" and "12345678000270" pass.
void TDFeSSL::ValidarCNPJCertificado(const QString& CNPJDocumento)
{
    const QString Documento = SomenteDigitos(CNPJDocumento);
    if (Documento.size() != 14)
        return;
    const QString Certificado = SomenteDigitos(CertCNPJ());
    if (Certificado.size() != 14)
        return;
    // Only the document's number gets a check-digit validation; the certificate's number is only
    // compared.
    const QString Erro = ValidarCNPJ(Documento);
    if (!Erro.isEmpty())
        throw EDIDuDFeException(QStringLiteral("Erro CNPJ Documento: ") + Erro);
    if (Documento.left(8) != Certificado.left(8))
        throw EDIDuDFeException(
            QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
}

// XML

QByteArray TDFeSSL::Assinar(const QByteArray& ConteudoXML, const QString& docElement,
                            const QString& infElement, const QString& SignatureNode,
                            const QString& SelectionNamespaces, const QString& IdSignature,
                            const QString& IdAttr, const QString& IdSignatureValue)
{
    // The original UTF-8 declaration is saved before signing, so it can be restored if the signer
    // drops or changes it.
    QByteArray Declaracao;
    if (XmlDeclaraUTF8(ConteudoXML))
        Declaracao = DeclaracaoXml(ConteudoXML);

    // The hook works on a copy. If it changes the copy, that text is returned and the normal
    // signer never runs.
    if (FAntesDeAssinar) {
        QByteArray Copia = ConteudoXML;
        FAntesDeAssinar(Copia, docElement, infElement, SignatureNode, SelectionNamespaces,
                        IdSignature);
        if (Copia != ConteudoXML)
            return Copia;
    }

    QByteArray Resultado =
        FSSLXmlSignClass->Assinar(ConteudoXML, docElement, infElement, SignatureNode,
                                  SelectionNamespaces, IdSignature, IdAttr, IdSignatureValue);
    // The saved declaration is prepended when the signed text does not start with one, and it
    // replaces a leading declaration that differs from it.
    if (!Declaracao.isEmpty()) {
        const QByteArray Atual = DeclaracaoXml(Resultado);
        if (Atual.isEmpty() || !Resultado.startsWith(Atual))
            Resultado.prepend(Declaracao);
        else if (Atual != Declaracao)
            Resultado.replace(0, Atual.size(), Declaracao);
    }
    return Resultado;
}

bool TDFeSSL::Validar(const QByteArray& ConteudoXML, const QString& ArqSchema, QString& MsgErro)
{
    if (ArqSchema.isEmpty())
        throw EDIDuDFeException(QStringLiteral("Arquivo de Schema não especificado"));
    // The schema path is resolved ignoring case in the file name. A missing file throws before
    // validation starts, and MsgErro is cleared only after that.
    const QString Arquivo = LocalizarArquivoSemCaixa(ArqSchema);
    if (Arquivo.isEmpty())
        throw EDIDuDFeException(QStringLiteral("Arquivo \r\n") + ArqSchema +
                                QStringLiteral("\r\nNão encontrado"));
    MsgErro.clear();
    return FSSLXmlSignClass->Validar(ConteudoXML, Arquivo, MsgErro);
}

bool TDFeSSL::VerificarAssinatura(const QByteArray& ConteudoXML, QString& MsgErro,
                                  const QString& infElement, const QString& SignatureNode,
                                  const QString& SelectionNamespaces, const QString& IdSignature,
                                  const QString& IdAttr)
{
    MsgErro.clear();
    return FSSLXmlSignClass->VerificarAssinatura(ConteudoXML, MsgErro, infElement, SignatureNode,
                                                 SelectionNamespaces, IdSignature, IdAttr);
}

// Troca HTTP

QByteArray TDFeSSL::Enviar(QByteArray& ConteudoXML, const QString& AURL, const QString& ASoapAction,
                           const QString& AMimeType, const QString& AAuthorizationHeader,
                           bool AValidateReturnCode)
{
    // With HTTP client certificates enabled, the certificate is loaded on first use.
    if (FUseCertificateHTTP) {
        CarregarCertificadoSeNecessario();
        // Sem chave privada o servidor recusaria o certificado: melhor dizer o motivo antes.
        const TContextoCertificado Contexto = FSSLCryptClass->ContextoCertificado();
        if (Contexto.Certificado && !Contexto.Chave)
            throw EDIDuDFeExceptionNoPrivateKey(
                QStringLiteral("Falha ao localizar o Certificado com a Chave Privada."));
    }
    // An empty MIME type falls back to SOAP 1.2 in UTF-8.
    const QString MimeType =
        AMimeType.isEmpty() ? QStringLiteral("application/soap+xml; charset=utf-8") : AMimeType;

    // Without a timeout per thread, the send is synchronous and holds the mutex, which serializes
    // sends and makes the destructor wait for them.
    if (!FTimeOutPorThread) {
        std::lock_guard Guarda(FHttpSendCriticalSection);
        return FSSLHttpClass->Enviar(ConteudoXML, AURL, ASoapAction, MimeType, AAuthorizationHeader,
                                     AValidateReturnCode);
    }

    using Relogio = std::chrono::steady_clock;
    // The deadline uses whole seconds: 5000 ms gives 5 s and 1500 ms gives 1 s. Below 1000 ms the
    // deadline is now, so the loop checks Done only once.
    const Relogio::time_point Prazo = Relogio::now() + std::chrono::seconds(FTimeOut / 1000);
    // The thread receives this object and its own HTTP object from NovaInstancia, rather than
    // FSSLHttpClass.
    std::shared_ptr<TDFeSendThread> Thread = TDFeSendThread::Iniciar(
        this, FSSLHttpClass->NovaInstancia(), ConteudoXML, AURL, ASoapAction, MimeType);
    // Polls every 50 ms until the thread finishes or the deadline passes.
    do {
        if (Thread->Done())
            break;
        QThread::msleep(50);
    } while (Relogio::now() < Prazo);

    // The response, the error and the result codes are read before any abort, and the codes are
    // copied into FSSLHttpClass so HTTPResultCode and InternalErrorCode report them.
    const QByteArray Resposta = Thread->Response();
    const QString Erro = Thread->ExceptMessage();
    FSSLHttpClass->HTTPResultCode = Thread->HTTPResultCode();
    FSSLHttpClass->InternalErrorCode = Thread->InternalErrorCode();
    if (!Thread->Done())
        Thread->Abort();
    // An error reported by the thread takes precedence over an empty response.
    if (!Erro.isEmpty())
        throw EDIDuDFeException(QStringLiteral("Erro na thread de envio: ") + Erro);
    if (Resposta.isEmpty()) {
        // An empty response, including one abandoned at the deadline, sets InternalErrorCode to
        // 10060 and throws a timeout exception.
        FSSLHttpClass->InternalErrorCode = 10060;
        throw EDIDuDFeExceptionTimeOut(
            QStringLiteral("Timeout - Não foi possível obter a resposta do servidor"));
    }
    return Resposta;
}

void TDFeSSL::HTTPMethod(const QString& AMethod, const QString& AURL)
{
    FSSLHttpClass->HTTPMethod(AMethod, AURL);
}

// Clears the response and the request body, headers, MIME type and SOAP action left by a previous
// call, so the GET sends none of them. The result is whatever HTTPMethod placed in DataResp.
QByteArray TDFeSSL::HTTPGet(const QString& AURL)
{
    TDFeSSLHttpClass& T = *FSSLHttpClass;
    T.LimparResposta();
    T.DataReq.clear();
    T.HeaderReq.clear();
    T.MimeType.clear();
    T.SoapAction.clear();
    T.HTTPMethod(QStringLiteral("GET"), AURL);
    return T.DataResp;
}

// Unlike HTTPGet, the MIME type set earlier is kept for the POST.
QByteArray TDFeSSL::HTTPPost(const QByteArray& ADataToSend, const QString& AURL)
{
    TDFeSSLHttpClass& T = *FSSLHttpClass;
    T.LimparResposta();
    T.HeaderReq.clear();
    T.SoapAction.clear();
    T.DataReq = ADataToSend;
    T.HTTPMethod(QStringLiteral("POST"), AURL);
    return T.DataResp;
}

// Resumos

QByteArray TDFeSSL::CalcHashInterno(QIODevice* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                                    bool Assina)
{
    // A null stream and a zero-sized stream are rejected before the crypt strategy is called. The
    // raw result is then formatted according to ModoSaida.
    if (!AStream)
        throw EDIDuDFeException(QStringLiteral("Stream inválido"));
    if (AStream->size() == 0)
        throw EDIDuDFeException(QStringLiteral("Stream vazio"));
    return FormatarSaida(FSSLCryptClass->CalcHash(*AStream, Digest, Assina), ModoSaida);
}

QByteArray TDFeSSL::CalcHash(QIODevice* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                             bool Assina)
{
    return CalcHashInterno(AStream, Digest, ModoSaida, Assina);
}

QByteArray TDFeSSL::CalcHash(const QByteArray& BinaryString, TSSLDgst Digest,
                             TSSLHashOutput ModoSaida, bool Assina)
{
    // The data is copied because QBuffer needs a non-const array, even though it is opened only
    // for reading.
    QByteArray Dados = BinaryString;
    QBuffer Buffer(&Dados);
    Buffer.open(QIODevice::ReadOnly);
    return CalcHashInterno(&Buffer, Digest, ModoSaida, Assina);
}

QByteArray TDFeSSL::CalcHash(const QStringList& AStringList, TSSLDgst Digest,
                             TSSLHashOutput ModoSaida, bool Assina)
{
    // O texto salvo de uma lista: cada linha seguida de CR LF.
    QByteArray Dados;
    // For example, {"a","b"} becomes "a\r\nb\r\n" before hashing.
    for (const QString& Linha : AStringList)
        Dados += Linha.toUtf8() + "\r\n";
    return CalcHash(Dados, Digest, ModoSaida, Assina);
}

QByteArray TDFeSSL::CalcHashArquivo(const QString& NomeArquivo, TSSLDgst Digest,
                                    TSSLHashOutput ModoSaida, bool Assina)
{
    QFile Arquivo(NomeArquivo);
    // Any failure to open the file is reported as the file not being found.
    if (!Arquivo.open(QIODevice::ReadOnly))
        throw EDIDuDFeException(QStringLiteral("Arquivo: ") + NomeArquivo +
                                QStringLiteral(" não encontrado"));
    return CalcHashInterno(&Arquivo, Digest, ModoSaida, Assina);
}

// Same checks as CalcHashInterno, plus an empty Hash is rejected before the comparison reaches the
// crypt strategy.
bool TDFeSSL::ValidarHashInterno(QIODevice* AStream, TSSLDgst Digest, const QByteArray& Hash,
                                 bool Assinado)
{
    if (!AStream)
        throw EDIDuDFeException(QStringLiteral("Stream inválido"));
    if (AStream->size() == 0)
        throw EDIDuDFeException(QStringLiteral("Stream vazio"));
    if (Hash.isEmpty())
        throw EDIDuDFeException(QStringLiteral("Hash vazio"));
    return FSSLCryptClass->ValidarHash(*AStream, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(QIODevice* AStream, TSSLDgst Digest, const QByteArray& Hash,
                          bool Assinado)
{
    return ValidarHashInterno(AStream, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const QByteArray& BinaryString, TSSLDgst Digest, const QByteArray& Hash,
                          bool Assinado)
{
    QByteArray Dados = BinaryString;
    QBuffer Buffer(&Dados);
    Buffer.open(QIODevice::ReadOnly);
    return ValidarHashInterno(&Buffer, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const QStringList& AStringList, TSSLDgst Digest, const QByteArray& Hash,
                          bool Assinado)
{
    // Builds the same CR LF text as the matching CalcHash overload, so a list hashed there
    // validates here.
    QByteArray Dados;
    for (const QString& Linha : AStringList)
        Dados += Linha.toUtf8() + "\r\n";
    return ValidarHash(Dados, Digest, Hash, Assinado);
}

// The HMAC is computed directly with OpenSSL and does not use the loaded certificate or the crypt
// strategy. It returns raw bytes with no output formatting, for example 32 bytes for SHA-256.
QByteArray TDFeSSL::CalcHMAC(const QByteArray& BinaryString, const QByteArray& AKey,
                             TSSLDgst Digest)
{
    // The providers are loaded first because digests outside the switch are looked up by name.
    CarregarProvedoresOpenSSL();
    const EVP_MD* Md = DigestHMAC(Digest);
    if (!Md)
        throw EDIDuDFeException(QStringLiteral("Erro ao carregar Digest: ") +
                                QString::fromLatin1(TDFeOpenSSL::NomeDigest(Digest)) +
                                QStringLiteral("\r\n") + TextoUltimoErroOpenSSL());
    unsigned char Resultado[EVP_MAX_MD_SIZE];
    unsigned int Tamanho = 0;
    if (!HMAC(Md, AKey.constData(), int(AKey.size()),
              reinterpret_cast<const unsigned char*>(BinaryString.constData()),
              size_t(BinaryString.size()), Resultado, &Tamanho))
        throw EDIDuDFeException(QStringLiteral("Erro ao calcular HMAC: ") +
                                TextoUltimoErroOpenSSL());
    return QByteArray(reinterpret_cast<const char*>(Resultado), int(Tamanho));
}

// Origem do certificado

void TDFeSSL::SetURLPFX(const QString& Valor)
{
    if (Valor == FURLPFX)
        return;
    FURLPFX = Valor;
    if (!Valor.isEmpty()) {
        FNumeroSerie.clear();
        FDadosPFX.clear();
        DescarregarSeLido();
    }
}

// An empty value clears only the file name. Any other value, even the current one, clears the
// serial number and the data and unloads the certificate.
void TDFeSSL::SetArquivoPFX(const QString& Valor)
{
    if (Valor.isEmpty()) {
        FArquivoPFX.clear();
        return;
    }
    FArquivoPFX = Valor;
    FNumeroSerie.clear();
    FDadosPFX.clear();
    DescarregarSeLido();
}

// Non-empty data takes precedence over the file, the URL and the serial number, which are all
// cleared.
void TDFeSSL::SetDadosPFX(const QByteArray& Valor)
{
    if (Valor == FDadosPFX)
        return;
    FDadosPFX = Valor;
    if (!Valor.isEmpty()) {
        FArquivoPFX.clear();
        FURLPFX.clear();
        FNumeroSerie.clear();
        DescarregarSeLido();
    }
}

void TDFeSSL::SetNumeroSerie(const QString& Valor)
{
    // Spaces are removed and letters are upper-cased, so "ab 12 cd" becomes "AB12CD". A non-empty
    // serial number clears every PFX source.
    const QString Serie = QString(Valor).remove(u' ').toUpper().trimmed();
    if (Serie == FNumeroSerie)
        return;
    FNumeroSerie = Serie;
    if (!Serie.isEmpty()) {
        FArquivoPFX.clear();
        FDadosPFX.clear();
        FURLPFX.clear();
        DescarregarSeLido();
    }
}

QByteArray TDFeSSL::Senha() const
{
    // Applies the scramble again with the same key to recover the plain password.
    return EmbaralharComChave(FSenha, FK);
}

void TDFeSSL::SetSenha(const QByteArray& Valor)
{
    // The value is scrambled with the current key before comparing, so setting the same password
    // does nothing. Any change draws a new key and unloads the certificate so it is loaded again
    // with the new password.
    if (EmbaralharComChave(Valor, FK) == FSenha)
        return;
    FK = NovaChaveEmbaralhamento();
    FSenha = EmbaralharComChave(Valor, FK);
    DescarregarSeLido();
}

void TDFeSSL::SetModuloPKCS11(const QString& Valor)
{
    if (Valor == FModuloPKCS11)
        return;
    // The certificate is unloaded before the module changes, while the old value is still in
    // place.
    DescarregarSeLido();
    FModuloPKCS11 = Valor;
}

// Estratégias

void TDFeSSL::SetSSLCryptLib(TSSLCryptLib Valor)
{
    if (Valor == FSSLCryptLib)
        return;
    // cryCapicom is rejected before anything changes, so the current strategy stays loaded.
    if (Valor == TSSLCryptLib::cryCapicom)
        throw EDIDuDFeException(QStringLiteral(
            "Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}"));
    // The certificate held by the old library is released before that library's object is
    // destroyed.
    FSSLCryptClass->DescarregarCertificado();
    FSSLCryptClass.reset();
    switch (Valor) {
    case TSSLCryptLib::cryOpenSSL:
        FSSLCryptClass = std::make_unique<TDFeOpenSSL>(*this);
        break;
    case TSSLCryptLib::cryWinCrypt:
        FSSLCryptClass = std::make_unique<TDFeWinCrypt>(*this);
        break;
    // cryNone and any value not listed get the base class.
    default:
        FSSLCryptClass = std::make_unique<TDFeSSLCryptClass>(*this);
        break;
    }
    FSSLCryptLib = Valor;
}

void TDFeSSL::SetSSLHttpLib(TSSLHttpLib Valor)
{
    if (Valor == FSSLHttpLib)
        return;
    FSSLHttpClass.reset();
    // Any value other than httpNone selects the curl strategy; no certificate is unloaded here.
    if (Valor == TSSLHttpLib::httpNone)
        FSSLHttpClass = std::make_unique<TDFeSSLHttpClass>(*this);
    else
        FSSLHttpClass = std::make_unique<TDFeHttpCurl>(*this);
    FSSLHttpLib = Valor;
}

void TDFeSSL::SetSSLXmlSignLib(TSSLXmlSignLib Valor)
{
    if (Valor == FSSLXmlSignLib)
        return;
    // The three unsupported values throw before anything changes, leaving the current signer and
    // FSSLXmlSignLib in place.
    switch (Valor) {
    case TSSLXmlSignLib::xsXmlSec:
        throw EDIDuDFeException(QStringLiteral(
            "Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE DFE_SEM_OPENSSL} ou "
            "{$DEFINE DFE_SEM_XMLSEC}"));
    case TSSLXmlSignLib::xsMsXml:
        throw EDIDuDFeException(QStringLiteral(
            "Suporte a \"xsMsXml\" foi desativado por compilação {$DEFINE DFE_SEM_MSXML}"));
    case TSSLXmlSignLib::xsMsXmlCapicom:
        throw EDIDuDFeException(
            QStringLiteral("Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem a "
                           "diretiva de compilação {$DEFINE DFE_SEM_MSXML}"));
    case TSSLXmlSignLib::xsLibXml2:
        FSSLXmlSignClass.reset();
        FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignLibXml2>(*this);
        break;
    case TSSLXmlSignLib::xsNone:
        FSSLXmlSignClass.reset();
        FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignClass>(*this);
        break;
    }
    FSSLXmlSignLib = Valor;
}

// Dados do certificado

bool TDFeSSL::CertificadoLido() const
{
    // The null check keeps this safe to call from the setters during Clear, before the crypt
    // strategy is rebuilt.
    return FSSLCryptClass && FSSLCryptClass->CertificadoLido();
}

QString TDFeSSL::CertNumeroSerie()
{
    // This and the following certificate accessors forward to the current crypt strategy, so their
    // values change after SetSSLCryptLib replaces it.
    return FSSLCryptClass->CertNumeroSerie();
}

QDateTime TDFeSSL::CertDataVenc()
{
    return FSSLCryptClass->CertDataVenc();
}

QString TDFeSSL::CertCertificadora()
{
    return FSSLCryptClass->CertCertificadora();
}

QString TDFeSSL::CertIssuerName()
{
    return FSSLCryptClass->CertIssuerName();
}

QString TDFeSSL::CertSubjectName()
{
    return FSSLCryptClass->CertSubjectName();
}

QString TDFeSSL::CertRazaoSocial()
{
    return FSSLCryptClass->CertRazaoSocial();
}

QString TDFeSSL::CertCNPJ()
{
    return FSSLCryptClass->CertCNPJ();
}

TSSLTipoCertificado TDFeSSL::CertTipo()
{
    return FSSLCryptClass->CertTipo();
}

TDadosCertificado& TDFeSSL::DadosCertificado()
{
    return FSSLCryptClass->DadosCertificado();
}

TListaCertificados& TDFeSSL::ListaCertificados()
{
    return FSSLCryptClass->ListaCertificados();
}

int TDFeSSL::HTTPResultCode() const
{
    // This and InternalErrorCode read the current HTTP strategy, which the threaded path of Enviar
    // also updates.
    return FSSLHttpClass->HTTPResultCode;
}

int TDFeSSL::InternalErrorCode() const
{
    return FSSLHttpClass->InternalErrorCode;
}
