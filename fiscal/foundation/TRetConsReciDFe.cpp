// Retorno da consulta do recibo de um lote (retConsReciNFe), lido como texto.
#include "fiscal/foundation/TRetConsReciDFe.h"

bool TRetConsReciDFe::LerXML()
{
    try {
        using enum TpcnTipoCampo;
        // The group is reset to the whole file first, so a group narrowed by an earlier call does
        // not limit the search for the return element.
        FLeitor.SetGrupo(FLeitor.Arquivo());
        const QString Grupo = QStringLiteral("retConsReci") + FtagGrupoMsg;
        const QByteArray Retorno = FLeitor.rExtrai(1, Grupo);
        // A file without a retConsReci<tag> element gives false before any field is touched.
        if (Retorno.isEmpty())
            return false;
        // Os campos do retorno vêm antes dos protocolos, que têm campos de mesmo nome.
        const qsizetype Protocolos = Retorno.indexOf("<prot" + FtagGrupoMsg.toUtf8());
        FLeitor.SetGrupo(Protocolos < 0 ? Retorno : Retorno.left(Protocolos));
        bool Ok = false;
        Fversao = FLeitor.rAtributo(QStringLiteral("versao"), Grupo).toString();
        FtpAmb =
            StrToTpcnTipoAmbiente(Ok, FLeitor.rCampo(tcStr, QStringLiteral("tpAmb")).toString());
        FverAplic = FLeitor.rCampo(tcStr, QStringLiteral("verAplic")).toString();
        FnRec = FLeitor.rCampo(tcStr, QStringLiteral("nRec")).toString();
        FcStat = FLeitor.rCampo(tcInt, QStringLiteral("cStat")).toInt();
        FxMotivo = FLeitor.rCampo(tcStr, QStringLiteral("xMotivo")).toString();
        FcUF = FLeitor.rCampo(tcInt, QStringLiteral("cUF")).toInt();
        FcMsg = FLeitor.rCampo(tcInt, QStringLiteral("cMsg")).toInt();
        FxMsg = FLeitor.rCampo(tcStr, QStringLiteral("xMsg")).toString();
        // Only status 104 reads the protocols. With any other status, the header fields are set
        // and the call still returns true, while ProtDFe keeps what it held before.
        if (FcStat != 104)
            return true;

        FProtDFe.Clear();
        const QString Prot = QStringLiteral("prot") + FtagGrupoMsg;
        // Protocols are taken by index starting from 1, until an extraction comes back empty.
        for (int Item = 1;; ++Item) {
            const QByteArray Protocolo = FLeitor.rExtrai(1, Prot, {}, Item);
            if (Protocolo.isEmpty())
                break;
            // The item and its raw XML are added before infProt is checked, so a protocol without
            // infProt stays in the list with only XMLprotDFe set.
            TProtDFeCollectionItem& P = FProtDFe.New();
            P.XMLprotDFe = Protocolo;
            if (FLeitor.rExtrai(2, QStringLiteral("infProt")).isEmpty())
                continue;
            P.Id = FLeitor.rAtributo(QStringLiteral("Id="), QStringLiteral("infProt")).toString();
            P.tpAmb = StrToTpcnTipoAmbiente(
                Ok, FLeitor.rCampo(tcStr, QStringLiteral("tpAmb")).toString());
            P.verAplic = FLeitor.rCampo(tcStr, QStringLiteral("verAplic")).toString();
            // The key tag is "ch" plus the message tag, for example chNFe when the tag is "NFe".
            P.chDFe = FLeitor.rCampo(tcStr, QStringLiteral("ch") + FtagGrupoMsg).toString();
            P.dhRecbto = FLeitor.rCampo(tcDatHor, QStringLiteral("dhRecbto")).toDateTime();
            P.nProt = FLeitor.rCampo(tcStr, QStringLiteral("nProt")).toString();
            P.digVal = FLeitor.rCampo(tcStr, QStringLiteral("digVal")).toString();
            P.cStat = FLeitor.rCampo(tcInt, QStringLiteral("cStat")).toInt();
            P.xMotivo = FLeitor.rCampo(tcStr, QStringLiteral("xMotivo")).toString();
            P.cMsg = FLeitor.rCampo(tcInt, QStringLiteral("cMsg")).toInt();
            P.xMsg = FLeitor.rCampo(tcStr, QStringLiteral("xMsg")).toString();
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
