// Conversão entre enumerações e códigos texto: buscas genéricas e tabelas tipadas.
#pragma once

#include "fiscal/foundation/EDIDuException.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <iterator>

/// Ordinal que nenhuma enumeração usa: três tabelas o casam com o código vazio.
inline constexpr int OrdinalNenhum = 255;

/// Texto -> ordinal por tabela: compara sem distinguir maiúsculas e fica com a ÚLTIMA entrada
/// que casa. Sem casamento, Ok é false e o resultado é o valor da PRIMEIRA entrada da tabela
/// (-1 numa tabela vazia). Nunca lança.
int StrToEnumPorTabela(bool& Ok, const QString& Texto, const QStringList& Codigos,
                       const QList<int>& Valores);

/// Ordinal -> texto por tabela: o código da ÚLTIMA entrada com esse valor; vazio sem entrada.
QString EnumToStrPorTabela(int Valor, const QStringList& Codigos, const QList<int>& Valores);

/// Ordinal -> texto por índice: Codigos[Valor]; vazio fora da lista.
QString EnumToStrPorIndice(int Valor, const QStringList& Codigos);

/// Tabela de códigos de uma enumeração: listas paralelas de códigos e ordinais, na ordem em que
/// as buscas as percorrem. Base dos conversores que nunca lançam.
template <typename E> class TTabelaCodigos
{
public:
    struct TEntrada
    {
        TEntrada(const char* ACodigo, E AValor) : Codigo(ACodigo), Valor(static_cast<int>(AValor))
        {
        }
        TEntrada(const char* ACodigo, int AValor) : Codigo(ACodigo), Valor(AValor) {}
        const char* Codigo;
        int Valor;
    };

    /// Entradas explícitas (código, valor), na ordem da tabela.
    static TTabelaCodigos Pares(std::initializer_list<TEntrada> Entradas)
    {
        TTabelaCodigos T;
        for (const TEntrada& Entrada : Entradas) {
            T.FCodigos.append(QString::fromUtf8(Entrada.Codigo));
            T.FValores.append(Entrada.Valor);
        }
        return T;
    }

    /// Listas paralelas: Codigos[i] casa com Valores[i] (ordinais; OrdinalNenhum incluído).
    static TTabelaCodigos Paralelas(std::initializer_list<const char*> Codigos,
                                    std::initializer_list<int> Valores)
    {
        return Paralelas<std::initializer_list<int>>(Codigos, Valores);
    }

    /// Listas paralelas: Codigos[i] casa com Valores[i] (Valores: qualquer sequência de E).
    template <typename Lista>
    static TTabelaCodigos Paralelas(std::initializer_list<const char*> Codigos,
                                    const Lista& Valores)
    {
        TTabelaCodigos T;
        auto Valor = std::begin(Valores);
        for (const char* Codigo : Codigos) {
            if (Valor == std::end(Valores))
                break;
            T.FCodigos.append(QString::fromUtf8(Codigo));
            T.FValores.append(static_cast<int>(*Valor++));
        }
        return T;
    }

    /// Um código por valor, na ordem dos ordinais (0, 1, 2...).
    static TTabelaCodigos EmOrdem(std::initializer_list<const char*> Codigos)
    {
        TTabelaCodigos T;
        for (const char* Codigo : Codigos) {
            T.FValores.append(T.FCodigos.size());
            T.FCodigos.append(QString::fromUtf8(Codigo));
        }
        return T;
    }

    QString ParaTexto(E Valor) const
    {
        return EnumToStrPorTabela(static_cast<int>(Valor), FCodigos, FValores);
    }

    E DeTexto(bool& Ok, const QString& Texto) const
    {
        return static_cast<E>(StrToEnumPorTabela(Ok, Texto, FCodigos, FValores));
    }

    const QStringList& Codigos() const { return FCodigos; }
    const QList<int>& Valores() const { return FValores; }

private:
    QStringList FCodigos;
    QList<int> FValores;
};

/// Lista de códigos indexada pelo ordinal, um por valor (conversores por índice): a leitura é
/// exata, fica com o PRIMEIRO casamento e lança EDIDuException quando o texto não é código.
template <typename E> class TTabelaIndice
{
public:
    TTabelaIndice(const char* NomeTipo, std::initializer_list<const char*> Codigos)
        : FNomeTipo(QString::fromLatin1(NomeTipo))
    {
        for (const char* Codigo : Codigos)
            FCodigos.append(QString::fromUtf8(Codigo));
    }

    QString ParaTexto(E Valor) const
    {
        return EnumToStrPorIndice(static_cast<int>(Valor), FCodigos);
    }

    E DeTexto(const QString& Texto) const
    {
        const qsizetype Indice = FCodigos.indexOf(Texto); // exato, primeiro casamento
        if (Indice < 0)
            throw EDIDuException(QStringLiteral("Valor string inválido para ") + FNomeTipo +
                                 QStringLiteral(": ") + Texto);
        return static_cast<E>(Indice);
    }

    const QStringList& Codigos() const { return FCodigos; }

private:
    QString FNomeTipo;
    QStringList FCodigos;
};

// Declaração dos conversores de uma enumeração, com os nomes formados do nome do tipo:
// <Tipo>ToStr e StrTo<Tipo> (com Ok nos de tabela; sem Ok, e lançando, nos de índice).
#define ORVI_CONVERSORES_TABELA(Tipo)                                                              \
    QString Tipo##ToStr(Tipo Valor);                                                               \
    Tipo StrTo##Tipo(bool& Ok, const QString& Texto)

#define ORVI_CONVERSORES_INDICE(Tipo)                                                              \
    QString Tipo##ToStr(Tipo Valor);                                                               \
    Tipo StrTo##Tipo(const QString& Texto)

// Definição (só nos .cpp): a tabela, guardada numa função com estático local, e os conversores.
// Os valores da enumeração ficam visíveis sem o prefixo do tipo dentro da lista.
#define ORVI_TABELA(Classe, Tipo, Nome, ...)                                                       \
    [[maybe_unused]] static const Classe<Tipo>& Nome()                                             \
    {                                                                                              \
        using enum Tipo;                                                                           \
        static const Classe<Tipo> Tabela = __VA_ARGS__;                                            \
        return Tabela;                                                                             \
    }

#define ORVI_DEFINE_CONVERSORES_TABELA(Tipo, Criacao, ...)                                         \
    ORVI_TABELA(TTabelaCodigos, Tipo, Tabela##Tipo, TTabelaCodigos<Tipo>::Criacao(__VA_ARGS__))    \
    QString Tipo##ToStr(Tipo Valor)                                                                \
    {                                                                                              \
        return Tabela##Tipo().ParaTexto(Valor);                                                    \
    }                                                                                              \
    Tipo StrTo##Tipo(bool& Ok, const QString& Texto)                                               \
    {                                                                                              \
        return Tabela##Tipo().DeTexto(Ok, Texto);                                                  \
    }

#define ORVI_DEFINE_CONVERSORES_INDICE(Tipo, ...)                                                  \
    ORVI_TABELA(TTabelaIndice, Tipo, Tabela##Tipo, TTabelaIndice<Tipo>(#Tipo, {__VA_ARGS__}))      \
    QString Tipo##ToStr(Tipo Valor)                                                                \
    {                                                                                              \
        return Tabela##Tipo().ParaTexto(Valor);                                                    \
    }                                                                                              \
    Tipo StrTo##Tipo(const QString& Texto)                                                         \
    {                                                                                              \
        return Tabela##Tipo().DeTexto(Texto);                                                      \
    }
