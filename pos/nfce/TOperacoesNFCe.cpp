/*
 * Carries out NFC-e operations for a sale read from VENDAS, driving the shared TDIDuNFe component.
 * The operations are resending an off-line note, cancelling it with an event, querying its status,
 * recovering it after a query, reprinting its DANFCe, and voiding ranges of numbers. Almost every
 * operation starts with CarregarNota, which empties the component's note list, loads the sale's
 * XML and throws when nothing loads. The later steps read Items(0) of that list, so they depend on
 * that load. Operations that swap in DANFCe restore DANFENFe through a destructor guard, and
 * TJanelaStatus closes the status window in the same way, even when a step throws.
 */
#include "pos/nfce/TOperacoesNFCe.h"

#include "core/ObjetosGlobais.h"
#include "core/RotinasSQL.h"
#include "core/TParametros.h"
#include "core/TSistema.h"
#include "core/TUsuario.h"
#include "fiscal/foundation/TInfEvento.h"
#include "fiscal/foundation/TProcNFe.h"
#include "fiscal/nfe/configuracao/TArquivosConfNFe.h"
#include "fiscal/nfe/modelo/TNFe.h"
#include "fiscal/services/componente/TDIDuNFe.h"
#include "fiscal/services/eventos/TEventoNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "fiscal/services/webservices/TNFeConsulta.h"
#include "fiscal/services/webservices/TNFeInutilizacao.h"
#include "fiscal/services/webservices/TNFeRetRecepcao.h"
#include "fiscal/services/webservices/TWebServices.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConexao.h"
#include "platform/db/TConsulta.h"
#include "platform/util/TextoUtil.h"
#include "printing/base/TDIDuDFeDANFeReport.h"
#include "pos/RotinasAuxiliares.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <stdexcept>

namespace {

// Written as NFE_CHAVEACESSO for every voided number. This applies both to an existing sale that
// is marked and to a placeholder row that is inserted.
const QString ChaveNaoGerada = QStringLiteral("CHAVE NÃO GERADA");

// Every failure in this file reaches callers as std::runtime_error, with the message converted to
// UTF-8 through toStdString.
[[noreturn]] void Falhar(const QString& Mensagem)
{
    throw std::runtime_error(Mensagem.toStdString());
}

// All text fields of TVendaNFCe are read through this function. Comparisons such as Transmitido ==
// "SIM" therefore ignore surrounding spaces.
QString Texto(TConsulta& Q, const char* Coluna)
{
    return Q.Campo(QLatin1String(Coluna)).AsString().trimmed();
}

/// Um texto que é número inteiro (aparado); nada quando não é.
std::optional<int> Inteiro(const QString& Valor)
{
    // Examples: " 65 " gives 65, "001" gives 1 and "-3" gives -3. Both "" and "6a" give nothing.
    bool Ok = false;
    const int N = Valor.trimmed().toInt(&Ok);
    return Ok ? std::optional<int>(N) : std::nullopt;
}

/// A janela de status enquanto o objeto vive: fecha também quando a operação lança.
class TJanelaStatus
{
public:
    // The window is opened only when a Status callback is set. The title is kept so the closing
    // call uses the same one.
    TJanelaStatus(const TAvisosEmail& Avisos, const QString& Titulo, const QString& Mensagem)
        : FAvisos(Avisos), FTitulo(Titulo)
    {
        if (FAvisos.Status)
            FAvisos.Status(Titulo, Mensagem, true);
    }
    // Closes the window with the same title, an empty message and false. This also runs when the
    // operation throws.
    ~TJanelaStatus()
    {
        if (FAvisos.Status)
            FAvisos.Status(FTitulo, QString(), false);
    }
    // Copying is disabled because a copy would close the window a second time.
    TJanelaStatus(const TJanelaStatus&) = delete;
    TJanelaStatus& operator=(const TJanelaStatus&) = delete;

private:
    // This is a reference: the TAvisosEmail must outlive this object, because the destructor still
    // calls it.
    const TAvisosEmail& FAvisos;
    QString FTitulo;
};

QString Numero6(int Numero)
{
    // Pads to six digits, so 123 becomes "000123". Longer numbers are not cut, so 1234567 stays as
    // it is.
    return QStringLiteral("%1").arg(Numero, 6, 10, QLatin1Char('0'));
}

} // namespace

std::optional<TVendaNFCe> TVendaNFCe::Ler(TConexao& Conexao, int Codigo)
{
    // One query returns the sale row together with three correlated sums of its items' tax values.
    // COALESCE makes each sum 0 for a sale that has no items.
    TConsulta Q(Conexao,
                QStringLiteral("SELECT V.*, "
                               "(SELECT COALESCE(SUM(I.IN_VL_FEDERAL), 0) FROM VENDAS_ITENS I "
                               "WHERE I.CODIGO = V.CODIGO) AS TRIB_FEDERAL, "
                               "(SELECT COALESCE(SUM(I.IN_VL_ESTADUAL), 0) FROM VENDAS_ITENS I "
                               "WHERE I.CODIGO = V.CODIGO) AS TRIB_ESTADUAL, "
                               "(SELECT COALESCE(SUM(I.IN_VL_MUNICIPAL), 0) FROM VENDAS_ITENS I "
                               "WHERE I.CODIGO = V.CODIGO) AS TRIB_MUNICIPAL "
                               "FROM VENDAS V WHERE V.CODIGO = :CODIGO"));
    Q.Param(QStringLiteral("CODIGO"), Codigo);
    Q.Abrir();
    // An unknown code gives nullopt instead of throwing.
    if (Q.Vazia())
        return std::nullopt;
    TVendaNFCe V;
    V.Codigo = Codigo;
    V.Empresa = Q.Campo(QStringLiteral("EMPRESA")).AsInteger();
    V.NumeroNotaFiscal = Q.Campo(QStringLiteral("NUMERO_NOTAFISCAL")).AsInteger();
    V.Modelo = Texto(Q, "MODELO");
    V.Serie = Texto(Q, "SERIE");
    V.TipoNF = Texto(Q, "TIPO_NF");
    V.Status = Texto(Q, "STATUS");
    V.Operacao = Texto(Q, "OPERACAO");
    V.Transmitido = Texto(Q, "NFE_TRANSMITIDO");
    V.Arquivo = Texto(Q, "NFE_ARQUIVO");
    V.ChaveAcesso = Texto(Q, "NFE_CHAVEACESSO");
    V.ProtocoloUso = Texto(Q, "NFE_PROTOCOLOUSO");
    V.Recibo = Texto(Q, "NFE_RECIBO");
    V.SituacaoCodigo = Texto(Q, "NFE_SITUACAOCODIGO");
    V.Emissao = Q.Campo(QStringLiteral("EMISSAO")).AsDate();
    V.TribFederal = Q.Campo(QStringLiteral("TRIB_FEDERAL")).AsDouble();
    V.TribEstadual = Q.Campo(QStringLiteral("TRIB_ESTADUAL")).AsDouble();
    V.TribMunicipal = Q.Campo(QStringLiteral("TRIB_MUNICIPAL")).AsDouble();
    return V;
}

bool TVendaNFCe::ArquivoXMLExiste() const
{
    // An empty path fails without checking the disk. A directory also fails, because only a
    // regular file counts.
    return !Arquivo.isEmpty() && QFileInfo(Arquivo).isFile();
}

TOperacoesNFCe::TOperacoesNFCe(TDIDuNFe& NFe, TConexao& Conexao) : FNFe(NFe), FConexao(Conexao) {}

TRecusaNFCe TOperacoesNFCe::RecusaReenvio(const TVendaNFCe& Venda)
{
    // The checks run in order, so a sale that is both transmitted and cancelled gives
    // JaTransmitido.
    if (Venda.Transmitido == QLatin1String("SIM"))
        return TRecusaNFCe::JaTransmitido;
    if (Venda.Operacao == QLatin1String("CANCELADO"))
        return TRecusaNFCe::JaCancelado;
    return TRecusaNFCe::Nenhuma;
}

TRecusaNFCe TOperacoesNFCe::RecusaCancelamento(const TVendaNFCe& Venda)
{
    // The order decides the reason given. For example, Transmitido "NAO" together with Operacao
    // "CANCELADO" gives NaoTransmitido, not JaCancelado.
    if (Venda.Transmitido != QLatin1String("SIM"))
        return TRecusaNFCe::NaoTransmitido;
    if (Venda.Operacao == QLatin1String("CANCELADO"))
        return TRecusaNFCe::JaCancelado;
    if (Venda.Status == QLatin1String("ABERTO"))
        return TRecusaNFCe::NaoConcluida;
    return TRecusaNFCe::Nenhuma;
}

void TOperacoesNFCe::CarregarNota(const QString& Arquivo)
{
    TNotasFiscais& Notas = FNFe.NotasFiscais();
    // The list is cleared before loading so that a note left by an earlier operation can never sit
    // at Items(0). It is cleared again on failure so a partial load is not left behind. A blank
    // name produces a message that ends in an empty name.
    Notas.Clear();
    const QString Nome = Arquivo.trimmed();
    if (Nome.isEmpty() || !QFileInfo(Nome).isFile() || !Notas.LoadFromFile(Nome) ||
        Notas.Count() == 0) {
        Notas.Clear();
        Falhar(QStringLiteral("Arquivo XML não foi encontrado.\r\n") + Nome);
    }
}

void TOperacoesNFCe::RestaurarDANFE()
{
    // Called by the guards in RecuperarNFCe and ReimprimirNFCe once they have finished with
    // DANFCe.
    FNFe.SetDANFE(DANFENFe);
}

void TOperacoesNFCe::ReenviarNFCe(const TVendaNFCe& Venda)
{
    // The window stays open for the whole resend, including the accountant mail.
    TJanelaStatus Janela(Avisos,
                         QStringLiteral("NFC-e: ") + Numero6(Venda.NumeroNotaFiscal) +
                             QStringLiteral(" emitida em modo off-line."),
                         QStringLiteral("Aguarde... reenviando NFC-e."));
    const QString Lote = GerarLoteNFCe();
    CarregarNota(Venda.Arquivo);
    FNFe.Enviar(Lote, false, FNFe.NotasFiscais().Count() == 1, false);
    // AtualizarVenda runs after Enviar because it reads the procNFe that the send fills in. If
    // Enviar throws, the sale is not updated and no mail is sent.
    AtualizarVenda(Venda.Codigo);
    EnviarXMLContador(Venda.Codigo, FNFe, 0, Avisos);
}

void TOperacoesNFCe::AtualizarVenda(int Codigo)
{
    TNotasFiscais& Notas = FNFe.NotasFiscais();
    if (Notas.Count() == 0)
        Falhar(QStringLiteral("Nenhuma NFC-e carregada para gravar na venda."));
    NotaFiscal& Nota = Notas.Items(0);
    const TProcNFe& Proc = Nota.NFe().procNFe;
    // The same SIM or NAO value goes to both STATUS and NFE_TRANSMITIDO. A sale whose cStat is not
    // confirmed therefore stays "NAO" and passes RecusaReenvio again. The protocol number fills
    // both NFE_RECIBO and NFE_PROTOCOLOUSO, and NFE_VALIDADO is set to 'SIM' in every case.
    const bool Confirmada = TDIDuNFe::CstatConfirmada(Proc.cStat());
    const QString Situacao = Confirmada ? QStringLiteral("SIM") : QStringLiteral("NAO");
    TConsulta Q(FConexao, QStringLiteral(
                              "UPDATE VENDAS SET NFE_ARQUIVO = :ARQUIVO, NFE_CHAVEACESSO = :CHAVE, "
                              "NFE_VALIDADO = 'SIM', NFE_RECIBO = :PROTOCOLO, "
                              "NFE_PROTOCOLOUSO = :PROTOCOLO, NFE_SITUACAOSEFAZ = :MOTIVO, "
                              "NFE_SITUACAOCODIGO = :CSTAT, STATUS = :SITUACAO, "
                              "NFE_TRANSMITIDO = :SITUACAO WHERE CODIGO = :CODIGO"));
    Q.Param(QStringLiteral("ARQUIVO"), Nota.NomeArq());
    Q.Param(QStringLiteral("CHAVE"), Proc.chNFe());
    Q.Param(QStringLiteral("PROTOCOLO"), Proc.nProt());
    Q.Param(QStringLiteral("MOTIVO"), Proc.xMotivo());
    // NFE_SITUACAOCODIGO holds the cStat as text.
    Q.Param(QStringLiteral("CSTAT"), QString::number(Proc.cStat()));
    Q.Param(QStringLiteral("SITUACAO"), Situacao);
    Q.Param(QStringLiteral("CODIGO"), Codigo);
    Q.Executar();
}

TRespostaCancelamento TOperacoesNFCe::CancelarNFCe(const TVendaNFCe& Venda,
                                                   const QString& Justificativa)
{
    TJanelaStatus Janela(Avisos,
                         QStringLiteral("Cancelar Venda: ") + Numero6(Venda.NumeroNotaFiscal),
                         QStringLiteral("Aguarde... cancelando NFC-e."));
    TRespostaCancelamento Resposta;
    // The time is taken once and used as dhEvento. It is also returned, so GravarCancelamento
    // writes the same moment as CANCELAMENTO_DATA.
    Resposta.DataEvento = QDateTime::currentDateTime();
    const int Lote = GerarIDLote();
    CarregarNota(Venda.Arquivo);
    TNFe& Nota = FNFe.NotasFiscais().Items(0).NFe();
    TEventoNFe& Eventos = FNFe.EventoNFe();
    // Earlier events are cleared so the single new event sits at index 0. That is where its answer
    // is read after sending.
    Eventos.Evento().Clear();
    Eventos.idLote = Lote;
    TInfEvento& Evento = Eventos.Evento().New().InfEvento;
    // The company CNPJ from the parameters is used when they are loaded. Otherwise the note's
    // emitter is used.
    Evento.SetCNPJ(FParametros ? FParametros->Empresa.CNPJ : Nota.Emit.CNPJCPF);
    Evento.dhEvento = Resposta.DataEvento;
    Evento.tpEvento = TpcnTpEvento::teCancelamento;
    // A chave e o protocolo da autorização que a nota traz; sem eles, os da venda.
    Evento.chNFe = Nota.procNFe.chNFe().isEmpty() ? Venda.ChaveAcesso : Nota.procNFe.chNFe();
    Evento.nSeqEvento = 1;
    Evento.detEvento.nProt =
        Nota.procNFe.nProt().isEmpty() ? Venda.ProtocoloUso : Nota.procNFe.nProt();
    Evento.detEvento.xJust = Justificativa.trimmed();
    FNFe.EnviarEvento(Lote);
    // If the list is empty after sending, the response carries only the DataEvento set above.
    if (Eventos.Evento().Count() > 0) {
        const TRetInfEvento& Ret = Eventos.Evento().Items(0).RetInfEvento;
        Resposta.cStat = Ret.cStat;
        Resposta.xMotivo = Ret.xMotivo;
        Resposta.nProt = Ret.nProt;
    }
    return Resposta;
}

// Writes the response exactly as given, without checking what its cStat means, and sets
// NFE_SITUACAOCODIGO to '3'. Returns false when no row has that code.
bool TOperacoesNFCe::GravarCancelamento(int Codigo, const TRespostaCancelamento& Resposta,
                                        int PlanoContas)
{
    TConsulta Q(FConexao, QStringLiteral(
                              "UPDATE VENDAS SET OPERACAO = 'CANCELADO', STATUS = 'CANCELADO', "
                              "NFE_SITUACAOSEFAZ = 'CANCELADO', CANCELAMENTO_DATA = :DATA, "
                              "CANCELAMENTO_MOTIVO = :MOTIVO, CANCELAMENTO_CODIGORETORNO = :CSTAT, "
                              "CANCELAMENTO_PROTOCOLO = :PROTOCOLO, NFE_SITUACAOCODIGO = '3', "
                              "ID_PLANO_CONTAS = :PLANO WHERE CODIGO = :CODIGO"));
    Q.Param(QStringLiteral("DATA"), Resposta.DataEvento);
    Q.Param(QStringLiteral("MOTIVO"), Resposta.xMotivo);
    Q.Param(QStringLiteral("CSTAT"), QString::number(Resposta.cStat));
    Q.Param(QStringLiteral("PROTOCOLO"), Resposta.nProt);
    Q.Param(QStringLiteral("PLANO"), PlanoContas);
    Q.Param(QStringLiteral("CODIGO"), Codigo);
    return Q.Executar() > 0;
}

bool TOperacoesNFCe::GravarCancelamentoPDV(int Codigo, std::optional<int> PlanoContas)
{
    // Unlike GravarCancelamento, this leaves STATUS and the response columns untouched. The plan
    // column is appended only when a plan is given, so nullopt keeps the stored ID_PLANO_CONTAS.
    TConsulta Q(FConexao,
                QStringLiteral("UPDATE VENDAS SET OPERACAO = 'CANCELADO', "
                               "NFE_SITUACAOSEFAZ = 'CANCELADO', CANCELAMENTO_DATA = :DATA") +
                    (PlanoContas ? QStringLiteral(", ID_PLANO_CONTAS = :PLANO") : QString()) +
                    QStringLiteral(" WHERE CODIGO = :CODIGO"));
    Q.Param(QStringLiteral("DATA"), QDateTime::currentDateTime());
    if (PlanoContas)
        Q.Param(QStringLiteral("PLANO"), *PlanoContas);
    Q.Param(QStringLiteral("CODIGO"), Codigo);
    return Q.Executar() > 0;
}

// Runs three steps in this order for the sale code: stock reversal, then deletion of receivables,
// then deletion of card entries. None of them checks whether the sale is actually marked
// cancelled.
void TOperacoesNFCe::ConcluirCancelamento(int Codigo)
{
    EstornarEstoqueVenda(Codigo, QStringLiteral("NFCE"), QStringLiteral("Venda cancelada"));
    SQLExcluirCtaReceber(Codigo);
    SQLExcluirCtaCartao(Codigo);
}

QStringList TOperacoesNFCe::SituacaoNFCe(const QString& Arquivo)
{
    // Empties the note list when the method leaves, including by an exception, so the queried note
    // does not stay loaded for the next operation.
    struct TLimpar
    {
        TDIDuNFe& NFe;
        ~TLimpar() { NFe.NotasFiscais().Clear(); }
    } Limpar{FNFe};
    CarregarNota(Arquivo);
    FNFe.Consultar();
    const TNFeConsulta& C = FNFe.WebServices().Consulta();
    // The dotted labels all have the same width, so the colons line up on a printed report.
    return {QString(),
            QStringLiteral("SITUAÇÃO DA NFCE:"),
            QStringLiteral("Chave............: ") + C.NFeChave(),
            QStringLiteral("Protocolo........: ") + C.Protocolo(),
            QStringLiteral("Código Retorno...: ") + QString::number(C.cStat()),
            QStringLiteral("Situação.........: ") + C.XMotivo()};
}

TResultadoRecuperacao TOperacoesNFCe::RecuperarNFCe(const TVendaNFCe& Venda)
{
    CarregarNota(Venda.Arquivo);
    FNFe.Consultar();
    const TNFeConsulta& C = FNFe.WebServices().Consulta();
    TResultadoRecuperacao R;
    R.cStat = C.cStat();
    R.xMotivo = C.XMotivo();
    NotaFiscal& Nota = FNFe.NotasFiscais().Items(0);
    // The infNFe ID carries a three-character prefix before the 44-digit key. mid(3) keeps only
    // the key.
    const QString ChaveNota = Nota.NFe().infNFe.ID.mid(3);
    // Autorizada, também fora de prazo (150): a nota e a venda ficam com o protocolo.
    if (R.cStat == 100 || R.cStat == 150) {
        // The XML is written again so the file holds the protocol. The name returned by NomeArq is
        // what gets stored in NFE_ARQUIVO.
        Nota.GravarXML();
        R.ArquivoXML = Nota.NomeArq();
        TConsulta Q(FConexao,
                    QStringLiteral("UPDATE VENDAS SET NFE_CHAVEACESSO = :CHAVE, "
                                   "NFE_PROTOCOLOUSO = :PROTOCOLO, NFE_ARQUIVO = :ARQUIVO, "
                                   "NFE_SITUACAOCODIGO = :SITUACAO WHERE CODIGO = :CODIGO"));
        Q.Param(QStringLiteral("SITUACAO"), QString::number(R.cStat));
        Q.Param(QStringLiteral("CHAVE"), ChaveNota);
        Q.Param(QStringLiteral("PROTOCOLO"), C.Protocolo());
        Q.Param(QStringLiteral("ARQUIVO"), R.ArquivoXML);
        Q.Param(QStringLiteral("CODIGO"), Venda.Codigo);
        Q.Executar();
        // Without DANFCe the sale is still updated, but no PDF is produced and ArquivoPDF stays
        // empty. The guard puts DANFENFe back even if printing throws.
        if (DANFCe) {
            struct TVoltar
            {
                TOperacoesNFCe& Op;
                ~TVoltar() { Op.RestaurarDANFE(); }
            } Voltar{*this};
            FNFe.SetDANFE(DANFCe);
            DANFCe->vTribFed = Venda.TribFederal;
            DANFCe->vTribEst = Venda.TribEstadual;
            DANFCe->vTribMun = Venda.TribMunicipal;
            // The PDF folder comes from the emission date, taken at the start of that day, and the
            // CNPJ reduced to digits.
            DANFCe->SetPathPDF(FNFe.Configuracoes().Arquivos().GetPathNFe(
                Venda.Emissao.startOfDay(),
                SomenteDigitos(FParametros ? FParametros->Empresa.CNPJ : Nota.NFe().Emit.CNPJCPF)));
            Nota.ImprimirPDF();
            R.ArquivoPDF = DANFCe->ArquivoPDF();
        }
        return R;
    }
    // Built for every status that is not authorised. For example, cStat 217 gives "Status:\r217-"
    // followed by the motive.
    R.Mensagem = QStringLiteral("Status:\r") + QString::number(R.cStat) + u'-' + R.xMotivo;
    // Only status 613 goes on to try adopting a new key from the motive.
    if (R.cStat != 613)
        return R;
    // A chave que a autoridade guarda: os 44 caracteres antes do "]" que fecha o motivo.
    const qsizetype Fim = R.xMotivo.lastIndexOf(u']');
    // For example, with the "]" at index 100, this takes characters 56 to 99. A "]" before index
    // 44, or no "]" at all, gives an empty string.
    const QString Nova = Fim >= 44 ? R.xMotivo.mid(Fim - 44, 44) : QString();
    // Anything other than exactly 44 digits leaves the file and the sale untouched, and only the
    // message is returned.
    if (Nova.size() != 44 ||
        !std::all_of(Nova.begin(), Nova.end(), [](QChar C) { return C.isDigit(); }))
        return R;
    const QString Antigo = Venda.Arquivo;
    QString Novo = Antigo;
    // If the stored path does not contain the old key, Novo equals Antigo. No rename happens then,
    // but the new key is still written below.
    if (!ChaveNota.isEmpty())
        Novo.replace(ChaveNota, Nova);
    // If the target name already exists or the rename fails, nothing is changed, and the message
    // explains why.
    if (Novo != Antigo && (QFileInfo::exists(Novo) || !QFile::rename(Antigo, Novo))) {
        R.Mensagem += QStringLiteral("\r\nO arquivo XML não pôde ser renomeado para a chave ") +
                      Nova + QStringLiteral(": a venda ficou como estava.");
        return R;
    }
    // If the update throws, the file is renamed back before rethrowing, so the file name and the
    // stored key stay in step.
    try {
        TConsulta Q(FConexao, QStringLiteral("UPDATE VENDAS SET NFE_CHAVEACESSO = :CHAVE, "
                                             "NFE_ARQUIVO = :ARQUIVO WHERE CODIGO = :CODIGO"));
        Q.Param(QStringLiteral("CHAVE"), Nova);
        Q.Param(QStringLiteral("ARQUIVO"), Novo);
        Q.Param(QStringLiteral("CODIGO"), Venda.Codigo);
        Q.Executar();
    } catch (...) {
        if (Novo != Antigo)
            QFile::rename(Novo, Antigo);
        throw;
    }
    return R;
}

void TOperacoesNFCe::ReimprimirNFCe(const TVendaNFCe& Venda, bool Cancelado, bool Sempre)
{
    // This check runs before the guard, so a missing DANFCe throws without touching the
    // component's DANFE.
    if (!DANFCe)
        Falhar(QStringLiteral("Componente DANFCe não associado."));
    struct TVoltar
    {
        TOperacoesNFCe& Op;
        ~TVoltar() { Op.RestaurarDANFE(); }
    } Voltar{*this};
    FNFe.SetDANFE(DANFCe);
    CarregarNota(Venda.Arquivo);
    const TProcNFe& Proc = FNFe.NotasFiscais().Items(0).NFe().procNFe;
    TNFeRetRecepcao& Retorno = FNFe.WebServices().Retorno();
    // With Sempre, the sale's protocol, receipt and key override those from the XML and from the
    // last return. Without it, they only fill values that are empty.
    if (Sempre || Proc.nProt().isEmpty())
        DANFCe->Protocolo = Venda.ProtocoloUso;
    if (Sempre || Retorno.Recibo().isEmpty())
        Retorno.SetRecibo(Venda.Recibo);
    if (Sempre || Retorno.ChaveNFe().isEmpty())
        Retorno.SetChaveNFe(Venda.ChaveAcesso);
    if (Cancelado)
        FNFe.NotasFiscais().ImprimirCancelado();
    else
        FNFe.NotasFiscais().Imprimir();
    // The print is logged only when a user object exists.
    if (FUsuario)
        FUsuario->LogUsuario(QStringLiteral("Processamento de Nota Fiscal Eletrônica"),
                             QStringLiteral("Imprimiu DANFE da Nota Fiscal Eletrônica ") +
                                 QString::number(Venda.NumeroNotaFiscal));
}

QString ValidarInutilizacao(const TPedidoInutilizacao& Pedido)
{
    // The trimmed text must be at least 15 characters long. For example, 14 characters is rejected
    // and 15 is accepted.
    if (Pedido.Justificativa.trimmed().size() <= 14)
        return QStringLiteral("Justificativa de Inutilização deve ter mais de 15 caracteres!");
    const std::pair<QString, QString> Campos[] = {
        {QStringLiteral("Ano"), Pedido.Ano},
        {QStringLiteral("Modelo"), Pedido.Modelo},
        {QStringLiteral("Série"), Pedido.Serie},
        {QStringLiteral("Numeração Inicial"), Pedido.NumeroInicial},
        {QStringLiteral("Numeração Final"), Pedido.NumeroFinal}};
    // Each field must be a non-negative integer, and only the first failing field is reported. For
    // example, Série "1a" gives "\"1a\" não é um número válido para Série." An empty result means
    // the request is valid.
    for (const auto& [Nome, Valor] : Campos)
        if (!Inteiro(Valor) || *Inteiro(Valor) < 0)
            return QStringLiteral("\"%1\" não é um número válido para %2.")
                .arg(Valor.trimmed(), Nome);
    return {};
}

void InutilizarNFCe(TDIDuNFe& NFe, TConexao& Conexao, const TPedidoInutilizacao& Pedido)
{
    if (const QString Erro = ValidarInutilizacao(Pedido); !Erro.isEmpty())
        Falhar(Erro);
    // The validation above guarantees that each of these has a value.
    const int Ano = *Inteiro(Pedido.Ano);
    const int Modelo = *Inteiro(Pedido.Modelo);
    const int Serie = *Inteiro(Pedido.Serie);
    const int Inicial = *Inteiro(Pedido.NumeroInicial);
    const int Final = *Inteiro(Pedido.NumeroFinal);
    const int Empresa = EmpresaAtual();
    try {
        // When no parameters are loaded, the CNPJ is sent as an empty string.
        NFe.WebServices().Inutiliza(FParametros ? FParametros->Empresa.CNPJ : QString(),
                                    Pedido.Justificativa.trimmed(), Ano, Modelo, Serie, Inicial,
                                    Final);
    } catch (const std::exception& Falha) {
        // 563: a faixa já está inutilizada na autoridade; os números são marcados igualmente.
        if (NFe.WebServices().Inutilizacao().cStat() == 563)
            MarcarNumerosInutilizados(Conexao, Empresa, Modelo, Serie, Inicial, Final);
        // For any status other than 563, nothing is marked. The error is rethrown as runtime_error
        // with the same text.
        throw std::runtime_error(Falha.what());
    }
    // Numbers are marked only after the authority accepts the void.
    MarcarNumerosInutilizados(Conexao, Empresa, Modelo, Serie, Inicial, Final);
}

void MarcarNumerosInutilizados(TConexao& Conexao, int Empresa, int Modelo, int Serie, int Inicial,
                               int Final)
{
    // Modelo e série são texto na venda ("65", "1" ou "001"): comparados como números.
    TConsulta QryInutiliza(Conexao, QStringLiteral("SELECT CODIGO, MODELO, SERIE FROM VENDAS WHERE "
                                                   "EMPRESA = :ID AND NUMERO_NOTAFISCAL = :NUME "
                                                   "ORDER BY CODIGO"));
    TConsulta Marcar(Conexao, QStringLiteral("UPDATE VENDAS SET NFE_SITUACAOCODIGO = 'I', "
                                             "NFE_CHAVEACESSO = :CHAVE WHERE CODIGO = :CODIGO"));
    // Inserts a placeholder sale with zero client, user, till, seller and total. Its emission and
    // entry dates are today.
    TConsulta Guardar(
        Conexao,
        QStringLiteral("INSERT INTO VENDAS (NUMERO_NOTAFISCAL, NFE_CHAVEACESSO, MODELO, SERIE, "
                       "EMISSAO, DATA_ENTRADASAIDA, EMPRESA, ID_CLIENTE, ID_USUARIO, ID_CAIXA, "
                       "ID_VENDEDOR, TOTAL_NF, NFE_SITUACAOCODIGO) VALUES (:NUME, :CHAVE, "
                       ":MODELO, :SERIE, :HOJE, :HOJE, :ID, 0, 0, 0, 0, 0, 'I')"));
    // The range is inclusive. When Inicial is greater than Final, nothing is marked.
    for (int Numero = Inicial; Numero <= Final; ++Numero) {
        // The query is closed before its parameters are set for this number.
        QryInutiliza.Fechar();
        QryInutiliza.Param(QStringLiteral("ID"), Empresa);
        QryInutiliza.Param(QStringLiteral("NUME"), Numero);
        QryInutiliza.Abrir();
        int Codigo = 0;
        // The loop stops at the first match because Codigo becomes non-zero.
        for (QryInutiliza.Primeiro(); !QryInutiliza.Eof() && Codigo == 0; QryInutiliza.Proximo())
            if (Inteiro(Texto(QryInutiliza, "MODELO")) == Modelo &&
                Inteiro(Texto(QryInutiliza, "SERIE")) == Serie)
                Codigo = QryInutiliza.Campo(QStringLiteral("CODIGO")).AsInteger();
        QryInutiliza.Fechar();
        // A matching sale is updated rather than duplicated, so each number keeps a single row.
        if (Codigo > 0) {
            Marcar.Param(QStringLiteral("CHAVE"), ChaveNaoGerada);
            Marcar.Param(QStringLiteral("CODIGO"), Codigo);
            Marcar.Executar();
            continue;
        }
        Guardar.Param(QStringLiteral("NUME"), Numero);
        Guardar.Param(QStringLiteral("CHAVE"), ChaveNaoGerada);
        // Model and series are stored without padding, so series 1 is written as "1" and not
        // "001".
        Guardar.Param(QStringLiteral("MODELO"), QString::number(Modelo));
        Guardar.Param(QStringLiteral("SERIE"), QString::number(Serie));
        Guardar.Param(QStringLiteral("HOJE"), QDate::currentDate());
        Guardar.Param(QStringLiteral("ID"), Empresa);
        Guardar.Executar();
    }
}
