// O que o componente fiscal pede ao componente de e-mail (SMTP) ligado a ele.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

/// Componente de e-mail ligado a um TDIDuDFe (propriedade MAIL): o componente fiscal monta a
/// mensagem por estas chamadas e a envia com as configurações do próprio componente (servidor,
/// porta, usuário, TLS). O SMTP do programa o implementa numa camada acima do motor fiscal.
class TDIDuMail : public QObject
{
public:
    using QObject::QObject;

    virtual void Clear() = 0;
    virtual void AddAddress(const QString& Endereco) = 0;
    virtual void SetSubject(const QString& Assunto) = 0;
    virtual void SetBody(const QString& Corpo) = 0;
    /// Corpo alternativo em texto puro.
    virtual void SetAltBody(const QString& Corpo) = 0;
    virtual void ClearAttachments() = 0;
    virtual void AddAttachment(const QByteArray& Dados, const QString& NomeArquivo) = 0;
    virtual void AddAttachmentFile(const QString& Arquivo) = 0;
    virtual void AddCC(const QString& Endereco) = 0;
    virtual void AddBCC(const QString& Endereco) = 0;
    virtual void AddReplyTo(const QString& Endereco) = 0;
    /// Envia; as falhas chegam como exceções do próprio componente.
    virtual void Send() = 0;
};
