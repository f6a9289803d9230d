// Testes do backup e da restauração pela tela, sobre um banco embutido real.
#include "core/forms/TFrmBackup.h"
#include "tests/core/forms/TelasSistemaTeste.h"
#include "tests/support/TServidorFirebirdTeste.h"

#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace {

// Opens the file on a new connection of its own and reads user 9's name. This checks a backup or
// restore result independently of the form.
QString Nome(const QString& Arquivo)
{
    TConexao C;
    C.Params().Definir("Database", Arquivo);
    C.Conectar();
    TConsulta Q(C, "SELECT NOME FROM CAD_USUARIO WHERE CODIGO = 9");
    Q.Abrir();
    return Q.Campo(0).AsString();
}

class Backup : public TelasSistema
{
protected:
    void SetUp() override
    {
        TelasSistema::SetUp();
        // User 9 has an accented name, so the checks show that both data and text encoding survive
        // backup and restore.
        Banco.Executar("INSERT INTO CAD_USUARIO (CODIGO, NOME) VALUES (9, 'ANTÔNIO')");
        QDir().mkpath(Banco.Pasta().Arquivo("Orvi/Backup"));
        // The form is created with new and held in a QPointer, so EscFechaATela can see the form
        // delete itself. If it already did, TearDown deletes a null pointer, which does nothing.
        Form = new TFrmBackup;
        Form->setAttribute(Qt::WA_DontShowOnScreen);
        Form->show();
    }
    void TearDown() override
    {
        delete Form;
        TelasSistema::TearDown();
    }

    QPointer<TFrmBackup> Form;
};

TEST_F(Backup, CopiaDoDiaQueOGbakRestauraERestauracaoPelaTela)
{
    // Os campos vêm do INI (banco embutido) e da pasta de backup do Orvi.
    EXPECT_EQ(Form->EditServidor()->text(), "");
    EXPECT_EQ(Form->EditBaseDados()->text(), Banco.Arquivo());
    const QString Pasta = Banco.Pasta().Arquivo("Orvi/Backup/");
    EXPECT_EQ(Form->EditDiretBackup()->text(), Pasta);

    Form->btnBackup()->click();
    // The copy is named "Orvi " followed by the current date as dd-MM-yyyy and ".fbk", inside the
    // backup folder.
    const QString Copia = Pasta + "Orvi " + QDate::currentDate().toString("dd-MM-yyyy") + ".fbk";
    ASSERT_TRUE(QFile::exists(Copia));
    EXPECT_EQ(QDir(Pasta).entryList(QDir::Files), QStringList{QFileInfo(Copia).fileName()});
    EXPECT_TRUE(UltimosTextos("QMessageBox").contains("ADMIN, \r\nBackup realizado com sucesso !"));
    const QString Log = Form->Memo1()->toPlainText();
    EXPECT_TRUE(Log.endsWith("Backup conluído com sucesso!")) << Log.right(200).toStdString();
    // More than 10 lines shows that the service's progress output reached the memo.
    EXPECT_GT(Log.count('\n'), 10); // as linhas do serviço

    // Uma segunda cópia no mesmo dia troca a do dia.
    Form->btnBackup()->click();
    EXPECT_EQ(QDir(Pasta).entryList(QDir::Files).size(), 1);

    // Restoring with the gbak command line shows the copy is a standard backup that can be read
    // outside the form.
    const QString PeloGbak = Banco.Pasta().Arquivo("gbak.fdb");
    QProcess Gbak;
    Gbak.start("gbak", {"-c", Copia, PeloGbak});
    ASSERT_TRUE(Gbak.waitForFinished(60000));
    ASSERT_EQ(Gbak.exitCode(), 0) << Gbak.readAllStandardError().toStdString();
    EXPECT_EQ(Nome(PeloGbak), "ANTÔNIO");

    const QString Restaurado = Banco.Pasta().Arquivo("restaurado.fdb");
    Form->EditArqBackup()->setText(Copia);
    Form->EditBaseDados()->setText(Restaurado);
    Form->btnRestore()->click();
    EXPECT_TRUE(
        UltimosTextos("QMessageBox").contains("ADMIN, \r\nRestauração realizada com sucesso !"));
    EXPECT_TRUE(Form->Memo1()->toPlainText().endsWith("Restauração realizada com sucesso!"));
    EXPECT_EQ(Nome(Restaurado), "ANTÔNIO");

    // O banco existe: o serviço recusa e a tela avisa.
    Form->btnRestore()->click();
    EXPECT_TRUE(
        UltimosTextos("QMessageBox").contains("Erro na Restauração do Backup ! Tente novamente"));
    const QStringList Linhas = Form->Memo1()->toPlainText().split('\n');
    // As linhas do serviço e, depois de "Erro", a falha.
    const qsizetype Erro = Linhas.indexOf("Erro");
    ASSERT_GE(Erro, 0);
    EXPECT_TRUE(Linhas.mid(Erro).join('\n').contains("restaurado.fdb"));
}

TEST_F(Backup, PastaQueNaoSeGravaOuBancoErradoAvisamENadaGravam)
{
    // A plain file used as a folder path makes the backup folder unusable. The cases are a missing
    // folder, a file used as a folder, and a missing database. Each must show a "[Problema]"
    // message box and leave a memo starting with "Erro".
    QFile Arquivo(Banco.Pasta().Arquivo("um_arquivo"));
    ASSERT_TRUE(Arquivo.open(QIODevice::WriteOnly));
    Arquivo.close();
    const QString Pasta = Banco.Pasta().Arquivo("Orvi/Backup/");
    struct
    {
        QString Pasta;
        QString Banco;
    } Casos[] = {
        {Banco.Pasta().Arquivo("nao_existe/"), Banco.Arquivo()},
        {Banco.Pasta().Arquivo("um_arquivo/"), Banco.Arquivo()},
        {Pasta, Banco.Pasta().Arquivo("nao_existe.fdb")},
    };
    for (const auto& C : Casos) {
        Form->EditDiretBackup()->setText(C.Pasta);
        Form->EditBaseDados()->setText(C.Banco);
        Form->btnBackup()->click();
        EXPECT_EQ(Respostas.Registros("QMessageBox").last().Titulo, "[Problema]");
        EXPECT_TRUE(UltimosTextos("QMessageBox").contains("Erro no Backup ! Tente novamente"));
        EXPECT_TRUE(Form->Memo1()->toPlainText().startsWith("Erro\n")) << C.Pasta.toStdString();
    }
    // The failed backups must not have created the missing folder or written any copy.
    EXPECT_FALSE(QFileInfo::exists(Banco.Pasta().Arquivo("nao_existe")));
    EXPECT_TRUE(QDir(Pasta).entryList(QDir::Files).isEmpty());
}

TEST_F(Backup, PeloServidorQuandoOINIDizUmServidor)
{
    // Um banco que só o servidor particular abre.
    TBancoTeste Outro(true);
    TConsulta(Outro.Conexao(), "INSERT INTO CAD_USUARIO (CODIGO, NOME) VALUES (9, 'DO SERVIDOR')")
        .Executar();
    // The test's own connection to the other database is closed before the server is started and
    // pointed at it.
    Outro.Conexao().Desconectar();
    TServidorFirebirdTeste Fb;
    // A form reads the INI when it is created, so after Server and porta are written the form is
    // rebuilt to pick them up in EditServidor.
    GravarIni({{"Server", "127.0.0.1"}, {"porta", QString::number(Fb.Porta())}});
    delete Form;
    Form = new TFrmBackup;
    Form->setAttribute(Qt::WA_DontShowOnScreen);
    Form->show();
    EXPECT_EQ(Form->EditServidor()->text(), "127.0.0.1");
    Form->EditBaseDados()->setText(Outro.Arquivo());
    // A pasta é gravada pelo servidor (que não roda como o teste): a do drive temporário.
    const QString Pasta = Banco.Pasta().Caminho() + "/";
    Form->EditDiretBackup()->setText(Pasta);
    Form->btnBackup()->click();
    const QString Copia = Pasta + "Orvi " + QDate::currentDate().toString("dd-MM-yyyy") + ".fbk";
    ASSERT_TRUE(QFile::exists(Copia)) << Form->Memo1()->toPlainText().toStdString();
    EXPECT_TRUE(UltimosTextos("QMessageBox").contains("ADMIN, \r\nBackup realizado com sucesso !"));

    const QString Restaurado = Banco.Pasta().Arquivo("pelo_servidor.fdb");
    Form->EditArqBackup()->setText(Copia);
    Form->EditBaseDados()->setText(Restaurado);
    Form->btnRestore()->click();
    EXPECT_TRUE(
        UltimosTextos("QMessageBox").contains("ADMIN, \r\nRestauração realizada com sucesso !"))
        << Form->Memo1()->toPlainText().toStdString();
    TConexao C;
    // The restored database is opened through the same server to confirm user 9's name.
    Fb.Configurar(C, Restaurado);
    C.Conectar();
    TConsulta Q(C, "SELECT NOME FROM CAD_USUARIO WHERE CODIGO = 9");
    Q.Abrir();
    EXPECT_EQ(Q.Campo(0).AsString(), "DO SERVIDOR");
}

TEST_F(Backup, EscFechaATela)
{
    // Escape closes the form and it deletes itself. qWait(0) processes pending events so the
    // deferred deletion runs, and the QPointer then becomes null.
    QTest::keyClick(Form->EditBaseDados(), Qt::Key_Escape);
    QTest::qWait(0);
    EXPECT_TRUE(Form.isNull());
}

} // namespace
