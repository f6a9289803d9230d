// Acesso interno à interface de objetos do cliente Firebird (só os .cpp desta pasta incluem).
#pragma once

#include "platform/db/EBancoDados.h"

#include <firebird/Interface.h>

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcBancoDados)

/// Vetor de status que lança Firebird::FbException e se descarta sozinho.
class TStatusFb : public Firebird::ThrowStatusWrapper
{
public:
    TStatusFb();
    ~TStatusFb();
    TStatusFb(const TStatusFb&) = delete;
    TStatusFb& operator=(const TStatusFb&) = delete;
};

/// Ponto único de acesso ao cliente Firebird do processo: mestre, utilitários, provedor,
/// montagem de blocos de parâmetros e tradução dos vetores de erro em EBancoDados.
class TFirebird
{
public:
    static Firebird::IMaster* Master();
    static Firebird::IUtil* Util();
    /// O despachante do cliente (embutido ou remoto conforme a cadeia de conexão).
    static Firebird::IProvider* Provedor();

    /// EBancoDados com o texto do vetor; Contexto vem antes da explicação.
    static EBancoDados Erro(const Firebird::IStatus* Status, const QString& Contexto = QString(),
                            const QString& Comando = QString());
    static EBancoDados Erro(const Firebird::FbException& Excecao,
                            const QString& Contexto = QString(), const QString& Comando = QString())
    {
        return Erro(Excecao.getStatus(), Contexto, Comando);
    }

    /// Liga ou desliga o registro de cada comando com parâmetros e tempo (categoria
    /// "orvi.platform.db", nível debug). A variável de ambiente ORVI_LOG_SQL=1 também liga.
    static void DefinirLogSql(bool Ligado);
    static bool LogSqlLigado();
};

/// Dono de um objeto de interface com contagem de referências (release() no destrutor).
template <typename T> class TRefFb
{
public:
    TRefFb() = default;
    explicit TRefFb(T* P) : FP(P) {}
    ~TRefFb() { Liberar(); }
    TRefFb(const TRefFb&) = delete;
    TRefFb& operator=(const TRefFb&) = delete;
    TRefFb(TRefFb&& O) noexcept : FP(O.FP) { O.FP = nullptr; }
    TRefFb& operator=(TRefFb&& O) noexcept
    {
        if (this != &O) {
            Liberar();
            FP = O.FP;
            O.FP = nullptr;
        }
        return *this;
    }
    void Redefinir(T* P)
    {
        Liberar();
        FP = P;
    }
    T* Soltar()
    {
        T* P = FP;
        FP = nullptr;
        return P;
    }
    void Liberar()
    {
        if (FP)
            FP->release();
        FP = nullptr;
    }
    T* get() const { return FP; }
    T* operator->() const { return FP; }
    explicit operator bool() const { return FP != nullptr; }

private:
    T* FP = nullptr;
};
