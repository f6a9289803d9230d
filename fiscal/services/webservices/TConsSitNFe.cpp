/*
 * Builds the consSitNFe request for one key and the name of the file it is saved under.
 */
#include "fiscal/services/webservices/TConsSitNFe.h"

#include "fiscal/foundation/ConstantesNFe.h"

#include "platform/util/TextoUtil.h"

QByteArray TConsSitNFe::GerarXML() const
{
    return (QStringLiteral("<consSitNFe xmlns=\"") + NamespaceNFe + QStringLiteral("\" versao=\"") +
            Versao + QStringLiteral("\"><tpAmb>") + TpcnTipoAmbienteToStr(tpAmb) +
            QStringLiteral("</tpAmb><xServ>CONSULTAR</xServ><chNFe>") + chNFe +
            QStringLiteral("</chNFe></consSitNFe>"))
        .toUtf8();
}

QString TConsSitNFe::ObterNomeArquivo() const
{
    // Non-digit characters of the key are dropped, so the name is the key's digits plus
    // "-ped-sit.xml".
    return SomenteDigitos(chNFe) + QStringLiteral("-ped-sit.xml");
}
