/*
 * Base HTTP transport: it holds the request and response fields of one exchange and builds the
 * engine's send on top of the virtual Execute. Enviar fills DataReq, HeaderReq, SoapAction and
 * MimeType and runs HTTPMethod. It then turns a transport exception, an internal error code or a
 * rejected status into one EDIDuDFeException.
 */
#include "fiscal/foundation/TDFeSSLHttpClass.h"

#include "fiscal/foundation/EDIDuDFeException.h"

TDFeSSLHttpClass::TDFeSSLHttpClass(TDFeSSL& ADFeSSL) : FpDFeSSL(ADFeSSL) {}

TDFeSSLHttpClass::~TDFeSSLHttpClass() = default;

std::unique_ptr<TDFeSSLHttpClass> TDFeSSLHttpClass::NovaInstancia() const
{
    // The new instance is bound to the same TDFeSSL; request and response fields are not carried
    // over.
    return std::make_unique<TDFeSSLHttpClass>(FpDFeSSL);
}

void TDFeSSLHttpClass::LimparResposta()
{
    DataResp.clear();
    HeaderResp.clear();
    HTTPResultCode = 0;
    InternalErrorCode = 0;
}

void TDFeSSLHttpClass::Execute()
{
    // The base only resets the response, which leaves HTTPResultCode at 0.
    LimparResposta();
}

void TDFeSSLHttpClass::HTTPMethod(const QString& AMethod, const QString& AURL)
{
    Method = AMethod;
    URL = AURL;
    Execute();
}

QByteArray TDFeSSLHttpClass::Enviar(const QByteArray& ConteudoXML, const QString& AURL,
                                    const QString& ASoapAction, const QString& AMimeType,
                                    const QString& AAuthorizationHeader, bool AValidateReturnCode)
{
    DataReq.clear();
    // Empty content means GET; otherwise it is a POST with the content as the body.
    QString Metodo = QStringLiteral("GET");
    if (!ConteudoXML.isEmpty()) {
        DataReq = ConteudoXML;
        Metodo = QStringLiteral("POST");
    }
    HeaderReq.clear();
    if (!AAuthorizationHeader.isEmpty())
        HeaderReq.append(QStringLiteral("Authorization: ") + AAuthorizationHeader);
    SoapAction = ASoapAction;
    MimeType = AMimeType;

    bool Falhou = false;
    QString ErroTransporte;
    try {
        HTTPMethod(Metodo, AURL);
        // For example, status 500 fails when AValidateReturnCode is set; when it is not set, the
        // 500 body is returned.
        if (InternalErrorCode != 0)
            Falhou = true;
        else if (AValidateReturnCode && (HTTPResultCode < 200 || HTTPResultCode > 202))
            Falhou = true;
    } catch (const std::exception& E) {
        Falhou = true;
        // The exception text takes the place of LastErrorDesc in the message, while the codes
        // shown are whatever the transport left.
        ErroTransporte = QString::fromUtf8(E.what());
    }
    if (Falhou)
        throw EDIDuDFeException(QStringLiteral("Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3")
                                    .arg(InternalErrorCode)
                                    .arg(HTTPResultCode)
                                    .arg(AURL) +
                                QStringLiteral("\r\n") +
                                (ErroTransporte.isEmpty() ? LastErrorDesc() : ErroTransporte) +
                                QStringLiteral("\r\n") + QString::fromUtf8(DataResp));
    return DataResp;
}
