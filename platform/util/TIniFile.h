// Arquivo INI em memória: seções e chaves sem distinção de maiúsculas, ordem preservada.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <stdexcept>

/// Falha ao ler ou gravar um arquivo INI.
class EIniFile : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Leitor e gravador de arquivos INI (texto UTF-8). Lê o arquivo inteiro ao abrir; as gravações
/// ficam em memória até `Salvar`. Linhas iniciadas por ";" ou "#" são comentários e se mantêm.
/// Valores ausentes dão o padrão pedido; chaves repetidas valem pela primeira ocorrência.
class TIniFile
{
public:
    TIniFile() = default;
    /// Abre o arquivo; se ele não existe, começa vazio. Arquivo ilegível lança EIniFile.
    explicit TIniFile(const QString& Arquivo);

    static TIniFile DoTexto(const QString& Texto);
    void CarregarTexto(const QString& Texto);
    QString Texto() const;
    QString Arquivo() const { return FArquivo; }

    bool ExisteSecao(const QString& Secao) const;
    bool ExisteChave(const QString& Secao, const QString& Chave) const;
    QStringList LerSecoes() const;
    QStringList LerChaves(const QString& Secao) const;

    QString LerTexto(const QString& Secao, const QString& Chave, const QString& Padrao = {}) const;
    /// Inteiro da chave; ausente ou não numérico dá o padrão.
    int LerInteiro(const QString& Secao, const QString& Chave, int Padrao) const;
    /// Inteiro estrito: ausente dá o padrão; presente e não numérico lança EIniFile.
    int LerInteiroEstrito(const QString& Secao, const QString& Chave, int Padrao) const;
    /// "1"/"0" (e "True"/"False", "SIM"/"NAO") ; outro texto dá o padrão.
    bool LerBooleano(const QString& Secao, const QString& Chave, bool Padrao) const;
    /// Número com "." ou "," decimal; inválido dá o padrão.
    double LerReal(const QString& Secao, const QString& Chave, double Padrao) const;

    void GravarTexto(const QString& Secao, const QString& Chave, const QString& Valor);
    void GravarInteiro(const QString& Secao, const QString& Chave, int Valor);
    void GravarBooleano(const QString& Secao, const QString& Chave, bool Valor); ///< "1"/"0"
    void GravarReal(const QString& Secao, const QString& Chave, double Valor);
    void ApagarChave(const QString& Secao, const QString& Chave);
    void ApagarSecao(const QString& Secao);

    /// Grava no arquivo de abertura (ou no informado), criando a pasta; falha lança EIniFile.
    void Salvar(const QString& Arquivo = {});

private:
    struct TLinha
    {
        QString Chave; // vazio: comentário ou linha em branco, guardada em Bruta
        QString Valor;
        QString Bruta;
    };
    struct TSecao
    {
        QString Nome;
        QVector<TLinha> Linhas;
    };
    const TSecao* AcharSecao(const QString& Secao) const;
    TSecao* AcharSecao(const QString& Secao);
    const TLinha* AcharChave(const QString& Secao, const QString& Chave) const;

    QString FArquivo;
    QVector<TLinha> FCabecalho; // linhas antes da primeira seção
    QVector<TSecao> FSecoes;
};
