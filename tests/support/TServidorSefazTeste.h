// Serviço SEFAZ de teste: HTTPS em 127.0.0.1 com a autoridade de teste e certificado de cliente.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

/// Uma requisição que chegou ao serviço de teste.
struct TRequisicaoRecebida
{
    QByteArray Metodo;
    QByteArray Caminho;
    QList<QPair<QByteArray, QByteArray>> Cabecalhos;
    QByteArray Corpo;
    /// Assunto do certificado que o cliente apresentou.
    QString CertificadoCliente;

    /// Valor do cabeçalho (nome sem diferença de caixa); vazio quando ausente.
    QByteArray Cabecalho(const QByteArray& Nome) const;
    bool TemCabecalho(const QByteArray& Nome) const;
};

/// O que o serviço de teste responde a uma requisição.
struct TRespostaRoteiro
{
    int Status = 200;
    QByteArray Corpo;
    QByteArray TipoConteudo = "application/soap+xml; charset=utf-8";
    /// Espera antes de responder (para o teste de tempo esgotado); termina com o servidor.
    int AtrasoMs = 0;
    /// Fecha a conexão sem responder nada.
    bool Fechar = false;
};

/// Servidor TLS (OpenSSL, thread própria) que exige certificado de cliente emitido pela
/// autoridade de teste e responde SOAP 1.2 conforme o roteiro do teste.
class TServidorSefazTeste
{
public:
    /// Sem ExigirCertificadoCliente, aceita clientes sem certificado (download de arquivos).
    explicit TServidorSefazTeste(bool ExigirCertificadoCliente = true);
    ~TServidorSefazTeste();
    TServidorSefazTeste(const TServidorSefazTeste&) = delete;
    TServidorSefazTeste& operator=(const TServidorSefazTeste&) = delete;

    quint16 Porta() const { return FPorta; }
    QString URL(const QString& Caminho = QStringLiteral("/ws/NFeAutorizacao4.asmx")) const;

    /// A mesma resposta para toda requisição.
    void Responder(const TRespostaRoteiro& Resposta);
    /// Resposta calculada a partir da requisição.
    void Roteiro(std::function<TRespostaRoteiro(const TRequisicaoRecebida&)> Funcao);

    QList<TRequisicaoRecebida> Recebidas() const;
    /// Conexões cujo aperto de mão TLS falhou (certificado recusado, por exemplo).
    int HandshakesRecusados() const;
    /// Envelope SOAP de resposta com o conteúdo dado em soap:Body.
    static QByteArray EnvelopeResposta(const QByteArray& Conteudo);

private:
    struct TEstado;
    void Laco();
    void Atender(int Socket);

    std::unique_ptr<TEstado> FEstado;
    quint16 FPorta = 0;
    std::thread FThread;
};
