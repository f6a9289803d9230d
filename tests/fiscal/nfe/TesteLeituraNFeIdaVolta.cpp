// Ida e volta sem perda: cada nota das tabelas dos testes de escrita é escrita (assinada, com e
// sem protocolo), lida para um modelo novo e escrita de novo, e os dois textos são iguais byte
// a byte.
#include "tests/fiscal/nfe/NotaTeste.h"

#include "fiscal/nfe/leitura/TNFeXmlReader.h"

#include <gtest/gtest.h>

using namespace NotaTeste;

namespace {

/// O texto lido para uma nota nova e escrito de novo por ela.
QByteArray LerEEscrever(const QByteArray& Texto)
{
    TNota Lida;
    TNFeXmlReader Leitor(&Lida.Nota);
    Leitor.SetArquivo(Texto);
    EXPECT_TRUE(Leitor.LerXml());
    return Lida.Gerar();
}

void Protocolar(TNota& N)
{
    TProcNFe& P = N.Nota.procNFe;
    P.SettpAmb(TpcnTipoAmbiente::taProducao);
    P.SetverAplic(QStringLiteral("SP_NFE_PL009_V4"));
    P.SetchNFe(N.Escritor.ChaveNFe());
    P.SetdhRecbto(QDateTime(QDate(2024, 3, 5), QTime(14, 8, 1)));
    P.SetnProt(QStringLiteral("135240000000001"));
    P.SetdigVal(N.Nota.signature.DigestValue());
    P.SetcStat(100);
    P.SetxMotivo(QStringLiteral("Autorizado o uso da NF-e"));
}

} // namespace

TEST(TesteLeituraNFeIdaVolta, EscritaLidaEReescritaIgualByteAByte)
{
    std::vector<TVariante> Todas = VariantesEscrita();
    for (const TVariante& V : VariantesReforma())
        Todas.push_back(V);
    for (const TVariante& V : Todas) {
        for (const bool ComProtocolo : {false, true}) {
            SCOPED_TRACE(V.Nome.toStdString() + (ComProtocolo ? " nfeProc" : ""));
            TNota N;
            V.NFCe ? PreencherNFCe(N.Nota) : PreencherNFe(N.Nota);
            V.Preparar(N.Nota);
            CopiarAssinatura(Assinar(N.Gerar()), N.Nota);
            if (ComProtocolo)
                Protocolar(N);
            const QByteArray Original = N.Gerar();
            ASSERT_TRUE(Original.contains("<SignatureValue>"));
            ASSERT_EQ(Original.startsWith("<nfeProc"), ComProtocolo);
            const QByteArray Reescrita = LerEEscrever(Original);
            EXPECT_EQ(Reescrita.toStdString(), Original.toStdString());
        }
    }
}
