// Eventos da NF-e contra a SEFAZ local: cancelamento, carta de correção e manifestações.
#include "tests/fiscal/nfe/NotaTeste.h"
#include "tests/fiscal/services/SefazLocal.h"
#include "tests/support/Amostras.h"
#include "tests/support/MensagemDeErro.h"

#include "fiscal/foundation/TGeralConf.h"
#include "fiscal/foundation/TRetEventoNFe.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/modelo/TNFe.h"
#include "fiscal/services/eventos/TCartaCorrecao.h"
#include "fiscal/services/eventos/TEventoNFe.h"
#include "fiscal/services/eventos/TNFeEnvEvento.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "fiscal/services/webservices/TWebServices.h"

#include <QBuffer>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace {

// The schema comes from the Qt resources, so validation works without files on disk.
const QString SchemaProcEvento = QStringLiteral(":/xsd/PL_010b_V1.30/procEventoNFe_v1.00.xsd");

/// Autoriza uma NF-e e devolve a chave.
QString AutorizarNFe(TSefazLocal& Sefaz, int Numero = 123)
{
    NotaFiscal& Nota = Sefaz.NovaNota(Numero);
    // Sends the new note to the local server so that it is authorized there; events below need an
    // authorized key.
    Sefaz.NFe.Enviar(QString::number(Numero), false, true);
    return Nota.NumID();
}

TInfEvento& NovoEvento(TSefazLocal& Sefaz, TpcnTpEvento Tipo, const QString& Chave,
                       int Sequencia = 1)
{
    // Appends to the component's own lot, the one EnviarEvento sends, with dhEvento four hours
    // before the current time.
    TInfEvento& E = Sefaz.NFe.EventoNFe().Evento().New().InfEvento;
    E.tpEvento = Tipo;
    E.chNFe = Chave;
    E.nSeqEvento = Sequencia;
    E.dhEvento = QDateTime::currentDateTime().addSecs(-3600 * 4);
    return E;
}

/// Confere o procEventoNFe gravado do evento: nome pelos 52 dígitos do Id, schema, assinatura do
/// evento ainda válida e a resposta do mesmo evento.
void ConferirProcEvento(TSefazLocal& Sefaz, const TInfEventoCollectionItem& Item,
                        const QString& Amostra)
{
    // mid(2) drops "ID", leaving 52 digits (6 type + 44 key + 2 sequence), which name the saved
    // file.
    const QString Nome = Item.InfEvento.id.mid(2) + QStringLiteral("-procEventoNFe.xml");
    ASSERT_EQ(Item.InfEvento.id.size(), 54);
    EXPECT_TRUE(Item.RetInfEvento.NomeArquivo.endsWith(u'/' + Nome));
    const QByteArray Proc = Sefaz.Arquivo(Nome);
    ASSERT_FALSE(Proc.isEmpty()) << Nome.toStdString();
    // An empty QString means the file passed validation against the procEventoNFe schema.
    EXPECT_EQ(NotaTeste::ErroSchema(Proc, SchemaProcEvento), QString());
    // The event signature over infEvento must still verify after the event is wrapped with its
    // answer.
    EXPECT_EQ(TAutorizadorTeste::ErroAssinatura(Proc, QStringLiteral("infEvento")), QString());
    TRetEventoNFe Leitor;
    Leitor.SetXmlRetorno(Proc);
    ASSERT_TRUE(Leitor.LerXml());
    ASSERT_EQ(Leitor.retEvento().Count(), 1);
    // Reading the saved file back must yield the same event and the answer carrying that event's
    // sequence and protocol.
    EXPECT_EQ(Leitor.InfEvento().id, Item.InfEvento.id);
    EXPECT_EQ(Leitor.retEvento().Items(0).RetInfEvento.nSeqEvento, Item.InfEvento.nSeqEvento);
    EXPECT_EQ(Leitor.retEvento().Items(0).RetInfEvento.nProt, Item.RetInfEvento.nProt);
    GravarAmostra(Amostra, Proc);
}

} // namespace

TEST(TesteEventos, CancelamentoRegistradoGravaOProcEventoERecusadoLancaOMotivo)
{
    TSefazLocal Sefaz(TpcnModeloDF::moNFe);
    const QString Chave = AutorizarNFe(Sefaz);
    // The second argument is the lot number, which shows up in the request file name
    // "7-ped-eve.xml" below.
    ASSERT_TRUE(Sefaz.NFe.Cancelamento(QStringLiteral("Cancelamento de teste da nota"), 7));
    EXPECT_EQ(Sefaz.Autorizador.Falhas(), QStringList());
    const TInfEventoCollectionItem& Item = Sefaz.NFe.EventoNFe().Evento().Items(0);
    EXPECT_EQ(Item.RetInfEvento.cStat, 135);
    EXPECT_EQ(Item.InfEvento.id, QStringLiteral("ID110111") + Chave + QStringLiteral("01"));
    ConferirProcEvento(Sefaz, Item, QStringLiteral("evento-cancelamento-procEventoNFe.xml"));
    EXPECT_TRUE(Sefaz.Arquivos().contains(QStringLiteral("7-ped-eve.xml")));
    EXPECT_TRUE(
        Sefaz.Autorizador.Caminhos().contains(QStringLiteral("/ws/NFe_SP_P/RecepcaoEvento4.asmx")));
    EXPECT_TRUE(Sefaz.Autorizador.Acoes().last().endsWith(
        QStringLiteral("/NFeRecepcaoEvento4/nfeRecepcaoEvento")));
    // O envEvento assinado também vai como amostra.
    GravarAmostra(QStringLiteral("evento-cancelamento-envEvento.xml"),
                  Sefaz.NFe.WebServices().EnvEvento().DadosMsg());

    // O mesmo cancelamento de novo: o lote é processado (128), o evento recusado (573) e nada
    // é gravado; Cancelamento lança o motivo do evento.
    const int Arquivos = Sefaz.Arquivos().filter(QStringLiteral("procEventoNFe")).size();
    // Cancelamento leaves its event in the lot; clearing it keeps the resend to a single event.
    Sefaz.NFe.EventoNFe().Evento().Clear();
    NovoEvento(Sefaz, TpcnTpEvento::teCancelamento, Chave).detEvento.xJust =
        QStringLiteral("Cancelamento de teste da nota");
    // EnviarEvento returns true when the lot is processed, even if its only event is refused; the
    // refusal is in cStat, and no file name is set.
    EXPECT_TRUE(Sefaz.NFe.EnviarEvento(8));
    EXPECT_EQ(Sefaz.NFe.EventoNFe().Evento().Items(0).RetInfEvento.cStat, 573);
    EXPECT_TRUE(Sefaz.NFe.EventoNFe().Evento().Items(0).RetInfEvento.NomeArquivo.isEmpty());
    EXPECT_EQ(Sefaz.Arquivos().filter(QStringLiteral("procEventoNFe")).size(), Arquivos);
    // Cancelamento, unlike EnviarEvento, turns the event's refusal into an exception with the
    // event's motive.
    EXPECT_EQ(MensagemDeErro([&] {
                  Sefaz.NFe.Cancelamento(QStringLiteral("Cancelamento de teste da nota"), 9);
              }),
              QStringLiteral("Rejeição: Duplicidade de Evento"));
}

TEST(TesteEventos, CancelamentoSemRespostaPropagaOErroOriginal)
{
    TSefazLocal Sefaz(TpcnModeloDF::moNFe);
    AutorizarNFe(Sefaz);
    // A 1000 ms timeout against a 3000 ms delay forces the timeout, and the test expects the
    // transport's own message to reach the caller unchanged.
    Sefaz.NFe.Configuracoes().WebServices().SetTimeOut(1000);
    Sefaz.Autorizador.Defeito = TDefeitoResposta::Atraso;
    Sefaz.Autorizador.AtrasoMs = 3000;
    Sefaz.Autorizador.DefeitoSoNosEventos = true;
    EXPECT_EQ(MensagemDeErro([&] {
                  Sefaz.NFe.Cancelamento(QStringLiteral("Cancelamento de teste da nota"), 1);
              }),
              QStringLiteral("Connection Time Out"));
}

TEST(TesteEventos, LoteRecusadoLancaAMensagemDoLote)
{
    TSefazLocal Sefaz(TpcnModeloDF::moNFe);
    const QString Chave = AutorizarNFe(Sefaz);
    // The whole lot is refused, so the message comes from the lot answer rather than from any
    // event.
    Sefaz.Autorizador.cStatLoteEventos = 656;
    NovoEvento(Sefaz, TpcnTpEvento::teCCe, Chave).detEvento.xCorrecao =
        QStringLiteral("Correção do endereço do destinatário");
    EXPECT_EQ(MensagemDeErro([&] { Sefaz.NFe.EnviarEvento(1); }),
              QStringLiteral("Rejeição: lote recusado pela SEFAZ de teste"));
}

TEST(TesteEventos, DuasCartasDaMesmaNotaRecebemCadaUmaASuaResposta)
{
    TSefazLocal Sefaz(TpcnModeloDF::moNFe);
    const QString Chave = AutorizarNFe(Sefaz);
    // As respostas chegam na ordem inversa: só chave, tipo e sequência juntos as casam.
    Sefaz.Autorizador.InverterRespostas = true;
    // The letters are prepared in the CartaCorrecao lot without tpEvento; EnviarCartaCorrecao
    // sends them, and the results are read from EventoNFe below as CCe events.
    TEventoNFe& Preparo = Sefaz.NFe.CartaCorrecao().CCe();
    for (int Sequencia : {1, 2}) {
        TInfEvento& E = Preparo.Evento().New().InfEvento;
        E.chNFe = Chave;
        E.nSeqEvento = Sequencia;
        E.dhEvento = QDateTime::currentDateTime().addSecs(-3600 * 4);
        E.detEvento.xCorrecao = QStringLiteral("Correção número %1 do endereço").arg(Sequencia);
    }
    ASSERT_TRUE(Sefaz.NFe.EnviarCartaCorrecao(3));
    EXPECT_EQ(Sefaz.Autorizador.Falhas(), QStringList());
    TInfEventoCollection& Eventos = Sefaz.NFe.EventoNFe().Evento();
    ASSERT_EQ(Eventos.Count(), 2);
    EXPECT_NE(Eventos.Items(0).RetInfEvento.nProt, Eventos.Items(1).RetInfEvento.nProt);
    // A SEFAZ local numera os protocolos na ordem dos eventos do lote.
    EXPECT_LT(Eventos.Items(0).RetInfEvento.nProt, Eventos.Items(1).RetInfEvento.nProt);
    for (int I = 0; I < 2; ++I) {
        SCOPED_TRACE(I);
        EXPECT_EQ(Eventos.Items(I).RetInfEvento.cStat, 135);
        EXPECT_EQ(Eventos.Items(I).InfEvento.tpEvento, TpcnTpEvento::teCCe);
        ConferirProcEvento(Sefaz, Eventos.Items(I),
                           QStringLiteral("evento-cce-%1-procEventoNFe.xml").arg(I + 1));
    }
    GravarAmostra(QStringLiteral("evento-cce-envEvento.xml"),
                  Sefaz.NFe.WebServices().EnvEvento().DadosMsg());
}

TEST(TesteEventos, ManifestacoesVaoAoAmbienteNacionalCadaUmaPeloSeuSchema)
{
    TSefazLocal Sefaz(TpcnModeloDF::moNFe);
    const QString Chave = Sefaz.NovaNota().NumID();
    // A nota é de outro emitente: nada carregado, o destinatário manifesta-se.
    Sefaz.NFe.NotasFiscais().Clear();
    // The contingency mode is set on purpose: the path check below expects manifestations to go to
    // NFe_AN_P all the same.
    Sefaz.NFe.Configuracoes().Geral().SetFormaEmissao(TpcnTipoEmissao::teSVCRS);
    const TpcnTpEvento Tipos[] = {
        TpcnTpEvento::teManifDestConfirmacao, TpcnTpEvento::teManifDestCiencia,
        TpcnTpEvento::teManifDestDesconhecimento, TpcnTpEvento::teManifDestOperNaoRealizada};
    for (TpcnTpEvento Tipo : Tipos) {
        TInfEvento& E = NovoEvento(Sefaz, Tipo, Chave);
        // Each event carries the recipient's CNPJ and cOrgao 91 instead of the issuer's data taken
        // from the key.
        E.SetCNPJ(QStringLiteral("11444777000161"));
        E.SetcOrgao(91);
        if (Tipo == TpcnTpEvento::teManifDestOperNaoRealizada)
            E.detEvento.xJust = QStringLiteral("Mercadoria devolvida ao transportador");
    }
    ASSERT_TRUE(Sefaz.NFe.EnviarEvento(4));
    EXPECT_EQ(Sefaz.Autorizador.Falhas(), QStringList());
    EXPECT_EQ(Sefaz.Autorizador.Caminhos().last(),
              QStringLiteral("/ws/NFe_AN_P/RecepcaoEvento4.asmx"));
    TInfEventoCollection& Eventos = Sefaz.NFe.EventoNFe().Evento();
    for (int I = 0; I < Eventos.Count(); ++I) {
        SCOPED_TRACE(I);
        EXPECT_EQ(Eventos.Items(I).RetInfEvento.cStat, 135);
        ConferirProcEvento(Sefaz, Eventos.Items(I),
                           QStringLiteral("evento-manifestacao-%1-procEventoNFe.xml")
                               .arg(Eventos.Items(I).InfEvento.TipoEvento()));
    }
    const QByteArray Lote = Sefaz.NFe.WebServices().EnvEvento().DadosMsg();
    EXPECT_EQ(
        NotaTeste::ErroSchema(Lote, QStringLiteral(":/xsd/PL_010b_V1.30/envEvento_v1.00.xsd")),
        QString());
    // Desconhecimento sem justificativa não escreve xJust.
    EXPECT_EQ(Lote.count("<xJust>"), 1);
    GravarAmostra(QStringLiteral("evento-manifestacoes-envEvento.xml"), Lote);
}

TEST(TesteEventos, CancelamentoEmContingenciaVaiAoSVC)
{
    // Each contingency mode must pick its own event endpoint, and normal emission goes to the
    // state's.
    const std::pair<TpcnTipoEmissao, QString> Casos[] = {
        {TpcnTipoEmissao::teSVCRS, QStringLiteral("/ws/NFe_SVC-RS_P/RecepcaoEvento4.asmx")},
        {TpcnTipoEmissao::teSVCAN, QStringLiteral("/ws/NFe_SVC-AN_P/RecepcaoEvento4.asmx")},
        {TpcnTipoEmissao::teNormal, QStringLiteral("/ws/NFe_SP_P/RecepcaoEvento4.asmx")}};
    for (const auto& [Forma, Caminho] : Casos) {
        SCOPED_TRACE(Caminho.toStdString());
        // A fresh server per case, so the path checked at the end comes from this case's call
        // only.
        TSefazLocal Sefaz(TpcnModeloDF::moNFe);
        const QString Chave = AutorizarNFe(Sefaz);
        Sefaz.NFe.Configuracoes().Geral().SetFormaEmissao(Forma);
        // O protocolo vem da nota carregada.
        NovoEvento(Sefaz, TpcnTpEvento::teCancelamento, Chave).detEvento.xJust =
            QStringLiteral("Cancelamento de teste da nota");
        ASSERT_TRUE(Sefaz.NFe.EnviarEvento(5));
        // The cancellation's nProt was never set; it is filled from the protocol the authorizer
        // recorded for the loaded note.
        EXPECT_EQ(Sefaz.NFe.EventoNFe().Evento().Items(0).InfEvento.detEvento.nProt,
                  Sefaz.Autorizador.Notas().value(Chave).nProt);
        EXPECT_EQ(Sefaz.NFe.EventoNFe().Evento().Items(0).RetInfEvento.cStat, 135);
        EXPECT_EQ(Sefaz.Autorizador.Caminhos().last(), Caminho);
    }
}

TEST(TesteEventos, CancelamentoForaDePrazoComChavesPendentes)
{
    TSefazLocal Sefaz(TpcnModeloDF::moNFe);
    AutorizarNFe(Sefaz);
    // The server answers the cancellation as outside the time limit and lists this key as pending.
    Sefaz.Autorizador.CancelamentoForaDePrazo = true;
    const QString Pendente = QString(44, u'3');
    Sefaz.Autorizador.ChavesPendentes = {Pendente};
    ASSERT_TRUE(Sefaz.NFe.Cancelamento(QStringLiteral("Cancelamento de teste da nota"), 2));
    const TInfEventoCollectionItem& Item = Sefaz.NFe.EventoNFe().Evento().Items(0);
    // 155 is still treated as registered: the procEventoNFe is saved as for 135.
    EXPECT_EQ(Item.RetInfEvento.cStat, 155);
    EXPECT_FALSE(
        Sefaz.Arquivo(Item.InfEvento.id.mid(2) + QStringLiteral("-procEventoNFe.xml")).isEmpty());
    TRetEventoNFe& Retorno = Sefaz.NFe.WebServices().EnvEvento().EventoRetorno();
    ASSERT_EQ(Retorno.retEvento().Count(), 1);
    // The pending keys of the answer are kept in chNFePend of the returned event.
    ASSERT_EQ(Retorno.retEvento().Items(0).RetInfEvento.chNFePend.Count(), 1);
    EXPECT_EQ(Retorno.retEvento().Items(0).RetInfEvento.chNFePend.Items(0).ChavePend, Pendente);
}

TEST(TesteEventos, EnviarEventoConfereOLoteEAsNotasCarregadas)
{
    TSefazLocal Sefaz(TpcnModeloDF::moNFe);
    // An empty lot is refused before sending.
    EXPECT_EQ(MensagemDeErro([&] { Sefaz.NFe.EnviarEvento(1); }),
              QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
    for (int I = 0; I < 21; ++I)
        NovoEvento(Sefaz, TpcnTpEvento::teCCe, QString(44, u'1'));
    // More than 20 events is refused with the current count in the message.
    EXPECT_EQ(MensagemDeErro([&] { Sefaz.NFe.EnviarEvento(1); }),
              QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. "
                             "Quantidade atual: 21"));
    Sefaz.NFe.EventoNFe().Evento().Clear();
    Sefaz.NovaNota();
    NovoEvento(Sefaz, TpcnTpEvento::teCCe, QString(44, u'1'));
    // While any note is loaded, each event key must match one of them, or the lot is refused
    // naming the key.
    EXPECT_EQ(MensagemDeErro([&] { Sefaz.NFe.EnviarEvento(1); }),
              QStringLiteral("Não existe NFe com a chave [") + QString(44, u'1') +
                  QStringLiteral("] carregada"));
    // Lote misto: cada evento pelo schema do seu tipo; a carta curta demais é recusada antes
    // do envio, a ciência passa.
    Sefaz.NFe.NotasFiscais().Clear();
    Sefaz.NFe.EventoNFe().Evento().Clear();
    const QString Chave = Sefaz.NovaNota(5).NumID();
    // The key is taken from a new note and then the notes are cleared, so the key check above no
    // longer applies.
    Sefaz.NFe.NotasFiscais().Clear();
    NovoEvento(Sefaz, TpcnTpEvento::teManifDestCiencia, Chave)
        .SetCNPJ(QStringLiteral("11444777000161"));
    NovoEvento(Sefaz, TpcnTpEvento::teCCe, Chave).detEvento.xCorrecao = QStringLiteral("Curta");
    // The whole lot is validated before sending: the short correction makes it fail, even though
    // the ciência would pass, and nothing reaches the server.
    EXPECT_TRUE(MensagemDeErro([&] {
                    Sefaz.NFe.EnviarEvento(1);
                }).startsWith(QStringLiteral("Falha na validação dos dados do Evento: ")));
    EXPECT_TRUE(Sefaz.Autorizador.Payloads().isEmpty());
    // O e-mail do evento leva o PDF do DANFE ligado.
    EXPECT_EQ(MensagemDeErro([&] {
                  Sefaz.NFe.EnviarEmailEvento(QStringLiteral("cliente@example.com"),
                                              QStringLiteral("Evento"));
              }),
              QStringLiteral("Componente DANFE não associado."));
}

TEST(TesteEventos, GravarStreamGeraOPedidoEEsvaziaOFluxo)
{
    TSefazLocal Sefaz(TpcnModeloDF::moNFe);
    const QString Chave = Sefaz.NovaNota(9).NumID();
    NovoEvento(Sefaz, TpcnTpEvento::teCCe, Chave).detEvento.xCorrecao =
        QStringLiteral("Correção do endereço de entrega");
    // The request text is empty before GravarStream, so the check below shows GravarStream builds
    // it.
    ASSERT_TRUE(Sefaz.NFe.EventoNFe().XmlEnvio().isEmpty());

    // Um buffer com conteúdo antigo, posicionado no meio: só o pedido fica.
    QBuffer Memoria;
    Memoria.open(QIODevice::ReadWrite);
    Memoria.write(QByteArray(5000, 'x'));
    // The buffer holds 5000 old bytes with its position at 100; afterwards it must hold only the
    // request, so the device is truncated and written from its start.
    Memoria.seek(100);
    ASSERT_TRUE(Sefaz.NFe.GravarStream(Memoria));
    const QByteArray Pedido = Sefaz.NFe.EventoNFe().XmlEnvio();
    EXPECT_EQ(Memoria.data(), Pedido);
    EXPECT_TRUE(Pedido.contains("<envEvento")) << Pedido.left(200).constData();
    EXPECT_TRUE(Pedido.contains(Chave.toLatin1()));
    EXPECT_TRUE(Pedido.contains("<xCorrecao>")) << Pedido.constData();

    // Um arquivo maior que o pedido é truncado.
    QTemporaryFile Arquivo;
    ASSERT_TRUE(Arquivo.open());
    // The file is left larger than the request and with its position at the end; GravarStream must
    // shrink it to the request.
    Arquivo.write(QByteArray(Pedido.size() + 300, 'y'));
    ASSERT_TRUE(Sefaz.NFe.GravarStream(Arquivo));
    // Flush and seek back to the start so readAll sees the whole file from offset 0.
    Arquivo.flush();
    Arquivo.seek(0);
    EXPECT_EQ(Arquivo.readAll(), Pedido);
}
