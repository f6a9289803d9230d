// Testes do login e da assinatura eletrônica sobre um banco embutido real.
#include "core/ObjetosGlobais.h"
#include "core/Processo.h"
#include "core/TCriptografia.h"
#include "core/TSistema.h"
#include "core/TUsuario.h"
#include "core/forms/TFrmAcesso.h"
#include "core/forms/TFrmAutenticarAcao.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "platform/ui/TRespostasDialogo.h"
#include "platform/util/TIniFile.h"
#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/TBancoTeste.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Runs one scalar query and returns its first column as an integer. The refusal test uses it to
// prove that no USUARIOLOG row was written and that no user was marked ONLINE.
int Contar(TConexao& Conexao, const QString& Sql)
{
    TConsulta Q(Conexao, Sql);
    Q.Abrir();
    return Q.Campo(0).AsInteger();
}

/// Duas empresas e três usuários (ativo, inativo e o de código 1), com o INI na empresa 2.
class Login : public ::testing::Test
{
protected:
    // Creates the test application once per suite, before any widget of these tests is built.
    static void SetUpTestSuite() { AplicacaoTeste(); }

    // The order matters. Companies and users are inserted and the INI is written to select company
    // 2 before CriarObjetosGlobais runs, so the global objects see this database and INI. The
    // termination interceptor collects exit codes in Terminos, so the test process does not end.
    void SetUp() override
    {
        Banco.Executar("INSERT INTO CONFIG_EMPRESAS (EMPRESA, RAZAO_SOCIAL, END_CIDADE) VALUES "
                       "(1, 'LOJA UM', 'CAMPINAS');"
                       "INSERT INTO CONFIG_EMPRESAS (EMPRESA, RAZAO_SOCIAL, END_CIDADE) VALUES "
                       "(2, 'LOJA DOIS', 'SANTOS')");
        // Each password is stored through TCriptografia::Criptografar, so the stored value is a
        // cipher and not the typed text. MARIA (8) is the inactive user, and ANA (9) carries the
        // cipher-case case. Code 1 is the row that the master login must land on.
        for (const auto& [Codigo, Usuario, Senha, Ativo] :
             {std::tuple{1, "ADMIN", "ADMIN123", "SIM"}, std::tuple{7, "JOAO", "SEGREDO", "SIM"},
              std::tuple{8, "MARIA", "SEGREDO", "NAO"}, std::tuple{9, "ANA", "SENHA", "SIM"}}) {
            // The :NOME parameter fills both NOME and USERNAME, so each login name equals the
            // display name.
            TConsulta Q(Banco.Conexao(), "INSERT INTO CAD_USUARIO (CODIGO, NOME, USERNAME, SENHA, "
                                         "ATIVO) VALUES (:CODIGO, :NOME, :NOME, :SENHA, :ATIVO)");
            Q.Param("CODIGO", Codigo);
            Q.Param("NOME", Usuario);
            Q.Param("SENHA", TCriptografia::Criptografar(Senha));
            Q.Param("ATIVO", Ativo);
            Q.Executar();
        }
        // The INI sits under Orvi/Binarios in the test database folder. The folder has to exist
        // before Salvar writes the file.
        QDir().mkpath(Banco.Pasta().Arquivo("Orvi/Binarios"));
        TIniFile Ini(Banco.Pasta().Arquivo("Orvi/Binarios/Orvi.ini"));
        Ini.GravarInteiro("PARAMETROS", "Empresa", 2);
        Ini.Salvar();
        CriarObjetosGlobais();
        DefinirInterceptadorTermino([this](int Codigo) { Terminos << Codigo; });
    }

    void TearDown() override
    {
        // The interceptor is cleared before the globals are released, so the lambda capturing this
        // fixture is not left installed after the test.
        DefinirInterceptadorTermino(nullptr);
        LiberarObjetosGlobais();
    }

    /// O login mostrado (fora da tela), com usuário e senha digitados.
    std::unique_ptr<TFrmAcesso> Abrir(const QString& Usuario = {}, const QString& Senha = {})
    {
        // keyClicks types character by character rather than setting the text, so the boxes'
        // uppercase conversion runs as it would for a user.
        auto Tela = std::make_unique<TFrmAcesso>(Banco.Conexao());
        Tela->setAttribute(Qt::WA_DontShowOnScreen);
        Tela->show();
        QTest::keyClicks(Tela->EditUsuario(), Usuario);
        QTest::keyClicks(Tela->EditSenha(), Senha);
        return Tela;
    }

    TBancoTeste Banco{true};
    // Records each dialog shown during a test (class, title, texts) and gives scripted answers.
    // Tests assert on Registros() to see which warning appeared.
    TRespostasDialogo Respostas;
    QList<int> Terminos;
};

TEST_F(Login, UsuarioDoCadastroComSenhaEmQualquerCaixaEEmpresaEscolhida)
{
    // A lowercase user and a mixed-case password are typed. While the form exists, the global
    // FrmAcesso points at it.
    auto Tela = Abrir("joao", "SeGrEdO");
    EXPECT_EQ(FrmAcesso, Tela.get());
    // A empresa do INI vem escolhida; o operador troca para a outra.
    EXPECT_EQ(Tela->cbxEmpresa()->currentText(), "(2) LOJA DOIS (SANTOS)");
    // findData(1) selects the entry whose item data is company code 1. After login,
    // FSistema->Empresa() must therefore be 1 and not the INI's 2.
    Tela->cbxEmpresa()->setCurrentIndex(Tela->cbxEmpresa()->findData(1));
    // As caixas passam o que se digita para maiúsculas.
    EXPECT_EQ(Tela->EditUsuario()->text(), "JOAO");
    EXPECT_EQ(Tela->EditSenha()->text(), "SEGREDO");

    // Return in the password box submits the form. On success the dialog is accepted and hidden,
    // FUsuario holds row 7 with the uppercased password, and no dialog was recorded.
    QTest::keyClick(Tela->EditSenha(), Qt::Key_Return);
    EXPECT_EQ(Tela->result(), QDialog::Accepted);
    EXPECT_FALSE(Tela->isVisible());
    EXPECT_EQ(FUsuario->ID(), 7);
    EXPECT_EQ(FUsuario->Nome(), "JOAO");
    EXPECT_EQ(FUsuario->Senha(), "SEGREDO");
    EXPECT_EQ(FSistema->Empresa(), 1);
    EXPECT_TRUE(Respostas.Registros().isEmpty());
    // Destroying the form sets the global FrmAcesso back to null.
    Tela.reset();
    EXPECT_EQ(FrmAcesso, nullptr);
}

TEST_F(Login, MarcadorPreencheOMestreQueEntraComoUsuarioUm)
{
    {
        // Without the marker file the user box starts empty. The braces destroy this form before
        // the marker is created.
        auto SemMarcador = Abrir();
        EXPECT_TRUE(SemMarcador->EditUsuario()->text().isEmpty());
    }
    // An empty file at ArquivoSenhaMaster() is enough for the next form to prefill the master
    // credentials.
    QFile Marcador(TFrmAcesso::ArquivoSenhaMaster());
    ASSERT_TRUE(Marcador.open(QIODevice::WriteOnly));
    Marcador.close();

    auto Tela = Abrir();
    EXPECT_EQ(Tela->EditUsuario()->text(), "MASTER");
    EXPECT_EQ(Tela->EditSenha()->text(), "PEXUN@7342");
    // Uma tentativa antes, com um usuário inativo, não empresta a linha dele ao mestre.
    Tela->EditUsuario()->setText("MARIA");
    Tela->EditSenha()->setText("SEGREDO");
    Tela->BtnLoguin()->click();
    ASSERT_TRUE(Tela->isVisible());
    // The master credentials are entered in lowercase and are still accepted. The company stays 2,
    // taken from the INI.
    Tela->EditUsuario()->setText("master");
    Tela->EditSenha()->setText("pexun@7342");
    Tela->BtnLoguin()->click();

    EXPECT_EQ(Tela->result(), QDialog::Accepted);
    EXPECT_EQ(FUsuario->ID(), 1);
    EXPECT_EQ(FUsuario->Nome(), "MASTER");
    EXPECT_EQ(FSistema->Empresa(), 2);
}

TEST_F(Login, RecusasAvisamDeixamOLoginAbertoENadaGravam)
{
    // Each case says whether the company combo is cleared, what is typed, and which dialog class,
    // message and title are expected. An empty Titulo skips the title check.
    struct
    {
        const char* Caso;
        bool SemEmpresa;
        const char* Usuario;
        const char* Senha;
        QString Classe;
        QString Mensagem;
        QString Titulo;
    } const Casos[] = {
        {"sem empresa",
         true,
         "JOAO",
         "SEGREDO",
         "TFrmAvisoSistema",
         "Informe a empresa que deseja trabalhar",
         {}},
        {"sem usuário",
         false,
         "",
         "SEGREDO",
         "TFrmAvisoSistema",
         "Você esqueceu de informar o seu NOME de Login",
         {}},
        {"sem senha",
         false,
         "JOAO",
         "",
         "TFrmAvisoSistema",
         "Você esqueceu de informar a sua SENHA Login",
         {}},
        {"usuário desconhecido", false, "fulano", "SEGREDO", "TFrmAvisoSistema",
         "Usuário \"FULANO\" não foi reconhecido pelo sistema.", "Acesso negado"},
        {"senha errada", false, "JOAO", "ERRADA", "TFrmAvisoSistema",
         "Usuário \"JOAO\" não foi reconhecido pelo sistema.", "Acesso negado"},
        // A cifra de "SEPHA" difere da de "SENHA" só na caixa de uma letra do Base64.
        {"senha que difere da certa só na caixa da cifra", false, "ANA", "SEPHA",
         "TFrmAvisoSistema", "Usuário \"ANA\" não foi reconhecido pelo sistema.", "Acesso negado"},
        {"usuário inativo", false, "MARIA", "SEGREDO", "TFrmAvisoSistema",
         "Você está cadastrado no sistema, porém seu acesso não está autorizado.\r\nPor favor, "
         "informe ao administrador do sistema.",
         "Prezado(a): MARIA"},
        {"senha curta",
         false,
         "JOAO",
         "ABC",
         "QMessageBox",
         "Senha deve ter pelo menos 4 caracteres.",
         {}},
    };
    // These asserts hold the premise of the "SEPHA" case. The two ciphers differ but compare equal
    // when case is ignored, so that case is refused only if stored ciphers are compared with case.
    ASSERT_NE(TCriptografia::Criptografar("SEPHA"), TCriptografia::Criptografar("SENHA"));
    ASSERT_EQ(TCriptografia::Criptografar("SEPHA").compare(TCriptografia::Criptografar("SENHA"),
                                                           Qt::CaseInsensitive),
              0);
    for (const auto& C : Casos) {
        SCOPED_TRACE(C.Caso);
        // Registros is cleared for each case, so each refusal must produce exactly one dialog of
        // its own.
        Respostas.Limpar();
        auto Tela = Abrir(C.Usuario, C.Senha);
        // Index -1 leaves no company selected.
        if (C.SemEmpresa)
            Tela->cbxEmpresa()->setCurrentIndex(-1);
        // Enter in the user box submits just as Return in the password box does.
        QTest::keyClick(Tela->EditUsuario(), Qt::Key_Enter);

        EXPECT_TRUE(Tela->isVisible());
        EXPECT_NE(Tela->result(), QDialog::Accepted);
        EXPECT_EQ(FUsuario->ID(), 0);
        // Exactly one dialog per refusal. Only "senha curta" expects a plain QMessageBox rather
        // than TFrmAvisoSistema.
        ASSERT_EQ(Respostas.Registros().size(), 1);
        const TRegistroDialogo& R = Respostas.Registros()[0];
        EXPECT_EQ(R.Classe, C.Classe);
        // O memo da mensagem mostra CR LF como uma quebra de linha.
        const QString Mensagem = QString(C.Mensagem).replace("\r\n", "\n");
        EXPECT_TRUE(R.Textos.contains(Mensagem)) << R.Textos.join(" | ").toStdString();
        if (!C.Titulo.isEmpty()) {
            EXPECT_TRUE(R.Textos.contains(C.Titulo)) << R.Textos.join(" | ").toStdString();
        }
    }
    // Across all cases, no refusal ended the process, logged an access, or flagged a user as
    // online.
    EXPECT_TRUE(Terminos.isEmpty());
    EXPECT_EQ(Contar(Banco.Conexao(), "SELECT COUNT(*) FROM USUARIOLOG"), 0);
    EXPECT_EQ(Contar(Banco.Conexao(), "SELECT COUNT(*) FROM CAD_USUARIO WHERE ONLINE = 'SIM'"), 0);
}

TEST_F(Login, CancelarTerminaOProcesso)
{
    // Escape, the exit button and the close button are each checked. Each must call the
    // termination hook exactly once with code 0 and must leave no user logged in.
    for (const char* Como : {"Esc", "BtnSair", "btn_fechar"}) {
        SCOPED_TRACE(Como);
        Terminos.clear();
        auto Tela = Abrir("JOAO", "SEGREDO");
        if (QByteArray(Como) == "Esc")
            QTest::keyClick(Tela->EditSenha(), Qt::Key_Escape);
        else if (QByteArray(Como) == "BtnSair")
            Tela->BtnSair()->click();
        else
            Tela->btn_fechar()->click();
        EXPECT_EQ(Terminos, QList<int>{0});
        // The form also keeps the pending exit code, 0, in TerminoPendente.
        EXPECT_EQ(Tela->TerminoPendente(), std::optional<int>(0));
        EXPECT_FALSE(Tela->isVisible());
        EXPECT_EQ(FUsuario->ID(), 0);
    }
}

TEST_F(Login, AssinaturaEletronicaConfereASenhaDoLogin)
{
    // The signature dialog takes its user name from FUsuario and checks the typed password against
    // FUsuario's password. Later, a lowercase "segredo" is accepted against "SEGREDO".
    FUsuario->SetNome("Joao");
    FUsuario->SetSenha("SEGREDO");
    TFrmAutenticarAcao Dialogo;
    Dialogo.setAttribute(Qt::WA_DontShowOnScreen);
    EXPECT_EQ(Dialogo.windowTitle(), "Assinatura eletrônica");
    EXPECT_EQ(Dialogo.EditUsuario()->text(), "Joao");
    Dialogo.show();

    // A wrong password keeps the dialog open and records one dialog whose texts include "Senha
    // incorreta" and "ATENÇÃO".
    QTest::keyClicks(Dialogo.EditSenha(), "outra");
    QTest::keyClick(Dialogo.EditSenha(), Qt::Key_Return);
    EXPECT_TRUE(Dialogo.isVisible());
    ASSERT_EQ(Respostas.Registros().size(), 1);
    EXPECT_TRUE(Respostas.Registros()[0].Textos.contains("Senha incorreta"));
    EXPECT_TRUE(Respostas.Registros()[0].Textos.contains("ATENÇÃO"));

    Dialogo.EditSenha()->setText("segredo");
    QTest::keyClick(Dialogo.EditSenha(), Qt::Key_Return);
    EXPECT_FALSE(Dialogo.isVisible());
    EXPECT_EQ(Dialogo.result(), QDialog::Accepted);

    // The static Autenticar() opens its own dialog. The scripted Escape cancels it, so
    // Autenticar() returns false.
    Respostas.Teclar({Qt::Key_Escape});
    EXPECT_FALSE(TFrmAutenticarAcao::Autenticar());
}

} // namespace
