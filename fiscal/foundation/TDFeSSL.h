// Porta única do motor fiscal para certificados, assinatura, resumos e troca HTTPS.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

class QIODevice;
class TDadosCertificado;
class TListaCertificados;
class TDFeSSLCryptClass;
class TDFeSSLHttpClass;
class TDFeSSLXmlSignClass;

// A ordem dos valores importa: os arquivos INI guardam os ordinais.

/// Provedor de certificados e resumos.
enum class TSSLCryptLib : quint8
{
    cryNone,
    cryOpenSSL,
    cryCapicom,
    cryWinCrypt
};

/// Transporte HTTP.
enum class TSSLHttpLib : quint8
{
    httpNone,
    httpWinINet,
    httpWinHttp,
    httpOpenSSL,
    httpIndy
};

/// Assinador de XML e validador de schema.
enum class TSSLXmlSignLib : quint8
{
    xsNone,
    xsXmlSec,
    xsMsXml,
    xsMsXmlCapicom,
    xsLibXml2
};

/// Nome de um conjunto das três bibliotecas acima.
enum class TSSLLib : quint8
{
    libNone,
    libOpenSSL,
    libCapicom,
    libCapicomDelphiSoap,
    libWinCrypt,
    libCustom
};

enum class TSSLDgst : quint8
{
    dgstMD2,
    dgstMD4,
    dgstMD5,
    dgstRMD160,
    dgstSHA,
    dgstSHA1,
    dgstSHA256,
    dgstSHA512
};

enum class TSSLHashOutput : quint8
{
    outHexa,
    outBase64,
    outBinary
};

/// A1: chave em software; A3: chave em cartão ou token.
enum class TSSLTipoCertificado : quint8
{
    tpcDesconhecido,
    tpcA1,
    tpcA3
};

enum class TSSLStoreLocation : quint8
{
    slMemory,
    slLocalMachine,
    slCurrentUser,
    slActiveDirectory,
    slSmartCard
};

/// Versão de TLS pedida. Abaixo de TLS 1.2 vale TLS 1.2: nada mais antigo é negociado.
enum class TSSLType : quint8
{
    LT_all,
    LT_SSLv2,
    LT_SSLv3,
    LT_TLSv1,
    LT_TLSv1_1,
    LT_TLSv1_2,
    LT_TLSv1_3,
    LT_SSHv2
};

/// Evento que pode assinar no lugar do assinador: quando altera ConteudoXML, o texto alterado é
/// o resultado da assinatura.
using TDFeSSLAntesDeAssinar = std::function<void(
    QByteArray& ConteudoXML, const QString& docElement, const QString& infElement,
    const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature)>;

/// Embaralha (ou desembaralha: a operação é a mesma) um texto com uma chave, byte a byte por
/// ou-exclusivo com o caractere da chave na posição i módulo o tamanho dela.
QByteArray EmbaralharComChave(const QByteArray& Texto, const QByteArray& Chave);
/// O texto XML declara UTF-8 nos seus primeiros 50 caracteres ("encoding" seguido de "utf-8",
/// sem distinção de maiúsculas).
bool XmlDeclaraUTF8(const QByteArray& Xml);
/// A declaração XML do texto (do primeiro "<?" ao "?>"); vazio quando não há.
QByteArray DeclaracaoXml(const QByteArray& Xml);
/// O texto na convenção UTF-8: um que declara UTF-8 fica como está; outro perde a declaração
/// que tiver e ganha "<?xml version="1.0" encoding="UTF-8"?>" à frente.
QByteArray XmlComDeclaracaoUTF8(const QByteArray& Xml);
/// O caminho do arquivo com o nome achado sem distinção de maiúsculas (o próprio caminho
/// quando existe como está); vazio quando não há arquivo desse nome na pasta.
QString LocalizarArquivoSemCaixa(const QString& Caminho);
/// Chave nova tirada da hora atual ("hhnnsszzz").
QByteArray NovaChaveEmbaralhamento();

/// O certificado da empresa e as três estratégias (provedor, transporte, assinador) de um
/// componente fiscal. Carrega o certificado sob demanda, assina e confere XML, valida schemas,
/// calcula resumos e faz a troca HTTPS com a autoridade, uma por vez (trava própria).
class TDFeSSL
{
public:
    TDFeSSL();
    ~TDFeSSL();
    TDFeSSL(const TDFeSSL&) = delete;
    TDFeSSL& operator=(const TDFeSSL&) = delete;

    /// Volta aos valores padrão e recria as três estratégias abstratas.
    void Clear();

    // Certificado
    void CarregarCertificado();
    void CarregarCertificadoSeNecessario();
    void DescarregarCertificado();
    void LerCertificadosStore();
    /// Mostra a seleção do provedor; devolve o número de série escolhido (vazio: cancelado) e,
    /// quando escolhido, carrega o certificado.
    QString SelecionarCertificado();
    bool CarregarCertificadoPublico(const QByteArray& DadosX509Base64);
    /// Lança EDIDuDFeException quando a raiz do CNPJ do documento difere da do certificado.
    void ValidarCNPJCertificado(const QString& CNPJDocumento);

    // XML
    QByteArray Assinar(const QByteArray& ConteudoXML, const QString& docElement,
                       const QString& infElement, const QString& SignatureNode = {},
                       const QString& SelectionNamespaces = {}, const QString& IdSignature = {},
                       const QString& IdAttr = {}, const QString& IdSignatureValue = {});
    bool Validar(const QByteArray& ConteudoXML, const QString& ArqSchema, QString& MsgErro);
    bool VerificarAssinatura(const QByteArray& ConteudoXML, QString& MsgErro,
                             const QString& infElement = {}, const QString& SignatureNode = {},
                             const QString& SelectionNamespaces = {},
                             const QString& IdSignature = {}, const QString& IdAttr = {});

    // Troca HTTP
    /// Uma troca com a autoridade; devolve o corpo da resposta. Falha: EDIDuDFeException com
    /// os códigos interno e HTTP (veja HTTPResultCode e InternalErrorCode).
    QByteArray Enviar(QByteArray& ConteudoXML, const QString& AURL, const QString& ASoapAction,
                      const QString& AMimeType = {}, const QString& AAuthorizationHeader = {},
                      bool AValidateReturnCode = true);
    void HTTPMethod(const QString& AMethod, const QString& AURL);
    /// Não conferem o código HTTP: veja HTTPResultCode.
    QByteArray HTTPGet(const QString& AURL);
    QByteArray HTTPPost(const QByteArray& ADataToSend, const QString& AURL);

    // Resumos
    QByteArray CalcHash(QIODevice* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                        bool Assina = false);
    QByteArray CalcHash(const QByteArray& BinaryString, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                        bool Assina = false);
    QByteArray CalcHash(const QStringList& AStringList, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                        bool Assina = false);
    QByteArray CalcHashArquivo(const QString& NomeArquivo, TSSLDgst Digest,
                               TSSLHashOutput ModoSaida, bool Assina = false);
    bool ValidarHash(QIODevice* AStream, TSSLDgst Digest, const QByteArray& Hash,
                     bool Assinado = false);
    bool ValidarHash(const QByteArray& BinaryString, TSSLDgst Digest, const QByteArray& Hash,
                     bool Assinado = false);
    bool ValidarHash(const QStringList& AStringList, TSSLDgst Digest, const QByteArray& Hash,
                     bool Assinado = false);
    /// HMAC da RFC 2104 com o tamanho de bloco do próprio resumo; bytes crus.
    QByteArray CalcHMAC(const QByteArray& BinaryString, const QByteArray& AKey, TSSLDgst Digest);

    // Origem do certificado: definir uma limpa as outras e descarrega o certificado.
    QString URLPFX() const { return FURLPFX; }
    void SetURLPFX(const QString& Valor);
    QString ArquivoPFX() const { return FArquivoPFX; }
    /// O mesmo caminho de novo também descarrega: um certificado renovado no mesmo arquivo
    /// passa a valer sem reiniciar o programa.
    void SetArquivoPFX(const QString& Valor);
    QByteArray DadosPFX() const { return FDadosPFX; }
    void SetDadosPFX(const QByteArray& Valor);
    QString NumeroSerie() const { return FNumeroSerie; }
    void SetNumeroSerie(const QString& Valor);
    QByteArray Senha() const;
    void SetSenha(const QByteArray& Valor);

    QString NameSpaceURI() const { return FNameSpaceURI; }
    void SetNameSpaceURI(const QString& Valor) { FNameSpaceURI = Valor; }
    QString ProxyHost() const { return FProxyHost; }
    void SetProxyHost(const QString& Valor) { FProxyHost = Valor; }
    QString ProxyPort() const { return FProxyPort; }
    void SetProxyPort(const QString& Valor) { FProxyPort = Valor; }
    QString ProxyUser() const { return FProxyUser; }
    void SetProxyUser(const QString& Valor) { FProxyUser = Valor; }
    QString ProxyPass() const { return FProxyPass; }
    void SetProxyPass(const QString& Valor) { FProxyPass = Valor; }

    TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
    void SetSSLCryptLib(TSSLCryptLib Valor);
    TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
    void SetSSLHttpLib(TSSLHttpLib Valor);
    TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
    void SetSSLXmlSignLib(TSSLXmlSignLib Valor);
    TDFeSSLCryptClass& SSLCryptClass() const { return *FSSLCryptClass; }
    TDFeSSLHttpClass& SSLHttpClass() const { return *FSSLHttpClass; }
    TDFeSSLXmlSignClass& SSLXmlSignClass() const { return *FSSLXmlSignClass; }

    TSSLType SSLType() const { return FSSLType; }
    void SetSSLType(TSSLType Valor) { FSSLType = Valor; }
    TSSLDgst SSLDgst() const { return FSSLDgst; }
    void SetSSLDgst(TSSLDgst Valor) { FSSLDgst = Valor; }
    TSSLStoreLocation StoreLocation() const { return FStoreLocation; }
    void SetStoreLocation(TSSLStoreLocation Valor) { FStoreLocation = Valor; }
    QString StoreName() const { return FStoreName; }
    void SetStoreName(const QString& Valor) { FStoreName = Valor; }
    /// Milissegundos.
    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int Valor) { FTimeOut = Valor; }
    bool TimeOutPorThread() const { return FTimeOutPorThread; }
    void SetTimeOutPorThread(bool Valor) { FTimeOutPorThread = Valor; }
    bool UseCertificateHTTP() const { return FUseCertificateHTTP; }
    void SetUseCertificateHTTP(bool Valor) { FUseCertificateHTTP = Valor; }
    /// Arquivo PEM de autoridades em que o servidor também pode confiar (além das do sistema).
    QString ArquivoCA() const { return FArquivoCA; }
    void SetArquivoCA(const QString& Valor) { FArquivoCA = Valor; }
    /// Módulo PKCS#11 dos cartões e tokens A3 (vazio: o módulo p11-kit do sistema).
    QString ModuloPKCS11() const { return FModuloPKCS11; }
    void SetModuloPKCS11(const QString& Valor);
    const TDFeSSLAntesDeAssinar& AntesDeAssinar() const { return FAntesDeAssinar; }
    void SetAntesDeAssinar(TDFeSSLAntesDeAssinar Valor) { FAntesDeAssinar = std::move(Valor); }

    // Dados do certificado (carregam o certificado quando preciso)
    bool CertificadoLido() const;
    QString CertNumeroSerie();
    QDateTime CertDataVenc();
    QString CertCertificadora();
    QString CertIssuerName();
    QString CertSubjectName();
    QString CertRazaoSocial();
    QString CertCNPJ();
    TSSLTipoCertificado CertTipo();
    TDadosCertificado& DadosCertificado();
    TListaCertificados& ListaCertificados();

    int HTTPResultCode() const;
    int InternalErrorCode() const;

    /// A trava de cada troca HTTP (também tomada pela thread de envio).
    std::mutex& HttpSendCriticalSection() { return FHttpSendCriticalSection; }

private:
    void DescarregarSeLido();
    QByteArray CalcHashInterno(QIODevice* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                               bool Assina);
    bool ValidarHashInterno(QIODevice* AStream, TSSLDgst Digest, const QByteArray& Hash,
                            bool Assinado);

    TDFeSSLAntesDeAssinar FAntesDeAssinar;
    QString FURLPFX;
    QString FArquivoPFX;
    QByteArray FDadosPFX;
    QString FNameSpaceURI;
    QString FNumeroSerie;
    QString FProxyHost;
    QString FProxyPass;
    QString FProxyPort;
    QString FProxyUser;
    QByteArray FSenha;
    QByteArray FK;
    std::unique_ptr<TDFeSSLCryptClass> FSSLCryptClass;
    TSSLCryptLib FSSLCryptLib = TSSLCryptLib::cryNone;
    std::unique_ptr<TDFeSSLHttpClass> FSSLHttpClass;
    TSSLHttpLib FSSLHttpLib = TSSLHttpLib::httpNone;
    std::unique_ptr<TDFeSSLXmlSignClass> FSSLXmlSignClass;
    TSSLXmlSignLib FSSLXmlSignLib = TSSLXmlSignLib::xsNone;
    TSSLType FSSLType = TSSLType::LT_TLSv1_2;
    TSSLStoreLocation FStoreLocation = TSSLStoreLocation::slCurrentUser;
    QString FStoreName;
    int FTimeOut = 5000;
    bool FTimeOutPorThread = false;
    bool FUseCertificateHTTP = true;
    TSSLDgst FSSLDgst = TSSLDgst::dgstSHA1;
    QString FArquivoCA;
    QString FModuloPKCS11;
    std::mutex FHttpSendCriticalSection;
};
