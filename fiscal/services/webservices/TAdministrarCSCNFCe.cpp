/*
 * Drives the admCscNFCe web service, which consults, generates or revokes the company's CSC. Clear
 * sets the status, layout and file suffixes and creates a fresh result object. DefinirDadosMsg
 * turns the RaizCNPJ, indOP, idCsc and codigoCsc fields into the request. TratarResposta parses
 * the reply into retAdmCSCNFCe, which GerarMsgLog then reads.
 */
#include "fiscal/services/webservices/TAdministrarCSCNFCe.h"

#include "fiscal/services/componente/TDIDuNFe.h"

#include "fiscal/foundation/TAdmCSCNFCe.h"
#include "fiscal/foundation/TRetAdmCSCNFCe.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/configuracao/TConfiguracoesNFe.h"

TAdministrarCSCNFCe::TAdministrarCSCNFCe(TDIDuNFe& AOwner) : TNFeWebService(AOwner)
{
    TAdministrarCSCNFCe::Clear();
}

TAdministrarCSCNFCe::~TAdministrarCSCNFCe() = default;

void TAdministrarCSCNFCe::Clear()
{
    TNFeWebService::Clear();
    FPStatus = TStatusDIDuNFe::stAdmCSCNFCe;
    FPLayout = TLayOut::LayAdministrarCSCNFCe;
    FPArqEnv = QStringLiteral("ped-csc");
    FPArqResp = QStringLiteral("csc");
    // Replacing the result object on each Clear keeps an earlier reply's fields out of the log.
    FretAdmCSCNFCe = std::make_unique<TRetAdmCSCNFCe>();
}

void TAdministrarCSCNFCe::InicializarServico()
{
    TNFeWebService::InicializarServico();
    FPHeaderElement = QStringLiteral("nfeCabecMsg");
}

void TAdministrarCSCNFCe::DefinirServicoEAction()
{
    DefinirServicoEActionPadrao(FPConfiguracoesNFe.Geral().VersaoDF());
}

void TAdministrarCSCNFCe::DefinirDadosMsg()
{
    TAdmCSCNFCe Pedido;
    Pedido.SettpAmb(FPConfiguracoes.WebServices().Ambiente());
    Pedido.SetraizCNPJ(FRaizCNPJ);
    Pedido.SetindOP(FindOp);
    Pedido.SetidCsc(FIdCSC);
    Pedido.SetcodigoCsc(FCodigoCSC);
    Pedido.SetVersao(FPVersaoServico);
    FPDadosMsg = Pedido.GerarXML();
}

bool TAdministrarCSCNFCe::TratarResposta()
{
    LerRetWS({QStringLiteral("admCscNFCeResult")});
    FretAdmCSCNFCe->SetXmlRetorno(FPRetWS);
    FretAdmCSCNFCe->LerXml();
    FPMsg = FretAdmCSCNFCe->xMotivo();
    // Success is any cStat from 150 to 153 inclusive: 152 returns true and 154 returns false.
    // xMotivo becomes the message either way.
    return FretAdmCSCNFCe->cStat() >= 150 && FretAdmCSCNFCe->cStat() <= 153;
}

QString TAdministrarCSCNFCe::GerarMsgLog()
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nStatus Código: %3 \r\n"
                          "Status Descrição: %4 \r\n")
        .arg(FretAdmCSCNFCe->versao(), TpcnTipoAmbienteToStr(FretAdmCSCNFCe->tpAmb()),
             QString::number(FretAdmCSCNFCe->cStat()), FretAdmCSCNFCe->xMotivo());
}

QString TAdministrarCSCNFCe::GerarMsgErro(const std::exception&)
{
    return QStringLiteral("WebService Administrar CSC da NFC-e:\r\n- Inativo ou Inoperante tente "
                          "novamente.");
}
