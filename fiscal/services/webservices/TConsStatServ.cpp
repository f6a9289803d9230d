/*
 * Builds the consStatServ request by plain string concatenation. FNameSpace is appended after a
 * space, so it must hold the whole attribute text, and the group tag is appended to both the
 * opening and the closing element names.
 */
#include "fiscal/services/webservices/TConsStatServ.h"

#include <QDateTime>

TConsStatServ::TConsStatServ(const QString& AVersao, const QString& ANameSpace,
                             const QString& AtagGrupoMsg, bool AGerarcUF)
    : FVersao(AVersao), FNameSpace(ANameSpace), FtagGrupoMsg(AtagGrupoMsg), FGerarcUF(AGerarcUF)
{
}

QString TConsStatServ::ObterNomeArquivo() const
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) +
           QStringLiteral("-ped-sta.xml");
}

QByteArray TConsStatServ::GerarXML() const
{
    QString Xml = QStringLiteral("<consStatServ") + FtagGrupoMsg + u' ' + FNameSpace +
                  QStringLiteral(" versao=\"") + FVersao + QStringLiteral("\">");
    Xml += QStringLiteral("<tpAmb>") + TpcnTipoAmbienteToStr(FtpAmb) + QStringLiteral("</tpAmb>");
    // The cUF element is written only when the constructor asked for it.
    if (FGerarcUF)
        Xml += QStringLiteral("<cUF>") + QString::number(FcUF) + QStringLiteral("</cUF>");
    Xml += QStringLiteral("<xServ>STATUS</xServ></consStatServ") + FtagGrupoMsg + u'>';
    return Xml.toUtf8();
}
