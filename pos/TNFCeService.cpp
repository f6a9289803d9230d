/*
 * Issues an NFC-e for the sale open in the data module. It builds the note from the sale row, its
 * items, the product records and the payments, then signs, validates and sends it. It then writes
 * the outcome to the VENDAS row and prints the DANFCe. NFCeEnviar drives the whole flow: GerarNFCe
 * fills the engine's single note, RetomarEnvioPendente resumes a note sent earlier without a
 * reply, AtualizarVenda records key, protocol and status, and ImprimirDANFCe prints. The service
 * borrows the module's engine, mail and DANFCe components but owns its receipt printer and
 * validator. It hooks the engine's callbacks until destroyed, and most steps call Reabrir so they
 * read the current sale row.
 */
#include "pos/TNFCeService.h"

#include "core/ObjetosGlobais.h"
#include "core/RotinasSQL.h"
#include "core/RotinasSQLFinanceiro.h"
#include "core/TParametros.h"
#include "core/TSistema.h"
#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/foundation/TRespTecConf.h"
#include "devices/portas/TDIDuDevice.h"
#include "fiscal/nfe/modelo/TNFe.h"
#include "fiscal/services/componente/TDIDuNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "fiscal/services/webservices/TNFeConsulta.h"
#include "fiscal/services/webservices/TNFeRecepcao.h"
#include "fiscal/services/webservices/TWebServices.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConexao.h"
#include "platform/db/TConsulta.h"
#include "platform/util/TextoUtil.h"
#include "pos/RotinasAuxiliares.h"
#include "pos/RotinasPDV.h"
#include "pos/TModuloPDV.h"

#include <QDateTime>
#include <QFile>

#include <stdexcept>

TNFCeService::TNFCeService(TModuloPDV& aModuloPDV, TBaseDados* aBaseDados, TUsuario* aUsuario,
                           TParametros* aParametros)
    : FModuloPDV(aModuloPDV), FParametros(aParametros), FUsuario(aUsuario), FBaseDados(aBaseDados),
      DIDuMail(&aModuloPDV.DIDuMail1), DIDuValidador(std::make_unique<TDIDuValidador>()),
      FDIDuPosPrinter(std::make_unique<TDIDuPosPrinter>()), FDIDuNFe(&aModuloPDV.DIDuNFe1),
      DIDuNFeDANFeESCPOS(&aModuloPDV.DIDuNFeDANFeESCPOS1),
      DIDuNFeDANFCeBand(&aModuloPDV.DIDuNFeDANFCeBand1)
{
    // Both engine callbacks capture this, which is why the destructor clears them before the
    // service goes away.
    FDIDuNFe->OnStatusChange = [this] { DIDuNFeStatusChange(); };
    FDIDuNFe->OnTransmitError = [this](int HttpError, int InternalError, const QString&,
                                       const QByteArray&, const QString&, bool& Retentar,
                                       bool& Tratado) {
        // Retentar and Tratado are forced false; the handler only reports the HTTP and internal
        // codes through OnNFCeError.
        Retentar = false;
        Tratado = false;
        if (OnNFCeError)
            OnNFCeError(QStringLiteral("Erro na transmissão da NFC-e: HTTP %1, Interno %2")
                            .arg(HttpError)
                            .arg(InternalError));
    };
    // The default probe opens a TCP connection to EnderecoTesteInternet; any other callable may be
    // put in its place, and an empty one counts as online.
    ChecarInternet = [] { return ChecarConexaoInternet(); };
    // Points the module's ESC/POS DANFCe at this service's own printer, configured from the
    // terminal row.
    ConfigurarImpressora();
}

TNFCeService::~TNFCeService()
{
    // Callbacks that capture this are detached first. The ESC/POS DANFCe is then handed back to
    // the module's printer, because the service's printer is destroyed with the service.
    FDIDuNFe->OnStatusChange = nullptr;
    FDIDuNFe->OnTransmitError = nullptr;
    if (DIDuNFeDANFeESCPOS)
        DIDuNFeDANFeESCPOS->SetPosPrinter(&FModuloPDV.DIDuPosPrinter1);
}

void TNFCeService::ConfigurarImpressora()
{
    PrepararImpressora(FModuloPDV, *FDIDuPosPrinter);
}

void TNFCeService::PrepararImpressora(TModuloPDV& Modulo, TDIDuPosPrinter& P)
{
    // This also rebinds the engine's DANFE to ESC/POS, undoing the switch to the report DANFCe
    // that ImprimirDANFCe can make.
    Modulo.DIDuNFeDANFeESCPOS1.SetPosPrinter(&P);
    Modulo.DIDuNFeDANFeESCPOS1.Sistema = QStringLiteral("Orvi - PDV | NFC-e");
    Modulo.DefinirDANFE(&Modulo.DIDuNFeDANFeESCPOS1);
    // The printer is deactivated before its model and port are changed.
    if (P.Ativo())
        P.Desativar();
    // MODELOESCPOS is mapped by name to a model ordinal; an empty or unknown name gives 0, the
    // text model.
    P.SetModelo(static_cast<TDIDuPosPrinterModelo>(
        ModeloImpressoraPos(Modulo.CampoTerminal(QStringLiteral("MODELOESCPOS")).toString())));
    P.SetPorta(Modulo.CampoTerminal(QStringLiteral("PORTAESCPOS")).toString());
    // The printer uses 48 columns in the normal font and feeds 7 lines between receipts; there is
    // no line buffering.
    P.SetColunasFonteNormal(48);
    P.SetEspacoEntreLinhas(0);
    P.SetLinhasBuffer(0);
    P.SetLinhasEntreCupons(7);
    // Em segundos: com a impressora desligada o balcão espera no máximo isso.
    P.Device().SetTimeOut(10);
    P.SetControlePorta(true);
    P.SetCortaPapel(true);
    P.SetIgnorarTags(false);
    P.SetTraduzirTags(true);
    // O status é lido antes do DANFCe: uma impressora desligada numa porta serial ou de rede
    // aceita os bytes calada, e o cupom não pode passar por impresso sem aviso.
    P.SetVerificarImpressora(true);
}

void TNFCeService::DIDuNFeStatusChange()
{
    QString Texto;
    switch (FDIDuNFe->Status()) {
    case TStatusDIDuNFe::stNFeStatusServico:
        Texto = QStringLiteral("Verificando status do serviço...");
        break;
    case TStatusDIDuNFe::stNFeRecepcao:
        Texto = QStringLiteral("Enviando dados da NFC-e...");
        break;
    case TStatusDIDuNFe::stNFeRetRecepcao:
        Texto = QStringLiteral("Recebendo dados da NFC-e...");
        break;
    case TStatusDIDuNFe::stNFeConsulta:
        Texto = QStringLiteral("Consultando NFe...");
        break;
    case TStatusDIDuNFe::stNFeCancelamento:
        Texto = QStringLiteral("Enviando cancelamento de NFC-e...");
        break;
    case TStatusDIDuNFe::stNFeInutilizacao:
        Texto = QStringLiteral("Enviando pedido de inutilização...");
        break;
    case TStatusDIDuNFe::stNFeRecibo:
        Texto = QStringLiteral("Consultando recibo de lote...");
        break;
    case TStatusDIDuNFe::stNFeCadastro:
        Texto = QStringLiteral("Consultando cadastro...");
        break;
    case TStatusDIDuNFe::stNFeEmail:
        Texto = QStringLiteral("Enviando nota eletrônica por e-mail...");
        break;
    case TStatusDIDuNFe::stNFeCCe:
        Texto = QStringLiteral("Enviando carta de correção eletrônica...");
        break;
    case TStatusDIDuNFe::stNFeEvento:
        Texto = QStringLiteral("Enviando evento...");
        break;
    // Any status not listed sends an empty text.
    default:
        break;
    }
    // The second argument is always false from this handler.
    if (OnStatusChange)
        OnStatusChange(Texto, false);
}

int TNFCeService::CodigoVenda() const
{
    TConsulta& V = FModuloPDV.QryVenda;
    // Throws when the query is closed or empty, so no UPDATE that needs CODIGO can run without a
    // target row.
    if (!V.Ativa() || V.Vazia())
        throw std::runtime_error("Venda não encontrada após reabrir tabela");
    return V.Campo(QStringLiteral("CODIGO")).AsInteger();
}

void TNFCeService::Reabrir()
{
    // A handler installed by the screen replaces the default entirely. Only without one are the
    // sale and item queries reopened here.
    if (OnReabrirTabela) {
        OnReabrirTabela();
        return;
    }
    FModuloPDV.QryVenda.Reabrir();
    FModuloPDV.QryVendaItem.Reabrir();
}

QString TNFCeService::ChaveNota() const
{
    // Empty when the engine holds no note.
    if (FDIDuNFe->NotasFiscais().Count() == 0)
        return {};
    // Drops the first three characters of infNFe.ID, leaving the bare access key that is compared
    // with the stored one.
    return FDIDuNFe->NotasFiscais().Items(0).NFe().infNFe.ID.mid(3);
}

void TNFCeService::GravarEnvioPendente(const QString& Chave, const QString& Arquivo)
{
    // An empty key or file is stored as NULL, so calling with two empty strings clears the pending
    // mark that NFCeEnviar looks for.
    ExecutarPDV(FModuloPDV.Conexao(),
                QStringLiteral("UPDATE VENDAS SET NFE_CHAVEACESSO = :CHAVE, NFE_ARQUIVO = :ARQUIVO "
                               "WHERE CODIGO = :C"),
                {{"CHAVE", Chave.isEmpty() ? QVariant() : QVariant(Chave)},
                 {"ARQUIVO", Arquivo.isEmpty() ? QVariant() : QVariant(Arquivo)},
                 {"C", CodigoVenda()}});
}

bool TNFCeService::RetomarEnvioPendente(const QString& Chave, const QString& Arquivo)
{
    // Reloads the exact XML sent before. A missing or empty file, or a different key, throws, so
    // the send stops instead of issuing a second key for the sale.
    TNotasFiscais& Notas = FDIDuNFe->NotasFiscais();
    Notas.Clear();
    if (!Notas.LoadFromFile(Arquivo) || Notas.Count() == 0 || ChaveNota() != Chave)
        throw std::runtime_error(QStringLiteral("Arquivo da NFC-e enviada não encontrado: %1")
                                     .arg(Arquivo)
                                     .toStdString());
    // Asks the authority for the note's state. Only a confirmed cStat copies key, status, protocol
    // and reason into procNFe, where AtualizarVenda reads them.
    FDIDuNFe->Consultar();
    const int cStat = FDIDuNFe->WebServices().Consulta().cStat();
    if (TDIDuNFe::CstatConfirmada(cStat)) {
        TNFe& NFe = Notas.Items(0).NFe();
        NFe.procNFe.SetchNFe(Chave);
        NFe.procNFe.SetcStat(cStat);
        NFe.procNFe.SetnProt(FDIDuNFe->WebServices().Consulta().Protocolo());
        NFe.procNFe.SetxMotivo(FDIDuNFe->WebServices().Consulta().XMotivo());
        FCStat = cStat;
        FMotivo = NFe.procNFe.xMotivo();
        return true;
    }
    // Not confirmed: NFCeEnviar signs and sends this same reloaded note again.
    return false;
}

bool TNFCeService::NFCeEnviar(const TVendaFiscalInfo& aVendaInfo)
{
    // Reset on each call and set to true on every path that reports a failure through OnNFCeError.
    FFalhaInformada = false;
    // A non-fiscal sale or a nature other than NFCE returns false without throwing.
    if (!aVendaInfo.TipoVendaFiscal) {
        if (OnNFCeError)
            OnNFCeError(QStringLiteral("Venda não é fiscal"));
        FFalhaInformada = true;
        return false;
    }
    if (aVendaInfo.NaturezaFiscal != QLatin1String("NFCE")) {
        if (OnNFCeError)
            OnNFCeError(QStringLiteral("Natureza fiscal não é NFC-e"));
        FFalhaInformada = true;
        return false;
    }
    mCliente.Limpar();
    // A customer code of 1 or more wins, then a typed document. With neither, customer code 1 is
    // loaded.
    if (aVendaInfo.IDCliente >= 1)
        mCliente.GetByID(aVendaInfo.IDCliente);
    else if (!aVendaInfo.CPFCNPJCliente.isEmpty())
        mCliente.GetCliente(aVendaInfo.CPFCNPJCliente);
    else
        mCliente.GetByID(1);
    ConfigurarImpressora();
    // The probe result fixes the emission form for the whole call: a failed probe means offline
    // contingency, and a missing probe means online.
    FContigencia = ChecarInternet ? !ChecarInternet() : false;
    const QString Lote = GerarLoteNFCe();
    FCStat = 0;
    FMotivo.clear();

    // Uma nota enviada antes sem resposta: a mesma chave, nunca outra.
    Reabrir();
    // Read after Reabrir, so the pending mark is the one stored on the current row.
    TConsulta& V = FModuloPDV.QryVenda;
    const QString ChavePendente = V.Campo(QStringLiteral("NFE_CHAVEACESSO")).AsString().trimmed();
    const QString ArquivoPendente = V.Campo(QStringLiteral("NFE_ARQUIVO")).AsString().trimmed();
    // Both key and file must be present. A row with only one of them is not pending, and a fresh
    // note is generated.
    const bool Pendente = !ChavePendente.isEmpty() && !ArquivoPendente.isEmpty();
    // A pending note cannot be consulted offline, and a contingency note would give the sale a
    // second key, so the send is refused.
    if (Pendente && FContigencia) {
        const QString Mensagem =
            QStringLiteral("A NFC-e %1 foi enviada sem resposta da SEFAZ. Sem internet não é "
                           "possível consultar a situação dela; tente de novo quando a conexão "
                           "voltar.")
                .arg(aVendaInfo.NumeroNotaFiscal);
        if (OnNFCeError)
            OnNFCeError(QStringLiteral("Falha ao processar NFC-e: ") + Mensagem);
        FFalhaInformada = true;
        throw std::runtime_error(Mensagem.toStdString());
    }

    bool JaAutorizada = false;
    // A pending note is reloaded from its file inside the try block rather than rebuilt.
    if (!Pendente)
        GerarNFCe(aVendaInfo.NumeroNotaFiscal, FContigencia);
    TNotasFiscais& Notas = FDIDuNFe->NotasFiscais();
    try {
        if (Pendente)
            JaAutorizada = RetomarEnvioPendente(ChavePendente, ArquivoPendente);
        // Offline, the note is only signed and validated locally; nothing is sent. Pending plus
        // offline has already thrown above.
        if (FContigencia) {
            Notas.Assinar();
            Notas.Validar();
            FCStat = 999;
        } else if (!JaAutorizada) {
            // Skipped entirely when the retomada found the note already authorised.
            DIDuNFeDANFeESCPOS->ViaConsumidor = true;
            // Antes do envio a nota assinada fica gravada e anotada na venda: se a resposta
            // não vier, a próxima tentativa consulta esta chave em vez de gerar outra.
            Notas.Assinar();
            Notas.Validar();
            // The XML is written before the pending mark and before Enviar, so the file named in
            // the mark exists when the reply is lost.
            Notas.GravarXML();
            GravarEnvioPendente(ChaveNota(), Notas.Items(0).NomeArq());
            try {
                FDIDuNFe->Enviar(Lote, false, true, false);
            } catch (...) {
                // Com a resposta da autoridade (rejeição) a nota não existe lá: a próxima
                // tentativa monta outra com o mesmo número.
                if (FDIDuNFe->WebServices().Enviar().cStat() > 0)
                    GravarEnvioPendente(QString(), QString());
                throw;
            }
            // The batch reply's status is used first, then replaced by the note's own protocol
            // cStat when that one is positive.
            FCStat = FDIDuNFe->WebServices().Enviar().cStat();
            FMotivo = FDIDuNFe->WebServices().Enviar().xMotivo();
            if (Notas.Count() > 0 && Notas.Items(0).NFe().procNFe.cStat() > 0)
                FCStat = Notas.Items(0).NFe().procNFe.cStat();
        }
    } catch (const std::exception& E) {
        // Saves the note in whatever state it reached. A save failure is swallowed so the original
        // exception is the one rethrown.
        try {
            Notas.GravarXML();
        } catch (...) {
        }
        if (OnNFCeError)
            OnNFCeError(QStringLiteral("Falha ao processar NFC-e: ") + QString::fromUtf8(E.what()));
        FFalhaInformada = true;
        throw;
    }
    // Reached only on success or offline contingency; the final XML, with any protocol data, is
    // written before the sale is updated.
    Notas.GravarXML();
    // A venda é gravada antes da impressão: uma impressora desligada não desfaz a nota.
    AtualizarVenda();
    // Print errors become an OnAviso warning inside ImprimirDANFCe, so success is still reported
    // and true returned.
    ImprimirDANFCe();
    if (OnNFCeSuccess) {
        // The success text is the note's key when a note is loaded, otherwise a generic message.
        const QString Chave = Notas.Count() > 0 ? Notas.Items(0).NFe().procNFe.chNFe() : QString();
        OnNFCeSuccess(Notas.Count() > 0 ? Chave : QStringLiteral("NFC-e processada com sucesso"));
    }
    return true;
}

void TNFCeService::AtualizarVenda()
{
    // Reopened so CodigoVenda reads the current row.
    Reabrir();
    TNotasFiscais& Notas = FDIDuNFe->NotasFiscais();
    QString Arquivo, Chave, Protocolo, Motivo;
    int cStat = 0;
    bool Confirmada = false;
    if (Notas.Count() > 0) {
        NotaFiscal& Nota = Notas.Items(0);
        Arquivo = Nota.NomeArq();
        Chave = Nota.NFe().procNFe.chNFe();
        Protocolo = Nota.NFe().procNFe.nProt();
        Motivo = Nota.NFe().procNFe.xMotivo();
        cStat = Nota.NFe().procNFe.cStat();
        Confirmada = TDIDuNFe::CstatConfirmada(cStat);
    }
    // A confirmed cStat gives TRANSMITIDO/SIM, contingency then overrides with
    // CONTIGENCIA/OFFLINE, and anything else stays ABERTO/NAO.
    QString Status = QStringLiteral("ABERTO");
    QString Transmitido = QStringLiteral("NAO");
    if (Confirmada) {
        Transmitido = QStringLiteral("SIM");
        Status = QStringLiteral("TRANSMITIDO");
    }
    if (FContigencia) {
        Transmitido = QStringLiteral("OFFLINE");
        Status = QStringLiteral("CONTIGENCIA");
    }
    // The protocol goes into both NFE_RECIBO and NFE_PROTOCOLOUSO, and cStat is stored as text.
    // Key and file overwrite the pending mark written before the send.
    ExecutarPDV(
        FModuloPDV.Conexao(),
        QStringLiteral("UPDATE VENDAS SET NFE_ARQUIVO = :ARQUIVO, NFE_CHAVEACESSO = :CHAVE, "
                       "NFE_VALIDADO = 'SIM', NFE_RECIBO = :PROTOCOLO, NFE_SITUACAOSEFAZ = "
                       ":MOTIVO, STATUS = :STATUS, NFE_TRANSMITIDO = :TRANSMITIDO, "
                       "NFE_SITUACAOCODIGO = :CSTAT, NFE_PROTOCOLOUSO = :PROTOCOLO "
                       "WHERE CODIGO = :C"),
        {{"ARQUIVO", Arquivo},
         {"CHAVE", Chave},
         {"PROTOCOLO", Protocolo},
         {"MOTIVO", Motivo},
         {"STATUS", Status},
         {"TRANSMITIDO", Transmitido},
         {"CSTAT", QString::number(cStat)},
         {"C", CodigoVenda()}});
    // Reopened again so the screen sees the updated columns.
    Reabrir();
}

void TNFCeService::ImprimirDANFCe()
{
    TNotasFiscais& Notas = FDIDuNFe->NotasFiscais();
    if (Notas.Count() == 0)
        return;
    TNFe& NFe = Notas.Items(0).NFe();
    // Kept for the warning text if printing fails.
    const int Numero = NFe.Ide.nNF;
    try {
        // NFCE_DANFE equal to PDV prints on the ESC/POS receipt printer. Anything else, including
        // a missing row, uses the report DANFCe.
        if (FModuloPDV.CampoTerminal(QStringLiteral("NFCE_DANFE")).toString() ==
            QLatin1String("PDV")) {
            DIDuNFeDANFeESCPOS->ViaConsumidor = true;
            DIDuNFeDANFeESCPOS->ImprimirDANFE(&NFe);
            FDIDuPosPrinter->PularLinhas(3);
            // In contingency a second copy is printed with ViaConsumidor false.
            if (FContigencia) {
                DIDuNFeDANFeESCPOS->ViaConsumidor = false;
                DIDuNFeDANFeESCPOS->ImprimirDANFE(&NFe);
                FDIDuPosPrinter->PularLinhas(3);
            }
        } else {
            // Switches the engine's DANFE to the report. PrepararImpressora switches it back on
            // the next call to NFCeEnviar.
            FModuloPDV.DefinirDANFE(DIDuNFeDANFCeBand);
            DIDuNFeDANFCeBand->ViaConsumidor = true;
            DIDuNFeDANFCeBand->ImprimirDANFE(&NFe);
        }
    } catch (const std::exception& E) {
        if (OnAviso)
            OnAviso(QStringLiteral("A NFC-e %1 foi emitida e gravada na venda, mas o DANFCe não "
                                   "foi impresso: %2\r\nReimprima-a pelas NFC-e emitidas "
                                   "(Shift+I).")
                        .arg(Numero)
                        .arg(QString::fromUtf8(E.what())),
                    QStringLiteral("Impressão do DANFCe"));
    }
}

void TNFCeService::GerarNFCe(int aNumeroNota, bool aContingencia)
{
    if (!FParametros)
        throw std::runtime_error("Parâmetros da empresa não carregados");
    // 1. O número na venda.
    {
        // This guard reopens the queries when the block ends, even if the UPDATE or CodigoVenda
        // throws. An error from that reopen is swallowed so it cannot replace the original
        // exception.
        struct TFim
        {
            TNFCeService& S;
            ~TFim()
            {
                try {
                    S.Reabrir();
                } catch (...) {
                }
            }
        } Fim{*this};
        Reabrir();
        // The note number is written to the sale before the note is built, so it stays on the sale
        // even if building fails later.
        ExecutarPDV(FModuloPDV.Conexao(),
                    QStringLiteral("UPDATE VENDAS SET NUMERO_NOTAFISCAL = :N WHERE CODIGO = :C"),
                    {{"N", aNumeroNota}, {"C", CodigoVenda()}});
    }
    TConsulta& Venda = FModuloPDV.QryVenda;
    TConsulta& Itens = FModuloPDV.QryVendaItem;
    // Read after the guard's reopen, so it comes from the refreshed row.
    const int Codigo = CodigoVenda();
    const TParametrosEmpresa& Empresa = FParametros->Empresa;
    const TParametrosNFE& ParNFE = FParametros->NFE;

    // 2.
    DIDuValidador->SetTipoDocto(TDIDuValTipoDocto::docGTIN);
    TNotasFiscais& Notas = FDIDuNFe->NotasFiscais();
    // From here on the engine holds exactly one note; ChaveNota, AtualizarVenda and ImprimirDANFCe
    // all read Items(0).
    Notas.Clear();
    TNFe& NFe = Notas.Add().NFe();

    // 3. Responsável técnico.
    bool IdOk = false;
    // CSRT and its ID are set only when the ID parses as a positive integer and the CSRT is
    // present. The contact fields below are filled regardless.
    const int IdCSRT = ParNFE.RespTec_IDCSRT.trimmed().toInt(&IdOk);
    if (IdOk && IdCSRT > 0 && !ParNFE.RespTec_CSRT.isEmpty()) {
        FDIDuNFe->Configuracoes().RespTec().SetIdCSRT(IdCSRT);
        FDIDuNFe->Configuracoes().RespTec().SetCSRT(ParNFE.RespTec_CSRT);
        NFe.infRespTec.idCSRT = IdCSRT;
    }
    NFe.infRespTec.CNPJ = SomenteDigitos(ParNFE.RespTec_CNPJ);
    NFe.infRespTec.xContato = ParNFE.RespTec_xContato;
    NFe.infRespTec.email = ParNFE.RespTec_email;
    NFe.infRespTec.fone = SomenteDigitos(ParNFE.RespTec_Fone);

    // 4. Identificação.
    const QDateTime Agora = QDateTime::currentDateTime();
    TIde& Ide = NFe.Ide;
    Ide.natOp = QStringLiteral("VENDA CONSUMIDOR");
    Ide.modelo = 65;
    Ide.serie = 1;
    Ide.nNF = aNumeroNota;
    Ide.cNF = GerarCodigoNumerico(aNumeroNota, 8);
    Ide.dEmi = Agora;
    Ide.dSaiEnt = Agora;
    Ide.hSaiEnt = Agora;
    Ide.tpNF = TpcnTipoNFe::tnSaida;
    Ide.verProc = QStringLiteral("DIDu");
    // The company's UF abbreviation is converted to the numeric state code.
    Ide.cUF = SiglaUFToCodigoUF(Empresa.UF);
    Ide.cMunFG = Empresa.IDCidade;
    Ide.finNFe = TpcnFinalidadeNFe::fnNormal;
    Ide.tpImp = TpcnTipoImpressao::tiNFCe;
    Ide.indFinal = TpcnConsumidorFinal::cfConsumidorFinal;
    Ide.indPres = TpcnPresencaComprador::pcPresencial;
    NFe.Transp.modFrete = TpcnModalidadeFrete::mfSemFrete;

    // 5. Forma de emissão.
    if (aContingencia) {
        // The engine configuration and ide both get the emission form. Contingency also records
        // its entry time and a fixed justification.
        FDIDuNFe->Configuracoes().Geral().SetFormaEmissao(TpcnTipoEmissao::teOffLine);
        Ide.tpEmis = TpcnTipoEmissao::teOffLine;
        Ide.dhCont = Agora;
        Ide.xJust = QStringLiteral("ERRO ACESSO WEBSERVICE");
    } else {
        FDIDuNFe->Configuracoes().Geral().SetFormaEmissao(TpcnTipoEmissao::teNormal);
        Ide.tpEmis = TpcnTipoEmissao::teNormal;
    }

    // 6. Emitente.
    TEmit& Emit = NFe.Emit;
    Emit.CNPJCPF = Empresa.CNPJ;
    Emit.IE = Empresa.IE;
    Emit.xNome = Empresa.Nome;
    Emit.xFant = Empresa.NomeFantasia;
    Emit.IEST.clear();
    Emit.CNAE = Empresa.CNAE;
    Emit.IM = Empresa.IM;
    bool Ok = false;
    // The CRT comes from the numeric tax regime; RegimeNormal below decides which ICMS branch each
    // item takes.
    Emit.CRT = StrToTpcnCRT(Ok, QString::number(Empresa.REGIME_TRIB));
    Emit.EnderEmit.fone = Empresa.Fone;
    Emit.EnderEmit.CEP = Empresa.Cep;
    Emit.EnderEmit.xLgr = Empresa.Endereco;
    Emit.EnderEmit.nro = Empresa.Numero;
    Emit.EnderEmit.xCpl = Empresa.Complemento;
    Emit.EnderEmit.xBairro = Empresa.Bairro;
    Emit.EnderEmit.cMun = Empresa.IDCidade;
    Emit.EnderEmit.xMun = Empresa.Cidade;
    Emit.EnderEmit.UF = Empresa.UF;
    Emit.EnderEmit.cPais = 1058;
    Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
    const bool RegimeNormal = Emit.CRT == TpcnCRT::crtRegimeNormal;

    // 7. Contador.
    const QString Contador = GetCNPJContador(Empresa.IDContabilidade).trimmed();
    // The accountant's CNPJ, when registered, is added to autXML as digits only.
    if (!Contador.isEmpty())
        NFe.autXML.New().CNPJCPF = SomenteDigitos(Contador);

    // 8. Destinatário.
    TDest& Dest = NFe.Dest;
    // Filled from mCliente as NFCeEnviar loaded it. With no matching row this holds only the typed
    // document, or nothing at all.
    Dest.CNPJCPF = mCliente.Documento;
    Dest.xNome = mCliente.Nome;
    Dest.ISUF.clear();
    Dest.indIEDest = TpcnindIEDest::inNaoContribuinte;
    Dest.EnderDest.fone = mCliente.Fone;
    Dest.EnderDest.xLgr = mCliente.Endereco;
    Dest.EnderDest.nro = mCliente.Numero;
    Dest.EnderDest.xCpl = mCliente.Complemento;
    Dest.EnderDest.xBairro = mCliente.Bairro;
    Dest.EnderDest.xMun = mCliente.Cidade;
    Dest.EnderDest.cMun = mCliente.IDCidade;
    Dest.EnderDest.UF = mCliente.UF;
    Dest.EnderDest.CEP = mCliente.CEP;
    Dest.EnderDest.cPais = mCliente.IDPais;
    Dest.EnderDest.xPais = mCliente.Pais;

    // 9 e 10. Itens; os códigos fiscais vêm do produto pelo CODIGO (nunca pela referência,
    // que poderia ser a de outro produto).
    TConsulta Produto(
        FModuloPDV.Conexao(),
        QStringLiteral("SELECT ID_CST_PIS, ID_CST_COFINS, ID_CST_ORIGEM, ID_CST_ICMS, "
                       "ID_CSOSN_ICMS, INDESCALA, ID_ANP, CODIGO_BARRA FROM "
                       "CAD_PRODUTOS WHERE CODIGO = :CODIGO"));
    const int CfopVenda = Venda.Campo(QStringLiteral("CFOP")).AsInteger();
    // A sale CFOP of 5656 or 6656 makes every item carry the ANP code and the company's UF as
    // consumption state.
    const bool Combustivel = CfopVenda == 5656 || CfopVenda == 6656;
    Currency Produtos, Descontos, Outros, ValorNota, BaseICMS, ValorICMS, ValorPIS, ValorCOFINS,
        Aproximados, Federais, Estaduais;
    // Items come in the order of QryVendaItem (ITEM, then STATUS).
    for (Itens.Primeiro(); !Itens.Eof(); Itens.Proximo()) {
        auto Campo = [&Itens](const char* Nome) -> TCampo& {
            return Itens.Campo(QLatin1String(Nome));
        };
        const int IdProduto = Campo("ID_PRODUTO").AsInteger();
        Produto.Fechar();
        Produto.Param(QStringLiteral("CODIGO"), IdProduto);
        Produto.Abrir();
        // Product fields are read as trimmed text and parsed. A missing product row or a
        // non-numeric value gives 0, so a blank ID_CST_PIS becomes "00" below.
        auto Inteiro = [&Produto](const char* Nome) {
            if (Produto.Vazia())
                return 0;
            bool Numerico = false;
            const int N = Produto.Campo(QLatin1String(Nome)).AsString().trimmed().toInt(&Numerico);
            return Numerico ? N : 0;
        };
        auto Texto = [&Produto](const char* Nome) {
            return Produto.Vazia() ? QString()
                                   : Produto.Campo(QLatin1String(Nome)).AsString().trimmed();
        };
        TDetCollectionItem& Det = NFe.Det.New();
        TProd& Prod = Det.Prod;
        Prod.CEST.clear();
        Prod.CFOP = Campo("CFOP").AsString();
        Prod.NCM = Campo("NCM").AsString();
        Prod.nItem = Campo("ITEM").AsInteger();
        Prod.cProd = QString::number(IdProduto);
        Prod.xProd = Campo("DESCRICAO").AsString();
        Prod.EXTIPI.clear();
        Prod.uCom = Campo("UND").AsString();
        Prod.uTrib = Prod.uCom;
        Prod.qCom = Campo("QUANTIDADE").AsCurrency();
        Prod.qTrib = Prod.qCom;
        Prod.vUnCom = Campo("VLR_UNIT").AsDouble();
        Prod.vUnTrib = Prod.vUnCom;
        // O valor do item arredondado uma vez, como o VLR_BRUTO que soma no total da venda.
        const Currency ValorItem = ArredondarMeioPar(Campo("VLR_BRUTO").AsCurrency(), 2);
        Prod.vProd = ValorItem;
        Prod.vDesc = ArredondarMeioPar(Campo("VLR_DESCONTO").AsCurrency(), 2);
        Prod.IndTot = TpcnIndicadorTotal::itSomaTotalNFe;
        Produtos += ValorItem;
        // Each item adds gross minus discount plus other charges to the note value; for example
        // 10.00 − 1.00 + 0 = 9.00.
        ValorNota += ValorItem - Prod.vDesc + Prod.vOutro;
        Descontos += Prod.vDesc;
        Outros += Prod.vOutro;

        const Currency Federal = ArredondarMeioPar(Campo("IN_VL_FEDERAL").AsCurrency(), 2);
        const Currency Estadual = ArredondarMeioPar(Campo("IN_VL_ESTADUAL").AsCurrency(), 2);
        TImposto& Imposto = Det.Imposto;
        // The item's approximate tax is federal plus state; both are also summed separately for
        // the DANFCe summary.
        Imposto.vTotTrib = Federal + Estadual;
        Aproximados += Federal + Estadual;
        Federais += Federal;
        Estaduais += Estadual;

        Imposto.ICMS.orig =
            StrToTpcnOrigemMercadoria(Ok, QString::number(Inteiro("ID_CST_ORIGEM")));
        if (RegimeNormal) {
            // Padded to two digits, so ID_CST_ICMS 0 becomes "00". An unknown code aborts the
            // whole note.
            const QString Cst =
                QStringLiteral("%1").arg(Inteiro("ID_CST_ICMS"), 2, 10, QLatin1Char('0'));
            Imposto.ICMS.CST = StrToTpcnCSTIcms(Ok, Cst);
            if (!Ok)
                throw std::runtime_error(QStringLiteral("Situação tributária \"%1\" desconhecida.")
                                             .arg(Cst)
                                             .toStdString());
            const TpcnCSTIcms C = Imposto.ICMS.CST;
            if (C == TpcnCSTIcms::cst10 || C == TpcnCSTIcms::cst30 || C == TpcnCSTIcms::cst60 ||
                C == TpcnCSTIcms::cst70 || C == TpcnCSTIcms::cst90)
                Prod.CEST = Campo("CEST").AsString();
            Imposto.ICMS.modBC = TpcnDeterminacaoBaseIcms::dbiValorOperacao;
            // CST 60 gets a zero base. Only items with a positive base add to the ICMS base and
            // value totals.
            Imposto.ICMS.vBC = C == TpcnCSTIcms::cst60 ? Currency() : ValorItem;
            Imposto.ICMS.pICMS = Campo("ICMS").AsCurrency();
            Imposto.ICMS.vICMS = Campo("VLR_ICMS").AsCurrency();
            Imposto.ICMS.pRedBC = Currency();
            if (Imposto.ICMS.vBC > Currency()) {
                BaseICMS += Imposto.ICMS.vBC;
                ValorICMS += Imposto.ICMS.vICMS;
            }
        } else {
            // The CSOSN is not padded (102 stays "102"), and an unknown code aborts the note.
            const QString Csosn = QString::number(Inteiro("ID_CSOSN_ICMS"));
            Imposto.ICMS.CSOSN = StrToTpcnCSOSNIcms(Ok, Csosn);
            if (!Ok || Csosn.isEmpty())
                throw std::runtime_error(
                    QStringLiteral("Situação tributária no simples nacional \"%1\" desconhecida.")
                        .arg(Csosn)
                        .toStdString());
            const TpcnCSOSNIcms C = Imposto.ICMS.CSOSN;
            if (C == TpcnCSOSNIcms::csosn201 || C == TpcnCSOSNIcms::csosn202 ||
                C == TpcnCSOSNIcms::csosn203 || C == TpcnCSOSNIcms::csosn500 ||
                C == TpcnCSOSNIcms::csosn900)
                Prod.CEST = Campo("CEST").AsString();
            // The Simples Nacional credit rate and value are copied from the sale line as stored.
            Imposto.ICMS.pCredSN = Campo("SN_ALIQCREDITO").AsCurrency();
            Imposto.ICMS.vCredICMSSN = Campo("SN_VCREDITO").AsCurrency();
        }
        Imposto.ICMS.pFCP = Currency();

        const QString CstPis =
            QStringLiteral("%1").arg(Inteiro("ID_CST_PIS"), 2, 10, QLatin1Char('0'));
        Imposto.PIS.CST = StrToTpcnCstPis(Ok, CstPis);
        if (!Ok)
            throw std::runtime_error(
                QStringLiteral("Situação tributária do PIS \"%1\" desconhecida.")
                    .arg(CstPis)
                    .toStdString());
        // PIS and COFINS use the rounded item value as base, with the rate and value taken from
        // the sale line.
        Imposto.PIS.vBC = ValorItem;
        Imposto.PIS.pPIS = Campo("PPIS").AsCurrency();
        Imposto.PIS.vPIS = Campo("VPIS").AsCurrency();
        const QString CstCofins =
            QStringLiteral("%1").arg(Inteiro("ID_CST_COFINS"), 2, 10, QLatin1Char('0'));
        Imposto.COFINS.CST = StrToTpcnCstCofins(Ok, CstCofins);
        if (!Ok)
            throw std::runtime_error(
                QStringLiteral("Situação tributária do COFINS \"%1\" desconhecida.")
                    .arg(CstCofins)
                    .toStdString());
        Imposto.COFINS.vBC = ValorItem;
        Imposto.COFINS.pCOFINS = Campo("PCOFINS").AsCurrency();
        Imposto.COFINS.vCOFINS = Campo("VCOFINS").AsCurrency();
        ValorPIS += Imposto.PIS.vPIS;
        ValorCOFINS += Imposto.COFINS.vCOFINS;

        // INDESCALA é SIM/NAO no cadastro: SIM é produzido em escala relevante.
        const QString Escala = Texto("INDESCALA").toUpper();
        Prod.indEscala = (Escala == QLatin1String("SIM") || Escala == QLatin1String("S"))
                             ? TpcnIndEscala::ieRelevante
                             : TpcnIndEscala::ieNenhum;
        if (Prod.indEscala == TpcnIndEscala::ieNaoRelevante)
            Prod.CNPJFab = GetCNPJFabricante(QString::number(IdProduto));
        if (Combustivel) {
            Prod.comb.cProdANP = Inteiro("ID_ANP");
            Prod.comb.UFcons = Empresa.UF;
        }
        // The barcode comes from the product record. An empty or invalid GTIN becomes "SEM GTIN"
        // for both the commercial and the taxable code.
        Prod.cEAN = Texto("CODIGO_BARRA");
        DIDuValidador->SetDocumento(Prod.cEAN);
        if (Prod.cEAN.isEmpty() || !DIDuValidador->Validar())
            Prod.cEAN = QStringLiteral("SEM GTIN");
        Prod.cEANTrib = Prod.cEAN;
    }

    // 11. Totais.
    TICMSTot& Tot = NFe.Total.ICMSTot;
    Tot.vBC = BaseICMS;
    Tot.vICMS = ValorICMS;
    // Freight, insurance, ST, import tax and IPI totals are always zero on this note.
    Tot.vFrete = Tot.vSeg = Tot.vBCST = Tot.vST = Tot.vII = Tot.vIPI = Currency();
    Tot.vOutro = Outros;
    Tot.vPIS = ValorPIS;
    Tot.vCOFINS = ValorCOFINS;
    Tot.vProd = Produtos;
    Tot.vDesc = Descontos;
    Tot.vTotTrib = Aproximados;
    Tot.vNF = ValorNota;

    // 12. Resumo dos tributos no DANFCe.
    for (TDIDuDFeDANFeReport* Danfe : {static_cast<TDIDuDFeDANFeReport*>(DIDuNFeDANFeESCPOS),
                                       static_cast<TDIDuDFeDANFeReport*>(DIDuNFeDANFCeBand)}) {
        Danfe->ImprimeTributos = TpcnTributos::trbSeparadamente;
        Danfe->vTribFed = Federais.ToDouble();
        Danfe->vTribEst = Estaduais.ToDouble();
        Danfe->vTribMun = 0;
        Danfe->FonteTributos = QStringLiteral("IBPT");
        Danfe->ChaveTributos.clear();
    }

    // 13. Pagamentos.
    const Currency Dinheiro = Venda.Campo(QStringLiteral("VALORDINHEIRO")).AsCurrency();
    const Currency Troco = Venda.Campo(QStringLiteral("TROCO")).AsCurrency();
    if (Dinheiro > Currency()) {
        TpagCollectionItem& Pag = NFe.pag.New();
        Pag.tPag = TpcnFormaPagamento::fpDinheiro;
        Pag.indPag = TpcnIndicadorPagamento::ipVista;
        // With change, the cash payment is reported as tendered: VALORDINHEIRO 42.00 and TROCO
        // 8.00 give vPag 50.00 and vTroco 8.00.
        Pag.vPag = Troco > Currency() ? Dinheiro + Troco : Dinheiro;
    }
    const Currency PIX = Venda.Campo(QStringLiteral("VLR_PIX")).AsCurrency();
    if (PIX > Currency()) {
        TpagCollectionItem& Pag = NFe.pag.New();
        Pag.tPag = TpcnFormaPagamento::fpPagamentoInstantaneoEstatico;
        Pag.vPag = PIX;
        Pag.indPag = TpcnIndicadorPagamento::ipVista;
    }
    // Store credit and cheques are the receivable sums for this sale and are marked as deferred
    // payments; a zero sum adds no payment.
    const Currency Loja = SQLGetValorParcelas(Codigo, QStringLiteral("CREDITOLOJA"));
    if (Loja > Currency()) {
        TpagCollectionItem& Pag = NFe.pag.New();
        Pag.tPag = TpcnFormaPagamento::fpCreditoLoja;
        Pag.vPag = Loja;
        Pag.indPag = TpcnIndicadorPagamento::ipPrazo;
    }
    const Currency Cheque = SQLGetValorParcelas(Codigo, QStringLiteral("CHEQUE"));
    if (Cheque > Currency()) {
        TpagCollectionItem& Pag = NFe.pag.New();
        Pag.tPag = TpcnFormaPagamento::fpCheque;
        Pag.vPag = Cheque;
        Pag.indPag = TpcnIndicadorPagamento::ipPrazo;
    }
    TConsulta& Cartao = FModuloPDV.QryGetCartao;
    Cartao.Fechar();
    Cartao.Param(QStringLiteral("EMPRESA"), EmpresaAtual());
    Cartao.Param(QStringLiteral("IDVENDA"), Codigo);
    Cartao.Abrir();
    // There is one payment per group of kind, CNPJ, NSU, brand and payment form, carrying the
    // group total. Any kind other than CARTAO CREDITO is reported as debit.
    for (Cartao.Primeiro(); !Cartao.Eof(); Cartao.Proximo()) {
        TpagCollectionItem& Pag = NFe.pag.New();
        Pag.tPag =
            Cartao.Campo(QStringLiteral("ESPECIE")).AsString() == QLatin1String("CARTAO CREDITO")
                ? TpcnFormaPagamento::fpCartaoCredito
                : TpcnFormaPagamento::fpCartaoDebito;
        Pag.vPag = Cartao.Campo(QStringLiteral("TOTAL")).AsCurrency();
        Pag.indPag = TpcnIndicadorPagamento::ipVista;
        Pag.tpIntegra = TtpIntegra::tiPagNaoIntegrado;
        Pag.CNPJ = Cartao.Campo(QStringLiteral("CARTAO_CNPJ")).AsString();
        // The stored integer is cast directly, so it must equal the brand enum's ordinal.
        Pag.tBand = static_cast<TpcnBandeiraCartao>(
            Cartao.Campo(QStringLiteral("CARTAO_BANDEIRA")).AsInteger());
        Pag.cAut = Cartao.Campo(QStringLiteral("CARTAO_NSU")).AsString();
    }
    Cartao.Fechar();
    NFe.pag.vTroco = Troco > Currency() ? ArredondarMeioPar(Troco, 2) : Currency();

    // 14 e 15.
    NFe.InfAdic.infCpl.clear();
    NFe.InfAdic.infAdFisco.clear();
    // Builds the XML of the single note; signing, validating and sending are left to NFCeEnviar.
    Notas.GerarNFe();
}
