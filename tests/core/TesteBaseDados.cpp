// Módulo de dados: terminal, registro de telas e permissões; usuário; parâmetros; conexão.
#include "core/ConexaoHelpers.h"
#include "core/ObjetosGlobais.h"
#include "core/RotinasSQL.h"
#include "core/TBaseDados.h"
#include "core/TCoreTables.h"
#include "core/TCriptografia.h"
#include "core/TFormularioCategoria.h"
#include "core/TParametros.h"
#include "core/TSistema.h"
#include "core/TUsuario.h"
#include "platform/db/TCampo.h"
#include "platform/db/TTransacao.h"
#include "platform/util/TIniFile.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/TBancoTeste.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Reads the first column of the first row as an integer. The query must always return a row.
int Contar(TConexao& Conexao, const QString& Sql)
{
    TConsulta Q(Conexao, Sql);
    Q.Abrir();
    return Q.Campo(0).AsInteger();
}

// Returns the first column as text, or a null QString when there are no rows.
QString Texto(TConexao& Conexao, const QString& Sql)
{
    TConsulta Q(Conexao, Sql);
    Q.Abrir();
    return Q.Vazia() ? QString() : Q.Campo(0).AsString();
}

/// Globais criados sobre o banco do teste, como a partida os deixa depois do login.
class TAmbiente
{
public:
    // CriarObjetosGlobais runs first, and only then is FConexao pointed at the test database's
    // connection, so that connection is the one in use. Banco, a member, is already built before
    // this body runs. The active-form provider supplies the title that log rows record.
    explicit TAmbiente(int Usuario = 1)
    {
        CriarObjetosGlobais();
        FConexao = &Banco.Conexao();
        FUsuario->SetID(Usuario);
        TUsuario::DefinirFormularioAtivo([] { return QStringLiteral("Tela de teste"); });
    }
    // Clears the provider before freeing the globals. Banco is destroyed after this body, so the
    // connection FConexao points to is still alive while the globals are released.
    ~TAmbiente()
    {
        TUsuario::DefinirFormularioAtivo({});
        LiberarObjetosGlobais();
    }
    TBancoTeste Banco{true};
};

} // namespace

TEST(TBaseDados, TerminalNovoEDepoisSoOIP)
{
    TAmbiente A;
    // A separate TBaseDados with its own connection to the same database file.
    TBaseDados Dados;
    Dados.DBConexao.Params().Definir("Database", A.Banco.Arquivo());
    Dados.DBConexao.Conectar();
    // On the first call, the terminal row is created with the computer name and default model,
    // cash flag and number of copies.
    Dados.CriaTerminal();
    EXPECT_EQ(Dados.NomeTerminal, TBaseDados::Getcomputer());
    EXPECT_EQ(Dados.QryTerminal.Campo("NOME").AsString(), Dados.NomeTerminal);
    EXPECT_EQ(Dados.QryTerminal.Campo("MODELO").AsString(), "BEMATECH");
    EXPECT_EQ(Dados.QryTerminal.Campo("EH_CAIXA").AsString(), "SIM");
    EXPECT_EQ(Dados.QryTerminal.Campo("NVIAS").AsInteger(), 1);

    // The row's IP and model are changed by hand. A second call keeps the single row and the
    // hand-set model, and rewrites only the IP with the local address.
    A.Banco.Executar("UPDATE CONFIG_TERMINAIS SET IP = '0.0.0.0', MODELO = 'EPSON'");
    Dados.CriaTerminal();
    EXPECT_EQ(Contar(A.Banco.Conexao(), "SELECT COUNT(*) FROM CONFIG_TERMINAIS"), 1);
    EXPECT_EQ(Texto(A.Banco.Conexao(), "SELECT MODELO FROM CONFIG_TERMINAIS"), "EPSON");
    EXPECT_EQ(Texto(A.Banco.Conexao(), "SELECT IP FROM CONFIG_TERMINAIS"), TBaseDados::IPLocal());
}

TEST(TBaseDados, FormulariosEDireitosPadrao)
{
    // User 7, so the rights rows can be told apart by IDUSUARIO.
    TAmbiente A(7);
    // Empties the class registry, so forms registered by other tests add no rows.
    LimparRegistroClasses();
    int Criacoes = 0;
    // Registers a form's category and class. Each factory call increments Criacoes and returns a
    // title, so the counter shows how many forms were created to read their titles. Herda says
    // whether the class descends from the base form.
    auto Registrar = [&](const char* Nome, const char* Categoria, bool Herda) {
        TFormularioCategoria::RegistrarFormulario(Nome, Categoria);
        RegistrarClasse({Nome, Herda, [&Criacoes, Nome] {
                             ++Criacoes;
                             return QStringLiteral("Título de %1").arg(Nome);
                         }});
    };
    // Of these four registrations, only TFrmClientes and TFrmCaixa get rows and creations. The
    // base form itself and the non-descendant TFrmPDV are skipped, which gives 2 rows.
    Registrar("TFrmBaseHeranca", "", true);
    Registrar("TFrmClientes", "Cadastro", true);
    Registrar("TFrmCaixa", "FINANCEIRO", true);
    Registrar("TFrmPDV", "VENDAS", false); // não descende da base: sem linha

    TBaseDados Dados;
    Dados.DBConexao.Params().Definir("Database", A.Banco.Arquivo());
    Dados.DBConexao.Conectar();
    Dados.ReadFormsAndCreateGrants();
    EXPECT_EQ(Criacoes, 2);
    EXPECT_EQ(Contar(A.Banco.Conexao(), "SELECT COUNT(*) FROM FORMULARIO"), 2);
    // The category "Cadastro" is stored upper-cased, the title comes from the factory, and the
    // status starts as ATIVO.
    EXPECT_EQ(Texto(A.Banco.Conexao(), "SELECT CATEGORIA || '|' || TITULO_FORMULARIO || '|' || "
                                       "STATUS_FORMULARIO FROM FORMULARIO WHERE NOME_FORMULARIO = "
                                       "'TFrmClientes'"),
              "CADASTRO|Título de TFrmClientes|ATIVO");
    // Each of the 2 new forms grants user 7 all four rights.
    EXPECT_EQ(Contar(A.Banco.Conexao(),
                     "SELECT COUNT(*) FROM PERMISSAO_USUARIO WHERE IDUSUARIO = 7 "
                     "AND PERMISSAO_INCLUIR = 'SIM' AND PERMISSAO_EDITAR = 'SIM' "
                     "AND PERMISSAO_EXCLUIR = 'SIM' AND PERMISSAO_VISUALIZAR = 'SIM'"),
              2);
    EXPECT_EQ(Dados.QryConfiguraPermissao.QuantidadeLinhas(), 2);

    // O administrador baixa um direito; um formulário novo chega: o direito baixado fica, o novo
    // ganha tudo, e a tela já registrada não é criada de novo.
    A.Banco.Executar("UPDATE PERMISSAO_USUARIO SET PERMISSAO_EXCLUIR = 'NAO'");
    Registrar("TFrmCofre", "FINANCEIRO", true);
    // Only the new form's factory is called (3 creations in total). The rights already there keep
    // their lowered value (2 rows with NAO), and one full row is added, giving 3.
    Dados.ReadFormsAndCreateGrants();
    EXPECT_EQ(Criacoes, 3);
    EXPECT_EQ(Contar(A.Banco.Conexao(), "SELECT COUNT(*) FROM PERMISSAO_USUARIO WHERE "
                                        "PERMISSAO_EXCLUIR = 'NAO'"),
              2);
    EXPECT_EQ(Contar(A.Banco.Conexao(), "SELECT COUNT(*) FROM PERMISSAO_USUARIO"), 3);
    // Empties the registry again, so later tests start clean.
    LimparRegistroClasses();

    // An unregistered form falls back to GERAL. The automatic category comes from the name:
    // TFrmPedidoCaixa gives VENDAS even though it contains "Caixa", TFrmLogBackup gives SISTEMA,
    // and an unknown name gives GERAL.
    EXPECT_EQ(TFormularioCategoria::ObterCategoria("TFrmNaoRegistrada"), "GERAL");
    EXPECT_EQ(TBaseDados::DefinirCategoriaAutomatica("TFrmPedidoCaixa"), "VENDAS");
    EXPECT_EQ(TBaseDados::DefinirCategoriaAutomatica("TFrmLogBackup"), "SISTEMA");
    EXPECT_EQ(TBaseDados::DefinirCategoriaAutomatica("TFrmX"), "GERAL");
}

TEST(TUsuario, RegrasDosDados)
{
    TUsuario U;
    // A password with surrounding spaces and a name of 101 characters are both refused. An
    // accepted name is trimmed, and the user is valid only once it has a nonzero ID.
    EXPECT_THROW(U.SetSenha(" abc "), EUsuario);
    EXPECT_THROW(U.SetNome(QString(101, 'A')), EUsuario);
    U.SetNome("  Maria ");
    U.SetSenha("SENHA");
    EXPECT_EQ(U.Nome(), "Maria");
    EXPECT_FALSE(U.IsValid());
    U.SetID(2);
    EXPECT_TRUE(U.IsValid());
    // Resetar brings the ID back to 0.
    U.Resetar();
    EXPECT_EQ(U.ID(), 0);
    // A blank module, an empty action and an empty online value are refused even with ID 0.
    EXPECT_THROW(U.LogUsuario(" ", "x"), EUsuario); // antes do login também
    EXPECT_THROW(U.LogUsuario("Sistema", ""), EUsuario);
    EXPECT_THROW(U.UsuarioOnline(""), EUsuario);
}

TEST(TUsuario, LogEOnlineNaoMexemNoTrabalhoAbertoDoChamador)
{
    TAmbiente A(3);
    A.Banco.Executar("INSERT INTO CAD_USUARIO (CODIGO, USERNAME, NOME, SENHA, ATIVO, ONLINE) "
                     "VALUES (3, 'ANA', 'Ana', 'x', 'SIM', 'NAO')");
    TConexao& C = A.Banco.Conexao();
    // The caller opens its own transaction and leaves an insert pending, to show that logging does
    // not commit or join it.
    C.IniciarTransacao();
    {
        TConsulta Pendente(C, "INSERT INTO CONFIG_EMPRESAS (EMPRESA) VALUES (8)");
        Pendente.Executar();
    }
    // The log and online writes happen outside the caller's transaction: after the rollback both
    // remain, while the pending company is gone.
    FUsuario->LogUsuario("Sistema", "acessou sistema Orvi");
    FUsuario->UsuarioOnline("SIM");
    C.Rollback(); // o chamador desiste: o log e o online ficam, a empresa não
    EXPECT_EQ(Texto(C, "SELECT ONLINE FROM CAD_USUARIO WHERE CODIGO = 3"), "SIM");
    EXPECT_EQ(Contar(C, "SELECT COUNT(*) FROM CONFIG_EMPRESAS"), 0);
    EXPECT_EQ(Texto(C, "SELECT MODULO || '|' || FORMULARIO || '|' || ACAO FROM USUARIOLOG"),
              "Sistema|Tela de teste|acessou sistema Orvi");

    // Sem formulário ativo não há log; antes do login nada é gravado.
    TUsuario::DefinirFormularioAtivo([] { return QString(); });
    // With an empty form title no log row is written, and with ID 0 the online flag is not
    // changed. The count stays 1 and ONLINE stays SIM.
    FUsuario->LogUsuario("Sistema", "outra");
    FUsuario->SetID(0);
    FUsuario->UsuarioOnline("NAO");
    EXPECT_EQ(Contar(C, "SELECT COUNT(*) FROM USUARIOLOG"), 1);
    EXPECT_EQ(Texto(C, "SELECT ONLINE FROM CAD_USUARIO WHERE CODIGO = 3"), "SIM");
}

TEST(GetParametros, LinhaDaEmpresaAtual)
{
    TAmbiente A;
    // The password is stored encrypted and read back decrypted as "segredo".
    const QString Senha = TCriptografia::Criptografar("segredo");
    A.Banco.Executar(
        QStringLiteral("INSERT INTO CONFIG_EMPRESAS (EMPRESA, RAZAO_SOCIAL, INSC_ESTADUAL, "
                       "END_CEP, NFE_AMBIENTE, "
                       "NFE_CERTIFICADO_SENHA, EMAIL_USUARIO, EMAIL_NOME, EMAIL_SSLTSL, "
                       "NFE_SEQUENCIA) VALUES (2, "
                       "'LOJA DOIS', '', '01.310-100', 'x', '%1', ' loja@x.com ', '', 'SIM', 41)")
            .arg(Senha));
    // The row below covers several conversions: an empty IE gives "ISENTO"; the CEP "01.310-100"
    // keeps only digits, 1310100, losing the leading zero; NFE_AMBIENTE 'x' gives 0; the email
    // user is trimmed and used as Email.Nome when EMAIL_NOME is empty; the columns left out give
    // "BANDREPORT", series "1" and version 3.
    FSistema->SetEmpresa(2);
    GetParametros();
    const TParametros& P = *FParametros;
    EXPECT_EQ(P.Empresa.Codigo, 2);
    EXPECT_EQ(P.Empresa.Nome, "LOJA DOIS");
    EXPECT_EQ(P.Empresa.IE, "ISENTO");
    EXPECT_EQ(P.Empresa.Cep, 1310100);
    EXPECT_EQ(P.NFE.Ambiente, 0);
    EXPECT_EQ(P.NFE.CertSenha, "segredo");
    EXPECT_EQ(P.NFE.Sequencia, 41);
    EXPECT_EQ(P.NFE.GeradorDANFE, "BANDREPORT");
    EXPECT_EQ(P.NFE.NFCeSerie, "1");
    EXPECT_EQ(P.NFE.VersaoNFe, 3);
    EXPECT_EQ(P.Email.Nome, "loja@x.com");
    EXPECT_TRUE(P.Email.SSLTSL);

    FSistema->SetEmpresa(9); // sem linha: tudo vazio, IE "ISENTO"
    GetParametros();
    EXPECT_EQ(FParametros->Empresa.Nome, "");
    EXPECT_EQ(FParametros->Empresa.IE, "ISENTO");

    // Uma senha de certificado ilegível: erro com o nome da rotina, gravado no log do usuário.
    A.Banco.Executar("UPDATE CONFIG_EMPRESAS SET NFE_CERTIFICADO_SENHA = '###'");
    // The stored password cannot be decrypted. The message carries each routine's prefix in turn,
    // and exactly one SQL_ERRO row is logged.
    FSistema->SetEmpresa(2);
    try {
        AtualizarParametros();
        FAIL() << "devia lançar";
    } catch (const std::exception& E) {
        EXPECT_TRUE(QString::fromUtf8(E.what()).startsWith(
            "Erro ao atualizar parâmetros: Erro em GetParametros: Erro ao descriptografar: "));
    }
    EXPECT_EQ(
        Contar(A.Banco.Conexao(), "SELECT COUNT(*) FROM USUARIOLOG WHERE MODULO = 'SQL_ERRO'"), 1);
}

TEST(TCoreTables, ExecSQLConfirmaOuDesfaz)
{
    TAmbiente A;
    // A good command is committed and returns true. A failing one returns false and leaves no
    // transaction open, so only the first insert remains.
    EXPECT_TRUE(TCoreTables::ExecSQL("INSERT INTO CONFIG_EMPRESAS (EMPRESA) VALUES (5)"));
    EXPECT_FALSE(TCoreTables::ExecSQL("INSERT INTO TABELA_QUE_NAO_EXISTE VALUES (1)"));
    EXPECT_FALSE(A.Banco.Conexao().EmTransacao());
    EXPECT_EQ(Contar(A.Banco.Conexao(), "SELECT COUNT(*) FROM CONFIG_EMPRESAS"), 1);

    TConsulta Q(A.Banco.Conexao(), "SELECT * FROM CONFIG_EMPRESAS");
    // An empty list is accepted, and null entries are skipped by Abrir, Fechar and the other
    // helpers.
    TCoreTables::Abrir({});
    TCoreTables::Abrir({nullptr, &Q});
    EXPECT_TRUE(Q.Ativa());
    TCoreTables::Gravar({&Q}); // navegando: nada muda
    TCoreTables::Fechar({&Q, nullptr});
    EXPECT_FALSE(Q.Ativa());
}

TEST(ConfigurarConexao, ParametrosDoINI)
{
    // TPastaTemporaria puts the paths below under a temporary drive, as the Drive.Arquivo
    // comparisons show.
    TPastaTemporaria Drive;
    TSistema Sistema;
    TConexao Conexao;
    // A null connection is refused with std::invalid_argument.
    EXPECT_THROW(ConfigurarConexao(nullptr, false, Sistema), std::invalid_argument);

    ConfigurarConexao(&Conexao, false, Sistema); // sem INI: grava os padrões
    // With no INI present, the call writes one holding the default values, which then fill the
    // connection parameters: an empty server, the database under the drive, and port 3050.
    EXPECT_TRUE(QFile::exists(Sistema.ArquivoCFG()));
    EXPECT_EQ(Conexao.Params().Valor("Server"), "");
    EXPECT_EQ(Conexao.Params().Valor("Database"), Drive.Arquivo("Orvi/DB/Orvi.fdb"));
    EXPECT_EQ(Conexao.Params().Valor("User_Name"), "SYSDBA");
    EXPECT_EQ(Conexao.Params().Valor("Password"), "Pexun@7342");
    EXPECT_EQ(Conexao.Params().Valor("Port"), "3050");

    TIniFile Ini(Sistema.ArquivoCFG());
    Ini.GravarTexto("PARAMETROS", "porta", "0");
    Ini.GravarTexto("PARAMETROS", "Server", " servidor ");
    Ini.Salvar();
    // A port of "0" removes the Port parameter and the server value is trimmed. With the second
    // argument true, Database comes out empty.
    ConfigurarConexao(&Conexao, true, Sistema);
    EXPECT_FALSE(Conexao.Params().Contem("Port"));
    EXPECT_EQ(Conexao.Params().Valor("Database"), "");
    EXPECT_EQ(Conexao.Params().Valor("Server"), "servidor");

    // A non-numeric port makes ConfigurarConexao throw EIniFile.
    Ini.GravarTexto("PARAMETROS", "porta", "x30");
    Ini.Salvar();
    EXPECT_THROW(ConfigurarConexao(&Conexao, false, Sistema), EIniFile);
}

TEST(CarregarConfigBalanca, PadroesEValores)
{
    TPastaTemporaria Drive;
    TSistema Sistema;
    TParametros P;
    // With no INI, every scale setting takes its default.
    CarregarConfigBalanca(P, Sistema);
    EXPECT_EQ(P.Balanca.BalancaModelo, "balNenhum");
    EXPECT_EQ(P.Balanca.BalancaPorta, "COM1");
    EXPECT_EQ(P.Balanca.BalancaTimeOut, 2000);
    EXPECT_EQ(P.Balanca.BalancaVelocidade, 4800);
    EXPECT_EQ(P.Balanca.BalancaMascara, "2CCCC0TTTTTTDV");
    TIniFile Ini(Sistema.ArquivoCFG());
    // Section and key names match without regard to case ("balanca"/"BALANCA", "Baudrate" for the
    // speed), and values are trimmed.
    Ini.GravarTexto("balanca", "MODELO", " balToledo ");
    Ini.GravarTexto("BALANCA", "Baudrate", "9600");
    Ini.Salvar();
    CarregarConfigBalanca(P, Sistema);
    EXPECT_EQ(P.Balanca.BalancaModelo, "balToledo");
    EXPECT_EQ(P.Balanca.BalancaVelocidade, 9600);
}

TEST(ObjetosGlobais, CriaUmaVezELibera)
{
    TPastaTemporaria Drive;
    CriarObjetosGlobais();
    TSistema* Sistema = FSistema;
    // A second call creates only the objects still missing and keeps the existing FSistema.
    CriarObjetosGlobais(); // só os que faltam
    EXPECT_EQ(FSistema, Sistema);
    EXPECT_TRUE(FUsuario && FConexao && FBancoDados && FInfFile && FParametros && FEmail &&
                FCoreTables);
    // Releasing the globals sets the pointers back to null. After that, AtualizarParametros throws
    // std::runtime_error.
    LiberarObjetosGlobais();
    EXPECT_FALSE(FUsuario || FConexao || FSistema || FParametros);
    EXPECT_THROW(AtualizarParametros(), std::runtime_error);
}
