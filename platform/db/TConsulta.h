// Consulta SQL com parâmetros nomeados, linhas em memória e edição (inserir, editar, excluir).
#pragma once

#include "platform/db/TCampo.h"
#include "platform/util/Currency.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TConexao;
class TTransacao;

/// Estado de uma consulta.
enum class TEstadoConsulta
{
    Fechada,
    Navegando,
    Inserindo,
    Editando
};

/// Um comando SQL sobre uma conexão, com parâmetros :NOME sempre enviados como parâmetros
/// (nunca como texto do comando). É preparado uma vez e reexecutado com novos valores.
///
/// Abrir() traz todas as linhas de um SELECT (ou a linha de um RETURNING) para a memória;
/// os campos se leem por nome na linha atual. Executar() roda o comando e devolve as linhas
/// afetadas; valores de RETURNING ficam legíveis como campos.
///
/// Sobre um SELECT de uma tabela a consulta também edita: Inserir/Editar, Campo().Definir,
/// Gravar (INSERT só das colunas atribuídas, UPDATE só das alteradas, pela chave primária, com
/// RETURNING para trazer autoincremento, padrões e valores de gatilhos), Cancelar e Excluir.
///
/// Sem transação explícita a consulta usa a transação padrão da conexão (auto-commit). A
/// conexão e a transação devem durar mais que a consulta.
class TConsulta : public QObject
{
    Q_OBJECT

public:
    explicit TConsulta(TConexao& Conexao, const QString& Sql = QString());
    TConsulta(TTransacao& Transacao, const QString& Sql = QString());
    ~TConsulta() override;

    QString Sql() const { return FSql; }
    /// Troca o texto (fecha a consulta e descarta a preparação; os valores de parâmetros de
    /// mesmo nome são mantidos).
    void DefinirSql(const QString& Sql);
    TConexao& Conexao() const;
    /// Transação explícita; nullptr volta à transação padrão da conexão.
    void DefinirTransacao(TTransacao* Transacao);

    // Parâmetros.
    /// Valor de um parâmetro (QVariant inválido para NULL). Lança EConjuntoDados para nome
    /// que o texto não tem.
    void Param(const QString& Nome, const QVariant& Valor);
    void Param(const QString& Nome, Currency Valor) { Param(Nome, QVariant::fromValue(Valor)); }
    void Param(const QString& Nome, const char* Texto) { Param(Nome, QString::fromUtf8(Texto)); }
    void Param(const QString& Nome, const QByteArray& Bytes) { Param(Nome, QVariant(Bytes)); }
    QVariant ValorParam(const QString& Nome) const;
    QStringList NomesParametros() const;
    /// Todos os parâmetros voltam a NULL.
    void LimparParametros();

    // Execução.
    void Preparar();
    bool Preparada() const;
    /// Abre um SELECT (ou um comando com RETURNING) e traz as linhas. Nada faz se já aberta.
    /// Chama o tratador de antes de abrir e o de depois de abrir.
    void Abrir();
    /// Executa; devolve as linhas afetadas (de um SELECT, as linhas trazidas).
    qint64 Executar();
    void Fechar();
    void Reabrir()
    {
        Fechar();
        Abrir();
    }
    bool Ativa() const { return FEstado != TEstadoConsulta::Fechada; }
    TEstadoConsulta Estado() const { return FEstado; }

    /// Chamado no começo de Abrir(), antes de executar (para preencher parâmetros).
    void DefinirAntesAbrir(std::function<void(TConsulta&)> Tratador)
    {
        FAntesAbrir = std::move(Tratador);
    }
    /// Chamado ao fim de Abrir() (para ajustar formatos dos campos).
    void DefinirDepoisAbrir(std::function<void(TConsulta&)> Tratador)
    {
        FDepoisAbrir = std::move(Tratador);
    }

    // Navegação.
    int QuantidadeLinhas() const { return int(FLinhas.size()); }
    bool Vazia() const { return FLinhas.isEmpty(); }
    /// Linha atual (0 a QuantidadeLinhas()-1), -1 sem linhas.
    int Linha() const { return FAtual; }
    void IrPara(int Linha);
    void Primeiro();
    void Ultimo();
    void Proximo();
    void Anterior();
    /// Passou do fim (ou não há linhas).
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    /// Vai à primeira linha em que os campos têm os valores dados ("A;B" para vários).
    /// Textos comparados sem distinguir maiúsculas quando SemCaixa; Parcial compara o início.
    bool Localizar(const QString& Campos, const QVariant& Valor, bool SemCaixa = false,
                   bool Parcial = false);
    bool Localizar(const QString& Campos, const QVariantList& Valores, bool SemCaixa = false,
                   bool Parcial = false);

    // Campos.
    int QuantidadeCampos() const { return int(FCampos.size()); }
    TCampo& Campo(int Indice);
    /// Lança EConjuntoDados quando não existe.
    TCampo& Campo(const QString& Nome);
    TCampo* ProcurarCampo(const QString& Nome);
    QList<TCampo*> Campos() const;
    /// Campo persistente: existe antes de abrir (para definir rótulo, formatos, obrigatório) e
    /// se liga à coluna de mesmo nome quando a consulta abre.
    TCampo& DefinirCampo(const QString& Nome);
    /// Valor guardado de uma linha qualquer.
    QVariant Valor(int Linha, int Coluna) const;

    // Edição.
    /// Tabela que recebe as gravações; padrão: a tabela da primeira coluna que tiver uma.
    void DefinirTabelaAtualizacao(const QString& Tabela) { FTabelaDefinida = Tabela.toUpper(); }
    QString TabelaAtualizacao() const;
    /// Campos-chave das gravações; padrão: a chave primária da tabela lida do banco.
    void DefinirCamposChave(const QStringList& Campos);
    /// Campo auto-incremento. Com gerador, o valor é tirado do gerador em Inserir(); sem ele o
    /// banco o preenche (identidade ou gatilho) e a gravação o traz de volta.
    void DefinirAutoIncremento(const QString& Campo, const QString& Gerador = QString());
    /// Acrescenta uma linha vazia ao fim e passa a inseri-la (grava antes uma edição pendente).
    void Inserir();
    void Editar();
    /// Grava a linha em inserção ou edição. Lança EConjuntoDados para campo obrigatório vazio
    /// ("O campo "Rótulo" é obrigatório"), EBancoDados para falha do banco; em falha a linha
    /// continua em edição.
    void Gravar();
    void Cancelar();
    /// Exclui a linha atual no banco e na memória.
    void Excluir();
    /// Primeiro campo obrigatório nulo da linha atual, ou nullptr.
    TCampo* CampoObrigatorioVazio();
    bool Alterado(int Coluna) const;

    /// Interno: a conexão vai ser fechada ou já foi destruída.
    void LiberarComando();
    void ConexaoDestruida();

signals:
    void AntesReiniciar();
    void Reiniciada();
    void AntesInserirLinha(int Linha);
    void LinhaInserida(int Linha);
    void AntesRemoverLinha(int Linha);
    void LinhaRemovida(int Linha);
    void LinhaAlterada(int Linha);
    void PosicaoAlterada(int Linha);

private:
    friend class TCampo;
    struct TComandoFb;
    struct TInfoTabela;
    struct TCacheComandos;

    /// Devolve o comando preparado à conexão, para quem preparar o mesmo texto depois.
    void DevolverComando();

    TTransacao& TransacaoEmUso();
    void ExecutarInterno(bool Abrindo, qint64* Afetadas);
    std::unique_ptr<TComandoFb> PrepararTexto(const QString& Sql);
    void MontarCampos();
    QVariant ValorAtual(int Coluna) const;
    void DefinirValorAtual(int Coluna, const QVariant& Valor);
    bool ObrigatorioPadrao(const TCampo& Campo) const;
    const TInfoTabela& InfoTabela() const;
    void ExigirEditavel() const;
    void AplicarRetorno(TConsulta& Comando, int Linha);
    TConsulta& ComandoAtualizacao(const QString& Sql);
    void RegistrarLog(qint64 Microssegundos) const;

    TConexao* FConexao;
    TTransacao* FTransacao = nullptr;
    QString FSql;
    QStringList FNomesPosicao;
    QHash<QString, QVariant> FParametros;
    std::unique_ptr<TComandoFb> FComando;
    /// O mesmo comando com CAST nos parâmetros de texto maiores que o tipo deduzido.
    std::unique_ptr<TComandoFb> FComandoLargo;
    QString FSqlPosicional;
    QList<int> FPosicoes;

    std::vector<std::unique_ptr<TCampo>> FCampos;
    std::vector<std::unique_ptr<TCampo>> FCamposSoltos;
    QList<QList<QVariant>> FLinhas;
    int FAtual = -1;
    bool FEof = true;
    bool FBof = true;
    TEstadoConsulta FEstado = TEstadoConsulta::Fechada;

    QList<QVariant> FOriginal;
    QList<bool> FAlterados;
    QString FTabelaDefinida;
    QStringList FChaveDefinida;
    QString FAutoIncCampo;
    QString FAutoIncGerador;
    mutable std::unique_ptr<TInfoTabela> FInfo;
    QHash<QString, std::shared_ptr<TConsulta>> FComandosAtualizacao;

    bool FReiniciando = false;
    std::function<void(TConsulta&)> FAntesAbrir;
    std::function<void(TConsulta&)> FDepoisAbrir;
};
