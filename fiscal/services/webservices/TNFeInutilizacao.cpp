/*
 * Requests that a range of invoice numbers be voided. The setters hold the range; DefinirURL
 * checks the model and locates the service; DefinirServicoEAction picks the namespace and action;
 * DefinirDadosMsg builds and signs inutNFe and records its ID. TratarResposta reads retInutNFe
 * and, for status 102 or 563, joins the signed request and the reply into a ProcInutNFe that it
 * keeps and may write to disk. The file name and GerarPrefixoArquivo both use the ID set in
 * DefinirDadosMsg, so they rely on the request having been built first.
 */
#include "fiscal/services/webservices/TNFeInutilizacao.h"

#include "fiscal/services/componente/EDIDuNFeException.h"
#include "fiscal/services/componente/TDIDuNFe.h"
#include "fiscal/services/webservices/TRetInutNFe.h"
#include "fiscal/services/webservices/TinutNFe.h"

#include "fiscal/foundation/ConstantesNFe.h"
#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/configuracao/TConfiguracoesNFe.h"

#include "platform/util/TextoUtil.h"

namespace {

QString DataHoraLog(const QDateTime& Valor)
{
    // An invalid date is logged as empty text.
    return Valor.isValid() ? Valor.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

} // namespace

TNFeInutilizacao::TNFeInutilizacao(TDIDuNFe& AOwner) : TNFeWebService(AOwner)
{
    TNFeInutilizacao::Clear();
}

void TNFeInutilizacao::Clear()
{
    TNFeWebService::Clear();
    FPStatus = TStatusDIDuNFe::stNFeInutilizacao;
    FPLayout = TLayOut::LayNfeInutilizacao;
    FPArqEnv = QStringLiteral("ped-inu");
    FPArqResp = QStringLiteral("inu");
    FverAplic.clear();
    FcStat = 0;
    FxMotivo.clear();
    Fversao.clear();
    FdhRecbto = {};
    FProtocolo.clear();
    FXML_ProcInutNFe.clear();
    // Environment and state code start from the configuration and are replaced by the reply's
    // values.
    FTpAmb = FPConfiguracoes.WebServices().Ambiente();
    FcUF = FPConfiguracoes.WebServices().UFCodigo();
}

void TNFeInutilizacao::SetJustificativa(const QString& Valor)
{
    // Checks run on the trimmed text, so "  abc  " counts as 3 characters and is rejected; on
    // either rejection FJustificativa is not assigned.
    const QString Texto = Valor.trimmed();
    if (Texto.isEmpty())
        GerarException(QStringLiteral("Informar uma Justificativa para Inutilização de "
                                      "numeração da Nota Fiscal Eletronica"));
    else if (Texto.size() < 15)
        GerarException(QStringLiteral("A Justificativa para Inutilização de numeração da Nota "
                                      "Fiscal Eletronica deve ter no minimo 15 caracteres"));
    else
        FJustificativa = Texto;
}

void TNFeInutilizacao::DefinirURL()
{
    bool Ok = false;
    // The model number goes through its text form; an unknown number, such as the 0 left before
    // SetModelo, throws "Modelo Inválido".
    const TpcnModeloDF Modelo = StrToTpcnModeloDF(Ok, QString::number(FModelo));
    if (!Ok)
        throw EDIDuNFeException(QStringLiteral("Modelo Inválido: ") + QString::number(FModelo));
    LocalizarServico(Modelo, FPConfiguracoes.WebServices().UF(),
                     FPConfiguracoes.WebServices().Ambiente(),
                     FPConfiguracoesNFe.Geral().VersaoDF());
}

void TNFeInutilizacao::DefinirServicoEAction()
{
    // Model 65 maps to NFC-e and any other value maps to NFe for this check.
    const bool Bahia = EhBahia310(FPConfiguracoes.WebServices().UFCodigo(),
                                  FModelo == 65 ? TpcnModeloDF::moNFCe : TpcnModeloDF::moNFe);
    // The service found by the lookup is saved before the default routine overwrites FPServico, so
    // the special case can reuse it.
    const QString DaTabela = FPServico;
    DefinirServicoEActionPadrao(FPConfiguracoesNFe.Geral().VersaoDF());
    if (Bahia) {
        // With no service from the lookup, the WSDL base plus "NfeInutilizacao" is used; the
        // action is then that service plus "/NfeInutilizacao".
        FPServico =
            DaTabela.isEmpty() ? ObterUrlWsdl() + QStringLiteral("NfeInutilizacao") : DaTabela;
        FPSoapAction = FPServico + QStringLiteral("/NfeInutilizacao");
    }
}

void TNFeInutilizacao::DefinirDadosMsg()
{
    TinutNFe Pedido;
    Pedido.tpAmb = FPConfiguracoes.WebServices().Ambiente();
    Pedido.cUF = FPConfiguracoes.WebServices().UFCodigo();
    Pedido.ano = FAno;
    Pedido.CNPJ = FCNPJ;
    Pedido.modelo = FModelo;
    Pedido.serie = FSerie;
    Pedido.nNFIni = FNumeroInicial;
    Pedido.nNFFin = FNumeroFinal;
    Pedido.xJust = FJustificativa;
    Pedido.Versao = FPVersaoServico;
    AssinarXML(Pedido.GerarXML(), QStringLiteral("inutNFe"), QStringLiteral("infInut"),
               QStringLiteral("Falha ao assinar Inutilização Nota Fiscal Eletrônica "));
    // Drops a leading XML declaration, so '<?xml version="1.0"?> <inutNFe' becomes '<inutNFe',
    // because the text is later placed inside ProcInutNFe.
    if (FPDadosMsg.startsWith("<?xml"))
        FPDadosMsg = FPDadosMsg.mid(FPDadosMsg.indexOf("?>") + 2).trimmed();
    // Read from the request after its XML is generated; it names the saved file and the log file
    // prefix.
    FID = Pedido.ID;
}

bool TNFeInutilizacao::TratarResposta()
{
    LerRetWS({QStringLiteral("nfeInutilizacaoNF2Result"), QStringLiteral("nfeInutilizacaoNFResult"),
              QStringLiteral("nfeResultMsg")});
    TRetInutNFe Retorno;
    Retorno.XmlRetorno = FPRetWS;
    Retorno.LerXml();
    Fversao = Retorno.versao;
    FTpAmb = Retorno.tpAmb;
    FverAplic = Retorno.verAplic;
    FcStat = Retorno.cStat;
    FxMotivo = Retorno.xMotivo;
    FcUF = Retorno.cUF;
    FdhRecbto = Retorno.dhRecbto;
    FProtocolo = Retorno.nProt;
    FPMsg = FxMotivo;
    // 563 also builds and may save the processed document, but only 102 makes the method return
    // true.
    if (FcStat == 102 || FcStat == 563) {
        // Built from the signed request still in FPDadosMsg and the reply body, under the service
        // version and the NFe namespace.
        FXML_ProcInutNFe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\"" +
                           FPVersaoServico.toUtf8() + "\" xmlns=\"" + NamespaceNFe.toUtf8() +
                           "\">" + FPDadosMsg + FPRetWS + "</ProcInutNFe>";
        QString Pasta = GerarPathInu();
        // A slash is added only when missing, so "inu" becomes "inu/" and "inu/" stays as it is.
        if (!Pasta.endsWith(u'/'))
            Pasta += u'/';
        // Only the ID's digits are kept, so an ID of "ID123" gives "123-procInutNFe.xml".
        FNomeArquivo = Pasta + SomenteDigitos(FID) + QStringLiteral("-procInutNFe.xml");
        // Written only when saving is enabled; FXML_ProcInutNFe is kept either way.
        if (FPConfiguracoesNFe.Arquivos().Salvar())
            FPDFeOwner.Gravar(FNomeArquivo, FXML_ProcInutNFe, {}, true);
    }
    return FcStat == 102;
}

QString TNFeInutilizacao::GerarPathInu()
{
    bool Ok = false;
    const TpcnModeloDF Modelo = StrToTpcnModeloDF(Ok, QString::number(FModelo));
    // The CNPJ goes into the path only when files are separated by CNPJ; the model's prefix is
    // always passed.
    return FPConfiguracoesNFe.Arquivos().GetPathInu(
        FPConfiguracoesNFe.Arquivos().SepararPorCNPJ() ? FCNPJ : QString(), {},
        TpcnModeloDFToPrefixo(Modelo));
}

QString TNFeInutilizacao::GerarMsgLog()
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\n"
                          "Status Código: %4 \r\nStatus Descrição: %5 \r\nUF: %6 \r\n"
                          "Recebimento: %7 \r\n")
        .arg(Fversao, TpcnTipoAmbienteToStr(FTpAmb), FverAplic, QString::number(FcStat), FxMotivo,
             SiglaUFDoLog(FcUF), DataHoraLog(FdhRecbto));
}

QString TNFeInutilizacao::GerarPrefixoArquivo()
{
    // Empty until FID is set by SetID or DefinirDadosMsg.
    return SomenteDigitos(FID).trimmed();
}
