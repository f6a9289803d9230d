// Componente da NF-e e da NFC-e: operações do motor sobre a lista de notas e os web services.
#include "fiscal/services/componente/TDIDuNFe.h"

#include "fiscal/foundation/ConstantesNFe.h"
#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/services/componente/EDIDuNFeException.h"
#include "fiscal/services/eventos/TCartaCorrecao.h"
#include "fiscal/services/eventos/TEventoNFe.h"
#include "fiscal/services/eventos/TNFeEnvEvento.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/componente/TDANFEVinculado.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "fiscal/services/webservices/TAdministrarCSCNFCe.h"
#include "fiscal/services/webservices/TNFeConsulta.h"
#include "fiscal/services/distribuicao/TDistribuicaoDFe.h"
#include "fiscal/services/webservices/TNFeRecepcao.h"
#include "fiscal/services/webservices/TNFeRetRecepcao.h"
#include "fiscal/services/webservices/TWebServices.h"
#include "fiscal/services/webservices/TinutNFe.h"

#include "fiscal/nfe/modelo/TNFe.h"

#include "platform/util/Currency.h"
#include "platform/util/FusoHorario.h"
#include "platform/util/TextoUtil.h"

#include <QBuffer>

#include <QDir>
#include <QRegularExpression>

// Creates the note list, correction letter, event, voiding and web-service objects once. The web
// services are built last because they take a reference to the component itself.
TDIDuNFe::TDIDuNFe(QObject* AOwner) : TDIDuDFe(AOwner)
{
    FNotasFiscais = std::make_unique<TNotasFiscais>(this);
    FCartaCorrecao = std::make_unique<TCartaCorrecao>();
    FEventoNFe = std::make_unique<TEventoNFe>();
    FInutNFe = std::make_unique<TinutNFe>();
    FWebServices = std::make_unique<TWebServices>(*this);
}

TDIDuNFe::~TDIDuNFe()
{
    // Unlinking the DANFE first leaves the print layout with no pointer back to a component that
    // is being destroyed.
    SetDANFE(nullptr);
    // Os serviços guardam referências à lista de notas: saem antes dela.
    FWebServices.reset();
    FInutNFe.reset();
    FNotasFiscais.reset();
}

std::unique_ptr<TConfiguracoes> TDIDuNFe::CriarConfiguracoes()
{
    // Factory the base component uses to obtain its configuration. Here it yields the NF-e
    // specific configuration, owned by the returned pointer.
    return std::make_unique<TConfiguracoesNFe>(this);
}

void TDIDuNFe::SetStatus(TStatusDIDuNFe stNewStatus)
{
    // OnStatusChange fires only on a real change, so repeated calls with the same status are
    // silent.
    if (stNewStatus == FStatus)
        return;
    FStatus = stNewStatus;
    if (OnStatusChange)
        OnStatusChange();
}

QString TDIDuNFe::GetNomeModeloDFe()
{
    // The prefix follows the configured document model, so the same component names NF-e or NFC-e
    // files depending on ModeloDF.
    return TpcnModeloDFToPrefixo(Configuracoes().Geral().ModeloDF());
}

QString TDIDuNFe::GetNameSpaceURI()
{
    return QStringLiteral("http://www.portalfiscal.inf.br/nfe");
}

QString TDIDuNFe::NomeServicoToNomeSchema(const QString& NomeServico)
{
    bool Ok = false;
    // An unknown service name returns an empty string, which GerarNomeArqSchema treats as having
    // no schema.
    const TLayOut Layout = StrToTLayOut(Ok, NomeServico);
    if (!Ok)
        return {};
    return TSchemaNFeToStr(TLayOutToTSchemaNFe(Layout));
}

// Ligação com o DANFE

void TDIDuNFe::SetDANFE(TDANFEVinculado* Valor)
{
    // Setting the same DANFE again does nothing, and this check also ends the exchange when the
    // DANFE side calls back with the same value.
    if (Valor == FDANFE)
        return;
    TDANFEVinculado* Anterior = FDANFE;
    // FDANFE is stored before either side is notified, so a call back into SetDANFE with the new
    // value returns at the first check.
    FDANFE = Valor;
    // The old DANFE is unlinked only if it still points here, and the new one is linked only if it
    // does not already. This keeps both directions consistent without repeated calls.
    if (Anterior && Anterior->DIDuNFeLigado() == this)
        Anterior->LigarDIDuNFe(nullptr);
    if (Valor && Valor->DIDuNFeLigado() != this)
        Valor->LigarDIDuNFe(this);
}

TDANFEVinculado* TDIDuNFe::DANFEObrigatorio()
{
    // Raises the component's exception when no DANFE is linked. Callers still test the returned
    // pointer before using it.
    if (!FDANFE)
        GerarException(QStringLiteral("Componente DANFE não associado."));
    return FDANFE;
}

// Operações

bool TDIDuNFe::Enviar(qint64 ALote, bool Imprimir, bool Sincrono, bool Zipado)
{
    // Numeric batch ids are sent as their decimal text; for example, 42 becomes "42".
    return Enviar(QString::number(ALote), Imprimir, Sincrono, Zipado);
}

bool TDIDuNFe::Enviar(const QString& ALote, bool Imprimir, bool Sincrono, bool Zipado)
{
    // Earlier send and return results are cleared before any check, so a failure below leaves
    // nothing from a previous batch behind.
    WebServices().Enviar().Clear();
    WebServices().Retorno().Clear();

    // A batch must hold between 1 and 50 notes; 51 notes raise an error that reports the count.
    if (NotasFiscais().Count() <= 0)
        GerarException(QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
    if (NotasFiscais().Count() > 50)
        GerarException(QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) "
                                      "excedido. Quantidade atual: ") +
                       QString::number(NotasFiscais().Count()));

    // Sem DANFE o pedido de impressão é recusado antes de assinar: a nota não sai autorizada e
    // sem o cupom que o chamador pediu.
    if (Imprimir && !FDANFE)
        GerarException(QStringLiteral("Componente DANFE não associado."));

    // Signing comes before validation, and both come before Envia; an exception in either stops
    // the send.
    NotasFiscais().Assinar();
    NotasFiscais().Validar();
    const bool Resultado = WebServices().Envia(ALote, Sincrono, Zipado);
    // Only notes that came back confirmed are printed. Rejected or pending notes in the same batch
    // are skipped.
    if (Imprimir && FDANFE) {
        for (int I = 0; I < NotasFiscais().Count(); ++I)
            if (NotasFiscais().Items(I).Confirmada())
                NotasFiscais().Items(I).Imprimir();
    }
    return Resultado;
}

bool TDIDuNFe::Consultar(const QString& AChave, bool AExtrairEventos)
{
    // Needs either a loaded note or a key; with neither it raises.
    if (NotasFiscais().Count() == 0 && AChave.isEmpty())
        GerarException(QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"));

    TNFeConsulta& Consulta = WebServices().Consulta();
    // A given key takes priority: the loaded notes are discarded and only that key is queried,
    // once.
    if (!AChave.isEmpty()) {
        NotasFiscais().Clear();
        Consulta.SetNFeChave(AChave);
        Consulta.SetExtrairEventos(AExtrairEventos);
        Consulta.Executar();
    } else {
        // Without a key, each loaded note is queried in turn by its NumID through the same
        // consultation object, which ends up holding the result of the last note.
        for (int I = 0; I < NotasFiscais().Count(); ++I) {
            Consulta.SetNFeChave(NotasFiscais().Items(I).NumID());
            Consulta.SetExtrairEventos(AExtrairEventos);
            Consulta.Executar();
        }
    }
    // Returns true whenever it gets here; the Executar results are not inspected in this method.
    return true;
}

bool TDIDuNFe::Inutilizar(const QString& ACNPJ, const QString& AJustificativa, int AAno, int ASerie,
                          int ANumInicial, int ANumFinal)
{
    // The model code comes from the configuration, so the voided range belongs to NF-e or NFC-e
    // numbering according to ModeloDF. True is returned once Inutiliza returns.
    WebServices().Inutiliza(ACNPJ, AJustificativa, AAno, Configuracoes().Geral().ModeloDFCodigo(),
                            ASerie, ANumInicial, ANumFinal);
    return true;
}

// Distribuição de DF-e

bool TDIDuNFe::DistribuicaoDFe(int AcUFAutor, const QString& ACNPJCPF, const QString& AultNSU,
                               const QString& ANSU, const QString& AchNFe)
{
    TDistribuicaoDFe& Servico = WebServices().DistribuicaoDFe();
    Servico.SetcUFAutor(AcUFAutor);
    Servico.SetCNPJCPF(ACNPJCPF);
    Servico.SetultNSU(AultNSU);
    Servico.SetNSU(ANSU);
    Servico.SetchNFe(AchNFe);
    // A false result raises with the service's own message.
    const bool Resultado = Servico.Executar();
    if (!Resultado)
        GerarException(Servico.Msg());
    return Resultado;
}

bool TDIDuNFe::DistribuicaoDFePorUltNSU(int AcUFAutor, const QString& ACNPJCPF,
                                        const QString& AultNSU)
{
    // Each of the three wrappers fills one selector (last NSU, a specific NSU or a key) and leaves
    // the other two empty.
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, {}, {});
}

bool TDIDuNFe::DistribuicaoDFePorNSU(int AcUFAutor, const QString& ACNPJCPF, const QString& ANSU)
{
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, {}, ANSU, {});
}

bool TDIDuNFe::DistribuicaoDFePorChaveNFe(int AcUFAutor, const QString& ACNPJCPF,
                                          const QString& AchNFe)
{
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, {}, {}, AchNFe);
}

bool TDIDuNFe::AdministrarCSC(const QString& ARaizCNPJ, TpcnIndOperacao AIndOP, int AIdCSC,
                              const QString& ACodigoCSC)
{
    TAdministrarCSCNFCe& Servico = WebServices().AdministrarCSCNFCe();
    Servico.SetRaizCNPJ(ARaizCNPJ);
    Servico.SetindOP(AIndOP);
    Servico.SetidCsc(AIdCSC);
    Servico.SetcodigoCsc(ACodigoCSC);
    const bool Resultado = Servico.Executar();
    if (!Resultado)
        GerarException(Servico.Msg());
    return Resultado;
}

// Eventos

namespace {

/// A hora atual no fuso da UF da chave, como o escritor do evento a escreve (o fuso da UF, nunca
/// o do computador).
QDateTime AgoraNaUFDaChave(const QString& Chave)
{
    // Works on a local copy of the time-zone setting, swapping system detection for PCN detection
    // so the result follows the UF. The shared setting is left untouched.
    TTimeZoneConf Configuracao = TimeZoneConf();
    if (Configuracao.ModoDeteccao() == TTimeZoneModoDeteccao::tzSistema)
        Configuracao.SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    // The first two digits of the key are read as the UF code and converted to its abbreviation
    // before the zone lookup.
    return DataHoraAtualNoFuso(CodigoUFToSiglaUF(Chave.left(2).toInt()), Configuracao);
}

bool EventoRegistrado(int cStat)
{
    // Cancelamento accepts only these three status codes as a registered event and treats any
    // other code as a failure.
    return cStat == 135 || cStat == 136 || cStat == 155;
}

} // namespace

bool TDIDuNFe::EnviarEvento(qint64 idLote)
{
    TInfEventoCollection& Eventos = EventoNFe().Evento();
    // A batch takes 1 to 20 events; more raise an error that reports the count.
    if (Eventos.Count() <= 0)
        GerarException(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    if (Eventos.Count() > 20)
        GerarException(QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 20) "
                                      "excedido. Quantidade atual: ") +
                       QString::number(Eventos.Count()));

    TNFeEnvEvento& Servico = WebServices().EnvEvento();
    Servico.SetidLote(idLote);
    for (TInfEventoCollectionItem& Item : Eventos) {
        TInfEvento& E = Item.InfEvento;
        // A sequence number of 0 is treated as unset and becomes 1.
        if (E.nSeqEvento == 0)
            E.nSeqEvento = 1;
        // The environment always comes from the current configuration, overriding whatever the
        // event held.
        E.tpAmb = Configuracoes().WebServices().Ambiente();
        // With no notes loaded, the event is sent as the caller filled it. No CNPJ, key or
        // protocol is completed from a note.
        if (NotasFiscais().Count() <= 0)
            continue;
        // Only the digits of chNFe are compared with NumID, so a key written with spaces or
        // punctuation still matches.
        const QString Chave = SomenteDigitos(E.chNFe);
        NotaFiscal* Nota = nullptr;
        // An empty key selects the first loaded note; otherwise the first note whose NumID equals
        // the key is used.
        if (Chave.isEmpty())
            Nota = &NotasFiscais().Items(0);
        else
            for (int I = 0; I < NotasFiscais().Count() && !Nota; ++I)
                if (NotasFiscais().Items(I).NumID() == Chave)
                    Nota = &NotasFiscais().Items(I);
        if (!Nota) {
            GerarException(QStringLiteral("Não existe NFe com a chave [") + Chave +
                           QStringLiteral("] carregada"));
            continue;
        }
        // The emitter's CNPJ/CPF fills the event only when the caller left it blank, and the
        // note's key is copied only when chNFe was empty.
        if (E.CNPJ().trimmed().isEmpty())
            E.SetCNPJ(Nota->NFe().Emit.CNPJCPF);
        if (Chave.isEmpty())
            E.chNFe = Nota->NumID();
        // A cancellation without a protocol takes the note's stored authorisation protocol. If
        // that is blank too, the note is queried and the returned protocol is used, raising if the
        // query fails.
        if (E.tpEvento == TpcnTpEvento::teCancelamento && E.detEvento.nProt.trimmed().isEmpty()) {
            E.detEvento.nProt = Nota->NFe().procNFe.nProt().trimmed();
            if (E.detEvento.nProt.isEmpty()) {
                TNFeConsulta& Consulta = WebServices().Consulta();
                Consulta.SetNFeChave(E.chNFe);
                if (!Consulta.Executar())
                    GerarException(Consulta.Msg());
                E.detEvento.nProt = Consulta.Protocolo();
            }
        }
    }
    // All events go in one request, and a failed Executar raises with the service message.
    const bool Resultado = Servico.Executar();
    if (!Resultado)
        GerarException(Servico.Msg());
    return Resultado;
}

bool TDIDuNFe::Cancelamento(const QString& AJustificativa, qint64 ALote)
{
    // Raises when no note is loaded.
    if (NotasFiscais().Count() <= 0)
        GerarException(QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica Informada!"));
    for (int I = 0; I < NotasFiscais().Count(); ++I) {
        NotaFiscal& Nota = NotasFiscais().Items(I);
        // Each note is queried first, so the key and the protocol placed in the event come from
        // the query result.
        TNFeConsulta& Consulta = WebServices().Consulta();
        Consulta.SetNFeChave(Nota.NumID());
        if (!Consulta.Executar())
            GerarException(Consulta.Msg());
        const QString Chave = Consulta.NFeChave();

        // The event list is cleared for each note, so every note goes out in its own single-event
        // batch under the same lot number.
        EventoNFe().Evento().Clear();
        TInfEvento& E = EventoNFe().Evento().New().InfEvento;
        E.SetCNPJ(Nota.NFe().Emit.CNPJCPF);
        bool Ok = false;
        // cOrgao is taken from the first two digits of the key; digits that do not parse give 0.
        const int Orgao = Chave.left(2).toInt(&Ok);
        E.SetcOrgao(Ok ? Orgao : 0);
        E.dhEvento = AgoraNaUFDaChave(Chave);
        E.tpEvento = TpcnTpEvento::teCancelamento;
        E.chNFe = Chave;
        E.detEvento.nProt = Consulta.Protocolo();
        E.detEvento.xJust = AJustificativa;
        // Uma falha antes da resposta sai como veio (tempo esgotado, schema, assinatura...).
        EnviarEvento(ALote);
        // Lote processado: vale o resultado do evento.
        const TRetInfEvento& Ret = EventoNFe().Evento().Items(0).RetInfEvento;
        // Item 0 is read because the list holds only the one event built above. A code outside
        // EventoRegistrado raises with the returned reason, or with a message naming the key when
        // no reason came back.
        if (!EventoRegistrado(Ret.cStat))
            GerarException(Ret.xMotivo.isEmpty()
                               ? QStringLiteral("Cancelamento sem retorno do evento da NF-e [") +
                                     Chave + u']'
                               : Ret.xMotivo);
    }
    return true;
}

bool TDIDuNFe::EnviarCartaCorrecao(qint64 idLote)
{
    // Existing events are discarded. Each prepared correction letter is copied field by field into
    // the event list with tpEvento forced to CC-e, then sent through EnviarEvento, so its defaults
    // and checks apply.
    EventoNFe().Evento().Clear();
    for (const TInfEventoCollectionItem& Preparada : CartaCorrecao().CCe().Evento()) {
        const TInfEvento& Origem = Preparada.InfEvento;
        TInfEvento& E = EventoNFe().Evento().New().InfEvento;
        E.id = Origem.id;
        E.SetcOrgao(Origem.cOrgao());
        E.tpAmb = Origem.tpAmb;
        E.SetCNPJ(Origem.CNPJ());
        E.chNFe = Origem.chNFe;
        E.dhEvento = Origem.dhEvento;
        E.nSeqEvento = Origem.nSeqEvento;
        E.versaoEvento = Origem.versaoEvento;
        E.detEvento.versao = Origem.detEvento.versao;
        E.detEvento.descEvento = Origem.detEvento.descEvento;
        E.detEvento.SetxCondUso(Origem.detEvento.xCondUso());
        E.detEvento.xCorrecao = Origem.detEvento.xCorrecao;
        E.tpEvento = TpcnTpEvento::teCCe;
    }
    return EnviarEvento(idLote);
}

bool TDIDuNFe::GravarStream(QIODevice& AStream)
{
    // XML is generated only when XmlEnvio is empty; an XML already present is written as is.
    if (EventoNFe().XmlEnvio().isEmpty())
        EventoNFe().GerarXml();
    // The stream is emptied and rewound, so the XML replaces any earlier content and starts at
    // position 0.
    EsvaziarFluxo(AStream);
    AStream.seek(0);
    AStream.write(EventoNFe().XmlEnvio());
    return true;
}

void TDIDuNFe::EnviarEmailEvento(const QString& sPara, const QString& sAssunto,
                                 const QStringList& sMensagem, const QStringList& sCC,
                                 const QStringList& Anexos, const QStringList& sReplyTo)
{
    QStringList Anexados = Anexos;
    // The event XML goes into an in-memory buffer, rewound to 0 so EnviarEmail reads it from the
    // start.
    QBuffer Fluxo;
    Fluxo.open(QIODevice::ReadWrite);
    GravarStream(Fluxo);
    Fluxo.seek(0);
    // O PDF do evento vem do DANFE ligado; sem ele, a mensagem do componente.
    TDANFEVinculado* DANFE = DANFEObrigatorio();
    if (!DANFE)
        return;
    // The event PDF is produced for all events (null note), and the path of the file written is
    // added to the attachments.
    DANFE->ImprimirEVENTOPDF(nullptr);
    Anexados.append(DANFE->ArquivoPDF());
    // The XML attachment is named after the digits of the first event's id. For example, id
    // "ID123" gives "123-procEventoNFe.xml"; with no events the name is just "-procEventoNFe.xml".
    const QString Id = EventoNFe().Evento().Count() > 0
                           ? EventoNFe().Evento().Items(0).InfEvento.id
                           : QString();
    EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexados, &Fluxo,
                SomenteDigitos(Id) + QStringLiteral("-procEventoNFe.xml"), sReplyTo, {});
}

void TDIDuNFe::ImprimirEvento()
{
    // Each of the four print shortcuts passes a null note, which the DANFE interface reads as all
    // notes, and does nothing more when no DANFE is linked.
    if (TDANFEVinculado* D = DANFEObrigatorio())
        D->ImprimirEVENTO(nullptr);
}

void TDIDuNFe::ImprimirEventoPDF()
{
    if (TDANFEVinculado* D = DANFEObrigatorio())
        D->ImprimirEVENTOPDF(nullptr);
}

void TDIDuNFe::ImprimirInutilizacao()
{
    if (TDANFEVinculado* D = DANFEObrigatorio())
        D->ImprimirINUTILIZACAO(nullptr);
}

void TDIDuNFe::ImprimirInutilizacaoPDF()
{
    if (TDANFEVinculado* D = DANFEObrigatorio())
        D->ImprimirINUTILIZACAOPDF(nullptr);
}

void TDIDuNFe::EnviarEmail(const QString& sPara, const QString& sAssunto,
                           const QStringList& sMensagem, const QStringList& sCC,
                           const QStringList& Anexos, QIODevice* StreamNFe, const QString& NomeArq,
                           const QStringList& sReplyTo, const QStringList& sBCC)
{
    // The status is email while sending and returns to idle both on success and when the base call
    // throws; the exception is rethrown unchanged.
    SetStatus(TStatusDIDuNFe::stNFeEmail);
    try {
        TDIDuDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFe, NomeArq, sReplyTo,
                              sBCC);
    } catch (...) {
        SetStatus(TStatusDIDuNFe::stIdle);
        throw;
    }
    SetStatus(TStatusDIDuNFe::stIdle);
}

// Códigos de situação, leiautes e schemas

bool TDIDuNFe::CstatConfirmada(int AValue)
{
    return AValue == 100 || AValue == 150;
}

bool TDIDuNFe::CstatProcessado(int AValue)
{
    return AValue == 100 || AValue == 150;
}

bool TDIDuNFe::CstatCancelada(int AValue)
{
    // Four codes count as cancelled, among them 135 and 155, which EventoRegistrado also accepts
    // as a registered event.
    return AValue == 101 || AValue == 135 || AValue == 151 || AValue == 155;
}

bool TDIDuNFe::EhAutorizacao(TpcnVersaoDF AVersao, TpcnModeloDF AModelo, int AUFCodigo)
{
    // Versions below ve310 never count as authorisation. From ve310 on the answer is true, except
    // for NFC-e at exactly ve310 in UF code 13.
    if (AVersao < TpcnVersaoDF::ve310)
        return false;
    if (AModelo == TpcnModeloDF::moNFCe && AVersao == TpcnVersaoDF::ve310)
        return AUFCodigo != 13;
    return true;
}

TSchemaNFe TDIDuNFe::IdentificaSchema(const QByteArray& AXML)
{
    // Markers are tested in this order, so an XML containing infNFe is classed as a note even if
    // it also carries another marker. No marker at all also gives schNfe.
    if (AXML.contains("<infNFe"))
        return TSchemaNFe::schNfe;
    if (AXML.contains("<infCanc"))
        return TSchemaNFe::schcancNFe;
    if (AXML.contains("<infInut"))
        return TSchemaNFe::schInutNFe;
    if (AXML.contains("<infEvento")) {
        const qsizetype Inicio = AXML.indexOf("<tpEvento>");
        const qsizetype Fim = AXML.indexOf("</tpEvento>");
        QByteArray Evento;
        if (Inicio >= 0 && Fim > Inicio)
            Evento = AXML.mid(Inicio + 10, Fim - Inicio - 10).trimmed();
        if (Evento == "110111")
            return TSchemaNFe::schEnvEventoCancNFe;
        if (Evento == "210200" || Evento == "210210" || Evento == "210220" || Evento == "210240")
            return TSchemaNFe::schEnvConfRecebto;
        if (Evento == "110140")
            return TSchemaNFe::schEnvEPEC;
        // Any other event type, or a missing one, falls back to the CC-e schema.
        return TSchemaNFe::schEnvCCe;
    }
    return TSchemaNFe::schNfe;
}

QString TDIDuNFe::GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico)
{
    // The layout goes to its service name and then to a schema name. An unknown one returns empty
    // without consulting the schema folder.
    const QString NomeSchema = NomeServicoToNomeSchema(TLayOutToStr(ALayOut));
    if (NomeSchema.isEmpty())
        return {};
    double Versao = VersaoServico;
    return LerVersaoSchemaDaPasta(NomeSchema, Versao);
}

QString TDIDuNFe::GerarNomeArqSchemaEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico)
{
    // A service version of 0 yields no file name.
    if (VersaoServico == 0)
        return {};
    QString Pasta = Configuracoes().Arquivos().PathSchemas();
    // A separator is appended only when the configured folder ends with neither "/" nor the native
    // separator.
    if (!Pasta.endsWith(u'/') && !Pasta.endsWith(QDir::separator()))
        Pasta += QDir::separator();
    QString Nome = TSchemaNFeToCodigoEvento(ASchemaEventoNFe);
    if (ASchemaEventoNFe == TSchemaNFe::schEnvEPEC)
        Nome += GetNomeModeloDFe();
    // Version 1 gives "_v1.00.xsd" after the event code. The model prefix is inserted before the
    // version for EPEC only.
    return Pasta + Nome + QStringLiteral("_v") + QString::number(VersaoServico, 'f', 2) +
           QStringLiteral(".xsd");
}

namespace {

/// Dígito da chave de contingência: pesos 4, 3, 2, 9, 8, 7, 6, 5 repetidos sobre os 35 primeiros
/// dígitos; 11 menos o resto, 0 quando o resto é 0 ou 1. Menos de 35 dígitos dá 0.
int CalcularDVContingencia(const QString& Texto)
{
    QString Digitos = Texto;
    // Non-digits are removed before the length check, so a formatted key still counts.
    Digitos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (Digitos.size() < 35)
        return 0;
    static const int Pesos[] = {4, 3, 2, 9, 8, 7, 6, 5};
    int Soma = 0;
    // The weights cycle every 8 positions: position 0 gets 4, position 7 gets 5 and position 8
    // gets 4 again.
    for (int I = 0; I < 35; ++I)
        Soma += Digitos.at(I).digitValue() * Pesos[I % 8];
    const int Resto = Soma % 11;
    // A sum of 104 leaves remainder 5 and gives 6; a sum of 100 leaves remainder 1 and gives 0.
    return (Resto == 0 || Resto == 1) ? 0 : 11 - Resto;
}

} // namespace

QString TDIDuNFe::GerarChaveContingencia(const TNFe& FNFe)
{
    // A foreign destination (UF "EX") uses "99" as the state part and fourteen zeros for the
    // document number.
    const bool Exterior = FNFe.Dest.EnderDest.UF == QLatin1String("EX");
    QString Chave;
    // For outgoing notes the state part is the first two digits of the destination's municipality
    // code, otherwise of the emitter's. For example, 1234567 gives "12", and a code of 0 is padded
    // to "00".
    if (Exterior)
        Chave = QStringLiteral("99");
    else if (FNFe.Ide.tpNF == TpcnTipoNFe::tnSaida)
        Chave = QString::number(FNFe.Dest.EnderDest.cMun).left(2);
    else
        Chave = QString::number(FNFe.Emit.EnderEmit.cMun).left(2);
    Chave = Chave.rightJustified(2, u'0');

    // Only the four listed emission types write their own code here; every other type writes "0".
    switch (FNFe.Ide.tpEmis) {
    case TpcnTipoEmissao::teContingencia:
    case TpcnTipoEmissao::teFSDA:
    case TpcnTipoEmissao::teSVCAN:
    case TpcnTipoEmissao::teSVCRS:
        Chave += TpcnTipoEmissaoToStr(FNFe.Ide.tpEmis);
        break;
    default:
        Chave += u'0';
    }

    // The destination CNPJ/CPF keeps only its digits, left-padded with zeros to 14.
    Chave += Exterior ? QStringLiteral("00000000000000")
                      : QString(FNFe.Dest.CNPJCPF)
                            .remove(QRegularExpression(QStringLiteral("[^0-9]")))
                            .rightJustified(14, u'0');
    // The total is rounded half-to-even at two decimals, and its raw value divided by 100 is
    // written as a 14-digit zero-padded number.
    const qint64 Centavos = ArredondarMeioPar(FNFe.Total.ICMSTot.vNF, 2).Raw() / 100;
    Chave += QString::number(Centavos).rightJustified(14, u'0');
    // Each of the ICMS and ST flags is 1 when the amount differs from a default Currency and 2
    // when it equals it.
    Chave += FNFe.Total.ICMSTot.vICMS != Currency() ? u'1' : u'2';
    Chave += FNFe.Total.ICMSTot.vST != Currency() ? u'1' : u'2';
    // The last data field is the issue day in two digits. When the emission code is one character,
    // the key then has the 35 digits the check digit needs, and 36 once it is appended.
    Chave += QString::number(FNFe.Ide.dEmi.date().day()).rightJustified(2, u'0');
    Chave += QString::number(CalcularDVContingencia(Chave));
    return Chave;
}

// Tabela de serviços

void TDIDuNFe::LerServicoDeParams(TLayOut LayOutServico, double& Versao, QString& URL,
                                  QString& Servico, QString& SoapAction)
{
    // SVC-AN and SVC-RS contingency read their own sections, while any other form of emission
    // reads the section of the configured UF.
    QString Secao;
    switch (Configuracoes().Geral().FormaEmissao()) {
    case TpcnTipoEmissao::teSVCAN:
        Secao = QStringLiteral("SVC-AN");
        break;
    case TpcnTipoEmissao::teSVCRS:
        Secao = QStringLiteral("SVC-RS");
        break;
    default:
        Secao = Configuracoes().WebServices().UF();
    }
    // Versao starts at the configured document version, and the three text outputs are cleared
    // before the base lookup fills them.
    Versao = TpcnVersaoDFToDbl(Configuracoes().Geral().VersaoDF());
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    TDIDuDFe::LerServicoDeParams(GetNomeModeloDFe(), Secao,
                                 Configuracoes().WebServices().Ambiente(),
                                 TLayOutToStr(LayOutServico), Versao, URL, Servico, SoapAction);
}

QString TDIDuNFe::LerVersaoDeParams(TLayOut LayOutServico)
{
    // Unlike LerServicoDeParams, this always reads the section of the configured UF, even in SVC
    // contingency. The version is returned with two decimals, so 4 becomes "4.00".
    const double Versao = TDIDuDFe::LerVersaoDeParams(
        GetNomeModeloDFe(), Configuracoes().WebServices().UF(),
        Configuracoes().WebServices().Ambiente(), TLayOutToStr(LayOutServico),
        TpcnVersaoDFToDbl(Configuracoes().Geral().VersaoDF()));
    return QString::number(Versao, 'f', 2);
}
