// Testes das telas de servidor, usuários on-line e log dos usuários sobre um banco real.
#include "core/TAtualizacaoSistema.h"
#include "core/TBancoDados.h"
#include "core/TParametros.h"
#include "core/forms/TFrmAboutBox.h"
#include "core/forms/TFrmServidorSistema.h"
#include "core/forms/TFrmUsuarioLog.h"
#include "core/forms/TFrmUsuariosOnLine.h"
#include "tests/core/forms/TelasSistemaTeste.h"
#include "tests/support/TPortasTeste.h"
#include "tests/support/TServidorFirebirdTeste.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Reads the display text of every row in one column of the grid's model; an empty model gives an
// empty list.
QStringList Coluna(QTableView* Grade, int Coluna)
{
    QStringList Lista;
    for (int I = 0; I < Grade->model()->rowCount(); ++I)
        Lista << Grade->model()->index(I, Coluna).data().toString();
    return Lista;
}

// Collects the horizontal header captions in column order.
QStringList Titulos(QTableView* Grade)
{
    QStringList Lista;
    for (int I = 0; I < Grade->model()->columnCount(); ++I)
        Lista << Grade->model()->headerData(I, Qt::Horizontal).toString();
    return Lista;
}

using ServidorSistema = TelasSistema;

TEST_F(ServidorSistema, TestaOsValoresDigitadosEGravaOINIComAPorta)
{
    // Um banco que só o servidor particular abre (o do teste está aberto no processo).
    TBancoTeste Outro;
    // Disconnecting lets the test server open this file; Outro is only used for its path.
    Outro.Conexao().Desconectar();
    TServidorFirebirdTeste Fb;

    QPointer<TFrmServidorSistema> Tela = new TFrmServidorSistema;
    Tela->setAttribute(Qt::WA_DontShowOnScreen);
    Tela->show();
    // The screen opens filled with the current database path, an empty host, port 3050 and the
    // default user.
    EXPECT_EQ(Tela->EditLocalDB()->text(), Banco.Arquivo());
    EXPECT_EQ(Tela->EditServidor()->text(), "");
    EXPECT_EQ(Tela->EditPorta()->text(), "3050");
    EXPECT_EQ(Tela->editUsurario()->text(), "SYSDBA");

    // O que se carregou abriria (banco embutido); o digitado é que vale.
    Tela->EditServidor()->setText("127.0.0.1");
    // PortaFechada gives a port with no listener, so the test must fail. Exactly one notice
    // appears, and the status label stays empty.
    Tela->EditPorta()->setText(QString::number(TEscutaTCP::PortaFechada()));
    Tela->btnTestar()->click();
    const auto Falha = Respostas.Registros("TFrmAvisoSistema");
    ASSERT_EQ(Falha.size(), 1);
    EXPECT_TRUE(Falha[0].Textos.contains("Falha na conexão com o servidor"));
    EXPECT_TRUE(Falha[0].Textos.contains(" Verificar: \n - nome ou IP do servidor\n - firewall do "
                                         "Windows/Linux (liberar a porta 3050)\n - nome do banco "
                                         "de dados\n - Senha do banco de dados"));
    EXPECT_EQ(Tela->PainelMsg()->text(), "");

    // This second test uses the running server's port, the other database file and that server's
    // password. Success comes as a message box, and the notice count stays at 1.
    Tela->EditPorta()->setText(QString::number(Fb.Porta()));
    Tela->EditLocalDB()->setText(Outro.Arquivo());
    Tela->EditSenha()->setText(TServidorFirebirdTeste::Senha());
    Tela->btnTestar()->click();
    EXPECT_TRUE(
        UltimosTextos("QMessageBox").contains("ADMIN, \r\nSucesso na conexão com servidor"));
    EXPECT_EQ(Respostas.Registros("TFrmAvisoSistema").size(), 1);

    // Porta inválida: avisa e o INI fica como estava.
    Tela->EditPorta()->setText("porta");
    Tela->btnOk()->click();
    EXPECT_TRUE(UltimosTextos("TFrmAvisoSistema").contains("Porta inválida"));
    EXPECT_EQ(LerIni("Server"), "");

    Tela->EditServidor()->setText("servidor-loja");
    Tela->EditPorta()->setText("3051");
    Tela->EditLocalDB()->setText("/dados/Orvi.fdb");
    // With valid values, OK writes the host, port and database keys, then warns that the system
    // must be restarted.
    Tela->btnOk()->click();
    EXPECT_EQ(LerIni("Server"), "servidor-loja");
    EXPECT_EQ(LerIni("porta"), "3051");
    EXPECT_EQ(LerIni("Database"), "/dados/Orvi.fdb");
    const auto Aviso = Respostas.Registros("TFrmAvisoSistema").last();
    EXPECT_TRUE(Aviso.Textos.contains("O Sistema será fechado."));
    EXPECT_TRUE(Aviso.Textos.contains("Execute-o novamente, para carregar as configurações "
                                      "adequadas."));

    // Escape closes the screen. QTest::qWait(0) runs the event loop so the pending deletion
    // happens, and the QPointer then reads null.
    QTest::keyClick(Tela->EditServidor(), Qt::Key_Escape);
    QTest::qWait(0);
    EXPECT_TRUE(Tela.isNull());
}

class UsuariosLog : public TelasSistema
{
protected:
    void SetUp() override
    {
        TelasSistema::SetUp();
        // Only users 7 and 9 are marked ONLINE.
        Banco.Executar(
            "INSERT INTO CAD_USUARIO (CODIGO, NOME, USERNAME, ONLINE) VALUES (7, 'JOAO SILVA', "
            "'JOAO', 'SIM');"
            "INSERT INTO CAD_USUARIO (CODIGO, NOME, USERNAME, ONLINE) VALUES (8, 'ANA LIMA', "
            "'ANA', 'NAO');"
            "INSERT INTO CAD_USUARIO (CODIGO, NOME, USERNAME, ONLINE) VALUES (9, 'BRUNO', "
            "'BRUNO', 'SIM')");
        const QDate Hoje = QDate::currentDate();
        // First day of the current month, used to place one log on the period's start and one on
        // the day before it.
        const QDate Inicio(Hoje.year(), Hoje.month(), 1);
        for (const auto& [Usuario, Data, Hora, Acao] :
             {std::tuple{8, Hoje, "08:00:00", "abriu vendas"},
              std::tuple{8, Hoje, "09:30:00", "fechou vendas"},
              std::tuple{8, Inicio, "07:00:00", "primeiro dia"},
              std::tuple{8, Inicio.addDays(-1), "10:00:00", "mês anterior"},
              std::tuple{9, Hoje, "11:00:00", "outro usuário"}}) {
            TConsulta Q(Banco.Conexao(),
                        "INSERT INTO USUARIOLOG (ID_USUARIO, DATA, HORAS, MODULO, ACAO) VALUES "
                        "(:U, :D, :H, 'Vendas', :A)");
            Q.Param("U", Usuario);
            Q.Param("D", Data);
            // QTime::fromString with no format uses Qt::TextDate, which reads "HH:mm:ss".
            Q.Param("H", QTime::fromString(Hora));
            // fromUtf8 keeps the accented text intact for the ACAO column.
            Q.Param("A", QString::fromUtf8(Acao));
            Q.Executar();
        }
    }

    // Counts every log row of the user, whatever the date, so deletions can be checked outside the
    // listed period.
    int Logs(int Usuario)
    {
        return Contar(
            QStringLiteral("SELECT COUNT(*) FROM USUARIOLOG WHERE ID_USUARIO = %1").arg(Usuario));
    }
};

TEST_F(UsuariosLog, OnLineListaSoQuemEstaConectado)
{
    QPointer<TFrmUsuariosOnLine> Tela = new TFrmUsuariosOnLine;
    Tela->setAttribute(Qt::WA_DontShowOnScreen);
    Tela->show();
    EXPECT_EQ(Titulos(Tela->DBGrid1()), QStringList{"Usuário"});
    // Only online users are listed, sorted by name. User 8 is left out because ONLINE is NAO.
    EXPECT_EQ(Coluna(Tela->DBGrid1(), 0), (QStringList{"BRUNO", "JOAO SILVA"}));
    EXPECT_EQ(Tela->DBGrid1()->columnWidth(0), 308);
    // Return on the grid closes and deletes the screen, as the null QPointer after qWait(0) shows.
    QTest::keyClick(Tela->DBGrid1(), Qt::Key_Return);
    QTest::qWait(0);
    EXPECT_TRUE(Tela.isNull());
}

TEST_F(UsuariosLog, LogDoUsuarioNoPeriodoEExclusaoComF12)
{
    QPointer<TFrmUsuarioLog> Tela = new TFrmUsuarioLog;
    Tela->setAttribute(Qt::WA_DontShowOnScreen);
    Tela->show();
    const QDate Hoje = QDate::currentDate();
    EXPECT_EQ(Tela->EditDataInicio()->date(), QDate(Hoje.year(), Hoje.month(), 1));
    EXPECT_EQ(Tela->EditDataFim()->date(), Hoje);
    EXPECT_EQ(Titulos(Tela->DBGrid2()), (QStringList{"Data", "Horas", "Módulo"}));
    // Usuários pelo nome de login: ADMIN não tem linha; ANA é a primeira.
    EXPECT_EQ(Coluna(Tela->DBGrid1(), 0), (QStringList{"ANA LIMA", "BRUNO", "JOAO SILVA"}));

    // Reads ACAO from every row of the log query, in the order the query returns them.
    auto Acoes = [&] {
        QStringList Lista;
        TConsulta* Log = Tela->QryUsuarioLog();
        for (int I = 0; I < Log->QuantidadeLinhas(); ++I)
            Lista << Log->Valor(I, Log->Campo("ACAO").Indice()).toString();
        return Lista;
    };
    // Rows come newest first within the period: 09:30 today, 08:00 today, then the first of the
    // month. The previous month's row falls outside.
    EXPECT_EQ(Acoes(), (QStringList{"fechou vendas", "abriu vendas", "primeiro dia"}));
    EXPECT_EQ(Tela->DBMemo1()->toPlainText(), "fechou vendas");
    Tela->DBGrid2()->selectRow(1);
    EXPECT_EQ(Tela->DBMemo1()->toPlainText(), "abriu vendas");

    // Outro usuário, outro período (as duas datas inclusive).
    Tela->DBGrid1()->selectRow(1);
    EXPECT_EQ(Acoes(), QStringList{"outro usuário"});
    Tela->DBGrid1()->selectRow(0);
    Tela->EditDataInicio()->setDate(QDate(Hoje.year(), Hoje.month(), 1).addDays(-1));
    Tela->EditDataFim()->setDate(QDate(Hoje.year(), Hoje.month(), 1).addDays(-1));
    Tela->btnAtualizar()->click();
    EXPECT_EQ(Acoes(), QStringList{"mês anterior"});

    // F12: "Não" guarda tudo; "Sim" apaga só as linhas listadas.
    Tela->EditDataInicio()->setDate(QDate(Hoje.year(), Hoje.month(), 1));
    Tela->EditDataFim()->setDate(Hoje);
    Tela->btnAtualizar()->click();
    // Queues Escape as the answer to the next prompt. Escape acts as "Não", so all four rows of
    // user 8 remain.
    Respostas.Teclar({Qt::Key_Escape});
    QTest::keyClick(Tela->DBGrid2(), Qt::Key_F12);
    const auto Pergunta = Respostas.Registros("TFrmAvisoSistema").last();
    EXPECT_EQ(Pergunta.Titulo, "Logs");
    EXPECT_TRUE(Pergunta.Textos.contains("Excluir Histórico de Logs"));
    EXPECT_TRUE(Pergunta.Textos.contains("Deseja realmente limpar todos os LOGs do usuário\nANA?"));
    EXPECT_EQ(Logs(8), 4);
    // The second F12 is confirmed. It deletes only the three listed rows, leaving user 8's
    // previous-month row and user 9's row.
    QTest::keyClick(Tela->DBGrid2(), Qt::Key_F12);
    EXPECT_EQ(Logs(8), 1);
    EXPECT_EQ(Logs(9), 1);
    EXPECT_TRUE(Acoes().isEmpty());
    EXPECT_TRUE(UltimosTextos("QMessageBox").contains("ADMIN, \r\nTodos os LOGs foram excluidos"));

    QTest::keyClick(Tela->DBGrid2(), Qt::Key_Escape);
    QTest::qWait(0);
    EXPECT_TRUE(Tela.isNull());
}

TEST_F(ServidorSistema, SobreMostraVersaoEEmpresa)
{
    FParametros->Empresa.Nome = "LOJA UM LTDA";
    FParametros->Empresa.CNPJ = "11222333000181";
    TFrmAboutBox Sobre;
    Sobre.setAttribute(Qt::WA_DontShowOnScreen);
    Sobre.show();
    // The executable's file version has four dot-separated parts, and its prefix is
    // VersaoSistema().
    const QString Versao = VersaoArquivoCompleta(QCoreApplication::applicationFilePath());
    EXPECT_EQ(Versao.split('.').size(), 4);
    EXPECT_TRUE(Versao.startsWith(VersaoSistema() + "."));
    EXPECT_EQ(Sobre.lblVersaoSistema()->text(), Versao + " (v. 2025)");
    // A file without version information gives an empty string.
    EXPECT_EQ(VersaoArquivoCompleta(Banco.Arquivo()), "");
    EXPECT_EQ(Sobre.lbRazaoSocial()->text(), "LOJA UM LTDA");
    EXPECT_EQ(Sobre.lbCNPJ()->text(), "CNPJ: 11222333000181");
    // Escape hides the dialog.
    QTest::keyClick(&Sobre, Qt::Key_Escape);
    EXPECT_FALSE(Sobre.isVisible());
}

} // namespace
