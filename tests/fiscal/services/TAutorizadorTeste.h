// SEFAZ local dos testes: confere cada mensagem como as autorizadoras (schema, assinatura, chave,
// QR Code) e responde como elas, inclusive mal.
#pragma once

#include "tests/support/TServidorSefazTeste.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <mutex>

/// Uma nota que a SEFAZ local autorizou (ou denegou), guardada pela chave.
struct TNotaNaSefaz
{
    QByteArray NFe;
    QString nProt;
    int cStat = 0;
    QString digVal;
    QDateTime dhRecbto;
    /// procEventoNFe registrados para a nota (cancelamento, por exemplo).
    QList<QByteArray> Eventos;
};

/// Defeitos de resposta que a SEFAZ local sabe simular.
enum class TDefeitoResposta
{
    Nenhum,
    Prefixado,
    Maiusculo,
    Escapado,
    CorpoVazio,
    Http500,
    SoapFault,
    Atraso,
    Fechar,
    NaoXml
};

/// Como a SEFAZ local empacota um documento da distribuição.
enum class TEmpacotamento
{
    Gzip,
    Zlib,
    Zip
};

/// Um documento que a distribuição entrega: o texto e como vai no docZip. InfZip não vazio
/// vai no lugar do empacotado (para simular Base64 ou compactação quebrados).
struct TDocumentoDistribuido
{
    QString NSU;
    QString Schema;
    QByteArray Documento;
    TEmpacotamento Empacotamento = TEmpacotamento::Gzip;
    QByteArray InfZip;
};

/// Liga-se a um TServidorSefazTeste e atende enviNFe, consReciNFe, consSitNFe, inutNFe,
/// consStatServ, ConsCad e admCscNFCe. Toda mensagem é conferida pelo schema oficial; as
/// assinaturas (infNFe, infInut) pelo xmlsec1 com a autoridade de teste; a chave pelo dígito; o
/// QR Code da NFC-e pelo CSC próprio. Uma mensagem que não passa recebe a rejeição da
/// autorizadora (215, 297, 225...) e fica em Falhas().
class TAutorizadorTeste
{
public:
    explicit TAutorizadorTeste(TServidorSefazTeste& Servidor);

    // Distribuição de DF-e

    /// Documentos que a próxima distribuição entrega (138); sem nenhum, 137.
    QList<TDocumentoDistribuido> Distribuicao;
    /// cStat forçado da distribuição (656, consumo indevido, por exemplo); 0: 137 ou 138.
    int cStatDistribuicao = 0;
    QString ultNSU = QStringLiteral("000000000000000");
    QString maxNSU = QStringLiteral("000000000000000");
    /// O que cada distribuição pediu: "ultNSU=...", "NSU=..." ou "chNFe=...".
    QStringList PedidosDistribuicao() const;
    /// O docZip (Base64) de um documento empacotado como pedido.
    static QByteArray Empacotar(const QByteArray& Documento, TEmpacotamento Empacotamento);

    /// CSC e identificador do CSC que a SEFAZ local usa para conferir o QR Code.
    QString CSC = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");
    int IdCSC = 1;
    /// Quantas consultas do recibo respondem 105 antes do 104.
    int Consultas105 = 1;
    int tMed = 1;
    /// cStat por número da nota (nNF) para rejeitar ou denegar (302, 539...).
    QMap<int, int> ResultadoPorNumero;
    /// digVal devolvido nos protocolos em vez do resumo da nota (vazio: o da nota).
    QString DigValForcado;
    /// Responde o pedido síncrono com 103 e recibo.
    bool SincronoComRecibo = false;
    TDefeitoResposta Defeito = TDefeitoResposta::Nenhum;
    int AtrasoMs = 0;
    /// dhRecbto das respostas de status (vazio: agora).
    QDateTime DataHoraStatus;

    // Eventos
    /// Chaves devolvidas em chNFePend em cada retEvento (vazio: nenhuma).
    QStringList ChavesPendentes;
    /// Cancelamento registrado fora do prazo (155 em vez de 135).
    bool CancelamentoForaDePrazo = false;
    /// Devolve os retEvento do lote na ordem inversa da dos eventos.
    bool InverterRespostas = false;
    /// cStat do lote de eventos em vez de 128 (0: 128).
    int cStatLoteEventos = 0;
    /// O Defeito vale só para os lotes de eventos (as outras mensagens são respondidas bem).
    bool DefeitoSoNosEventos = false;
    /// Os caminhos (URL sem o endereço) de cada requisição, em ordem.
    QStringList Caminhos() const;

    /// Registra o cancelamento da nota autorizada (evento 110111 com protocolo próprio).
    void Cancelar(const QString& Chave);
    /// Troca o digVal guardado da nota (o que a consulta da situação devolve).
    void DefinirDigest(const QString& Chave, const QString& digVal);
    QMap<QString, TNotaNaSefaz> Notas() const;
    /// As mensagens recusadas pela conferência, com o motivo.
    QStringList Falhas() const;
    /// Os payloads (o elemento dentro do corpo SOAP) recebidos, em ordem.
    QList<QByteArray> Payloads() const;
    /// A ação SOAP (cabeçalho SOAPAction ou parâmetro action do Content-Type) de cada
    /// requisição, em ordem.
    QStringList Acoes() const;

    /// Vazio quando o xmlsec1 aceita a assinatura do elemento (infNFe, infInut) confiando só na
    /// autoridade de teste; senão a saída dele.
    static QString ErroAssinatura(const QByteArray& Xml, const QString& Elemento);
    /// Dígito verificador da chave (módulo 11), calculado aqui.
    static int DigitoChave(const QString& Chave43);

private:
    TRespostaRoteiro Atender(const TRequisicaoRecebida& Requisicao);
    QByteArray Autorizar(const QByteArray& Payload);
    QByteArray ConsultarRecibo(const QByteArray& Payload);
    QByteArray ConsultarSituacao(const QByteArray& Payload);
    QByteArray Inutilizar(const QByteArray& Payload);
    QByteArray Distribuir(const QByteArray& Payload);
    QByteArray Status(const QByteArray& Payload);
    QByteArray Cadastro(const QByteArray& Payload);
    QByteArray CSCNFCe(const QByteArray& Payload);
    /// Confere o envEvento (schema, assinatura e detalhes de cada evento) e responde 128 com um
    /// retEvento por evento: 135, 136 (nota fora da base), 155 ou a rejeição 573 (duplicidade).
    QByteArray Eventos(const QByteArray& Payload);
    /// Confere e protocola uma nota; devolve o protNFe.
    QByteArray ProtocolarNota(const QByteArray& NFe, QString& Falha);
    QString ConferirQRCode(const QByteArray& NFe);
    QString ProximoProtocolo();
    TRespostaRoteiro Embalar(const QByteArray& Resultado, const QString& Elemento);

    mutable std::mutex FTrava;
    QMap<QString, TNotaNaSefaz> FNotas;
    QMap<QString, QList<QByteArray>> FLotes; // recibo -> protNFe
    QMap<QString, int> FConsultasDoRecibo;
    QStringList FInutilizadas;
    QStringList FPedidosDistribuicao;
    QStringList FFalhas;
    QList<QByteArray> FPayloads;
    QStringList FAcoes;
    QStringList FCaminhos;
    /// Eventos registrados: chave + tipo + sequência.
    QStringList FEventosRegistrados;
    qint64 FSequencia = 0;
};
