#include "fiscal/services/webservices/TNFeInutilizacao.h"

#include "fiscal/services/componente/EDIDuNFeException.h"
#include "fiscal/services/componente/TDIDuNFe.h"

#include "fiscal/foundation/ConstantesNFe.h"
#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/TDIDuXmlNode.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/configuracao/TConfiguracoesNFe.h"

#include "platform/util/TextoUtil.h"

namespace {

QString DataHoraLog(const QDateTime& Valor)
{
    return Valor.isValid() ? Valor.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

} // namespace

TNFeInutilizacao::TNFeInutilizacao(TDIDuNFe& AOwner) : TNFeWebService(AOwner)
{
    TNFeInutilizacao::Clear();
}

void TNFeInutilizacao::Clear()
{
    TNFeWebService::Clear();
    FPStatus = TStatusDIDuNFe::stNFeInutilizacao;
    FPLayout = TLayOut::LayNfeInutilizacao;
    FPArqEnv = QStringLiteral("ped-inu");
    FPArqResp = QStringLiteral("inu");
    FverAplic.clear();
    FcStat = 0;
    FxMotivo.clear();
    Fversao.clear();
    FdhRecbto = {};
    FProtocolo.clear();
    FXML_ProcInutNFe.clear();
    FTpAmb = FPConfiguracoes.WebServices().Ambiente();
    FcUF = FPConfiguracoes.WebServices().UFCodigo();
}

void TNFeInutilizacao::SetJustificativa(const QString& Valor)
{
    const QString Texto = Valor.trimmed();
    if (Texto.isEmpty())
        GerarException(QStringLiteral("Informar uma Justificativa para Inutilização de "
                                      "numeração da Nota Fiscal Eletronica"));
    else if (Texto.size() < 15)
        GerarException(QStringLiteral("A Justificativa para Inutilização de numeração da Nota "
                                      "Fiscal Eletronica deve ter no minimo 15 caracteres"));
    else
        FJustificativa = Texto;
}

void TNFeInutilizacao::DefinirURL()
{
    bool Ok = false;
    const TpcnModeloDF Modelo = StrToTpcnModeloDF(Ok, QString::number(FModelo));
    if (!Ok)
        throw EDIDuNFeException(QStringLiteral("Modelo Inválido: ") + QString::number(FModelo));
    LocalizarServico(Modelo, FPConfiguracoes.WebServices().UF(),
                     FPConfiguracoes.WebServices().Ambiente(),
                     FPConfiguracoesNFe.Geral().VersaoDF());
}

void TNFeInutilizacao::DefinirServicoEAction()
{
    DefinirServicoEActionPadrao(FPConfiguracoesNFe.Geral().VersaoDF());
}

void TNFeInutilizacao::DefinirDadosMsg()
{
    const int cUF = FPConfiguracoes.WebServices().UFCodigo();
    const QString Documento = SomenteDigitos(FCNPJ);
    const bool ComCPF = cUF == 51 && Documento.size() == 11;
    const QString Ano = QString::number(FAno % 100).rightJustified(2, u'0');
    FID = QStringLiteral("ID") + QString::number(cUF).rightJustified(2, u'0') + Ano +
          Documento.rightJustified(14, u'0') + QString::number(FModelo).rightJustified(2, u'0') +
          QString::number(FSerie).rightJustified(3, u'0') +
          QString::number(FNumeroInicial).rightJustified(9, u'0') +
          QString::number(FNumeroFinal).rightJustified(9, u'0');
    const QString Elemento = ComCPF ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
    const QString Pedido =
        QStringLiteral("<inutNFe xmlns=\"") + NamespaceNFe + QStringLiteral("\" versao=\"") +
        FPVersaoServico + QStringLiteral("\"><infInut Id=\"") + FID + QStringLiteral("\">") +
        QStringLiteral("<tpAmb>") + TpcnTipoAmbienteToStr(FPConfiguracoes.WebServices().Ambiente()) +
        QStringLiteral("</tpAmb><xServ>INUTILIZAR</xServ><cUF>") + QString::number(cUF) +
        QStringLiteral("</cUF><ano>") + Ano + QStringLiteral("</ano><") + Elemento + u'>' +
        Documento + QStringLiteral("</") + Elemento + QStringLiteral("><mod>") +
        QString::number(FModelo) + QStringLiteral("</mod><serie>") + QString::number(FSerie) +
        QStringLiteral("</serie><nNFIni>") + QString::number(FNumeroInicial) +
        QStringLiteral("</nNFIni><nNFFin>") + QString::number(FNumeroFinal) +
        QStringLiteral("</nNFFin><xJust>") + CodificarEntidadesXML(FJustificativa) +
        QStringLiteral("</xJust></infInut></inutNFe>");
    AssinarXML(Pedido.toUtf8(), QStringLiteral("inutNFe"), QStringLiteral("infInut"),
               QStringLiteral("Falha ao assinar Inutilização Nota Fiscal Eletrônica "));
    if (FPDadosMsg.startsWith("<?xml"))
        FPDadosMsg = FPDadosMsg.mid(FPDadosMsg.indexOf("?>") + 2).trimmed();
}

bool TNFeInutilizacao::TratarResposta()
{
    LerRetWS({QStringLiteral("nfeInutilizacaoNF2Result"),
              QStringLiteral("nfeInutilizacaoNFResult"), QStringLiteral("nfeResultMsg")});
    LerRetornoXml(FPRetWS, [this](const TDIDuXmlNode& Raiz) {
        using enum TDIDuTipoCampo;
        Fversao = LerAtributo(&Raiz, QStringLiteral("versao"));
        const TDIDuXmlNode* Ret = Raiz.Childrens().FindAnyNs(QStringLiteral("retInutNFe"));
        const TDIDuXmlNode* Inf = (Ret ? Ret : &Raiz)->Childrens().FindAnyNs(QStringLiteral("infInut"));
        bool Ok = false;
        const TpcnTipoAmbiente Ambiente =
            StrToTpcnTipoAmbiente(Ok, LerConteudoFilho(Inf, QStringLiteral("tpAmb")).toString());
        if (Ok)
            FTpAmb = Ambiente;
        FverAplic = LerConteudoFilho(Inf, QStringLiteral("verAplic")).toString();
        FcStat = LerConteudoFilho(Inf, QStringLiteral("cStat"), tcInt).toInt();
        FxMotivo = LerConteudoFilho(Inf, QStringLiteral("xMotivo")).toString();
        FcUF = LerConteudoFilho(Inf, QStringLiteral("cUF"), tcInt).toInt();
        FdhRecbto = LerConteudoFilho(Inf, QStringLiteral("dhRecbto"), tcDatHor).toDateTime();
        FProtocolo = LerConteudoFilho(Inf, QStringLiteral("nProt")).toString();
    });
    FPMsg = FxMotivo;
    if (FcStat == 102 || FcStat == 563) {
        FXML_ProcInutNFe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ProcInutNFe versao=\"" +
                           FPVersaoServico.toUtf8() + "\" xmlns=\"" + NamespaceNFe.toUtf8() +
                           "\">" + FPDadosMsg + FPRetWS + "</ProcInutNFe>";
        QString Pasta = GerarPathInu();
        if (!Pasta.endsWith(u'/'))
            Pasta += u'/';
        FNomeArquivo = Pasta + SomenteDigitos(FID) + QStringLiteral("-procInutNFe.xml");
        if (FPConfiguracoesNFe.Arquivos().Salvar())
            FPDFeOwner.Gravar(FNomeArquivo, FXML_ProcInutNFe, {}, true);
    }
    return FcStat == 102;
}

QString TNFeInutilizacao::GerarPathInu()
{
    bool Ok = false;
    const TpcnModeloDF Modelo = StrToTpcnModeloDF(Ok, QString::number(FModelo));
    return FPConfiguracoesNFe.Arquivos().GetPathInu(
        FPConfiguracoesNFe.Arquivos().SepararPorCNPJ() ? FCNPJ : QString(), {},
        TpcnModeloDFToPrefixo(Modelo));
}

QString TNFeInutilizacao::GerarMsgLog()
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\n"
                          "Status Código: %4 \r\nStatus Descrição: %5 \r\nUF: %6 \r\n"
                          "Recebimento: %7 \r\n")
        .arg(Fversao, TpcnTipoAmbienteToStr(FTpAmb), FverAplic, QString::number(FcStat), FxMotivo,
             CodigoUFToSiglaUF(FcUF), DataHoraLog(FdhRecbto));
}

QString TNFeInutilizacao::GerarPrefixoArquivo()
{
    return SomenteDigitos(FID).trimmed();
}
