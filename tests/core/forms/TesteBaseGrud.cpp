// Testes das bases das telas sobre um banco embutido real: pesquisa, inclusão, edição,
// exclusão, direitos do usuário, teclas, saída e o registro de uso.
#include "core/ObjetosGlobais.h"
#include "core/TBaseDados.h"
#include "core/TLogError.h"
#include "core/TUsuario.h"
#include "core/forms/TFrmBaseGrud.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "platform/db/TModeloConsulta.h"
#include "platform/ui/Cores.h"
#include "platform/ui/JanelaPrincipal.h"
#include "platform/ui/TEventoFecharAba.h"
#include "platform/ui/TRespostasDialogo.h"
#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/TBancoTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

/// Cadastro de bancos de teste: o SQL, o painel com código e nome, e os campos ligados.
class TFrmBancosTeste : public TFrmBaseGrud
{
    Q_OBJECT
public:
    // Everything the base needs is set up before FormCreate, which runs last: the query SQL, the
    // required NOME field, the panel and the edit bindings.
    explicit TFrmBancosTeste(QWidget* Pai = nullptr) : TFrmBaseGrud(Pai)
    {
        setWindowTitle("Bancos Teste");
        QryCadastro()->DefinirSql("SELECT * FROM CAD_BANCOS\n"
                                  "WHERE UPPER(COALESCE(NOME, '')) LIKE UPPER(:PROCURAR)\n"
                                  "/*where*/\nORDER BY CODIGO");
        // The label set here is the one that appears in the required-field warning, "O campo
        // \"Nome do Banco\" é obrigatório".
        TCampo& Nome = QryCadastro()->DefinirCampo("NOME");
        Nome.DefinirRotulo("Nome do Banco");
        Nome.DefinirObrigatorio(true);
        auto* Painel = new QWidget;
        auto* Layout = new QVBoxLayout(Painel);
        Layout->addWidget(edtCodigo);
        Layout->addWidget(edtNome);
        DefinirPainelCadastro(Painel);
        // textEdited is emitted only for user edits, not for setText or clear. So QTest::keyClicks
        // writes into the query field, while clearing a box programmatically leaves the field as
        // it was.
        connect(edtCodigo, &QLineEdit::textEdited, this,
                [this](const QString& T) { Ligar("CODIGO", T); });
        connect(edtNome, &QLineEdit::textEdited, this,
                [this](const QString& T) { Ligar("NOME", T); });
        FormCreate();
    }

    // These edits are reparented to the panel by the layout in the constructor. They are public so
    // the tests can type into them directly.
    QLineEdit* edtCodigo = new QLineEdit;
    QLineEdit* edtNome = new QLineEdit;

private:
    // An empty box is stored as a null QVariant rather than an empty string, so a blank name still
    // trips the required check on NOME.
    void Ligar(const char* Campo, const QString& Texto)
    {
        QryCadastro()->Campo(Campo).Definir(Texto.isEmpty() ? QVariant() : QVariant(Texto));
    }
};

namespace {

/// Globais da partida sobre um banco novo com o esquema base; o usuário logado é Maria.
class BaseGrud : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { AplicacaoTeste(); }

    void SetUp() override
    {
        // O arquivo de log é escolhido uma vez por processo: a pasta dele precisa existir.
        QDir().mkpath(QFileInfo(ObterLogError().ArquivoLog()).absolutePath());
        // The globals are created first and then pointed at this fixture's data module and
        // connection. TearDown undoes this in reverse order, before LiberarObjetosGlobais.
        CriarObjetosGlobais();
        BaseDados = &Dados;
        Dados.DBConexao.Params().Definir("Database", Banco.Arquivo());
        Dados.DBConexao.Conectar();
        FConexao = &Dados.DBConexao;
        // User 2 is not the administrator, so the rights rows apply to it. The name Maria is what
        // the expected message prefixes and the confirmation title contain.
        FUsuario->SetID(2);
        FUsuario->SetNome("Maria");
        // The active form name is the text that appears in the usage-log lines "Acessou/Fechou o
        // formulário: Bancos Teste".
        TUsuario::DefinirFormularioAtivo([] { return QStringLiteral("Bancos Teste"); });
        // Banks 1 and 341 are active and bank 2 is inactive. The search cases rely on this split
        // across the tabs. "ITAU 12345" lets the text "12.345" match once the dot is dropped from
        // the pattern.
        Banco.Executar("INSERT INTO CAD_BANCOS (CODIGO, NOME, ATIVO) VALUES (1, 'BANCO DO BRASIL', "
                       "'SIM');"
                       "INSERT INTO CAD_BANCOS (CODIGO, NOME, ATIVO) VALUES (2, 'CAIXA', 'NAO');"
                       "INSERT INTO CAD_BANCOS (CODIGO, NOME, ATIVO) VALUES (341, 'ITAU 12345', "
                       "'SIM')");
    }

    void TearDown() override
    {
        // Form is a QPointer, so this delete is a no-op when the form has already freed itself on
        // close.
        delete Form;
        TUsuario::DefinirFormularioAtivo({});
        FConexao = nullptr;
        BaseDados = nullptr;
        LiberarObjetosGlobais();
    }

    /// Dá ao usuário 2 uma linha de direitos para a tela de teste.
    void Direitos(const char* Incluir, const char* Editar, const char* Excluir)
    {
        // This creates form 50 for company 1 with view rights always 'SIM'. The three arguments
        // fill the include, edit and delete columns in that order.
        Banco.Executar(
            QStringLiteral("INSERT INTO FORMULARIO (IDFORMULARIO, NOME_FORMULARIO, "
                           "TITULO_FORMULARIO, CATEGORIA) VALUES (50, 'TFrmBancosTeste', 'Bancos', "
                           "'CADASTRO');"
                           "INSERT INTO PERMISSAO_USUARIO (IDFORMULARIO, IDUSUARIO, IDEMPRESA, "
                           "PERMISSAO_VISUALIZAR, PERMISSAO_INCLUIR, PERMISSAO_EDITAR, "
                           "PERMISSAO_EXCLUIR) VALUES (50, 2, 1, 'SIM', '%1', '%2', '%3')")
                .arg(Incluir, Editar, Excluir));
    }

    // This reopens the rights query with the current FUsuario ID. It must run after SetID and
    // before Mostrar for the buttons to reflect the rows.
    void AbrirPermissoes()
    {
        Dados.QryConfiguraPermissao.Fechar();
        Dados.QryConfiguraPermissao.Param("IDUSUARIO", QVariant(FUsuario->ID()));
        Dados.QryConfiguraPermissao.Abrir();
    }

    /// Mostra a tela e lista os ativos (a consulta abre sem o parâmetro, vazia).
    void Mostrar()
    {
        Form = new TFrmBancosTeste;
        Form->show();
        // Before Pesquisar the query is open with no rows, because :PROCURAR has not been set yet.
        EXPECT_EQ(Form->QryCadastro()->QuantidadeLinhas(), 0);
        Form->Pesquisar();
    }

    QList<int> Codigos()
    {
        QList<int> Lista;
        TConsulta* Q = Form->QryCadastro();
        for (int I = 0; I < Q->QuantidadeLinhas(); ++I) {
            // This reads each row's CODIGO by row index, giving the current result list in query
            // order.
            Lista << Q->Valor(I, Q->Campo("CODIGO").Indice()).toInt();
        }
        return Lista;
    }

    QStringList Acoes()
    {
        // Ordering by ID returns the logged actions in the order they were written.
        TConsulta Q(Banco.Conexao(), "SELECT ACAO FROM USUARIOLOG ORDER BY ID");
        Q.Abrir();
        QStringList Lista;
        for (; !Q.Eof(); Q.Proximo()) {
            Lista << Q.Campo("ACAO").AsString();
        }
        return Lista;
    }

    // This collects the first text of each recorded popup whose colour matches. The default colour
    // is the information colour, so error popups appear only when COR_ERRO is passed.
    QStringList Avisos(const QColor& Cor = CorDeTColor(COR_INFORMACAO))
    {
        QStringList Lista;
        for (const auto& R : Respostas.Registros("TPopupNotification")) {
            if (R.Cor == Cor) {
                Lista << R.Textos.value(0);
            }
        }
        return Lista;
    }

    int Contar(const QString& Sql)
    {
        TConsulta Q(Banco.Conexao(), Sql);
        Q.Abrir();
        // This reads the first column of the first row, so it is meant for COUNT queries that
        // always return one row.
        return Q.Campo(0).AsInteger();
    }

    TBancoTeste Banco{true};
    TBaseDados Dados;
    TRespostasDialogo Respostas;
    // The QPointer resets itself when the form is destroyed, which lets the close tests check
    // whether closing freed the form.
    QPointer<TFrmBancosTeste> Form;
};

// Tab 0 lists active banks, tab 1 inactive banks and tab 2 all banks. Blank or space-only text
// gives "%". Inner spaces and dots are removed, so " cai xa " becomes "%caixa%". "brasil" on tab 1
// finds nothing because that bank is active.
TEST_F(BaseGrud, PesquisaPeloTextoEPelaAba)
{
    Mostrar();
    struct
    {
        const char* Texto;
        int Aba;
        QList<int> Esperados;
        const char* Parametro;
    } Casos[] = {
        {"", 0, {1, 341}, "%"},        {"", 1, {2}, "%"},
        {"", 2, {1, 2, 341}, "%"},     {"12.345", 0, {341}, "%12345%"},
        {"   ", 2, {1, 2, 341}, "%"},  {" cai xa ", 2, {2}, "%caixa%"},
        {"brasil", 1, {}, "%brasil%"},
    };
    for (const auto& C : Casos) {
        Form->TabSet1()->setCurrentIndex(C.Aba);
        Form->EditPesq()->setText(C.Texto);
        Form->Pesquisar();
        EXPECT_EQ(Codigos(), C.Esperados) << C.Texto << " aba " << C.Aba;
        EXPECT_EQ(Form->QryCadastro()->ValorParam("PROCURAR").toString(), C.Parametro);
    }
    EXPECT_FALSE(Form->QryCadastro()->Sql().contains("/*where*/"));
    EXPECT_TRUE(Form->vSql1.contains("/*where*/"));
    // The last case returned no rows, so the grid bound to the query is empty as well.
    EXPECT_EQ(Form->JvDBGrid1()->model()->rowCount(), 0);
    EXPECT_TRUE(Avisos(CorDeTColor(COR_ERRO)).isEmpty());

    // Setas na caixa de pesquisa andam pela lista e a grade acompanha.
    Form->TabSet1()->setCurrentIndex(2);
    Form->EditPesq()->clear();
    // With tab 2 and an empty box there are three rows and the cursor is on the first. Two Down
    // presses reach row 2 and Up returns to row 1, and the grid selection follows.
    ASSERT_EQ(Form->QryCadastro()->Linha(), 0);
    QTest::keyClick(Form->EditPesq(), Qt::Key_Down);
    QTest::keyClick(Form->EditPesq(), Qt::Key_Down);
    EXPECT_EQ(Form->QryCadastro()->Linha(), 2);
    EXPECT_EQ(Form->JvDBGrid1()->currentIndex().row(), 2);
    QTest::keyClick(Form->EditPesq(), Qt::Key_Up);
    EXPECT_EQ(Form->QryCadastro()->Linha(), 1);

    // Lista vazia: editar e excluir só avisam.
    Form->EditPesq()->setText("zzz");
    // F3 (edit) and Delete (exclude) on an empty list each raise one message box with the user's
    // name in front, and the page stays on the search tab.
    QTest::keyClick(Form->EditPesq(), Qt::Key_F3);
    QTest::keyClick(Form->EditPesq(), Qt::Key_Delete);
    const auto Caixas = Respostas.Registros("QMessageBox");
    ASSERT_EQ(Caixas.size(), 2);
    EXPECT_TRUE(Caixas[0].Textos.contains("Maria, \r\nNenhum registro disponível para edição."));
    EXPECT_TRUE(Caixas[1].Textos.contains("Maria, \r\nNenhum registro disponível para exclusão."));
    EXPECT_EQ(Form->PagePrincipal()->currentWidget(), Form->TabPesquisa());

    // Mostrar de novo não perde o marcador: a aba continua filtrando.
    Form->hide();
    Form->show();
    Form->TabSet1()->setCurrentIndex(1);
    Form->EditPesq()->clear();
    EXPECT_EQ(Codigos(), QList<int>{2});
}

TEST_F(BaseGrud, IncluirComCampoObrigatorioEGravar)
{
    Mostrar();
    // F2 starts an insert and switches to the record page.
    QTest::keyClick(Form->EditPesq(), Qt::Key_F2);
    EXPECT_EQ(Form->PagePrincipal()->currentWidget(), Form->TabCadastro());
    EXPECT_EQ(Form->QryCadastro()->Estado(), TEstadoConsulta::Inserindo);
    QTest::keyClicks(Form->edtCodigo, "104");
    // F5 saves with the name still null. It is refused with one red popup and the page does not
    // change.
    QTest::keyClick(Form->edtCodigo, Qt::Key_F5);
    EXPECT_EQ(Avisos(CorDeTColor(COR_ERRO)),
              QStringList{"O campo \"Nome do Banco\" é obrigatório"});
    EXPECT_EQ(Form->PagePrincipal()->currentWidget(), Form->TabCadastro());

    QTest::keyClicks(Form->edtNome, "CEF NOVA");
    QTest::keyClick(Form->edtNome, Qt::Key_F5);
    EXPECT_EQ(Form->PagePrincipal()->currentWidget(), Form->TabPesquisa());
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CAD_BANCOS WHERE CODIGO = 104 AND NOME = 'CEF NOVA'"),
              1);
    EXPECT_EQ(Avisos(), (QStringList{"Iniciando novo cadastro", "Registro inserido com sucesso"}));
    EXPECT_EQ(Acoes(), (QStringList{"Acessou o formulário: Bancos Teste",
                                    "Usuário iniciou o cadastro de um novo registro",
                                    "Usuário inseriu um novo registro"}));
    // After the insert the list is read again, and 104 falls between 1 and 341 because of ORDER BY
    // CODIGO.
    EXPECT_EQ(Codigos(), (QList<int>{1, 104, 341})); // a lista foi refeita

    // Código repetido: o banco recusa, a mensagem aparece e o registro segue em inclusão.
    Form->btnNovo()->click();
    Form->edtCodigo->clear();
    Form->edtNome->clear();
    // The cleared boxes did not reset the fields, so new keystrokes are needed to bind code 1 and
    // the new name.
    QTest::keyClicks(Form->edtCodigo, "1");
    QTest::keyClicks(Form->edtNome, "REPETIDO");
    // Code 1 already exists, so the database refuses the insert. One TFrmAvisoSistema error
    // appears and the record stays in insert state with nothing written.
    Form->btnSalvar()->click();
    EXPECT_EQ(Form->QryCadastro()->Estado(), TEstadoConsulta::Inserindo);
    EXPECT_EQ(Form->PagePrincipal()->currentWidget(), Form->TabCadastro());
    ASSERT_EQ(Respostas.Registros("TFrmAvisoSistema").size(), 1);
    const auto Erro = Respostas.Registros("TFrmAvisoSistema").last();
    EXPECT_EQ(Erro.Textos,
              (QStringList{"ERRO", "Informação", "Não foi possível salvar o registro."}));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CAD_BANCOS WHERE NOME = 'REPETIDO'"), 0);
}

TEST_F(BaseGrud, FalhaNaPesquisaAvisaEmVermelho)
{
    Mostrar();
    // Pointing vSql1 at a missing table makes the next search fail inside the database.
    Form->vSql1 = "SELECT * FROM TABELA_QUE_NAO_EXISTE WHERE 1 = 1 /*where*/";
    Form->Pesquisar();
    const QStringList Erros = Avisos(CorDeTColor(COR_ERRO));
    ASSERT_EQ(Erros.size(), 1);
    EXPECT_TRUE(Erros[0].startsWith("Erro na pesquisa: ")) << Erros[0].toStdString();
    EXPECT_FALSE(Form->QryCadastro()->Ativa());
    // After the failure the query is inactive, but the grid is bound to dsCadastro again.
    EXPECT_EQ(Form->JvDBGrid1()->model(), Form->dsCadastro()); // a grade volta a ser ligada
}

TEST_F(BaseGrud, EditarCancelarENadaParaSalvar)
{
    Mostrar();
    // On tab 0 the rows are 1 and 341, so row 1 is bank 341, as the logged "edição do registro:
    // 341" confirms.
    Form->QryCadastro()->IrPara(1);
    QTest::keyClick(Form->EditPesq(), Qt::Key_F3);
    ASSERT_EQ(Form->QryCadastro()->Estado(), TEstadoConsulta::Editando);
    QTest::keyClicks(Form->edtNome, "ITAU UNIBANCO");
    QTest::keyClick(Form->edtNome, Qt::Key_F5);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CAD_BANCOS WHERE NOME = 'ITAU UNIBANCO'"), 1);

    QTest::keyClick(Form->EditPesq(), Qt::Key_F3);
    QTest::keyClicks(Form->edtNome, "DESCARTADO");
    // F4 cancels the edit. The typed text is discarded and the form returns to browsing on the
    // search page.
    QTest::keyClick(Form->edtNome, Qt::Key_F4);
    EXPECT_EQ(Form->PagePrincipal()->currentWidget(), Form->TabPesquisa());
    EXPECT_EQ(Form->QryCadastro()->Estado(), TEstadoConsulta::Navegando);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CAD_BANCOS WHERE NOME = 'DESCARTADO'"), 0);

    // Saving while only browsing yields the "Nenhuma alteração para salvar" notice instead of a
    // write.
    Form->btnSalvarClick();
    EXPECT_EQ(Avisos(), (QStringList{"Registro editado com sucesso", "Operação Cancelada",
                                     "Nenhuma alteração para salvar"}));
    EXPECT_TRUE(Acoes().contains("Usuário iniciou a edição do registro: 341"));
    EXPECT_TRUE(Acoes().contains("Usuário editou um registro"));
}

TEST_F(BaseGrud, ExcluirComConfirmacaoEIntegridade)
{
    // The agency row references bank 1, so deleting bank 1 violates the foreign key.
    Banco.Executar("CREATE TABLE TESTE_AGENCIA (ID INTEGER NOT NULL PRIMARY KEY, BANCO INTEGER "
                   "REFERENCES CAD_BANCOS (CODIGO));"
                   "INSERT INTO TESTE_AGENCIA VALUES (1, 1)");
    Mostrar();
    Form->QryCadastro()->IrPara(1); // 341
    // Teclar queues keys for the next dialog. Escape refuses the confirmation, so 341 is kept.
    Respostas.Teclar({Qt::Key_Escape});
    QTest::keyClick(Form->EditPesq(), Qt::Key_Delete);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CAD_BANCOS WHERE CODIGO = 341"), 1);
    const auto Pergunta = Respostas.Registros("TFrmAvisoSistema").value(0);
    EXPECT_EQ(Pergunta.Textos, (QStringList{"CONFIRMAÇÃO - Maria", "Exclusão de Registro",
                                            "Tem certeza que deseja excluir este registro?"}));

    Respostas.Teclar({Qt::Key_Return});
    QTest::keyClick(Form->EditPesq(), Qt::Key_Delete);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CAD_BANCOS WHERE CODIGO = 341"), 0);
    EXPECT_EQ(Avisos(), QStringList{"Registro excluído com sucesso"});
    EXPECT_TRUE(Acoes().contains("Usuário excluiu o registro"));

    // O banco 1 tem agência: a exclusão falha, a explicação aparece e nada se perde.
    Form->QryCadastro()->IrPara(0);
    // Two Returns are queued: the first confirms the deletion and the second closes the integrity
    // warning that follows.
    Respostas.Teclar({Qt::Key_Return});
    Respostas.Teclar({Qt::Key_Return});
    QTest::keyClick(Form->EditPesq(), Qt::Key_Delete);
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM CAD_BANCOS WHERE CODIGO = 1"), 1);
    const auto Aviso = Respostas.Registros("TFrmAvisoSistema").last();
    EXPECT_EQ(Aviso.Textos.value(0), "AVISO");
    EXPECT_TRUE(Aviso.Textos.value(2).startsWith("Não é possível excluir este registro pois ele "
                                                 "está sendo utilizado"));
    // The integrity failure is written to the error log file as well as shown to the user.
    QFile Log(ObterLogError().ArquivoLog());
    ASSERT_TRUE(Log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        QString::fromUtf8(Log.readAll()).contains("Erro de integridade ao excluir registro:"));
    EXPECT_NE(Form->QryCadastro()->Estado(), TEstadoConsulta::Fechada); // a tela segue usável
}

TEST_F(BaseGrud, DireitosDoUsuario)
{
    struct
    {
        int Usuario;
        bool ComLinha;
        bool Novo, Editar, Excluir;
    } Casos[] = {
        {2, true, true, false, false}, // direitos "SIM", "NAO", "NAO"
        {1, true, true, true, true},   // o usuário 1 não é verificado
        {2, false, true, true, true},  // sem linha: os botões como desenhados
    };
    for (const auto& C : Casos) {
        // The rights tables are emptied on each pass so every case starts from the same state.
        Banco.Executar("DELETE FROM PERMISSAO_USUARIO; DELETE FROM FORMULARIO");
        if (C.ComLinha) {
            // The rights are include SIM, edit NAO and delete NAO, which matches the first case's
            // expected buttons.
            Direitos("SIM", "NAO", "NAO");
        }
        FUsuario->SetID(C.Usuario);
        AbrirPermissoes();
        Mostrar();
        EXPECT_EQ(Form->btnNovo()->isEnabled(), C.Novo) << C.Usuario << C.ComLinha;
        EXPECT_EQ(Form->btnEditar()->isEnabled(), C.Editar) << C.Usuario << C.ComLinha;
        EXPECT_EQ(Form->btnExcluir()->isEnabled(), C.Excluir) << C.Usuario << C.ComLinha;
        // Each pass frees its form before the next Mostrar. The QPointer then reads null, and
        // TearDown's delete does nothing.
        delete Form;
    }

    // Sem direito de excluir, Del não faz nada e é consumida (não apaga na caixa de pesquisa).
    FUsuario->SetID(2);
    Banco.Executar("DELETE FROM PERMISSAO_USUARIO; DELETE FROM FORMULARIO");
    Direitos("SIM", "NAO", "NAO");
    AbrirPermissoes();
    Mostrar();
    // Clearing the recorded dialogs first means the empty check below sees only what the Delete
    // key produced.
    Respostas.Limpar();
    Form->EditPesq()->setText("itau");
    // With the cursor at 0, a Delete reaching the line edit would remove the "i". An unchanged
    // text shows the key was consumed.
    Form->EditPesq()->setCursorPosition(0);
    QTest::keyClick(Form->EditPesq(), Qt::Key_Delete);
    EXPECT_EQ(Form->EditPesq()->text(), "itau");
    EXPECT_TRUE(Respostas.Registros("TFrmAvisoSistema").isEmpty());
    // Duplo clique com Editar desabilitado: nada.
    Form->JvDBGrid1DblClick();
    EXPECT_EQ(Form->PagePrincipal()->currentWidget(), Form->TabPesquisa());
}

TEST_F(BaseGrud, RegistroDeUsoAoMostrarEFechar)
{
    Mostrar();
    // Closing within seconds of opening logs no closing line, so only the access entry remains.
    Form->close(); // aberta e fechada em menos de seis segundos
    // Letting pending events run allows the form's deferred deletion to happen, which clears the
    // QPointer.
    QTest::qWait(0);
    EXPECT_TRUE(Form.isNull()); // fechar libera a tela
    EXPECT_EQ(Acoes(), QStringList{"Acessou o formulário: Bancos Teste"});

    Mostrar();
    // Back-dating the opening by 420 seconds makes the closing line report "7,0 min": minutes with
    // one decimal and a comma.
    Form->DefinirTempoAbertura(QDateTime::currentDateTime().addSecs(-7 * 60));
    Form->close();
    EXPECT_EQ(Acoes().last(), "Fechou o formulário: Bancos Teste (Tempo de uso: 7,0 min)");
}

TEST_F(BaseGrud, AcessoRegistradoUmaVezPorAberturaMesmoVoltandoAAba)
{
    QTabWidget Abas;
    auto* Pagina = new QWidget;
    Abas.addTab(Pagina, "Bancos");
    Abas.addTab(new QWidget, "Outra");
    // The form is embedded in the first tab's page, so switching tabs hides and shows it without
    // reopening it.
    Form = new TFrmBancosTeste(Pagina);
    Abas.show();
    for (int Volta = 0; Volta < 3; ++Volta) {
        Abas.setCurrentIndex(1);
        Abas.setCurrentIndex(0);
    }
    EXPECT_EQ(Acoes(), QStringList{"Acessou o formulário: Bancos Teste"});
    // O tempo de uso conta desde a abertura, não desde a última volta à aba.
    Form->DefinirTempoAbertura(QDateTime::currentDateTime().addSecs(-3 * 60));
    Abas.setCurrentIndex(1);
    Abas.setCurrentIndex(0);
    Form->close();
    EXPECT_EQ(Acoes().last(), "Fechou o formulário: Bancos Teste (Tempo de uso: 3,0 min)");
}

TEST_F(BaseGrud, SairEncaixadaPedeOFechamentoDaAba)
{
    struct TPrincipal : QTabWidget
    {
        QList<QWidget*> Pedidos;
        // This captures close-tab requests and records the page they name. Returning true marks
        // the event handled, so the tab is not actually closed.
        bool event(QEvent* Evento) override
        {
            if (Evento->type() == WM_FECHAR_ABA) {
                Pedidos << static_cast<TEventoFecharAba*>(Evento)->Aba();
                return true;
            }
            return QTabWidget::event(Evento);
        }
    } Principal;
    // With a main window registered, Escape in an embedded form asks that window to close its tab
    // rather than closing the form.
    DefinirJanelaPrincipal(&Principal);
    auto* Pagina = new QWidget;
    Principal.addTab(Pagina, "Bancos");
    Form = new TFrmBancosTeste(Pagina);
    Principal.show();
    QTest::keyClick(Form->EditPesq(), Qt::Key_Escape);
    // The request arrives as an event, so it is delivered only when events are processed. The form
    // is still alive afterwards.
    QCoreApplication::processEvents();
    EXPECT_EQ(Principal.Pedidos, QList<QWidget*>{Pagina});
    EXPECT_FALSE(Form.isNull());
    // Without a main window, the next Escape closes and frees the form itself.
    DefinirJanelaPrincipal(nullptr);

    // Sozinha, a tela se fecha.
    QTest::keyClick(Form->EditPesq(), Qt::Key_Escape);
    QTest::qWait(0);
    EXPECT_TRUE(Form.isNull());
}

} // namespace

#include "TesteBaseGrud.moc"
