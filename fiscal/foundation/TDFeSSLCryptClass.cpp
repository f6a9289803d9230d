/*
 * Base certificate provider: it holds the certificate data and the store list, loads the
 * certificate from the first origin set on the owning TDFeSSL, and loads it on first use when a
 * certificate field is queried. CarregarCertificado is the entry point. It clears state,
 * dispatches to one CarregarCertificadoDe... step, then calls LerDadosCertificado and sets
 * FpCertificadoLido. The file and URL steps both end in CarregarCertificadoDeDadosPFX, so every
 * origin except the serial number uses that one parser. Operations this class does not offer go
 * through NaoSuportado and throw.
 */
#include "fiscal/foundation/TDFeSSLCryptClass.h"

#include "fiscal/foundation/EDIDuDFeException.h"
#include "fiscal/foundation/TDFeSSLHttpClass.h"
#include "fiscal/foundation/TDadosCertificado.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSL& ADFeSSL)
    : FpDadosCertificado(std::make_unique<TDadosCertificado>()),
      FpListaCertificados(std::make_unique<TListaCertificados>()), FpDFeSSL(ADFeSSL)
{
}

TDFeSSLCryptClass::~TDFeSSLCryptClass() = default;

// The message is the operation text followed by the derived class's NomeClasse(). Because the
// function is [[noreturn]], the value-returning stubs below need no return statement.
void TDFeSSLCryptClass::NaoSuportado(const char* Operacao) const
{
    throw EDIDuDFeException(QString::fromUtf8(Operacao) + NomeClasse());
}

void TDFeSSLCryptClass::CarregarCertificado()
{
    // Unloading comes first, so if a load step throws, no stale data remains and FpCertificadoLido
    // stays false.
    DescarregarCertificado();
    Clear();
    // The priority is URL, then raw data, then file, then serial number. When a URL is set,
    // ArquivoPFX serves as its cache file rather than as a separate origin.
    if (!FpDFeSSL.URLPFX().isEmpty())
        CarregarCertificadoDeURLPFX();
    else if (!FpDFeSSL.DadosPFX().isEmpty())
        CarregarCertificadoDeDadosPFX();
    else if (!FpDFeSSL.ArquivoPFX().isEmpty())
        CarregarCertificadoDeArquivoPFX();
    else if (!FpDFeSSL.NumeroSerie().isEmpty())
        CarregarCertificadoDeNumeroSerie();
    else
        throw EDIDuDFeException(
            QStringLiteral("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !"));
    LerDadosCertificado();
    FpCertificadoLido = true;
}

TContextoCertificado TDFeSSLCryptClass::ContextoCertificado()
{
    return {};
}

QByteArray TDFeSSLCryptClass::GetCertPFXData()
{
    return FpDFeSSL.DadosPFX();
}

void TDFeSSLCryptClass::CarregarCertificadoDeArquivoPFX()
{
    const QString Arquivo = FpDFeSSL.ArquivoPFX();
    QFile Leitor(Arquivo);
    if (!Leitor.exists())
        throw EDIDuDFeException(QStringLiteral("Arquivo: ") + Arquivo +
                                QStringLiteral(" não encontrado"));
    if (!Leitor.open(QIODevice::ReadOnly))
        throw EDIDuDFeException(QStringLiteral("Arquivo: ") + Arquivo +
                                QStringLiteral(" não pode ser lido"));
    // The whole file becomes the owner's DadosPFX, and the data step then parses it.
    FpDFeSSL.SetDadosPFX(Leitor.readAll());
    CarregarCertificadoDeDadosPFX();
}

void TDFeSSLCryptClass::CarregarCertificadoDeURLPFX()
{
    const QString ArquivoCache = FpDFeSSL.ArquivoPFX();
    const QString URL = FpDFeSSL.URLPFX();
    QString CNPJAtual;
    // A cached copy is loaded first, and its CNPJ is kept so the downloaded certificate can be
    // checked against it.
    if (!ArquivoCache.isEmpty() && QFileInfo::exists(ArquivoCache)) {
        CarregarCertificadoDeArquivoPFX();
        LerDadosCertificado();
        CNPJAtual = FpDadosCertificado->CNPJ();
        // The cache is kept when more than 15 days remain before expiry or when the file was
        // written today. For example, with expiry in 10 days and the file modified yesterday, it
        // downloads; if the file was modified today, it keeps the cache, so a certificate near
        // expiry is fetched at most once a day.
        const qint64 DiasRestantes =
            QDate::currentDate().daysTo(FpDadosCertificado->DataVenc().date());
        if (DiasRestantes > 15 ||
            QFileInfo(ArquivoCache).lastModified().date() == QDate::currentDate())
            return;
    }

    TDFeSSLHttpClass& Transporte = FpDFeSSL.SSLHttpClass();
    const bool UsavaCertificado = FpDFeSSL.UseCertificateHTTP();
    // The download is made without presenting a client certificate. The previous setting is
    // restored on both the normal and the exception path.
    FpDFeSSL.SetUseCertificateHTTP(false);
    QByteArray Dados;
    try {
        Dados = FpDFeSSL.HTTPGet(URL);
    } catch (...) {
        FpDFeSSL.SetUseCertificateHTTP(UsavaCertificado);
        throw;
    }
    FpDFeSSL.SetUseCertificateHTTP(UsavaCertificado);
    // HTTPGet does not check the status, so the code is read from the transport here; only 200 to
    // 202 is accepted.
    const int Status = Transporte.HTTPResultCode;
    if (Status < 200 || Status > 202)
        throw EDIDuDFeException(
            QStringLiteral("Http erro %1, baixando Certificado de %2").arg(Status).arg(URL));
    if (Dados.isEmpty())
        throw EDIDuDFeException(QStringLiteral("Certificado obtido de %1 é inválido").arg(URL));

    FpDFeSSL.SetDadosPFX(Dados);
    // The cached certificate is dropped before the new data is parsed. A std::exception from
    // parsing is rethrown as an invalid-certificate error that names the URL.
    DescarregarCertificado();
    try {
        CarregarCertificadoDeDadosPFX();
    } catch (const std::exception&) {
        throw EDIDuDFeException(QStringLiteral("Certificado obtido de %1 é inválido").arg(URL));
    }
    // A different CNPJ rejects the download. The throw comes before the cache file is rewritten.
    if (!CNPJAtual.isEmpty()) {
        LerDadosCertificado();
        if (FpDadosCertificado->CNPJ() != CNPJAtual)
            throw EDIDuDFeException(
                QStringLiteral("CNPJ do Certificado obtido de %1 é diferente do CNPJ atual")
                    .arg(URL));
    }
    if (!ArquivoCache.isEmpty()) {
        // A cópia guarda a chave privada: legível só pelo dono.
        QFile::remove(ArquivoCache);
        QFile Gravador(ArquivoCache);
        if (Gravador.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            Gravador.write(Dados);
    }
}

void TDFeSSLCryptClass::CarregarCertificadoDeDadosPFX()
{
    NaoSuportado("\"CarregarCertificadoDeDadosPFX\" não implementado em: ");
}

void TDFeSSLCryptClass::CarregarCertificadoDeNumeroSerie()
{
    NaoSuportado("\"CarregarCertificadoDeNumeroSerie\" não suportado em: ");
}

void TDFeSSLCryptClass::LerDadosCertificado() {}

void TDFeSSLCryptClass::Clear()
{
    FpDadosCertificado->Clear();
    FpListaCertificados->Clear();
}

QString TDFeSSLCryptClass::Versao()
{
    return {};
}

QByteArray TDFeSSLCryptClass::CalcHash(QIODevice&, TSSLDgst, bool)
{
    NaoSuportado("\"CalcHash\" não suportado em: ");
}

bool TDFeSSLCryptClass::ValidarHash(QIODevice&, TSSLDgst, const QByteArray&, bool)
{
    NaoSuportado("\"ValidarHash\" não suportado em: ");
}

void TDFeSSLCryptClass::DescarregarCertificado()
{
    Clear();
    FpCertificadoLido = false;
}

QString TDFeSSLCryptClass::SelecionarCertificado()
{
    NaoSuportado("\"SelecionarCertificado\" não suportado em: ");
}

void TDFeSSLCryptClass::LerCertificadosStore()
{
    NaoSuportado("\"LerCertificadosStore\" não suportado em: ");
}

bool TDFeSSLCryptClass::CarregarCertificadoPublico(const QByteArray&)
{
    NaoSuportado("\"CarregarCertificadoPublico\" não suportado em: ");
}

void TDFeSSLCryptClass::CarregarSeNecessario()
{
    // This loads only when no serial number is known and no load has completed. A failed load
    // leaves both conditions true, so the next query tries again.
    if (FpDadosCertificado->NumeroSerie().isEmpty() && !FpCertificadoLido)
        CarregarCertificado();
}

// Each Cert... getter loads on demand, so it can throw any of the loading errors.
QString TDFeSSLCryptClass::CertNumeroSerie()
{
    CarregarSeNecessario();
    return FpDadosCertificado->NumeroSerie();
}

QString TDFeSSLCryptClass::CertIssuerName()
{
    CarregarSeNecessario();
    return FpDadosCertificado->IssuerName();
}

QString TDFeSSLCryptClass::CertCertificadora()
{
    CarregarSeNecessario();
    return FpDadosCertificado->Certificadora();
}

QDateTime TDFeSSLCryptClass::CertDataVenc()
{
    CarregarSeNecessario();
    return FpDadosCertificado->DataVenc();
}

QString TDFeSSLCryptClass::CertSubjectName()
{
    CarregarSeNecessario();
    return FpDadosCertificado->SubjectName();
}

QString TDFeSSLCryptClass::CertRazaoSocial()
{
    CarregarSeNecessario();
    return FpDadosCertificado->RazaoSocial();
}

QString TDFeSSLCryptClass::CertCNPJ()
{
    CarregarSeNecessario();
    return FpDadosCertificado->CNPJ();
}

TSSLTipoCertificado TDFeSSLCryptClass::CertTipo()
{
    CarregarSeNecessario();
    return FpDadosCertificado->Tipo();
}
