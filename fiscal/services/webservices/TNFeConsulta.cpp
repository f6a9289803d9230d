/*
 * Queries the authority for the situation of one access key and reconciles the answer with the
 * notes loaded in the component. DefinirURL picks the endpoint from the key's model and UF, and
 * DefinirDadosMsg sends a consSitNFe. TratarResposta reads the reply and takes the protocol and
 * date from the authorization, an old-style cancellation or a cancellation event. When a loaded
 * note matches the key, it updates that note's procNFe and XML and writes the nfeProc, the
 * combined NFeDFe file and the events as configured. SetNFeChave must have stored a valid key
 * before the request is built.
 */
#include "fiscal/services/webservices/TNFeConsulta.h"

#include "fiscal/services/componente/EDIDuNFeException.h"
#include "fiscal/services/componente/TDIDuNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "fiscal/services/webservices/ProtocoloNota.h"
#include "fiscal/services/webservices/TConsSitNFe.h"

#include "fiscal/foundation/ConstantesNFe.h"
#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/TDIDuXmlDocument.h"
#include "fiscal/foundation/TDIDuXmlNode.h"
#include "fiscal/foundation/TProcNFe.h"
#include "fiscal/foundation/TRetConsSitNFe.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/configuracao/TConfiguracoesNFe.h"
#include "fiscal/nfe/modelo/TNFe.h"

#include "platform/util/TextoUtil.h"

#include <QDir>

namespace {

// Put in front of the combined NFeDFe file, which is assembled as raw bytes.
const QByteArray DeclaracaoUTF8 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// Every value other than production maps to homologation.
TpcnTipoAmbiente Ambiente(TDIDuTipoAmbiente Valor)
{
    return Valor == TDIDuTipoAmbiente::taProducao ? TpcnTipoAmbiente::taProducao
                                                  : TpcnTipoAmbiente::taHomologacao;
}

/// Um retorno de evento registrado (retEvento) lido de um procEventoNFe.
struct TRetEventoLido
{
    QString tpEvento;
    QString nProt;
    QDateTime dhRegEvento;
    QString xMotivo;
};

/// Os retEvento dos procEventoNFe do retorno, em ordem.
QList<TRetEventoLido> LerRetornosDeEventos(const QByteArray& Retorno)
{
    QList<TRetEventoLido> Lidos;
    LerRetornoXml(Retorno, [&Lidos](const TDIDuXmlNode& Raiz) {
        // Collects every retEvento under every procEventoNFe in document order, whatever their
        // namespace prefix.
        for (const TDIDuXmlNode* Proc :
             Raiz.Childrens().FindAllAnyNs(QStringLiteral("procEventoNFe")))
            for (const TDIDuXmlNode* Ret :
                 Proc->Childrens().FindAllAnyNs(QStringLiteral("retEvento"))) {
                const TDIDuXmlNode* Inf = Ret->Childrens().FindAnyNs(QStringLiteral("infEvento"));
                TRetEventoLido Lido;
                Lido.tpEvento = LerConteudoFilho(Inf, QStringLiteral("tpEvento")).toString();
                Lido.nProt = LerConteudoFilho(Inf, QStringLiteral("nProt")).toString();
                Lido.dhRegEvento =
                    LerConteudoFilho(Inf, QStringLiteral("dhRegEvento"), TDIDuTipoCampo::tcDatHor)
                        .toDateTime();
                Lido.xMotivo = LerConteudoFilho(Inf, QStringLiteral("xMotivo")).toString();
                Lidos.append(Lido);
            }
    });
    return Lidos;
}

// An invalid date gives an empty string, or with MesmoNula the fixed text "30/12/1899 00:00:00",
// which is what the log shows when no receipt date was read.
QString DataHoraLog(const QDateTime& Valor, bool MesmoNula = false)
{
    if (!Valor.isValid())
        return MesmoNula ? QStringLiteral("30/12/1899 00:00:00") : QString();
    return Valor.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

} // namespace

TNFeConsulta::TNFeConsulta(TDIDuNFe& AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeWebService(AOwner), FOwner(AOwner), FNotasFiscais(ANotasFiscais)
{
    TNFeConsulta::Clear();
}

TNFeConsulta::~TNFeConsulta() = default;

void TNFeConsulta::Clear()
{
    TNFeWebService::Clear();
    FPStatus = TStatusDIDuNFe::stNFeConsulta;
    FPLayout = TLayOut::LayNfeConsulta;
    FPArqEnv = QStringLiteral("ped-sit");
    FPArqResp = QStringLiteral("sit");
    FverAplic.clear();
    FcStat = 0;
    FXMotivo.clear();
    FProtocolo.clear();
    FDhRecbto = {};
    Fversao.clear();
    FRetNFeDFe.clear();
    // These defaults from the configuration are replaced by DefinirURL before a request and by the
    // reply afterwards.
    FTpAmb = FPConfiguracoes.WebServices().Ambiente();
    FcUF = FPConfiguracoes.WebServices().UFCodigo();
    FprotNFe = std::make_unique<TProcNFe>();
    FretCancNFe = std::make_unique<TRetCancNFe>();
    FRetorno = std::make_unique<TRetConsSitNFe>(FPVersaoServico);
}

void TNFeConsulta::SetNFeChave(const QString& Valor)
{
    // A value equal to the stored key returns early without validation, and an invalid key throws
    // and leaves the previous key in place. Only the digits are kept, so a key typed with spaces
    // is stored without them.
    if (Valor == FNFeChave)
        return;
    const QString Digitos = SomenteDigitos(Valor);
    if (!ValidarChaveAcesso(Digitos))
        throw EDIDuNFeException(QStringLiteral("Chave \"") + Valor +
                                QStringLiteral("\" inválida."));
    FNFeChave = Digitos;
}

TRetEventoNFeCollection& TNFeConsulta::procEventoNFe()
{
    return FRetorno->procEventoNFe();
}

void TNFeConsulta::DefinirURL()
{
    const TpcnModeloDF Modelo = ExtrairModeloChaveAcesso(FNFeChave);
    // The UF code is the key's first two digits, so a key starting with 35 gives FcUF 35. The
    // ambient comes from the first loaded note when there is one, otherwise from the
    // configuration.
    FcUF = FNFeChave.left(2).toInt();
    FTpAmb = FNotasFiscais.Count() > 0 ? FNotasFiscais.Items(0).NFe().Ide.tpAmb
                                       : FPConfiguracoes.WebServices().Ambiente();
    LocalizarServico(Modelo, SecaoDaUF(SiglaUFDoLog(FcUF)), FTpAmb,
                     FPConfiguracoesNFe.Geral().VersaoDF());
}

void TNFeConsulta::DefinirServicoEAction()
{
    DefinirServicoEActionPadrao(FPConfiguracoesNFe.Geral().VersaoDF());
    // In that case the service and the SOAP action are both the WSDL URL with "NfeConsulta"
    // appended, replacing the standard ones.
    if (EhBahia310(FcUF, ExtrairModeloChaveAcesso(FNFeChave))) {
        FPServico = ObterUrlWsdl() + QStringLiteral("NfeConsulta");
        FPSoapAction = FPServico;
    }
}

void TNFeConsulta::DefinirDadosMsg()
{
    TConsSitNFe Pedido;
    Pedido.tpAmb = FTpAmb;
    Pedido.chNFe = FNFeChave;
    Pedido.Versao = FPVersaoServico;
    FPDadosMsg = Pedido.GerarXML();
}

// Supplies the cUF element of the SOAP header from the UF derived from the key.
QString TNFeConsulta::GerarUFSoap()
{
    return QStringLiteral("<cUF>") + QString::number(FcUF) + QStringLiteral("</cUF>");
}

bool TNFeConsulta::TratarResposta()
{
    // The result may come under any of these three element names.
    LerRetWS({QStringLiteral("NfeConsultaNF2Result"), QStringLiteral("NfeConsultaNFResult"),
              QStringLiteral("nfeResultMsg")});
    // A fresh result object for each reply keeps procEventoNFe from mixing in events from an
    // earlier query.
    FRetorno = std::make_unique<TRetConsSitNFe>(FPVersaoServico);
    TRetConsSitNFe& Retorno = *FRetorno;
    Retorno.SetXmlRetorno(FPRetWS);
    Retorno.LerXml();

    Fversao = Retorno.versao();
    FTpAmb = Retorno.tpAmb();
    FverAplic = Retorno.verAplic();
    FcStat = Retorno.cStat();
    FXMotivo = Retorno.xMotivo();
    FcUF = Retorno.cUF();
    FPMsg = FXMotivo;

    bool Cancelada = false;
    // A retCancNFe with cStat above zero marks an old-style cancellation and supplies the protocol
    // and the date.
    if (Retorno.retCancNFe().cStat > 0) {
        *FretCancNFe = Retorno.retCancNFe();
        FProtocolo = FretCancNFe->nProt;
        FDhRecbto = FretCancNFe->dhRecbto;
        Cancelada = true;
    }

    // protNFe is copied field by field, with the ambient converted to the note's enum, so it can
    // later be written into the note.
    TProcDFe& Prot = Retorno.protNFe();
    FprotNFe->SettpAmb(Ambiente(Prot.tpAmb()));
    FprotNFe->SetverAplic(Prot.verAplic());
    FprotNFe->SetchNFe(Prot.chDFe());
    FprotNFe->SetdhRecbto(Prot.dhRecbto());
    FprotNFe->SetnProt(Prot.nProt());
    FprotNFe->SetdigVal(Prot.digVal());
    FprotNFe->SetcStat(Prot.cStat());
    FprotNFe->SetxMotivo(Prot.xMotivo());
    FprotNFe->SetcMsg(Prot.cMsg());
    FprotNFe->SetxMsg(Prot.xMsg());
    FprotNFe->SetVersao(Fversao);

    // Cancelamento por evento (110111 ou 110112): o protocolo da situação é o do evento.
    for (const TRetEventoLido& Evento : LerRetornosDeEventos(FPRetWS))
        if (Evento.tpEvento == QLatin1String("110111") ||
            Evento.tpEvento == QLatin1String("110112")) {
            // Each matching event overwrites the previous values, so the last cancellation event
            // in the reply wins.
            Cancelada = true;
            FProtocolo = Evento.nProt;
            FDhRecbto = Evento.dhRegEvento;
            FPMsg = Evento.xMotivo;
        }
    // The authorization protocol is used only when nothing has marked the note cancelled.
    if (!Cancelada && !FprotNFe->nProt().isEmpty()) {
        FProtocolo = FprotNFe->nProt();
        FDhRecbto = FprotNFe->dhRecbto();
        FPMsg = FprotNFe->xMotivo();
    }

    // Any cStat that is neither processed nor cancelled stops here with false and leaves the notes
    // untouched.
    const bool Resultado = TDIDuNFe::CstatProcessado(FcStat) || TDIDuNFe::CstatCancelada(FcStat);
    if (!Resultado)
        return false;

    QByteArray Eventos;
    // The events slice runs from the first procEventoNFe to the closing retConsSitNFe tag, or to
    // the end of the reply when that tag is absent.
    const qsizetype InicioEventos = FPRetWS.indexOf("<procEventoNFe");
    if (InicioEventos >= 0) {
        const qsizetype FimEventos = FPRetWS.indexOf("</retConsSitNFe", InicioEventos);
        Eventos = FimEventos < 0 ? FPRetWS.mid(InicioEventos)
                                 : FPRetWS.mid(InicioEventos, FimEventos - InicioEventos);
    }

    // With no loaded notes only the events can be saved, and only when extraction and event saving
    // are both on.
    if (FNotasFiscais.Count() == 0) {
        if (FExtrairEventos && FPConfiguracoesNFe.Arquivos().SalvarEvento && !Eventos.isEmpty())
            SalvarEventos(Eventos);
        return true;
    }
    NotaFiscal* Nota = AcharNotaPelaChave(FNotasFiscais, FNFeChave);
    // A key that matches no loaded note still counts as a successful query.
    if (!Nota)
        return true;

    const bool ComProtocolo = !Retorno.XMLprotNFe().isEmpty();
    // Update when a protNFe came back, except for a cancelled note with AtualizarXMLCancelado off;
    // an authorization cStat in protNFe forces the update in any case.
    bool Atualizar = ComProtocolo;
    if (Atualizar && TDIDuNFe::CstatCancelada(FcStat) &&
        !FPConfiguracoesNFe.Geral().AtualizarXMLCancelado())
        Atualizar = false;
    if (!Atualizar && TDIDuNFe::CstatProcessado(FprotNFe->cStat()))
        Atualizar = true;

    TNFe& NFe = Nota->NFe();
    // This digest check ignores case and is skipped when either digest is empty; a mismatch throws
    // before the note is changed.
    if (FPConfiguracoesNFe.Geral().ValidarDigest() && !FprotNFe->digVal().isEmpty() &&
        !NFe.signature.DigestValue().isEmpty() &&
        FprotNFe->digVal().compare(NFe.signature.DigestValue(), Qt::CaseInsensitive) != 0)
        throw EDIDuNFeException(QStringLiteral("DigestValue do documento ") + Nota->NumID() +
                                QStringLiteral(" não confere."));

    // The situation's cStat is stored even when nothing else in procNFe is updated.
    NFe.procNFe.SetcStat(FcStat);
    TProcNFe& Proc = NFe.procNFe;
    // For a cancelled note with AtualizarXMLCancelado on, procNFe gets the cancellation protocol
    // and the note XML is regenerated from its model.
    if (Atualizar && TDIDuNFe::CstatCancelada(FcStat) &&
        FPConfiguracoesNFe.Geral().AtualizarXMLCancelado()) {
        Proc.SettpAmb(FTpAmb);
        Proc.SetverAplic(FverAplic);
        Proc.SetchNFe(FNFeChave);
        Proc.SetcStat(FcStat);
        Proc.SetxMotivo(FXMotivo);
        Proc.SetdhRecbto(FDhRecbto);
        Proc.SetnProt(FProtocolo);
        Proc.SetdigVal(FprotNFe->digVal());
        Proc.SetVersao(Fversao);
        Nota->GerarXML();
    } else if (Atualizar) {
        Proc.SettpAmb(FprotNFe->tpAmb());
        Proc.SetverAplic(FprotNFe->verAplic());
        Proc.SetchNFe(FprotNFe->chNFe());
        Proc.SetdhRecbto(FprotNFe->dhRecbto());
        Proc.SetnProt(FprotNFe->nProt());
        Proc.SetdigVal(FprotNFe->digVal());
        // Cancelada sem atualizar o XML: o nfeProc fica com a autorização, o cStat é o da
        // situação.
        Proc.SetcStat(TDIDuNFe::CstatCancelada(FcStat) ? FcStat : FprotNFe->cStat());
        Proc.SetxMotivo(FprotNFe->xMotivo());
        Proc.SetcMsg(FprotNFe->cMsg());
        Proc.SetxMsg(FprotNFe->xMsg());
        Proc.SetVersao(Fversao);
        // The original XML loses its declaration so it can be embedded in the nfeProc, and single
        // quotes in the returned protNFe become double quotes before the build.
        QByteArray Original = Nota->XMLOriginal();
        if (Original.startsWith("<?xml")) {
            const qsizetype Fim = Original.indexOf("?>");
            Original = Original.mid(Fim + 2);
        }
        TProcNFe Montador;
        Montador.SetXML_NFe(Original);
        Montador.SetXML_prot(QByteArray(Retorno.XMLprotNFe()).replace('\'', '"'));
        // The reply's version is used when present, otherwise the service version.
        Montador.SetVersao(Fversao.isEmpty() ? FPVersaoServico : Fversao);
        AjustarOpcoesGerador(Montador.Gerador().Opcoes());
        // If the build fails, XMLOriginal stays as it was.
        if (Montador.GerarXML())
            Nota->SetXMLOriginal(Montador.Gerador().ArquivoFormatoXML());
    }

    FRetNFeDFe.clear();
    // NFeDFe is built only when events came back: the nfeProc content next to the events, both
    // tagged with the reply's version.
    if (!Eventos.isEmpty()) {
        const QByteArray Proc = ConteudoDoElemento(Nota->XMLOriginal(), QStringLiteral("nfeProc"));
        FRetNFeDFe = DeclaracaoUTF8 + "<NFeDFe><procNFe versao=\"" + Fversao.toUtf8() + "\">" +
                     Proc + "</procNFe><procEventoNFe versao=\"" + Fversao.toUtf8() + "\">" +
                     Eventos + "</procEventoNFe></NFeDFe>";
    }

    if (FPConfiguracoesNFe.Arquivos().Salvar() && Atualizar) {
        // The folder date is the emission date when EmissaoPathNFe is set, otherwise the current
        // time.
        const QDateTime Data = FPConfiguracoesNFe.Arquivos().EmissaoPathNFe
                                   ? NFe.Ide.dEmi
                                   : QDateTime::currentDateTime();
        const QString Pasta = FPConfiguracoesNFe.Arquivos().GetPathNFe(Data, NFe.Emit.CNPJCPF,
                                                                       NFe.Emit.IE, NFe.Ide.modelo);
        if (!FRetNFeDFe.isEmpty())
            FOwner.Gravar(FNFeChave + QStringLiteral("-NFeDFe.xml"), FRetNFeDFe, Pasta, true);
        // Passing false here means SalvarApenasNFeProcessadas does not block this write.
        GravarNotaProcessada(FOwner, *Nota, false);
        if (FExtrairEventos && !Eventos.isEmpty())
            SalvarEventos(Eventos);
    }
    return true;
}

void TNFeConsulta::SalvarEventos(QByteArray Eventos)
{
    // Each pass cuts one procEventoNFe element from the front, and the loop ends when no complete
    // element remains.
    while (!Eventos.isEmpty()) {
        const qsizetype Inicio = Eventos.indexOf("<procEventoNFe");
        if (Inicio < 0)
            break;
        const qsizetype Fim = Eventos.indexOf("</procEventoNFe>", Inicio);
        if (Fim < 0)
            break;
        // 16 is the length of "</procEventoNFe>", so the element keeps its closing tag and the
        // remaining text starts right after it.
        const QByteArray Elemento = Eventos.mid(Inicio, Fim + 16 - Inicio);
        Eventos = Eventos.mid(Fim + 16);

        const QByteArray Conteudo = ConteudoDoElemento(Elemento, QStringLiteral("procEventoNFe"));
        // Each event is rewrapped with the reply's version and the NF-e namespace so that it
        // stands alone as a file.
        const QByteArray Texto = "<procEventoNFe versao=\"" + Fversao.toUtf8() + "\" xmlns=\"" +
                                 NamespaceNFe.toUtf8() + "\">" + Conteudo + "</procEventoNFe>";
        const qsizetype PosId = Texto.indexOf("Id=");
        // The file name is the 52 characters starting six past "Id="; without an Id attribute, a
        // 14-digit timestamp is used instead.
        const QString Nome =
            PosId >= 0 ? QString::fromUtf8(Texto.mid(PosId + 6, 52))
                       : QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));

        QString tpEvento;
        QString CNPJ;
        QDateTime dhEvento;
        LerRetornoXml(Texto, [&](const TDIDuXmlNode& Raiz) {
            const TDIDuXmlNode* Evento = Raiz.Childrens().FindAnyNs(QStringLiteral("evento"));
            const TDIDuXmlNode* Inf =
                Evento ? Evento->Childrens().FindAnyNs(QStringLiteral("infEvento")) : nullptr;
            tpEvento = LerConteudoFilho(Inf, QStringLiteral("tpEvento")).toString();
            CNPJ = LerCNPJCPF(Inf);
            dhEvento = LerConteudoFilho(Inf, QStringLiteral("dhEvento"), TDIDuTipoCampo::tcDatHor)
                           .toDateTime();
        });
        bool Ok = false;
        const TpcnTpEvento Tipo = StrToTpcnTpEventoNFe(Ok, tpEvento);
        // The folder depends on the event type, the author's CNPJ and the event date at midnight.
        const QString Pasta = FPConfiguracoesNFe.Arquivos().GetPathEvento(
            Tipo, CNPJ, {}, QDateTime(dhEvento.date(), QTime()));
        // Events are written only when SalvarEvento is set, although the parsing above runs in
        // every case.
        if (FPConfiguracoesNFe.Arquivos().SalvarEvento)
            FOwner.Gravar(Nome + QStringLiteral("-procEventoNFe.xml"), Texto, Pasta, true);
    }
}

QString TNFeConsulta::GerarMsgLog()
{
    // The first arg call fills %1 to %9 and the second fills %10 and %11; the key fills both
    // Identificador and Chave Acesso.
    return QStringLiteral("Versão Layout: %1 \r\nIdentificador: %2 \r\nAmbiente: %3 \r\n"
                          "Versão Aplicativo: %4 \r\nStatus Código: %5 \r\n"
                          "Status Descrição: %6 \r\nUF: %7 \r\nChave Acesso: %8 \r\n"
                          "Recebimento: %9 \r\nProtocolo: %10 \r\nDigest Value: %11 \r\n")
        .arg(Fversao, FNFeChave, TpcnTipoAmbienteToStr(FTpAmb), FverAplic, QString::number(FcStat),
             FXMotivo, SiglaUFDoLog(FcUF), FNFeChave, DataHoraLog(FDhRecbto, true))
        .arg(FProtocolo, FprotNFe->digVal());
}

QString TNFeConsulta::GerarPrefixoArquivo()
{
    // Files of this query are prefixed with the key.
    return FNFeChave.trimmed();
}
