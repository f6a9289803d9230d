// Execução de scripts SQL comando a comando (esquema e atualizações do banco).
#pragma once

#include <QList>
#include <QString>

#include <functional>

class TConexao;
class EBancoDados;

/// Um comando de um script, já separado.
struct TComandoScript
{
    enum class TTipo
    {
        Sql,
        Commit,
        Rollback,
        AutoDdlLigado,
        AutoDdlDesligado
    };
    TTipo Tipo = TTipo::Sql;
    /// Posição do comando no script (1, 2, ...).
    int Numero = 0;
    /// Linha do script em que o comando começa (1, 2, ...).
    int Linha = 0;
    QString Texto;
};

/// Divide e executa scripts SQL no formato do isql: comentários -- e /* */, SET TERM para
/// trocar o terminador, corpos de CREATE PROCEDURE/TRIGGER/FUNCTION/PACKAGE e EXECUTE BLOCK
/// com ";" internos mesmo sem SET TERM (o comando acaba no ";" depois do END que fecha o
/// corpo), COMMIT e ROLLBACK como comandos do script, SET AUTODDL. Outros comandos SET do
/// isql (NAMES, SQL DIALECT, ECHO, BAIL...) são ignorados.
///
/// O script roda numa transação própria; com AutoDDL (padrão) cada comando de definição é
/// confirmado logo depois, como no isql. No fim, confirma. Numa falha não tolerada desfaz o
/// que estiver pendente e lança EBancoDados com o número, a linha e o texto do comando.
class TExecutorScript
{
public:
    /// Devolve true para ignorar a falha de um comando e seguir.
    using TTolerancia = std::function<bool(const TComandoScript&, const EBancoDados&)>;

    explicit TExecutorScript(TConexao& Conexao) : FConexao(Conexao) {}

    static QList<TComandoScript> Dividir(const QString& Script);

    void DefinirTolerancia(TTolerancia Tolerancia) { FTolerancia = std::move(Tolerancia); }
    void DefinirAutoDdl(bool Ligado) { FAutoDdl = Ligado; }
    /// Nome usado nas mensagens de erro (o arquivo do script).
    void Executar(const QString& Script, const QString& Nome = QString());
    /// Comandos SQL enviados na última execução (os tolerados inclusive).
    int ComandosExecutados() const { return FExecutados; }

private:
    TConexao& FConexao;
    TTolerancia FTolerancia;
    bool FAutoDdl = true;
    int FExecutados = 0;
};
