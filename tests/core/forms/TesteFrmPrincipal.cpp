// Testes da partida do programa e da janela principal sobre um banco embutido real: primeira
// partida, atualização do esquema, empresa, login, abas, menus, fim do processo.
#include "core/ObjetosGlobais.h"
#include "core/Processo.h"
#include "core/TBaseDados.h"
#include "core/TCriptografia.h"
#include "core/TFrmAtualizaBanco.h"
#include "core/TLogError.h"
#include "core/TParametros.h"
#include "core/TSistema.h"
#include "core/TUsuario.h"
#include "core/forms/RegistroFormularios.h"
#include "core/forms/TFrmAcesso.h"
#include "core/forms/TFrmPrincipal.h"
#include "core/forms/TFrmStatus.h"
#include "core/forms/TFrmSplash.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "platform/ui/JanelaPrincipal.h"
#include "platform/ui/TEventoFecharAba.h"
#include "platform/ui/TRespostasDialogo.h"
#include "platform/util/Caminhos.h"
#include "platform/util/TIniFile.h"
#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/TBancoTeste.h"
#include "tests/support/TServidorFirebirdTeste.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

/// Tela de teste para as abas; pode recusar fechar.
class TTelaAbaA : public QWidget
{
    Q_OBJECT
public:
    explicit TTelaAbaA(QWidget* Dono = nullptr) : QWidget(Dono)
    {
        setWindowTitle("Tela A");
        // The attribute deletes the widget once a close is accepted, through a deferred delete.
        // The last test flushes DeferredDelete events before it checks that the closed floating
        // screen is gone.
        setAttribute(Qt::WA_DeleteOnClose);
    }
    /// A classe cujas telas recusam fechar.
    inline static QString RecusarFechar;

protected:
    void closeEvent(QCloseEvent* Evento) override
    {
        // metaObject() gives the most-derived class, so RecusarFechar set to "TTelaAbaB" makes
        // only B screens refuse to close while A screens still close. SetUp clears it before each
        // test, so screens accept by default.
        Evento->setAccepted(RecusarFechar != metaObject()->className());
    }
};

// A second screen class that keeps the refusal rule, so the tests can tell the one-tab-per-class
// rule apart from a plain tab count.
class TTelaAbaB : public TTelaAbaA
{
    Q_OBJECT
public:
    explicit TTelaAbaB(QWidget* Dono = nullptr) : TTelaAbaA(Dono) { setWindowTitle("Tela B"); }
};

/// Tela modal que não é diálogo: a janela principal a hospeda num diálogo.
class TTelaModalSimples : public QWidget
{
    Q_OBJECT
public:
    explicit TTelaModalSimples(QWidget* Dono = nullptr) : QWidget(Dono)
    {
        setWindowTitle("Modal Simples");
        // Vivas counts live instances. The modal test expects 0 after the modal call returns,
        // which shows that the hosting dialog also destroyed the screen.
        Vivas++;
    }
    ~TTelaModalSimples() override { Vivas--; }
    inline static int Vivas = 0;
};

/// O painel da primeira aba.
class TPainelTeste : public QWidget
{
    Q_OBJECT
public:
    explicit TPainelTeste(QWidget* Dono = nullptr) : QWidget(Dono) { setWindowTitle("Painel"); }
};

/// O cadastro de empresa aberto na partida: "btnGravar" grava a empresa 1, Esc cancela.
class TCadEmpresaTeste : public QDialog
{
    Q_OBJECT
public:
    explicit TCadEmpresaTeste(QWidget* Dono = nullptr) : QDialog(Dono)
    {
        auto* Gravar = new QPushButton("Gravar", this);
        Gravar->setObjectName("btnGravar");
        (new QVBoxLayout(this))->addWidget(Gravar);
        // Uses the global BaseDados connection, which the startup must already have opened when it
        // shows this dialog. The insert of company 1 followed by accept() is what lets the startup
        // carry on past the missing-company check.
        connect(Gravar, &QPushButton::clicked, this, [this] {
            TConsulta Q(BaseDados->DBConexao, "INSERT INTO CONFIG_EMPRESAS (EMPRESA, "
                                              "RAZAO_SOCIAL) VALUES (1, 'EMPRESA NOVA')");
            Q.Executar();
            accept();
        });
    }
};

/// O ponto de venda: diálogo vazio.
class TPDVTeste : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
};

QString Valor(TConexao& Conexao, const QString& Sql)
{
    TConsulta Q(Conexao, Sql);
    Q.Abrir();
    // Reads only the first column of the first row as text and returns a null QString when there
    // is no row. The tests compare the result with short strings such as "017" or "SIM".
    return Q.Vazia() ? QString() : Q.Campo(0).AsString();
}

/// Os textos de cada diálogo mostrado, menos o login.
QStringList Textos(const TRespostasDialogo& Respostas)
{
    QStringList Todos;
    // Skips the login form and every non-modal record, such as the status window. What remains is
    // the warnings and questions, each record's texts joined with " | " so that one string can be
    // matched with startsWith or contains.
    for (const TRegistroDialogo& R : Respostas.Registros())
        if (R.Classe != "TFrmAcesso" && R.Modal)
            Todos << R.Textos.join(" | ");
    return Todos;
}

/// Os diálogos modais mostrados (sem a janela de status do progresso).
QList<TRegistroDialogo> Modais(const TRespostasDialogo& Respostas)
{
    QList<TRegistroDialogo> Lista;
    // Unlike Textos, this keeps the login record and the full record, so a test can check a
    // dialog's class and buttons as well as its texts.
    for (const TRegistroDialogo& R : Respostas.Registros())
        if (R.Modal)
            Lista << R;
    return Lista;
}

/// Enquanto existe, o operador digita usuário e senha no login quando ele aparece.
class TDigitarLogin : public QObject
{
public:
    TDigitarLogin(const QString& Usuario, const QString& Senha) : FNome(Usuario), FSenha(Senha)
    {
        // The filter is installed on the whole application, so it sees the login form's Show event
        // wherever the form is created. The destructor removes it, which is why the tests wrap
        // this object and Partir in a short block.
        qApp->installEventFilter(this);
    }
    ~TDigitarLogin() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override
    {
        // Only a Show event on a TFrmAcesso triggers typing, so every other dialog in the same run
        // is left untouched.
        if (auto* Login = qobject_cast<TFrmAcesso*>(Objeto);
            Login && Evento->type() == QEvent::Show) {
            QTest::keyClicks(Login->EditUsuario(), FNome);
            QTest::keyClicks(Login->EditSenha(), FSenha);
        }
        // Returning false lets the Show event continue to the login form, which then runs with the
        // fields already filled.
        return false;
    }

private:
    QString FNome, FSenha;
};

/// O banco no nível do programa, feito uma vez por processo a partir do esquema base.
QString BancoAtualizado()
{
    // Function-local statics keep the folder and the path for the whole test process. The
    // expensive schema update therefore runs on the first call only, and later calls return the
    // cached copy.
    static QTemporaryDir Pasta;
    static QString Arquivo;
    if (Arquivo.isEmpty()) {
        // A fresh base-schema database. Its update form runs on the connection, which brings the
        // database to the level that later tests read back as "017".
        TBancoTeste Base(true);
        TFrmAtualizaBanco Atualizacao(Base.Conexao());
        // The connection is closed before the file is copied, so the copy is taken from a closed
        // database.
        Base.Conexao().Desconectar();
        Arquivo = Pasta.filePath("atualizado.fdb");
        // The copy lives in the temporary folder, which outlives every test. BancoPronto copies
        // from it again for each test that needs an updated database.
        QFile::copy(Base.Arquivo(), Arquivo);
    }
    return Arquivo;
}

/// Mantém a pasta do arquivo de log da aplicação, que o processo fixa na primeira gravação (a do
/// drive do primeiro teste), e a apaga depois se foi criada aqui.
class TPastaLog
{
public:
    // Walks up from the log folder to the highest ancestor that does not exist yet. For example,
    // if the log path is R/a/b/Log and only R exists, FCriada ends as R/a. If the folder already
    // exists, FCriada stays empty and the destructor deletes nothing.
    TPastaLog()
    {
        QString Pasta = QFileInfo(ObterLogErrorApp().ArquivoLog()).path();
        for (QString P = Pasta; !P.isEmpty() && !QFileInfo::exists(P); P = QFileInfo(P).path())
            FCriada = P;
        // Both the application log folder and the general log folder are created up front, so the
        // first log write of any test finds its folder.
        QDir().mkpath(Pasta);
        QDir().mkpath(QFileInfo(ObterLogError().ArquivoLog()).path());
    }
    ~TPastaLog()
    {
        // Removes only what this constructor found missing, so a log folder that existed before
        // the test is kept.
        if (!FCriada.isEmpty())
            QDir(FCriada).removeRecursively();
    }

private:
    QString FCriada;
};

/// Um drive novo com o banco, a pasta do programa, o marcador do login mestre e a empresa 1.
class Partida : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The application object must exist before any widget is created or any form creator is
        // registered.
        AplicacaoTeste();
        RegistrarCriadorFormulario("TTelaAbaA", [](QWidget* D) { return new TTelaAbaA(D); });
        RegistrarCriadorFormulario("TTelaAbaB", [](QWidget* D) { return new TTelaAbaB(D); });
        RegistrarCriadorFormulario("TTelaModalSimples",
                                   [](QWidget* D) { return new TTelaModalSimples(D); });
        // The dashboard name maps to a panel titled "Painel", which is why the chart hook records
        // "grafico Painel". Forms such as the client or company screens are left unregistered, so
        // opening them produces the error messages the later tests expect.
        RegistrarCriadorFormulario("TFrmDashboard", [](QWidget* D) { return new TPainelTeste(D); });
        RegistrarCriadorFormulario("TFrmCadEmpresa",
                                   [](QWidget* D) { return new TCadEmpresaTeste(D); });
        RegistrarCriadorFormulario("TFrmPDV", [](QWidget* D) { return new TPDVTeste(D); });
    }

    void SetUp() override
    {
        TTelaAbaA::RecusarFechar.clear();
        // The INI file lives in this folder, and GravarIni and the startup both need the folder to
        // exist.
        QDir().mkpath(CaminhoOrvi("Binarios"));
        // An empty marker file selects the master login that is confirmed with Enter. CadastrarAna
        // and some tests delete it to force a typed user and password.
        QFile(TFrmAcesso::ArquivoSenhaMaster()).open(QIODevice::WriteOnly);
        // Each exit code is recorded in Terminos instead of ending the test process. The tests
        // that expect termination also expect the call itself to throw EProcessoTerminado.
        DefinirInterceptadorTermino([this](int Codigo) { Terminos << Codigo; });
        TLigacoesPrincipal L;
        L.CriarDataModules = [this](QObject* Dono) { DonoModulos = Dono; };
        L.SetCertificados = [this] {
            // FParametros is read when the hook runs, so the company name in the event shows that
            // the company parameters were loaded before the certificates were set.
            Eventos << "certificados da empresa " + FParametros->Empresa.Nome;
        };
        L.AtualizarGrafico = [this](QWidget* Painel) {
            Eventos << "grafico " + Painel->windowTitle();
        };
        L.NovaEmpresa = [this](QWidget* Cadastro) {
            Eventos << "nova empresa " + QString(Cadastro->metaObject()->className());
        };
        L.VerificarAtualizacao = [this] { Eventos << "atualizacao"; };
        // Every hook only appends to Eventos, so the tests can assert which steps ran, in what
        // order and how many times.
        TFrmPrincipal::DefinirLigacoes(L);
    }

    void TearDown() override
    {
        // The window is destroyed before the global objects are freed and before the hooks are
        // cleared. The hooks' lambdas capture this fixture, so clearing them keeps later tests
        // from calling into a destroyed object.
        Janela.reset();
        DefinirInterceptadorTermino(nullptr);
        TFrmPrincipal::DefinirLigacoes({});
        TUsuario::DefinirFormularioAtivo({});
        LiberarObjetosGlobais();
    }

    /// Troca o arquivo do banco pelo já atualizado e cadastra a empresa 1.
    void BancoPronto(bool ComEmpresa = true)
    {
        // The database must be disconnected before its file is replaced.
        Banco.Conexao().Desconectar();
        // QFile::copy does not overwrite an existing file, so the old file is removed first.
        QFile::remove(Banco.Arquivo());
        QFile::copy(BancoAtualizado(), Banco.Arquivo());
        // Gives the owner read and write permission on the copy so the database can write to it.
        QFile::setPermissions(Banco.Arquivo(), QFile::ReadOwner | QFile::WriteOwner);
        Banco.Conexao().Conectar();
        // Without a company, the startup takes the new-company path that the SemEmpresa tests
        // exercise.
        if (ComEmpresa)
            Banco.Executar("INSERT INTO CONFIG_EMPRESAS (EMPRESA, RAZAO_SOCIAL, END_CIDADE) "
                           "VALUES (1, 'LOJA TESTE', 'CAMPINAS')");
    }

    using TChaves = QList<QPair<QString, QString>>;
    void GravarIni(const TChaves& Chaves)
    {
        TIniFile Ini(CaminhoOrvi("Binarios/Orvi.ini"));
        // Every key goes under the PARAMETROS section. Keys already in the file that are not
        // listed are left as they are.
        for (const auto& [Chave, Texto] : Chaves)
            Ini.GravarTexto("PARAMETROS", Chave, Texto);
        // Nothing reaches the disk until Salvar, and the startup reads the file from disk.
        Ini.Salvar();
    }

    /// A única tela da classe dada que está solta numa janela própria.
    template <typename T> static T* Solta()
    {
        // Returns the first top-level widget of class T. After a detach, the screen is its own
        // window, so it appears in this list.
        for (QWidget* W : QApplication::topLevelWidgets())
            if (auto* Tela = qobject_cast<T*>(W))
                return Tela;
        return nullptr;
    }

    void Criar()
    {
        Janela = std::make_unique<TFrmPrincipal>();
        // FormCreate is the first startup stage: connection, schema update, company and INI. The
        // tests that expect those failures therefore expect the throw from Criar.
        Janela->FormCreate();
    }

    /// As duas etapas da partida, com o login mestre confirmado por Enter.
    void Partir()
    {
        Criar();
        // FormShow is the second stage: login, folders and tabs. The login, folder and tab
        // failures throw from here.
        Janela->FormShow();
    }

    /// A usuária 5, "ANA", senha "SENHA1"; sem o marcador do login mestre.
    void CadastrarAna()
    {
        TConsulta Q(Banco.Conexao(), "INSERT INTO CAD_USUARIO (CODIGO, NOME, USERNAME, SENHA) "
                                     "VALUES (5, 'ANA', 'ANA', :SENHA)");
        // The password is stored encrypted, in the same form the login compares against.
        Q.Param("SENHA", TCriptografia::Criptografar("SENHA1"));
        Q.Executar();
        // Without the marker the login asks for a user, so TDigitarLogin has to supply one.
        QFile::remove(TFrmAcesso::ArquivoSenhaMaster());
    }

    QString Nivel() { return Valor(Banco.Conexao(), "SELECT VERSAO_BANCO FROM CONFIG_VERSAO"); }

    // Built from the base schema, so before any startup the version level reads "001".
    TBancoTeste Banco{true};
    TPastaLog PastaLog;
    TRespostasDialogo Respostas;
    // Declared after the database and the log folder, so it is destroyed before them if TearDown
    // did not already reset it.
    std::unique_ptr<TFrmPrincipal> Janela;
    QList<int> Terminos;
    QStringList Eventos;
    QObject* DonoModulos = nullptr;
};

TEST_F(Partida, PrimeiraPartidaAtualizaOBancoEscreveOIniEEntra)
{
    // Checks the starting level, so that the later "017" shows the startup ran the updates.
    ASSERT_EQ(Nivel(), "001");
    Banco.Executar("INSERT INTO CONFIG_EMPRESAS (EMPRESA, RAZAO_SOCIAL, END_CIDADE) VALUES "
                   "(1, 'LOJA TESTE', 'CAMPINAS')");
    ASSERT_FALSE(QFile::exists(CaminhoOrvi("Binarios/Orvi.ini")));
    FrmSplash = new TFrmSplash;
    // The status text is trimmed and wrapped in brackets: "  iniciando... " becomes
    // "[iniciando...]".
    MostrarStatusSplash("  iniciando... ");
    EXPECT_EQ(FrmSplash->LblBarraTitulo()->text(), "[iniciando...]");
    Partir();
    // The splash is freed before the login, which leaves the global pointer null.
    EXPECT_EQ(FrmSplash, nullptr); // fechada e liberada antes do login
    // Called again with no splash to show; the test only needs the call to return.
    MostrarStatusSplash("depois");

    EXPECT_TRUE(Terminos.isEmpty());
    // Só o login mestre, confirmado com Enter.
    EXPECT_EQ(Respostas.Registros("TFrmAcesso").size(), 1);
    // With the master marker present, no warning appears at all; only the login is shown.
    EXPECT_TRUE(Textos(Respostas).isEmpty()) << Textos(Respostas).join("\n").toStdString();
    EXPECT_EQ(Nivel(), "017");
    // A janela de status mostrou cada versão e fechou.
    QStringList Status;
    // Status windows are non-modal, so Textos would skip them; they are gathered here by their
    // heading instead.
    for (const TRegistroDialogo& R : Respostas.Registros())
        if (!R.Modal && R.Textos.contains("Atualizando Banco de Dados..."))
            Status << R.Textos.join(" | ");
    ASSERT_EQ(Status.size(), 15) << Status.join("\n").toStdString();
    EXPECT_EQ(Status.last(), "Atualizando Banco de Dados... | Versão 17: AJUSTE DA QUANTIDADE ZERO "
                             "NO BALANÇO DE ESTOQUE");
    // The status window is closed and its global pointer cleared once the updates finish.
    EXPECT_EQ(FrmStatus, nullptr);
    // O INI padrão aponta para o banco embutido, sem servidor.
    const TIniFile Ini(CaminhoOrvi("Binarios/Orvi.ini"));
    // The default "x" shows that the Server key exists and is empty, which points to the embedded
    // database.
    EXPECT_EQ(Ini.LerTexto("PARAMETROS", "Server", "x"), "");
    EXPECT_EQ(Ini.LerTexto("PARAMETROS", "Database", ""), CaminhoOrvi("DB/Orvi.fdb"));
    EXPECT_EQ(Ini.LerInteiro("PARAMETROS", "EMPRESA", 0), 1);

    ASSERT_NE(BaseDados, nullptr);
    // FConexao is the address of the connection inside BaseDados, not a separate connection.
    EXPECT_EQ(FConexao, &BaseDados->DBConexao);
    // The data-module hook receives the main window as the owner of the modules.
    EXPECT_EQ(DonoModulos, Janela.get());
    EXPECT_EQ(FUsuario->ID(), 1);
    EXPECT_EQ(FUsuario->Nome(), "Master");
    EXPECT_EQ(FSistema->Empresa(), 1);
    EXPECT_FALSE(FSistema->ExeName().isEmpty());
    // Os parâmetros da empresa chegam antes do certificado.
    EXPECT_EQ(Eventos, QStringList{"certificados da empresa LOJA TESTE"});
    EXPECT_EQ(Janela->LblUsuario()->text(), "Usuario: Master");
    EXPECT_EQ(Janela->LblEmpresa()->text(), "  Empresa: 1 - LOJA TESTE");
    // One terminal row is registered under this computer's name.
    EXPECT_EQ(Valor(Banco.Conexao(), "SELECT COUNT(*) FROM CONFIG_TERMINAIS WHERE NOME = '" +
                                         TBaseDados::Getcomputer() + "'"),
              "1");
    // The successful login writes exactly one log row with the action, module and form.
    EXPECT_EQ(Valor(Banco.Conexao(),
                    "SELECT ACAO || ' / ' || MODULO || ' / ' || FORMULARIO FROM USUARIOLOG"),
              "acessou sistema Bem vindo(a) ao Orvi / Sistema / Bem vindo(a) ao Orvi");
    // Each of these folders is created during FormShow when it is missing.
    for (const char* Pasta : {"NFE/GERADAS", "NFCe/GERADAS", "ZIPADOS", "ENTRADA", "Log"})
        EXPECT_TRUE(QFileInfo(CaminhoOrvi(Pasta)).isDir()) << Pasta;

    // O painel é a primeira aba e a ativa; a verificação de atualização fica para o Timer2.
    EXPECT_EQ(Janela->PageControl()->count(), 1);
    EXPECT_EQ(Janela->PageControl()->currentWidget(), Janela->TabDashboard());
    EXPECT_EQ(Janela->PageControl()->tabText(0), "Dashboard");
    // Timer2 starts with a one-second interval and runs the update check once. After the check it
    // is no longer active, so the event is seen exactly once.
    ASSERT_TRUE(Janela->Timer2()->isActive());
    EXPECT_EQ(Janela->Timer2()->interval(), 1000);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Eventos.contains("atualizacao"); }, 3000));
    EXPECT_FALSE(Janela->Timer2()->isActive());
    EXPECT_EQ(Eventos.count("atualizacao"), 1);
}

TEST_F(Partida, SegundaPartidaNaoRodaAtualizacoes)
{
    BancoPronto();
    // The update scripts would rewrite this row, so the marker surviving the second startup shows
    // that no update ran.
    Banco.Executar("UPDATE CONFIG_VERSAO SET OBSERVACOES = 'MARCA'");
    Partir();
    EXPECT_TRUE(Terminos.isEmpty());
    EXPECT_EQ(Nivel(), "017");
    EXPECT_EQ(Valor(Banco.Conexao(), "SELECT OBSERVACOES FROM CONFIG_VERSAO"), "MARCA");
}

TEST_F(Partida, Timer2RodaAVerificacaoDeAtualizacaoDoPrograma)
{
    // Sem ligação própria, o Timer2 roda a verificação real: o endereço do INI não responde.
    TFrmPrincipal::DefinirLigacoes({});
    BancoPronto();
    Criar();
    // Written between the two stages, and aimed at a local port where nothing listens, so the real
    // update check fails and shows its connection warning.
    GravarIni({{"URLAtualizacao", "http://127.0.0.1:1/versao.txt"}});
    Janela->FormShow();
    const QString Aviso = "Erro ao verificar atualizações. Verifique sua conexão.";
    // The real check can take a while to fail, hence the longer 10-second wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Textos(Respostas).filter(Aviso).isEmpty(); }, 10000));
    EXPECT_FALSE(Janela->Timer2()->isActive());
    EXPECT_TRUE(Terminos.isEmpty());
}

TEST_F(Partida, SemEnderecoDeAtualizacaoAPartidaNaoAvisaNada)
{
    TFrmPrincipal::DefinirLigacoes({});
    BancoPronto();
    Criar();
    GravarIni({{"URLAtualizacao", ""}});
    Janela->FormShow();
    // With an empty address the timer still stops, but no message mentions updates.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Janela->Timer2()->isActive(); }, 10000));
    EXPECT_TRUE(Textos(Respostas).filter("atualizações").isEmpty());
}

TEST_F(Partida, ScriptQuebradoParaAPartidaENaoMudaONivel)
{
    // Nível 16 sem a tabela que a versão 17 altera: o script da 17 falha.
    Banco.Executar("UPDATE CONFIG_VERSAO SET VERSAO_BANCO = '016'");
    // A company is inserted so that the only failure is the broken version-17 script.
    Banco.Executar("INSERT INTO CONFIG_EMPRESAS (EMPRESA) VALUES (1)");
    // The failed script throws from Criar, and the level stays at "016".
    EXPECT_THROW(Criar(), EProcessoTerminado);

    EXPECT_EQ(Terminos, QList<int>{0});
    EXPECT_EQ(Nivel(), "016");
    EXPECT_EQ(FrmStatus, nullptr);
    const auto R = Modais(Respostas);
    // Four modal dialogs appear in order: the update error, a second one containing "ERRO", the
    // startup error that repeats the update message, and the final confirmation with a single
    // button.
    ASSERT_EQ(R.size(), 4) << Textos(Respostas).join("\n").toStdString();
    EXPECT_TRUE(R[0].Textos.contains("Erro na atualização"));
    EXPECT_TRUE(R[0].Textos.filter("Erro na atualização para versão 17: ").size() == 1);
    EXPECT_TRUE(R[1].Textos.contains("ERRO"));
    EXPECT_TRUE(R[2].Textos.join("").startsWith(
        "Erro na inicialização do sistema: Erro na atualização para versão 17: "));
    EXPECT_EQ(R[3].Classe, "TFrmMsgConfirmacao");
    EXPECT_TRUE(R[3].Textos.contains("Falha na Inicialização"));
    EXPECT_TRUE(R[3].Textos.contains("O sistema sera finalizado!"));
    EXPECT_EQ(R[3].Botoes, QStringList{"Confirmar"});
}

TEST_F(Partida, SemEmpresaAbreOCadastroECancelarTermina)
{
    BancoPronto(false);
    // Esc answers the company registration dialog without saving, which leads to the exit notice.
    Respostas.Teclar({Qt::Key_Escape});
    EXPECT_THROW(Criar(), EProcessoTerminado);

    EXPECT_EQ(Terminos, QList<int>{0});
    EXPECT_EQ(Eventos, QStringList{"nova empresa TCadEmpresaTeste"});
    const auto& R = Respostas.Registros();
    // Exactly two dialogs appear: the registration screen and the notice that the system will
    // close.
    ASSERT_EQ(R.size(), 2) << Textos(Respostas).join("\n").toStdString();
    EXPECT_EQ(R[0].Classe, "TCadEmpresaTeste");
    EXPECT_TRUE(R[1].Textos.contains("Não existe empresa cadastrada, sistema será finalizado!"));
    EXPECT_TRUE(R[1].Textos.contains("Cadastro de Empresa"));
}

TEST_F(Partida, SemEmpresaOCadastroGravadoSegueAPartida)
{
    BancoPronto(false);
    // The click saves company 1 through TCadEmpresaTeste, so the startup continues to the
    // dashboard.
    Respostas.Clicar("btnGravar");
    Criar();
    EXPECT_TRUE(Terminos.isEmpty());
    EXPECT_EQ(Valor(Banco.Conexao(), "SELECT RAZAO_SOCIAL FROM CONFIG_EMPRESAS"), "EMPRESA NOVA");
    EXPECT_NE(Janela->Dashboard(), nullptr);
}

TEST_F(Partida, BancoAusenteOuRecusadoAvisaETermina)
{
    // Port 1 is used because nothing listens there, so the connection is refused.
    const QString PortaFechada = "1"; // nada escuta ali: a conexão é recusada
    // Each case sets up one way for the connection to fail, plus the start of the first warning it
    // must show.
    struct
    {
        const char* Caso;
        bool ApagarBanco;
        TChaves Ini;
        QString Inicio;
    } const Casos[] = {
        {"arquivo ausente", true, {}, "Pasta (ou arquivo) não existe\r\n\""},
        {"caminho do INI ausente",
         false,
         {{"Database", CaminhoOrvi("DB/outro.fdb")}, {"Server", ""}},
         "[Fechando sistema]\r\nErro ao conectar ao Firebird  5.0 (32 bits).\r\nDetalhes: "},
        {"servidor recusa",
         false,
         {{"Server", "127.0.0.1"}, {"porta", PortaFechada}},
         "[Fechando sistema]\r\nErro ao conectar ao Firebird  5.0 (32 bits).\r\nDetalhes: "},
    };
    BancoPronto();
    // Disconnecting the test's own connection leaves only the startup's connection attempts, and
    // lets the file be renamed.
    Banco.Conexao().Desconectar();
    for (const auto& C : Casos) {
        SCOPED_TRACE(C.Caso);
        // Each case starts from a clean slate: no window, no globals, no recorded dialogs or
        // exits, no INI and no master marker.
        Janela.reset();
        LiberarObjetosGlobais();
        Respostas.Limpar();
        Terminos.clear();
        QFile::remove(CaminhoOrvi("Binarios/Orvi.ini"));
        QFile::remove(TFrmAcesso::ArquivoSenhaMaster());
        if (C.ApagarBanco)
            QFile::rename(Banco.Arquivo(), Banco.Arquivo() + ".guardado");
        if (!C.Ini.isEmpty())
            GravarIni(C.Ini);
        EXPECT_THROW(Criar(), EProcessoTerminado);
        if (C.ApagarBanco)
            QFile::rename(Banco.Arquivo() + ".guardado", Banco.Arquivo());

        EXPECT_EQ(Terminos, QList<int>{0});
        const QStringList T = Textos(Respostas);
        ASSERT_GE(T.size(), 2) << T.join("\n").toStdString();
        EXPECT_TRUE(T[0].contains(QString(C.Inicio))) << T[0].toStdString();
        EXPECT_TRUE(T.last().contains("Falha na Inicialização"));
        // The missing-file case is reported as a folder or file error rather than a connection
        // error, so only the other two cases set ErroConectaDB.
        EXPECT_EQ(Janela->ErroConectaDB(), !C.ApagarBanco);
    }
    Banco.Conexao().Conectar();
    // No log rows and an unchanged level show that no case reached the login or ran an update.
    EXPECT_EQ(Valor(Banco.Conexao(), "SELECT COUNT(*) FROM USUARIOLOG"), "0");
    EXPECT_EQ(Nivel(), "017");
}

TEST_F(Partida, PastaDoSistemaAusentePerguntaETermina)
{
    BancoPronto();
    Banco.Conexao().Desconectar();
    QDir().rename(CaminhoOrvi("DB"), CaminhoOrvi("DB.guardado"));
    // Cancel answers "no" to "Deseja sair do sistema?", and the startup still ends after the
    // failure notice.
    Respostas.Clicar("btn_Cancela"); // "Deseja sair do sistema?" respondido com não
    EXPECT_THROW(Criar(), EProcessoTerminado);
    EXPECT_EQ(Terminos, QList<int>{0});
    const QStringList T = Textos(Respostas);
    ASSERT_EQ(T.size(), 4) << T.join("\n").toStdString();
    EXPECT_TRUE(T[0].startsWith("Pasta (ou arquivo) não existe\r\n\"" + CaminhoOrvi("DB/") + "\""));
    EXPECT_TRUE(T[1].contains("Motivo: Diretório do sistema não existe."));
    EXPECT_TRUE(T[2].contains("Deseja sair do sistema?"));
    EXPECT_TRUE(T[3].contains("Falha na Inicialização"));
    // DirPrincipal reports false because the DB folder was renamed away.
    EXPECT_FALSE(Janela->DirPrincipal());
}

TEST_F(Partida, PastaCriticaOuOpcionalQueNaoPodeSerCriada)
{
    BancoPronto();
    // Um arquivo no lugar da pasta impede criá-la.
    QFile(CaminhoOrvi("ZIPADOS")).open(QIODevice::WriteOnly);
    Partir();
    EXPECT_TRUE(Terminos.isEmpty());
    QStringList T = Textos(Respostas);
    // ZIPADOS is optional, so a single warning is shown and the startup continues.
    ASSERT_EQ(T.size(), 1);
    EXPECT_TRUE(T[0].startsWith("Aviso: Algumas pastas opcionais não puderam ser criadas:\r\n" +
                                CaminhoOrvi("ZIPADOS") + "\r\n\r\nO sistema funcionará"));

    Janela.reset();
    LiberarObjetosGlobais();
    Respostas.Limpar();
    QDir(CaminhoOrvi("NFE/GERADAS")).removeRecursively();
    // NFE/GERADAS is essential, so the same obstacle ends the startup during FormShow.
    QFile(CaminhoOrvi("NFE/GERADAS")).open(QIODevice::WriteOnly);
    Criar();
    EXPECT_THROW(Janela->FormShow(), EProcessoTerminado);
    EXPECT_EQ(Terminos, QList<int>{0});
    T = Textos(Respostas);
    ASSERT_EQ(T.size(), 2) << T.join("\n").toStdString();
    EXPECT_EQ(T[0], "Erro crítico: Pasta essencial não pôde ser criada:\r\n" +
                        CaminhoOrvi("NFE/GERADAS") + "\r\n\r\nO sistema será finalizado.");
    EXPECT_TRUE(T[1].contains("Falha na Inicialização"));
}

TEST_F(Partida, UsuarioDoCadastroFicaOnlineEMarcaSaidaAoSair)
{
    BancoPronto();
    CadastrarAna();

    {
        // The block ends before the assertions, so the filter is gone when the later dialogs
        // appear.
        TDigitarLogin Digitar("ana", "senha1");
        Partir();
    }

    EXPECT_TRUE(Terminos.isEmpty());
    // ID, name and online flag all come from the CAD_USUARIO row of user 5.
    EXPECT_EQ(FUsuario->ID(), 5);
    EXPECT_EQ(FUsuario->Nome(), "Ana");
    EXPECT_EQ(Valor(Banco.Conexao(), "SELECT ONLINE FROM CAD_USUARIO WHERE CODIGO = 5"), "SIM");
    EXPECT_EQ(Valor(Banco.Conexao(), "SELECT ID_USUARIO FROM USUARIOLOG"), "5");
    EXPECT_EQ(Janela->LblUsuario()->text(), "Usuario: Ana");

    // Fechar a janela pergunta; "não" deixa o programa rodando.
    Respostas.Limpar();
    // Cancel answers "no" when the window is closed, so the program keeps running.
    Respostas.Clicar("btn_Cancela");
    Janela->close();
    EXPECT_TRUE(Terminos.isEmpty());
    ASSERT_EQ(Respostas.Registros().size(), 1);
    EXPECT_TRUE(Respostas.Registros()[0].Textos.contains("Deseja sair do sistema?"));
    EXPECT_TRUE(Respostas.Registros()[0].Textos.contains(
        "O sistema será fechado, certifique de salvar suas alterações."));

    // "Sair" do menu passa pela mesma pergunta; confirmada, o usuário sai e o INI é gravado.
    GravarIni({{"EMPRESA", "3"}});
    // Confirm answers the question that the menu's Sair raises.
    Respostas.Clicar("btn_Confirma");
    Janela->Acao("mnuSair")->trigger();
    EXPECT_EQ(Terminos, QList<int>{0});
    EXPECT_FALSE(BaseDados->DBConexao.Conectado());
    EXPECT_EQ(Valor(Banco.Conexao(), "SELECT ONLINE FROM CAD_USUARIO WHERE CODIGO = 5"), "NAO");
    // The INI was set to 3 just before, so reading 1 shows that leaving writes the current company
    // back to the INI.
    EXPECT_EQ(TIniFile(CaminhoOrvi("Binarios/Orvi.ini")).LerInteiro("PARAMETROS", "Empresa", 0), 1);
}

TEST_F(Partida, TerminalDeServidorParteSemArquivoLocal)
{
    BancoPronto();
    CadastrarAna();
    TServidorFirebirdTeste Servidor;
    const QString NoServidor = Servidor.Pasta() + "/loja.fdb";
    Banco.Conexao().Desconectar();
    // The database file moves into the server's folder, so no local copy remains.
    ASSERT_TRUE(QFile::rename(Banco.Arquivo(), NoServidor));
    GravarIni({{"Server", "127.0.0.1"},
               {"porta", QString::number(Servidor.Porta())},
               {"Database", NoServidor}});
    {
        TDigitarLogin Digitar("ana", "senha1");
        Partir();
    }
    EXPECT_TRUE(Terminos.isEmpty());
    EXPECT_TRUE(Textos(Respostas).isEmpty()) << Textos(Respostas).join("\n").toStdString();
    // A startup that uses a server must not create the local database file.
    EXPECT_FALSE(QFile::exists(CaminhoOrvi("DB/Orvi.fdb")));
    ASSERT_TRUE(FConexao && FConexao->Conectado());
    EXPECT_EQ(Valor(*FConexao, "SELECT ONLINE FROM CAD_USUARIO WHERE CODIGO = 5"), "SIM");
    // The window's connection is closed here because the local server is destroyed at the end of
    // this body, before the fixture members.
    Janela.reset(); // antes do servidor
}

TEST_F(Partida, LoginCanceladoComEscTermina)
{
    BancoPronto();
    Criar();
    Respostas.Teclar({Qt::Key_Escape});
    // Esc cancels the login, and the program ends without a failure notice and without a log row.
    EXPECT_THROW(Janela->FormShow(), EProcessoTerminado);
    EXPECT_EQ(Terminos, QList<int>{0});
    EXPECT_EQ(FrmAcesso, nullptr);
    EXPECT_EQ(Respostas.Registros().size(), 1); // só o login: nenhum aviso de falha
    EXPECT_EQ(Valor(Banco.Conexao(), "SELECT COUNT(*) FROM USUARIOLOG"), "0");

    // O login fechado de outro modo, sem usuário aceito, não deixa o programa aberto sem ninguém.
    Janela.reset();
    // The same startup again, this time with the login closed another way.
    LiberarObjetosGlobais();
    Terminos.clear();
    Respostas.Limpar();
    Criar();
    // With no key queued, the login closes with no accepted user. The startup still ends, and this
    // time it shows the failure notice.
    Respostas.Teclar({});
    EXPECT_THROW(Janela->FormShow(), EProcessoTerminado);
    EXPECT_EQ(Terminos, QList<int>{0});
    ASSERT_EQ(Textos(Respostas).size(), 1);
    EXPECT_TRUE(Textos(Respostas)[0].contains("Falha na Inicialização"));
}

TEST_F(Partida, EmpresaIlegivelNoIniOuNoBancoAvisaESegue)
{
    BancoPronto();
    // "abc" is not a number, so the company number in the INI cannot be read, which gives the
    // first warning.
    GravarIni({{"Server", ""}, {"Empresa", "abc"}});
    // Uma coluna que não se pode ler na linha da empresa (só a consulta completa a lê).
    Banco.Executar("ALTER VIEW VIEW_EMPRESA AS SELECT E.EMPRESA, E.RAZAO_SOCIAL AS EMP_NOME, "
                   "E.END_CIDADE AS EMP_CIDADE, 1 / (E.EMPRESA - 1) AS QUEBRADA "
                   "FROM CONFIG_EMPRESAS E");
    // For company 1 the QUEBRADA column computes 1 / (1 - 1), a division by zero. Only the full
    // query reads that column, which gives the second warning.
    Partir();
    EXPECT_TRUE(Terminos.isEmpty());
    const QStringList T = Textos(Respostas);
    ASSERT_GE(T.size(), 2) << T.join("\n").toStdString();
    EXPECT_TRUE(T[0].startsWith("Erro ao ler configurações da empresa: "));
    EXPECT_TRUE(T[1].startsWith("Erro ao carregar dados da empresa: "))
        << T.join("\n").toStdString();
    // With both reads failed, the certificate hook never runs, but the program stays open.
    EXPECT_TRUE(Eventos.filter("certificados").isEmpty());
}

TEST_F(Partida, AbasUmaPorClasseDesacoplarNumerarEFechar)
{
    BancoPronto();
    Partir();
    QTabWidget* Abas = Janela->PageControl();
    // Cleared so that only the chart events from this test's returns to the panel are counted.
    Eventos.clear();

    Janela->AbrirFormulario("TTelaAbaA", "Formulário A");
    QWidget* AbaA = Abas->currentWidget();
    EXPECT_EQ(Abas->count(), 2);
    // The tab text and the window title come from the screen's own title, not from the caption
    // passed to AbrirFormulario.
    EXPECT_EQ(Abas->tabText(1), "Tela A");
    EXPECT_EQ(Janela->windowTitle(), "Orvi - Tela A");
    EXPECT_EQ(Janela->TituloAplicacao(), "Orvi - Tela A");
    QWidget* Aba = nullptr;
    // With a screen of this class already open, PodeAbrirFormulario refuses and returns the
    // existing host tab through Aba. For a class not yet open it returns true and leaves Aba null.
    EXPECT_FALSE(Janela->PodeAbrirFormulario("TTelaAbaA", Aba));
    EXPECT_EQ(Aba, AbaA);
    EXPECT_TRUE(Janela->PodeAbrirFormulario("TTelaAbaB", Aba));
    EXPECT_EQ(Aba, nullptr);
    EXPECT_EQ(AbaHospedeira(AbaA->findChild<TTelaAbaA*>()), AbaA);

    // A segunda escolha ativa a aba que já existe.
    Janela->AbrirFormulario("TTelaAbaB", "Formulário B");
    // Asking again for A only activates the existing tab, so the count stays at three.
    Janela->AbrirFormulario("TTelaAbaA", "Formulário A");
    EXPECT_EQ(Abas->count(), 3);
    EXPECT_EQ(Abas->currentWidget(), AbaA);

    // Solta, a tela vira janela livre; a mesma escolha abre outra e as duas são numeradas.
    Janela->DesacoplarAba();
    TTelaAbaA* Solta = Partida::Solta<TTelaAbaA>();
    ASSERT_NE(Solta, nullptr);
    EXPECT_TRUE(Solta->isWindow());
    EXPECT_FALSE(Abas->isTabVisible(1));
    EXPECT_EQ(Solta->property("Tag").value<QObject*>(), AbaA);
    // A new A tab is created because the old one is detached. Both A tabs are then numbered: (1)
    // on the hidden host and (2) on the new tab.
    Janela->AbrirFormulario("TTelaAbaA", "Formulário A");
    EXPECT_EQ(Abas->count(), 4);
    EXPECT_EQ(Abas->tabText(1), "Tela A (1)");
    EXPECT_EQ(Abas->tabText(3), "Tela A (2)");
    EXPECT_EQ(Janela->ContarAbas("TTelaAbaA"), 2);

    // Uma tela que recusa fechar fica; "Fechar Todas" segue com as outras e poupa o painel.
    TTelaAbaA::RecusarFechar = "TTelaAbaB";
    QWidget* AbaB = Abas->widget(2);
    // B refuses to close, so the tab count does not change.
    Janela->FecharAba(AbaB);
    EXPECT_EQ(Abas->count(), 4);
    // Close All closes both A tabs, the hidden one included, while keeping the panel and the
    // refusing B tab.
    Janela->PopupMenuPrincipal()->findChild<QAction*>("mnuFecharTodas")->trigger();
    ASSERT_EQ(Abas->count(), 2);
    EXPECT_EQ(Abas->widget(1), AbaB);
    // Fechar a segunda aba ativa a anterior a ela: aqui, o painel.
    TTelaAbaA::RecusarFechar.clear();
    // With the refusal cleared, closing B activates the tab before it, here the panel, and the
    // title follows it.
    Janela->FecharAba(AbaB);
    EXPECT_EQ(Abas->count(), 1);
    EXPECT_EQ(Abas->currentWidget(), Janela->TabDashboard());
    EXPECT_EQ(Janela->windowTitle(), "Orvi - Dashboard");
    EXPECT_EQ(Eventos.count("grafico Painel"), 2); // uma vez a cada volta ao painel
    // The detached screen was closed along with its host and is only freed when the deferred
    // deletes run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Partida::Solta<TTelaAbaA>(), nullptr);
}

TEST_F(Partida, FecharPeloMenuDaAbaEPeloEvento1124NuncaFechaOPainel)
{
    BancoPronto();
    Partir();
    QTabWidget* Abas = Janela->PageControl();
    // Triggers a named action of the tab's popup menu on the current tab.
    auto Acao = [this](const char* Nome) {
        Janela->PopupMenuPrincipal()->findChild<QAction*>(Nome)->trigger();
    };

    // O painel fica em todos os caminhos.
    Acao("mnuFechar");
    // With only the panel open, none of these paths and no posted close event remove it or hide
    // its tab.
    Acao("mnuFecharTodasExcetoEssa");
    Acao("mnuDesacoplarFormulario");
    PostarFecharAba(Janela.get(), Janela->TabDashboard());
    QCoreApplication::sendPostedEvents(Janela.get());
    EXPECT_EQ(Abas->count(), 1);
    EXPECT_TRUE(Abas->isTabVisible(0));

    Janela->AbrirFormulario("TTelaAbaA", "A");
    Janela->AbrirFormulario("TTelaAbaB", "B");
    // With B current, every other tab except the panel is closed.
    Acao("mnuFecharTodasExcetoEssa");
    ASSERT_EQ(Abas->count(), 2);
    EXPECT_EQ(Abas->tabText(1), "Tela B");
    Abas->setCurrentIndex(1);
    Acao("mnuFechar");
    EXPECT_EQ(Abas->count(), 1);

    Janela->AbrirFormulario("TTelaAbaA", "A");
    PostarFecharAba(Janela.get(), Abas->widget(1));
    // The close event is only posted, so nothing changes until the posted events are delivered.
    EXPECT_EQ(Abas->count(), 2); // postado, não enviado
    QCoreApplication::sendPostedEvents(Janela.get());
    EXPECT_EQ(Abas->count(), 1);
    EXPECT_TRUE(Terminos.isEmpty());
}

TEST_F(Partida, TelaModalFalhaAoAbrirEPDV)
{
    BancoPronto();
    Partir();
    Respostas.Limpar();

    // Modal que não é diálogo: hospedada, mostrada e liberada na volta.
    Janela->AbrirFormularioModal("TTelaModalSimples", "Modal Simples");
    // A screen that is not a dialog is shown inside a dialog that takes the screen's title.
    ASSERT_EQ(Respostas.Registros().size(), 1) << Textos(Respostas).join("\n").toStdString();
    EXPECT_EQ(Respostas.Registros()[0].Titulo, "Modal Simples");
    EXPECT_EQ(TTelaModalSimples::Vivas, 0);

    // Tela que não existe: a mensagem com o nome do formulário.
    Respostas.Limpar();
    // Both forms are unregistered, so each action shows an error naming its form and no tab is
    // added.
    Janela->Acao("AcCliente")->trigger();
    Janela->Acao("AcEmpresa")->trigger();
    const QStringList T = Textos(Respostas);
    ASSERT_EQ(T.size(), 2);
    EXPECT_TRUE(T[0].startsWith("Erro ao abrir Formulário de Clientes: "));
    EXPECT_TRUE(T[1].startsWith("Erro ao abrir Configurações da Empresa: "));
    EXPECT_EQ(Janela->PageControl()->count(), 1);

    // PDV: o aviso das NFC-e fora do ar vem antes da tela.
    Banco.Executar("INSERT INTO VENDAS (CODIGO, EMPRESA, NUMERO_NOTAFISCAL, EMISSAO, "
                   "NFE_SITUACAOCODIGO) VALUES (1, 1, 10, CURRENT_DATE - 1, '0')");
    // The sale dated yesterday with NFE_SITUACAOCODIGO '0' leads to the NFC-e offline warning,
    // which appears before the PDV screen.
    Respostas.Limpar();
    Janela->Acao("AcPDV")->trigger();
    const auto& R = Respostas.Registros();
    ASSERT_EQ(R.size(), 2) << Textos(Respostas).join("\n").toStdString();
    EXPECT_TRUE(R[0].Textos.contains("NFC-e OFFline"));
    EXPECT_EQ(R[1].Classe, "TPDVTeste");
}

TEST_F(Partida, MenusBarraECaption)
{
    BancoPronto();
    Criar();
    QStringList Menus;
    // Only menus that are visible are listed, so hidden ones are left out.
    for (QAction* A : Janela->menuBar()->actions())
        if (A->isVisible())
            Menus << A->text();
    EXPECT_EQ(Menus, (QStringList{"Sistema", "Cadastro", "Estoque", "Vendas", "Compras",
                                  "Financeiro", "Ajuda"}));
    QStringList Sistema;
    for (QAction* A : Janela->findChild<QMenu*>("mnuSistema")->actions())
        Sistema << (A->isSeparator() ? "-" : A->text() + (A->isEnabled() ? "" : "*"));
    EXPECT_EQ(Sistema,
              (QStringList{"Empresa", "-", "Usuário", "Backup", "Servidor", "-", "Outros*", "-",
                           "Log de Usuários", "Usuários On-Line", "Atualizações", "-", "Sair"}));
    // The accounts-payable report action exists but is hidden.
    EXPECT_FALSE(Janela->Acao("AcRelatorioPagar")->isVisible());

    // Os botões da barra disparam as ações (aqui as telas não estão registradas: a mensagem
    // de erro nomeia o formulário da ação).
    const QList<QPair<QString, QString>> Barra = {
        {"btnClientes", "Formulário de Clientes"},
        {"btnProdutos", "Formulário de Produtos"},
        {"btnNFe", "Formulário de Nota Fiscal"},
        {"btnEntradaXML", "Formulário de Entrada por XML"},
        {"btnManutNFCe", "Formulário de NFCe"},
        {"btnCaixa", "Formulário de Caixa"},
        {"btnPagar", "Formulário de Contas a Pagar"},
        {"btnReceber", "Formulário de Contas a Receber"},
        {"btnFaturamento", "Formulário de Demonstrativos"},
    };
    // Each toolbar button triggers its action. The forms are unregistered, so each click leaves
    // exactly one error that names the form.
    for (const auto& [Botao, Nome] : Barra) {
        Respostas.Limpar();
        Janela->findChild<QToolButton*>(Botao)->click();
        ASSERT_EQ(Textos(Respostas).size(), 1) << Botao.toStdString();
        EXPECT_TRUE(Textos(Respostas)[0].startsWith("Erro ao abrir " + Nome + ": "))
            << Textos(Respostas)[0].toStdString();
    }
    Respostas.Limpar();
    // The PDV form is registered, so its button opens the test PDV dialog.
    Janela->findChild<QToolButton*>("btnPDV")->click();
    EXPECT_EQ(Respostas.Registros("TPDVTeste").size(), 1);

    // CaptionAplicacao troca só o seu pedaço do título.
    EXPECT_EQ(Janela->windowTitle(), "Bem vindo(a) ao Orvi");
    // Before FormShow the title is the welcome text. Setting the caption replaces only the caption
    // part, and the title and TituloAplicacao follow.
    Janela->SetCaptionAplicacao("Loja");
    EXPECT_EQ(Janela->windowTitle(), "Bem vindo(a) ao Loja");
    EXPECT_EQ(Janela->CaptionAplicacao(), "Loja");
    EXPECT_EQ(Janela->TituloAplicacao(), "Bem vindo(a) ao Loja");
}

} // namespace

#include "TesteFrmPrincipal.moc"
