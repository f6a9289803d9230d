// Pedido de administração do código de segurança do contribuinte (CSC) da NFC-e.
#include "fiscal/foundation/TAdmCSCNFCe.h"

#include "fiscal/foundation/ConstantesNFe.h"

#include "platform/util/TextoUtil.h"

#include <QDateTime>

namespace {

// Entity-encodes the text before wrapping it, so a value holding "<" or "&" cannot break the
// markup; the tag name goes in as given, e.g. Elemento("raizCNPJ", "12") gives
// "<raizCNPJ>12</raizCNPJ>".
QByteArray Elemento(const char* Nome, const QString& Texto)
{
    return QByteArray("<") + Nome + ">" + CodificarEntidadesXML(Texto).toUtf8() + "</" + Nome + ">";
}

} // namespace

QByteArray TAdmCSCNFCe::GerarXML() const
{
    QByteArray Xml = "<admCscNFCe xmlns=\"" + NamespaceNFe.toUtf8() + "\" versao=\"" +
                     CodificarEntidadesXML(FVersao).toUtf8() + "\">";
    Xml += Elemento("tpAmb", TpcnTipoAmbienteToStr(FtpAmb));
    Xml += Elemento("indOp", TpcnIndOperacaoToStr(FindOP));
    Xml += Elemento("raizCNPJ", FraizCNPJ);
    if (FindOP == TpcnIndOperacao::ioRevogaCSC) {
        // rightJustified pads but never cuts, so 12 becomes "000012" while a seven-digit id stays
        // seven digits.
        Xml += "<dadosCsc>" +
               Elemento("idCsc", QString::number(FidCsc).rightJustified(6, QLatin1Char('0'))) +
               Elemento("codigoCsc", FcodigoCsc) + "</dadosCsc>";
    }
    return Xml + "</admCscNFCe>";
}

QString TAdmCSCNFCe::ObterNomeArquivo() const
{
    // Uses local time to the second, so two requests built within the same second get the same
    // name.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")) +
           QStringLiteral("-ped-csc.xml");
}
