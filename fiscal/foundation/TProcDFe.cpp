// Protocolo de um documento fiscal eletrônico e o arquivo que junta o documento ao protocolo.
#include "fiscal/foundation/TProcDFe.h"

#include "fiscal/foundation/EDIDuException.h"
#include "fiscal/foundation/TDIDuXmlDocument.h"
#include "fiscal/foundation/TDIDuXmlNode.h"

#include "platform/util/TextoUtil.h"

namespace {

// Turns a failed TCamposProtocolo::LerArquivo into EDIDuException, so GerarXML stops instead of
// going on with an empty document or return.
QByteArray LerArquivoOuFalhar(const QString& Caminho)
{
    QByteArray Conteudo;
    if (!TCamposProtocolo::LerArquivo(Caminho, Conteudo))
        throw EDIDuException(QStringLiteral("Arquivo não encontrado"));
    return Conteudo;
}

} // namespace

TProcDFe::TProcDFe(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupo,
                   const QString& AtagDFe)
    : FpVersao(AVersao), FpNameSpace(ANameSpace), FptagGrupo(AtagGrupo), FptagDFe(AtagDFe)
{
}

void TProcDFe::Assign(const TProcDFe& Origem)
{
    // AssignCampos copies what the TCamposProtocolo base holds; the lines below copy only this
    // class's own fields.
    AssignCampos(Origem);
    FPathDFe = Origem.FPathDFe;
    FPathRetConsReciDFe = Origem.FPathRetConsReciDFe;
    FPathRetConsSitDFe = Origem.FPathRetConsSitDFe;
    FId = Origem.FId;
    FtpAmb = Origem.FtpAmb;
    FchDFe = Origem.FchDFe;
    FXML_DFe = Origem.FXML_DFe;
}

// Only an opening written as "<Tag xmlns" matches, and the element ends at the first "</Tag>"
// after it. For example, with Tag "NFe", I = 10 and F = 50 give mid(10, 50 + 6 - 10), which is the
// 46 bytes from "<NFe" through "</NFe>". If the opening or the closing is missing, the result is
// an empty array.
QByteArray TProcDFe::ElementoDoDocumento(const QByteArray& Documento, const QString& Tag)
{
    const QByteArray Inicio = "<" + Tag.toUtf8() + " xmlns";
    const QByteArray Fim = "</" + Tag.toUtf8() + ">";
    const qsizetype I = Documento.indexOf(Inicio);
    const qsizetype F = I < 0 ? -1 : Documento.indexOf(Fim, I);
    return F < 0 ? QByteArray() : Documento.mid(I, F + Fim.size() - I);
}

QByteArray TProcDFe::ProtocoloDaSituacao(const QByteArray& Retorno, const QString& TagProt,
                                         const QString& TagChave, const QString& Versao)
{
    auto Entre = [](const QByteArray& Texto, const QString& Tag) {
        return TextoEntre(Texto, "<" + Tag.toUtf8() + ">", "</" + Tag.toUtf8() + ">");
    };
    const QByteArray Status = Entre(Retorno, QStringLiteral("cStat")).trimmed();
    // Statuses 101, 151 and 155 take dhRecbto and nProt from infCanc. Any other status, including
    // an empty one, takes them from infProt.
    const bool Cancelada = Status == "101" || Status == "151" || Status == "155";
    const QByteArray Bloco = Cancelada ? TextoEntre(Retorno, "<infCanc", "</infCanc>")
                                       : TextoEntre(Retorno, "<infProt", "</infProt>");
    // Fields are appended in a fixed order: tpAmb, verAplic, key, dhRecbto, nProt, digVal, cStat,
    // xMotivo, cMsg, xMsg.
    QList<TCampoProtocolo> Campos;
    for (const char* Tag : {"tpAmb", "verAplic"})
        Campos.append({QLatin1String(Tag), Entre(Retorno, QLatin1String(Tag))});
    Campos.append({TagChave, Entre(Retorno, TagChave)});
    for (const char* Tag : {"dhRecbto", "nProt"})
        Campos.append({QLatin1String(Tag), Entre(Bloco, QLatin1String(Tag))});
    for (const char* Tag : {"digVal", "cStat", "xMotivo", "cMsg", "xMsg"})
        Campos.append({QLatin1String(Tag), Entre(Retorno, QLatin1String(Tag))});
    const QString Id =
        QStringLiteral("ID") + QString::fromUtf8(Entre(Bloco, QStringLiteral("nProt")));
    return MontarProtocolo(TagProt, Versao, Id, Campos);
}

QByteArray TProcDFe::ProtocoloDoRecibo(const QByteArray& Retorno)
{
    // O protocolo da chave entre os protocolos do lote (a chave e o número ficam em infProt).
    try {
        TDIDuXmlDocument Doc;
        Doc.LoadFromXml(Retorno);
        const QString TagProt = QStringLiteral("prot") + FptagDFe;
        // Each prot<tag> child is checked in turn. The first one whose infProt key equals FchDFe
        // and whose nProt is not blank is returned. A matching protocol with a blank nProt still
        // overwrites FnProt.
        for (TDIDuXmlNode* Prot : Doc.Root()->Childrens().FindAllAnyNs(TagProt)) {
            const TDIDuXmlNode* Inf = Prot->Childrens().FindAnyNs(QStringLiteral("infProt"));
            if (LerConteudoFilho(Inf, QStringLiteral("ch") + FptagDFe).toString() != FchDFe)
                continue;
            FnProt = LerConteudoFilho(Inf, QStringLiteral("nProt")).toString();
            if (!FnProt.trimmed().isEmpty())
                return Prot->OuterXml();
        }
    } catch (const std::exception&) {
    }
    // A parse failure (any std::exception) and a return with no usable protocol both end here with
    // an empty array.
    return {};
}

QByteArray TProcDFe::GerarXML()
{
    FnProt = SomenteDigitos(FnProt);
    // Files are read only when both texts are empty. With only XML_DFe set, nothing is read, and
    // the empty protocol makes the result empty.
    if (FXML_DFe.isEmpty() && FXML_prot.isEmpty()) {
        const QByteArray Documento = LerArquivoOuFalhar(FPathDFe);
        // The key is the text after Id="<tagDFe> up to the next quote; with tag "NFe" and
        // Id="NFe123" it is "123".
        FchDFe = QString::fromUtf8(TextoEntre(Documento, "Id=\"" + FptagDFe.toUtf8(), "\""));
        if (FchDFe.isEmpty())
            throw EDIDuException(QStringLiteral("Numero da chave da DFe:Nenhum valor informado"));
        QByteArray Protocolo;
        // Only one return path may be set. With both set, no branch runs and the protocol stays
        // empty.
        if (FPathRetConsReciDFe.isEmpty() && FPathRetConsSitDFe.isEmpty()) {
            // A chave já foi exigida acima: o protocolo sai dos campos.
            Protocolo = MontarProtocolo(
                QStringLiteral("prot") + FptagDFe, FpVersao, QStringLiteral("ID") + FnProt,
                CamposDoProtocolo(TDIDuTipoAmbienteToStr(FtpAmb), QStringLiteral("ch") + FptagDFe,
                                  FchDFe, true));
        } else if (FPathRetConsSitDFe.isEmpty()) {
            Protocolo = ProtocoloDoRecibo(LerArquivoOuFalhar(FPathRetConsReciDFe));
        } else if (FPathRetConsReciDFe.isEmpty()) {
            Protocolo = ProtocoloDaSituacao(LerArquivoOuFalhar(FPathRetConsSitDFe),
                                            QStringLiteral("prot") + FptagDFe,
                                            QStringLiteral("ch") + FptagDFe, FpVersao);
        }
        // Both texts are kept even when the protocol is empty, so the next call does not read the
        // files again.
        FXML_DFe = Documento;
        FXML_prot = Protocolo;
    }
    const QByteArray Elemento = ElementoDoDocumento(FXML_DFe, FptagDFe);
    if (Elemento.isEmpty() || FXML_prot.isEmpty())
        return {};
    // FpNameSpace goes in unencoded, while the version is entity-encoded. The group holds the
    // element and the protocol, with no XML declaration.
    return "<" + FptagGrupo.toUtf8() + " " + FpNameSpace.toUtf8() + " versao=\"" +
           CodificarEntidadesXML(FpVersao).toUtf8() + "\">" + Elemento + FXML_prot + "</" +
           FptagGrupo.toUtf8() + ">";
}
