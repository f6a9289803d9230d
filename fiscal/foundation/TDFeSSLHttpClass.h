// Transporte HTTP abstrato do motor fiscal.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class TDFeSSL;

/// Base dos transportes: guarda requisição e resposta de uma troca e executa o envio do motor
/// (POST do conteúdo, conferência do código HTTP e mensagem de erro padronizada).
class TDFeSSLHttpClass
{
public:
    explicit TDFeSSLHttpClass(TDFeSSL& ADFeSSL);
    virtual ~TDFeSSLHttpClass();
    TDFeSSLHttpClass(const TDFeSSLHttpClass&) = delete;
    TDFeSSLHttpClass& operator=(const TDFeSSLHttpClass&) = delete;

    virtual QString NomeClasse() const { return QStringLiteral("TDFeSSLHttpClass"); }
    /// Um transporte novo da mesma classe (para a thread de envio).
    virtual std::unique_ptr<TDFeSSLHttpClass> NovaInstancia() const;

    virtual void LimparResposta();
    virtual QString GetLastErrorDesc() const { return {}; }
    /// Envia Method a URL com DataReq, MimeType, SoapAction e HeaderReq; preenche a resposta.
    virtual void Execute();
    /// Cancela, de outra thread, a troca em andamento.
    virtual void Abortar() {}

    /// Uma troca completa; devolve o corpo da resposta. Falha (inclusive código HTTP fora de
    /// 200 a 202 com AValidateReturnCode) lança EDIDuDFeException "Erro Interno: ...".
    QByteArray Enviar(const QByteArray& ConteudoXML, const QString& AURL,
                      const QString& ASoapAction, const QString& AMimeType,
                      const QString& AAuthorizationHeader, bool AValidateReturnCode);
    void HTTPMethod(const QString& AMethod, const QString& AURL);
    QString LastErrorDesc() const { return GetLastErrorDesc(); }

    QByteArray DataResp;
    QByteArray DataReq;
    QStringList HeaderReq;
    QStringList HeaderResp;
    QString URL;
    QString Method;
    QString MimeType;
    QString SoapAction;
    int HTTPResultCode = 0;
    int InternalErrorCode = 0;

protected:
    TDFeSSL& FpDFeSSL;
};
