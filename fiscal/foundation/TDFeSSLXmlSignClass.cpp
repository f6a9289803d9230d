/*
 * Base XML signer: signing, schema validation and signature checking each throw an
 * EDIDuDFeException naming the class. ObterSignatureMethod maps a signature's SignatureMethod
 * algorithm to a TSSLDgst.
 */
#include "fiscal/foundation/TDFeSSLXmlSignClass.h"

#include "fiscal/foundation/EDIDuDFeException.h"

namespace {

// These namespace prefixes are stripped from the Algorithm value before the short name is matched.
const QByteArray PrefixoDSig = "http://www.w3.org/2000/09/xmldsig#";
const QByteArray PrefixoRFC4051 = "http://www.w3.org/2001/04/xmldsig-more#";

} // namespace

TDFeSSLXmlSignClass::TDFeSSLXmlSignClass(TDFeSSL& ADFeSSL) : FpDFeSSL(ADFeSSL) {}

TDFeSSLXmlSignClass::~TDFeSSLXmlSignClass() = default;

QByteArray TDFeSSLXmlSignClass::Assinar(const QByteArray&, const QString&, const QString&,
                                        const QString&, const QString&, const QString&,
                                        const QString&, const QString&)
{
    throw EDIDuDFeException(NomeClasse() + QStringLiteral(".Assinar, não implementado"));
}

bool TDFeSSLXmlSignClass::Validar(const QByteArray&, const QString&, QString&)
{
    throw EDIDuDFeException(QStringLiteral("\"Validar\" não suportado em: ") + NomeClasse());
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const QByteArray&, QString&, const QString&,
                                              const QString&, const QString&, const QString&,
                                              const QString&)
{
    throw EDIDuDFeException(QStringLiteral("\"ValidarAssinatura\" não suportado em: ") +
                            NomeClasse());
}

TSSLDgst TDFeSSLXmlSignClass::ObterSignatureMethod(const QByteArray& XmlAssinatura)
{
    // O valor de Algorithm em SignatureMethod, primeiro com o prefixo da assinatura XML,
    // depois com o dos algoritmos adicionais.
    QByteArray Nome;
    const qsizetype Metodo = XmlAssinatura.indexOf("SignatureMethod");
    if (Metodo >= 0) {
        // Algorithm= must come before the first '>' after SignatureMethod, so that the attribute
        // belongs to that tag. Since 10 is the length of "Algorithm=", Algorithm + 10 is the
        // opening quote, whether single or double.
        const qsizetype Algoritmo = XmlAssinatura.indexOf("Algorithm=", Metodo);
        const qsizetype FimTag = XmlAssinatura.indexOf('>', Metodo);
        if (Algoritmo >= 0 && (FimTag < 0 || Algoritmo < FimTag) &&
            Algoritmo + 10 < XmlAssinatura.size()) {
            const char Aspa = XmlAssinatura.at(Algoritmo + 10);
            const qsizetype Fim = XmlAssinatura.indexOf(Aspa, Algoritmo + 11);
            // A missing closing quote gives an empty value. A value with neither prefix also
            // leaves Nome empty, and both cases end in the not-found error below.
            const QByteArray Valor =
                Fim < 0 ? QByteArray() : XmlAssinatura.mid(Algoritmo + 11, Fim - Algoritmo - 11);
            if (Valor.startsWith(PrefixoDSig))
                Nome = Valor.mid(PrefixoDSig.size());
            else if (Valor.startsWith(PrefixoRFC4051))
                Nome = Valor.mid(PrefixoRFC4051.size());
        }
    }
    // Matching is case-insensitive. For example, the signature prefix followed by "RSA-SHA256"
    // becomes "rsa-sha256" and returns dgstSHA256, while a known prefix followed by "rsa-md5"
    // throws "not supported".
    Nome = Nome.toLower();
    if (Nome.isEmpty())
        throw EDIDuDFeException(
            QStringLiteral("Não foi possivel recuperar o \"Digest Algorithm\" do XML"));
    if (Nome == "rsa-sha1")
        return TSSLDgst::dgstSHA1;
    if (Nome == "rsa-sha256")
        return TSSLDgst::dgstSHA256;
    if (Nome == "rsa-sha512")
        return TSSLDgst::dgstSHA512;
    throw EDIDuDFeException(QStringLiteral("Digest Algorithm, \"") + QString::fromUtf8(Nome) +
                            QStringLiteral("\" não suportado"));
}
