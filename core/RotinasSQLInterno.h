// Auxiliares das rotinas SQL compartilhadas (só para RotinasSQL*.cpp).
#pragma once

#include "core/RotinasSQL.h"
#include "platform/util/Currency.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <utility>

class TConexao;
class TConsulta;
class TTransacao;

namespace RotinasSQL {

/// A conexão compartilhada; sem ela lança "Conexão com banco de dados não está ativa".
TConexao& Conexao();

/// Roda Fazer; uma falha vira ERotinaSQL com o texto de LogErroSQL.
template <typename F> auto OuLancar(const char* Rotina, F&& Fazer) -> decltype(Fazer())
{
    try {
        return Fazer();
    } catch (const std::exception& E) {
        throw ERotinaSQL(LogErroSQL(QString::fromLatin1(Rotina), E).toStdString());
    }
}

/// Roda Fazer; uma falha é registrada e dá Padrao.
template <typename T, typename F> T OuPadrao(const char* Rotina, T Padrao, F&& Fazer)
{
    try {
        return Fazer();
    } catch (const std::exception& E) {
        LogErroSQL(QString::fromLatin1(Rotina), E);
        return Padrao;
    }
}

/// A transação de uma rotina que grava várias linhas: a transação explícita que o chamador
/// abriu na conexão (ele confirma) ou, sem ela, a transação padrão aberta aqui, confirmada por
/// Commit() e desfeita no destrutor.
class TTransacaoRotina
{
public:
    explicit TTransacaoRotina(TConexao& Conexao);
    ~TTransacaoRotina();
    TTransacaoRotina(const TTransacaoRotina&) = delete;
    TTransacaoRotina& operator=(const TTransacaoRotina&) = delete;

    TTransacao& Transacao();
    void Commit();

private:
    TConexao& FConexao;
    bool FPropria;
    bool FConcluida = false;
    QString FPonto;
};

/// Colunas e valores de um INSERT ou UPDATE montado pela rotina; cada valor vai num parâmetro
/// com o nome da coluna. Os nomes vêm do código, nunca do usuário.
class TColunas
{
public:
    TColunas() = default;
    TColunas(std::initializer_list<std::pair<const char*, QVariant>> Valores)
    {
        for (const auto& [Coluna, Valor] : Valores)
            Definir(QLatin1String(Coluna), Valor);
    }
    void Definir(const QString& Coluna, const QVariant& Valor)
    {
        FNomes << Coluna;
        FValores << Valor;
    }
    void Definir(const QString& Coluna, Currency Valor)
    {
        Definir(Coluna, QVariant::fromValue(Valor));
    }
    /// "INSERT INTO Tabela (A, B) VALUES (:A, :B)".
    QString SqlInsert(const QString& Tabela) const;
    /// "UPDATE Tabela SET A = :A, B = :B" (o chamador acrescenta o WHERE).
    QString SqlUpdate(const QString& Tabela) const;
    void Ligar(TConsulta& Consulta) const;

private:
    QStringList FNomes;
    QVariantList FValores;
};

using TValores = std::initializer_list<std::pair<const char*, QVariant>>;
/// Abre o comando na conexão compartilhada com os parâmetros dados.
std::unique_ptr<TConsulta> Abrir(const QString& Sql, TValores Valores);
/// Executa o comando na conexão compartilhada; devolve as linhas afetadas.
qint64 Executar(const QString& Sql, TValores Valores);

/// Base x Fator / Divisor, arredondado uma só vez (meio-par) a Casas decimais.
Currency ProdutoArredondado(Currency Base, Currency Fator, qint64 Divisor, int Casas);
/// Base x Percentual / 100 com duas casas (meio-par).
inline Currency Percentual2(Currency Base, Currency Percentual)
{
    return ProdutoArredondado(Base, Percentual, 100, 2);
}

/// Insere a linha na tabela pela conexão compartilhada.
void Inserir(const QString& Tabela, const TColunas& Linha);

/// Mostra o aviso pela camada de telas (ou o grava no log).
void Avisar(const QString& Mensagem, const QString& Titulo);

/// O nome da coluna em maiúsculas e entre aspas, pronto para o comando, quando Tabela tem essa
/// coluna; senão lança "Coluna \"X\" não existe em Tabela".
QString ColunaDaTabela(const QString& Tabela, const QString& Coluna);

} // namespace RotinasSQL
