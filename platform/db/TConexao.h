// Conexão com o banco Firebird: embutida (arquivo no processo) ou por TCP a um servidor.
#pragma once

#include "platform/db/TParametrosConexao.h"

#include <QString>

#include <memory>
#include <set>

namespace Firebird {
class IAttachment;
}
class TTransacao;
class TConsulta;

/// Uma conexão com um banco Firebird, configurada por parâmetros nomeados (Params()).
/// "Server" vazio abre o arquivo "Database" no próprio processo (motor embutido); outro valor
/// conecta por TCP ("Server/Port:Database", a porta só quando "Port" > 0). O conjunto de
/// caracteres é sempre UTF8.
///
/// A transação padrão trabalha em auto-commit: um comando executado fora de transação explícita
/// é confirmado logo depois. IniciarTransacao() suspende o auto-commit até Commit() ou
/// Rollback(). Uma conexão é usada por uma thread de cada vez.
class TConexao
{
public:
    TConexao();
    ~TConexao();
    TConexao(const TConexao&) = delete;
    TConexao& operator=(const TConexao&) = delete;

    TParametrosConexao& Params() { return FParams; }
    const TParametrosConexao& Params() const { return FParams; }

    /// Lança EBancoDados com a causa (senha, arquivo inexistente, servidor que não responde).
    void Conectar();
    /// Desfaz o que a transação padrão tiver pendente, fecha as consultas e solta a conexão.
    void Desconectar();
    bool Conectado() const { return FAnexo != nullptr; }
    /// Cadeia usada ao conectar, derivada dos parâmetros.
    QString CadeiaConexao() const;

    /// Tempo de espera por um registro bloqueado, em segundos, das transações criadas depois:
    /// -1 espera sem limite, 0 não espera. Padrão: 30.
    void DefinirTempoEsperaBloqueio(int Segundos) { FTempoEspera = Segundos; }
    int TempoEsperaBloqueio() const { return FTempoEspera; }

    /// Liga o registro de cada comando com parâmetros e tempo (categoria "orvi.platform.db");
    /// a variável de ambiente ORVI_LOG_SQL=1 também liga.
    static void DefinirLogSql(bool Ligado);

    /// A transação padrão, usada pelas consultas criadas sobre a conexão.
    TTransacao& TransacaoPadrao();
    /// Inicia a transação padrão de forma explícita (suspende o auto-commit).
    void IniciarTransacao();
    /// Confirma a transação padrão (nada acontece quando não há transação ativa).
    void Commit();
    /// Confirma e mantém o contexto da transação padrão.
    void CommitRetaining();
    void Rollback();
    /// True enquanto a transação padrão estiver iniciada de forma explícita.
    bool EmTransacao() const { return FExplicita; }

    /// Interno da camada de dados.
    Firebird::IAttachment* Anexo() const { return FAnexo; }
    /// Interno: chamado depois de cada comando na transação padrão; confirma em auto-commit.
    void FimComandoAutomatico();
    void FalhaComandoAutomatico();
    void Registrar(TConsulta* C) { FConsultas.insert(C); }
    void Desregistrar(TConsulta* C) { FConsultas.erase(C); }
    void Registrar(TTransacao* T) { FTransacoes.insert(T); }
    void Desregistrar(TTransacao* T) { FTransacoes.erase(T); }
    /// Interno: os comandos preparados que as consultas deixaram livres (ver TConsulta).
    std::shared_ptr<void>& CacheComandos() { return FCacheComandos; }
    /// Solta os comandos preparados guardados: antes de mudar a estrutura do banco, que eles
    /// prendem enquanto existem.
    void LimparCacheComandos()
    {
        FCacheComandos.reset();
        ++FGeracaoComandos;
    }
    /// Muda a cada limpeza: um comando preparado antes dela não volta para o cache.
    unsigned GeracaoComandos() const { return FGeracaoComandos; }

private:
    TParametrosConexao FParams;
    Firebird::IAttachment* FAnexo = nullptr;
    std::unique_ptr<TTransacao> FTransacaoPadrao;
    bool FExplicita = false;
    int FTempoEspera = 30;
    std::set<TConsulta*> FConsultas;
    std::set<TTransacao*> FTransacoes;
    std::shared_ptr<void> FCacheComandos;
    unsigned FGeracaoComandos = 0;
};
