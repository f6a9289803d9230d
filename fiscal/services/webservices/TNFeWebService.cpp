/*
 * Holds the NF-e behaviour shared by every web service. It keeps a table of national WSDL service
 * and operation names per layout, and helpers that pull an element's content out of a SOAP answer
 * regardless of prefix or case. It also chooses the URL and version from the service tables,
 * either by layout or from the first note of a lot. InicializarServico saves the SSL type and the
 * SOAP header, and FinalizarServico restores them and returns the component to idle.
 * AguardarEmFatias waits in short slices so the owner's status callback keeps firing.
 */
#include "fiscal/services/webservices/TNFeWebService.h"

#include "fiscal/services/componente/EDIDuNFeException.h"
#include "fiscal/services/componente/TDIDuNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "fiscal/services/webservices/TConsReciDFe.h"

#include "fiscal/foundation/ConstantesNFe.h"
#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/TDFeSSL.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/configuracao/TConfiguracoesNFe.h"
#include "fiscal/nfe/modelo/TNFe.h"

#include "platform/util/TextoUtil.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

/// Nomes do WSDL nacional de um leiaute: serviço e operação do leiaute 4.00, e o serviço dos
/// leiautes anteriores. Sempre: os mesmos nomes em qualquer versão.
struct TNomesWsdl
{
    // Lookup key; NomesWsdl returns the first entry with this layout.
    TLayOut Layout;
    const char* Servico400;
    // Empty for entries whose action is the service name alone.
    const char* Operacao400;
    const char* ServicoAnterior;
    // When true, the 4.00 names are used for every version, and the service tables cannot override
    // them.
    bool Sempre;
};

// A tabela única das ações SOAP e dos namespaces do corpo; a tabela de serviços só dá as URLs.
constexpr TNomesWsdl TabelaWsdl[] = {
    {TLayOut::LayNfeStatusServico, "NFeStatusServico4", "nfeStatusServicoNF", "NfeStatusServico2",
     false},
    {TLayOut::LayNfeAutorizacao, "NFeAutorizacao4", "nfeAutorizacaoLote", "NfeAutorizacao", false},
    {TLayOut::LayNfeRecepcao, "NfeRecepcao2", "", "NfeRecepcao2", true},
    {TLayOut::LayNfeRetAutorizacao, "NFeRetAutorizacao4", "nfeRetAutorizacaoLote",
     "NfeRetAutorizacao", false},
    {TLayOut::LayNfeRetRecepcao, "NfeRetRecepcao2", "", "NfeRetRecepcao2", true},
    {TLayOut::LayNfeConsulta, "NFeConsultaProtocolo4", "nfeConsultaNF", "NfeConsulta2", false},
    {TLayOut::LayNfeInutilizacao, "NFeInutilizacao4", "nfeInutilizacaoNF", "NfeInutilizacao2",
     false},
    {TLayOut::LayNfeCadastro, "CadConsultaCadastro4", "consultaCadastro", "CadConsultaCadastro2",
     false},
    {TLayOut::LayNFeEvento, "NFeRecepcaoEvento4", "nfeRecepcaoEvento", "RecepcaoEvento", false},
    {TLayOut::LayNFeEventoAN, "NFeRecepcaoEvento4", "nfeRecepcaoEvento", "RecepcaoEvento", false},
    {TLayOut::LayAdministrarCSCNFCe, "CscNFCe", "admCscNFCe", "CscNFCe", true},
    {TLayOut::LayDistDFeInt, "NFeDistribuicaoDFe", "nfeDistDFeInteresse", "NFeDistribuicaoDFe",
     true},
};

// Returns null for a layout missing from the table; DefinirServicoEActionPadrao then leaves the
// service and action untouched.
const TNomesWsdl* NomesWsdl(TLayOut Layout)
{
    for (const TNomesWsdl& Nomes : TabelaWsdl)
        if (Nomes.Layout == Layout)
            return &Nomes;
    return nullptr;
}

/// Posição do início da marca de abertura do elemento (com ou sem prefixo, sem diferença de
/// caixa) a partir de De; Fim recebe a posição logo após o ">". -1 quando não há.
qsizetype AcharAbertura(const QByteArray& Texto, const QByteArray& Nome, qsizetype De,
                        qsizetype& Fim)
{
    // Searching a lowercased copy makes both the name and the prefix match regardless of case, and
    // positions in the copy match the original bytes.
    const QByteArray Baixo = Texto.toLower();
    const QByteArray Alvo = Nome.toLower();
    qsizetype P = De;
    while ((P = Baixo.indexOf(Alvo, P)) >= 0) {
        const qsizetype Depois = P + Alvo.size();
        qsizetype Inicio = P - 1;
        // A match counts only if "<" comes right before the name, or a prefix such as "ns2:" does.
        bool Ok = Inicio >= 0 && Baixo.at(Inicio) == '<';
        if (!Ok && Inicio >= 0 && Baixo.at(Inicio) == ':') {
            // prefixo: letras, dígitos, "_", "-" ou "." até o "<"
            qsizetype Q = Inicio - 1;
            while (Q >= 0 && (std::isalnum(uchar(Baixo.at(Q))) || Baixo.at(Q) == '_' ||
                              Baixo.at(Q) == '-' || Baixo.at(Q) == '.'))
                --Q;
            // The prefix must have at least one character and start right after "<". Inicio then
            // points at that "<".
            Ok = Q >= 0 && Q < Inicio - 1 && Baixo.at(Q) == '<';
            Inicio = Q;
        }
        const char Seguinte = Depois < Baixo.size() ? Baixo.at(Depois) : '\0';
        // The next character must end the name, so "nfeResultMsg" does not match inside
        // "<nfeResultMsgZip>".
        if (Ok && (Seguinte == '>' || Seguinte == ' ' || Seguinte == '\t' || Seguinte == '\r' ||
                   Seguinte == '\n' || Seguinte == '/')) {
            const qsizetype Fecha = Baixo.indexOf('>', Depois);
            if (Fecha < 0)
                return -1;
            Fim = Fecha + 1;
            // A self-closing tag is reported as a negative Fim, so callers can tell it has no
            // content.
            if (Baixo.at(Fecha - 1) == '/')
                Fim = -Fim; // elemento vazio
            return Inicio;
        }
        // A rejected match moves the search past it and continues.
        P = Depois;
    }
    return -1;
}

/// Posição do "</" do fechamento do elemento (com ou sem prefixo) a partir de De; -1 sem ele.
qsizetype AcharFechamento(const QByteArray& Texto, const QByteArray& Nome, qsizetype De)
{
    const QByteArray Baixo = Texto.toLower();
    const QByteArray Alvo = Nome.toLower();
    qsizetype P = De;
    // Checks every closing tag in order and returns the first whose local name equals the target.
    // Nesting is not counted.
    while ((P = Baixo.indexOf("</", P)) >= 0) {
        qsizetype N = P + 2;
        const qsizetype Fecha = Baixo.indexOf('>', N);
        if (Fecha < 0)
            return -1;
        QByteArray Marca = Baixo.mid(N, Fecha - N).trimmed();
        const qsizetype DoisPontos = Marca.indexOf(':');
        if (DoisPontos >= 0)
            Marca = Marca.mid(DoisPontos + 1);
        if (Marca == Alvo)
            return P;
        // Moves on from this tag's ">" to the next "</".
        P = Fecha;
    }
    return -1;
}

/// Apara brancos e caracteres de controle das pontas.
QByteArray AparaControles(const QByteArray& Texto)
{
    // Trims every byte up to 0x20 at both ends: spaces, tabs, line breaks and other control
    // characters.
    qsizetype I = 0;
    qsizetype F = Texto.size();
    while (I < F && uchar(Texto.at(I)) <= ' ')
        ++I;
    while (F > I && uchar(Texto.at(F - 1)) <= ' ')
        --F;
    return Texto.mid(I, F - I);
}

} // namespace

// Returns the raw bytes between the first matching opening tag and the next matching closing tag.
// An absent element, a self-closing one or one that is never closed gives empty bytes.
QByteArray ConteudoDoElemento(const QByteArray& Texto, const QString& Nome)
{
    const QByteArray Alvo = Nome.toUtf8();
    qsizetype FimAbertura = 0;
    const qsizetype Inicio = AcharAbertura(Texto, Alvo, 0, FimAbertura);
    if (Inicio < 0 || FimAbertura < 0)
        return {};
    const qsizetype Fechamento = AcharFechamento(Texto, Alvo, FimAbertura);
    if (Fechamento < 0)
        return {};
    return Texto.mid(FimAbertura, Fechamento - FimAbertura);
}

// cUF 90 and 91 are printed as "DF"; every other code goes through CodigoUFToSiglaUF.
QString SiglaUFDoLog(int cUF)
{
    return cUF == 90 || cUF == 91 ? QStringLiteral("DF") : CodigoUFToSiglaUF(cUF);
}

TNFeWebService::TNFeWebService(TDIDuNFe& AOwner)
    : TDFeWebService(AOwner), FPConfiguracoesNFe(AOwner.Configuracoes()), FPComponente(AOwner)
{
    // A layout is set before Clear so the object starts with a valid one even before a subclass
    // chooses its own.
    FPLayout = TLayOut::LayNfeStatusServico;
    TNFeWebService::Clear();
}

TNFeWebService::~TNFeWebService() = default;

void TNFeWebService::Clear()
{
    TDFeWebService::Clear();
    FPStatus = TStatusDIDuNFe::stIdle;
    // Every service starts with the certificate enabled on HTTP.
    FPDFeOwner.SSL().SetUseCertificateHTTP(true);
}

void TNFeWebService::InicializarServico()
{
    TDFeWebService::InicializarServico();
    // The SSL type and header are saved here so FinalizarServico can restore them after the
    // service changes them.
    FOldSSLType = FPDFeOwner.SSL().SSLType();
    FOldHeaderElement = FPHeaderElement;
    // Under layout 4.00 no SOAP header element is sent.
    if (FPConfiguracoesNFe.Geral().VersaoDF() == TpcnVersaoDF::ve400)
        FPHeaderElement.clear();
    // The owner is told which operation is running.
    FPComponente.SetStatus(FPStatus);
}

void TNFeWebService::DefinirURL()
{
    double Versao = 0;
    FPVersaoServico.clear();
    FPURL.clear();
    FPServico.clear();
    FPSoapAction.clear();
    FPComponente.LerServicoDeParams(FPLayout, Versao, FPURL, FPServico, FPSoapAction);
    // The version from the service table becomes two-decimal text, for example 4 becomes "4.00".
    FPVersaoServico = QString::number(Versao, 'f', 2);
}

void TNFeWebService::LocalizarServico(TpcnModeloDF Modelo, const QString& Secao,
                                      TpcnTipoAmbiente Ambiente, TpcnVersaoDF Versao)
{
    FPVersaoServico.clear();
    FPURL.clear();
    // The requested version is the starting point of the lookup, and the text version is formatted
    // from the value after the lookup.
    double VersaoLida = TpcnVersaoDFToDbl(Versao);
    FPDFeOwner.LerServicoDeParams(TpcnModeloDFToPrefixo(Modelo), Secao, Ambiente,
                                  TLayOutToStr(FPLayout), VersaoLida, FPURL, FPServico,
                                  FPSoapAction);
    FPVersaoServico = QString::number(VersaoLida, 'f', 2);
}

bool TNFeWebService::EhBahia310(int cUF, TpcnModeloDF Modelo) const
{
    return cUF == 29 && Modelo == TpcnModeloDF::moNFe &&
           FPConfiguracoesNFe.Geral().VersaoDF() == TpcnVersaoDF::ve310 &&
           FPConfiguracoesNFe.Geral().FormaEmissao() == TpcnTipoEmissao::teNormal;
}

// A contingency emission form replaces the UF's section with the section of the contingency
// service.
QString TNFeWebService::SecaoDaUF(const QString& UF) const
{
    switch (FPConfiguracoesNFe.Geral().FormaEmissao()) {
    case TpcnTipoEmissao::teSVCAN:
        return QStringLiteral("SVC-AN");
    case TpcnTipoEmissao::teSVCRS:
        return QStringLiteral("SVC-RS");
    default:
        return UF;
    }
}

// Fills the service and SOAP action from the WSDL table. Sempre entries always use the 4.00 names.
// Under 4.00, values already found in the service table are kept. Earlier versions use the older
// service name as both service and action.
void TNFeWebService::DefinirServicoEActionPadrao(TpcnVersaoDF Versao)
{
    const TNomesWsdl* Nomes = NomesWsdl(FPLayout);
    if (!Nomes)
        return;
    const QString Wsdl = ObterUrlWsdl();
    if (Nomes->Sempre) {
        FPServico = Wsdl + QLatin1String(Nomes->Servico400);
        // For example, LayNfeRecepcao has no operation, so its action is just the WSDL base plus
        // "NfeRecepcao2".
        FPSoapAction =
            *Nomes->Operacao400 ? FPServico + u'/' + QLatin1String(Nomes->Operacao400) : FPServico;
        return;
    }
    if (Versao == TpcnVersaoDF::ve400) {
        if (FPServico.isEmpty())
            FPServico = Wsdl + QLatin1String(Nomes->Servico400);
        if (FPSoapAction.isEmpty())
            FPSoapAction = FPServico + u'/' + QLatin1String(Nomes->Operacao400);
        return;
    }
    // Before 4.00 the action equals the service URL, with no operation suffix.
    FPServico = Wsdl + QLatin1String(Nomes->ServicoAnterior);
    FPSoapAction = FPServico;
}

void TNFeWebService::LerRetWS(const QStringList& Elementos)
{
    FPRetWS.clear();
    for (const QString& Nome : Elementos) {
        // The first listed element that has content wins, so the order of names in the call sets
        // the priority.
        FPRetWS = AparaControles(ConteudoDoElemento(FPRetornoWS, Nome));
        if (!FPRetWS.isEmpty())
            break;
    }
    // Há autorizadoras que devolvem a mensagem escapada como texto.
    if (FPRetWS.startsWith("&lt;"))
        FPRetWS = AparaControles(DecodificarEntidadesXML(QString::fromUtf8(FPRetWS)).toUtf8());
    // Runs on the final text, including when no element matched and FPRetWS is empty.
    VerificarSemResposta();
}

// Waits Ms milliseconds in sleeps of at most 50 ms, firing OnStatusChange before each one. For
// example, 120 ms gives sleeps of about 50, 50 and 20. A value of zero or less returns without
// calling the callback.
void TNFeWebService::AguardarEmFatias(int Ms)
{
    QElapsedTimer Relogio;
    Relogio.start();
    while (Relogio.elapsed() < Ms) {
        if (FPDFeOwner.OnStatusChange)
            FPDFeOwner.OnStatusChange();
        const qint64 Falta = Ms - Relogio.elapsed();
        if (Falta > 0)
            QThread::msleep(ulong(qMin<qint64>(Falta, 50)));
    }
}

void TNFeWebService::DecodificarRetWS()
{
    // As entidades do XML e as letras acentuadas nomeadas; texto que não é UTF-8 fica como está.
    QString Texto = QString::fromUtf8(FPRetWS);
    // A replacement character after UTF-8 decoding means the bytes were not UTF-8, so they are
    // read again as Latin-1.
    if (Texto.contains(QChar::ReplacementCharacter))
        Texto = QString::fromLatin1(FPRetWS);
    // Without "&" the original bytes are kept as they are; with it the text is decoded and stored
    // back as UTF-8.
    if (Texto.contains(u'&'))
        FPRetWS = DecodificarEntidadesXML(Texto).toUtf8();
}

void TNFeWebService::DefinirDadosIntegrador()
{
    // O integrador fiscal é um componente da plataforma original que este sistema não liga.
    TDFeWebService::DefinirDadosIntegrador();
}

void TNFeWebService::EnviarDados()
{
    TDFeWebService::EnviarDados();
}

void TNFeWebService::FinalizarServico()
{
    FPDFeOwner.SSL().SetSSLType(FOldSSLType);
    FPHeaderElement = FOldHeaderElement;
    FPComponente.SetStatus(TStatusDIDuNFe::stIdle);
}

// When no version was set by the URL lookup, the version from the parameters for the current
// layout is used.
QString TNFeWebService::GerarVersaoDadosSoap()
{
    if (FPVersaoServico.isEmpty())
        FPVersaoServico = FPComponente.LerVersaoDeParams(FPLayout);
    return QStringLiteral("<versaoDados>") + FPVersaoServico + QStringLiteral("</versaoDados>");
}

TpcnModeloDF TNFeWebService::ExtrairModeloChaveAcesso(const QString& AChaveNFe)
{
    const QString Chave = AChaveNFe.trimmed();
    if (!Chave.isEmpty()) {
        bool Ok = false;
        // The model is taken from the two characters at positions 20 and 21 of the trimmed key. An
        // empty key, or one those characters don't convert, falls back to the configured model.
        const TpcnModeloDF Modelo = StrToTpcnModeloDF(Ok, Chave.mid(20, 2));
        if (Ok)
            return Modelo;
    }
    return FPConfiguracoesNFe.Geral().ModeloDF();
}

// Takes the layout version from the first note, replacing the configured one, so a lot is sent in
// its notes' own version.
void TNFeWebService::InicializarServicoDoLote(TNotasFiscais& Notas, TpcnVersaoDF& Versao)
{
    Versao = FPConfiguracoesNFe.Geral().VersaoDF();
    if (Notas.Count() > 0) {
        bool Ok = false;
        Versao = DblToTpcnVersaoDF(Ok, Notas.Items(0).NFe().infNFe.Versao);
    }
    // The base initialization has to run first, because it saves FOldHeaderElement before the
    // header is chosen below.
    TNFeWebService::InicializarServico();
    // The header is then set by the note's version: below 4.00 the saved header is restored,
    // otherwise none is sent.
    if (Versao < TpcnVersaoDF::ve400)
        FPHeaderElement = FOldHeaderElement;
    else
        FPHeaderElement.clear();
}

// Chooses the lot's service from its first note: the model (the configured one if the code does
// not convert), the UF, and, when asked, a check that the note's tpAmb matches the configuration.
// The layout is Autorizacao or Recepcao according to TDIDuNFe::EhAutorizacao. With no notes, the
// configured model and UF are used.
void TNFeWebService::LocalizarServicoDoLote(TNotasFiscais& Notas, TpcnVersaoDF Versao,
                                            TLayOut Autorizacao, TLayOut Recepcao,
                                            bool ConferirAmbiente, int& cUF)
{
    TpcnModeloDF Modelo = FPConfiguracoesNFe.Geral().ModeloDF();
    cUF = FPConfiguracoes.WebServices().UFCodigo();
    if (Notas.Count() > 0) {
        const TNFe& NFe = Notas.Items(0).NFe();
        bool Ok = false;
        const TpcnModeloDF DaNota = StrToTpcnModeloDF(Ok, QString::number(NFe.Ide.modelo));
        if (Ok)
            Modelo = DaNota;
        cUF = NFe.Ide.cUF;
        if (ConferirAmbiente && NFe.Ide.tpAmb != FPConfiguracoes.WebServices().Ambiente())
            throw EDIDuNFeException(
                QStringLiteral("Ambiente do XML (tpAmb) é diferente do configurado no Componente "
                               "(Configuracoes.WebServices.Ambiente)"));
    }
    // FPLayout has to be settled before LocalizarServico, because the lookup uses its name.
    FPLayout = TDIDuNFe::EhAutorizacao(Versao, Modelo, cUF) ? Autorizacao : Recepcao;
    LocalizarServico(Modelo, SecaoDaUF(CodigoUFToSiglaUF(cUF)),
                     FPConfiguracoes.WebServices().Ambiente(), Versao);
}

// Builds a consReciNFe for the given recibo and environment with the current service version, so
// DefinirURL must have run first.
QByteArray TNFeWebService::GerarConsReciNFe(const QString& Recibo, TpcnTipoAmbiente Ambiente)
{
    TConsReciDFe Pedido(FPVersaoServico, QStringLiteral("xmlns=\"") + NamespaceNFe + u'"',
                        QStringLiteral("NFe"));
    Pedido.SettpAmb(Ambiente);
    Pedido.SetnRec(Recibo);
    AjustarOpcoesGerador(Pedido.Gerador().Opcoes());
    Pedido.GerarXML();
    return Pedido.Gerador().ArquivoFormatoXML();
}
