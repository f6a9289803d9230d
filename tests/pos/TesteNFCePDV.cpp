// A NFC-e da venda do balcão: montagem validada pelos schemas, autorização na SEFAZ local por
// TLS, contingência offline, rejeição e envio sem resposta, com as linhas gravadas no banco.
#include "tests/pos/BalcaoFiscal.h"

#include "core/ObjetosGlobais.h"
#include "core/TParametros.h"
#include "devices/impressora/TDIDuPosPrinter.h"
#include "fiscal/foundation/TCertificadosConf.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/modelo/TNFe.h"
#include "fiscal/services/notas/NotaFiscal.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "pos/RotinasAuxiliares.h"
#include "tests/fiscal/services/SefazLocal.h"
#include "tests/support/Amostras.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/TCertificadosTeste.h"
#include "tests/support/TDecodificadorEscPos.h"
#include "tests/support/TPortasTeste.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Returns status, transmitted flag, situation code and note number joined by '|'; COALESCE turns
// nulls into empty fields so the text stays comparable.
QString Linha(TAmbientePDV& A, int Venda)
{
    return A.Texto(QStringLiteral("SELECT STATUS || '|' || COALESCE(NFE_TRANSMITIDO, '') || '|' || "
                                  "COALESCE(NFE_SITUACAOCODIGO, '') || '|' || NUMERO_NOTAFISCAL "
                                  "FROM VENDAS WHERE CODIGO = %1")
                       .arg(Venda));
}

} // namespace

TEST(NFCePDV, NotasMontadasDasVendasPassamNosSchemas)
{
    struct TCaso
    {
        const char* Nome;
        int Regime;
    };
    // Regime 3 and regime 1 each get a fresh counter, so the second case does not see the first
    // case's sale.
    for (const TCaso Caso : {TCaso{"nfce-regime-normal", 3}, TCaso{"nfce-simples-nacional", 1}}) {
        TBalcaoFiscal B;
        FParametros->Empresa.REGIME_TRIB = Caso.Regime;
        const int Venda = B.A.NovaVenda();
        B.A.Item(QStringLiteral("1001"));
        // The manual weight must be set before the weighed item is entered; 0.35 becomes the
        // item's quantity.
        B.A.PesoManual = 0.35;
        B.A.Item(QStringLiteral("2002"));
        TPagamentoPDV P = B.A.Venda->PagamentoAtual();
        // Paying 50 in cash on a 39,90 sale gives the 10,10 change checked below.
        P.Recebido = P.Dinheiro = Currency(50);
        P.Troco = P.Recebido - P.ValorVenda;
        ASSERT_TRUE(B.A.Venda->GravarPagamento(P));
        B.A.Servico->mCliente.GetByID(1);
        // The note is generated directly with number 77, outside ConcluirVenda, so it can be
        // signed and schema-validated without transmitting.
        B.A.Servico->GerarNFCe(77, false);
        NotaFiscal& Nota = B.Nota();
        ASSERT_NO_THROW(B.A.Modulo->DIDuNFe1.NotasFiscais().Assinar());
        ASSERT_NO_THROW(B.A.Modulo->DIDuNFe1.NotasFiscais().Validar()) << Caso.Nome;
        const QByteArray Xml = Nota.XMLAssinado();
        GravarAmostra(QString::fromUtf8(Caso.Nome) + QStringLiteral(".xml"), Xml);
        const TNFe& N = Nota.NFe();
        EXPECT_EQ(B.A.Coluna(QStringLiteral("NUMERO_NOTAFISCAL"), Venda).toInt(), 77);
        ASSERT_EQ(N.Det.Count(), 2);
        EXPECT_EQ(N.Det[0].Prod.cEAN, QStringLiteral("7891000315507"));
        // The weighed cheese has no GTIN and goes as "SEM GTIN"; the rice carries its barcode.
        EXPECT_EQ(N.Det[1].Prod.cEAN, QStringLiteral("SEM GTIN"));
        EXPECT_EQ(N.Det[1].Prod.qCom, Currency::FromString(QStringLiteral("0,35")));
        EXPECT_EQ(N.Total.ICMSTot.vProd, Currency::FromString(QStringLiteral("39,90")));
        EXPECT_EQ(N.Total.ICMSTot.vNF,
                  Currency::FromDouble(B.A.Coluna(QStringLiteral("TOTAL_NF"), Venda).toDouble()));
        EXPECT_EQ(N.pag.vTroco, Currency::FromString(QStringLiteral("10,10")));
        EXPECT_EQ(N.pag[0].vPag, Currency(50));
        // Under regime 3 the ICMS base is 25,90, less than the 39,90 of products, so not every
        // item is in the base; under regime 1 the CSOSN codes appear and the base is zero.
        if (Caso.Regime == 3) {
            EXPECT_TRUE(Xml.contains("<ICMS00>")) << Xml.toStdString();
            EXPECT_TRUE(Xml.contains("<ICMS60>"));
            EXPECT_EQ(N.Total.ICMSTot.vBC, Currency::FromString(QStringLiteral("25,90")));
        } else {
            EXPECT_TRUE(Xml.contains("<CSOSN>102</CSOSN>"));
            EXPECT_TRUE(Xml.contains("<CSOSN>500</CSOSN>"));
            EXPECT_EQ(N.Total.ICMSTot.vBC, Currency());
        }
    }
}

TEST(NFCePDV, VendaAutorizadaNaSefazLocalComDANFCeECaixa)
{
    TBalcaoFiscal B;
    // The drawer option is read again from CONFIG_TERMINAIS so the sale opens the drawer.
    B.A.Executar(QStringLiteral("UPDATE CONFIG_TERMINAIS SET ABRIRGAVETA = 'SIM'"));
    B.A.Modulo->LerTerminal();
    const int Venda = B.Vender();
    ASSERT_TRUE(B.A.Venda->ConcluirVenda()) << B.A.Mensagens.join("\n").toStdString();
    // O pulso da gaveta 1 (ESC p 0) na impressora do terminal.
    EXPECT_TRUE(B.Gaveta.contains(QByteArray("\x1bp\x00", 3))) << B.Gaveta.toHex().toStdString();
    EXPECT_TRUE(B.A.Mensagens.isEmpty()) << B.A.Mensagens.join("\n").toStdString();
    const int Numero = B.A.Coluna(QStringLiteral("NUMERO_NOTAFISCAL"), Venda).toInt();
    EXPECT_GT(Numero, 0);
    // A sale authorized by the local SEFAZ is TRANSMITIDO with code 100 and keeps the number it
    // drew.
    EXPECT_EQ(Linha(B.A, Venda), QStringLiteral("TRANSMITIDO|SIM|100|%1").arg(Numero));
    const QString Chave = B.A.Coluna(QStringLiteral("NFE_CHAVEACESSO"), Venda).toString();
    EXPECT_EQ(Chave.size(), 44);
    // The stored key and protocol must match what the local SEFAZ recorded for this note.
    EXPECT_TRUE(B.Sefaz.Autorizador.Notas().contains(Chave));
    EXPECT_EQ(B.A.Coluna(QStringLiteral("NFE_PROTOCOLOUSO"), Venda).toString(),
              B.Sefaz.Autorizador.Notas().value(Chave).nProt);
    EXPECT_TRUE(QFile::exists(B.A.Coluna(QStringLiteral("NFE_ARQUIVO"), Venda).toString()));
    // The sale adds one cash credit of 87.35 whose history names the origin, the sale code and the
    // payment type.
    EXPECT_EQ(B.A.Texto(QStringLiteral("SELECT TIPO_MOVIMENTO || '|' || CAST(VLR_CREDITO AS "
                                       "NUMERIC(18,2)) || '|' || NOTAFISCAL || '|' || HISTORICO "
                                       "FROM CAIXA_MOVIMENTO WHERE ID_VENDA = %1")
                            .arg(Venda)),
              QStringLiteral("A VISTA|87.35|%1|ORIGEM: NFCE | CÓDIGO DA VENDA: %2 | TIPO DE "
                             "MOVIMENTAÇÃO: A VISTA")
                  .arg(Numero)
                  .arg(Venda));
    // Stock is moved once, as an exit, with the sale code as document number.
    EXPECT_EQ(B.A.Contar(QStringLiteral("SELECT COUNT(*) FROM MOV_ESTOQUE WHERE "
                                        "NUMERO_DOCUMENTO = '%1' AND TIPO_MOVIMENTO = 'S'")
                             .arg(Venda)),
              1);
    // O DANFCe no ESC/POS: o QR impresso é o da nota.
    GravarAmostra(QStringLiteral("nfce-autorizada-danfce.escpos"), B.Cupom);
    GravarAmostra(QStringLiteral("nfce-autorizada.xml"), B.Nota().XMLAssinado());
    // The captured ESC/POS bytes are decoded to text so the printed QR can be compared with the
    // note's own QR.
    const QString Texto = TDecodificadorEscPos(B.Cupom).Texto();
    EXPECT_TRUE(Texto.contains(QStringLiteral("[QR DADOS ") + B.Nota().NFe().infNFeSupl.qrCode +
                               QStringLiteral("]")))
        << Texto.toStdString();
    // A concluded sale leaves the screen with no sale started.
    EXPECT_FALSE(B.A.Venda->FVendaIniciada);
}

TEST(NFCePDV, SemInternetEmiteOfflineEImprimeDuasVias)
{
    TBalcaoFiscal B;
    // Pointing the internet check at a closed port is what sends the sale into offline
    // contingency.
    EnderecoTesteInternet.Porta = quint16(TEscutaTCP::PortaFechada());
    const int Venda = B.Vender();
    ASSERT_TRUE(B.A.Venda->ConcluirVenda()) << B.A.Mensagens.join("\n").toStdString();
    const int Numero = B.A.Coluna(QStringLiteral("NUMERO_NOTAFISCAL"), Venda).toInt();
    // An offline note keeps code 0 and never reaches the SEFAZ, yet is signed and marked with
    // tpEmis 9.
    EXPECT_EQ(Linha(B.A, Venda), QStringLiteral("CONTIGENCIA|OFFLINE|0|%1").arg(Numero));
    EXPECT_TRUE(B.Sefaz.Autorizador.Payloads().isEmpty());
    const QByteArray Xml = B.Nota().XMLAssinado();
    EXPECT_TRUE(Xml.contains("<tpEmis>9</tpEmis>"));
    EXPECT_TRUE(Xml.contains("<Signature"));
    GravarAmostra(QStringLiteral("nfce-offline.xml"), Xml);
    GravarAmostra(QStringLiteral("nfce-offline-danfce.escpos"), B.Cupom);
    const QString Texto = TDecodificadorEscPos(B.Cupom).Texto();
    // Two QR blocks in the cupom mean two copies were printed, the consumer's and the company's.
    EXPECT_EQ(Texto.count(QStringLiteral("[QR DADOS")), 2) << Texto.toStdString();
    // As duas vias, cada uma com o aviso de contingência (a página de código 850 troca o Ê).
    EXPECT_GE(Texto.count(QStringLiteral("EMITIDA EM CONTING")), 2);
    const QString Corrido = QString(Texto).replace(u'\n', u' ');
    EXPECT_TRUE(Corrido.contains(QStringLiteral("Via Consumidor")));
    EXPECT_TRUE(Corrido.contains(QStringLiteral("Via Empresa")));
}

TEST(NFCePDV, RejeicaoDeixaAVendaAbertaEAProximaReusaONumero)
{
    TBalcaoFiscal B;
    QStringList Erros;
    B.A.Servico->OnNFCeError = [&Erros](const QString& Erro) { Erros << Erro; };
    const int Venda = B.Vender();
    // A SEFAZ local rejeita o próximo número que a empresa vai sortear.
    const int Proximo = B.A.Contar(QStringLiteral("SELECT COALESCE(NFCE_SEQUENCIA, 0) + 1 FROM "
                                                  "CONFIG_EMPRESAS WHERE EMPRESA = 1"));
    // Code 539 makes the local SEFAZ reject exactly that number.
    B.Sefaz.Autorizador.ResultadoPorNumero[Proximo] = 539;
    EXPECT_FALSE(B.A.Venda->ConcluirVenda());
    ASSERT_FALSE(Erros.isEmpty());
    EXPECT_TRUE(Erros.last().startsWith(QStringLiteral("Falha ao processar NFC-e: ")));
    // The replacement builds the expected text: with Proximo 5, "ABERTO|||5" becomes
    // "ABERTO||A|5", an empty transmitted flag and situation "A".
    EXPECT_EQ(Linha(B.A, Venda), QStringLiteral("ABERTO|||%1")
                                     .arg(Proximo)
                                     .replace(QStringLiteral("|||"), QStringLiteral("||A|")));
    // A rejected note leaves no key on the sale and keeps the sale started on screen.
    EXPECT_TRUE(B.A.Coluna(QStringLiteral("NFE_CHAVEACESSO"), Venda).toString().isEmpty());
    EXPECT_TRUE(B.A.Venda->FVendaIniciada);
    // Corrigido o motivo, o F5 seguinte emite com o mesmo número.
    B.Sefaz.Autorizador.ResultadoPorNumero.clear();
    ASSERT_TRUE(B.A.Venda->ConcluirVenda()) << B.A.Mensagens.join("\n").toStdString();
    EXPECT_EQ(Linha(B.A, Venda), QStringLiteral("TRANSMITIDO|SIM|100|%1").arg(Proximo));
}

TEST(NFCePDV, EnvioSemRespostaConsultaAChaveAntesDeReenviar)
{
    TBalcaoFiscal B;
    const int Venda = B.Vender();
    // A autorizadora registra a nota e fecha a conexão sem responder.
    B.Sefaz.Autorizador.Defeito = TDefeitoResposta::Fechar;
    EXPECT_FALSE(B.A.Venda->ConcluirVenda());
    const QString Chave = B.A.Coluna(QStringLiteral("NFE_CHAVEACESSO"), Venda).toString();
    // The key is already saved on the open sale, which is what lets the next try ask about it.
    ASSERT_EQ(Chave.size(), 44);
    EXPECT_EQ(B.A.Coluna(QStringLiteral("STATUS"), Venda).toString(), QStringLiteral("ABERTO"));
    EXPECT_TRUE(B.Sefaz.Autorizador.Notas().contains(Chave));
    // O próximo F5 pergunta a situação da mesma chave e grava a nota autorizada, sem reenviar.
    B.Sefaz.Autorizador.Defeito = TDefeitoResposta::Nenhum;
    // Only payloads after this count belong to the second try.
    const int Envios = B.Sefaz.Autorizador.Payloads().size();
    ASSERT_TRUE(B.A.Venda->ConcluirVenda()) << B.A.Mensagens.join("\n").toStdString();
    const QList<QByteArray> Payloads = B.Sefaz.Autorizador.Payloads().mid(Envios);
    // The second try sends just one query for the key and no new send; the SEFAZ still holds a
    // single note.
    ASSERT_EQ(Payloads.size(), 1);
    EXPECT_TRUE(Payloads.first().contains("consSitNFe"));
    EXPECT_EQ(B.A.Coluna(QStringLiteral("NFE_CHAVEACESSO"), Venda).toString(), Chave);
    EXPECT_EQ(B.A.Coluna(QStringLiteral("STATUS"), Venda).toString(),
              QStringLiteral("TRANSMITIDO"));
    EXPECT_EQ(B.Sefaz.Autorizador.Notas().size(), 1);
}

TEST(NFCePDV, ImpressoraDesligadaNaoDesfazANotaAutorizada)
{
    TBalcaoFiscal B;
    // A printer path that does not exist makes printing fail after authorization.
    B.A.Executar(
        QStringLiteral("UPDATE CONFIG_TERMINAIS SET PORTAESCPOS = '/nao/existe/cupom.prn'"));
    B.A.Modulo->LerTerminal();
    B.A.Servico->DIDuPosPrinter().OnEnviarStringDevice = nullptr;
    QStringList Avisos;
    B.A.Servico->OnAviso = [&Avisos](const QString& Mensagem, const QString& Titulo) {
        Avisos << Titulo + QLatin1Char('|') + Mensagem;
    };
    const int Venda = B.Vender();
    ASSERT_TRUE(B.A.Venda->ConcluirVenda()) << B.A.Mensagens.join("\n").toStdString();
    EXPECT_EQ(B.A.Coluna(QStringLiteral("STATUS"), Venda).toString(),
              QStringLiteral("TRANSMITIDO"));
    // The note stays TRANSMITIDO with its cash movement, and the failure comes out as a single
    // notice to reprint.
    EXPECT_EQ(
        B.A.Contar(
            QStringLiteral("SELECT COUNT(*) FROM CAIXA_MOVIMENTO WHERE ID_VENDA = %1").arg(Venda)),
        1);
    ASSERT_EQ(Avisos.size(), 1);
    EXPECT_TRUE(Avisos.first().startsWith(QStringLiteral("Impressão do DANFCe|A NFC-e ")));
    EXPECT_TRUE(Avisos.first().contains(QStringLiteral("Reimprima")));
}

TEST(NFCePDV, FalhaAoSortearONumeroDeixaAVendaComOPagamento)
{
    TBalcaoFiscal B;
    // A negative sequence makes drawing the NFC-e number fail.
    B.A.Executar(QStringLiteral("UPDATE CONFIG_EMPRESAS SET NFCE_SEQUENCIA = -5"));
    const int Venda = B.Vender();
    EXPECT_FALSE(B.A.Venda->ConcluirVenda());
    ASSERT_FALSE(B.A.Mensagens.isEmpty());
    EXPECT_TRUE(B.A.Mensagens.last().startsWith(
        QStringLiteral("Erro de Numeração Fiscal|Erro crítico ao obter numeração NFCe: \r\n")))
        << B.A.Mensagens.last().toStdString();
    EXPECT_TRUE(B.A.Mensagens.last().endsWith(
        QStringLiteral("\r\nA venda não pode ser concluída sem um número fiscal.")));
    // The sale stays open with number 0, the 100 received is kept, and nothing was sent to the
    // SEFAZ.
    EXPECT_EQ(Linha(B.A, Venda), QStringLiteral("ABERTO||A|0"));
    EXPECT_DOUBLE_EQ(B.A.Coluna(QStringLiteral("VALORRECEBIDO"), Venda).toDouble(), 100);
    EXPECT_TRUE(B.Sefaz.Autorizador.Payloads().isEmpty());
}

TEST(NFCePDV, NotaQueNaoChegouEReenviadaComAMesmaChave)
{
    TBalcaoFiscal B;
    TConfiguracoesNFe& Conf = B.A.Modulo->DIDuNFe1.Configuracoes();
    const QString Tabela = B.Sefaz.TabelaDeServicos();
    QStringList Erros;
    B.A.Servico->OnNFCeError = [&Erros](const QString& Erro) { Erros << Erro; };
    // Primeiro envio para uma porta fechada: sem resposta, não se sabe se a nota chegou.
    Conf.WebServices().SetParams(
        QString(Tabela)
            .replace(QStringLiteral(":%1/").arg(B.Sefaz.Servidor.Porta()),
                     QStringLiteral(":%1/").arg(TEscutaTCP::PortaFechada()))
            .split(u'\n'));
    // Params must be reloaded after SetParams for the new URLs to be used.
    B.A.Modulo->DIDuNFe1.CarregarParams(false);
    const int Venda = B.Vender();
    EXPECT_FALSE(B.A.Venda->ConcluirVenda());
    const QString Chave = B.A.Coluna(QStringLiteral("NFE_CHAVEACESSO"), Venda).toString();
    ASSERT_EQ(Chave.size(), 44);
    // The key was generated and saved, but no payload reached the local SEFAZ.
    EXPECT_TRUE(B.Sefaz.Autorizador.Payloads().isEmpty());
    // De volta a rede: a consulta não acha a chave e a mesma nota vai de novo.
    Conf.WebServices().SetParams(Tabela.split(u'\n'));
    // The original table is restored and reloaded the same way before the retry.
    B.A.Modulo->DIDuNFe1.CarregarParams(false);
    ASSERT_TRUE(B.A.Venda->ConcluirVenda())
        << Erros.join("\n").toStdString() << B.A.Mensagens.join("\n").toStdString();
    const QList<QByteArray> Payloads = B.Sefaz.Autorizador.Payloads();
    // The retry first queries the key, finds nothing, and then sends the same note; the key on the
    // sale does not change.
    ASSERT_EQ(Payloads.size(), 2);
    EXPECT_TRUE(Payloads.at(0).contains("consSitNFe"));
    EXPECT_TRUE(Payloads.at(1).contains("enviNFe"));
    EXPECT_TRUE(B.Sefaz.Autorizador.Notas().contains(Chave));
    EXPECT_EQ(B.A.Coluna(QStringLiteral("NFE_CHAVEACESSO"), Venda).toString(), Chave);
    EXPECT_EQ(B.A.Coluna(QStringLiteral("STATUS"), Venda).toString(),
              QStringLiteral("TRANSMITIDO"));
}
