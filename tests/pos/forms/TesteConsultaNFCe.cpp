// A lista das NFC-e e vendas do PDV: abas, período, cliente, as sete posições de busca e
// ordenação, itens e total; reimpressão (DANFCe na visualização, comprovante de texto), e-mail,
// cancelamento da venda do PDV e as recusas das ações sobre as notas.
#include "core/ObjetosGlobais.h"
#include "core/TParametros.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "platform/db/TModeloConsulta.h"
#include "platform/report/TPaginaRelatorio.h"
#include "platform/report/TSaidaRelatorio.h"
#include "platform/report/forms/TFrmVisualizacaoRelatorio.h"
#include "platform/ui/TRespostasDialogo.h"
#include "pos/RotinasAuxiliares.h"
#include "pos/forms/TFrmConsultaNFCe.h"
#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/pos/forms/BalcaoNFCe.h"
#include "tests/support/Amostras.h"
#include "tests/support/FerramentasPdf.h"
#include "tests/support/TPortasTeste.h"
#include "tests/support/TServidorSmtpTeste.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// Os avisos do sistema mostrados, como "título|mensagem" (quebras de linha só com LF).
QStringList Avisos(const TRespostasDialogo& Respostas)
{
    // Each record's first text is skipped, and carriage returns are stripped so multi-line
    // messages compare with plain \n.
    QStringList Lista;
    for (const auto& R : Respostas.Registros(QStringLiteral("TFrmAvisoSistema")))
        Lista << R.Textos.mid(1).join(QLatin1Char('|')).remove(QLatin1Char('\r'));
    return Lista;
}

/// Os números (NOTAFISCAL) listados, na ordem.
QStringList Numeros(TFrmConsultaNFCe& Tela)
{
    QStringList Lista;
    // Rows are read straight from the sales query, so the list follows the query's own order and
    // doesn't depend on the current row.
    TConsulta& Q = *Tela.QryVenda();
    const int Coluna = Q.Campo(QStringLiteral("NOTAFISCAL")).Indice();
    for (int Linha = 0; Linha < Q.QuantidadeLinhas(); ++Linha)
        Lista << Q.Valor(Linha, Coluna).toString();
    return Lista;
}

void Mostrar(QWidget& Janela)
{
    // The window stays off screen. Activating it and processing events lets show-time handlers,
    // such as the offline notice, run before the test checks anything.
    Janela.setAttribute(Qt::WA_DontShowOnScreen);
    Janela.show();
    QApplication::setActiveWindow(&Janela);
    QCoreApplication::processEvents();
}

void Teclar(TFrmConsultaNFCe& Tela, int Tecla)
{
    // Every function key is sent to the search field, the widget where the screen receives its
    // keys in these tests.
    QTest::keyClick(Tela.EdtLocalizar(), Qt::Key(Tecla));
}

/// A coluna da grade da lista que mostra o campo.
int ColunaDe(TFrmConsultaNFCe& Tela, const char* Campo)
{
    // The grid's model maps each column to a query field. A field the grid doesn't show gives -1.
    auto* Modelo = static_cast<TModeloConsulta*>(Tela.DBGridVendas()->model());
    for (int Coluna = 0; Coluna < Modelo->columnCount(); ++Coluna)
        if (Modelo->CampoDaColuna(Coluna)->Nome() == QLatin1String(Campo))
            return Coluna;
    return -1;
}

class ListaNFCe : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { AplicacaoTeste(); }

    /// Uma linha de VENDAS da empresa.
    void Venda(int Codigo, int Numero, const QString& Situacao, double Total, int Cliente = 0,
               const QString& Tipo = QStringLiteral("NFCE"), int Empresa = 1,
               const QDate& Emissao = QDate::currentDate(), const QString& Chave = {},
               const QString& Protocolo = {})
    {
        // Markers are filled in order. The two-argument calls fill %4/%5 and %9/%10 together, and
        // %5 serves both the emission and entry dates. An omitted key or protocol inserts an empty
        // string, and every row gets model 65 and status TRANSMITIDO.
        A.Executar(QStringLiteral("INSERT INTO VENDAS (CODIGO, EMPRESA, NUMERO_NOTAFISCAL, "
                                  "TIPO_NF, MODELO, EMISSAO, DATA_ENTRADASAIDA, ID_CLIENTE, "
                                  "NFE_SITUACAOCODIGO, TOTAL_NF, NFE_CHAVEACESSO, "
                                  "NFE_PROTOCOLOUSO, STATUS, NFE_TRANSMITIDO) VALUES (%1, %2, "
                                  "%3, '%4', '65', '%5', '%5', %6, '%7', %8, '%9', '%10', "
                                  "'TRANSMITIDO', 'SIM')")
                       .arg(Codigo)
                       .arg(Empresa)
                       .arg(Numero)
                       .arg(Tipo, Emissao.toString(Qt::ISODate))
                       .arg(Cliente)
                       .arg(Situacao)
                       .arg(Total)
                       .arg(Chave, Protocolo));
    }

    // The point-of-sale environment that owns the database these rows go into.
    TAmbientePDV A;
    TRespostasDialogo Respostas;
};

} // namespace

TEST_F(ListaNFCe, AbasPeriodoClienteBuscasOrdenacaoItensETotal)
{
    const QDate Hoje = QDate::currentDate();
    const QString ChaveA = QStringLiteral("35261211222333000181650010000005011000005010");
    const QString ChaveB = QStringLiteral("35261211222333000181650010000005021000005027");
    A.Executar("INSERT INTO CAD_CLIENTES (CODIGO, NOME, CPF_CNPJ, ATIVO) VALUES (7, "
               "'D''AVILA MATERIAIS', '12345678909', 'SIM');"
               "INSERT INTO CAD_CLIENTES (CODIGO, NOME, ATIVO) VALUES (8, 'BRUNO', 'SIM');"
               "INSERT INTO CAD_CLIENTES (CODIGO, NOME, ATIVO) VALUES (9, 'INATIVO', 'NAO')");
    // Sales 501 and 502 are the baseline rows. Each of the others differs in one respect so a
    // single filter can be seen dropping it: 505 by date, 506 by company, 507 by type. Sales 503
    // and 504 differ by situation code.
    Venda(101, 501, "100", 50, 7, "NFCE", 1, Hoje, ChaveA, "135000000000001");
    Venda(102, 502, "150", 120.5, 8, "NFCE", 1, Hoje, ChaveB, "135000000000002");
    Venda(103, 503, "0", 10);
    Venda(104, 504, "3", 30);
    Venda(105, 505, "100", 5, 0, "NFCE", 1, Hoje.addMonths(-2));
    Venda(106, 506, "100", 7, 0, "NFCE", 2);
    Venda(107, 507, "100", 9, 0, "NFE");
    A.Executar("INSERT INTO VENDAS_ITENS (CODIGO, ITEM, EMPRESA, ID_PRODUTO, CODIGOBARRA, UND, "
               "QUANTIDADE, VLR_UNIT, VLR_TOTAL) VALUES (101, 1, 1, 1, '7891000315507', 'UN', 1, "
               "25.9, 25.9);"
               "INSERT INTO VENDAS_ITENS (CODIGO, ITEM, EMPRESA, ID_PRODUTO, UND, QUANTIDADE, "
               "VLR_UNIT, VLR_TOTAL) VALUES (101, 2, 1, 2, 'KG', 0.6, 40, 24.1)");

    TFrmConsultaNFCe Tela;
    Mostrar(Tela);
    // A nota offline dos últimos 30 dias: o aviso e a aba "OFF Line".
    EXPECT_EQ(Avisos(Respostas),
              QStringList{"NFC-e OFFline|Existem NFC-e OFFline emitidos em data anterior!\n"
                          "Segundo normativa: É necessário transmiti-los\nem no máximo 24 "
                          "horas após emissão."});
    // Because an offline note exists, the screen opens on the OFF Line tab, which lists only 503.
    EXPECT_EQ(Tela.TabSituacao()->tabText(Tela.TabSituacao()->currentIndex()), "OFF Line");
    EXPECT_EQ(Numeros(Tela), QStringList{"503"});
    EXPECT_EQ(Tela.EdtEmpresa()->text(), "LOJA UM COMERCIO LTDA");
    // Clientes ativos depois de "<TODOS OS CLIENTES>".
    QStringList Clientes;
    for (int I = 0; I < Tela.CbxCliente()->count(); ++I)
        Clientes << Tela.CbxCliente()->itemText(I);
    // Client 9 is inactive and left out. A client without a CPF/CNPJ shows the SEM CPF/CNPJ
    // placeholder.
    EXPECT_EQ(Clientes, (QStringList{"<TODOS OS CLIENTES>", "CONSUMIDOR FINAL | SEM CPF/CNPJ",
                                     "D'AVILA MATERIAIS | 12345678909", "BRUNO | SEM CPF/CNPJ"}));

    Tela.TabSituacao()->setCurrentIndex(0);
    EXPECT_EQ(Numeros(Tela), (QStringList{"501", "502"}));
    // The total sums the listed rows, 50 + 120.5, shown as 170,50.
    EXPECT_EQ(Tela.LblTotal()->text(), "170,50");
    Tela.TabSituacao()->setCurrentIndex(5);
    // Tab 5 lists only sale 504.
    EXPECT_EQ(Numeros(Tela), QStringList{"504"});
    Tela.TabSituacao()->setCurrentIndex(0);

    // O período e o cliente.
    Tela.EdtDataInicial()->setDate(Hoje.addMonths(-3));
    Tela.BtnFiltrar()->click();
    EXPECT_EQ(Numeros(Tela), (QStringList{"501", "502", "505"}));
    Tela.EdtDataInicial()->setDate(QDate(Hoje.year(), Hoje.month(), 1));
    // Changing the client filters at once without BtnFiltrar, using the start date just reset to
    // the first of the month. Index 2 is D'AVILA, so only 501 remains.
    Tela.CbxCliente()->setCurrentIndex(2);
    EXPECT_EQ(Numeros(Tela), QStringList{"501"});
    Tela.CbxCliente()->setCurrentIndex(0);
    EXPECT_EQ(Numeros(Tela), (QStringList{"501", "502"}));

    // Os itens da linha, com a descrição do produto.
    ASSERT_TRUE(Tela.QryVenda()->Localizar("CODIGO", 101));
    EXPECT_EQ(Tela.LblChave()->text(), ChaveA);
    ASSERT_EQ(Tela.QryItem()->QuantidadeLinhas(), 2);
    EXPECT_EQ(Tela.QryItem()->Campo("DESCRICAO").AsString(), "ARROZ 5KG");
    Tela.QryItem()->Ultimo();
    EXPECT_EQ(Tela.QryItem()->Campo("DESCRICAO").AsString(), "QUEIJO MINAS KG");

    // As posições de busca: o texto sempre como parâmetro.
    struct TCaso
    {
        int Posicao;
        const char* Texto;
        QStringList Esperado;
    };
    // Each case pairs a search position with a text. Under position 6, 100,5 keeps 502 (120.50)
    // and drops 501 (50), 50 keeps both, and ABC keeps none. Text containing quotes matches
    // nothing, because it is bound as a parameter rather than spliced into the SQL.
    const TCaso Casos[] = {
        {0, "50", {"501", "502"}},       {0, "502", {"502"}},
        {1, "", {"501", "502"}},         {2, "", {"501", "502"}},
        {3, "D'AVILA", {"501"}},         {3, "BRU", {"502"}},
        {3, "' OR 1=1 --", {}},          {4, "3526121122233300018165001000000502", {"502"}},
        {5, "135000000000001", {"501"}}, {6, "100,5", {"502"}},
        {6, "50", {"501", "502"}},       {6, "ABC", {}}};
    for (const TCaso& Caso : Casos) {
        // Clearing before changing the position avoids a search that pairs the old text with the
        // new position.
        Tela.EdtLocalizar()->clear();
        Tela.Idx = Caso.Posicao;
        Tela.vOrdem = " ASC";
        // Setting the text triggers the search by itself; no key press is needed.
        Tela.EdtLocalizar()->setText(QString::fromUtf8(Caso.Texto));
        EXPECT_EQ(Numeros(Tela), Caso.Esperado) << Caso.Posicao << " " << Caso.Texto;
    }

    // O clique no título: a posição e, no segundo clique, a ordem decrescente.
    Tela.EdtLocalizar()->clear();
    Tela.Idx = 0;
    const int Total = ColunaDe(Tela, "TOTAL_NF");
    ASSERT_GE(Total, 0);
    // The header signal is emitted directly to stand in for a click. The first click on Total
    // selects position 6, keeps ASC, and marks both the group title and the header with >>.
    emit Tela.DBGridVendas()->horizontalHeader()->sectionClicked(Total);
    EXPECT_EQ(Tela.Idx, 6);
    EXPECT_EQ(Tela.vOrdem, " ASC");
    EXPECT_EQ(Tela.GrpLocalizar()->title(), "F5 | Localizar <<Total>> ");
    EXPECT_EQ(Tela.DBGridVendas()->model()->headerData(ColunaDe(Tela, "TOTAL_NF"), Qt::Horizontal),
              ">> Total");
    EXPECT_EQ(Numeros(Tela), (QStringList{"501", "502"}));
    // A second click on the same column flips to DESC, so 502 (120.50) comes before 501 (50).
    emit Tela.DBGridVendas()->horizontalHeader()->sectionClicked(ColunaDe(Tela, "TOTAL_NF"));
    EXPECT_EQ(Tela.vOrdem, " DESC");
    EXPECT_EQ(Numeros(Tela), (QStringList{"502", "501"}));
    // Clicking another column selects position 3 and returns to ASC, ordering BRUNO (502) before
    // D'AVILA (501). The Total header loses its marker.
    emit Tela.DBGridVendas()->horizontalHeader()->sectionClicked(ColunaDe(Tela, "CLIENTE_NOME"));
    EXPECT_EQ(Tela.Idx, 3);
    EXPECT_EQ(Tela.vOrdem, " ASC");
    EXPECT_EQ(Numeros(Tela), (QStringList{"502", "501"}));
    EXPECT_EQ(Tela.DBGridVendas()->model()->headerData(ColunaDe(Tela, "TOTAL_NF"), Qt::Horizontal),
              "Total");
}

TEST_F(ListaNFCe, ComprovanteDeTextoECancelamentoDaVendaDoPDV)
{
    // Sale 123 is a finished PDV sale with a client, two payment forms and an open receivable.
    // Sale 124 is still ABERTO and must not be listed.
    A.Executar("INSERT INTO CAD_CLIENTES (CODIGO, NOME, CPF_CNPJ, ATIVO) VALUES (7, 'ANA', "
               "'123.456.789-09', 'SIM');"
               "INSERT INTO VENDAS (CODIGO, EMPRESA, TIPO_NF, MODELO, NUMERO_NOTAFISCAL, CUPOM, "
               "STATUS, EMISSAO, ID_CLIENTE, CLIENTE_CPFCNPJ, ID_CAIXA, QTDE_PRODUTOS, "
               "VALOR_PRODUTOS, TOTAL_NF, VALORDINHEIRO, VLR_PIX, NFE_SITUACAOCODIGO, "
               "NFE_TRANSMITIDO) VALUES (123, 1, 'PDV', 'PDV', 123, 'NAO', 'FATURADO', "
               "CURRENT_DATE, 7, '123.456.789-09', 4, 2, 51.8, 51.8, 40, 11.8, 'A', 'NAO');"
               "INSERT INTO VENDAS (CODIGO, EMPRESA, TIPO_NF, NUMERO_NOTAFISCAL, STATUS, "
               "EMISSAO, NFE_SITUACAOCODIGO) VALUES (124, 1, 'PDV', 124, 'ABERTO', CURRENT_DATE, "
               "'A');"
               "INSERT INTO VENDAS_ITENS (CODIGO, ITEM, EMPRESA, ID_PRODUTO, CODIGOBARRA, "
               "DESCRICAO, UND, QUANTIDADE, VLR_UNIT, VLR_TOTAL, BALANCA) VALUES (123, 1, 1, 1, "
               "'7891000315507', 'ARROZ 5KG', 'UN', 2, 25.9, 51.8, 'NAO');"
               "INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, ESPECIE, DOCUMENTO, VENCIMENTO, "
               "VALOR, TIPO, QUITADO) VALUES (1, 123, 'CREDITOLOJA', '123/001', CURRENT_DATE + "
               "30, 10, 'RECEBER', 'NAO')");
    // The data module is declared before the screen, so it outlives it.
    TdmNFe Modulo;
    TFrmConsultaNFCe Tela;
    Mostrar(Tela);
    EXPECT_TRUE(Avisos(Respostas).isEmpty());
    // O comprovante concluído está entre os transmitidos; a venda ainda aberta, não.
    ASSERT_EQ(Numeros(Tela), QStringList{"123"});

    // Terminal não fiscal: o comprovante de texto na pré-visualização.
    Respostas.Teclar({Qt::Key_Escape});
    Teclar(Tela, Qt::Key_F6);
    const auto Impressos = Respostas.Registros("TFrmPDVPrint");
    ASSERT_EQ(Impressos.size(), 1);
    const QString Cupom = Impressos[0].Textos.join('\n');
    GravarAmostra("lista-nfce-comprovante-pdv.txt", Cupom.toUtf8());
    EXPECT_TRUE(Cupom.contains("COMPROVANTE DE VENDA: 123\n")) << Cupom.toStdString();
    EXPECT_TRUE(Cupom.contains("CNPJ/CPF: 123.456.789-09 - Nome: ANA"));
    EXPECT_TRUE(Cupom.contains(" Dinheiro"));
    EXPECT_FALSE(Cupom.contains(" PIX"));
    // The store and register numbers are padded to three digits: company 1 becomes 001 and
    // ID_CAIXA 4 becomes 004.
    EXPECT_TRUE(Cupom.contains(" LOJA: 001 - CAIXA: 004 - OPERADOR(A): "));
    // Reprinting leaves the sale's status untouched.
    EXPECT_EQ(A.Texto("SELECT STATUS FROM VENDAS WHERE CODIGO = 123"), "FATURADO");

    // F2: a pergunta, a venda cancelada e as contas dela apagadas.
    Respostas.Limpar();
    // The queued Return confirms the cancel question.
    Respostas.Teclar({Qt::Key_Return});
    Teclar(Tela, Qt::Key_F2);
    // The sale number is shown with six digits: 123 becomes 000123.
    EXPECT_EQ(Avisos(Respostas).value(0), "Cancelar Venda|Deseja cancelar a venda 000123 ?");
    EXPECT_EQ(Avisos(Respostas).value(1), "Cancelamento|Venda cancelada com sucesso.");
    EXPECT_EQ(A.Texto("SELECT OPERACAO || '|' || NFE_SITUACAOSEFAZ || '|' || "
                      "TRIM(IIF(CANCELAMENTO_DATA IS NULL, 'SEM DATA', 'DATA')) FROM VENDAS WHERE "
                      "CODIGO = 123"),
              "CANCELADO|CANCELADO|DATA");
    // Cancelling deletes the sale's receivables.
    EXPECT_EQ(A.Contar("SELECT COUNT(*) FROM FIN_CTARECEBER WHERE IDVENDA = 123"), 0);
    Respostas.Limpar();
    // A second F2 on the same row is refused without a question.
    Teclar(Tela, Qt::Key_F2);
    EXPECT_EQ(Avisos(Respostas), QStringList{"Cancelamento|Venda já foi cancelada."});
}

namespace {

/// A lista num terminal fiscal, com o módulo de dados das NF-e ligado à SEFAZ local.
class ListaNFCeFiscal : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { AplicacaoTeste(); }

    // The sales are created before Abrir, so the screen loads them and picks its opening tab when
    // it is built. The preview and status options are set before construction for the same reason.
    void Abrir()
    {
        N.Modulo.DIDuNFeDANFCeBand1.MostraPreview = true;
        N.Modulo.DIDuNFeDANFCeBand1.MostraStatus = false;
        Tela = std::make_unique<TFrmConsultaNFCe>();
        Mostrar(*Tela);
    }

    // Bundles the environment (N.B.A), the local SEFAZ (N.B.Sefaz) and the NF-e data module
    // (N.Modulo).
    TBalcaoNFCe N;
    TRespostasDialogo Respostas;
    std::unique_ptr<TFrmConsultaNFCe> Tela;
};

} // namespace

TEST_F(ListaNFCeFiscal, ReimprimeNaVisualizacaoEEnviaPorEmail)
{
    // Reading PDF text needs external tools, so the test is skipped without them.
    if (!FerramentasPdfDisponiveis())
        GTEST_SKIP() << "sem poppler-utils";
    const int Venda = N.Vender();
    Abrir();
    EXPECT_TRUE(Avisos(Respostas).isEmpty()) << Avisos(Respostas).join('\n').toStdString();
    ASSERT_TRUE(Tela->QryVenda()->Localizar("CODIGO", Venda));
    const QString Chave = Tela->QryVenda()->Campo("NFE_CHAVE_ACESSO").AsString();

    // F6: o DANFCe na visualização; o motor volta ao DANFE de NF-e.
    RegistrarVisualizacaoRelatorio();
    Respostas.Clicar("btnFechar");
    Teclar(*Tela, Qt::Key_F6);
    const auto Vistos = Respostas.Registros("TFrmVisualizacaoRelatorio");
    ASSERT_EQ(Vistos.size(), 1);
    // The preview is titled with the access key followed by -nfe.xml.
    EXPECT_EQ(Vistos[0].Titulo, Chave + "-nfe.xml");
    // After printing the DANFCe, the DANFE component is set back to the NF-e DANFE.
    EXPECT_EQ(N.Modulo.DIDuNFe1.DANFE(), N.Modulo.DANFENFe());
    EXPECT_EQ(N.B.A.Contar("SELECT COUNT(*) FROM USUARIOLOG WHERE ACAO = 'Imprimiu DANFE da Nota "
                           "Fiscal Eletrônica " +
                           N.B.A.Coluna("NUMERO_NOTAFISCAL", Venda).toString() + "'"),
              1);

    // Na aba "Cancelados" sai o DANFCe cancelado.
    N.B.A.Executar(
        QStringLiteral("UPDATE VENDAS SET NFE_SITUACAOCODIGO = '3' WHERE CODIGO = %1").arg(Venda));
    Tela->TabSituacao()->setCurrentIndex(5);
    ASSERT_TRUE(Tela->QryVenda()->Localizar("CODIGO", Venda));
    QByteArray Pdf;
    // The preview hook renders the document into an in-memory PDF instead of a window.
    TSaidaRelatorio::DefinirVisualizacao([&Pdf](TDocumentoRelatorio& Documento) {
        QBuffer Fluxo(&Pdf);
        Fluxo.open(QIODevice::WriteOnly);
        TSaidaRelatorio::GerarPDF(Documento, Fluxo);
    });
    Teclar(*Tela, Qt::Key_F6);
    // Both hooks are reset so later tests get the normal preview and printer dialog.
    TSaidaRelatorio::DefinirVisualizacao({});
    TSaidaRelatorio::DefinirDialogoImpressora({});
    GravarAmostra("lista-nfce-danfce-cancelado.pdf", Pdf);
    EXPECT_TRUE(TextoDoPdf(Pdf).contains("DOCUMENTO CANCELADO")) << TextoDoPdf(Pdf).toStdString();

    // F7: o XML ao e-mail do cliente, num servidor SMTP local.
    TServidorSmtpTeste Servidor;
    // The e-mail settings point at the local SMTP server with no SSL/TLS.
    FParametros->Email.SMTPHost = "127.0.0.1";
    FParametros->Email.SMTPPorta = Servidor.Porta();
    FParametros->Email.Usuario = "loja@empresa.com.br";
    FParametros->Email.SSLTSL = false;
    FParametros->NFE.EnviarEmail = true;
    N.B.A.Executar(QStringLiteral("UPDATE CAD_CLIENTES SET EMAIL = 'ana@cliente.com.br' WHERE "
                                  "CODIGO = 1; UPDATE VENDAS SET ID_CLIENTE = 1 WHERE CODIGO = %1")
                       .arg(Venda));
    // Filtrar reloads the query so the row carries the client's new e-mail.
    Tela->Filtrar();
    ASSERT_TRUE(Tela->QryVenda()->Localizar("CODIGO", Venda));
    Teclar(*Tela, Qt::Key_F7);
    // Waits up to 5000 ms for messages to arrive.
    const auto Mensagens = Servidor.Mensagens(5000);
    ASSERT_EQ(Mensagens.size(), 1);
    EXPECT_EQ(Mensagens[0].Destinatarios, QList<QByteArray>{"ana@cliente.com.br"});
    EXPECT_TRUE(Mensagens[0].Dados.contains(("filename=\"" + Chave + "-nfe.xml\"").toUtf8()));
}

TEST_F(ListaNFCeFiscal, RecusasDasAcoesSobreAsNotas)
{
    const int Offline = N.Vender(true);
    const int Autorizada = N.Vender();
    Abrir();
    EXPECT_EQ(Avisos(Respostas).size(), 1);
    // With an offline note present, the screen opens on tab 4.
    EXPECT_EQ(Tela->TabSituacao()->currentIndex(), 4);
    const QString AntesOffline = N.Linha(Offline);
    const QString AntesAutorizada = N.Linha(Autorizada);

    // Sem internet, a nota offline não é reenviada.
    ASSERT_TRUE(Tela->QryVenda()->Localizar("CODIGO", Offline));
    Respostas.Limpar();
    // A closed port makes the internet check fail for this F5 only. The port is restored right
    // after, so later steps see a connection.
    EnderecoTesteInternet.Porta = quint16(TEscutaTCP::PortaFechada());
    Teclar(*Tela, Qt::Key_F5);
    EnderecoTesteInternet.Porta = quint16(N.B.Internet.Porta());
    // Nem cancelada: ainda não foi transmitida.
    Teclar(*Tela, Qt::Key_F2);
    EXPECT_EQ(Avisos(Respostas),
              (QStringList{"Documento Fiscal|Não a conexão de internet",
                           "Documento Fiscal|Documento fiscal ainda não foi transmitido ."}));

    // A autorizada: já enviada; depois de cancelada, nem cancelada de novo.
    Tela->TabSituacao()->setCurrentIndex(0);
    ASSERT_TRUE(Tela->QryVenda()->Localizar("CODIGO", Autorizada));
    Respostas.Limpar();
    // F5 on the authorized note is refused because it was already sent.
    Teclar(*Tela, Qt::Key_F5);
    // The sale is marked CANCELADO in the database, and Filtrar reloads it so F2 sees the change.
    N.B.A.Executar(QStringLiteral("UPDATE VENDAS SET OPERACAO = 'CANCELADO' WHERE CODIGO = %1")
                       .arg(Autorizada));
    Tela->Filtrar();
    ASSERT_TRUE(Tela->QryVenda()->Localizar("CODIGO", Autorizada));
    Teclar(*Tela, Qt::Key_F2);
    EXPECT_EQ(Avisos(Respostas),
              (QStringList{"Documento Fiscal|Documento já foi enviado para a SEFAZ.",
                           "Cancelamento|Documento fiscal já foi cancelado."}));
    // OPERACAO is put back to SAIDA so that only the missing file can stop the next actions.
    N.B.A.Executar(
        QStringLiteral("UPDATE VENDAS SET OPERACAO = 'SAIDA' WHERE CODIGO = %1").arg(Autorizada));

    // O arquivo XML sumiu: cada ação para no aviso.
    const QString Arquivo = N.B.A.Coluna("NFE_ARQUIVO", Autorizada).toString();
    // Renaming the XML hides it from the screen. Each of F2, F5, F6 and F7 then stops at the same
    // notice naming the path.
    ASSERT_TRUE(QFile::rename(Arquivo, Arquivo + ".movido"));
    Tela->Filtrar();
    ASSERT_TRUE(Tela->QryVenda()->Localizar("CODIGO", Autorizada));
    Respostas.Limpar();
    for (int Tecla : {Qt::Key_F2, Qt::Key_F5, Qt::Key_F6, Qt::Key_F7})
        Teclar(*Tela, Tecla);
    const QString Sumiu = "Documento Fiscal|Arquivo XML não foi encontrado.\nArquivo: \n" + Arquivo;
    EXPECT_EQ(Avisos(Respostas), (QStringList{Sumiu, Sumiu, Sumiu, Sumiu}));
    const auto Janelas = Respostas.Registros("TFrmAvisoSistema");
    ASSERT_FALSE(Janelas.isEmpty());
    EXPECT_EQ(Janelas[0].Titulo, "ATENÇÃO");
    // The refused actions change neither row, and the authorizer still holds a single payload.
    EXPECT_EQ(N.Linha(Offline), AntesOffline);
    EXPECT_EQ(N.Linha(Autorizada), AntesAutorizada);
    EXPECT_EQ(N.B.Sefaz.Autorizador.Payloads().size(), 1);
}

TEST_F(ListaNFCeFiscal, ReenviaANotaOfflineERecuperaANotaDaLinha)
{
    const int Venda = N.Vender(true);
    const int Autorizada = N.Vender();
    Abrir();
    ASSERT_EQ(Tela->TabSituacao()->currentIndex(), 4);
    ASSERT_TRUE(Tela->QryVenda()->Localizar("CODIGO", Venda));
    // Before F5 the offline sale's row reads CONTIGENCIA|SAIDA|OFFLINE|0.
    EXPECT_EQ(N.Linha(Venda), "CONTIGENCIA|SAIDA|OFFLINE|0");

    // F5: a nota offline vai à SEFAZ local e volta autorizada (fora de prazo, 150); a lista é
    // refeita e a nota passa às transmitidas.
    Teclar(*Tela, Qt::Key_F5);
    EXPECT_EQ(N.Linha(Venda), "SIM|SAIDA|SIM|150");
    EXPECT_EQ(N.B.Sefaz.Autorizador.Falhas(), QStringList());
    const QString Chave = N.B.A.Coluna("NFE_CHAVEACESSO", Venda).toString();
    // The stored protocol must equal the one the local authorizer recorded for that key.
    EXPECT_EQ(N.B.A.Coluna("NFE_PROTOCOLOUSO", Venda).toString(),
              N.B.Sefaz.Autorizador.Notas().value(Chave).nProt);
    // Once transmitted, the sale leaves the offline tab, which the refreshed list now shows empty.
    EXPECT_TRUE(Numeros(*Tela).isEmpty());

    // F4 só na linha atual: a venda que perdeu o protocolo o recebe de volta, com o PDF.
    const QString ChaveAutorizada = N.B.A.Coluna("NFE_CHAVEACESSO", Autorizada).toString();
    // The protocol is cleared so that F4 has something to recover.
    N.B.A.Executar(QStringLiteral("UPDATE VENDAS SET NFE_PROTOCOLOUSO = NULL WHERE CODIGO = %1")
                       .arg(Autorizada));
    Tela->TabSituacao()->setCurrentIndex(0);
    ASSERT_TRUE(Tela->QryVenda()->Localizar("CODIGO", Autorizada));
    Respostas.Limpar();
    // Escape answers the recover-all question with no, so only the current row is recovered.
    Respostas.Teclar({Qt::Key_Escape});
    Teclar(*Tela, Qt::Key_F4);
    const auto Perguntas = Respostas.Registros("QMessageBox");
    ASSERT_EQ(Perguntas.size(), 1);
    EXPECT_EQ(Perguntas[0].Titulo, "Confirmação");
    EXPECT_TRUE(Perguntas[0].Textos.contains("Deseja recuperar todas?"));
    EXPECT_EQ(N.B.A.Coluna("NFE_PROTOCOLOUSO", Autorizada).toString(),
              N.B.Sefaz.Autorizador.Notas().value(ChaveAutorizada).nProt);
    // The recover button is enabled again after the recovery.
    EXPECT_TRUE(Tela->BtnRecuperar()->isEnabled());
    QStringList Pdfs;
    // Exactly one PDF is generated under the environment's folder, named with the recovered key.
    for (QDirIterator It(N.B.A.Pasta.path(), {"*.pdf"}, QDir::Files, QDirIterator::Subdirectories);
         It.hasNext();)
        Pdfs << It.next();
    ASSERT_EQ(Pdfs.size(), 1);
    EXPECT_TRUE(Pdfs[0].contains(ChaveAutorizada)) << Pdfs[0].toStdString();
}

TEST_F(ListaNFCeFiscal, CancelaComOEventoRegistradoEm135Ou155)
{
    // Each of the two sales gets an open store-credit receivable and an open card entry, both
    // expected to be removed by the cancellation.
    const int Vendas[] = {N.Vender(), N.Vender()};
    for (const int Venda : Vendas)
        N.B.A.Executar(
            QStringLiteral(
                "INSERT INTO FIN_CTARECEBER (EMPRESA, IDVENDA, ESPECIE, TIPO, QUITADO) VALUES "
                "(1, %1, 'CREDITOLOJA', 'RECEBER', 'NAO');"
                "INSERT INTO FIN_CARTAO (EMPRESA, IDVENDA, ESPECIE, TIPO, QUITADO) VALUES "
                "(1, %1, 'CARTAO CREDITO', 'RECEBER', 'NAO')")
                .arg(Venda));
    // The cancellation plan account 9 shows up as the second field of the cancellation return.
    FParametros->PlanoContas.VendasCancelada = 9;
    Abrir();
    for (const int Venda : Vendas) {
        const bool ForaDePrazo = Venda == Vendas[1];
        // The second sale is cancelled out of time, so its return carries 155 instead of 135.
        N.B.Sefaz.Autorizador.CancelamentoForaDePrazo = ForaDePrazo;
        Tela->TabSituacao()->setCurrentIndex(0);
        ASSERT_TRUE(Tela->QryVenda()->Localizar("CODIGO", Venda));
        Respostas.Limpar();
        // The answers are queued in the order the dialogs are expected to ask: the justification
        // typed and sent with F5, then a Return, then an Escape.
        Respostas.Digitar("Cliente desistiu da compra", {Qt::Key_F5});
        Respostas.Teclar({Qt::Key_Return});
        Respostas.Teclar({Qt::Key_Escape});
        Teclar(*Tela, Qt::Key_F2);
        EXPECT_EQ(N.B.Sefaz.Autorizador.Falhas(), QStringList());
        EXPECT_EQ(N.Linha(Venda), "CANCELADO|CANCELADO|SIM|3");
        EXPECT_EQ(N.RetornoCancelamento(Venda),
                  QStringLiteral("%1|9").arg(ForaDePrazo ? 155 : 135));
        EXPECT_EQ(N.ContasDaVenda(Venda), 0);
        // A situação da nota cancelada na autoridade e o aviso de sucesso.
        const auto Situacao = Respostas.Registros("TFrmInformacaoNFCe");
        ASSERT_EQ(Situacao.size(), 1);
        EXPECT_TRUE(Situacao[0].Textos.join('|').contains("SITUAÇÃO DA NFCE:"));
        EXPECT_EQ(Avisos(Respostas).last(), "Cancelamento|Venda cancelada com sucesso.");
    }
    EXPECT_EQ(N.B.A.Saldo(1), 100);
    // Both cancelled sales appear in tab 5.
    Tela->TabSituacao()->setCurrentIndex(5);
    EXPECT_EQ(Numeros(*Tela).size(), 2);
    GravarAmostra("lista-nfce-cancelamento-pedido.xml", N.B.Sefaz.Autorizador.Payloads().last());

    // A venda volta a parecer autorizada: a autoridade responde 573 e a venda fica como está.
    N.B.A.Executar(QStringLiteral("UPDATE VENDAS SET OPERACAO = 'SAIDA', STATUS = 'TRANSMITIDO', "
                                  "NFE_SITUACAOCODIGO = '100' WHERE CODIGO = %1")
                       .arg(Vendas[0]));
    const QString Antes = N.Linha(Vendas[0]);
    Tela->TabSituacao()->setCurrentIndex(0);
    ASSERT_TRUE(Tela->QryVenda()->Localizar("CODIGO", Vendas[0]));
    Respostas.Limpar();
    Respostas.Digitar("Cliente desistiu da compra", {Qt::Key_F5});
    Respostas.Teclar({Qt::Key_Return});
    Teclar(*Tela, Qt::Key_F2);
    EXPECT_TRUE(Avisos(Respostas).last().startsWith(
        "Cancelamento|Ocorreu o seguinte erro ao cancelar NFC-e:\nCódigo:573\nMotivo: "))
        << Avisos(Respostas).join("\n").toStdString();
    EXPECT_EQ(N.Linha(Vendas[0]), Antes);
}

namespace {

/// Preenche a faixa do diálogo de inutilização quando ele aparece (o operador a digitaria).
class TFaixaInutilizacao : public QObject
{
public:
    // On the inutilization dialog's Show event, the range 10 to 12 is filled in and the four
    // fields the dialog filled from the row are captured. Returning false lets the event continue
    // normally.
    bool eventFilter(QObject* Objeto, QEvent* Evento) override
    {
        if (Evento->type() == QEvent::Show && Objeto->objectName() == "TFrmInutilizarNFCe") {
            auto* Dialogo = static_cast<QWidget*>(Objeto);
            Dialogo->findChild<QLineEdit*>("edtNumInicial")->setText("10");
            Dialogo->findChild<QLineEdit*>("edtNumFinal")->setText("12");
            Campos.clear();
            for (const char* Nome : {"edtModelo", "edtSerie", "edtAno", "edtJustificativa"})
                Campos << Dialogo->findChild<QLineEdit*>(Nome)->text();
        }
        return false;
    }
    QStringList Campos;
};

} // namespace

TEST_F(ListaNFCeFiscal, InutilizaAFaixaPeloDialogoPreenchidoComASerieDaLinha)
{
    // Two notes share number 11, one of model 65 and one of model 55; only the model 65 note is
    // listed.
    N.B.A.Executar(
        "INSERT INTO VENDAS (EMPRESA, NUMERO_NOTAFISCAL, MODELO, SERIE, TIPO_NF, EMISSAO, "
        "NFE_CHAVEACESSO, NFE_SITUACAOCODIGO) VALUES (1, 11, '65', '1', 'NFCE', CURRENT_DATE, "
        "'K65', '100');"
        "INSERT INTO VENDAS (EMPRESA, NUMERO_NOTAFISCAL, MODELO, SERIE, TIPO_NF, EMISSAO, "
        "NFE_CHAVEACESSO, NFE_SITUACAOCODIGO) VALUES (1, 11, '55', '1', 'NFE', CURRENT_DATE, "
        "'K55', '100')");
    Abrir();
    ASSERT_EQ(Numeros(*Tela), QStringList{"11"});
    TFaixaInutilizacao Faixa;
    // The filter is installed application-wide to catch the dialog when it opens, and removed
    // right after the key.
    qApp->installEventFilter(&Faixa);
    Respostas.Limpar();
    Respostas.Clicar("btnOk");
    Teclar(*Tela, Qt::Key_F3);
    qApp->removeEventFilter(&Faixa);
    // The dialog is prefilled with the row's model and series, the current year and the default
    // justification.
    EXPECT_EQ(Faixa.Campos, (QStringList{"65", "1", QString::number(QDate::currentDate().year()),
                                         "QUEBRA DE SEQUÊNCIA DE NUMERAÇÃO"}));
    EXPECT_EQ(N.B.Sefaz.Autorizador.Falhas(), QStringList());
    ASSERT_FALSE(Respostas.Registros("TFrmInutilizarNFCe").isEmpty());
    EXPECT_TRUE(Respostas.Registros("QMessageBox")
                    .value(0)
                    .Textos.join('|')
                    .contains("Inutilizado com sucesso!"))
        << Respostas.Registros("QMessageBox").value(0).Textos.join('|').toStdString();
    TConsulta Faixa10a12(*FConexao, "SELECT NUMERO_NOTAFISCAL || ':' || MODELO || ':' || "
                                    "NFE_SITUACAOCODIGO || ':' || NFE_CHAVEACESSO FROM VENDAS "
                                    "WHERE NUMERO_NOTAFISCAL BETWEEN 10 AND 12 ORDER BY "
                                    "NUMERO_NOTAFISCAL, MODELO");
    Faixa10a12.Abrir();
    QStringList Marcadas;
    for (; !Faixa10a12.Eof(); Faixa10a12.Proximo())
        Marcadas << Faixa10a12.Campo(0).AsString();
    EXPECT_EQ(Marcadas, (QStringList{"10:65:I:CHAVE NÃO GERADA", "11:55:100:K55",
                                     "11:65:I:CHAVE NÃO GERADA", "12:65:I:CHAVE NÃO GERADA"}));
    // A lista refeita: a nota passou às inutilizadas.
    EXPECT_TRUE(Numeros(*Tela).isEmpty());
    // Tab 2 now lists note 11.
    Tela->TabSituacao()->setCurrentIndex(2);
    EXPECT_EQ(Numeros(*Tela), QStringList{"11"});
}
