/*
 * Builds one object per NF-e web service, all bound to the same component, and runs the two
 * composite operations. Envia clears and configures the send, runs it, and queries the receipt
 * unless the synchronous reply already settled the lot. Inutiliza cleans and validates the
 * document number before filling and running the inutilization service. A failed service becomes
 * the component's exception carrying that service's message.
 */
#include "fiscal/services/webservices/TWebServices.h"

#include "fiscal/services/webservices/TAdministrarCSCNFCe.h"
#include "fiscal/services/distribuicao/TDistribuicaoDFe.h"
#include "fiscal/services/webservices/TNFeConsulta.h"
#include "fiscal/services/webservices/TNFeConsultaCadastro.h"
#include "fiscal/services/webservices/TNFeEnvioWebService.h"
#include "fiscal/services/webservices/TNFeInutilizacao.h"
#include "fiscal/services/webservices/TNFeRecepcao.h"
#include "fiscal/services/webservices/TNFeRecibo.h"
#include "fiscal/services/webservices/TNFeRetRecepcao.h"
#include "fiscal/services/webservices/TNFeStatusServico.h"

#include "fiscal/services/componente/EDIDuNFeException.h"
#include "fiscal/services/componente/TDIDuNFe.h"
#include "fiscal/services/eventos/TNFeEnvEvento.h"

#include "fiscal/foundation/DIDuDFeUtil.h"

#include "platform/util/TextoUtil.h"

// The send, return, receipt and query services take the component's note list, so the list must
// exist before this constructor runs.
TWebServices::TWebServices(TDIDuNFe& AOwner)
    : FDIDuNFe(AOwner), FStatusServico(std::make_unique<TNFeStatusServico>(AOwner)),
      FEnviar(std::make_unique<TNFeRecepcao>(AOwner, AOwner.NotasFiscais())),
      FRetorno(std::make_unique<TNFeRetRecepcao>(AOwner, AOwner.NotasFiscais())),
      FRecibo(std::make_unique<TNFeRecibo>(AOwner, AOwner.NotasFiscais())),
      FConsulta(std::make_unique<TNFeConsulta>(AOwner, AOwner.NotasFiscais())),
      FInutilizacao(std::make_unique<TNFeInutilizacao>(AOwner)),
      FConsultaCadastro(std::make_unique<TNFeConsultaCadastro>(AOwner)),
      FDistribuicaoDFe(std::make_unique<TDistribuicaoDFe>(AOwner)),
      FAdministrarCSCNFCe(std::make_unique<TAdministrarCSCNFCe>(AOwner)),
      FEnvioWebService(std::make_unique<TNFeEnvioWebService>(AOwner)),
      FEnvEvento(std::make_unique<TNFeEnvEvento>(AOwner, AOwner.EventoNFe()))
{
}

TWebServices::~TWebServices() = default;

bool TWebServices::Envia(qint64 ALote, bool ASincrono, bool AZipado)
{
    // The numeric lot becomes its decimal text, e.g. 42 gives "42".
    return Envia(QString::number(ALote), ASincrono, AZipado);
}

bool TWebServices::Envia(const QString& ALote, bool ASincrono, bool AZipado)
{
    // Both are cleared so the receipt and status of an earlier send cannot carry into this one.
    FEnviar->Clear();
    FRetorno->Clear();
    FEnviar->SetLote(ALote);
    FEnviar->SetSincrono(ASincrono);
    FEnviar->SetZipado(AZipado);
    if (!FEnviar->Executar())
        FDIDuNFe.GerarException(FEnviar->Msg());

    // Síncrono com os protocolos na resposta: pronto. Com 103 e recibo (assíncrono, ou o
    // síncrono que a autoridade preferiu processar depois): consulta o recibo.
    if (FEnviar->Sincrono() && (FEnviar->Recibo().isEmpty() || FEnviar->cStat() != 103))
        return true;
    // Reached for every asynchronous send, and for a synchronous one only with cStat 103 and a
    // non-empty receipt. For example, Sincrono with cStat 100 has already returned.
    FRetorno->SetRecibo(FEnviar->Recibo());
    if (!FRetorno->Executar())
        FDIDuNFe.GerarException(FRetorno->Msg());
    return true;
}

void TWebServices::Inutiliza(const QString& ACNPJ, const QString& AJustificativa, int Ano,
                             int Modelo, int Serie, int NumeroInicial, int NumeroFinal)
{
    // Dots, slash and dash are dropped before validation, and the bare digits are what is sent and
    // what the error message shows.
    const QString Digitos = SomenteDigitos(ACNPJ);
    if (!CNPJCPFValido(Digitos))
        throw EDIDuNFeException(QStringLiteral("CNPJ: ") + Digitos + QStringLiteral(", inválido."));
    FInutilizacao->SetCNPJ(Digitos);
    FInutilizacao->SetModelo(Modelo);
    FInutilizacao->SetSerie(Serie);
    FInutilizacao->SetAno(Ano);
    FInutilizacao->SetNumeroInicial(NumeroInicial);
    FInutilizacao->SetNumeroFinal(NumeroFinal);
    FInutilizacao->SetJustificativa(AJustificativa);
    if (!FInutilizacao->Executar())
        FDIDuNFe.GerarException(FInutilizacao->Msg());
}
