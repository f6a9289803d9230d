// Lista dona dos objetos: liberação, índices inválidos e cópia.
#include "platform/util/TDIDuObjectList.h"

#include <gtest/gtest.h>

namespace {

// Counts the live TItem instances across both tests, so each test has to finish with every item
// freed for later checks of zero to hold.
int Vivos = 0;

struct TItem
{
    TItem() { ++Vivos; }
    // The copy constructor also counts, so copies made by Assign are tracked like the originals.
    TItem(const TItem& Outro) : Valor(Outro.Valor) { ++Vivos; }
    ~TItem() { --Vivos; }
    int Valor = 0;
};

// Item que só sabe se copiar por Assign, como as classes do modelo.
struct TItemComAssign
{
    // The copy constructor is deleted, so the list's Assign can only copy through the item's
    // Assign; the appended "*" proves which path ran.
    TItemComAssign() = default;
    TItemComAssign(const TItemComAssign&) = delete;
    void Assign(const TItemComAssign& Origem) { Texto = Origem.Texto + "*"; }
    std::string Texto;
};

} // namespace

TEST(TDIDuObjectList, LiberaOsItensEConfereIndices)
{
    {
        TDIDuObjectList<TItem> Lista;
        Lista.New().Valor = 1;
        Lista.Add(std::make_unique<TItem>())->Valor = 2;
        // A null pointer is returned as is and not stored, so Count stays at 2.
        EXPECT_EQ(Lista.Add(nullptr), nullptr);
        EXPECT_EQ(Lista.Count(), 2);
        EXPECT_EQ(Vivos, 2);

        auto Novo = std::make_unique<TItem>();
        Novo->Valor = 3;
        Lista.SetItem(0, std::move(Novo));
        EXPECT_EQ(Vivos, 2) << "o item trocado foi liberado";
        EXPECT_EQ(Lista.Items(0).Valor, 3);

        int Soma = 0;
        for (const TItem& Item : Lista)
            Soma += Item.Valor;
        EXPECT_EQ(Soma, 5);

        // Valid indexes run from 0 to Count-1, so 2, equal to Count, is rejected just like -1.
        for (const int Indice : {-1, 2, 100})
            EXPECT_THROW(Lista.Items(Indice), EListaIndiceInvalido) << Indice;
        EXPECT_THROW(Lista.SetItem(2, std::make_unique<TItem>()), EListaIndiceInvalido);
        // Storing null is rejected with the same exception, and slot 0 keeps its item.
        EXPECT_THROW(Lista.SetItem(0, nullptr), EListaIndiceInvalido);
        EXPECT_EQ(Lista.Items(0).Valor, 3);

        Lista.Clear();
        EXPECT_EQ(Lista.Count(), 0);
        EXPECT_EQ(Vivos, 0);
        // This item is left for the destructor to free when the block closes.
        Lista.New();
    }
    EXPECT_EQ(Vivos, 0) << "o destrutor libera o que restou";
}

TEST(TDIDuObjectList, AssignCopiaOsItens)
{
    TDIDuObjectList<TItem> Origem;
    Origem.New().Valor = 7;
    TDIDuObjectList<TItem> Destino;
    Destino.New();
    Destino.New();
    // The two items already in Destino are freed and replaced by one copy of Origem's single item.
    Destino.Assign(Origem);
    ASSERT_EQ(Destino.Count(), 1);
    Destino[0].Valor = 8;
    EXPECT_EQ(Origem[0].Valor, 7) << "cada lista é dona dos seus objetos";
    // Assigning a list to itself keeps its single item.
    Destino.Assign(Destino);
    EXPECT_EQ(Destino.Count(), 1);
    Destino.Clear();
    Origem.Clear();
    EXPECT_EQ(Vivos, 0);

    TDIDuObjectList<TItemComAssign> ComAssign;
    ComAssign.New().Texto = "a";
    TDIDuObjectList<TItemComAssign> Copia;
    Copia.Assign(ComAssign);
    EXPECT_EQ(Copia[0].Texto, "a*");
}
