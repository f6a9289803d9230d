// Conferência das tabelas de códigos linha a linha, nos dois sentidos.
#pragma once

#include "fiscal/foundation/EDIDuException.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

/// Sentido em que uma linha vale: os dois, só na escrita (ToStr) ou só na leitura (StrTo).
enum class TSentido
{
    Ambos,
    Escrita,
    Leitura
};

/// Uma linha da tabela como a regra a descreve.
template <typename E> struct TLinha
{
    E Valor;
    const char* Codigo;
    TSentido Sentido = TSentido::Ambos;
};

/// Um caso: o nome da tabela e a conferência de todas as suas linhas.
struct TCasoTabela
{
    std::string Nome;
    std::function<void()> Conferir;
};

inline void PrintTo(const TCasoTabela& Caso, std::ostream* Saida)
{
    *Saida << Caso.Nome;
}

inline std::string NomeDoCaso(const testing::TestParamInfo<TCasoTabela>& Info)
{
    return Info.param.Nome;
}

/// Tabela de um conversor por tabela. Cada linha de escrita confere ToStr; cada linha de leitura
/// confere StrTo com o código como está, em minúsculas e em maiúsculas (Ok true). Total é o número
/// de valores da enumeração: cada um precisa de uma linha de escrita (vazia quando não tem código);
/// -1 dispensa essa conferência (tabela que cobre só parte da enumeração).
/// Um texto que não é código dá Ok false e Primeira, a primeira entrada da tabela.
template <typename E>
TCasoTabela CasoTabela(const char* Nome, QString (*ToStr)(E), E (*StrTo)(bool&, const QString&),
                       int Total, E Primeira, std::vector<TLinha<E>> Linhas)
{
    return {Nome, [=] {
                std::set<int> Escritos;
                for (const TLinha<E>& Linha : Linhas) {
                    const int Ordinal = static_cast<int>(Linha.Valor);
                    const QString Codigo = QString::fromUtf8(Linha.Codigo);
                    if (Linha.Sentido != TSentido::Leitura) {
                        EXPECT_EQ(ToStr(Linha.Valor), Codigo) << "escrita do ordinal " << Ordinal;
                        if (Ordinal < Total)
                            Escritos.insert(Ordinal);
                    }
                    if (Linha.Sentido == TSentido::Escrita)
                        continue;
                    for (const QString& Texto : {Codigo, Codigo.toLower(), Codigo.toUpper()}) {
                        bool Ok = false;
                        EXPECT_EQ(static_cast<int>(StrTo(Ok, Texto)), Ordinal)
                            << "leitura de \"" << Texto.toStdString() << "\"";
                        EXPECT_TRUE(Ok) << "leitura de \"" << Texto.toStdString() << "\"";
                    }
                }
                if (Total >= 0) {
                    EXPECT_EQ(static_cast<int>(Escritos.size()), Total)
                        << "falta linha de escrita para algum valor";
                }
                for (const char* Invalido : {"?", "x1", " 1"}) {
                    bool Ok = true;
                    EXPECT_EQ(static_cast<int>(StrTo(Ok, QString::fromUtf8(Invalido))),
                              static_cast<int>(Primeira))
                        << "texto \"" << Invalido << "\"";
                    EXPECT_FALSE(Ok) << "texto \"" << Invalido << "\"";
                }
            }};
}

/// Lista de um conversor por índice (códigos na ordem dos ordinais): escrita e leitura exata de
/// cada código; os textos inválidos lançam EDIDuException com a mensagem do tipo.
template <typename E>
TCasoTabela CasoIndice(const char* Nome, QString (*ToStr)(E), E (*StrTo)(const QString&),
                       const char* NomeNaMensagem, std::vector<const char*> Codigos,
                       std::vector<const char*> Invalidos)
{
    return {Nome, [=] {
                for (int Ordinal = 0; Ordinal < static_cast<int>(Codigos.size()); ++Ordinal) {
                    const QString Codigo = QString::fromUtf8(Codigos[Ordinal]);
                    EXPECT_EQ(ToStr(static_cast<E>(Ordinal)), Codigo) << "ordinal " << Ordinal;
                    EXPECT_EQ(static_cast<int>(StrTo(Codigo)), Ordinal)
                        << "leitura de \"" << Codigo.toStdString() << "\"";
                }
                EXPECT_EQ(ToStr(static_cast<E>(Codigos.size())), QString()) << "fora da lista";
                for (const char* Invalido : Invalidos) {
                    const QString Texto = QString::fromUtf8(Invalido);
                    try {
                        StrTo(Texto);
                        ADD_FAILURE() << "\"" << Invalido << "\" deveria lançar";
                    } catch (const EDIDuException& Erro) {
                        EXPECT_EQ(Erro.Mensagem(), QStringLiteral("Valor string inválido para ") +
                                                       QString::fromLatin1(NomeNaMensagem) +
                                                       QStringLiteral(": ") + Texto);
                    }
                }
            }};
}

/// Rótulos de um conversor *ToDescricao; Fora é o rótulo de um ordinal fora da enumeração.
template <typename E>
TCasoTabela CasoRotulo(const char* Nome, QString (*ToDescricao)(E),
                       std::vector<std::pair<E, const char*>> Linhas, int Total, const char* Fora)
{
    return {Nome, [=] {
                for (const auto& [Valor, Rotulo] : Linhas)
                    EXPECT_EQ(ToDescricao(Valor), QString::fromUtf8(Rotulo))
                        << "ordinal " << static_cast<int>(Valor);
                EXPECT_EQ(static_cast<int>(Linhas.size()), Total) << "um rótulo por valor";
                EXPECT_EQ(ToDescricao(static_cast<E>(Total)), QString::fromUtf8(Fora));
                EXPECT_EQ(ToDescricao(static_cast<E>(255)), QString::fromUtf8(Fora));
            }};
}

/// Monta um caso com os nomes dos valores visíveis sem o prefixo do tipo.
#define CASO_TABELA(Tipo, Total, Primeira, ...)                                                    \
    [] {                                                                                           \
        using enum Tipo;                                                                           \
        return CasoTabela<Tipo>(#Tipo, &Tipo##ToStr, &StrTo##Tipo, Total, Primeira,                \
                                {__VA_ARGS__});                                                    \
    }()

#define CASO_ROTULO(Tipo, Conversor, Total, Fora, ...)                                             \
    [] {                                                                                           \
        using enum Tipo;                                                                           \
        return CasoRotulo<Tipo>(#Conversor, Conversor, {__VA_ARGS__}, Total, Fora);                \
    }()

/// Roda cada caso de uma lista como um teste com o nome da tabela.
class TTesteTabela : public testing::TestWithParam<TCasoTabela>
{
};
