// O escritor do lote de eventos (envEvento) e a leitura de eventos de XML e de INI.
#include "tests/fiscal/services/TAutorizadorTeste.h"
#include "tests/support/MensagemDeErro.h"
#include "tests/support/TPastaTemporaria.h"

#include "fiscal/services/eventos/TEventoNFe.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

/// Chave válida de SP com o documento do emitente e a série dados.
QString ChaveCom(const QString& Documento, int Serie, const QString& Modelo = QStringLiteral("55"))
{
    // The base is 43 characters: 6 fixed, a 14-character document, a 2-character model, the series
    // padded to 3 (1 becomes "001") and 18 fixed; so Documento must be exactly 14 characters for
    // the key to line up.
    const QString Base = QStringLiteral("352401") + Documento + Modelo +
                         QString::number(Serie).rightJustified(3, u'0') +
                         QStringLiteral("000000123110203040");
    // Appending the check digit computed over the base gives the 44-character key.
    return Base + QString::number(TAutorizadorTeste::DigitoChave(Base));
}

const QString CNPJ = QStringLiteral("11222333000181");

TInfEvento& Novo(TEventoNFe& Lote, TpcnTpEvento Tipo, const QString& Chave)
{
    // Appends a new event to the lot and returns its InfEvento, with sequence 1 and a fixed date,
    // for the caller to fill in the details.
    TInfEvento& E = Lote.Evento().New().InfEvento;
    E.tpEvento = Tipo;
    E.chNFe = Chave;
    E.nSeqEvento = 1;
    E.dhEvento = QDateTime(QDate(2024, 1, 10), QTime(10, 0));
    return E;
}

bool TemAlerta(const TEventoNFe& Lote, const QString& Texto)
{
    // A substring match, case-sensitive, over every alert of the lot.
    return !Lote.ListaDeAlertas().filter(Texto).isEmpty();
}

} // namespace

TEST(TesteEventoNFe, IdAutorEAlertas)
{
    TEventoNFe Lote;
    Lote.Versao = QStringLiteral("1.00");
    const QString Chave = ChaveCom(CNPJ, 1);
    Novo(Lote, TpcnTpEvento::teCCe, Chave).detEvento.xCorrecao =
        QStringLiteral("Correção longa o bastante");
    // GerarXml fills the Id: "ID" + 6-digit type + 44-digit key + 2-digit sequence, 54 characters.
    Lote.GerarXml();
    EXPECT_EQ(Lote.Evento().Items(0).InfEvento.id,
              QStringLiteral("ID110110") + Chave + QStringLiteral("01"));
    EXPECT_FALSE(TemAlerta(Lote, QStringLiteral("ID de Evento inválido")));
    // Autor vazio: o emitente da chave.
    EXPECT_TRUE(Lote.XmlEnvio().contains("<CNPJ>" + CNPJ.toUtf8() + "</CNPJ>"));
    // The envelope is written on a single line, with no line breaks of either kind.
    EXPECT_FALSE(Lote.XmlEnvio().contains('\n'));
    EXPECT_FALSE(Lote.XmlEnvio().contains('\r'));

    // Chave curta: Id de 53 caracteres e o alerta.
    Lote.Evento().Items(0).InfEvento.chNFe = Chave.left(43);
    Lote.GerarXml();
    EXPECT_EQ(Lote.Evento().Items(0).InfEvento.id.size(), 53);
    EXPECT_TRUE(TemAlerta(Lote, QStringLiteral("ID de Evento inválido")));

    // Série de pessoa física (920): CPF, salvo nas manifestações.
    const QString CPF = QStringLiteral("12345678909");
    // The CPF is padded with "000" to fill the 14 positions of the document in the key, and series
    // 920 makes the writer take the author as a CPF.
    const QString ChaveCPF = ChaveCom(QStringLiteral("000") + CPF, 920);
    TEventoNFe Fisica;
    Fisica.Versao = QStringLiteral("1.00");
    Novo(Fisica, TpcnTpEvento::teCancelamento, ChaveCPF);
    Novo(Fisica, TpcnTpEvento::teManifDestCiencia, ChaveCPF);
    Fisica.GerarXml();
    EXPECT_TRUE(Fisica.XmlEnvio().contains("<CPF>" + CPF.toUtf8() + "</CPF>"));
    // The manifestation keeps the full 14 characters as a CNPJ, unlike the cancellation written as
    // a CPF in the same lot.
    EXPECT_TRUE(Fisica.XmlEnvio().contains("<CNPJ>000" + CPF.toUtf8() + "</CNPJ>"));

    // Mais de 20 eventos: 21 escritos e o alerta.
    TEventoNFe Grande;
    // The writer still emits all 21 events and only adds an alert; EnviarEvento, in the event
    // tests, throws for the same count.
    for (int I = 0; I < 21; ++I)
        Novo(Grande, TpcnTpEvento::teManifDestCiencia, Chave);
    Grande.GerarXml();
    EXPECT_EQ(Grande.XmlEnvio().count("<evento "), 21);
    EXPECT_TRUE(TemAlerta(Grande, QStringLiteral("Máximo 20")));
}

TEST(TesteEventoNFe, DetalhesPorTipo)
{
    const QString Chave = ChaveCom(CNPJ, 1);
    TEventoNFe Lote;
    Lote.Versao = QStringLiteral("1.00");
    Novo(Lote, TpcnTpEvento::teManifDestDesconhecimento, Chave);
    Lote.GerarXml();
    // Desconhecimento with no justification writes no xJust at all.
    EXPECT_FALSE(Lote.XmlEnvio().contains("xJust"));
    Lote.Evento().Items(0).InfEvento.tpEvento = TpcnTpEvento::teManifDestOperNaoRealizada;
    Lote.GerarXml();
    // OperNaoRealizada always writes xJust, empty here, and the missing text is reported as an
    // alert.
    EXPECT_TRUE(Lote.XmlEnvio().contains("<xJust></xJust>") ||
                Lote.XmlEnvio().contains("<xJust/>"));
    EXPECT_FALSE(Lote.ListaDeAlertas().isEmpty());

    // EPEC de NFC-e sem UF do destinatário: sem dest, com vNF e vICMS.
    TEventoNFe EPEC;
    // A key with model 65; the test expects no dest group when the recipient's UF is not set.
    TInfEvento& E = Novo(EPEC, TpcnTpEvento::teEPECNFe, ChaveCom(CNPJ, 1, QStringLiteral("65")));
    E.detEvento.vNF = 10.5;
    EPEC.GerarXml();
    EXPECT_FALSE(EPEC.XmlEnvio().contains("<dest>"));
    // vNF is written with two decimals, and vICMS is written as 0.00 even though it was never set,
    // while vST is left out.
    EXPECT_TRUE(EPEC.XmlEnvio().contains("<vNF>10.50</vNF>"));
    EXPECT_TRUE(EPEC.XmlEnvio().contains("<vICMS>0.00</vICMS>"));
    EXPECT_FALSE(EPEC.XmlEnvio().contains("<vST>"));

    // Ator interessado: sem informar, nada; permitindo, "1" e o texto fixo com acentos.
    TEventoNFe Ator;
    TInfEvento& A = Novo(Ator, TpcnTpEvento::teAtorInteressadoNFe, Chave);
    // taNaoInformar leaves out both tpAutorizacao and the fixed conditions-of-use text.
    A.detEvento.tpAutorizacao = TAutorizacao::taNaoInformar;
    A.detEvento.autXML().New().CNPJCPF = CNPJ;
    Ator.GerarXml();
    EXPECT_FALSE(Ator.XmlEnvio().contains("tpAutorizacao"));
    EXPECT_FALSE(Ator.XmlEnvio().contains("xCondUso"));
    A.detEvento.tpAutorizacao = TAutorizacao::taPermite;
    Ator.GerarXml();
    EXPECT_TRUE(Ator.XmlEnvio().contains("<tpAutorizacao>1</tpAutorizacao>"));
    EXPECT_TRUE(
        QString::fromUtf8(Ator.XmlEnvio()).contains(QStringLiteral("O emitente ou destinatário")));

    // A CCe gets the name "0-cce.xml" from this lot; a type with no file name throws
    // EventoException instead of returning an empty name.
    EXPECT_EQ(Lote.ObterNomeArquivo(TpcnTpEvento::teCCe), QStringLiteral("0-cce.xml"));
    EXPECT_THROW(Lote.ObterNomeArquivo(TpcnTpEvento::teConcFinanceira), EventoException);
}

TEST(TesteEventoNFe, EventosDoINIEDoXML)
{
    const QString Chave = ChaveCom(CNPJ, 1);
    TEventoNFe Lote;
    // The idLote sits in [EVENTO], events sit in numbered sections, and [itemPedido001] after
    // [EVENTO002] is expected to belong to the second event; qtdeItem uses a decimal comma and
    // dhEvento uses day/month/year.
    const QString Ini =
        QStringLiteral("[EVENTO]\nidLote=77\n[EVENTO001]\nchNFe=") + Chave +
        QStringLiteral("\ntpEvento=110111\nnProt=135240000000001\nxJust=Justificativa "
                       "de teste\ndhEvento=10/01/2024 10:20:30\n[EVENTO002]\nchNFe=") +
        Chave +
        QStringLiteral("\ntpEvento=111500\nnSeqEvento=2\n[itemPedido001]\nnumItem=3\n"
                       "qtdeItem=1,5\n");
    ASSERT_TRUE(Lote.LerFromIni(Ini));
    EXPECT_EQ(Lote.idLote, 77);
    ASSERT_EQ(Lote.Evento().Count(), 2);
    const TInfEvento& Primeiro = Lote.Evento().Items(0).InfEvento;
    EXPECT_EQ(Primeiro.tpEvento, TpcnTpEvento::teCancelamento);
    // A missing nSeqEvento reads as 1 and a missing version as "1.00".
    EXPECT_EQ(Primeiro.nSeqEvento, 1);
    EXPECT_EQ(Primeiro.versaoEvento, QStringLiteral("1.00"));
    EXPECT_EQ(Primeiro.dhEvento, QDateTime(QDate(2024, 1, 10), QTime(10, 20, 30)));
    EXPECT_EQ(Primeiro.detEvento.xJust, QStringLiteral("Justificativa de teste"));
    const TInfEvento& Segundo = Lote.Evento().Items(1).InfEvento;
    EXPECT_EQ(Segundo.nSeqEvento, 2);
    ASSERT_EQ(Segundo.detEvento.itemPedido().Count(), 1);
    EXPECT_EQ(Segundo.detEvento.itemPedido().Items(0).numItem, 3);
    EXPECT_DOUBLE_EQ(Segundo.detEvento.itemPedido().Items(0).qtdeItem, 1.5);

    // Com CCe o tipo não é lido; sem EVENTO001, lote vazio.
    ASSERT_TRUE(Lote.LerFromIni(Ini, true));
    EXPECT_EQ(Lote.Evento().Items(1).InfEvento.tpEvento, TpcnTpEvento::teCCe);
    // Reading again replaces the earlier events: with no [EVENTO001] the lot ends empty, and
    // idLote comes from [CCE].
    ASSERT_TRUE(Lote.LerFromIni(QStringLiteral("[CCE]\nidLote=5\n")));
    EXPECT_EQ(Lote.Evento().Count(), 0);
    EXPECT_EQ(Lote.idLote, 5);
    // The argument is tried as a file path and as INI text, and each failure has its own message.
    EXPECT_EQ(MensagemDeErro([&] { Lote.LerFromIni(QStringLiteral("nem ini\nnem arquivo")); }),
              QStringLiteral("String INI informada não é válida."));
    EXPECT_EQ(MensagemDeErro([&] { Lote.LerFromIni(QStringLiteral("/nao/existe.ini")); }),
              QStringLiteral("Arquivo: /nao/existe.ini não encontrado."));
    TPastaTemporaria Pasta;
    QFile Arquivo(Pasta.Arquivo(QStringLiteral("evento.ini")));
    ASSERT_TRUE(Arquivo.open(QIODevice::WriteOnly));
    Arquivo.write(Ini.toUtf8());
    Arquivo.close();
    // The same INI read from a file gives the same two events.
    ASSERT_TRUE(Lote.LerFromIni(Arquivo.fileName()));
    EXPECT_EQ(Lote.Evento().Count(), 2);

    // Do XML: o evento escrito volta; texto ruim acrescenta um evento vazio e dá falso.
    TEventoNFe Escrito;
    Escrito.Versao = QStringLiteral("1.00");
    TInfEvento& E = Novo(Escrito, TpcnTpEvento::teAtorInteressadoNFe, Chave);
    E.detEvento.autXML().New().CNPJCPF = CNPJ;
    E.detEvento.autXML().New().CNPJCPF = QStringLiteral("12345678909");
    Escrito.GerarXml();
    TEventoNFe Lido;
    // A round trip through the writer, so the Id is read back exactly as GerarXml built it.
    EXPECT_TRUE(Lido.LerXMLFromString(Escrito.XmlEnvio()));
    ASSERT_EQ(Lido.Evento().Count(), 1);
    EXPECT_EQ(Lido.Evento().Items(0).InfEvento.id, E.id);
    // cOrgao is expected as 35, the first two digits of the key.
    EXPECT_EQ(Lido.Evento().Items(0).InfEvento.cOrgao(), 35);
    ASSERT_EQ(Lido.Evento().Items(0).InfEvento.detEvento.autXML().Count(), 1);
    EXPECT_EQ(Lido.Evento().Items(0).InfEvento.detEvento.autXML().Items(0).CNPJCPF, CNPJ);
    // A broken string returns false, yet the reader still appends an empty event, so the count
    // grows from 1 to 2.
    EXPECT_FALSE(Lido.LerXMLFromString("<evento><quebrado"));
    EXPECT_EQ(Lido.Evento().Count(), 2);
}
