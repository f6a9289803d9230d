// Lote de eventos da NF-e: a mensagem envEvento, e os eventos lidos de XML e de texto INI.
#include "fiscal/services/eventos/TEventoNFe.h"

#include "fiscal/foundation/ConstantesNFe.h"
#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/foundation/TDIDuXmlNode.h"
#include "fiscal/foundation/TRetEventoNFe.h"

#include "platform/util/FusoHorario.h"
#include "platform/util/TIniFile.h"
#include "platform/util/TextoUtil.h"

#include <QFileInfo>

namespace {

using T = TDIDuTipoCampo;
using enum TpcnTpEvento;
using TNo = std::unique_ptr<TDIDuXmlNode>;

// Prefix of the alert text that AlertaOcorrencias raises; the limit number is appended to it.
const QString MaximoOcorrencias =
    QStringLiteral("Número de ocorrências maior que o máximo permitido - Máximo ");

// Fixed xCondUso text, written only for an ator interessado event whose tpAutorizacao is
// taPermite.
const QString TextoAtorInteressado = QStringLiteral(
    "O emitente ou destinatário da NF-e, declara que permite o transportador declarado no campo "
    "CNPJ/CPF deste evento a autorizar os transportadores subcontratados ou redespachados a "
    "terem acesso ao download da NF-e");

/// Data e hora com o deslocamento da UF; o fuso é o da UF (ou o texto fixo configurado), nunca
/// o do computador. Data nula dá texto vazio.
QString ComFuso(const QDateTime& DataHora, const QString& UF)
{
    // Invalid dates, and any date in year 1900 or earlier, count as unset and produce an empty
    // field.
    if (!DataHora.isValid() || DataHora.date().year() <= 1900)
        return {};
    // The configuration is a local copy, so switching system mode to tzPCN affects only this call
    // and not the shared configuration.
    TTimeZoneConf Configuracao = TimeZoneConf();
    if (Configuracao.ModoDeteccao() == TTimeZoneModoDeteccao::tzSistema)
        Configuracao.SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    return DataHoraComFuso(DataHora, UF, Configuracao);
}

/// A UF de um código de órgão (90 e 91, o ambiente nacional, dão "DF").
QString UFDoOrgao(int cOrgao)
{
    // The result picks the zone that ComFuso uses for dhEvento and for the author-dated fields.
    return cOrgao == 90 || cOrgao == 91 ? QStringLiteral("DF") : CodigoUFToSiglaUF(cOrgao);
}

bool EhManifestacao(TpcnTpEvento Tipo)
{
    // Used by GerarInfEvento to keep the 14-digit author for these four types even in the 910 to
    // 969 series.
    return Tipo == teManifDestConfirmacao || Tipo == teManifDestCiencia ||
           Tipo == teManifDestDesconhecimento || Tipo == teManifDestOperNaoRealizada;
}

} // namespace

std::unique_ptr<TDIDuXmlWriterOptions> TEventoNFe::CriarOpcoes()
{
    // Default writer options, with nothing changed.
    return std::make_unique<TDIDuXmlWriterOptions>();
}

void TEventoNFe::SetEvento(const TInfEventoCollection& Valor)
{
    // The current events are dropped before copying, so the result holds exactly the items of
    // Valor, in order.
    FEvento.Clear();
    for (const TInfEventoCollectionItem& Origem : Valor) {
        TInfEventoCollectionItem& Item = FEvento.New();
        Item.InfEvento.Assign(Origem.InfEvento);
        Item.signature.Assign(Origem.signature);
        Item.RetInfEvento.Assign(Origem.RetInfEvento);
        // NomeArquivo is copied explicitly after Assign on the return data.
        Item.RetInfEvento.NomeArquivo = Origem.RetInfEvento.NomeArquivo;
        Item.XML = Origem.XML;
    }
}

void TEventoNFe::AlertaOcorrencias(const QString& TAG, int Maximo)
{
    AdicionarAlerta(QStringLiteral("#1"), TAG, {}, MaximoOcorrencias + QString::number(Maximo));
}

bool TEventoNFe::GerarXml()
{
    // Alerts and the document are reset first, so each call reflects only the events present now.
    ListaDeAlertas().clear();
    Document().Clear();
    TNo Raiz = CriarElemento(QStringLiteral("envEvento"), NamespaceNFe);
    Raiz->SetAttribute(QStringLiteral("versao"), Versao);
    // idLote is written as an integer of 1 to 15 digits, with exactly one occurrence.
    Raiz->AppendChild(AdicionarCampo(T::tcInt64, QStringLiteral("#1"), QStringLiteral("idLote"), 1,
                                     15, 1, idLote, QStringLiteral("Numero do Lote")));
    for (TInfEventoCollectionItem& Item : FEvento)
        Raiz->AppendChild(GerarEvento(Item));
    // More than 20 events are all generated; the excess is only recorded as an alert.
    if (FEvento.Count() > 20)
        AlertaOcorrencias(QStringLiteral("evento"), 20);
    Document().SetRoot(std::move(Raiz));
    QByteArray Xml = Document().Xml();
    // Carriage returns and line feeds are removed before the text is kept in FXmlEnvio, so the
    // message is a single line.
    Xml.replace("\r", "");
    Xml.replace("\n", "");
    FXmlEnvio = Xml;
    // Returns true even when alerts were raised, so callers must check ListaDeAlertas for
    // problems.
    return true;
}

TNo TEventoNFe::GerarEvento(TInfEventoCollectionItem& Item)
{
    TInfEvento& E = Item.InfEvento;
    // The Id is 'ID' plus the event type, the key digits and a two-digit sequence: 2 + 6 + 44 + 2
    // = 54 characters, where sequence 3 becomes '03'.
    E.id = QStringLiteral("ID") + E.TipoEvento() + SomenteDigitos(E.chNFe) +
           QString::number(E.nSeqEvento).rightJustified(2, u'0');
    // A shorter Id, for example from a key with fewer than 44 digits, raises an alert, and
    // generation still continues.
    if (E.id.size() < 54)
        AdicionarAlerta(QStringLiteral("HP07"), QStringLiteral("ID"), {},
                        QStringLiteral("ID de Evento inválido"));
    TNo Evento = CriarElemento(QStringLiteral("evento"), NamespaceNFe);
    Evento->SetAttribute(QStringLiteral("versao"), Versao);
    Evento->AppendChild(GerarInfEvento(E));
    // The signature element is added only when a URI is set; an unsigned event goes out without
    // it.
    if (!Item.signature.URI().isEmpty())
        Evento->AppendChild(GerarSignature(Item.signature));
    return Evento;
}

TNo TEventoNFe::GerarInfEvento(TInfEvento& E)
{
    TNo Inf = CriarElemento(QStringLiteral("infEvento"));
    Inf->SetAttribute(QStringLiteral("Id"), E.id);
    Inf->AppendChild(AdicionarCampo(T::tcInt, QStringLiteral("HP08"), QStringLiteral("cOrgao"), 1,
                                    2, 1, E.cOrgao()));
    Inf->AppendChild(AdicionarCampo(T::tcStr, QStringLiteral("HP09"), QStringLiteral("tpAmb"), 1, 1,
                                    1, TpcnTipoAmbienteToStr(E.tpAmb),
                                    QStringLiteral("Identificação do Ambiente")));

    // O autor: o documento do evento ou o emitente da chave; nas séries 910 a 969 (emitente
    // pessoa física) o CPF são os últimos 11 dígitos, salvo nas manifestações do destinatário.
    QString Autor = SomenteDigitos(E.CNPJ());
    if (Autor.isEmpty())
        Autor = SomenteDigitos(E.chNFe).mid(6, 14);
    // Example: author '00012345678901' under series 920 on a cancellation becomes '12345678901'
    // through mid(3), and is then written as CPF below.
    const int Serie = ExtrairSerieChave(SomenteDigitos(E.chNFe));
    if (Autor.size() == 14 && Serie >= 910 && Serie <= 969 && !EhManifestacao(E.tpEvento))
        Autor = Autor.mid(3);
    // Any length other than 14, empty included, is written as CPF, and CPFValido then raises the
    // alert.
    if (Autor.size() == 14) {
        Inf->AppendChild(AdicionarCampo(T::tcStr, QStringLiteral("HP10"), QStringLiteral("CNPJ"),
                                        14, 14, 1, Autor, QStringLiteral("CNPJ(MF)")));
        if (!CNPJValido(Autor))
            AdicionarAlerta(QStringLiteral("HP10"), QStringLiteral("CNPJ"),
                            QStringLiteral("CNPJ(MF)"), QStringLiteral("Conteúdo inválido"));
    } else {
        Inf->AppendChild(AdicionarCampo(T::tcStr, QStringLiteral("HP11"), QStringLiteral("CPF"), 11,
                                        11, 1, Autor, QStringLiteral("CPF")));
        if (!CPFValido(Autor))
            AdicionarAlerta(QStringLiteral("HP11"), QStringLiteral("CPF"), QStringLiteral("CPF"),
                            QStringLiteral("Conteúdo inválido"));
    }
    Inf->AppendChild(AdicionarCampo(T::tcStr, QStringLiteral("HP12"), QStringLiteral("chNFe"), 44,
                                    44, 1, E.chNFe, QStringLiteral("Chave do DFe")));
    // An invalid key raises an alert, but the field has already been written with the value as
    // given.
    if (!ValidarChaveAcesso(E.chNFe))
        AdicionarAlerta(QStringLiteral("HP12"), QStringLiteral("chNFe"), {},
                        QStringLiteral("Chave de NF-e inválida"));
    // dhEvento uses the zone of the organ's UF, so organ 91 is formatted with the DF offset.
    Inf->AppendChild(AdicionarCampo(T::tcStr, QStringLiteral("HP13"), QStringLiteral("dhEvento"), 1,
                                    50, 1, ComFuso(E.dhEvento, UFDoOrgao(E.cOrgao()))));
    Inf->AppendChild(AdicionarCampo(T::tcInt, QStringLiteral("HP14"), QStringLiteral("tpEvento"), 6,
                                    6, 1, E.TipoEvento().toInt()));
    Inf->AppendChild(AdicionarCampo(T::tcInt, QStringLiteral("HP15"), QStringLiteral("nSeqEvento"),
                                    1, 2, 1, E.nSeqEvento));
    Inf->AppendChild(AdicionarCampo(T::tcStr, QStringLiteral("HP16"), QStringLiteral("verEvento"),
                                    1, 4, 1, Versao));
    // Only these types get a detEvento. Any other type produces infEvento without one, and
    // GerarDetEvento is not called.
    switch (E.tpEvento) {
    case teCCe:
    case teCancelamento:
    case teCancSubst:
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada:
    case teEPECNFe:
    case tePedProrrog1:
    case tePedProrrog2:
    case teCanPedProrrog1:
    case teCanPedProrrog2:
    case teComprEntregaNFe:
    case teCancComprEntregaNFe:
    case teAtorInteressadoNFe:
    case teInsucessoEntregaNFe:
    case teCancInsucessoEntregaNFe:
    case teConcFinanceira:
    case teCancConcFinanceira: {
        TDIDuXmlNode* Det = Inf->AddChild(QStringLiteral("detEvento"));
        Det->SetAttribute(QStringLiteral("versao"), Versao);
        GerarDetEvento(*Det, E);
        break;
    }
    default:
        break;
    }
    return Inf;
}

void TEventoNFe::GerarDetEvento(TDIDuXmlNode& Det, const TInfEvento& E)
{
    const TDetEvento& D = E.detEvento;
    const auto Campo = [&](T Tipo, const char* ID, const char* TAG, int Min, int Max, int Oc,
                           const QVariant& Valor, const QString& Descricao = {}) {
        Det.AppendChild(AdicionarCampo(Tipo, QLatin1String(ID), QLatin1String(TAG), qint16(Min),
                                       qint16(Max), qint16(Oc), Valor, Descricao));
    };
    // The change is made on the shared writer options, which every later event in the same lot
    // also uses.
    if (E.tpEvento == teAtorInteressadoNFe || E.tpEvento == teCancConcFinanceira)
        Opcoes().SetRetirarAcentos(false);
    // The two conciliation types use P-prefixed field ids, starting with descEvento.
    const bool ECONF = E.tpEvento == teConcFinanceira || E.tpEvento == teCancConcFinanceira;
    Campo(T::tcStr, ECONF ? "P19" : "HP19", "descEvento", 4, 60, 1, E.DescEvento());
    const QString UFAutor = UFDoOrgao(D.cOrgaoAutor);

    switch (E.tpEvento) {
    case teCCe:
        Campo(T::tcStr, "HP20", "xCorrecao", 15, 1000, 1, D.xCorrecao);
        // Evento preenchido direto (sem passar pelo acessor) leva as condições fixas: vazio
        // seria recusado pelo schema.
        Campo(T::tcStr, "HP20a", "xCondUso", 1, 5000, 1,
              D.xCondUso().isEmpty() ? CondicaoUsoCCe : D.xCondUso());
        break;
    case teCancelamento:
        Campo(T::tcStr, "HP20", "nProt", 15, 15, 1, D.nProt);
        Campo(T::tcStr, "HP21", "xJust", 15, 255, 1, D.xJust);
        break;
    case teCancSubst:
        Campo(T::tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, D.cOrgaoAutor);
        // tpAutor is written as the fixed value '1' for this type, whatever D.tpAutor holds.
        Campo(T::tcStr, "HP21", "tpAutor", 1, 1, 1, QStringLiteral("1"));
        Campo(T::tcStr, "HP22", "verAplic", 1, 20, 1, D.verAplic);
        Campo(T::tcStr, "HP23", "nProt", 15, 15, 1, D.nProt);
        Campo(T::tcStr, "HP24", "xJust", 15, 255, 1, D.xJust);
        Campo(T::tcStr, "HP25", "chNFeRef", 44, 44, 1, D.chNFeRef, QStringLiteral("Chave do DFe"));
        if (!ValidarChaveAcesso(D.chNFeRef))
            AdicionarAlerta(QStringLiteral("HP31"), QStringLiteral("chNFeRef"), {},
                            QStringLiteral("Chave de NF-e Refenciada inválida"));
        break;
    case teManifDestDesconhecimento:
        Campo(T::tcStr, "HP20", "xJust", 15, 255, 0, D.xJust);
        break;
    case teManifDestOperNaoRealizada:
        Campo(T::tcStr, "HP20", "xJust", 15, 255, 1, D.xJust);
        break;
    case teEPECNFe:
        Campo(T::tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, D.cOrgaoAutor);
        Campo(T::tcStr, "HP21", "tpAutor", 1, 1, 1, QStringLiteral("1"));
        Campo(T::tcStr, "HP22", "verAplic", 1, 20, 1, D.verAplic);
        // The author-dated fields use the UF of cOrgaoAutor for the zone, not the UF of the
        // event's organ.
        Campo(T::tcStr, "HP23", "dhEmi", 1, 50, 1, ComFuso(D.dhEmi, UFAutor));
        Campo(T::tcStr, "HP24", "tpNF", 1, 1, 1, TpcnTipoNFeToStr(D.tpNF));
        Campo(T::tcStr, "HP25", "IE", 2, 14, 1, D.IE);
        // GerarEPEC writes the destination and value fields after the common EPEC fields.
        GerarEPEC(Det, E);
        break;
    case tePedProrrog1:
    case tePedProrrog2:
        Campo(T::tcStr, "HP20", "nProt", 15, 15, 1, D.nProt);
        // numItem goes out as an attribute of itemPedido, with qtdeItem as its child element.
        for (const TitemPedidoCollectionItem& Item : D.itemPedido()) {
            TDIDuXmlNode* No = Det.AddChild(QStringLiteral("itemPedido"));
            No->SetAttribute(QStringLiteral("numItem"), QString::number(Item.numItem));
            No->AppendChild(AdicionarCampo(T::tcDe2, QStringLiteral("HP22"),
                                           QStringLiteral("qtdeItem"), 1, 15, 1, Item.qtdeItem));
        }
        // More than 990 items are all written; only an alert records the excess.
        if (D.itemPedido().Count() > 990)
            AlertaOcorrencias(QStringLiteral("itemPedido"), 990);
        break;
    case teCanPedProrrog1:
    case teCanPedProrrog2:
        Campo(T::tcStr, "HP20", "idPedidoCancelado", 54, 54, 1, D.idPedidoCancelado);
        Campo(T::tcStr, "HP21", "nProt", 15, 15, 1, D.nProt);
        break;
    case teComprEntregaNFe:
        Campo(T::tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, D.cOrgaoAutor);
        Campo(T::tcStr, "HP21", "tpAutor", 1, 1, 1, QStringLiteral("1"));
        Campo(T::tcStr, "HP22", "verAplic", 1, 20, 1, D.verAplic);
        Campo(T::tcStr, "HP23", "dhEntrega", 25, 25, 1, ComFuso(D.dhEntrega, UFAutor),
              QStringLiteral("Data de emissão"));
        Campo(T::tcStr, "HP24", "nDoc", 2, 20, 1, D.nDoc);
        Campo(T::tcStr, "HP25", "xNome", 2, 60, 1, D.xNome);
        Campo(T::tcDe6, "HP26", "latGPS", 1, 10, 0, D.latGPS);
        Campo(T::tcDe6, "HP27", "longGPS", 1, 11, 0, D.longGPS);
        Campo(T::tcStr, "HP28", "hashComprovante", 28, 28, 1, D.hashComprovante);
        Campo(T::tcStr, "HP29", "dhHashComprovante", 25, 25, 1,
              ComFuso(D.dhHashComprovante, UFAutor), QStringLiteral("Data de emissão"));
        break;
    case teCancComprEntregaNFe:
        Campo(T::tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, D.cOrgaoAutor);
        Campo(T::tcStr, "HP21", "tpAutor", 1, 1, 1, QStringLiteral("1"));
        Campo(T::tcStr, "HP22", "verAplic", 1, 20, 1, D.verAplic);
        Campo(T::tcStr, "HP23", "nProtEvento", 15, 15, 1, D.nProtEvento);
        break;
    case teAtorInteressadoNFe:
        Campo(T::tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, D.cOrgaoAutor);
        Campo(T::tcStr, "HP21", "tpAutor", 1, 1, 1, TpcnTipoAutorToStr(D.tpAutor));
        Campo(T::tcStr, "HP22", "verAplic", 1, 20, 1, D.verAplic);
        // Each authorized party gets its own autXML element, holding a CNPJ or CPF through
        // AdicionarCampoCNPJCPF.
        for (const EventoNFe::TautXMLCollectionItem& Item : D.autXML()) {
            TDIDuXmlNode* No = Det.AddChild(QStringLiteral("autXML"));
            No->AppendChild(AdicionarCampoCNPJCPF(QStringLiteral("HP24"), QStringLiteral("HP25"),
                                                  Item.CNPJCPF));
        }
        // More than one authorized party is written in full and flagged with an alert;
        // LerXMLFromString keeps only the first.
        if (D.autXML().Count() > 1)
            AlertaOcorrencias(QStringLiteral("autXML"), 1);
        Campo(T::tcStr, "HP27", "tpAutorizacao", 1, 1, 0, TAutorizacaoToStr(D.tpAutorizacao));
        // xCondUso appears only when permission is granted, with the fixed text in
        // TextoAtorInteressado.
        if (D.tpAutorizacao == TAutorizacao::taPermite)
            Campo(T::tcStr, "HP28", "xCondUso", 1, 255, 1, TextoAtorInteressado);
        break;
    case teInsucessoEntregaNFe:
        Campo(T::tcInt, "P20", "cOrgaoAutor", 1, 2, 1, D.cOrgaoAutor);
        Campo(T::tcStr, "P21", "verAplic", 1, 20, 1, D.verAplic);
        // Failed-delivery dates use D.UF for the zone, not the author's organ.
        Campo(T::tcStr, "P30", "dhTentativaEntrega", 1, 50, 1, ComFuso(D.dhTentativaEntrega, D.UF));
        Campo(T::tcInt, "P31", "nTentativa", 3, 3, 0, D.nTentativa);
        Campo(T::tcStr, "P32", "tpMotivo", 1, 1, 1, TtpMotivoToStr(D.tpMotivo));
        // xJustMotivo is written only when the reason is tmOutro.
        if (D.tpMotivo == TtpMotivo::tmOutro)
            Campo(T::tcStr, "P33", "xJustMotivo", 25, 250, 0, D.xJustMotivo);
        Campo(T::tcDe6, "P34", "latGPS", 1, 10, 0, D.latGPS);
        Campo(T::tcDe6, "P35", "longGPS", 1, 11, 0, D.longGPS);
        Campo(T::tcStr, "P36", "hashTentativaEntrega", 20, 20, 1, D.hashTentativaEntrega);
        Campo(T::tcStr, "P37", "dhHashTentativaEntrega", 25, 25, 0,
              ComFuso(D.dhHashTentativaEntrega, D.UF));
        break;
    case teCancInsucessoEntregaNFe:
        Campo(T::tcInt, "P20", "cOrgaoAutor", 1, 2, 1, D.cOrgaoAutor);
        Campo(T::tcStr, "P21", "verAplic", 1, 20, 1, D.verAplic);
        Campo(T::tcStr, "HP23", "nProtEvento", 15, 15, 1, D.nProtEvento);
        break;
    case teConcFinanceira:
        Campo(T::tcStr, "P20", "verAplic", 1, 20, 1, D.verAplic);
        // Each payment is written by GerarDetPag as its own detPag element, in collection order.
        for (const TdetPagCollectionItem& Pag : D.detPag())
            GerarDetPag(Det, Pag);
        if (D.detPag().Count() > 100)
            AlertaOcorrencias(QStringLiteral("detPag"), 100);
        break;
    case teCancConcFinanceira:
        Campo(T::tcStr, "P22", "verAplic", 1, 20, 1, D.verAplic);
        Campo(T::tcStr, "P23", "nProtEvento", 15, 15, 1, D.nProtEvento);
        break;
    default:
        break;
    }
}

void TEventoNFe::GerarEPEC(TDIDuXmlNode& Det, const TInfEvento& E)
{
    const TDetEvento& D = E.detEvento;
    const TDestinatario& Dest = D.dest;
    // The model is the two digits at offset 20 of the key digits. Model '55' gets a full dest
    // block with IE and vST. Other models get an optional dest, with the values placed directly
    // under detEvento.
    const QString Modelo = SomenteDigitos(E.chNFe).mid(20, 2);
    const auto Identificacao = [&](TDIDuXmlNode& No) {
        // A foreign id, or UF 'EX', writes idEstrangeiro and skips CNPJ/CPF entirely, even when
        // idEstrangeiro is empty.
        if (!Dest.idEstrangeiro.isEmpty() || Dest.UF == QLatin1String("EX")) {
            No.AppendChild(AdicionarCampo(T::tcStr, QStringLiteral("HP30"),
                                          QStringLiteral("idEstrangeiro"), 5, 20, 1,
                                          Dest.idEstrangeiro));
            return;
        }
        const QString Documento = SomenteDigitos(Dest.CNPJCPF);
        // Exactly 14 digits means CNPJ. Any other count, empty included, goes out as CPF with an
        // 11-digit field.
        const bool EhCNPJ = Documento.size() == 14;
        No.AppendChild(AdicionarCampo(T::tcStr,
                                      EhCNPJ ? QStringLiteral("HP28") : QStringLiteral("HP29"),
                                      EhCNPJ ? QStringLiteral("CNPJ") : QStringLiteral("CPF"),
                                      EhCNPJ ? 14 : 11, EhCNPJ ? 14 : 11, 1, Documento,
                                      EhCNPJ ? QStringLiteral("CNPJ(MF)") : QStringLiteral("CPF")));
        if (EhCNPJ ? !CNPJValido(Documento) : !CPFValido(Documento))
            AdicionarAlerta(EhCNPJ ? QStringLiteral("HP28") : QStringLiteral("HP29"),
                            EhCNPJ ? QStringLiteral("CNPJ") : QStringLiteral("CPF"),
                            EhCNPJ ? QStringLiteral("CNPJ(MF)") : QStringLiteral("CPF"),
                            QStringLiteral("Conteúdo inválido"));
    };
    const auto Valor = [&](TDIDuXmlNode& No, const char* ID, const char* TAG, double V,
                           const char* Descricao) {
        No.AppendChild(AdicionarCampo(T::tcDe2, QLatin1String(ID), QLatin1String(TAG), 1, 15, 1, V,
                                      QString::fromUtf8(Descricao)));
    };
    if (Modelo == QLatin1String("55")) {
        TDIDuXmlNode* No = Det.AddChild(QStringLiteral("dest"));
        No->AppendChild(AdicionarCampo(T::tcStr, QStringLiteral("HP27"), QStringLiteral("UF"), 2, 2,
                                       1, Dest.UF));
        Identificacao(*No);
        No->AppendChild(AdicionarCampo(T::tcStr, QStringLiteral("HP31"), QStringLiteral("IE"), 2,
                                       14, 0, Dest.IE));
        Valor(*No, "HP32", "vNF", D.vNF, "Valor Total do DF-e");
        Valor(*No, "HP33", "vICMS", D.vICMS, "Valor do ICMS");
        Valor(*No, "HP34", "vST", D.vST, "Valor TOTAL Icms substituição Tributária");
        return;
    }
    // For other models dest is written only when the UF and some identification, CNPJ/CPF or
    // foreign id, are both present.
    if (!Dest.UF.isEmpty() && (!Dest.CNPJCPF.isEmpty() || !Dest.idEstrangeiro.isEmpty())) {
        TDIDuXmlNode* No = Det.AddChild(QStringLiteral("dest"));
        No->AppendChild(AdicionarCampo(T::tcStr, QStringLiteral("HP27"), QStringLiteral("UF"), 2, 2,
                                       1, Dest.UF));
        Identificacao(*No);
    }
    // Here vNF and vICMS sit directly under detEvento, and no vST is written.
    Valor(Det, "HP32", "vNF", D.vNF, "Valor Total do DF-e");
    Valor(Det, "HP33", "vICMS", D.vICMS, "Valor do ICMS");
}

void TEventoNFe::GerarDetPag(TDIDuXmlNode& Det, const TdetPagCollectionItem& Pag)
{
    TDIDuXmlNode* No = Det.AddChild(QStringLiteral("detPag"));
    const auto Campo = [&](T Tipo, const char* ID, const char* TAG, int Min, int Max, int Oc,
                           const QVariant& Valor, const char* Descricao) {
        No->AppendChild(AdicionarCampo(Tipo, QLatin1String(ID), QLatin1String(TAG), qint16(Min),
                                       qint16(Max), qint16(Oc), Valor,
                                       QString::fromUtf8(Descricao)));
    };
    // ipNenhum becomes an empty string, so the optional field carries no value.
    Campo(T::tcStr, "P22", "indPag", 1, 1, 0,
          Pag.indPag == TpcnIndicadorPagamento::ipNenhum ? QString()
                                                         : TpcnIndicadorPagamentoToStr(Pag.indPag),
          "Indicador da forma de pagamento");
    Campo(T::tcStr, "P23", "tPag", 2, 2, 1, TpcnFormaPagamentoToStr(Pag.tPag),
          "Forma de Pagamento");
    Campo(T::tcStr, "P24", "xPag", 2, 60, 0, Pag.xPag, "Descrição da forma de Pagamento");
    Campo(T::tcDe2, "P25", "vPag", 1, 15, 1, Pag.vPag, "Valor do Pagamento");
    Campo(T::tcDat, "P26", "dPag", 10, 10, 1, Pag.dPag,
          "Data de pagamento do Documento de Arrecadação");
    // Setting either CNPJPag or UFPag writes the whole group, so both become required in it.
    if (!Pag.CNPJPag.isEmpty() || !Pag.UFPag.isEmpty()) {
        Campo(T::tcStr, "P28", "CNPJPag", 14, 14, 1, Pag.CNPJPag, "CNPJ Transacional do Pagamento");
        Campo(T::tcStr, "P29", "UFPag", 2, 2, 1, Pag.UFPag,
              "UF do CNPJ do estabelecimento onde o pagamento foi "
              "processado/transacionado/recebido");
        Campo(T::tcStr, "P30", "CNPJIF", 14, 14, 0, Pag.CNPJIF,
              "CNPJ da instituição financeira, de pagamento, adquirente ou subadquirente.");
        Campo(T::tcStr, "P31", "tBand", 2, 2, 0, TpcnBandeiraCartaoToStr(Pag.tBand),
              "Bandeira da Operadora de Cartão");
        Campo(T::tcStr, "P32", "cAut", 1, 128, 0, Pag.cAut, "Número da Autorização");
    }
    // Setting either CNPJReceb or UFReceb writes both fields of the group.
    if (!Pag.CNPJReceb.isEmpty() || !Pag.UFReceb.isEmpty()) {
        Campo(T::tcStr, "P28", "CNPJReceb", 14, 14, 1, Pag.CNPJReceb,
              "CNPJ do beneficiário do pagamento");
        Campo(T::tcStr, "P29", "UFReceb", 2, 2, 1, Pag.UFReceb,
              "UF do CNPJ do estabelecimento beneficiário do pagamento.");
    }
}

QString TEventoNFe::ObterNomeArquivo(TpcnTpEvento tpEvento) const
{
    const QString Lote = QString::number(idLote);
    // Names based on the key use the first event's key, which is empty when there are no events.
    const QString Chave = FEvento.Count() > 0 ? FEvento.Items(0).InfEvento.chNFe : QString();
    switch (tpEvento) {
    case teCCe:
        return Lote + QStringLiteral("-cce.xml");
    case teCancelamento:
    case teCancSubst:
        return Lote + QStringLiteral("-can-eve.xml");
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada:
        return Lote + QStringLiteral("-man-des.xml");
    case teEPECNFe:
        return Chave + QStringLiteral("-ped-epec.xml");
    case tePedProrrog1:
    case tePedProrrog2:
        return Chave + QStringLiteral("-ped-prorr.xml");
    case teCanPedProrrog1:
    case teCanPedProrrog2:
        return Chave + QStringLiteral("-can-prorr.xml");
    case teComprEntregaNFe:
        return Chave + QStringLiteral("-comp-entr.xml");
    case teCancComprEntregaNFe:
        return Chave + QStringLiteral("-can-entr.xml");
    case teAtorInteressadoNFe:
        return Chave + QStringLiteral("-ator-inter.xml");
    // Types without a mapping here, such as failed delivery or conciliation, throw EventoException
    // instead of returning a name.
    default:
        throw EventoException(QStringLiteral("Obter nome do arquivo de Evento não Implementado!"));
    }
}

bool TEventoNFe::LerXML(const QString& CaminhoArquivo)
{
    // The file's bytes are read as they are and handed to LerXMLFromString, which appends one
    // event.
    return LerXMLFromString(CarregarArquivoTexto(CaminhoArquivo));
}

bool TEventoNFe::LerXMLFromString(const QByteArray& AXML)
{
    TRetEventoNFe Leitor;
    Leitor.SetXmlRetorno(AXML);
    // The parse result is kept, but the item is appended either way, so a failed read still adds
    // an item holding the raw XML.
    const bool Resultado = Leitor.LerXml();
    TInfEventoCollectionItem& Item = FEvento.New();
    Item.XML = AXML;
    TInfEvento& Lido = Leitor.InfEvento();
    Item.InfEvento.Assign(Lido);
    // O órgão pelo acessor: zero lido toma a UF da chave.
    Item.InfEvento.SetcOrgao(Lido.cOrgao());
    // Do ator interessado só o primeiro autorizado.
    while (Item.InfEvento.detEvento.autXML().Count() > 1) {
        auto Primeiro = std::make_unique<EventoNFe::TautXMLCollection>();
        Primeiro->New().Assign(Item.InfEvento.detEvento.autXML().Items(0));
        Item.InfEvento.detEvento.SetautXML(std::move(Primeiro));
    }
    Item.signature.Assign(Leitor.signature());
    // Only the first return entry is copied; any others in the read result are dropped.
    if (Leitor.retEvento().Count() > 0)
        Item.RetInfEvento.Assign(Leitor.retEvento().Items(0).RetInfEvento);
    return Resultado;
}

namespace {

/// O INI do texto (que tem "[", "]" e "=") ou do arquivo com esse nome.
TIniFile CarregarIni(const QString& AIniString)
{
    // Text containing '[', ']' and '=' is treated as INI content. Anything else must be a
    // single-line path to an existing file.
    if (AIniString.contains(u'[') && AIniString.contains(u']') && AIniString.contains(u'='))
        return TIniFile::DoTexto(AIniString);
    // An empty or multi-line string that was not taken as INI content cannot be a path, so it
    // raises EventoException.
    if (AIniString.trimmed().isEmpty() || AIniString.contains(u'\n'))
        throw EventoException(QStringLiteral("String INI informada não é válida."));
    if (!QFileInfo::exists(AIniString))
        throw EventoException(QStringLiteral("Arquivo: %1 não encontrado.").arg(AIniString));
    return TIniFile(AIniString);
}

/// Data e hora no formato do sistema ("dd/mm/yyyy hh:nn:ss", ou só a data); vazio, "0" ou
/// texto que não é data dão data nula.
QDateTime DataHoraIni(const QString& Texto)
{
    const QString T = Texto.trimmed();
    if (T.isEmpty() || T == QLatin1String("0"))
        return {};
    // Formats are tried from longest to shortest, so date-only text still parses and gets midnight
    // as its time.
    for (const QString& Formato :
         {QStringLiteral("dd/MM/yyyy hh:mm:ss"), QStringLiteral("dd/MM/yyyy hh:mm"),
          QStringLiteral("dd/MM/yyyy")}) {
        const QDateTime Lido = QDateTime::fromString(T, Formato);
        if (Lido.isValid())
            return Lido;
    }
    return {};
}

bool TemDigito(const QString& Texto)
{
    // Used to end the numbered-section loops when a value has no digit at all, including an empty
    // value.
    return std::any_of(Texto.cbegin(), Texto.cend(), [](QChar C) { return C.isDigit(); });
}

} // namespace

bool TEventoNFe::LerFromIni(const QString& AIniString, bool CCe)
{
    // Existing events are dropped, so the INI replaces the lot instead of adding to it.
    FEvento.Clear();
    const TIniFile Ini = CarregarIni(AIniString);
    bool Ok = false;
    // idLote is read from [EVENTO], then from [CCE], then defaults to '0'. A non-numeric value
    // leaves Ok false and sets idLote to 0.
    idLote = Ini.LerTexto(QStringLiteral("EVENTO"), QStringLiteral("idLote"),
                          Ini.LerTexto(QStringLiteral("CCE"), QStringLiteral("idLote"),
                                       QStringLiteral("0")))
                 .trimmed()
                 .toLongLong(&Ok);
    if (!Ok)
        idLote = 0;

    // Sections EVENTO001, EVENTO002 and so on are read until one has no chNFe (the sentinel 'FIM')
    // or an empty one. A gap in the numbering ends the loop.
    for (int N = 1;; ++N) {
        const QString S = QStringLiteral("EVENTO%1").arg(N, 3, 10, QLatin1Char('0'));
        const QString Chave = Ini.LerTexto(S, QStringLiteral("chNFe"), QStringLiteral("FIM"));
        if (Chave == QLatin1String("FIM") || Chave.isEmpty())
            break;
        const auto Texto = [&](const char* Nome, const QString& Padrao = {}) {
            return Ini.LerTexto(S, QLatin1String(Nome), Padrao);
        };
        const auto Inteiro = [&](const char* Nome, int Padrao) {
            return Ini.LerInteiro(S, QLatin1String(Nome), Padrao);
        };
        const auto Real = [&](const char* Nome) { return Ini.LerReal(S, QLatin1String(Nome), 0); };
        const auto Data = [&](const char* Nome) { return DataHoraIni(Texto(Nome)); };

        TInfEvento& E = FEvento.New().InfEvento;
        TDetEvento& D = E.detEvento;
        E.SetcOrgao(Inteiro("cOrgao", 0));
        E.SetCNPJ(Texto("CNPJ"));
        E.chNFe = Chave;
        E.dhEvento = Data("dhEvento");
        // With CCe set every event becomes teCCe. Otherwise the tpEvento text is converted and Ok
        // is not checked.
        E.tpEvento = CCe ? teCCe : StrToTpcnTpEventoNFe(Ok, Texto("tpEvento"));
        // Defaults when missing: nSeqEvento 1, versaoEvento '1.00' and verAplic '1.0'.
        E.nSeqEvento = Inteiro("nSeqEvento", 1);
        E.versaoEvento = Texto("versaoEvento", QStringLiteral("1.00"));
        D.cOrgaoAutor = Inteiro("cOrgaoAutor", 0);
        D.verAplic = Texto("verAplic", QStringLiteral("1.0"));
        if (E.tpEvento == teEPECNFe) {
            D.tpAutor = StrToTpcnTipoAutor(Ok, Texto("tpAutor", QStringLiteral("1")));
            D.dhEmi = Data("dhEmi");
            D.tpNF = StrToTpcnTipoNFe(Ok, Texto("tpNF", QStringLiteral("1")));
            D.IE = Texto("IE");
            // The destination comes from the single [DEST] section, not from the event's section,
            // so every EPEC event in one INI shares it.
            D.dest.UF = Ini.LerTexto(QStringLiteral("DEST"), QStringLiteral("DestUF"));
            D.dest.CNPJCPF = Ini.LerTexto(QStringLiteral("DEST"), QStringLiteral("DestCNPJCPF"));
            D.dest.IE = Ini.LerTexto(QStringLiteral("DEST"), QStringLiteral("DestIE"));
            D.vNF = Real("vNF");
            D.vICMS = Real("vICMS");
            D.vST = Real("vST");
        } else {
            D.xCorrecao = Texto("xCorrecao");
            // xCondUso goes through the setter, so the accessor's handling of empty text applies.
            D.SetxCondUso(Texto("xCondUso"));
            D.nProt = Texto("nProt");
            D.xJust = Texto("xJust");
            D.chNFeRef = Texto("chNFeRef");
            D.nProtEvento = Texto("nProtEvento");
        }

        switch (E.tpEvento) {
        case tePedProrrog1:
        case tePedProrrog2:
            // Sections itemPedido001 and up are read until qtdeItem is missing or has no digit. A
            // value with digits that TextoParaNumero rejects throws EventoException.
            for (int M = 1;; ++M) {
                const QString SI = QStringLiteral("itemPedido%1").arg(M, 3, 10, QLatin1Char('0'));
                const QString Qtde =
                    Ini.LerTexto(SI, QStringLiteral("qtdeItem"), QStringLiteral("FIM"));
                if (Qtde == QLatin1String("FIM") || !TemDigito(Qtde))
                    break;
                bool Numero = false;
                const double Quantidade = TextoParaNumero(Qtde, &Numero);
                if (!Numero)
                    throw EventoException(QStringLiteral("\"%1\" não é um valor válido").arg(Qtde));
                TitemPedidoCollectionItem& Item = D.itemPedido().New();
                Item.numItem = Ini.LerInteiro(SI, QStringLiteral("numItem"), 0);
                Item.qtdeItem = Quantidade;
            }
            break;
        case teCanPedProrrog1:
        case teCanPedProrrog2:
            D.idPedidoCancelado = Texto("idPedidoCancelado");
            break;
        case teComprEntregaNFe:
            D.tpAutor = StrToTpcnTipoAutor(Ok, Texto("tpAutor", QStringLiteral("1")));
            D.dhEntrega = Data("dhEntrega");
            D.nDoc = Texto("nDoc");
            D.xNome = Texto("xNome");
            D.latGPS = Real("latGPS");
            D.longGPS = Real("longGPS");
            D.hashComprovante = Texto("hashComprovante");
            D.dhHashComprovante = Data("dhHashComprovante");
            break;
        case teCancComprEntregaNFe:
            D.tpAutor = StrToTpcnTipoAutor(Ok, Texto("tpAutor", QStringLiteral("1")));
            D.nProtEvento = Texto("nProtEvento");
            break;
        case teAtorInteressadoNFe:
            D.tpAutor = StrToTpcnTipoAutor(Ok, Texto("tpAutor", QStringLiteral("1")));
            D.tpAutorizacao = StrToTAutorizacao(Ok, Texto("tpAutorizacao"));
            for (int M = 1;; ++M) {
                // Authorized-party sections use two-digit numbering (autXML01), unlike the
                // three-digit numbering of the other lists.
                const QString SA = QStringLiteral("autXML%1").arg(M, 2, 10, QLatin1Char('0'));
                const QString Doc =
                    Ini.LerTexto(SA, QStringLiteral("CNPJCPF"), QStringLiteral("FIM"));
                if (Doc == QLatin1String("FIM") || !TemDigito(Doc))
                    break;
                // Only the digits of the document are stored, so punctuation in the INI is
                // dropped.
                D.autXML().New().CNPJCPF = SomenteDigitos(Doc);
            }
            break;
        case teInsucessoEntregaNFe:
            // For failed-delivery events the author organ defaults to 92, overriding the generic
            // default of 0 read above.
            D.cOrgaoAutor = Inteiro("cOrgaoAutor", 92);
            D.dhTentativaEntrega = Data("dhTentativaEntrega");
            D.nTentativa = Inteiro("nTentativa", 1);
            D.tpMotivo = StrToTtpMotivo(Ok, Texto("tpMotivo", QStringLiteral("1")));
            D.xJustMotivo = Texto("xJustMotivo");
            D.latGPS = Real("latGPS");
            D.longGPS = Real("longGPS");
            D.hashTentativaEntrega = Texto("hashTentativaEntrega");
            D.dhHashTentativaEntrega = Data("dhHashTentativaEntrega");
            D.UF = Texto("UF");
            break;
        case teCancInsucessoEntregaNFe:
            D.cOrgaoAutor = Inteiro("cOrgaoAutor", 92);
            D.nProtEvento = Texto("nProtEvento");
            break;
        case teConcFinanceira:
            for (int M = 1;; ++M) {
                // Payment sections detPag001 and up end at the first one whose vPag is missing or
                // has no digit.
                const QString SP = QStringLiteral("detPag%1").arg(M, 3, 10, QLatin1Char('0'));
                const QString Valor =
                    Ini.LerTexto(SP, QStringLiteral("vPag"), QStringLiteral("FIM"));
                if (Valor == QLatin1String("FIM") || !TemDigito(Valor))
                    break;
                const auto TextoPag = [&](const char* Nome, const QString& Padrao = {}) {
                    return Ini.LerTexto(SP, QLatin1String(Nome), Padrao);
                };
                TdetPagCollectionItem& Pag = D.detPag().New();
                Pag.indPag = IndicadorPagamentoEvento(TextoPag("indPag"));
                Pag.tPag = StrToTpcnFormaPagamento(Ok, TextoPag("tPag", QStringLiteral("01")));
                Pag.xPag = TextoPag("xPag");
                Pag.vPag = TextoParaNumero(Valor);
                // Only the date part of dPag is kept. Empty or unparseable text gives a null date.
                Pag.dPag = DataHoraIni(TextoPag("dPag")).date();
                Pag.CNPJPag = TextoPag("CNPJPag");
                Pag.UFPag = TextoPag("UFPag");
                Pag.CNPJIF = TextoPag("CNPJIF");
                Pag.tBand = StrToTpcnBandeiraCartao(Ok, TextoPag("tBand"));
                Pag.cAut = TextoPag("cAut");
                Pag.CNPJReceb = TextoPag("CNPJReceb");
                Pag.UFReceb = TextoPag("UFReceb");
            }
            break;
        case teCancConcFinanceira:
            D.nProtEvento = Texto("nProtEvento");
            break;
        default:
            break;
        }
    }
    // Always returns true; failures are reported only through EventoException.
    return true;
}
