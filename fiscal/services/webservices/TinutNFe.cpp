/*
 * Builds the inutNFe request as text and reads one back. GerarXML derives the Id from the fields,
 * writes infInut, adds the signature's XML when the signature has a URI, and then closes the root.
 * LerXMLFromString accepts a bare inutNFe or a ProcInutNFe and fills the request fields. When the
 * same text also yields a reply, it keeps that reply in RetInutNFe.
 */
#include "fiscal/services/webservices/TinutNFe.h"

#include "fiscal/foundation/ConstantesNFe.h"
#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/TDIDuXmlDocument.h"
#include "fiscal/foundation/TDIDuXmlNode.h"

#include "platform/util/TextoUtil.h"

QByteArray TinutNFe::GerarXML()
{
    const QString Documento = SomenteDigitos(CNPJ);
    // A CPF is used only for UF 51 with an 11-digit document. In the Id it is left-padded with
    // "000" so it takes the 14 positions of a CNPJ.
    const bool ComCPF = cUF == 51 && Documento.size() == 11;
    const auto Zeros = [](qint64 Valor, int Tamanho) {
        return QString::number(Valor).rightJustified(Tamanho, u'0');
    };
    // Example: cUF 35, ano 2024, a 14-digit CNPJ, modelo 55, serie 1 and numbers 10 to 12 give
    // "ID"+"35"+"24"+CNPJ+"55"+"001"+"000000010"+"000000012".
    ID = QStringLiteral("ID") + Zeros(cUF, 2) + Zeros(ano, 4).right(2) +
         (ComCPF ? QStringLiteral("000") + Documento : Documento) + Zeros(modelo, 2) +
         Zeros(serie, 3) + Zeros(nNFIni, 9) + Zeros(nNFFin, 9);
    // The Id is built before this step, so 2024 and 24 give the same Id. The field itself is
    // reduced, so a second call starts from 24.
    if (ano > 2000)
        ano -= 2000;
    const QString Elemento = ComCPF ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
    QByteArray Texto =
        (QStringLiteral("<inutNFe xmlns=\"") + NamespaceNFe + QStringLiteral("\" versao=\"") +
         Versao + QStringLiteral("\"><infInut Id=\"") + ID + QStringLiteral("\"><tpAmb>") +
         TpcnTipoAmbienteToStr(tpAmb) + QStringLiteral("</tpAmb><xServ>INUTILIZAR</xServ><cUF>") +
         QString::number(cUF) + QStringLiteral("</cUF><ano>") + QString::number(ano) +
         QStringLiteral("</ano><") + Elemento + u'>' + Documento + QStringLiteral("</") + Elemento +
         QStringLiteral("><mod>") + QString::number(modelo) + QStringLiteral("</mod><serie>") +
         QString::number(serie) + QStringLiteral("</serie><nNFIni>") + QString::number(nNFIni) +
         QStringLiteral("</nNFIni><nNFFin>") + QString::number(nNFFin) +
         QStringLiteral("</nNFFin><xJust>") + CodificarEntidadesXML(xJust) +
         QStringLiteral("</xJust></infInut>"))
            .toUtf8();
    // O certificado passa do tamanho que o gerador espera de um campo e vira alerta: a
    // assinatura vai do mesmo jeito.
    if (!signature.URI().isEmpty()) {
        signature.GerarXML();
        Texto += signature.Gerador().ArquivoFormatoXML();
    }
    return Texto + "</inutNFe>";
}

bool TinutNFe::LerXMLFromString(const QByteArray& AXML)
{
    // The raw text is kept even when parsing fails.
    XML = AXML;
    const bool Lido = LerRetornoXml(AXML, [this](const TDIDuXmlNode& Raiz) {
        using enum TDIDuTipoCampo;
        // A bare inutNFe is read from the root itself. A ProcInutNFe supplies versao and its
        // inutNFe child, and without that child nothing more is read.
        const TDIDuXmlNode* Inut = &Raiz;
        if (Raiz.LocalName().toLower() == QLatin1String("procinutnfe")) {
            Versao = LerAtributo(&Raiz, QStringLiteral("versao"));
            Inut = Raiz.Childrens().FindAnyNs(QStringLiteral("inutNFe"));
        }
        if (!Inut)
            return;
        const TDIDuXmlNode* Inf = Inut->Childrens().FindAnyNs(QStringLiteral("infInut"));
        const auto Inteiro = [Inf](const char* Nome) {
            return LerConteudoFilho(Inf, QLatin1String(Nome), tcInt).toInt();
        };
        ID = LerAtributo(Inf, QStringLiteral("Id"));
        bool Ok = false;
        const TpcnTipoAmbiente Ambiente =
            StrToTpcnTipoAmbiente(Ok, LerConteudoFilho(Inf, QStringLiteral("tpAmb")).toString());
        if (Ok)
            tpAmb = Ambiente;
        cUF = Inteiro("cUF");
        ano = Inteiro("ano");
        CNPJ = LerCNPJCPF(Inf);
        modelo = Inteiro("mod");
        serie = Inteiro("serie");
        nNFIni = Inteiro("nNFIni");
        nNFFin = Inteiro("nNFFin");
        xJust = LerConteudoFilho(Inf, QStringLiteral("xJust")).toString();
        if (const TDIDuXmlNode* Assinatura = Inut->Childrens().Find(QStringLiteral("Signature")))
            LerAssinatura(Assinatura, signature);
    });
    if (!Lido)
        return false;

    // The same text is parsed again as a reply. When the request part gave no ID, which is the
    // case for a bare reply, ID and tpAmb come from the reply.
    TRetInutNFe Retorno;
    Retorno.XmlRetorno = AXML;
    if (Retorno.LerXml()) {
        if (ID.isEmpty()) {
            ID = Retorno.Id;
            tpAmb = Retorno.tpAmb;
        }
        // The stored copy drops the raw text, and an empty reply justification is filled with the
        // request's.
        Retorno.XmlRetorno.clear();
        RetInutNFe = Retorno;
        if (RetInutNFe.xJust.isEmpty())
            RetInutNFe.xJust = xJust;
    }
    return true;
}

bool TinutNFe::LerXML(const QString& CaminhoArquivo)
{
    return LerXMLFromString(CarregarArquivoTexto(CaminhoArquivo));
}

QString TinutNFe::ObterNomeArquivo() const
{
    // Only the Id's digits are kept, so the "ID" prefix is dropped before "-ped-inu.xml" is
    // appended.
    return SomenteDigitos(ID) + QStringLiteral("-ped-inu.xml");
}
