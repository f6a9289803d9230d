/*
 * Runs one HTTP exchange on a detached std::thread with its own transport. Iniciar checks
 * arguments, stores them and starts the thread, which holds a shared_ptr copy so the object lives
 * until Executar ends even if the caller drops it. Executar sends while holding the TDFeSSL mutex,
 * so exchanges sharing one TDFeSSL run one at a time, then publishes results under FTrava, which
 * every getter also takes.
 */
#include "fiscal/foundation/TDFeSendThread.h"

#include "fiscal/foundation/EDIDuDFeException.h"
#include "fiscal/foundation/TDFeSSL.h"
#include "fiscal/foundation/TDFeSSLHttpClass.h"

#include <thread>

std::shared_ptr<TDFeSendThread>
TDFeSendThread::Iniciar(TDFeSSL* ADFeSSL, std::unique_ptr<TDFeSSLHttpClass> Transporte,
                        const QByteArray& ConteudoXML, const QString& URL,
                        const QString& SoapAction, const QString& MimeType)
{
    if (!ADFeSSL || !Transporte || ConteudoXML.isEmpty() || URL.isEmpty())
        throw EDIDuDFeException(QStringLiteral("TDFeSendThread, parâmetros inválidos"));
    // The constructor is private, so std::make_shared cannot be used.
    std::shared_ptr<TDFeSendThread> Thread(new TDFeSendThread());
    Thread->FSSLHttp = std::move(Transporte);
    // Only a pointer is kept: the TDFeSSL must outlive the thread.
    Thread->FHttpSendCriticalSection = &ADFeSSL->HttpSendCriticalSection();
    Thread->FConteudoXML = ConteudoXML;
    Thread->FURL = URL;
    Thread->FSoapAction = SoapAction;
    Thread->FMimeType = MimeType;
    // A thread guarda uma referência a si mesma: abandonada, termina e se libera sozinha.
    std::thread([Eu = Thread] { Eu->Executar(); }).detach();
    return Thread;
}

TDFeSendThread::~TDFeSendThread() = default;

void TDFeSendThread::Executar()
{
    QByteArray Resposta;
    QString Erro;
    try {
        std::lock_guard Guarda(*FHttpSendCriticalSection);
        Resposta = FSSLHttp->Enviar(FConteudoXML, FURL, FSoapAction, FMimeType, QString(), true);
    } catch (const std::exception& E) {
        Erro = QString::fromUtf8(E.what());
    }
    {
        std::lock_guard Guarda(FTrava);
        FResponse = Resposta;
        FExceptMessage = Erro;
        // The codes are copied even after a failure, so callers see the transport's last status.
        FHTTPResultCode = FSSLHttp->HTTPResultCode;
        FInternalErrorCode = FSSLHttp->InternalErrorCode;
    }
    // The flags are set after the results are published, so any reader that sees the thread
    // finished already finds them.
    FHttpDone = true;
    FTerminada = true;
}

bool TDFeSendThread::Done() const
{
    std::lock_guard Guarda(FTrava);
    // Also true once a response or error is stored, even before FTerminada is set.
    return FTerminada || !FResponse.isEmpty() || !FExceptMessage.isEmpty();
}

QByteArray TDFeSendThread::Response() const
{
    std::lock_guard Guarda(FTrava);
    return FResponse;
}

QString TDFeSendThread::ExceptMessage() const
{
    std::lock_guard Guarda(FTrava);
    return FExceptMessage;
}

int TDFeSendThread::HTTPResultCode() const
{
    std::lock_guard Guarda(FTrava);
    return FHTTPResultCode;
}

int TDFeSendThread::InternalErrorCode() const
{
    std::lock_guard Guarda(FTrava);
    return FInternalErrorCode;
}

void TDFeSendThread::Abort()
{
    // Runs on the caller's thread while Executar may still be blocked inside Enviar.
    if (!FHttpDone)
        FSSLHttp->Abortar();
}
