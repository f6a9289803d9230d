// Envio do lote de eventos da NF-e (envEvento) e registro das respostas.
#include "fiscal/services/eventos/TNFeEnvEvento.h"

#include "fiscal/services/componente/EDIDuNFeException.h"
#include "fiscal/services/componente/TDIDuNFe.h"
#include "fiscal/services/eventos/TEventoNFe.h"

#include "fiscal/foundation/ConstantesNFe.h"
#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/TDFeSSL.h"
#include "fiscal/foundation/TDIDuXmlDocument.h"
#include "fiscal/foundation/TDIDuXmlNode.h"
#include "fiscal/foundation/TRetEventoNFe.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/configuracao/TConfiguracoesNFe.h"

#include "platform/util/TextoUtil.h"

#include <QDir>

namespace {

using enum TpcnTpEvento;

/// O schema dos detalhes de um tipo de evento; schErro para tipos sem schema próprio.
TSchemaNFe SchemaDoEvento(TpcnTpEvento Tipo)
{
    using enum TSchemaNFe;
    // Maps each event type to the schema its detEvento is validated against. Types not listed here
    // return schErro, and ValidarDetalhes skips those events instead of validating them.
    switch (Tipo) {
    case teCCe:
        return schEnvCCe;
    case teCancelamento:
        return schcancNFe;
    case teManifDestConfirmacao:
        return schManifDestConfirmacao;
    case teManifDestCiencia:
        return schManifDestCiencia;
    case teManifDestDesconhecimento:
        return schManifDestDesconhecimento;
    case teManifDestOperNaoRealizada:
        return schManifDestOperNaoRealizada;
    case teEPECNFe:
        return schEnvEPEC;
    case tePedProrrog1:
        return schPedProrrog1;
    case tePedProrrog2:
        return schPedProrrog2;
    case teCanPedProrrog1:
        return schCanPedProrrog1;
    case teCanPedProrrog2:
        return schCanPedProrrog2;
    case teCancSubst:
        return schCancSubst;
    case teComprEntregaNFe:
        return schCompEntrega;
    case teCancComprEntregaNFe:
        return schCancCompEntrega;
    case teAtorInteressadoNFe:
        return schAtorInteressadoNFe;
    case teInsucessoEntregaNFe:
        return schInsucessoEntregaNFe;
    case teCancInsucessoEntregaNFe:
        return schCancInsucessoEntregaNFe;
    case teConcFinanceira:
        return schConcFinanceira;
    case teCancConcFinanceira:
        return schCancConcFinanceira;
    default:
        return schErro;
    }
}

/// Os elementos evento (ou retEvento) filhos da raiz do texto, em ordem.
QList<const TDIDuXmlNode*> Filhos(const TDIDuXmlDocument& Documento, const QString& Nome)
{
    // The list is empty when the text has no root. Callers then get null from value() or stop at
    // the size bound instead of failing.
    QList<const TDIDuXmlNode*> Lista;
    if (Documento.Root())
        for (const TDIDuXmlNode* No : Documento.Root()->Childrens().FindAllAnyNs(Nome))
            Lista.append(No);
    return Lista;
}

// Trims the text and drops a leading XML declaration, so the result can be placed inside another
// element. For example, "<?xml version=\"1.0\"?>\n<evento/>" becomes "<evento/>". Text with no
// declaration is only trimmed.
QByteArray SemDeclaracao(const QByteArray& Xml)
{
    QByteArray Texto = Xml.trimmed();
    if (Texto.startsWith("<?xml")) {
        const qsizetype Fim = Texto.indexOf("?>");
        Texto = Texto.mid(Fim + 2).trimmed();
    }
    return Texto;
}

// Only cStat 135, 136 and 155 count as registered in TratarResposta. Only those events get a
// procEventoNFe built, stored and optionally saved.
bool EventoRegistrado(int cStat)
{
    return cStat == 135 || cStat == 136 || cStat == 155;
}

} // namespace

// Keeps a reference to the caller's lot, not a copy. The lot must outlive this service, because
// DefinirDadosMsg and TratarResposta write ids, idLote and responses back into it.
TNFeEnvEvento::TNFeEnvEvento(TDIDuNFe& AOwner, TEventoNFe& AEvento)
    : TNFeWebService(AOwner), FEvento(AEvento)
{
    TNFeEnvEvento::Clear();
}

TNFeEnvEvento::~TNFeEnvEvento() = default;

void TNFeEnvEvento::Clear()
{
    TNFeWebService::Clear();
    // The status, layout and "ped-eve"/"eve" file prefixes are defaults. DefinirURL may later
    // change FPLayout for EPEC or national events.
    FPStatus = TStatusDIDuNFe::stNFeEvento;
    FPLayout = TLayOut::LayNFeEvento;
    FPArqEnv = QStringLiteral("ped-eve");
    FPArqResp = QStringLiteral("eve");
    FcStat = 0;
    FxMotivo.clear();
    FCNPJ.clear();
    // Uses the configured environment until DefinirURL replaces it with the first event's tpAmb.
    FTpAmb = FPConfiguracoes.WebServices().Ambiente();
    // Starts with an empty response object, so GerarMsgLog and later reads can dereference it
    // before any reply arrives.
    FEventoRetorno = std::make_unique<TRetEventoNFe>();
}

void TNFeEnvEvento::DefinirURL()
{
    // An empty lot is rejected first, because every routing choice below reads event zero.
    if (FEvento.Evento().Count() == 0)
        throw EDIDuNFeException(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    // Only the first event decides CNPJ, environment, IE, model and web service section. Every
    // other event in the lot goes to the same endpoint with the same tpAmb.
    const TInfEvento& Primeiro = FEvento.Evento().Items(0).InfEvento;
    FCNPJ = Primeiro.CNPJ();
    FTpAmb = Primeiro.tpAmb;
    FIE = Primeiro.detEvento.IE;
    const TpcnModeloDF Modelo = ExtrairModeloChaveAcesso(Primeiro.chNFe);
    const TpcnModeloDF ModeloConfigurado = FPConfiguracoesNFe.Geral().ModeloDF();
    // The UF comes from the first two digits of the access key. It is converted to a sigla to name
    // the section.
    const QString UFDaChave = CodigoUFToSiglaUF(Primeiro.chNFe.left(2).toInt());

    QString Secao;
    switch (Primeiro.tpEvento) {
    case teEPECNFe:
        // EPEC uses the NFC-e EPEC layout at the key's UF section only when the configured UF code
        // is 35 and the model is NFC-e. Every other EPEC goes to the national AN section.
        if (FPConfiguracoes.WebServices().UFCodigo() == 35 &&
            ModeloConfigurado == TpcnModeloDF::moNFCe) {
            FPLayout = TLayOut::LayNFCeEPEC;
            Secao = SecaoDaUF(UFDaChave);
        } else {
            FPLayout = TLayOut::LayNFeEventoAN;
            Secao = QStringLiteral("AN");
        }
        break;
    case teCCe:
    case teCancelamento:
    case tePedProrrog1:
    case tePedProrrog2:
    case teCanPedProrrog1:
    case teCanPedProrrog2:
    case teCancSubst:
        FPLayout = TLayOut::LayNFeEvento;
        Secao = SecaoDaUF(UFDaChave);
        break;
    // Delivery-failure events and their cancellations always go to SVRS, whatever the key's UF.
    case teInsucessoEntregaNFe:
    case teCancInsucessoEntregaNFe:
        FPLayout = TLayOut::LayNFeEvento;
        Secao = QStringLiteral("SVRS");
        break;
    case teConcFinanceira:
    case teCancConcFinanceira:
        FPLayout = TLayOut::LayNFeEvento;
        // Financial reconciliation goes to SVRS for model NF-e and to the key's UF section for any
        // other configured model.
        Secao = ModeloConfigurado == TpcnModeloDF::moNFe ? QStringLiteral("SVRS") : UFDaChave;
        break;
    // Manifestation, proof of delivery, interested party and any other type fall here and use the
    // national AN layout.
    default:
        FPLayout = TLayOut::LayNFeEventoAN;
        Secao = QStringLiteral("AN");
        break;
    }
    // The URL is cleared so that LocalizarServico fills it from the chosen model, section,
    // environment and version.
    FPURL.clear();
    LocalizarServico(Modelo, Secao, FTpAmb, FPConfiguracoesNFe.Geral().VersaoDF());
}

void TNFeEnvEvento::DefinirServicoEAction()
{
    DefinirServicoEActionPadrao(FPConfiguracoesNFe.Geral().VersaoDF());
}

QString TNFeEnvEvento::GerarPrefixoArquivo()
{
    // The saved request and response files are prefixed with the lot number.
    return QString::number(FidLote);
}

void TNFeEnvEvento::DefinirDadosMsg()
{
    // A separate copy of the lot is written, so the forced tpAmb and the writer options never
    // touch the caller's events.
    TEventoNFe Lote;
    Lote.idLote = FidLote;
    for (const TInfEventoCollectionItem& Origem : FEvento.Evento()) {
        TInfEvento& Copia = Lote.Evento().New().InfEvento;
        Copia.Assign(Origem.InfEvento);
        Copia.tpAmb = FTpAmb;
        Copia.SetcOrgao(Origem.InfEvento.cOrgao());
    }
    // The service version becomes the lot version, written in every versao attribute and in
    // verEvento.
    Lote.Versao = FPVersaoServico;
    AjustarOpcoesWriter(Lote.Opcoes());
    Lote.GerarXml();
    // The declaration is dropped so the header slice starts at envEvento.
    const QByteArray XmlEnvio = SemDeclaracao(Lote.XmlEnvio());

    // Cabeçalho (envEvento e idLote) e cada evento assinado em separado.
    const qsizetype InicioEventos = XmlEnvio.indexOf("<evento ");
    // Everything before the first "<evento " is the header: the envEvento opening tag and idLote.
    const QByteArray Cabecalho = XmlEnvio.left(InicioEventos);
    const qsizetype FimEnvio = XmlEnvio.lastIndexOf("</envEvento>");
    // The slice runs from the first evento up to, but not including, the closing envEvento tag.
    QByteArray Eventos = XmlEnvio.mid(InicioEventos, FimEnvio - InicioEventos);
    QByteArray Assinados;
    qsizetype Fim = 0;
    // Each pass cuts one block ending in "</evento>" (9 characters) off the front. For example,
    // "<evento..>A</evento><evento..>B</evento>" yields A's block, then B's, then the loop stops.
    while ((Fim = Eventos.indexOf("</evento>")) >= 0) {
        QByteArray Evento = Eventos.left(Fim + 9);
        Eventos.remove(0, Fim + 9);
        // When an evento's opening tag has no xmlns, the leading "<evento" is replaced by a tag
        // that carries the NF-e namespace. Each event is then signed as a standalone element in
        // that namespace.
        if (!Evento.left(Evento.indexOf('>')).contains("xmlns="))
            Evento.replace(0, 7, "<evento xmlns=\"" + NamespaceNFe.toUtf8() + "\" ");
        // AssinarXML leaves the signed event in FPDadosMsg, which the next line reads. FPDadosMsg
        // is therefore overwritten once per event before the final assembly.
        AssinarXML(Evento, QStringLiteral("evento"), QStringLiteral("infEvento"),
                   QStringLiteral("Falha ao assinar o Envio de Evento "));
        Assinados += SemDeclaracao(FPDadosMsg);
    }
    // The message sent is the header, then the signed events in their original order, then the
    // closing tag.
    FPDadosMsg = Cabecalho + Assinados + "</envEvento>";

    QString Msg;
    // The whole signed message is checked against the lot schema for the chosen layout.
    // ValidarDetalhes then checks each event's details from the unsigned text.
    const QString Schema = Componente().GerarNomeArqSchema(FPLayout, FPVersaoServico.toDouble());
    if (!FPDFeOwner.SSL().Validar(FPDadosMsg, Schema, Msg))
        throw EDIDuNFeException(QStringLiteral("Falha na validação da Mensagem do Evento: ") + Msg);
    ValidarDetalhes(XmlEnvio);
    // Copies the ids produced by GerarXml back to the caller's events by position, bounded by the
    // smaller count. TratarResposta later uses them to name the procEventoNFe files.
    for (int I = 0; I < FEvento.Evento().Count() && I < Lote.Evento().Count(); ++I)
        FEvento.Evento().Items(I).InfEvento.id = Lote.Evento().Items(I).InfEvento.id;
}

void TNFeEnvEvento::ValidarDetalhes(const QByteArray& XmlEnvio)
{
    TDIDuXmlDocument Documento;
    Documento.LoadFromXml(XmlEnvio);
    const QList<const TDIDuXmlNode*> Eventos = Filhos(Documento, QStringLiteral("evento"));
    bool AlgumSchema = false;
    // Cada evento pelo schema do seu próprio tipo: num lote misto, os detalhes de um tipo não
    // são conferidos pelo schema de outro.
    for (int I = 0; I < Eventos.size() && I < FEvento.Evento().Count(); ++I) {
        const TSchemaNFe Schema = SchemaDoEvento(FEvento.Evento().Items(I).InfEvento.tpEvento);
        // Events without a detail schema are skipped. If no event in the lot has one, the check
        // after the loop throws.
        if (Schema == TSchemaNFe::schErro)
            continue;
        AlgumSchema = true;
        const TDIDuXmlNode* Inf = Eventos.at(I)->Childrens().FindAnyNs(QStringLiteral("infEvento"));
        const TDIDuXmlNode* Det =
            Inf ? Inf->Childrens().FindAnyNs(QStringLiteral("detEvento")) : nullptr;
        // Each detEvento is rebuilt with the service version and the NF-e namespace so it
        // validates on its own. A missing detEvento becomes an empty element, which the schema
        // then judges.
        const QByteArray Detalhes = "<detEvento versao=\"" + FPVersaoServico.toUtf8() +
                                    "\" xmlns=\"" + NamespaceNFe.toUtf8() + "\">" +
                                    (Det ? Det->InnerXml() : QByteArray()) + "</detEvento>";
        QString Msg;
        if (!FPDFeOwner.SSL().Validar(
                Detalhes, Componente().GerarNomeArqSchemaEvento(Schema, FPVersaoServico.toDouble()),
                Msg))
            throw EDIDuNFeException(QStringLiteral("Falha na validação dos dados do Evento: ") +
                                    Msg);
    }
    if (!AlgumSchema)
        throw EDIDuNFeException(QStringLiteral("Falha na validação da Mensagem do Evento: ") +
                                QStringLiteral("Schema do Evento não foi definido"));
}

bool TNFeEnvEvento::TratarResposta()
{
    // idLote is written back before parsing, so the caller's lot holds it even when the status is
    // rejected.
    FEvento.idLote = FidLote;
    // The response body is read from whichever of the three result element names is present.
    LerRetWS({QStringLiteral("nfeRecepcaoEventoResult"),
              QStringLiteral("nfeRecepcaoEventoNFResult"), QStringLiteral("nfeResultMsg")});
    FEventoRetorno = std::make_unique<TRetEventoNFe>();
    FEventoRetorno->SetXmlRetorno(FPRetWS);
    FEventoRetorno->LerXml();
    FcStat = FEventoRetorno->cStat();
    FxMotivo = FEventoRetorno->xMotivo();
    FTpAmb = FEventoRetorno->tpAmb();
    FPMsg = FxMotivo;
    // Any lot status other than 128 returns false. The events' RetInfEvento are left as they were,
    // since they are only cleared inside the loop.
    if (FcStat != 128)
        return false;

    TRetInfEventoCollection& Respostas = FEventoRetorno->retEvento();
    // Marks responses already matched, so duplicates pair off in order. For example, two events
    // with the same key, type and sequence take the first and second matching responses.
    QList<bool> Usada(Respostas.Count(), false);
    for (int I = 0; I < FEvento.Evento().Count(); ++I) {
        TInfEventoCollectionItem& Item = FEvento.Evento().Items(I);
        const TInfEvento& E = Item.InfEvento;
        // A resposta de um envio anterior não vale para este lote.
        Item.RetInfEvento = TRetInfEvento();
        // A resposta do evento é a da mesma chave, tipo e sequência (dois eventos da mesma nota
        // no lote têm cada um a sua).
        int Achada = -1;
        for (int J = 0; J < Respostas.Count() && Achada < 0; ++J) {
            const TRetInfEvento& R = Respostas.Items(J).RetInfEvento;
            if (!Usada.at(J) && R.chNFe == E.chNFe && R.tpEvento == E.tpEvento &&
                R.nSeqEvento == E.nSeqEvento)
                Achada = J;
        }
        // An event with no matching response keeps the empty RetInfEvento it was just given.
        if (Achada < 0)
            continue;
        Usada[Achada] = true;
        TRetInfEvento& Resposta = Respostas.Items(Achada).RetInfEvento;
        TRetInfEvento& Ret = Item.RetInfEvento;
        Ret.tpAmb = Resposta.tpAmb;
        Ret.nProt = Resposta.nProt;
        Ret.dhRegEvento = Resposta.dhRegEvento;
        Ret.cStat = Resposta.cStat;
        Ret.xMotivo = Resposta.xMotivo;
        // Unregistered statuses keep their cStat and xMotivo but get no XML and no file.
        if (!EventoRegistrado(Resposta.cStat))
            continue;

        const QByteArray Proc = MontarProcEvento(I, Achada);
        if (FPConfiguracoesNFe.Arquivos().SalvarEvento) {
            QString Pasta = GerarPathEvento(E.CNPJ(), E.detEvento.IE);
            if (!Pasta.endsWith(QDir::separator()))
                Pasta += QDir::separator();
            // The file name uses only the digits of the event id. For example, id "ID123" gives
            // "123-procEventoNFe.xml".
            const QString Nome = SomenteDigitos(E.id) + QStringLiteral("-procEventoNFe.xml");
            FPDFeOwner.Gravar(Nome, Proc, Pasta, true);
            Resposta.NomeArquivo = Pasta + Nome;
            Ret.NomeArquivo = Pasta + Nome;
        }
        // The file receives Proc without a declaration, while both in-memory XML fields get the
        // declaration prepended.
        const QByteArray ComDeclaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Proc;
        Resposta.XML = ComDeclaracao;
        Ret.XML = ComDeclaracao;
    }
    return true;
}

QByteArray TNFeEnvEvento::MontarProcEvento(int Indice, int IndiceRetorno)
{
    // Re-parses the signed request and the raw response, so the procEventoNFe carries the exact
    // signed infEvento.
    const QByteArray Versao = Componente().LerVersaoDeParams(TLayOut::LayNFeEvento).toUtf8();
    TDIDuXmlDocument Enviado;
    Enviado.LoadFromXml(FPDadosMsg);
    TDIDuXmlDocument Retorno;
    Retorno.LoadFromXml(FPRetWS);
    const QList<const TDIDuXmlNode*> Eventos = Filhos(Enviado, QStringLiteral("evento"));
    QList<const TDIDuXmlNode*> Respostas;
    // Only retEvento elements that contain an infEvento are counted. IndiceRetorno is then used as
    // a position in that filtered list.
    for (const TDIDuXmlNode* Ret : Filhos(Retorno, QStringLiteral("retEvento")))
        if (Ret->Childrens().FindAnyNs(QStringLiteral("infEvento")))
            Respostas.append(Ret);
    // value() gives null for an out-of-range index. A missing part then yields empty content
    // instead of a crash.
    const TDIDuXmlNode* Evento = Eventos.value(Indice);
    const TDIDuXmlNode* Resposta = Respostas.value(IndiceRetorno);
    const TDIDuXmlNode* Inf =
        Evento ? Evento->Childrens().FindAnyNs(QStringLiteral("infEvento")) : nullptr;
    const TDIDuXmlNode* Assinatura =
        Evento ? Evento->Childrens().FindAnyNs(QStringLiteral("Signature")) : nullptr;
    const TDIDuXmlNode* InfRet =
        Resposta ? Resposta->Childrens().FindAnyNs(QStringLiteral("infEvento")) : nullptr;
    // The Signature is re-emitted with the xmldsig namespace declared explicitly. Its inner
    // content is copied from the signed event.
    return "<procEventoNFe versao=\"" + Versao + "\" xmlns=\"" + NamespaceNFe.toUtf8() +
           "\"><evento versao=\"" + Versao + "\">" + (Inf ? Inf->OuterXml() : QByteArray()) +
           "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">" +
           (Assinatura ? Assinatura->InnerXml() : QByteArray()) + "</Signature></evento>" +
           "<retEvento versao=\"" + Versao + "\">" + (InfRet ? InfRet->OuterXml() : QByteArray()) +
           "</retEvento></procEventoNFe>";
}

QString TNFeEnvEvento::GerarPathEvento(const QString& CNPJ, const QString& IE)
{
    // The folder depends on the first event's type, or teNaoMapeado for an empty lot.
    const TpcnTpEvento Tipo = FEvento.Evento().Count() > 0
                                  ? FEvento.Evento().Items(0).InfEvento.tpEvento
                                  : TpcnTpEvento::teNaoMapeado;
    return FPConfiguracoesNFe.Arquivos().GetPathEvento(Tipo, CNPJ, IE);
}

QString TNFeEnvEvento::GerarMsgLog()
{
    QString Log = QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\n"
                                 "Status Código: %4 \r\nStatus Descrição: %5 \r\n")
                      .arg(FEventoRetorno->versao(), TpcnTipoAmbienteToStr(FEventoRetorno->tpAmb()),
                           FEventoRetorno->verAplic(), QString::number(FEventoRetorno->cStat()),
                           FEventoRetorno->xMotivo());
    // Only the first retEvento's registration time is logged. An invalid time gives an empty
    // Recebimento value.
    if (FEventoRetorno->retEvento().Count() > 0) {
        const QDateTime Registro = FEventoRetorno->retEvento().Items(0).RetInfEvento.dhRegEvento;
        Log +=
            QStringLiteral("Recebimento: %1 \r\n")
                .arg(Registro.isValid() ? Registro.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                                        : QString());
    }
    return Log;
}
