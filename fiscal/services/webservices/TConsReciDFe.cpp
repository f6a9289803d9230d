/*
 * Writes the consReci request through a TGerador, naming the root element from the group tag and
 * taking the namespace text as given.
 */
#include "fiscal/services/webservices/TConsReciDFe.h"

#include "platform/util/TextoUtil.h"

TConsReciDFe::TConsReciDFe(const QString& AVersao, const QString& ANameSpace,
                           const QString& AtagGrupoMsg)
    : FVersao(AVersao), FNameSpace(ANameSpace), FtagGrupoMsg(AtagGrupoMsg)
{
}

bool TConsReciDFe::GerarXML()
{
    // Resetting the output and the alerts lets the same object generate again without carrying old
    // text or alerts into the new result.
    FGerador.SetArquivoFormatoXML({});
    FGerador.ListaDeAlertas().clear();
    FGerador.wGrupo(QStringLiteral("consReci") + FtagGrupoMsg + u' ' + FNameSpace +
                    QStringLiteral(" versao=\"") + FVersao + u'"');
    FGerador.wCampo(TpcnTipoCampo::tcStr, QStringLiteral("BP03"), QStringLiteral("tpAmb"), 1, 1, 1,
                    TpcnTipoAmbienteToStr(FtpAmb), QStringLiteral("Identificação do Ambiente"));
    FGerador.wCampo(TpcnTipoCampo::tcEsp, QStringLiteral("BP04"), QStringLiteral("nRec"), 15, 15, 1,
                    FnRec, QStringLiteral("Numero do recibo"));
    FGerador.wGrupo(QStringLiteral("/consReci") + FtagGrupoMsg);
    return FGerador.ListaDeAlertas().isEmpty();
}

QString TConsReciDFe::ObterNomeArquivo() const
{
    // Only the digits of the receipt form the file name, followed by "-ped-rec.xml".
    return SomenteDigitos(FnRec) + QStringLiteral("-ped-rec.xml");
}
