// Testes das caixas de mensagem padrão e do nome do usuário à frente do texto.
#include "core/ObjetosGlobais.h"
#include "core/TUsuario.h"
#include "core/forms/CaixasMensagem.h"
#include "platform/ui/TRespostasDialogo.h"
#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/support/ImpressaoQt.h"

#include <gtest/gtest.h>

namespace {

// The global FUsuario is pointed at a local user for each test and restored in TearDown, so name
// changes do not leak into other suites.
class CaixasMensagem : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { AplicacaoTeste(); }
    void SetUp() override
    {
        FAnterior = FUsuario;
        FUsuario = &FMaria;
    }
    void TearDown() override { FUsuario = FAnterior; }

    TUsuario FMaria;
    TUsuario* FAnterior = nullptr;
};

TEST_F(CaixasMensagem, TituloENomeDoUsuario)
{
    struct
    {
        void (*Rotina)(const QString&);
        const char* Titulo;
        bool ComNome;
    } Casos[] = {
        {MsgAtencao, "Atenção", true},
        {MsgAlerta, "Mensagem", true},
        {MsgInformacao, "Informação", true},
        {MsgErro, "[Problema]", false},
    };
    // A name that is only spaces is treated as no name, so no prefix is added.
    for (const QString Nome : {"MARIA", "   "}) {
        FMaria.SetNome(Nome);
        // Respostas is created inside the loop, so each pass starts with an empty record.
        TRespostasDialogo Respostas;
        for (const auto& C : Casos) {
            C.Rotina("Nenhum registro disponível para edição.");
        }
        ASSERT_EQ(Respostas.Registros().size(), 4);
        for (int I = 0; I < 4; ++I) {
            const auto& R = Respostas.Registros()[I];
            // MsgErro never adds the name. The other three add it only for a real name.
            const bool ComNome = Casos[I].ComNome && Nome == "MARIA";
            EXPECT_EQ(R.Titulo, Casos[I].Titulo);
            EXPECT_TRUE(R.Textos.contains(ComNome
                                              ? "MARIA, \r\nNenhum registro disponível para edição."
                                              : "Nenhum registro disponível para edição."))
                << Casos[I].Titulo << " " << R.Textos.join('|').toStdString();
            EXPECT_EQ(R.Botoes, QStringList{"OK"});
        }
    }
    // With no current user, ComNomeUsuario returns the text unchanged.
    FUsuario = nullptr;
    EXPECT_EQ(ComNomeUsuario("Texto"), "Texto");
}

} // namespace
