// Um comprovante mandado à impressora de cupom serial que aceita os bytes e nunca responde
// (desligada): o operador vê o erro no tempo da impressora e nada passa por impresso.
#include "platform/ui/TRespostasDialogo.h"
#include "pos/forms/ImpressaoPDV.h"
#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/pos/AmbienteCaixa.h"
#include "tests/support/TPortasTeste.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

TEST(ComprovanteImpressoraCalada, ErroNoTempoDaImpressoraENadaImpresso)
{
    AplicacaoTeste();
    TAmbienteCaixa A;
    TRespostasDialogo Respostas;
    TParPty Pty;
    A.DefinirImpressora(QStringLiteral("ppEscPosEpson"), Pty.NomeEscravo());
    Respostas.Clicar(QStringLiteral("btnImprimir"));
    QElapsedTimer Tempo;
    Tempo.start();
    ImprimirComprovante(QStringLiteral("SANGRIA DE CAIXA"), QStringLiteral("Valor R$: 50,00"));
    EXPECT_LT(Tempo.elapsed(), 15000);
    const auto Erros = Respostas.Registros(QStringLiteral("QMessageBox"));
    ASSERT_EQ(Erros.size(), 1);
    EXPECT_TRUE(Erros.first().Textos.join(u'|').contains(QStringLiteral("Impressora Sem Resposta")))
        << Erros.first().Textos.join(u'|').toStdString();
    // Só a consulta do status chegou à porta.
    EXPECT_EQ(Pty.Ler(4096, 300).toHex(), QByteArray("100401"));
}
