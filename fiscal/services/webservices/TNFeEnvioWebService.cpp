/*
 * Sends caller-supplied XML to a caller-supplied URL with a caller-supplied action. DefinirURL and
 * DefinirServicoEAction copy the URL and action; DefinirDadosMsg passes the XML through unchanged
 * but picks its root versao attribute for the SOAP header; TratarResposta keeps the raw Body
 * content without reading a status.
 */
#include "fiscal/services/webservices/TNFeEnvioWebService.h"

#include "fiscal/services/componente/TDIDuNFe.h"

#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/EDIDuDFeException.h"
#include "fiscal/foundation/TDIDuXmlNode.h"

#include <QRegularExpression>

TNFeEnvioWebService::TNFeEnvioWebService(TDIDuNFe& AOwner) : TNFeWebService(AOwner)
{
    // The status is set only here, after Clear, so later calls to Clear do not assign it again.
    TNFeEnvioWebService::Clear();
    FPStatus = TStatusDIDuNFe::stEnvioWebService;
}

void TNFeEnvioWebService::Clear()
{
    TNFeWebService::Clear();
    FVersao.clear();
    FPArqEnv.clear();
    FPArqResp.clear();
}

void TNFeEnvioWebService::DefinirURL()
{
    FPURL = FPURLEnvio;
}

void TNFeEnvioWebService::DefinirServicoEAction()
{
    // A ação dada é a ação do envelope; o namespace do corpo é o texto antes da sua última "/".
    FPSoapAction = FSoapActionEnvio;
    const qsizetype Barra = FSoapActionEnvio.lastIndexOf(u'/');
    // For an action "a/b/c" the namespace is "a/b"; with no slash, or a slash only at index 0, the
    // whole action is used.
    FPServico = Barra > 0 ? FSoapActionEnvio.left(Barra) : FSoapActionEnvio;
}

void TNFeEnvioWebService::DefinirDadosMsg()
{
    // Matches versao on the first element after an optional XML declaration, so <enviNFe
    // versao="4.00"> gives "4.00"; no match leaves FVersao empty.
    static const QRegularExpression Versao(QStringLiteral(
        "^\\s*(?:<\\?xml[^>]*\\?>\\s*)?<[^>\\s]+[^>]*?\\sversao\\s*=\\s*[\"']([^\"']*)"));
    const QRegularExpressionMatch Achado = Versao.match(QString::fromUtf8(FXMLEnvio));
    FVersao = Achado.hasMatch() ? Achado.captured(1) : QString();
    FPDadosMsg = FXMLEnvio;
}

bool TNFeEnvioWebService::TratarResposta()
{
    FPRetWS = ConteudoDoElemento(FPRetornoWS, QStringLiteral("Body")).trimmed();
    VerificarSemResposta();
    return true;
}

QString TNFeEnvioWebService::GerarMsgErro(const std::exception&)
{
    // The exception's text is ignored; the message names only the service.
    return QStringLiteral("WebService: ") + FPServico +
           QStringLiteral("\r\n- Inativo ou Inoperante tente novamente.");
}

QString TNFeEnvioWebService::GerarVersaoDadosSoap()
{
    return QStringLiteral("<versaoDados>") + FVersao + QStringLiteral("</versaoDados>");
}
