// Assinatura XML (envelopada, C14N 1.0) e validação por schema sobre a libxml2.
#pragma once

#include "fiscal/foundation/TDFeSSLXmlSignClass.h"

/// Assina documentos fiscais com uma assinatura XML envelopada (o elemento Signature como
/// último filho do elemento do documento), confere assinaturas e valida contra schemas XSD.
/// Resumos e RSA vêm do provedor de certificados do TDFeSSL dono. Schemas são lidos uma vez
/// por processo e reaproveitados; pastas de recursos Qt (":/...") também servem de pasta.
class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass
{
public:
    explicit TDFeSSLXmlSignLibXml2(TDFeSSL& ADFeSSL);
    ~TDFeSSLXmlSignLibXml2() override;

    QString NomeClasse() const override { return QStringLiteral("TDFeSSLXmlSignLibXml2"); }
    QByteArray Assinar(const QByteArray& ConteudoXML, const QString& docElement,
                       const QString& infElement, const QString& SignatureNode,
                       const QString& SelectionNamespaces, const QString& IdSignature,
                       const QString& IdAttr, const QString& IdSignatureValue) override;
    bool Validar(const QByteArray& ConteudoXML, const QString& ArqSchema,
                 QString& MsgErro) override;
    bool VerificarAssinatura(const QByteArray& ConteudoXML, QString& MsgErro,
                             const QString& infElement, const QString& SignatureNode,
                             const QString& SelectionNamespaces, const QString& IdSignature,
                             const QString& IdAttr) override;

    /// Nome e namespace pelos quais uma assinatura existente é procurada: sempre "Signature"
    /// no namespace da assinatura XML.
    virtual void AjustarNomeAssinatura(QString& Nome, QString& Namespace);

private:
    void Inicializar();
    bool FLibXml2Inicializada = false;
};
