/*
 * Runs one SOAP call to a fiscal web service as a fixed sequence of overridable steps. Executar
 * calls InicializarServico to get the URL, service namespace and action, then builds the message
 * and envelope, saves them, sends them, handles and saves the reply, and runs FinalizarServico on
 * the way out. The base versions of the URL, action, message and reply steps report "não
 * implementado" through the owner, so a concrete service overrides them. Sending goes through the
 * owner's OnTransmit callback when set, otherwise through its TDFeSSL, and OnTransmitError can ask
 * for a retry. Logs go to the owner first and, when configured, to a display callback shared by
 * the whole process under a mutex.
 */
#include "fiscal/foundation/TDFeWebService.h"

#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/foundation/EDIDuDFeException.h"
#include "fiscal/foundation/TCertificadosConf.h"
#include "fiscal/foundation/TConfiguracoes.h"
#include "fiscal/foundation/TDFeSSL.h"
#include "fiscal/foundation/TDIDuDFe.h"
#include "fiscal/foundation/TDIDuXmlWriterOptions.h"
#include "fiscal/foundation/TGeralConf.h"
#include "fiscal/foundation/TGeradorOpcoes.h"
#include "fiscal/foundation/TWebServicesConf.h"

#include "platform/util/TTimeZoneConf.h"

#include <QDateTime>

#include <mutex>

namespace {

// Guards ExibicaoMensagem, which every instance shares and which DefinirExibicaoMensagem may
// replace while FazerLog is reading it.
std::mutex TravaExibicao;
std::function<void(const QString&)> ExibicaoMensagem;

} // namespace

// The defaults give a SOAP 1.2 envelope with prefix soap12 and header and body elements
// nfeCabecMsg and nfeDadosMsg. Subclasses may change them before DefinirEnvelopeSoap. The owner
// and its configuration are held by reference, so the owner must outlive the service.
TDFeWebService::TDFeWebService(TDIDuDFe& AOwner)
    : FPSoapVersion(QStringLiteral("soap12")),
      FPSoapEnvelopeAtributtes(
          QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                         "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"")),
      FPHeaderElement(QStringLiteral("nfeCabecMsg")), FPBodyElement(QStringLiteral("nfeDadosMsg")),
      FPConfiguracoes(AOwner.Configuracoes()), FPDFeOwner(AOwner)
{
    // The qualified call runs the base Clear explicitly; while the base constructor runs, no
    // derived override can be reached anyway.
    TDFeWebService::Clear();
}

TDFeWebService::~TDFeWebService() = default;

// Passing an empty function turns display off, because FazerLog tests the copy before calling it.
void TDFeWebService::DefinirExibicaoMensagem(std::function<void(const QString&)> Funcao)
{
    std::lock_guard Guarda(TravaExibicao);
    ExibicaoMensagem = std::move(Funcao);
}

void TDFeWebService::Clear()
{
    // Only the message, reply and FPMsg buffers are reset; URL, service and action stay until
    // InicializarServico recomputes them.
    FPDadosMsg.clear();
    FPRetornoWS.clear();
    FPRetWS.clear();
    FPMsg.clear();
}

// The message names the missing operation and the concrete class from NomeClasse. The stub hooks
// after this still return a neutral value in case the owner's GerarException returns.
void TDFeWebService::NaoImplementado(const char* Operacao)
{
    GerarException(QString::fromLatin1(Operacao) + QStringLiteral(" não implementado para: ") +
                   NomeClasse());
}

void TDFeWebService::FazerLog(const QString& Msg, bool Exibir)
{
    // Empty messages are dropped before the owner sees them, so GerarMsgLog may return empty to
    // mean "nothing to log".
    if (Msg.isEmpty())
        return;
    bool Tratado = false;
    FPDFeOwner.FazerLog(Msg, Tratado);
    // When the owner sets Tratado, nothing is displayed. Display also needs both Exibir and
    // WebServices().Visualizar().
    if (Tratado || !Exibir || !FPConfiguracoes.WebServices().Visualizar())
        return;
    // The callback is copied under the lock and called outside it, so a slow display, or one that
    // calls DefinirExibicaoMensagem, does not hold or deadlock on the mutex.
    std::function<void(const QString&)> Funcao;
    {
        std::lock_guard Guarda(TravaExibicao);
        Funcao = ExibicaoMensagem;
    }
    if (Funcao)
        Funcao(Msg);
}

void TDFeWebService::GerarException(const QString& Msg, const std::exception* E)
{
    FPDFeOwner.GerarException(Msg, E);
}

void TDFeWebService::InicializarServico()
{
    // The order matters: the buffers are cleared, then each hook's result is checked right after
    // it runs, so a failure names the step that left its value empty.
    Clear();
    DefinirURL();
    if (FPURL.isEmpty())
        GerarException(QStringLiteral("URL não definida para: ") + NomeClasse());
    DefinirServicoEAction();
    if (FPServico.isEmpty())
        GerarException(QStringLiteral("Servico não definido para: ") + NomeClasse());
    if (FPSoapAction.isEmpty())
        GerarException(QStringLiteral("SoapAction não definido para: ") + NomeClasse());
    // "*" passes the empty check above and is then cleared, so a service can ask for no SOAP
    // action on purpose.
    if (FPSoapAction == QLatin1String("*"))
        FPSoapAction.clear();
}

void TDFeWebService::DefinirServicoEAction()
{
    FPServico.clear();
    FPSoapAction.clear();
    NaoImplementado("DefinirServicoEAction");
}

void TDFeWebService::DefinirURL()
{
    NaoImplementado("DefinirURL");
}

void TDFeWebService::DefinirDadosMsg()
{
    FPDadosMsg.clear();
    NaoImplementado("DefinirDadosMsg");
}

// Executar calls this only when the owner's Integrador() is true; services without that step keep
// this empty default.
void TDFeWebService::DefinirDadosIntegrador() {}

bool TDFeWebService::TratarResposta()
{
    // The false return only matters if the owner's GerarException returns; otherwise Executar's
    // result comes from an override.
    NaoImplementado("TratarResposta");
    return false;
}

QString TDFeWebService::GerarVersaoDadosSoap()
{
    NaoImplementado("GerarVersaoDadosSoap");
    return {};
}

QString TDFeWebService::GerarUFSoap()
{
    // For example, a configured UF code of 35 gives "<cUF>35</cUF>".
    return QStringLiteral("<cUF>%1</cUF>").arg(FPConfiguracoes.WebServices().UFCodigo());
}

QString TDFeWebService::GerarCabecalhoSoap()
{
    // The header content is the UF element followed by whatever version element the concrete
    // service produces.
    return GerarUFSoap() + GerarVersaoDadosSoap();
}

QString TDFeWebService::ObterUrlWsdl()
{
    return FPDFeOwner.GetNameSpaceURI() + QStringLiteral("/wsdl/");
}

QString TDFeWebService::GerarPrefixoArquivo()
{
    // Uses local time, year first, 14 digits, so saved file names sort in the order they were
    // written.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
}

QString TDFeWebService::GerarMsgLog()
{
    return {};
}

QString TDFeWebService::GerarMsgErro(const std::exception&)
{
    return {};
}

void TDFeWebService::FinalizarServico() {}

// The envelope is built as bytes so that FPDadosMsg, which may already be signed, goes in
// unchanged. Both inner elements get xmlns equal to FPServico, so InicializarServico must have run
// first. With an empty FPHeaderElement the header is left out and the result is <soap12:Envelope
// ...><soap12:Body><nfeDadosMsg xmlns="...">data</nfeDadosMsg></soap12:Body></soap12:Envelope>.
void TDFeWebService::DefinirEnvelopeSoap()
{
    const QByteArray P = FPSoapVersion.toUtf8();
    QByteArray Envelope = "<" + P + ":Envelope " + FPSoapEnvelopeAtributtes.toUtf8() + ">";
    if (!FPHeaderElement.isEmpty()) {
        const QByteArray Cabecalho = FPHeaderElement.toUtf8();
        Envelope += "<" + P + ":Header><" + Cabecalho + " xmlns=\"" + FPServico.toUtf8() + "\">" +
                    GerarCabecalhoSoap().toUtf8() + "</" + Cabecalho + "></" + P + ":Header>";
    }
    const QByteArray Corpo = FPBodyElement.toUtf8();
    Envelope += "<" + P + ":Body><" + Corpo + " xmlns=\"" + FPServico.toUtf8() + "\">" +
                FPDadosMsg + "</" + Corpo + "></" + P + ":Body></" + P + ":Envelope>";
    FPEnvelopeSoap = Envelope;
}

void TDFeWebService::SalvarEnvio()
{
    // An empty FPArqEnv means the service does not want its request saved.
    if (FPArqEnv.isEmpty())
        return;
    // One prefix is computed for both files so that the message and its envelope share a name,
    // e.g. P-env.xml and P-env-soap.xml.
    const QString Prefixo = GerarPrefixoArquivo();
    // Two independent switches: Geral().Salvar saves the bare message and WebServices().Salvar
    // saves the whole envelope. The last argument tells Gravar whether the text carries a
    // signature.
    if (FPConfiguracoes.Geral().Salvar())
        FPDFeOwner.Gravar(Prefixo + u'-' + FPArqEnv + QStringLiteral(".xml"), FPDadosMsg, {},
                          XmlContemAssinatura(FPDadosMsg));
    if (FPConfiguracoes.WebServices().Salvar())
        FPDFeOwner.Gravar(Prefixo + u'-' + FPArqEnv + QStringLiteral("-soap.xml"), FPEnvelopeSoap,
                          {}, XmlContemAssinatura(FPEnvelopeSoap));
}

void TDFeWebService::SalvarResposta()
{
    if (FPArqResp.isEmpty())
        return;
    const QString Prefixo = GerarPrefixoArquivo();
    // FPRetWS, filled by the concrete service, goes to the plain file and FPRetornoWS, the raw
    // reply from EnviarDados, goes to the -soap file. Both are passed as signed.
    if (FPConfiguracoes.Geral().Salvar())
        FPDFeOwner.Gravar(Prefixo + u'-' + FPArqResp + QStringLiteral(".xml"), FPRetWS, {}, true);
    if (FPConfiguracoes.WebServices().Salvar())
        FPDFeOwner.Gravar(Prefixo + u'-' + FPArqResp + QStringLiteral("-soap.xml"), FPRetornoWS, {},
                          true);
}

void TDFeWebService::VerificarSemResposta()
{
    if (!FPRetWS.isEmpty())
        return;
    QString Texto = QStringLiteral("Erro ao obter resposta do webservice.");
    if (!FPRetornoWS.isEmpty())
        Texto += QStringLiteral("\r\n") + QString::fromUtf8(FPRetornoWS);
    // Throws directly instead of going through GerarException, so an empty FPRetWS always raises.
    // The raw reply follows a CRLF when there is one.
    throw EDIDuDFeException(Texto);
}

void TDFeWebService::AssinarXML(const QByteArray& ConteudoXML, const QString& docElement,
                                const QString& infElement, const QString& MsgErro,
                                const QString& SignatureNode, const QString& SelectionNamespaces,
                                const QString& IdSignature)
{
    try {
        // A successful signature replaces FPDadosMsg, so it must run before DefinirEnvelopeSoap
        // copies the message.
        FPDadosMsg = FPDFeOwner.SSL().Assinar(ConteudoXML, docElement, infElement, SignatureNode,
                                              SelectionNamespaces, IdSignature);
    } catch (const std::exception& E) {
        // MsgErro and the library's text are joined by CRLF only when MsgErro is not empty.
        GerarException(MsgErro + (MsgErro.isEmpty() ? QString() : QStringLiteral("\r\n")) +
                       QString::fromUtf8(E.what()));
    }
}

void TDFeWebService::EnviarDados()
{
    FPRetWS.clear();
    FPRetornoWS.clear();
    TDFeSSL& SSL = FPDFeOwner.SSL();
    TCertificadosConf& Certificados = FPConfiguracoes.Certificados();
    // The expiry check runs only when a certificate is configured by serial, PFX data or PFX file
    // and VerificarValidade is on.
    if ((!Certificados.NumeroSerie().isEmpty() || !Certificados.DadosPFX().isEmpty() ||
         !Certificados.ArquivoPFX().isEmpty()) &&
        Certificados.VerificarValidade()) {
        const QDateTime Vencimento = SSL.CertDataVenc();
        if (QDateTime::currentDateTime() > Vencimento)
            throw EDIDuDFeException(QStringLiteral("Data de Validade do Certificado já expirou: ") +
                                    Vencimento.toString(QStringLiteral("dd/MM/yyyy")));
    }

    // Envelope sem assinatura vai na convenção UTF-8, com a declaração.
    if ((FPMimeType.isEmpty() || FPMimeType.contains(QLatin1String("xml"), Qt::CaseInsensitive)) &&
        !FPEnvelopeSoap.isEmpty() && !XmlContemAssinatura(FPEnvelopeSoap))
        FPEnvelopeSoap = XmlComDeclaracaoUTF8(FPEnvelopeSoap);

    bool Retentar = false;
    // Each pass clears the reply and both codes, so a retry never sees the previous attempt's
    // values.
    do {
        Retentar = false;
        bool Tratado = false;
        FPRetWS.clear();
        FPRetornoWS.clear();
        int CodigoHTTP = 0;
        int CodigoInterno = 0;
        try {
            if (FPDFeOwner.OnTransmit) {
                // OnTransmit fills FPRetornoWS and both codes by reference. A nonzero internal
                // code is turned into an exception so it takes the same error path as a failed SSL
                // send.
                FPDFeOwner.OnTransmit(FPEnvelopeSoap, FPURL, FPSoapAction, FPMimeType, FPRetornoWS,
                                      CodigoHTTP, CodigoInterno);
                if (CodigoInterno != 0)
                    throw EDIDuDFeException(QStringLiteral("Erro ao Transmitir"));
            } else {
                try {
                    FPRetornoWS = SSL.Enviar(FPEnvelopeSoap, FPURL, FPSoapAction, FPMimeType,
                                             FPAuthorizationHeader, FPValidateReturnCode);
                } catch (...) {
                    // The codes are read before rethrowing so that OnTransmitError receives them.
                    CodigoHTTP = SSL.HTTPResultCode();
                    CodigoInterno = SSL.InternalErrorCode();
                    throw;
                }
                CodigoHTTP = SSL.HTTPResultCode();
                CodigoInterno = SSL.InternalErrorCode();
            }
        } catch (const std::exception&) {
            // The handler can set Retentar to loop again or Tratado to swallow the error. A
            // handled failure without a retry leaves FPRetornoWS empty, which is what the reply
            // step then sees.
            if (FPDFeOwner.OnTransmitError)
                FPDFeOwner.OnTransmitError(CodigoHTTP, CodigoInterno, FPURL, FPEnvelopeSoap,
                                           FPSoapAction, Retentar, Tratado);
            // Internal code 10060 always becomes EDIDuDFeExceptionTimeOut, even when the handler
            // asked for a retry or marked the error handled.
            if (CodigoInterno == 10060)
                throw EDIDuDFeExceptionTimeOut(QStringLiteral("Connection Time Out"));
            if (!Retentar && !Tratado)
                throw;
        }
    } while (Retentar);
}

bool TDFeWebService::Executar()
{
    FazerLog(QStringLiteral("Inicio ") + NomeClasse(), false);
    // Failures here happen before the guard below exists, so FinalizarServico does not run for
    // them.
    InicializarServico();

    struct TFinalizar
    {
        TDFeWebService& Servico;
        // FinalizarServico runs on every exit after initialization. While an exception is
        // unwinding, its own exceptions are swallowed, because throwing from a destructor then
        // would terminate. noexcept(false) lets them propagate on a normal exit.
        ~TFinalizar() noexcept(false)
        {
            if (std::uncaught_exceptions() == 0)
                Servico.FinalizarServico();
            else
                try {
                    Servico.FinalizarServico();
                } catch (...) {
                }
        }
    } Finalizar{*this};

    // The envelope must follow the message and the optional integrador step, because
    // DefinirEnvelopeSoap copies FPDadosMsg as it is at that moment.
    DefinirDadosMsg();
    if (FPDFeOwner.Integrador())
        DefinirDadosIntegrador();
    DefinirEnvelopeSoap();
    SalvarEnvio();

    bool Resultado = false;
    try {
        EnviarDados();
        // The inner handler makes sure the log and the saved reply also happen when TratarResposta
        // throws, before the error reaches the handlers below.
        try {
            Resultado = TratarResposta();
            if (FPDFeOwner.OnTransmitted)
                FPDFeOwner.OnTransmitted(FPEnvelopeSoap, FPDFeOwner.SSL().HTTPResultCode());
        } catch (...) {
            FazerLog(GerarMsgLog(), true);
            SalvarResposta();
            throw;
        }
        FazerLog(GerarMsgLog(), true);
        SalvarResposta();
    } catch (const EDIDuDFeException& E) {
        // The owner's log sees the error with an "ERRO: " prefix. If the owner marks it handled,
        // Executar returns false instead of rethrowing.
        bool Tratado = false;
        FPDFeOwner.FazerLog(QStringLiteral("ERRO: ") + E.Mensagem(), Tratado);
        if (!Tratado)
            throw;
        Resultado = false;
    } catch (const std::exception& E) {
        Resultado = false;
        // Any other std::exception is reported through the owner. The base GerarMsgErro returns
        // empty, so the text comes only from an override.
        GerarException(GerarMsgErro(E), &E);
    }
    return Resultado;
}

namespace {

/// As opções comuns do gerador de texto e do escritor tipado, tiradas das configurações.
template <typename TOpcoes> void CopiarOpcoes(TConfiguracoes& Configuracoes, TOpcoes& Opcoes)
{
    // One template serves both option types because they share these setter names. Only the line
    // break comes from WebServices; the rest comes from Geral.
    TGeralConf& Geral = Configuracoes.Geral();
    Opcoes.SetFormatoAlerta(Geral.FormatoAlerta());
    Opcoes.SetRetirarAcentos(Geral.RetirarAcentos());
    Opcoes.SetRetirarEspacos(Geral.RetirarEspacos());
    Opcoes.SetIdentarXML(Geral.IdentarXML());
    Opcoes.SetQuebraLinha(Configuracoes.WebServices().QuebradeLinha());
}

} // namespace

void TDFeWebService::AjustarOpcoesGerador(TGeradorOpcoes& Opcoes)
{
    CopiarOpcoes(FPConfiguracoes, Opcoes);
    // Also overwrites the object returned by TimeZoneConf() with the configured time zone, which
    // reaches everything else that reads it. AjustarOpcoesWriter does not do this.
    TimeZoneConf().Assign(FPConfiguracoes.WebServices().TimeZoneConf());
}

void TDFeWebService::AjustarOpcoesWriter(TDIDuXmlWriterOptions& Opcoes)
{
    CopiarOpcoes(FPConfiguracoes, Opcoes);
}
