/*
 * Builds the ConsCad request for a UF with a single identifier by concatenating text around the
 * field values.
 */
#include "fiscal/services/webservices/TConsCad.h"

#include "fiscal/foundation/ConstantesNFe.h"

QByteArray TConsCad::GerarXML() const
{
    QString Identificacao;
    // IE wins over CNPJ, and CNPJ wins over CPF; with all three empty, an empty CPF element is
    // still written.
    if (!IE.isEmpty())
        Identificacao = QStringLiteral("<IE>") + IE + QStringLiteral("</IE>");
    else if (!CNPJ.isEmpty())
        Identificacao = QStringLiteral("<CNPJ>") + CNPJ + QStringLiteral("</CNPJ>");
    else
        Identificacao = QStringLiteral("<CPF>") + CPF + QStringLiteral("</CPF>");
    return (QStringLiteral("<ConsCad xmlns=\"") + NamespaceNFe + QStringLiteral("\" versao=\"") +
            Versao + QStringLiteral("\"><infCons><xServ>CONS-CAD</xServ><UF>") + UF +
            QStringLiteral("</UF>") + Identificacao + QStringLiteral("</infCons></ConsCad>"))
        .toUtf8();
}
