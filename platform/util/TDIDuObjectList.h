// Lista dona dos seus objetos: a base das coleções do modelo fiscal.
#pragma once

#include <QString>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

/// Índice fora de 0..Count-1 ao ler ou trocar um item de uma lista.
class EListaIndiceInvalido : public std::runtime_error
{
public:
    EListaIndiceInvalido(int Indice, int Quantidade)
        : std::runtime_error(QStringLiteral("Índice fora dos limites da lista: %1 (itens: %2)")
                                 .arg(Indice)
                                 .arg(Quantidade)
                                 .toStdString())
    {
    }
};

/// Lista que é dona dos objetos: libera-os ao limpar, ao trocar um item e ao ser destruída.
/// As coleções tipadas do modelo derivam dela e acrescentam os nomes que usam; T precisa de
/// construtor padrão para New e de cópia (ou de um método Assign) para Assign.
template <class T> class TDIDuObjectList
{
    using TVetor = std::vector<std::unique_ptr<T>>;

public:
    /// Percorre os itens como referências (for (T& Item : Lista)).
    template <class TBase, class TItem> class TIterador
    {
    public:
        explicit TIterador(TBase Posicao) : FPosicao(Posicao) {}
        TItem& operator*() const { return **FPosicao; }
        TItem* operator->() const { return FPosicao->get(); }
        TIterador& operator++()
        {
            ++FPosicao;
            return *this;
        }
        bool operator==(const TIterador& Outro) const { return FPosicao == Outro.FPosicao; }

    private:
        TBase FPosicao;
    };
    using iterator = TIterador<typename TVetor::iterator, T>;
    using const_iterator = TIterador<typename TVetor::const_iterator, const T>;

    TDIDuObjectList() = default;
    virtual ~TDIDuObjectList() = default;
    TDIDuObjectList(const TDIDuObjectList&) = delete;
    TDIDuObjectList& operator=(const TDIDuObjectList&) = delete;
    TDIDuObjectList(TDIDuObjectList&&) noexcept = default;
    TDIDuObjectList& operator=(TDIDuObjectList&&) noexcept = default;

    int Count() const { return static_cast<int>(FItens.size()); }

    /// Acrescenta o objeto no fim e passa a ser dono dele; devolve o objeto (nulo não entra).
    T* Add(std::unique_ptr<T> Objeto)
    {
        if (!Objeto)
            return nullptr;
        FItens.push_back(std::move(Objeto));
        return FItens.back().get();
    }

    /// Cria um objeto novo no fim da lista e o devolve.
    T& New() { return *Add(std::make_unique<T>()); }

    /// O item do índice; fora de 0..Count-1 lança EListaIndiceInvalido.
    T& Items(int Indice) { return *FItens[Conferir(Indice)]; }
    const T& Items(int Indice) const { return *FItens[Conferir(Indice)]; }
    T& operator[](int Indice) { return Items(Indice); }
    const T& operator[](int Indice) const { return Items(Indice); }

    /// Troca o item do índice, liberando o anterior; fora de 0..Count-1 ou nulo lança
    /// EListaIndiceInvalido.
    void SetItem(int Indice, std::unique_ptr<T> Objeto)
    {
        Conferir(Indice);
        if (!Objeto)
            throw EListaIndiceInvalido(Indice, Count());
        FItens[Indice] = std::move(Objeto);
    }

    void Clear() { FItens.clear(); }

    /// Troca o conteúdo por cópias dos itens da outra lista (cada lista continua dona dos seus).
    void Assign(const TDIDuObjectList& Origem)
    {
        if (&Origem == this)
            return;
        TVetor Copias;
        Copias.reserve(Origem.FItens.size());
        for (const std::unique_ptr<T>& Item : Origem.FItens) {
            if constexpr (requires(T & Destino) { Destino.Assign(*Item); }) {
                auto Copia = std::make_unique<T>();
                Copia->Assign(*Item);
                Copias.push_back(std::move(Copia));
            } else {
                Copias.push_back(std::make_unique<T>(*Item));
            }
        }
        FItens = std::move(Copias);
    }

    iterator begin() { return iterator(FItens.begin()); }
    iterator end() { return iterator(FItens.end()); }
    const_iterator begin() const { return const_iterator(FItens.cbegin()); }
    const_iterator end() const { return const_iterator(FItens.cend()); }

private:
    std::size_t Conferir(int Indice) const
    {
        if (Indice < 0 || Indice >= Count())
            throw EListaIndiceInvalido(Indice, Count());
        return static_cast<std::size_t>(Indice);
    }

    TVetor FItens;
};
