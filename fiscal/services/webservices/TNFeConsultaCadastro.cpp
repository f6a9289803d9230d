/*
 * Runs a taxpayer-registry query against a state's web service. Clear resets the results and sets
 * the layout and file names; DefinirURL resolves the state, URL, service and version;
 * DefinirDadosMsg builds the request from UF, IE, CNPJ and CPF; TratarResposta copies the parsed
 * reply fields. InicializarServico and FinalizarServico wrap a call by swapping FPBodyElement in
 * the MT 4.00 case and restoring it afterwards, so FOldBodyElement is state shared between them.
 * The three identifier setters keep at most one of IE, CNPJ and CPF non-empty.
 */
#include "fiscal/services/webservices/TNFeConsultaCadastro.h"

#include "fiscal/services/componente/TDIDuNFe.h"
#include "fiscal/services/webservices/TConsCad.h"

#include "fiscal/foundation/ConstantesNFe.h"
#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/TRetConsCad.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/configuracao/TConfiguracoesNFe.h"

#include "platform/util/TextoUtil.h"

TNFeConsultaCadastro::TNFeConsultaCadastro(TDIDuNFe& AOwner) : TNFeWebService(AOwner)
{
    // The qualified call makes construction run this class's Clear rather than a further override.
    TNFeConsultaCadastro::Clear();
}

TNFeConsultaCadastro::~TNFeConsultaCadastro() = default;

void TNFeConsultaCadastro::Clear()
{
    TNFeWebService::Clear();
    FPStatus = TStatusDIDuNFe::stNFeCadastro;
    FPLayout = TLayOut::LayNfeCadastro;
    FPArqEnv = QStringLiteral("ped-cad");
    FPArqResp = QStringLiteral("cad");
    FverAplic.clear();
    FcStat = 0;
    FxMotivo.clear();
    Fversao.clear();
    FdhCons = {};
    // FcUF starts as the configured state code until a reply overwrites it, and FRetConsCad is
    // replaced so cadastros from an earlier reply are dropped.
    FcUF = FPConfiguracoes.WebServices().UFCodigo();
    FRetConsCad = std::make_unique<TRetConsCad>();
}

void TNFeConsultaCadastro::SetIE(const QString& Valor)
{
    FIE = Valor;
    // A non-empty value clears the other two, so only the identifier set last goes into the
    // request; an empty value leaves the others as they were.
    if (!Valor.isEmpty()) {
        FCNPJ.clear();
        FCPF.clear();
    }
}

void TNFeConsultaCadastro::SetCNPJ(const QString& Valor)
{
    FCNPJ = Valor;
    if (!Valor.isEmpty()) {
        FIE.clear();
        FCPF.clear();
    }
}

void TNFeConsultaCadastro::SetCPF(const QString& Valor)
{
    FCPF = Valor;
    if (!Valor.isEmpty()) {
        FIE.clear();
        FCNPJ.clear();
    }
}

// True only for version 4.00 with FUF equal to "MT" in any letter case, so "mt" also matches.
bool TNFeConsultaCadastro::CorpoProprioMT() const
{
    return FPConfiguracoesNFe.Geral().VersaoDF() == TpcnVersaoDF::ve400 &&
           FUF.toUpper() == QLatin1String("MT");
}

void TNFeConsultaCadastro::InicializarServico()
{
    TNFeWebService::InicializarServico();
    // Saved even when MT does not apply, so FinalizarServico can always restore it.
    FOldBodyElement = FPBodyElement;
    if (CorpoProprioMT())
        FPBodyElement = QStringLiteral("consultaCadastro");
}

void TNFeConsultaCadastro::DefinirURL()
{
    // An empty FUF is filled from the configuration and kept, so later calls and GerarUFSoap use
    // that state.
    if (FUF.isEmpty())
        FUF = FPConfiguracoes.WebServices().UF();
    FPVersaoServico.clear();
    FPURL.clear();
    double Versao = TpcnVersaoDFToDbl(FPConfiguracoesNFe.Geral().VersaoDF());
    FPDFeOwner.LerServicoDeParams(
        FPDFeOwner.GetNomeModeloDFe(), FUF, FPConfiguracoes.WebServices().Ambiente(),
        TLayOutToStr(TLayOut::LayNfeCadastro), Versao, FPURL, FPServico, FPSoapAction);
    // Formatted with two decimals, so a version of 4 becomes "4.00".
    FPVersaoServico = QString::number(Versao, 'f', 2);
}

void TNFeConsultaCadastro::DefinirServicoEAction()
{
    DefinirServicoEActionPadrao(FPConfiguracoesNFe.Geral().VersaoDF());
}

QString TNFeConsultaCadastro::GerarUFSoap()
{
    // The code comes from FUF's abbreviation, not from FcUF, which holds the configured or reply
    // code.
    return QStringLiteral("<cUF>") + QString::number(SiglaUFToCodigoUF(FUF)) +
           QStringLiteral("</cUF>");
}

void TNFeConsultaCadastro::DefinirDadosMsg()
{
    TConsCad Pedido;
    Pedido.UF = FUF;
    Pedido.IE = FIE;
    Pedido.CNPJ = FCNPJ;
    Pedido.CPF = FCPF;
    Pedido.Versao = FPVersaoServico;
    FPDadosMsg = Pedido.GerarXML();
    // MT espera o grupo da mensagem dentro do seu próprio elemento de corpo.
    if (CorpoProprioMT())
        FPDadosMsg = "<nfeDadosMsg>" + FPDadosMsg + "</nfeDadosMsg>";
}

bool TNFeConsultaCadastro::TratarResposta()
{
    LerRetWS({QStringLiteral("consultaCadastroResult"), QStringLiteral("consultaCadastro2Result"),
              QStringLiteral("nfeResultMsg"), QStringLiteral("consultaCadastro4Result")});
    FRetConsCad->SetXmlRetorno(FPRetWS);
    FRetConsCad->LerXML();
    Fversao = FRetConsCad->versao();
    FverAplic = FRetConsCad->verAplic();
    FcStat = FRetConsCad->cStat();
    FxMotivo = FRetConsCad->xMotivo();
    FdhCons = FRetConsCad->dhCons();
    FcUF = FRetConsCad->cUF();
    FPMsg = FxMotivo;
    // Only status 111 or 112 counts as success; any other value, including the 0 left when the
    // reply has no status, returns false.
    return FcStat == 111 || FcStat == 112;
}

void TNFeConsultaCadastro::FinalizarServico()
{
    TNFeWebService::FinalizarServico();
    // Restores the element saved in InicializarServico, after the base finalization runs.
    FPBodyElement = FOldBodyElement;
}

QString TNFeConsultaCadastro::GerarMsgLog()
{
    // An invalid FdhCons is logged as the fixed text "30/12/1899 00:00:00" rather than left empty.
    return QStringLiteral("Versão Layout: %1 \r\nVersão Aplicativo: %2 \r\nStatus Código: %3 \r\n"
                          "Status Descrição: %4 \r\nUF: %5 \r\nConsulta: %6 \r\n")
        .arg(Fversao, FverAplic, QString::number(FcStat), FxMotivo, SiglaUFDoLog(FcUF),
             FdhCons.isValid() ? FdhCons.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                               : QStringLiteral("30/12/1899 00:00:00"));
}
