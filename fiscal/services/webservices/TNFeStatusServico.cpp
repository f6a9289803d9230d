/*
 * Asks the authority whether its services are running and reads the answer into fields for the
 * caller and the log. The request is a consStatServ built from the configured environment and UF.
 * When the service uses the SVRS host, the answer's receipt time may be shifted back one hour, and
 * the average response time can be written into the configuration as the first wait of the receipt
 * query. Success means status 107.
 */
#include "fiscal/services/webservices/TNFeStatusServico.h"

#include "fiscal/services/componente/TDIDuNFe.h"
#include "fiscal/services/webservices/TConsStatServ.h"
#include "fiscal/services/webservices/TRetConsStatServ.h"

#include "fiscal/foundation/ConstantesNFe.h"
#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/TDIDuDFe.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/configuracao/TConfiguracoesNFe.h"

#include "platform/util/FusoHorario.h"

#include <QUrl>

namespace {

// An invalid timestamp prints as empty text in the log.
QString DataHoraLog(const QDateTime& Valor)
{
    return Valor.isValid() ? Valor.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

} // namespace

TNFeStatusServico::TNFeStatusServico(TDIDuNFe& AOwner) : TNFeWebService(AOwner)
{
    TNFeStatusServico::Clear();
}

void TNFeStatusServico::Clear()
{
    TNFeWebService::Clear();
    FPStatus = TStatusDIDuNFe::stNFeStatusServico;
    FPLayout = TLayOut::LayNfeStatusServico;
    FPArqEnv = QStringLiteral("ped-sta");
    FPArqResp = QStringLiteral("sta");
    Fversao.clear();
    FverAplic.clear();
    FcStat = 0;
    FxMotivo.clear();
    FdhRecbto = {};
    FTMed = 0;
    FdhRetorno = {};
    FxObs.clear();
    FtpAmb = FPConfiguracoes.WebServices().Ambiente();
    FcUF = FPConfiguracoes.WebServices().UFCodigo();
}

void TNFeStatusServico::DefinirServicoEAction()
{
    // The default WSDL names follow the configured layout version, not a note's version, because
    // this query carries no notes.
    DefinirServicoEActionPadrao(FPConfiguracoesNFe.Geral().VersaoDF());
    // For EhBahia310, that is cUF 29, NF-e, version 3.10 and normal emission, the service is named
    // NfeStatusServico with the action NfeStatusServicoNF.
    if (EhBahia310(FPConfiguracoes.WebServices().UFCodigo(),
                   FPConfiguracoesNFe.Geral().ModeloDF())) {
        FPServico = ObterUrlWsdl() + QStringLiteral("NfeStatusServico");
        FPSoapAction = FPServico + QStringLiteral("/NfeStatusServicoNF");
    }
}

void TNFeStatusServico::DefinirDadosMsg()
{
    // The namespace attribute is passed as ready-made text.
    TConsStatServ Pedido(FPVersaoServico, QStringLiteral("xmlns=\"") + NamespaceNFe + u'"', {},
                         true);
    Pedido.SettpAmb(FPConfiguracoes.WebServices().Ambiente());
    Pedido.SetcUF(FPConfiguracoes.WebServices().UFCodigo());
    FPDadosMsg = Pedido.GerarXML();
}

// Recognizes SVRS by host alone: the URL of the SVRS section for the same layout, environment and
// version must have the same host as FPURL, ignoring case. An empty SVRS host or a lookup that
// throws counts as not SVRS.
bool TNFeStatusServico::EhSVRS() const
{
    // A autorizadora SVRS é reconhecida pelo host da sua seção na tabela de serviços.
    try {
        double Versao = TpcnVersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF());
        QString URLSVRS;
        FPDFeOwner.LerServicoDeParams(FPDFeOwner.GetNomeModeloDFe(), QStringLiteral("SVRS"),
                                      FPConfiguracoes.WebServices().Ambiente(),
                                      TLayOutToStr(FPLayout), Versao, URLSVRS);
        const QString Host = QUrl(URLSVRS).host();
        return !Host.isEmpty() && QUrl(FPURL).host().compare(Host, Qt::CaseInsensitive) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool TNFeStatusServico::TratarResposta()
{
    // The result element names are tried in order until one is not empty.
    LerRetWS({QStringLiteral("nfeStatusServicoNF2Result"),
              QStringLiteral("NfeStatusServicoNFResult"), QStringLiteral("nfeResultMsg")});
    TRetConsStatServ Retorno{QString()};
    Retorno.XmlRetorno = FPRetWS;
    Retorno.LerXml();

    Fversao = Retorno.versao;
    // Any environment other than production is read as homologation.
    FtpAmb = Retorno.tpAmb == TDIDuTipoAmbiente::taProducao ? TpcnTipoAmbiente::taProducao
                                                            : TpcnTipoAmbiente::taHomologacao;
    FverAplic = Retorno.verAplic;
    FcStat = Retorno.cStat;
    FxMotivo = Retorno.xMotivo;
    FcUF = Retorno.cUF;
    FdhRecbto = Retorno.dhRecbto;
    // The shift applies only when all of these hold: the time is valid, it differs from now by
    // more than 50 × 60 = 3000 s, the host is SVRS, and summer time is not active for the UF. For
    // example, a dhRecbto of 11:00 seen at 10:00 differs by 3600 s and becomes 10:00.
    if (Retorno.dhRecbto.isValid() &&
        qAbs(Retorno.dhRecbto.secsTo(DataHoraAtualDFe(FPDFeOwner))) > 50 * 60 && EhSVRS() &&
        !HorarioVeraoAtivo(SiglaUFDoLog(FcUF), Retorno.dhRecbto))
        FdhRecbto = Retorno.dhRecbto.addSecs(-60 * 60);
    FTMed = Retorno.tMed;
    FdhRetorno = Retorno.dhRetorno;
    FxObs = Retorno.xObs;
    FPMsg = FxMotivo + QStringLiteral("\r\n") + FxObs;

    // The average time is in seconds and the wait is in milliseconds. A tMed of 3 becomes 3000 ms,
    // and a negative tMed becomes 0.
    if (FPConfiguracoes.WebServices().AjustaAguardaConsultaRet())
        FPConfiguracoes.WebServices().SetAguardarConsultaRet(uint(qMax(FTMed, 0)) * 1000);
    return FcStat == 107;
}

QString TNFeStatusServico::GerarMsgLog()
{
    // The tenth placeholder is filled by a second arg call, because the multi-argument arg takes
    // at most nine strings.
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2\r\nVersão Aplicativo: %3 \r\n"
                          "Status Código: %4\r\nStatus Descrição: %5\r\nUF: %6\r\n"
                          "Recebimento: %7\r\nTempo Médio: %8\r\nRetorno: %9\r\n"
                          "Observação: %10\r\n")
        .arg(Fversao, TpcnTipoAmbienteToStr(FtpAmb), FverAplic, QString::number(FcStat), FxMotivo,
             SiglaUFDoLog(FcUF), DataHoraLog(FdhRecbto), QString::number(FTMed),
             DataHoraLog(FdhRetorno))
        .arg(FxObs);
}

// The same fixed text is returned whatever the exception.
QString TNFeStatusServico::GerarMsgErro(const std::exception&)
{
    return QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente "
                          "novamente.");
}
