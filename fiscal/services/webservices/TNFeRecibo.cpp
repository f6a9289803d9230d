/*
 * Makes a single receipt query for a lot. It reuses TNFeRetRecepcao's message and parsing, but
 * skips its initial wait, its retries, the undoing of earlier protocols and their application to
 * the notes. Success means the lot was processed (104); the protocols stay in NFeRetorno() for the
 * caller.
 */
#include "fiscal/services/webservices/TNFeRecibo.h"

#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/TRetConsReciDFe.h"

TNFeRecibo::TNFeRecibo(TDIDuNFe& AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeRetRecepcao(AOwner, ANotasFiscais)
{
    // By the time this runs, the base constructor has already done its own Clear, so the parser
    // exists.
    TNFeRecibo::Clear();
}

void TNFeRecibo::Clear()
{
    // Skips TNFeRetRecepcao::Clear, so protocols from an earlier query are not erased from the
    // notes.
    TNFeWebService::Clear();
    FPStatus = TStatusDIDuNFe::stNFeRecibo;
    FPLayout = TLayOut::LayNfeRetRecepcao;
    FPArqEnv = QStringLiteral("ped-rec");
    FPArqResp = QStringLiteral("pro-rec");
    LimparResultados();
    FNFeRetorno = std::make_unique<TRetConsReciDFe>(QStringLiteral("NFe"));
}

bool TNFeRecibo::Executar()
{
    // Calls the common request flow once, bypassing TNFeRetRecepcao::Executar with its waits,
    // retry loop and TratamentoRecibo.
    return TNFeWebService::Executar();
}

bool TNFeRecibo::TratarResposta()
{
    TNFeRetRecepcao::TratarResposta();
    // The base returns true for 105, but a single query counts only a processed lot as success.
    return FcStat == 104;
}

void TNFeRecibo::FinalizarServico()
{
    // Uses the common finalization, which also returns the component to idle, because no outer
    // Executar does that here.
    TNFeWebService::FinalizarServico();
}

QString TNFeRecibo::GerarMsgLog()
{
    // Unlike the base log, this one leaves out cMsg and xMsg; the recibo comes from the parsed
    // answer.
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\n"
                          "Recibo: %4 \r\nStatus Código: %5 \r\nStatus Descrição: %6 \r\n"
                          "UF: %7 \r\n")
        .arg(Fversao, TpcnTipoAmbienteToStr(FTpAmb), FverAplic, FNFeRetorno->nRec(),
             QString::number(FcStat), FxMotivo, SiglaUFDoLog(FcUF));
}

QString TNFeRecibo::GerarPrefixoArquivo()
{
    // The file prefix comes from the common implementation rather than from the recibo.
    return TNFeWebService::GerarPrefixoArquivo();
}
