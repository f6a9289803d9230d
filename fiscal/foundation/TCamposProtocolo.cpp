// Campos comuns do protocolo de autorização, do procNFe da nota e do protocolo de qualquer DF-e.
#include "fiscal/foundation/TCamposProtocolo.h"

#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/DIDuDFeUtil.h"

#include "platform/util/FusoHorario.h"
#include "platform/util/TextoUtil.h"

#include <QFile>

namespace {

// Every free text that goes into the protocol passes here: XML entities are encoded first, then
// the result is taken as UTF-8 bytes.
QByteArray Escapado(const QString& Texto)
{
    return CodificarEntidadesXML(Texto).toUtf8();
}

} // namespace

QByteArray TCamposProtocolo::MontarProtocolo(const QString& TagProt, const QString& Versao,
                                             const QString& Id,
                                             const QList<TCampoProtocolo>& Campos)
{
    // Versao and Id are escaped, but TagProt goes in unchanged, so it must already be a valid
    // element name.
    QByteArray Xml = "<" + TagProt.toUtf8() + " versao=\"" + Escapado(Versao) +
                     "\"><infProt Id=\"" + Escapado(Id) + "\">";
    // A first pass decides whether the message pair is written, and if xMsg appears more than once
    // the last one decides. Example: with xMsg empty, both cMsg and xMsg are skipped and the other
    // fields keep their order.
    bool TemMensagem = false;
    for (const TCampoProtocolo& Campo : Campos) {
        if (Campo.first == QStringLiteral("xMsg"))
            TemMensagem = !Campo.second.isEmpty();
    }
    for (const TCampoProtocolo& Campo : Campos) {
        if (!TemMensagem &&
            (Campo.first == QStringLiteral("cMsg") || Campo.first == QStringLiteral("xMsg")))
            continue;
        const QByteArray Tag = Campo.first.toUtf8();
        // Campo.second is inserted as it is, so values must arrive already escaped, as
        // CamposDoProtocolo prepares them.
        Xml += "<" + Tag + ">" + Campo.second + "</" + Tag + ">";
    }
    return Xml + "</infProt></" + TagProt.toUtf8() + ">";
}

QString TCamposProtocolo::DataHoraProtocolo(const QDateTime& dhRecbto, const QString& verAplic,
                                            const QString& Chave, bool ComFuso)
{
    // Precision is in seconds with no offset, and without ComFuso this is the whole result.
    const QString Texto = dhRecbto.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss"));
    if (!ComFuso)
        return Texto;
    const QString UF = verAplic.startsWith(QStringLiteral("SV"))
                           ? CodigoUFToSiglaUF(ExtrairCodigoUFChave(Chave))
                           : verAplic.left(2);
    // The offset is looked up by UF in tzPCN mode and appended right after the seconds.
    TTimeZoneConf PelaUF;
    PelaUF.SetModoDeteccao(TTimeZoneModoDeteccao::tzPCN);
    return Texto + FusoHorarioUF(UF, dhRecbto, PelaUF);
}

QByteArray TCamposProtocolo::TextoEntre(const QByteArray& Texto, const QByteArray& Inicio,
                                        const QByteArray& Fim)
{
    const qsizetype I = Texto.indexOf(Inicio);
    if (I < 0)
        return {};
    const qsizetype F = Texto.indexOf(Fim, I + Inicio.size());
    if (F < 0)
        return {};
    // The search for Fim starts after the end of Inicio, so a Fim that overlaps Inicio is not
    // taken. Example: Texto "<a>x</a>", Inicio "<a>" and Fim "</a>" give I = 0 and F = 4, so the
    // result is mid(3, 1) = "x".
    return Texto.mid(I + Inicio.size(), F - I - Inicio.size());
}

bool TCamposProtocolo::LerArquivo(const QString& Caminho, QByteArray& Conteudo)
{
    QFile Arquivo(Caminho);
    // On false, Conteudo is left as the caller passed it.
    if (Caminho.isEmpty() || !Arquivo.open(QIODevice::ReadOnly))
        return false;
    Conteudo = Arquivo.readAll();
    return true;
}

QList<TCampoProtocolo> TCamposProtocolo::CamposDoProtocolo(const QString& tpAmb,
                                                           const QString& TagChave,
                                                           const QString& Chave, bool ComFuso) const
{
    // tpAmb is not escaped, and the two numbers are written with QByteArray::number. cMsg is
    // always in the list, and MontarProtocolo drops it together with xMsg when xMsg is empty.
    return {
        {QStringLiteral("tpAmb"), tpAmb.toUtf8()},
        {QStringLiteral("verAplic"), Escapado(FverAplic)},
        {TagChave, Escapado(Chave)},
        {QStringLiteral("dhRecbto"),
         DataHoraProtocolo(FdhRecbto, FverAplic, Chave, ComFuso).toUtf8()},
        {QStringLiteral("nProt"), Escapado(FnProt)},
        {QStringLiteral("digVal"), Escapado(FdigVal)},
        {QStringLiteral("cStat"), QByteArray::number(FcStat)},
        {QStringLiteral("xMotivo"), Escapado(FxMotivo)},
        {QStringLiteral("cMsg"), QByteArray::number(FcMsg)},
        {QStringLiteral("xMsg"), Escapado(FxMsg)},
    };
}
