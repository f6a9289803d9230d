// Atualização do esquema do banco: scripts numerados embutidos, cada um aplicado uma vez.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <stdexcept>

class TConexao;
class TTransacao;

enum class TTipoExecucao
{
    teLinhaALinha, ///< comando a comando, com blocos de gatilho, exceção e execute block
    teFDScript     ///< comando a comando, com blocos de procedure
};

struct TAtualizacaoInfo
{
    int Versao = 0;
    QStringList Memo;
    QString Descricao;
    TTipoExecucao TipoExecucao = TTipoExecucao::teLinhaALinha;
    std::function<void()> AcaoEspecial;

    static TAtualizacaoInfo Create(int AVersao, const QStringList& AMemo, const QString& ADescricao,
                                   TTipoExecucao ATipo, std::function<void()> AAcao = {});
};

/// Falha de uma atualização; a mensagem já vem no texto que a partida mostra.
class EAtualizacaoBanco : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Leva o esquema ao nível do programa ao ser criado (nunca é mostrado). O nível fica em
/// CONFIG_VERSAO; cada versão roda numa transação junto com o registro do seu nível, de modo
/// que uma queda nunca deixa um script aplicado sem o nível gravado.
///
/// No banco embutido (só esta conexão aberta), antes da primeira atualização de uma partida o
/// arquivo é copiado para ArquivoCopia() e gravado em disco; as atualizações rodam sem a
/// gravação forçada, que volta ao estado de antes no fim, com o arquivo gravado em disco, e só
/// então a cópia sai. Se uma atualização falha, ou se uma partida encontra a cópia (processo
/// morto antes de ela sair), o banco volta a ser a cópia antes de seguir.
class TFrmAtualizaBanco
{
public:
    /// Avisos ao operador (InformacaoSistema da camada de telas): mensagem, título.
    using TInformar = std::function<void(const QString&, const QString&)>;

    /// Progresso para a janela de status: passo (0 a Total - 1 antes de cada versão pendente,
    /// Total no fim), total de versões pendentes e a versão do passo. Só é chamado quando há
    /// versões pendentes.
    using TProgresso = std::function<void(int Passo, int Total, const TAtualizacaoInfo& Info)>;

    /// Roda a atualização; falha lança EAtualizacaoBanco depois dos avisos.
    TFrmAtualizaBanco(TConexao& Conexao, TInformar Informar = {}, TProgresso Progresso = {});

    /// Versões aplicadas nesta execução, em ordem.
    QVector<int> Aplicadas() const { return FAplicadas; }
    /// O nível a que o programa leva o banco.
    static int VersaoPrograma();

    /// Divisão de um script em comandos pelas regras de cada tipo (exposta para os testes).
    struct TComando
    {
        QString Texto;
        bool Bloco = false;
    };
    static QVector<TComando> DividirScript(const QStringList& Linhas, TTipoExecucao Tipo);
    /// A cópia do banco tirada antes das atualizações de uma partida.
    static QString ArquivoCopia(const QString& Arquivo);

private:
    void AtualizarBanco();
    void ChecarConexao();
    QString ArquivoEmbutido();
    bool PrepararCopia(const QString& Arquivo, const QString& Copia);
    void Concluir(const QString& Arquivo, const QString& Copia, bool Forcada);
    void RemoverCopia(const QString& Copia);
    void Restaurar(const QString& Arquivo, const QString& Copia);
    void RegistrarAtualizacoes();
    int VersaoAtualBanco();
    void ExecutarAtualizacao(const TAtualizacaoInfo& Info);
    void ExecutarScript(TTransacao& Transacao, const TAtualizacaoInfo& Info);

    TConexao& FConexao;
    TInformar FInformar;
    TProgresso FProgresso;
    QVector<TAtualizacaoInfo> FAtualizacoes;
    int FCodigoVersao = 0;
    QVector<int> FAplicadas;
};
