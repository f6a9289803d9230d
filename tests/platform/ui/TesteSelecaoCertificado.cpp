// Testes do diálogo de seleção de certificado (offscreen, respostas roteirizadas).
#include "platform/ui/TFrmSelecaoCertificado.h"
#include "platform/ui/TRespostasDialogo.h"

#include "tests/platform/ui/AplicacaoTeste.h"

#include <gtest/gtest.h>

namespace {

// Two certificate rows; the dialog indexes them in this order, so Down from the first row selects
// index 1.
const QList<TLinhaCertificado> Linhas = {
    {QStringLiteral("EMPRESA A LTDA"), QStringLiteral("11222333000181"), QStringLiteral("01AB"),
     QDateTime(QDate(2026, 5, 1), QTime(12, 0))},
    {QStringLiteral("EMPRESA B LTDA"), QStringLiteral("11444777000161"), QStringLiteral("02CD"),
     QDateTime(QDate(2027, 1, 31), QTime(12, 0))},
};

// Each case feeds one script: Return accepts the initially selected row 0, Down then Return picks
// row 1, and Escape cancels to -1 even after moving.
TEST(TesteSelecaoCertificado, DevolveALinhaEscolhidaOuMenosUm)
{
    AplicacaoTeste();
    TRespostasDialogo Respostas;
    struct TCaso
    {
        std::initializer_list<int> Teclas;
        int Esperado;
    };
    const TCaso Casos[] = {
        {{Qt::Key_Return}, 0},
        {{Qt::Key_Down, Qt::Key_Return}, 1},
        {{Qt::Key_Down, Qt::Key_Escape}, -1},
    };
    for (const TCaso& Caso : Casos) {
        Respostas.Teclar(Caso.Teclas);
        EXPECT_EQ(TFrmSelecaoCertificado::Selecionar(
                      Linhas, QStringLiteral("Selecione um Certificado"),
                      QStringLiteral("Selecione o Certificado que deseja utilizar:")),
                  Caso.Esperado);
    }
    // Record 0 belongs to the first dialog and shows the title and prompt passed to Selecionar.
    const TRegistroDialogo Registro = Respostas.Registros().value(0);
    EXPECT_EQ(Registro.Titulo, QStringLiteral("Selecione um Certificado"));
    EXPECT_TRUE(
        Registro.Textos.contains(QStringLiteral("Selecione o Certificado que deseja utilizar:")));
    // An empty list returns -1.
    EXPECT_EQ(TFrmSelecaoCertificado::Selecionar({}, {}, {}), -1);
}

} // namespace
