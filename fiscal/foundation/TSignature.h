// Dados da assinatura XML de um documento e o seu modelo em texto.
#pragma once

#include "fiscal/foundation/TGerador.h"

#include <QString>

/// Os quatro valores de uma assinatura XML-DSig (URI da referência, resumo, valor da
/// assinatura e certificado). Os documentos e eventos guardam um; GerarXML escreve o modelo
/// da assinatura no gerador próprio.
class TSignature
{
public:
    TSignature() = default;
    TSignature(const TSignature&) = delete;
    TSignature& operator=(const TSignature&) = delete;

    /// Escreve o modelo no texto do gerador (que é esvaziado antes); verdadeiro sem alertas.
    bool GerarXML();
    void Assign(const TSignature& Origem);
    void Clear();

    TGerador& Gerador() { return FGerador; }
    const QString& URI() const { return FURI; }
    void SetURI(const QString& Valor) { FURI = Valor; }
    const QString& DigestValue() const { return FDigestValue; }
    void SetDigestValue(const QString& Valor) { FDigestValue = Valor; }
    const QString& SignatureValue() const { return FSignatureValue; }
    void SetSignatureValue(const QString& Valor) { FSignatureValue = Valor; }
    const QString& X509Certificate() const { return FX509Certificate; }
    void SetX509Certificate(const QString& Valor) { FX509Certificate = Valor; }

private:
    TGerador FGerador;
    QString FURI;
    QString FDigestValue;
    QString FSignatureValue;
    QString FX509Certificate;
};

/// Identificadores dos algoritmos do modelo de assinatura.
namespace AlgoritmosAssinatura {
inline const QString NamespaceDSig = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
inline const QString C14N = QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
inline const QString RsaSha1 = QStringLiteral("http://www.w3.org/2000/09/xmldsig#rsa-sha1");
inline const QString Envelopada =
    QStringLiteral("http://www.w3.org/2000/09/xmldsig#enveloped-signature");
inline const QString Sha1 = QStringLiteral("http://www.w3.org/2000/09/xmldsig#sha1");
} // namespace AlgoritmosAssinatura
