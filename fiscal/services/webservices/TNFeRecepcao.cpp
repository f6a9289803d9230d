/*
 * Sends the loaded notes to the authority as one enviNFe lot and reads the answer in one of two
 * ways: as a receipt (103) to be queried later, or as a protocol returned directly. The
 * web-service steps here are InicializarServico (lot limits and lot version), DefinirURL (service
 * chosen from the first note's model and UF), DefinirServicoEAction, DefinirDadosMsg (builds the
 * lot, optionally gzips it and encodes it in base64), and TratarResposta. FSincrono and FZipado,
 * set by the caller, shape the message. LeituraAssincrona picks which response parser is used, and
 * the same test picks the log layout and, through FRecibo, the response file prefix.
 */
#include "fiscal/services/webservices/TNFeRecepcao.h"

#include "fiscal/services/componente/EDIDuNFeException.h"
#include "fiscal/services/componente/TDIDuNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "fiscal/services/webservices/ProtocoloNota.h"

#include "fiscal/foundation/ConstantesNFe.h"
#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/TRetConsSitNFe.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/foundation/TretEnvDFe.h"
#include "fiscal/nfe/configuracao/TConfiguracoesNFe.h"
#include "fiscal/nfe/modelo/TNFe.h"

#include <QRegularExpression>

#include <zlib.h>

namespace {

/// Compacta no formato gzip (RFC 1952).
QByteArray CompactarGzip(const QByteArray& Dados)
{
    // Zero-initialising the stream leaves zalloc, zfree and opaque null, so zlib uses its default
    // allocator.
    z_stream Fluxo{};
    // A window of 15 bits plus 16 makes zlib write the gzip header and trailer instead of the zlib
    // wrapper.
    if (deflateInit2(&Fluxo, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw EDIDuNFeException(QStringLiteral("Falha ao compactar o lote"));
    // The buffer is sized from deflateBound plus a margin, so a single Z_FINISH call can finish
    // the whole stream without a second output buffer.
    QByteArray Saida(qsizetype(deflateBound(&Fluxo, uLong(Dados.size()))) + 32, Qt::Uninitialized);
    Fluxo.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Dados.constData()));
    Fluxo.avail_in = uInt(Dados.size());
    Fluxo.next_out = reinterpret_cast<Bytef*>(Saida.data());
    Fluxo.avail_out = uInt(Saida.size());
    const int Resultado = deflate(&Fluxo, Z_FINISH);
    const qsizetype Tamanho = qsizetype(Fluxo.total_out);
    // The stream is released before the result is checked, so its memory is freed on both the
    // success and the exception path.
    deflateEnd(&Fluxo);
    // Anything other than Z_STREAM_END means the output did not complete in one pass; the lot is
    // rejected instead of being sent partly compressed.
    if (Resultado != Z_STREAM_END)
        throw EDIDuNFeException(QStringLiteral("Falha ao compactar o lote"));
    // The buffer is cut to the bytes actually written, which drops the unused tail of the bound.
    Saida.truncate(Tamanho);
    return Saida;
}

// Formats a timestamp for the log lines; an invalid value gives empty text unless MesmoNula asks
// for the fixed text.
QString DataHoraLog(const QDateTime& Valor, bool MesmoNula = false)
{
    if (!Valor.isValid())
        return MesmoNula ? QStringLiteral("30/12/1899 00:00:00") : QString();
    return Valor.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

// Any value other than taProducao maps to taHomologacao.
TpcnTipoAmbiente Ambiente(TDIDuTipoAmbiente Valor)
{
    return Valor == TDIDuTipoAmbiente::taProducao ? TpcnTipoAmbiente::taProducao
                                                  : TpcnTipoAmbiente::taHomologacao;
}

} // namespace

TNFeRecepcao::TNFeRecepcao(TDIDuNFe& AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeWebService(AOwner), FNotasFiscais(ANotasFiscais)
{
    // The qualified call runs this class's reset and creates both response parsers before any
    // request is made.
    TNFeRecepcao::Clear();
}

TNFeRecepcao::~TNFeRecepcao() = default;

void TNFeRecepcao::Clear()
{
    TNFeWebService::Clear();
    // The status, the layout and the env-lot/rec file names are the defaults; DefinirURL may swap
    // the layout and GerarPrefixoArquivo may swap FPArqResp.
    FPStatus = TStatusDIDuNFe::stNFeRecepcao;
    FPLayout = TLayOut::LayNfeRecepcao;
    FPArqEnv = QStringLiteral("env-lot");
    FPArqResp = QStringLiteral("rec");
    Fversao.clear();
    FTMed = 0;
    FverAplic.clear();
    FcStat = 0;
    FxMotivo.clear();
    FRecibo.clear();
    FdhRecbto = {};
    FProtocolo.clear();
    // Environment and UF start from the configuration until a response overwrites them.
    FTpAmb = FPConfiguracoes.WebServices().Ambiente();
    FcUF = FPConfiguracoes.WebServices().UFCodigo();
    // The synchronous parser is built with the current service version, which is empty or stale
    // until DefinirURL runs. TratarResposta therefore builds it again.
    FNFeRetornoSincrono = std::make_unique<TRetConsSitNFe>(FPVersaoServico);
    FNFeRetorno = std::make_unique<TretEnvDFe>();
}

// Checks the size of the lot before anything is sent. An NFC-e lot is always synchronous and
// limited to one note; any other model is limited to 50 notes.
void TNFeRecepcao::InicializarServico()
{
    const int Quantidade = FNotasFiscais.Count();
    if (FPConfiguracoesNFe.Geral().ModeloDF() == TpcnModeloDF::moNFCe) {
        FSincrono = true;
        if (Quantidade > 1)
            GerarException(QStringLiteral("ERRO: Conjunto de NFC-e transmitidas (máximo de 1 "
                                          "NFC-e) excedido. Quantidade atual: ") +
                           QString::number(Quantidade));
    } else if (Quantidade > 50)
        GerarException(QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) "
                                      "excedido. Quantidade atual: ") +
                       QString::number(Quantidade));

    // Takes the lot's layout version from the first note, falling back to the configuration, and
    // saves the SSL and header state.
    InicializarServicoDoLote(FNotasFiscais, FVersaoDF);
}

void TNFeRecepcao::DefinirURL()
{
    // The layout switches between the authorization and reception services according to the first
    // note's version, model and UF. The note's tpAmb must match the configured environment.
    LocalizarServicoDoLote(FNotasFiscais, FVersaoDF, TLayOut::LayNfeAutorizacao,
                           TLayOut::LayNfeRecepcao, true, FcUF);
    // The environment sent with the lot always comes from the configuration, even after a response
    // has set FTpAmb.
    FTpAmb = FPConfiguracoes.WebServices().Ambiente();
}

void TNFeRecepcao::DefinirServicoEAction()
{
    DefinirServicoEActionPadrao(FVersaoDF);
    // A zipped lot uses its own SOAP action and body element. For example, under 4.00 an action
    // ending in nfeAutorizacaoLote becomes nfeAutorizacaoLoteZIP.
    if (FZipado) {
        FPSoapAction +=
            FVersaoDF == TpcnVersaoDF::ve400 ? QStringLiteral("ZIP") : QStringLiteral("LoteZip");
        FPBodyElement = QStringLiteral("nfeDadosMsgZip");
    } else
        FPBodyElement = QStringLiteral("nfeDadosMsg");
}

void TNFeRecepcao::DefinirDadosMsg()
{
    // indSinc goes into the lot on the authorization layout, for NFC-e, or from version 3.10
    // onward; older reception lots carry no indSinc.
    const bool ComIndSinc = FPLayout == TLayOut::LayNfeAutorizacao ||
                            FPConfiguracoesNFe.Geral().ModeloDF() == TpcnModeloDF::moNFCe ||
                            FVersaoDF >= TpcnVersaoDF::ve310;
    QByteArray Notas;
    // Each note adds only the bytes from "<NFe" to "</NFe>" of its signed XML. An XML declaration
    // or outer wrapper is dropped, and a note without those markers is skipped.
    for (int I = 0; I < FNotasFiscais.Count(); ++I) {
        const QByteArray Assinado = FNotasFiscais.Items(I).XMLAssinado();
        const qsizetype Inicio = Assinado.indexOf("<NFe");
        const qsizetype Fim = Inicio < 0 ? -1 : Assinado.indexOf("</NFe>", Inicio);
        if (Inicio < 0 || Fim < 0)
            continue;
        // Inicio + 4 skips "<NFe", so the re-added prefix keeps the opening tag's attributes
        // intact.
        Notas += "<NFe" + Assinado.mid(Inicio + 4, Fim - Inicio - 4) + "</NFe>";
    }
    // The lot id is inserted as given, without trimming, unlike the Lote() getter.
    QByteArray Lote = "<enviNFe xmlns=\"" + NamespaceNFe.toUtf8() + "\" versao=\"" +
                      FPVersaoServico.toUtf8() + "\"><idLote>" + FLote.toUtf8() + "</idLote>";
    if (ComIndSinc)
        Lote += FSincrono ? "<indSinc>1</indSinc>" : "<indSinc>0</indSinc>";
    Lote += Notas + "</enviNFe>";

    // The compressed form carries its own XML declaration and is sent as base64 text.
    if (FZipado)
        FPDadosMsg = CompactarGzip("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + Lote).toBase64();
    else
        FPDadosMsg = Lote;

    // The limit of 500 × 1024 = 512000 bytes applies to what is actually sent, so for a zipped lot
    // it is the base64 size. For example, 600000 bytes is reported as 585 Kbytes.
    if (FPDadosMsg.size() > 500 * 1024)
        GerarException(QStringLiteral("Tamanho do XML de Dados superior a 500 Kbytes. Tamanho "
                                      "atual: ") +
                       QString::number(FPDadosMsg.size() / 1024) + QStringLiteral(" Kbytes"));
    // The previous recibo is cleared so that GerarPrefixoArquivo and the log never show a recibo
    // from another lot.
    FRecibo.clear();
}

// True when the answer must be read as a receipt. That is always the case for asynchronous lots,
// and also for NF-e below 3.10 even when FSincrono is set.
bool TNFeRecepcao::LeituraAssincrona() const
{
    return !FSincrono || (FPConfiguracoesNFe.Geral().ModeloDF() == TpcnModeloDF::moNFe &&
                          FVersaoDF < TpcnVersaoDF::ve310);
}

bool TNFeRecepcao::TratarResposta()
{
    // The result element names are tried in order, and the first one that is not empty is used.
    LerRetWS({QStringLiteral("nfeAutorizacaoLoteResult"), QStringLiteral("nfeAutorizacaoResult"),
              QStringLiteral("nfeAutorizacaoLoteZipResult"), QStringLiteral("nfeResultMsg"),
              QStringLiteral("nfeResultMsgZip"), QStringLiteral("nfeRecepcaoLote2Result")});

    // Retorno com recibo: o lote assíncrono e também o síncrono que a autoridade preferiu
    // processar depois (103 com infRec), cujo recibo a fachada consulta.
    FNFeRetorno->SetXmlRetorno(FPRetWS);
    // The receipt parser always runs first, because a synchronous lot may still come back as 103
    // with infRec.
    FNFeRetorno->LerXml();
    if (LeituraAssincrona() || FNFeRetorno->cStat() == 103) {
        Fversao = FNFeRetorno->versao();
        FTpAmb = Ambiente(FNFeRetorno->tpAmb());
        FverAplic = FNFeRetorno->verAplic();
        FcStat = FNFeRetorno->cStat();
        FxMotivo = FNFeRetorno->xMotivo();
        FcUF = FNFeRetorno->cUF();
        FdhRecbto = FNFeRetorno->infRec().dhRecbto;
        FTMed = FNFeRetorno->infRec().tMed;
        FPMsg = FxMotivo;
        FRecibo = FNFeRetorno->infRec().nRec;
        // Only 103, lot received, counts as success here. Other receipt-style answers return false
        // with their status and reason kept in the fields.
        return FcStat == 103;
    }

    // From here on the answer holds a protocol directly.
    QByteArray Texto = FPRetWS;
    // The retEnviNFe root, matched case-insensitively, or else retConsReciNFe, matched
    // case-sensitively, is renamed to retConsSitNFe so the situation parser can read it. Every
    // occurrence is replaced, so both opening and closing tags change.
    static const QRegularExpression RetEnvi(QStringLiteral("retEnviNFe"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression RetConsReci(QStringLiteral("retConsReciNFe"));
    QString Decodificado = QString::fromUtf8(Texto);
    if (Decodificado.contains(RetEnvi))
        Decodificado.replace(RetEnvi, QStringLiteral("retConsSitNFe"));
    else if (Decodificado.contains(RetConsReci))
        Decodificado.replace(RetConsReci, QStringLiteral("retConsSitNFe"));
    // A fresh parser is built with the service version set by DefinirURL, so nothing from an
    // earlier answer remains.
    FNFeRetornoSincrono = std::make_unique<TRetConsSitNFe>(FPVersaoServico);
    FNFeRetornoSincrono->SetXmlRetorno(Decodificado.toUtf8());
    FNFeRetornoSincrono->LerXml();

    TRetConsSitNFe& Retorno = *FNFeRetornoSincrono;
    TProcDFe& Prot = Retorno.protNFe();
    Fversao = Retorno.versao();
    FTpAmb = Retorno.tpAmb();
    FverAplic = Retorno.verAplic();
    FdhRecbto = Retorno.dhRecbto();
    FRecibo = Retorno.nRec();
    FcUF = Retorno.cUF();
    // The note's own status and reason take priority; the lot's values are used only when the
    // protocol carries none (cStat 0 or empty xMotivo).
    FcStat = Prot.cStat() > 0 ? Prot.cStat() : Retorno.cStat();
    FxMotivo = Prot.xMotivo().isEmpty() ? Retorno.xMotivo() : Prot.xMotivo();
    FPMsg = FxMotivo;

    // Lot status 104 is required in both cases. Processado depends on TDIDuNFe::CstatProcessado
    // for the note's status; Denegado covers note statuses 110, 301 and 302.
    const bool Processado = Retorno.cStat() == 104 && TDIDuNFe::CstatProcessado(Prot.cStat());
    const bool Denegado = Retorno.cStat() == 104 &&
                          (Prot.cStat() == 110 || Prot.cStat() == 301 || Prot.cStat() == 302);
    // Any other outcome leaves the notes untouched and only reports status and reason.
    if (!Processado && !Denegado)
        return false;

    // The protocol record takes the environment and application version from the lot, and
    // everything else from the note's protocol.
    TProtocoloRecebido Protocolo;
    Protocolo.tpAmb = Retorno.tpAmb();
    Protocolo.verAplic = Retorno.verAplic();
    Protocolo.chNFe = Prot.chDFe();
    Protocolo.dhRecbto = Prot.dhRecbto();
    Protocolo.nProt = Prot.nProt();
    Protocolo.digVal = Prot.digVal();
    Protocolo.cStat = Prot.cStat();
    Protocolo.xMotivo = Prot.xMotivo();
    Protocolo.cMsg = Prot.cMsg();
    Protocolo.xMsg = Prot.xMsg();
    Protocolo.XML_prot = Retorno.XMLprotNFe();
    // FProtocolo holds a number only for processed notes; a denial leaves it as it was.
    if (Processado)
        FProtocolo = Prot.nProt();
    // A denegação também fica registrada no procNFe da nota, sem arquivo autorizado.
    if (NotaFiscal* Nota = AcharNotaPelaChave(FNotasFiscais, Prot.chDFe()))
        AplicarProtocoloNota(Componente(), *this, *Nota, Protocolo, FPVersaoServico, Processado);
    // A denial returns false, even though its protocol was applied to the note.
    return Processado;
}

QString TNFeRecepcao::GerarMsgLog()
{
    // The synchronous layout adds the access key and prints the fixed text for a missing receipt
    // time. The receipt layout adds recibo and average time instead.
    if (!LeituraAssincrona() && FcStat != 103)
        return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\n"
                              "Status Código: %4 \r\nStatus Descrição: %5 \r\nUF: %6 \r\n"
                              "dhRecbto: %7 \r\nchNFe: %8 \r\n")
            .arg(Fversao, TpcnTipoAmbienteToStr(FTpAmb), FverAplic, QString::number(FcStat),
                 FxMotivo, SiglaUFDoLog(FcUF), DataHoraLog(FdhRecbto, true),
                 FNFeRetornoSincrono->protNFe().chDFe());
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\n"
                          "Status Código: %4 \r\nStatus Descrição: %5 \r\nUF: %6 \r\n"
                          "Recibo: %7 \r\nRecebimento: %8 \r\nTempo Médio: %9 \r\n")
        .arg(Fversao, TpcnTipoAmbienteToStr(FTpAmb), FverAplic, QString::number(FcStat), FxMotivo,
             SiglaUFDoLog(FcUF), FRecibo, DataHoraLog(FdhRecbto), QString::number(FTMed));
}

// Picks the name for the saved request and response files: the lot id for asynchronous lots; for
// synchronous ones, the recibo when the authority answered 103, otherwise the lot id with the
// pro-lot response name.
QString TNFeRecepcao::GerarPrefixoArquivo()
{
    if (!FSincrono)
        return Lote();
    if (!Recibo().isEmpty()) {
        FPArqResp = QStringLiteral("pro-rec");
        return Recibo();
    }
    FPArqResp = QStringLiteral("pro-lot");
    return Lote();
}
