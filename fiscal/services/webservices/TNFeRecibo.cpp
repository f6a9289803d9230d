#include "fiscal/services/webservices/TNFeRecibo.h"

#include "fiscal/services/componente/TDIDuNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "fiscal/services/webservices/TConsReciDFe.h"

#include "fiscal/foundation/ConstantesNFe.h"
#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/TRetConsReciDFe.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/configuracao/TConfiguracoesNFe.h"
#include "fiscal/nfe/modelo/TNFe.h"

TNFeRecibo::TNFeRecibo(TDIDuNFe& AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeWebService(AOwner), FNotasFiscais(ANotasFiscais)
{
    TNFeRecibo::Clear();
}

TNFeRecibo::~TNFeRecibo() = default;

void TNFeRecibo::Clear()
{
    TNFeWebService::Clear();
    FPStatus = TStatusDIDuNFe::stNFeRecibo;
    FPLayout = TLayOut::LayNfeRetRecepcao;
    FPArqEnv = QStringLiteral("ped-rec");
    FPArqResp = QStringLiteral("pro-rec");
    FverAplic.clear();
    FcStat = 0;
    FxMotivo.clear();
    Fversao.clear();
    FxMsg.clear();
    FcMsg = 0;
    FTpAmb = FPConfiguracoes.WebServices().Ambiente();
    FcUF = FPConfiguracoes.WebServices().UFCodigo();
    FNFeRetorno = std::make_unique<TRetConsReciDFe>(QStringLiteral("NFe"));
}

void TNFeRecibo::InicializarServico()
{
    InicializarServicoDoLote(FNotasFiscais, FVersaoDF);
}

void TNFeRecibo::DefinirURL()
{
    LocalizarServicoDoLote(FNotasFiscais, FVersaoDF, TLayOut::LayNfeRetAutorizacao, TLayOut::LayNfeRetRecepcao, false, FcUF);
    FTpAmb = FPConfiguracoes.WebServices().Ambiente();
}

void TNFeRecibo::DefinirServicoEAction()
{
    DefinirServicoEActionPadrao(FVersaoDF);
}

void TNFeRecibo::DefinirDadosMsg()
{
    FPDadosMsg = GerarConsReciNFe(FRecibo, FTpAmb);
}

bool TNFeRecibo::TratarResposta()
{
    LerRetWS({QStringLiteral("nfeRetAutorizacaoResult"),
              QStringLiteral("nfeRetAutorizacaoLoteResult"), QStringLiteral("nfeResultMsg"),
              QStringLiteral("nfeRetRecepcao2Result")});
    DecodificarRetWS();
    FNFeRetorno->Leitor().SetArquivo(FPRetWS);
    FNFeRetorno->LerXML();
    Fversao = FNFeRetorno->versao();
    FTpAmb = FNFeRetorno->tpAmb();
    FverAplic = FNFeRetorno->verAplic();
    FcStat = FNFeRetorno->cStat();
    FxMotivo = FNFeRetorno->xMotivo();
    FcUF = FNFeRetorno->cUF();
    FxMsg = FNFeRetorno->xMsg();
    FcMsg = FNFeRetorno->cMsg();
    FPMsg = FxMotivo;
    return FcStat == 104;
}

QString TNFeRecibo::GerarMsgLog()
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\n"
                          "Recibo: %4 \r\nStatus Código: %5 \r\nStatus Descrição: %6 \r\n"
                          "UF: %7 \r\n")
        .arg(Fversao, TpcnTipoAmbienteToStr(FTpAmb), FverAplic, FNFeRetorno->nRec(),
             QString::number(FcStat), FxMotivo, CodigoUFToSiglaUF(FcUF));
}
