// Testes do cadastro de usuários e da árvore de direitos sobre um banco embutido real.
#include "core/TCriptografia.h"
#include "core/forms/TFrmAcesso.h"
#include "core/forms/TFrmUsuarios.h"
#include "tests/core/forms/TelasSistemaTeste.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

/// Três telas em duas categorias, uma empresa e o usuário JOAO (código 7, senha SEGREDO).
class Usuarios : public TelasSistema
{
protected:
    // Runs after the base fixture so the seed rows land in its database. The password is stored
    // already passed through TCriptografia::Criptografar, so later checks can compare the column
    // with the same function. The form is then shown off screen, switched to tab index 2 and
    // searched, so that QryCadastro already holds rows when a test calls Localizar.
    void SetUp() override
    {
        TelasSistema::SetUp();
        Banco.Executar("INSERT INTO CONFIG_EMPRESAS (EMPRESA, RAZAO_SOCIAL, END_CIDADE) VALUES "
                       "(1, 'LOJA UM', 'CAMPINAS');"
                       "INSERT INTO FORMULARIO (IDFORMULARIO, NOME_FORMULARIO, TITULO_FORMULARIO, "
                       "CATEGORIA) VALUES (10, 'TFrmA', 'Alfa', 'CADASTRO');"
                       "INSERT INTO FORMULARIO (IDFORMULARIO, NOME_FORMULARIO, TITULO_FORMULARIO, "
                       "CATEGORIA) VALUES (11, 'TFrmB', 'Beta', 'CADASTRO');"
                       "INSERT INTO FORMULARIO (IDFORMULARIO, NOME_FORMULARIO, TITULO_FORMULARIO, "
                       "CATEGORIA) VALUES (3, 'TFrmC', 'Gama', 'SISTEMA')");
        // The password goes in as a bound parameter holding the cipher, the same kind of value the
        // form itself writes.
        TConsulta Q(Banco.Conexao(), "INSERT INTO CAD_USUARIO (CODIGO, NOME, USERNAME, SENHA, "
                                     "ATIVO) VALUES (7, 'JOAO SILVA', 'JOAO', :SENHA, 'SIM')");
        Q.Param("SENHA", TCriptografia::Criptografar("SEGREDO"));
        Q.Executar();
        Form = new TFrmUsuarios;
        Form->setAttribute(Qt::WA_DontShowOnScreen);
        Form->show();
        Form->TabSet1()->setCurrentIndex(2);
        Form->Pesquisar();
    }

    // The form is deleted before the base fixture tears down, so it never outlives the state it
    // was built on. Deleting a QPointer that is already null does nothing.
    void TearDown() override
    {
        delete Form;
        TelasSistema::TearDown();
    }

    // In gtest a failed ASSERT inside a void helper only leaves the helper, not the calling test.
    // The helper locates the row by NOME, presses Editar and requires the query to be in the
    // Editando state.
    void Editar(const QString& Nome)
    {
        ASSERT_TRUE(Form->QryCadastro()->Localizar("NOME", Nome));
        Form->btnEditar()->click();
        ASSERT_EQ(Form->QryCadastro()->Estado(), TEstadoConsulta::Editando);
    }

    /// O nó cujo texto termina com o nome, abaixo de Pai (ou entre as categorias).
    QTreeWidgetItem* No(const QString& Nome, QTreeWidgetItem* Pai = nullptr)
    {
        // Searches one level only: the children of Pai, or the top-level categories when Pai is
        // null. It matches by the suffix " " + Nome, so the leading glyph is ignored; "📋 Alfa"
        // matches "Alfa". The first match wins.
        QTreeWidget* Arvore = Form->TreeViewPermissoes();
        const int Total = Pai ? Pai->childCount() : Arvore->topLevelItemCount();
        for (int I = 0; I < Total; ++I) {
            QTreeWidgetItem* Item = Pai ? Pai->child(I) : Arvore->topLevelItem(I);
            if (Item->text(0).endsWith(" " + Nome))
                return Item;
        }
        ADD_FAILURE() << "sem nó " << Nome.toStdString();
        return nullptr;
    }
    QTreeWidgetItem* Direito(const QString& Categoria, const QString& Tela, const QString& Nome)
    {
        // The lookup is nested from the inside out: category at top level, then the screen under
        // it, then the right under the screen.
        return No(Nome, No(Tela, No(Categoria)));
    }

    /// Clique real do mouse no texto do nó (ou no botão de expandir, à esquerda dele).
    void Clicar(QTreeWidgetItem* Item, bool NoBotao = false)
    {
        QTreeWidget* Arvore = Form->TreeViewPermissoes();
        // Scrolling first makes sure visualItemRect returns a rectangle inside the viewport.
        Arvore->scrollToItem(Item);
        const QRect R = Arvore->visualItemRect(Item);
        // The 20 px offset lands on the node's text. With NoBotao the click goes half an
        // indentation left of the item rectangle, where the expand control is drawn; with an
        // indentation of 20 that is 10 px left of R.left().
        const QPoint Ponto = NoBotao ? QPoint(R.left() - Arvore->indentation() / 2, R.center().y())
                                     : QPoint(R.left() + 20, R.center().y());
        QTest::mouseClick(Arvore->viewport(), Qt::LeftButton, {}, Ponto);
    }

    /// Os quatro direitos gravados da tela (empresa 1), "" sem linha.
    QString Direitos(int Formulario, int Empresa = 1)
    {
        // The four SIM/NAO columns are joined into one string. For example, only Incluir granted
        // reads "NAOSIMNAONAO".
        return Valor(QStringLiteral("SELECT PERMISSAO_VISUALIZAR || PERMISSAO_INCLUIR || "
                                    "PERMISSAO_EDITAR || PERMISSAO_EXCLUIR FROM PERMISSAO_USUARIO "
                                    "WHERE IDUSUARIO = 7 AND IDFORMULARIO = %1 AND IDEMPRESA = %2")
                         .arg(Formulario)
                         .arg(Empresa));
    }

    // A QPointer becomes null if the widget is destroyed elsewhere, so TearDown never deletes it
    // twice.
    QPointer<TFrmUsuarios> Form;
};

TEST_F(Usuarios, NovoUsuarioGravaASenhaCifradaEEntraNoSistema)
{
    // A pesquisa mostra só código e nome, nunca a senha.
    const QAbstractItemModel* Grade = Form->JvDBGrid1()->model();
    // Exactly two columns means the password field is not exposed in the search grid.
    ASSERT_EQ(Grade->columnCount(), 2);
    EXPECT_EQ(Grade->headerData(1, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(Form->JvDBGrid1()->columnWidth(0), 70);
    EXPECT_EQ(Form->JvDBGrid1()->columnWidth(1), 940);

    Form->btnNovo()->click();
    // A new record starts with the active radio button already set to yes.
    EXPECT_TRUE(Form->rbAtivoSim()->isChecked());
    // Lowercase typing appears uppercased in DBEdit1. The password "Flor1" and the confirmation
    // "flor1" differ only in case, yet the save succeeds. The stored cipher equals
    // Criptografar("FLOR1"), so both fields are uppercased before comparing and encrypting.
    QTest::keyClicks(Form->DBEdit1(), "maria souza");
    QTest::keyClicks(Form->DBEdit2(), "maria");
    QTest::keyClicks(Form->DBEdit3(), "Flor1");
    QTest::keyClicks(Form->EditConfirma(), "flor1");
    EXPECT_EQ(Form->DBEdit1()->text(), "MARIA SOUZA");
    EXPECT_EQ(Form->DBEdit3()->echoMode(), QLineEdit::Password);
    // The one button toggles the echo mode of both password edits and flips its own caption
    // between "Ocultar" and "Exibir".
    Form->btnExibir()->click();
    EXPECT_EQ(Form->DBEdit3()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(Form->EditConfirma()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(Form->btnExibir()->text(), "Ocultar");
    Form->btnExibir()->click();
    EXPECT_EQ(Form->btnExibir()->text(), "Exibir");
    Form->btnSalvar()->click();

    const QString Senha = Valor("SELECT SENHA FROM CAD_USUARIO WHERE USERNAME = 'MARIA'");
    EXPECT_EQ(Senha, TCriptografia::Criptografar("FLOR1"));
    EXPECT_NE(Senha, "FLOR1");
    EXPECT_EQ(Valor("SELECT NOME || ATIVO FROM CAD_USUARIO WHERE USERNAME = 'MARIA'"),
              "MARIA SOUZASIM");
    // After a successful save the main page returns to the search tab.
    EXPECT_EQ(Form->PagePrincipal()->currentWidget(), Form->TabPesquisa());

    // O login confere a senha digitada com a gravada.
    TFrmAcesso Login(Banco.Conexao());
    Login.setAttribute(Qt::WA_DontShowOnScreen);
    Login.show();
    QTest::keyClicks(Login.EditUsuario(), "maria");
    QTest::keyClicks(Login.EditSenha(), "flor1");
    // Return in the password edit submits the login. Contar reads the single CODIGO value as an
    // int to compare with the logged-in user's ID.
    QTest::keyClick(Login.EditSenha(), Qt::Key_Return);
    EXPECT_EQ(Login.result(), QDialog::Accepted);
    EXPECT_EQ(FUsuario->ID(), Contar("SELECT CODIGO FROM CAD_USUARIO WHERE USERNAME = 'MARIA'"));
}

TEST_F(Usuarios, SenhaRecusadaAvisaENadaGrava)
{
    // Each case leaves out or mismatches one field; each expected message must appear in the last
    // notice shown.
    struct
    {
        const char* Usuario;
        const char* Senha;
        const char* Confirma;
        const char* Mensagem;
    } Casos[] = {
        {"", "A1", "A1", "Digite o usuário!"},
        {"ANA", "", "A1", "Digite a senha!"},
        {"ANA", "A1", "", "confirme a senha!"},
        {"ANA", "A1", "A2", "Senhas são diferentes!\nSenhas devem ser iguais!"},
    };
    for (const auto& C : Casos) {
        // Clears the recorded dialogs so UltimosTextos only sees what this case produced.
        Respostas.Limpar();
        Form->btnNovo()->click();
        QTest::keyClicks(Form->DBEdit2(), C.Usuario);
        QTest::keyClicks(Form->DBEdit3(), C.Senha);
        QTest::keyClicks(Form->EditConfirma(), C.Confirma);
        Form->btnSalvar()->click();
        EXPECT_TRUE(UltimosTextos("TFrmAvisoSistema").contains(C.Mensagem)) << C.Mensagem;
        // The query still inserting shows that the save was refused rather than half done.
        EXPECT_EQ(Form->QryCadastro()->Estado(), TEstadoConsulta::Inserindo);
        // Cancelling discards the pending insert so the next case starts from a fresh btnNovo. The
        // count stays at the single seeded user.
        Form->btnCancelar()->click();
        EXPECT_EQ(Contar("SELECT COUNT(*) FROM CAD_USUARIO"), 1);
    }
}

TEST_F(Usuarios, EditarMostraASenhaDecifradaESalvarMantemACifra)
{
    // The cipher is captured before editing; saving with an unchanged password must leave it byte
    // for byte the same.
    const QString Antes = Valor("SELECT SENHA FROM CAD_USUARIO WHERE CODIGO = 7");
    Editar("JOAO SILVA");
    EXPECT_EQ(Form->DBEdit1()->text(), "JOAO SILVA");
    EXPECT_EQ(Form->DBEdit2()->text(), "JOAO");
    // Both password fields show the decrypted text, so the match check passes without retyping.
    EXPECT_EQ(Form->DBEdit3()->text(), "SEGREDO");
    EXPECT_EQ(Form->EditConfirma()->text(), "SEGREDO");
    Form->rbAtivoNao()->setChecked(true);
    Form->btnSalvar()->click();
    EXPECT_EQ(Valor("SELECT SENHA FROM CAD_USUARIO WHERE CODIGO = 7"), Antes);
    EXPECT_EQ(Valor("SELECT ATIVO FROM CAD_USUARIO WHERE CODIGO = 7"), "NAO");
}

TEST_F(Usuarios, ArvoreAlternaDireitoTelaECategoria)
{
    // This row belongs to company 2. Direitos and the tree work on company 1, so form 10 still
    // shows as unchecked.
    Banco.Executar("INSERT INTO PERMISSAO_USUARIO (IDFORMULARIO, IDUSUARIO, IDEMPRESA, "
                   "PERMISSAO_VISUALIZAR, PERMISSAO_INCLUIR, PERMISSAO_EDITAR, PERMISSAO_EXCLUIR) "
                   "VALUES (10, 7, 2, 'SIM', 'SIM', 'SIM', 'SIM')");
    Editar("JOAO SILVA");
    QTreeWidget* Arvore = Form->TreeViewPermissoes();
    // Categorias em ordem alfabética e abertas; telas fechadas; sem linha, tudo desmarcado.
    ASSERT_EQ(Arvore->topLevelItemCount(), 2);
    EXPECT_EQ(Arvore->topLevelItem(0)->text(0), "📁 CADASTRO");
    EXPECT_EQ(Arvore->topLevelItem(1)->text(0), "📁 SISTEMA");
    EXPECT_TRUE(Arvore->topLevelItem(0)->isExpanded());
    EXPECT_EQ(No("Alfa", No("CADASTRO"))->text(0), "📋 Alfa");
    EXPECT_FALSE(No("Alfa", No("CADASTRO"))->isExpanded());
    EXPECT_EQ(Direito("CADASTRO", "Alfa", "Incluir")->text(0), "☐ Incluir");

    // O botão de expandir só abre a tela.
    Clicar(No("Alfa", No("CADASTRO")), true);
    EXPECT_TRUE(No("Alfa", No("CADASTRO"))->isExpanded());
    // Only expanding happened, so no notice or question was recorded.
    EXPECT_TRUE(Respostas.Registros().isEmpty());

    // Um direito de uma tela sem linha cria a linha com só ele concedido.
    Clicar(Direito("CADASTRO", "Alfa", "Incluir"));
    EXPECT_EQ(Direitos(10), "NAOSIMNAONAO");
    EXPECT_TRUE(
        UltimosTextos("TFrmAvisoSistema").contains("Permissão \"Incluir\" CONCEDIDA com sucesso!"));
    EXPECT_EQ(Direito("CADASTRO", "Alfa", "Incluir")->text(0), "☑ Incluir");
    // After a right is toggled, the current item is its screen node, not the right itself.
    EXPECT_EQ(Arvore->currentItem(), No("Alfa", No("CADASTRO")));
    // The second click flips the right back. The row stays, now with all four set to NAO, instead
    // of being deleted.
    Clicar(Direito("CADASTRO", "Alfa", "Incluir"));
    EXPECT_EQ(Direitos(10), "NAONAONAONAO");
    EXPECT_TRUE(
        UltimosTextos("TFrmAvisoSistema").contains("Permissão \"Incluir\" REMOVIDA com sucesso!"));

    // A tela: sem linha oferece conceder; com linha, remover. "Não" nada muda.
    Respostas.Clicar("Não");
    Clicar(No("Beta", No("CADASTRO")));
    EXPECT_TRUE(UltimosTextos("QMessageBox")
                    .contains("Deseja CONCEDER todas as permissões do formulário \"Beta\"?"));
    EXPECT_EQ(Direitos(11), "");
    Clicar(No("Beta", No("CADASTRO")));
    EXPECT_EQ(Respostas.Registros("QMessageBox").last().Titulo, "Confirmar Concessão");
    EXPECT_EQ(Direitos(11), "SIMSIMSIMSIM");
    // Once the row exists, a screen click asks for removal and deletes the whole row, so Direitos
    // returns "".
    Clicar(No("Beta", No("CADASTRO")));
    EXPECT_EQ(Respostas.Registros("QMessageBox").last().Titulo, "Confirmar Remoção");
    EXPECT_EQ(Direitos(11), "");

    // A categoria sem linhas concede tudo; com alguma, remove as da empresa atual.
    Clicar(No("SISTEMA"));
    EXPECT_TRUE(UltimosTextos("QMessageBox")
                    .contains("Deseja CONCEDER todas as permissões da categoria \"SISTEMA\"?"));
    EXPECT_EQ(Direitos(3), "SIMSIMSIMSIM");
    EXPECT_EQ(Direito("SISTEMA", "Gama", "Excluir")->text(0), "☑ Excluir");
    // CADASTRO has rows: the all-NAO row for form 10 left in company 1 and the company 2 row. So
    // it asks for mass removal. Only company 1 rows go; company 2 and the other category stay.
    Clicar(No("CADASTRO"));
    EXPECT_EQ(Respostas.Registros("QMessageBox").last().Titulo, "Confirmar Remoção em Massa");
    EXPECT_EQ(Direitos(10), "");
    EXPECT_EQ(Direitos(10, 2), "SIMSIMSIMSIM");
    EXPECT_EQ(Direitos(3), "SIMSIMSIMSIM");
}

TEST_F(Usuarios, BotoesDePermissaoEUsuarioNovo)
{
    Banco.Executar("INSERT INTO PERMISSAO_USUARIO (IDFORMULARIO, IDUSUARIO, IDEMPRESA, "
                   "PERMISSAO_VISUALIZAR, PERMISSAO_INCLUIR, PERMISSAO_EDITAR, PERMISSAO_EXCLUIR) "
                   "VALUES (10, 7, 2, 'SIM', 'SIM', 'SIM', 'SIM')");
    Dados.QryFormularios.Abrir();
    Editar("JOAO SILVA");
    // Grants all four rights on every form for company 1. QryPermissoes counts 3 rows, not 4, so
    // it covers only the current company.
    Form->BtnCadastraPermissoes()->click();
    EXPECT_EQ(Direitos(10), "SIMSIMSIMSIM");
    EXPECT_EQ(Direitos(11), "SIMSIMSIMSIM");
    EXPECT_EQ(Direitos(3), "SIMSIMSIMSIM");
    EXPECT_EQ(Form->QryPermissoes()->QuantidadeLinhas(), 3);

    // Bloquear vale em todas as empresas; a árvore fica toda desmarcada.
    Form->SpeedButton1()->click();
    // Four rows are blocked: three for company 1 plus the company 2 row, which shows that blocking
    // crosses companies.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM PERMISSAO_USUARIO WHERE IDUSUARIO = 7 AND "
                     "PERMISSAO_VISUALIZAR || PERMISSAO_INCLUIR || PERMISSAO_EDITAR || "
                     "PERMISSAO_EXCLUIR = 'NAONAONAONAO'"),
              4);
    // QTreeWidgetItemIterator walks every node at every depth, so no checked glyph survives
    // anywhere.
    for (QTreeWidgetItemIterator I(Form->TreeViewPermissoes()); *I; ++I)
        EXPECT_FALSE((*I)->text(0).startsWith("☑")) << (*I)->text(0).toStdString();
    // Sets everything back to SIM in both companies, as the checks on (11, 1) and (10, 2) show.
    Form->BtnLimpaTudo()->click();
    EXPECT_EQ(Direitos(11, 1), "SIMSIMSIMSIM");
    EXPECT_EQ(Direitos(10, 2), "SIMSIMSIMSIM");
    Form->btnCancelar()->click();

    // Um usuário novo ainda não tem código: a árvore pede que ele seja escolhido.
    Form->btnNovo()->click();
    // Expanding works without a saved user; only granting or removing is refused.
    Clicar(No("Alfa", No("CADASTRO")), true);
    Clicar(Direito("CADASTRO", "Alfa", "Editar"));
    EXPECT_TRUE(UltimosTextos("TFrmAvisoSistema").contains("Selecione um usuário primeiro!"));
    Clicar(No("SISTEMA"));
    EXPECT_TRUE(UltimosTextos("TFrmAvisoSistema").contains("Selecione um usuário primeiro!"));
    // No permission row was written for any user id other than 7.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM PERMISSAO_USUARIO WHERE IDUSUARIO <> 7"), 0);
}

} // namespace
