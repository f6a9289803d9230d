// Leitura das respostas de eventos e do modelo do evento.
#include "fiscal/foundation/TInfEvento.h"
#include "fiscal/foundation/TRetEventoNFe.h"

#include <gtest/gtest.h>

namespace {

const QByteArray Chave = "35240111222333000181550010000001231102030405";

// Turns the bool result into "ok" or "falso", so a failed ASSERT_EQ prints a readable value.
QByteArray Ler(TRetEventoNFe& Leitor, const QByteArray& Xml)
{
    Leitor.SetXmlRetorno(Xml);
    return Leitor.LerXml() ? "ok" : "falso";
}

// Shared infEvento for a CCe (tpEvento 110110) with CPF instead of CNPJ and nSeqEvento 2; its Id
// embeds the key.
const QByteArray InfEvento =
    "<infEvento Id=\"ID110110" + Chave +
    "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CPF>12345678909</CPF><chNFe>" + Chave +
    "</chNFe><dhEvento>2024-01-10T10:20:30-03:00</dhEvento><tpEvento>110110</tpEvento>"
    "<nSeqEvento>2</nSeqEvento><verEvento>1.00</verEvento><detEvento versao=\"1.00\">"
    "<descEvento>Carta de Correcao</descEvento><xCorrecao>Endereço corrigido do cliente"
    "</xCorrecao></detEvento></infEvento>";

} // namespace

TEST(TesteRetEventoNFe, RetEnvEventoComDuasRespostasEChavesPendentes)
{
    const QByteArray Xml =
        "<retEnvEvento versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><idLote>42"
        "</idLote><tpAmb>1</tpAmb><verAplic>SP_EVENTOS</verAplic><cOrgao>35</cOrgao><cStat>128"
        "</cStat><xMotivo>Lote de Evento Processado</xMotivo>"
        "<retEvento versao=\"1.00\"><infEvento Id=\"ID135240000000001\"><tpAmb>1</tpAmb>"
        "<verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado"
        "</xMotivo><chNFe>" +
        Chave +
        "</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento"
        "</xEvento><nSeqEvento>1</nSeqEvento><CPFDest>12345678909</CPFDest><dhRegEvento>"
        "2024-01-10T10:20:30-03:00</dhRegEvento><nProt>135240000000001</nProt>"
        "<chNFePend>1</chNFePend><chNFePend>2</chNFePend><chNFePend>3</chNFePend></infEvento>"
        "</retEvento><retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><verAplic>SP"
        "</verAplic><cOrgao>35</cOrgao><cStat>573</cStat><xMotivo>Rejeição: Duplicidade de "
        "Evento</xMotivo><chNFe>" +
        Chave +
        "</chNFe><tpEvento>999999</tpEvento><nSeqEvento>2"
        "</nSeqEvento><dhRegEvento>2024-01-10T10:21:00-03:00</dhRegEvento></infEvento>"
        "</retEvento><retEvento versao=\"1.00\"/></retEnvEvento>";
    TRetEventoNFe Leitor;
    ASSERT_EQ(Ler(Leitor, Xml), "ok");
    EXPECT_EQ(Leitor.idLote(), 42);
    EXPECT_EQ(Leitor.cStat(), 128);
    // The third retEvento has no infEvento and is not counted, so only two answers are listed.
    ASSERT_EQ(Leitor.retEvento().Count(), 2);
    const TRetInfEvento& Primeira = Leitor.retEvento().Items(0).RetInfEvento;
    EXPECT_EQ(Primeira.cStat, 135);
    EXPECT_EQ(Primeira.tpEvento, TpcnTpEvento::teCancelamento);
    EXPECT_EQ(Primeira.nProt, QStringLiteral("135240000000001"));
    // CPFDest is stored in CNPJDest.
    EXPECT_EQ(Primeira.CNPJDest, QStringLiteral("12345678909"));
    EXPECT_EQ(Primeira.dhRegEvento, QDateTime(QDate(2024, 1, 10), QTime(10, 20, 30)));
    EXPECT_TRUE(Primeira.XML.startsWith("<infEvento Id=\"ID135240000000001\">"));
    // Each repeated chNFePend element becomes its own item, in document order.
    ASSERT_EQ(Primeira.chNFePend.Count(), 3);
    EXPECT_EQ(Primeira.chNFePend.Items(2).ChavePend, QStringLiteral("3"));
    const TRetInfEvento& Segunda = Leitor.retEvento().Items(1).RetInfEvento;
    EXPECT_EQ(Segunda.cStat, 573);
    EXPECT_EQ(Segunda.nSeqEvento, 2);
    // The unlisted code 999999 maps to teNaoMapeado instead of failing the read.
    EXPECT_EQ(Segunda.tpEvento, TpcnTpEvento::teNaoMapeado);
    EXPECT_TRUE(Segunda.nProt.isEmpty());
    EXPECT_THROW(Leitor.retEvento().Items(2), EListaIndiceInvalido);
}

TEST(TesteRetEventoNFe, ProcEventoEnvEventoEEvento)
{
    TRetEventoNFe Proc;
    ASSERT_EQ(
        Ler(Proc, "<procEventoNFe versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                  "<evento versao=\"1.00\">" +
                      InfEvento +
                      "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
                      "<Reference URI=\"#ID1\"><DigestValue>abc</DigestValue></Reference>"
                      "</SignedInfo></Signature></evento><retEvento versao=\"1.00\"><infEvento>"
                      "<cStat>135</cStat><nProt>135240000000009</nProt></infEvento></retEvento>"
                      "</procEventoNFe>"),
        "ok");
    EXPECT_EQ(Proc.InfEvento().tpEvento, TpcnTpEvento::teCCe);
    EXPECT_EQ(Proc.InfEvento().nSeqEvento, 2);
    // With only a CPF in the event, CNPJ() returns the CPF digits.
    EXPECT_EQ(Proc.InfEvento().CNPJ(), QStringLiteral("12345678909"));
    EXPECT_EQ(Proc.InfEvento().tpAmb, TpcnTipoAmbiente::taHomologacao);
    EXPECT_EQ(Proc.InfEvento().detEvento.xCorrecao,
              QStringLiteral("Endereço corrigido do cliente"));
    // Sem xCondUso, as condições fixas da carta de correção.
    EXPECT_EQ(Proc.InfEvento().detEvento.xCondUso(), CondicaoUsoCCe);
    ASSERT_EQ(Proc.retEvento().Count(), 1);
    EXPECT_EQ(Proc.retEvento().Items(0).RetInfEvento.nProt, QStringLiteral("135240000000009"));
    // A assinatura do procEventoNFe fica dentro do evento: a da raiz fica vazia.
    EXPECT_TRUE(Proc.signature().DigestValue().isEmpty());

    TRetEventoNFe Evento;
    ASSERT_EQ(Ler(Evento, "<evento versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">" +
                              InfEvento +
                              "<Signature><SignedInfo><Reference URI=\"#ID1\"><DigestValue>abc"
                              "</DigestValue></Reference></SignedInfo></Signature></evento>"),
              "ok");
    EXPECT_EQ(Evento.InfEvento().chNFe, QString::fromLatin1(Chave));
    EXPECT_EQ(Evento.signature().DigestValue(), QStringLiteral("abc"));

    TRetEventoNFe Lote;
    ASSERT_EQ(Ler(Lote, "<envEvento versao=\"1.00\"><idLote>5</idLote><evento versao=\"1.00\">" +
                            InfEvento + "</evento></envEvento>"),
              "ok");
    // For an envEvento root the lot number is read and the infEvento comes from the nested evento.
    EXPECT_EQ(Lote.idLote(), 5);
    EXPECT_EQ(Lote.InfEvento().versaoEvento, QStringLiteral("1.00"));
}

TEST(TesteRetEventoNFe, EntradaRuimDaFalsoSemQuebrar)
{
    // Besides malformed text, an envEvento with no evento and an unparseable dhEvento must both
    // return false.
    const QByteArray Casos[] = {
        "",
        "<retEnvEvento><cStat>128",
        "<procEventoNFe versao=\"1.00\"><retEvento/></procEventoNFe>",
        "<envEvento versao=\"1.00\"><idLote>1</idLote></envEvento>",
        "<evento><infEvento><dhEvento>ontem</dhEvento></infEvento></evento>",
        "isto não é XML"};
    for (const QByteArray& Caso : Casos) {
        SCOPED_TRACE(Caso.toStdString());
        TRetEventoNFe Leitor;
        EXPECT_EQ(Ler(Leitor, Caso), "falso");
    }
    // Raiz desconhecida: nada a ler, mas não é falha.
    TRetEventoNFe Outro;
    EXPECT_EQ(Ler(Outro, "<outro/>"), "ok");
}

TEST(TesteRetEventoNFe, ModeloDoEvento)
{
    TInfEvento E;
    E.chNFe = QString::fromLatin1(Chave);
    // With no cOrgao set, the expected 35 equals the key's first two characters, SetcOrgao
    // overrides it, and a key starting with letters gives 0.
    EXPECT_EQ(E.cOrgao(), 35);
    E.SetcOrgao(91);
    EXPECT_EQ(E.cOrgao(), 91);
    TInfEvento SemChave;
    SemChave.chNFe = QStringLiteral("AB123");
    EXPECT_EQ(SemChave.cOrgao(), 0);

    TDetEvento D;
    // xCondUso starts empty, and setting it to empty yields the fixed CCe text, while any other
    // text is kept as given.
    EXPECT_TRUE(D.xCondUso().isEmpty());
    D.SetxCondUso({});
    EXPECT_EQ(D.xCondUso(), CondicaoUsoCCe);
    D.SetxCondUso(QStringLiteral("Outra"));
    EXPECT_EQ(D.xCondUso(), QStringLiteral("Outra"));

    E.tpEvento = TpcnTpEvento::teNaoMapeado;
    // An unmapped type has an empty description and the code -99999, while the static description
    // gives "Não Definido".
    EXPECT_TRUE(E.DescEvento().isEmpty());
    EXPECT_EQ(E.TipoEvento(), QStringLiteral("-99999"));
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(E.tpEvento), QStringLiteral("Não Definido"));
    E.tpEvento = TpcnTpEvento::teEPECNFe;
    EXPECT_EQ(E.DescEvento(), QStringLiteral("EPEC"));
    EXPECT_EQ(E.TipoEvento(), QStringLiteral("110140"));
    E.tpEvento = TpcnTpEvento::teCancSubst;
    EXPECT_EQ(E.TipoEvento(), QStringLiteral("110112"));
    EXPECT_EQ(E.DescEvento(), QStringLiteral("Cancelamento por substituicao"));
    // The static description of a CCe is an uppercase, accented text, separate from what
    // DescEvento returns.
    EXPECT_EQ(TInfEvento::DescricaoTipoEvento(TpcnTpEvento::teCCe),
              QStringLiteral("CARTA DE CORREÇÃO ELETRÔNICA"));
}
