/*
 * Provides TDFeSSL's certificate backend on top of OpenSSL and a PKCS#11 module. A certificate is
 * loaded from in-memory PFX data, or by serial number: first from tokens in the module's slots,
 * then from PFX files in a certificate folder. The loaded state is FCert, FChave, FCadeia and
 * FToken. A token's private key is fetched lazily when a context or signature needs it, after
 * LerDadosCertificado has logged in with the PIN from Senha. Loaded modules, the list of logged-in
 * token serials and the selection callback are shared by the whole process under one mutex, so one
 * instance's login serves the others until DescarregarCertificado logs out.
 */
#include "fiscal/foundation/TDFeWinCrypt.h"

#include "fiscal/foundation/EDIDuDFeException.h"
#include "fiscal/foundation/TDFeOpenSSL.h"
#include "fiscal/foundation/TDadosCertificado.h"
#include "platform/util/Caminhos.h"
#include "platform/util/Hash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <libp11.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <map>
#include <mutex>

namespace {

// These are compared with the reason part of queued OpenSSL errors. Only these two change how a
// failed token login is reported.
constexpr unsigned long CKR_PIN_ERRADO = 0xA0;
constexpr unsigned long CKR_PIN_BLOQUEADO = 0xA4;

// Guards ListaComPIN, FuncaoSelecao and every use of the shared modules and slots.
std::mutex TravaGlobal;
// Serials of tokens logged in by this process, each followed by a comma, e.g. "0A1B,FF02,".
QString ListaComPIN;
TDFeWinCrypt::TSelecaoCertificado FuncaoSelecao;

/// Um módulo PKCS#11 carregado, compartilhado pelo processo (o login num token vale para
/// todos os componentes, como no repositório do sistema).
struct TModulo
{
    PKCS11_CTX* Contexto = nullptr;
    PKCS11_SLOT* Slots = nullptr;
    unsigned int QuantidadeSlots = 0;
};

/// Os módulos carregados. Ficam até o fim do processo sem descarga: na saída as bibliotecas
/// PKCS#11 já podem ter destruído o próprio estado.
std::map<QString, TModulo>& Modulos()
{
    // Allocated with new and never deleted, so no destructor runs for it at exit.
    static auto* Lista = new std::map<QString, TModulo>();
    return *Lista;
}

/// O módulo, carregado e com os slots lidos na primeira vez (um token precisa estar presente
/// no primeiro uso do módulo na execução); nulo quando não carrega.
TModulo* ObterModulo(const QString& Caminho)
{
    auto& Lista = Modulos();
    auto Achado = Lista.find(Caminho);
    if (Achado == Lista.end()) {
        TModulo Modulo;
        Modulo.Contexto = PKCS11_CTX_new();
        if (PKCS11_CTX_load(Modulo.Contexto, Caminho.toLocal8Bit().constData()) != 0) {
            PKCS11_CTX_free(Modulo.Contexto);
            ERR_clear_error();
            return nullptr;
        }
        if (PKCS11_enumerate_slots(Modulo.Contexto, &Modulo.Slots, &Modulo.QuantidadeSlots) != 0)
            Modulo.QuantidadeSlots = 0;
        Achado = Lista.emplace(Caminho, Modulo).first;
    }
    // Clears the queue so stale errors are not picked up later by MotivoPKCS11 or
    // TextoUltimoErroOpenSSL.
    ERR_clear_error();
    return &Achado->second;
}

QString SerieDe(X509* Certificado)
{
    // Uppercase hex of the raw integer bytes, e.g. bytes 0x0A 0x1B give "0A1B". This is the form
    // compared with NumeroSerie and stored in ListaComPIN.
    const ASN1_INTEGER* Serie = X509_get0_serialNumber(Certificado);
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(Serie)),
                   ASN1_STRING_length(Serie))
            .toHex()
            .toUpper());
}

/// O motivo PKCS#11 (CKR_*) de um erro da libp11 na fila do OpenSSL; 0 quando não há.
unsigned long MotivoPKCS11()
{
    unsigned long Motivo = 0;
    // Drains the whole queue. The last matching reason wins and every other error is discarded.
    while (const unsigned long Erro = ERR_get_error()) {
        const unsigned long Razao = ERR_GET_REASON(Erro);
        if (Razao == CKR_PIN_ERRADO || Razao == CKR_PIN_BLOQUEADO)
            Motivo = Razao;
    }
    return Motivo;
}

PKCS12* LerPKCS12(const QByteArray& Dados)
{
    // Returns null for data that is not DER PKCS#12. The caller frees a result with PKCS12_free.
    BIO* Bio = BIO_new_mem_buf(Dados.constData(), int(Dados.size()));
    PKCS12* Pacote = d2i_PKCS12_bio(Bio, nullptr);
    BIO_free(Bio);
    return Pacote;
}

QStringList ArquivosPFX()
{
    const QDir Pasta(TDFeWinCrypt::PastaCertificados());
    QStringList Arquivos;
    // Takes .pfx and .p12 files sorted by name, ignoring case, so the fallback search always runs
    // in the same order.
    for (const QString& Nome : Pasta.entryList({QStringLiteral("*.pfx"), QStringLiteral("*.p12")},
                                               QDir::Files, QDir::Name | QDir::IgnoreCase))
        Arquivos.append(Pasta.filePath(Nome));
    return Arquivos;
}

} // namespace

struct TDFeWinCrypt::TToken
{
    // Points into a module's slot array, which is never freed, so the pointer stays valid for the
    // process. Serie is the key into ListaComPIN.
    TModulo* Modulo = nullptr;
    PKCS11_SLOT* Slot = nullptr;
    QString Serie;
};

void TDFeWinCrypt::DefinirSelecaoCertificado(TSelecaoCertificado Funcao)
{
    std::lock_guard Guarda(TravaGlobal);
    FuncaoSelecao = std::move(Funcao);
}

QString TDFeWinCrypt::CertificadosComPIN()
{
    std::lock_guard Guarda(TravaGlobal);
    return ListaComPIN;
}

QString TDFeWinCrypt::PastaCertificados()
{
    return CaminhoOrvi(QStringLiteral("Certificados"));
}

TDFeWinCrypt::TDFeWinCrypt(TDFeSSL& ADFeSSL) : TDFeSSLCryptClass(ADFeSSL)
{
    CarregarProvedoresOpenSSL();
    Clear();
}

TDFeWinCrypt::~TDFeWinCrypt()
{
    // The qualified call avoids virtual dispatch in the destructor. It logs the token out when its
    // serial is in the shared list, whichever instance logged in.
    TDFeWinCrypt::DescarregarCertificado();
}

QString TDFeWinCrypt::ModuloEfetivo() const
{
    // An explicit ModuloPKCS11 wins. Otherwise the first of two fixed system paths that exists is
    // used, and failing both, the bare name is left to the dynamic loader's search.
    if (!FpDFeSSL.ModuloPKCS11().isEmpty())
        return FpDFeSSL.ModuloPKCS11();
    for (const QString& Candidato :
         {QStringLiteral("/usr/lib/x86_64-linux-gnu/p11-kit-proxy.so"),
          QStringLiteral("/usr/lib/x86_64-linux-gnu/pkcs11/opensc-pkcs11.so")})
        if (QFileInfo::exists(Candidato))
            return Candidato;
    return QStringLiteral("p11-kit-proxy.so");
}

QString TDFeWinCrypt::Versao()
{
    return QStringLiteral("PKCS#11 ") + ModuloEfetivo();
}

void TDFeWinCrypt::LiberarCertificado()
{
    // Drops the credential and the token link but leaves any login recorded in ListaComPIN. Only
    // DescarregarCertificado logs out.
    LiberarCredencial(FCert, FChave, FCadeia);
    FToken.reset();
}

TContextoCertificado TDFeWinCrypt::ContextoCertificado()
{
    if (!FCert)
        FpDFeSSL.CarregarCertificado();
    // The key may stay null when the token holds no key matching the serial.
    if (FToken && !FChave)
        ObterChaveDoToken();
    return {FCert, FChave, FCadeia};
}

QByteArray TDFeWinCrypt::GetCertPFXData()
{
    // Sem exportação de chave: de um token ela nunca sai; um A1 já está na memória.
    return FpDFeSSL.DadosPFX();
}

void TDFeWinCrypt::CarregarCertificadoDeDadosPFX()
{
    LiberarCertificado();
    const QByteArray Dados = FpDFeSSL.DadosPFX();
    PKCS12* P12 = LerPKCS12(Dados);
    if (!P12) {
        ERR_clear_error();
        throw EDIDuDFeException(
            QStringLiteral("PFXDataToCertContextWinApi: DadosPFX informado não são válidos"));
    }
    const QByteArray Senha = FpDFeSSL.Senha();
    // For an empty password, the MAC is also tried with a null password, since PKCS#12 treats an
    // absent password differently from an empty one.
    const bool SenhaCerta = PKCS12_verify_mac(P12, Senha.constData(), int(Senha.size())) == 1 ||
                            (Senha.isEmpty() && PKCS12_verify_mac(P12, nullptr, 0) == 1);
    PKCS12_free(P12);
    ERR_clear_error();
    if (!SenhaCerta)
        throw EDIDuDFeException(
            QStringLiteral("PFXDataToCertContextWinApi: Senha informada está errada"));
    if (!LerDadosPKCS12(Dados, Senha, FCert, FChave, FCadeia))
        throw EDIDuDFeException(
            QStringLiteral("PFXDataToCertContextWinApi: Falha em \"PFXImportCertStore\" Erro: ") +
            TextoUltimoErroOpenSSL());
    // A certificate without a private key is released before throwing, so nothing half-loaded
    // stays behind.
    if (!FChave) {
        LiberarCertificado();
        throw EDIDuDFeExceptionNoPrivateKey(QStringLiteral(
            "PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada."));
    }
}

void TDFeWinCrypt::CarregarCertificadoDeNumeroSerie()
{
    LiberarCertificado();
    const QString Serie = FpDFeSSL.NumeroSerie();
    {
        std::lock_guard Guarda(TravaGlobal);
        if (TModulo* Modulo = ObterModulo(ModuloEfetivo())) {
            // The !FCert condition stops the slot loop at the first slot with a match.
            for (unsigned int I = 0; I < Modulo->QuantidadeSlots && !FCert; ++I) {
                PKCS11_SLOT* Slot = &Modulo->Slots[I];
                // Um token ainda não inicializado não tem certificados (e trava a libp11).
                if (!Slot->token || !Slot->token->initialized)
                    continue;
                PKCS11_CERT* Certificados = nullptr;
                unsigned int Quantidade = 0;
                if (PKCS11_enumerate_certs(Slot->token, &Certificados, &Quantidade) != 0)
                    continue;
                for (unsigned int J = 0; J < Quantidade; ++J) {
                    X509* Certificado = Certificados[J].x509;
                    if (Certificado && SerieDe(Certificado) == Serie) {
                        // The list belongs to the library, so an extra reference keeps the
                        // certificate alive. Only the certificate is taken here; ObterChaveDoToken
                        // fetches the key later.
                        X509_up_ref(Certificado);
                        FCert = Certificado;
                        FToken = std::make_unique<TToken>(TToken{Modulo, Slot, Serie});
                        break;
                    }
                }
            }
            ERR_clear_error();
        }
    }
    if (!FCert) {
        const QByteArray Senha = FpDFeSSL.Senha();
        // Files that fail to open or to parse with the current Senha are skipped. Each
        // non-matching certificate is released before the next file, so on a match FCert, FChave
        // and FCadeia belong to that file.
        for (const QString& Arquivo : ArquivosPFX()) {
            QFile Leitor(Arquivo);
            if (!Leitor.open(QIODevice::ReadOnly) ||
                !LerDadosPKCS12(Leitor.readAll(), Senha, FCert, FChave, FCadeia))
                continue;
            if (SerieDe(FCert) == Serie)
                break;
            LiberarCertificado();
        }
        ERR_clear_error();
    }
    if (!FCert)
        throw EDIDuDFeException(QStringLiteral("Certificado Série: \"") + Serie +
                                QStringLiteral("\", não encontrado!"));
}

void TDFeWinCrypt::LerDadosCertificado()
{
    if (!FCert)
        throw EDIDuDFeException(QStringLiteral("Certificado Digital não Carregado!"));
    TDFeOpenSSL::PreencherDadosCertificado(FCert, *FpDadosCertificado);
    // A token certificate is typed A3; one loaded from PFX is typed A1.
    FpDadosCertificado->SetTipo(FToken ? TSSLTipoCertificado::tpcA3 : TSSLTipoCertificado::tpcA1);
    FpCertificadoLido = true;
    if (!FToken)
        return;
    const QByteArray PIN = FpDFeSSL.Senha();
    const QString Marca = FToken->Serie + u',';
    std::unique_lock Guarda(TravaGlobal);
    // Logs in at most once per serial per process, and not at all with an empty PIN.
    if (PIN.isEmpty() || ListaComPIN.contains(Marca))
        return;
    int Logado = 0;
    // A token that already reports a login is only recorded, without presenting the PIN again.
    if (PKCS11_is_logged_in(FToken->Slot, 0, &Logado) == 0 && Logado) {
        ListaComPIN += Marca;
        return;
    }
    if (PKCS11_login(FToken->Slot, 0, PIN.constData()) != 0) {
        const unsigned long Motivo = MotivoPKCS11();
        // The lock is released before calling back into TDFeSSL and throwing.
        Guarda.unlock();
        if (Motivo == CKR_PIN_ERRADO || Motivo == CKR_PIN_BLOQUEADO) {
            // A senha errada não deve ser apresentada de novo na próxima tentativa.
            FpDFeSSL.SetSenha({});
            throw EDIDuDFeException(
                Motivo == CKR_PIN_ERRADO
                    ? QStringLiteral(
                          "O cartão não pode ser acessado porque o PIN errado foi apresentado.")
                    : QStringLiteral("O cartão não pode ser acessado porque o número máximo de "
                                     "tentativas de entrada de PIN foi atingido"));
        }
        // Any other login failure returns without recording the serial, so the next call tries
        // again.
        return;
    }
    ListaComPIN += Marca;
}

void TDFeWinCrypt::ObterChaveDoToken()
{
    // Requires FToken. The slot's certificates are listed again to find the one with the saved
    // serial and its key. FChave stays null when none is found.
    std::lock_guard Guarda(TravaGlobal);
    PKCS11_CERT* Certificados = nullptr;
    unsigned int Quantidade = 0;
    if (PKCS11_enumerate_certs(FToken->Slot->token, &Certificados, &Quantidade) == 0) {
        for (unsigned int I = 0; I < Quantidade && !FChave; ++I) {
            if (!Certificados[I].x509 || SerieDe(Certificados[I].x509) != FToken->Serie)
                continue;
            if (PKCS11_KEY* Chave = PKCS11_find_key(&Certificados[I]))
                FChave = PKCS11_get_private_key(Chave);
        }
    }
    ERR_clear_error();
}

QByteArray TDFeWinCrypt::CalcHash(QIODevice& AStream, TSSLDgst Digest, bool Assina)
{
    // RMD160 is refused, and dgstSHA is computed as SHA-1.
    if (Digest == TSSLDgst::dgstRMD160)
        throw EDIDuDFeException(QStringLiteral("Digest ") +
                                QString::fromLatin1(TDFeOpenSSL::NomeDigest(Digest)) +
                                QStringLiteral(" não suportado em ") + NomeClasse());
    // O repositório calcula SHA-1 tanto para dgstSHA quanto para dgstSHA1.
    const TSSLDgst Efetivo = Digest == TSSLDgst::dgstSHA ? TSSLDgst::dgstSHA1 : Digest;
    // A plain digest needs no certificate. Signing loads the certificate on demand and, for a
    // token, its key.
    if (!Assina)
        return TDFeOpenSSL::ResumirOuAssinar(AStream, Efetivo, nullptr);
    if (!FCert)
        FpDFeSSL.CarregarCertificado();
    if (!FCert)
        throw EDIDuDFeException(
            QStringLiteral("Certificado não pode ser carregado po MS CryptoAPI"));
    if (FToken && !FChave)
        ObterChaveDoToken();
    if (!FChave)
        throw EDIDuDFeExceptionNoPrivateKey(
            QStringLiteral("Falha ao localizar o Certificado com a Chave Privada."));
    return TDFeOpenSSL::ResumirOuAssinar(AStream, Efetivo, FChave);
}

bool TDFeWinCrypt::ValidarHash(QIODevice& AStream, TSSLDgst Digest, const QByteArray& Hash,
                               bool Assinado)
{
    if (Digest == TSSLDgst::dgstRMD160)
        throw EDIDuDFeException(QStringLiteral("Digest ") +
                                QString::fromLatin1(TDFeOpenSSL::NomeDigest(Digest)) +
                                QStringLiteral(" não suportado em ") + NomeClasse());
    const TSSLDgst Efetivo = Digest == TSSLDgst::dgstSHA ? TSSLDgst::dgstSHA1 : Digest;
    if (!Assinado)
        return Hash.contains(TDFeOpenSSL::ResumirOuAssinar(AStream, Efetivo, nullptr));
    if (!FCert)
        FpDFeSSL.CarregarCertificado();
    // Checks the signature against the public key of the loaded certificate.
    return TDFeOpenSSL::ConferirAssinatura(AStream, Efetivo, Hash, FCert);
}

void TDFeWinCrypt::DescarregarCertificado()
{
    if (FToken) {
        const QString Marca = FToken->Serie + u',';
        std::lock_guard Guarda(TravaGlobal);
        // The serial is removed after logging out, so the next LerDadosCertificado logs in again.
        // A logout affects every instance using that token.
        if (ListaComPIN.contains(Marca)) {
            PKCS11_logout(FToken->Slot);
            ERR_clear_error();
            ListaComPIN.remove(Marca);
        }
    }
    LiberarCertificado();
    TDFeSSLCryptClass::DescarregarCertificado();
}

void TDFeWinCrypt::LerCertificadosStore()
{
    // Lists certificates from all initialized token slots, then from PFX files readable with the
    // current Senha; files needing another password are left out.
    FpListaCertificados->Clear();
    {
        std::lock_guard Guarda(TravaGlobal);
        if (TModulo* Modulo = ObterModulo(ModuloEfetivo())) {
            for (unsigned int I = 0; I < Modulo->QuantidadeSlots; ++I) {
                PKCS11_SLOT* Slot = &Modulo->Slots[I];
                PKCS11_CERT* Certificados = nullptr;
                unsigned int Quantidade = 0;
                if (!Slot->token || !Slot->token->initialized ||
                    PKCS11_enumerate_certs(Slot->token, &Certificados, &Quantidade) != 0)
                    continue;
                for (unsigned int J = 0; J < Quantidade; ++J)
                    if (Certificados[J].x509)
                        TDFeOpenSSL::PreencherDadosCertificado(Certificados[J].x509,
                                                               FpListaCertificados->New());
            }
            ERR_clear_error();
        }
    }
    const QByteArray Senha = FpDFeSSL.Senha();
    for (const QString& Arquivo : ArquivosPFX()) {
        QFile Leitor(Arquivo);
        X509* Certificado = nullptr;
        EVP_PKEY* Chave = nullptr;
        QList<X509*> Cadeia;
        if (!Leitor.open(QIODevice::ReadOnly) ||
            !LerDadosPKCS12(Leitor.readAll(), Senha, Certificado, Chave, Cadeia))
            continue;
        TDFeOpenSSL::PreencherDadosCertificado(Certificado, FpListaCertificados->New());
        // Listing PFX files loads each credential only long enough to read its data.
        LiberarCredencial(Certificado, Chave, Cadeia);
    }
    ERR_clear_error();
    // Na listagem o tipo da chave não é conferido.
    for (int I = 0; I < FpListaCertificados->Count(); ++I)
        FpListaCertificados->Items(I).SetTipo(TSSLTipoCertificado::tpcDesconhecido);
}

QString TDFeWinCrypt::SelecionarCertificado()
{
    // Unloading before and after leaves no certificate loaded once selection ends.
    DescarregarCertificado();
    LerCertificadosStore();
    TSelecaoCertificado Funcao;
    {
        std::lock_guard Guarda(TravaGlobal);
        Funcao = FuncaoSelecao;
    }
    QString Serie;
    if (Funcao) {
        const int Escolhido =
            Funcao(*FpListaCertificados, QStringLiteral("Selecione um Certificado"),
                   QStringLiteral("Selecione o Certificado que deseja utilizar:"));
        // An index outside the list, such as a cancel, leaves Serie empty, so NumeroSerie is not
        // changed and an empty string is returned.
        if (Escolhido >= 0 && Escolhido < FpListaCertificados->Count())
            Serie = FpListaCertificados->Items(Escolhido).NumeroSerie();
    }
    DescarregarCertificado();
    if (!Serie.isEmpty())
        FpDFeSSL.SetNumeroSerie(Serie);
    return Serie;
}

bool TDFeWinCrypt::CarregarCertificadoPublico(const QByteArray& DadosX509Base64)
{
    DescarregarCertificado();
    // Only a public certificate is loaded, with no key or token, so signing with it fails in
    // CalcHash.
    FCert = CertificadoDeBase64(DadosX509Base64);
    if (!FCert)
        return false;
    TDFeOpenSSL::PreencherDadosCertificado(FCert, *FpDadosCertificado);
    FpDadosCertificado->SetTipo(TSSLTipoCertificado::tpcDesconhecido);
    // Success means the certificate decoded and yielded a subject name.
    return !FpDadosCertificado->SubjectName().isEmpty();
}
