// Troca HTTP numa thread própria, para o envio com tempo limite (TimeOutPorThread).
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>

class TDFeSSL;
class TDFeSSLHttpClass;

/// Uma troca numa thread, com o seu próprio transporte e a trava do TDFeSSL. Quem a criou
/// consulta Done; se desistir, chama Abort e a thread se libera sozinha ao terminar.
class TDFeSendThread : public std::enable_shared_from_this<TDFeSendThread>
{
public:
    /// Lança EDIDuDFeException "TDFeSendThread, parâmetros inválidos" sem conteúdo ou URL.
    static std::shared_ptr<TDFeSendThread> Iniciar(TDFeSSL* ADFeSSL,
                                                   std::unique_ptr<TDFeSSLHttpClass> Transporte,
                                                   const QByteArray& ConteudoXML,
                                                   const QString& URL, const QString& SoapAction,
                                                   const QString& MimeType);
    ~TDFeSendThread();

    bool Done() const;
    QByteArray Response() const;
    QString ExceptMessage() const;
    int HTTPResultCode() const;
    int InternalErrorCode() const;
    /// Desiste da troca: cancela o transporte se ela ainda não terminou.
    void Abort();

private:
    TDFeSendThread() = default;
    void Executar();

    std::unique_ptr<TDFeSSLHttpClass> FSSLHttp;
    std::mutex* FHttpSendCriticalSection = nullptr;
    QByteArray FConteudoXML;
    QString FURL;
    QString FSoapAction;
    QString FMimeType;
    mutable std::mutex FTrava;
    QByteArray FResponse;
    QString FExceptMessage;
    int FHTTPResultCode = 0;
    int FInternalErrorCode = 0;
    std::atomic<bool> FHttpDone{false};
    std::atomic<bool> FTerminada{false};
};
