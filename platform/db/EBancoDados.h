// Exceções da camada de dados: falhas do Firebird e uso indevido de um conjunto de dados.
#pragma once

#include <QList>
#include <QString>

#include <stdexcept>

/// Falha informada pelo Firebird (conexão, comando SQL, transação, serviço).
/// A mensagem é o vetor de erro do servidor já formatado em texto, precedido de uma
/// explicação em português quando o caso é conhecido (senha, arquivo, servidor, bloqueio).
class EBancoDados : public std::runtime_error
{
public:
    explicit EBancoDados(const QString& Mensagem, int SqlCode = 0, QList<qint64> CodigosGds = {},
                         const QString& Comando = QString());

    QString Mensagem() const { return FMensagem; }
    /// SQLCODE do erro (negativo), 0 quando não veio do servidor.
    int SqlCode() const { return FSqlCode; }
    /// Primeiro código GDS (isc_*) do vetor de erro, 0 quando não veio do servidor.
    qint64 CodigoGds() const { return FCodigosGds.isEmpty() ? 0 : FCodigosGds.first(); }
    /// Todos os códigos GDS do vetor, na ordem.
    const QList<qint64>& CodigosGds() const { return FCodigosGds; }
    bool ContemGds(qint64 Codigo) const { return FCodigosGds.contains(Codigo); }
    /// Texto SQL do comando que falhou (vazio para falhas de conexão).
    QString Comando() const { return FComando; }

    /// Registro bloqueado ou alterado por outra transação (espera esgotada, deadlock).
    bool EhConflitoBloqueio() const;
    /// Violação de chave primária, única ou estrangeira.
    bool EhViolacaoIntegridade() const;

private:
    QString FMensagem;
    int FSqlCode = 0;
    QList<qint64> FCodigosGds;
    QString FComando;
};

/// Uso indevido de uma consulta ou de seus campos: campo inexistente, conversão impossível,
/// gravação fora do modo de edição, campo obrigatório vazio. Não envolve o servidor.
class EConjuntoDados : public std::runtime_error
{
public:
    explicit EConjuntoDados(const QString& Mensagem);
    QString Mensagem() const { return QString::fromUtf8(what()); }
};
