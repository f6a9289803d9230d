// Troca HTTP(S) sobre libcurl, com certificado de cliente mantido em memória.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>

struct x509_st;
struct evp_pkey_st;

/// Versão mínima de TLS aceita na conexão (nunca abaixo de 1.2).
enum class TVersaoTLS
{
    TLSv1_2,
    TLSv1_3
};

/// Uma troca HTTP(S) por vez: monta a requisição, apresenta o certificado do cliente (chave e
/// certificado do OpenSSL, nunca gravados em disco), verifica o servidor contra as autoridades do
/// sistema mais um arquivo de autoridades opcional e guarda a resposta. Usado pelo transporte do
/// motor fiscal.
class TTransporteHttps
{
public:
    /// Código interno de uma conexão que esgotou o tempo de espera.
    static constexpr int CodigoTimeOut = 10060;

    TTransporteHttps();
    ~TTransporteHttps();
    TTransporteHttps(const TTransporteHttps&) = delete;
    TTransporteHttps& operator=(const TTransporteHttps&) = delete;

    /// Guarda referências ao certificado, à chave e à cadeia (o chamador continua dono dos seus).
    void DefinirCertificadoCliente(x509_st* Certificado, evp_pkey_st* Chave,
                                   const QList<x509_st*>& Cadeia = {});
    void LimparCertificadoCliente();
    bool TemCertificadoCliente() const { return FCertificado != nullptr; }

    /// Arquivo PEM de autoridades confiáveis somado às do sistema (vazio: só as do sistema).
    QString ArquivoCA;
    /// Autoridades (PEM) confiadas além das do sistema e do ArquivoCA.
    QList<QByteArray> AutoridadesPEM;
    /// Tamanho máximo da resposta; acima dele a troca termina com erro (nada é guardado).
    qint64 LimiteResposta = 64LL * 1024 * 1024;
    int TimeOutMs = 5000;
    TVersaoTLS VersaoMinima = TVersaoTLS::TLSv1_2;
    QString ProxyHost;
    QString ProxyPort;
    QString ProxyUser;
    QString ProxyPass;

    /// Executa a troca. Falso quando nenhuma resposta HTTP chegou (veja CodigoInterno e
    /// DescricaoErro); verdadeiro com qualquer código HTTP recebido.
    bool Executar(const QByteArray& Metodo, const QString& URL, const QByteArray& Corpo,
                  const QStringList& Cabecalhos);
    /// Interrompe, de outra thread, a troca em andamento.
    void Abortar() { FAbortar = true; }

    int CodigoHttp() const { return FCodigoHttp; }
    int CodigoInterno() const { return FCodigoInterno; }
    const QByteArray& CorpoResposta() const { return FCorpoResposta; }
    const QStringList& CabecalhosResposta() const { return FCabecalhosResposta; }
    const QString& DescricaoErro() const { return FDescricaoErro; }
    void LimparResposta();

private:
    static int ConfigurarContexto(void* Curl, void* ContextoSSL, void* Dados);
    static size_t ReceberCorpo(char* Dados, size_t Tamanho, size_t Quantidade, void* Usuario);
    static size_t ReceberCabecalho(char* Dados, size_t Tamanho, size_t Quantidade, void* Usuario);
    static int Progresso(void* Usuario, long long, long long, long long, long long);

    x509_st* FCertificado = nullptr;
    evp_pkey_st* FChave = nullptr;
    QList<x509_st*> FCadeia;
    std::atomic<bool> FAbortar{false};
    bool FRespostaExcedida = false;
    int FCodigoHttp = 0;
    int FCodigoInterno = 0;
    QByteArray FCorpoResposta;
    QStringList FCabecalhosResposta;
    QString FDescricaoErro;
    QString FErroContexto;
};
