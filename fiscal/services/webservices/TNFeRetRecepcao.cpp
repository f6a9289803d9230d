/*
 * Queries the receipt of a lot that has already been sent, repeating the query while the authority
 * reports it in processing (105). Once the lot is processed (104), each returned protocol is
 * applied to its note. Executar controls the component status for the whole retry loop, which is
 * why FinalizarServico restores only the SSL type and the header. Clear erases from the notes the
 * protocols of the previous answer before the parser is replaced, so a new query does not mix
 * results.
 */
#include "fiscal/services/webservices/TNFeRetRecepcao.h"

#include "fiscal/services/componente/EDIDuNFeException.h"
#include "fiscal/services/componente/TDIDuNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "fiscal/services/webservices/ProtocoloNota.h"
#include "fiscal/services/webservices/TConsReciDFe.h"

#include "fiscal/foundation/ConstantesNFe.h"
#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/TRetConsReciDFe.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/configuracao/TConfiguracoesNFe.h"
#include "fiscal/nfe/modelo/TNFe.h"

#include "platform/util/TextoUtil.h"

TNFeRetRecepcao::TNFeRetRecepcao(TDIDuNFe& AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeWebService(AOwner), FNotasFiscais(ANotasFiscais)
{
    // The first Clear finds no parser yet and so skips the undo step.
    TNFeRetRecepcao::Clear();
}

TNFeRetRecepcao::~TNFeRetRecepcao() = default;

void TNFeRetRecepcao::Clear()
{
    TNFeWebService::Clear();
    FPStatus = TStatusDIDuNFe::stNFeRetRecepcao;
    FPLayout = TLayOut::LayNfeRetRecepcao;
    FPArqEnv = QStringLiteral("ped-rec");
    FPArqResp = QStringLiteral("pro-rec");
    LimparResultados();

    // Desfaz nas notas os protocolos da consulta anterior.
    if (FNFeRetorno)
        for (const TProtDFeCollectionItem& Prot : FNFeRetorno->ProtDFe()) {
            // Notes are matched by NumID against the digits of the protocol key, so formatting
            // characters in chDFe do not prevent a match.
            const QString Chave = SomenteDigitos(Prot.chDFe);
            for (int I = 0; I < FNotasFiscais.Count(); ++I) {
                NotaFiscal& Nota = FNotasFiscais.Items(I);
                if (Nota.NumID() != Chave)
                    continue;
                TProcNFe& Proc = Nota.NFe().procNFe;
                Proc.SetverAplic({});
                Proc.SetchNFe({});
                Proc.SetdhRecbto({});
                Proc.SetnProt({});
                Proc.SetdigVal({});
                Proc.SetcStat(0);
                Proc.SetxMotivo({});
                Proc.SetcMsg(0);
                Proc.SetxMsg({});
            }
        }
    // The parser is replaced only after the loop, because the loop reads the previous answer's
    // protocols from it.
    FNFeRetorno = std::make_unique<TRetConsReciDFe>(QStringLiteral("NFe"));
}

void TNFeRetRecepcao::LimparResultados()
{
    FverAplic.clear();
    FcStat = 0;
    FxMotivo.clear();
    Fversao.clear();
    FxMsg.clear();
    FcMsg = 0;
    // The environment and UF fall back to the configuration until the next answer.
    FTpAmb = FPConfiguracoes.WebServices().Ambiente();
    FcUF = FPConfiguracoes.WebServices().UFCodigo();
}

bool TNFeRetRecepcao::Executar()
{
    // The status is set here and reset by the guard's destructor, so the component returns to idle
    // even when a request throws.
    Componente().SetStatus(TStatusDIDuNFe::stNFeRetRecepcao);
    struct TOcioso
    {
        TDIDuNFe& Componente;
        ~TOcioso() { Componente.SetStatus(TStatusDIDuNFe::stIdle); }
    } Ocioso{Componente()};

    TWebServicesConf& WebServices = FPConfiguracoes.WebServices();
    // The first wait uses AguardarConsultaRet, which TNFeStatusServico may have set from the
    // authority's average time.
    AguardarEmFatias(int(WebServices.AguardarConsultaRet()));
    int Repeticoes = 0;
    // TratarResposta returns true only for 105, so the loop repeats while the lot is in
    // processing, for at most Tentativas extra queries. For example, with Tentativas 3 the query
    // runs up to four times.
    while (TNFeWebService::Executar() && Repeticoes < WebServices.Tentativas()) {
        ++Repeticoes;
        // Waits at least 1000 ms between attempts, even if the configured interval is smaller.
        AguardarEmFatias(int(qMax(WebServices.IntervaloTentativas(), 1000u)));
    }
    // Protocols are applied only when the last answer reports the lot processed.
    if (FcStat == 104)
        return TratamentoRecibo();
    return false;
}

void TNFeRetRecepcao::InicializarServico()
{
    InicializarServicoDoLote(FNotasFiscais, FVersaoDF);
}

void TNFeRetRecepcao::DefinirURL()
{
    LocalizarServicoDoLote(FNotasFiscais, FVersaoDF, TLayOut::LayNfeRetAutorizacao,
                           TLayOut::LayNfeRetRecepcao, true, FcUF);
    FTpAmb = FPConfiguracoes.WebServices().Ambiente();
}

void TNFeRetRecepcao::DefinirServicoEAction()
{
    DefinirServicoEActionPadrao(FVersaoDF);
}

void TNFeRetRecepcao::DefinirDadosMsg()
{
    // FTpAmb was just taken from the configuration in DefinirURL, and FPVersaoServico comes from
    // the service lookup.
    FPDadosMsg = GerarConsReciNFe(FRecibo, FTpAmb);
}

bool TNFeRetRecepcao::TratarResposta()
{
    LerRetWS({QStringLiteral("nfeRetAutorizacaoResult"),
              QStringLiteral("nfeRetAutorizacaoLoteResult"), QStringLiteral("nfeResultMsg"),
              QStringLiteral("nfeRetRecepcao2Result")});
    // Entities are decoded before parsing, and text that is not UTF-8 is read as Latin-1.
    DecodificarRetWS();
    FNFeRetorno->Leitor().SetArquivo(FPRetWS);
    FNFeRetorno->LerXML();
    Fversao = FNFeRetorno->versao();
    FTpAmb = FNFeRetorno->tpAmb();
    FverAplic = FNFeRetorno->verAplic();
    FcStat = FNFeRetorno->cStat();
    FcUF = FNFeRetorno->cUF();
    FxMotivo = FNFeRetorno->xMotivo();
    FcMsg = FNFeRetorno->cMsg();
    FxMsg = FNFeRetorno->xMsg();
    FPMsg = FxMotivo;
    return FcStat == 105;
}

// Applies the answer to the loaded notes. Notes with status 100 or 150 are authorized; other
// protocols are recorded without an authorized file. A protocol whose key matches no loaded note
// is skipped.
bool TNFeRetRecepcao::TratamentoRecibo()
{
    TProtDFeCollection& Protocolos = FNFeRetorno->ProtDFe();
    if (Protocolos.Count() > 0) {
        // The first protocol's reason becomes the message, unless some note is left unconfirmed.
        FPMsg = Protocolos.Items(0).xMotivo;
        FxMotivo = FPMsg;
    }
    for (const TProtDFeCollectionItem& Prot : Protocolos) {
        NotaFiscal* Nota = AcharNotaPelaChave(FNotasFiscais, Prot.chDFe);
        if (!Nota)
            continue;
        TProtocoloRecebido Protocolo;
        Protocolo.tpAmb = Prot.tpAmb;
        Protocolo.verAplic = Prot.verAplic;
        Protocolo.chNFe = Prot.chDFe;
        Protocolo.dhRecbto = Prot.dhRecbto;
        Protocolo.nProt = Prot.nProt;
        Protocolo.digVal = Prot.digVal;
        Protocolo.cStat = Prot.cStat;
        Protocolo.xMotivo = Prot.xMotivo;
        Protocolo.cMsg = Prot.cMsg;
        Protocolo.xMsg = Prot.xMsg;
        Protocolo.XML_prot = Prot.XMLprotDFe;
        AplicarProtocoloNota(Componente(), *this, *Nota, Protocolo, FPVersaoServico,
                             Prot.cStat == 100 || Prot.cStat == 150);
    }

    bool AlgumaConfirmada = false;
    QString NaoConfirmadas;
    // Every loaded note is checked, including any confirmed earlier. For example, nNF 12 with
    // cStat 0 and an empty message adds the line "12->0-".
    for (int I = 0; I < FNotasFiscais.Count(); ++I) {
        NotaFiscal& Nota = FNotasFiscais.Items(I);
        if (Nota.Confirmada())
            AlgumaConfirmada = true;
        else
            NaoConfirmadas += QString::number(Nota.NFe().Ide.nNF) + QStringLiteral("->") +
                              QString::number(Nota.cStat()) + u'-' + Nota.Msg() +
                              QStringLiteral("\r\n");
    }
    if (!NaoConfirmadas.isEmpty())
        FPMsg = QStringLiteral("Nota(s) não confirmadas:\r\n") + NaoConfirmadas;
    // Key, protocol number and status are taken from the first protocol, so FcStat no longer holds
    // the lot's 104.
    if (Protocolos.Count() > 0) {
        FChaveNFe = Protocolos.Items(0).chDFe;
        FProtocolo = Protocolos.Items(0).nProt;
        FcStat = Protocolos.Items(0).cStat;
    }
    // True when at least one loaded note is confirmed, even if others were rejected.
    return AlgumaConfirmada;
}

void TNFeRetRecepcao::FinalizarServico()
{
    // O estado fica com Executar, que o mantém durante todas as tentativas.
    FPDFeOwner.SSL().SetSSLType(FOldSSLType);
    FPHeaderElement = FOldHeaderElement;
}

QString TNFeRetRecepcao::GerarMsgLog()
{
    return QStringLiteral("Versão Layout: %1 \r\nAmbiente: %2 \r\nVersão Aplicativo: %3 \r\n"
                          "Recibo: %4 \r\nStatus Código: %5 \r\nStatus Descrição: %6 \r\n"
                          "UF: %7 \r\ncMsg: %8 \r\nxMsg: %9 \r\n")
        .arg(Fversao, TpcnTipoAmbienteToStr(FTpAmb), FverAplic, FNFeRetorno->nRec(),
             QString::number(FcStat), FxMotivo, SiglaUFDoLog(FcUF), QString::number(FcMsg), FxMsg);
}

QString TNFeRetRecepcao::GerarPrefixoArquivo()
{
    // Files are named after the trimmed recibo.
    return Recibo();
}
