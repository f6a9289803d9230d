// Assinador de XML e validador de schema abstrato do motor fiscal.
#pragma once

#include "fiscal/foundation/TDFeSSL.h"

#include <QByteArray>
#include <QString>

/// Base dos assinadores (libxml2). Sem implementação, as operações lançam EDIDuDFeException.
class TDFeSSLXmlSignClass
{
public:
    explicit TDFeSSLXmlSignClass(TDFeSSL& ADFeSSL);
    virtual ~TDFeSSLXmlSignClass();
    TDFeSSLXmlSignClass(const TDFeSSLXmlSignClass&) = delete;
    TDFeSSLXmlSignClass& operator=(const TDFeSSLXmlSignClass&) = delete;

    virtual QString NomeClasse() const { return QStringLiteral("TDFeSSLXmlSignClass"); }

    virtual QByteArray Assinar(const QByteArray& ConteudoXML, const QString& docElement,
                               const QString& infElement, const QString& SignatureNode,
                               const QString& SelectionNamespaces, const QString& IdSignature,
                               const QString& IdAttr, const QString& IdSignatureValue);
    virtual bool Validar(const QByteArray& ConteudoXML, const QString& ArqSchema, QString& MsgErro);
    virtual bool VerificarAssinatura(const QByteArray& ConteudoXML, QString& MsgErro,
                                     const QString& infElement, const QString& SignatureNode,
                                     const QString& SelectionNamespaces, const QString& IdSignature,
                                     const QString& IdAttr);

    /// O resumo do método de assinatura (atributo Algorithm de SignatureMethod) de um XML
    /// assinado: rsa-sha1, rsa-sha256 ou rsa-sha512. Outro nome, ou nenhum, lança.
    static TSSLDgst ObterSignatureMethod(const QByteArray& XmlAssinatura);

protected:
    TDFeSSL& FpDFeSSL;
};
