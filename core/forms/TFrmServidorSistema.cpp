// Configuração da conexão com o servidor do banco.
#include "core/forms/TFrmServidorSistema.h"
#include "ui_TFrmServidorSistema.h"

#include "core/ObjetosGlobais.h"
#include "core/TBancoDados.h"
#include "core/TBaseDados.h"
#include "core/TInfFile.h"
#include "core/forms/CaixasMensagem.h"
#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmPrincipal.h"
#include "platform/db/TConexao.h"
#include "platform/ui/ProtecaoSlot.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QKeyEvent>

// Edits the database connection settings. The constructor copies the live connection's parameters
// into a private test connection, and FormShow reloads the INI and fills the boxes from
// FBancoDados. Testing applies the typed values to the test connection only, connects, disconnects
// and reports the result. OK checks the port, writes the values to FBancoDados and the INI, then
// hands off to the main window's exit confirmation so the next start loads them.
TFrmServidorSistema* FrmServidorSistema = nullptr;

TFrmServidorSistema::TFrmServidorSistema(QWidget* Dono)
    : TFrmBaseHeranca(Dono), FUi(std::make_unique<Ui::TFrmServidorSistema>())
{
    FUi->setupUi(this);
    setWindowTitle(QStringLiteral("Conectar Firebird"));
    // The test connection is separate from BaseDados->DBConexao, so testing never disconnects or
    // changes the program's live connection; with no BaseDados it starts with no parameters.
    SQLConexaoTeste = std::make_unique<TConexao>();
    if (BaseDados) {
        const TParametrosConexao& Origem = BaseDados->DBConexao.Params();
        for (const QString& Nome : Origem.Nomes())
            SQLConexaoTeste->Params().Definir(Nome, Origem.Valor(Nome));
    }
    LigarProtegido(FUi->btnTestar, &QPushButton::clicked, this,
                   &TFrmServidorSistema::btnTestarClick);
    LigarProtegido(FUi->btnOk, &QPushButton::clicked, this, &TFrmServidorSistema::btnOkClick);
    LigarProtegido(FUi->btnCancelar, &QPushButton::clicked, this,
                   &TFrmServidorSistema::btnCancelarClick);
    LigarProtegido(FUi->btnFecharSistema, &QPushButton::clicked, this,
                   &TFrmServidorSistema::btnFecharSistemaClick);
    LigarProtegido(FUi->btnLocalDB, &QPushButton::clicked, this,
                   &TFrmServidorSistema::btnLocalDBClick);
}

TFrmServidorSistema::~TFrmServidorSistema()
{
    SQLConexaoTeste.reset();
    // The global is cleared only when it points at this instance, so destroying another instance
    // leaves the live one's pointer intact.
    if (FrmServidorSistema == this)
        FrmServidorSistema = nullptr;
}

QLineEdit* TFrmServidorSistema::EditServidor() const
{
    return FUi->EditServidor;
}
QLineEdit* TFrmServidorSistema::EditSenha() const
{
    return FUi->EditSenha;
}
QLineEdit* TFrmServidorSistema::EditPorta() const
{
    return FUi->EditPorta;
}
QLineEdit* TFrmServidorSistema::editUsurario() const
{
    return FUi->editUsurario;
}
QLineEdit* TFrmServidorSistema::EditLocalDB() const
{
    return FUi->EditLocalDB;
}
QLabel* TFrmServidorSistema::PainelMsg() const
{
    return FUi->PainelMsg;
}
QPushButton* TFrmServidorSistema::btnTestar() const
{
    return FUi->btnTestar;
}
QPushButton* TFrmServidorSistema::btnOk() const
{
    return FUi->btnOk;
}
QPushButton* TFrmServidorSistema::btnCancelar() const
{
    return FUi->btnCancelar;
}
QPushButton* TFrmServidorSistema::btnFecharSistema() const
{
    return FUi->btnFecharSistema;
}

void TFrmServidorSistema::FormShow()
{
    TFrmBaseHeranca::FormShow();
    // The INI is reloaded before the boxes are filled from FBancoDados.
    if (FInfFile)
        FInfFile->CarregarINI();
    CarregarCampos();
}

void TFrmServidorSistema::FormClose()
{
    // Closing the form drops any test connection still open.
    if (SQLConexaoTeste && SQLConexaoTeste->Conectado())
        SQLConexaoTeste->Desconectar();
    TFrmBaseHeranca::FormClose();
}

bool TFrmServidorSistema::FormKeyDown(QKeyEvent& Tecla)
{
    if (Tecla.key() == Qt::Key_Escape) {
        // Escape acts as Cancel and is consumed; every other key goes to the base handler.
        FUi->btnCancelar->click();
        return true;
    }
    return TFrmBaseHeranca::FormKeyDown(Tecla);
}

void TFrmServidorSistema::CarregarCampos()
{
    // Without FBancoDados the boxes keep whatever they already hold.
    if (!FBancoDados)
        return;
    FUi->EditLocalDB->setText(FBancoDados->BancoDados());
    FUi->EditServidor->setText(FBancoDados->Endereco());
    FUi->EditPorta->setText(QString::number(FBancoDados->Porta()));
    FUi->editUsurario->setText(FBancoDados->Usuario());
    FUi->EditSenha->setText(FBancoDados->Senha());
}

int TFrmServidorSistema::PortaDigitada() const
{
    bool Ok = false;
    const int Porta = FUi->EditPorta->text().trimmed().toInt(&Ok);
    // Example: " 3050 " trims to 3050 and is kept; "0", "70000" or "abc" all give 0, which callers
    // read as no valid port.
    return Ok && Porta >= 1 && Porta <= 65535 ? Porta : 0;
}

void TFrmServidorSistema::SalvarCampos()
{
    // btnOkClick calls this only after checking the port, so PortaDigitada here is between 1 and
    // 65535.
    FBancoDados->SetEndereco(FUi->EditServidor->text());
    FBancoDados->SetPorta(PortaDigitada());
    FBancoDados->SetSenha(FUi->EditSenha->text());
    FBancoDados->SetBancoDados(FUi->EditLocalDB->text());
}

void TFrmServidorSistema::btnTestarClick()
{
    // O teste usa o que está nas caixas, não o que foi lido ao abrir.
    TConexao& Conexao = *SQLConexaoTeste;
    // Disconnecting first makes the parameters set below take effect on the next Conectar.
    Conexao.Desconectar();
    TParametrosConexao& P = Conexao.Params();
    P.Definir(QStringLiteral("Database"), FUi->EditLocalDB->text().trimmed());
    P.Definir(QStringLiteral("Server"), FUi->EditServidor->text().trimmed());
    const int Porta = PortaDigitada();
    // An empty or invalid port removes the key, so a port from an earlier test or copied from
    // BaseDados is not left in place.
    if (Porta > 0)
        P.Definir(QStringLiteral("Port"), QString::number(Porta));
    else
        P.Remover(QStringLiteral("Port"));
    P.Definir(QStringLiteral("User_Name"), FUi->editUsurario->text().trimmed());
    P.Definir(QStringLiteral("Password"), FUi->EditSenha->text());
    FUi->PainelMsg->setText(QStringLiteral("aguarde, conectando ao servidor remoto..."));
    // Lets the waiting message repaint before the blocking connect; user input is excluded, so
    // clicks cannot start another test meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    bool Conectou = false;
    // Any std::exception from Conectar counts as failure and its message is discarded in favour of
    // the checklist; other exception types propagate.
    try {
        Conexao.Conectar();
        Conectou = true;
    } catch (const std::exception&) {
    }
    // The connection is dropped whether or not it succeeded; the test only proves that the
    // parameters work.
    Conexao.Desconectar();
    if (Conectou) {
        MsgInformacao(QStringLiteral("Sucesso na conexão com servidor"));
    } else {
        InformacaoSistema(QStringLiteral(" Verificar: \r\n - nome ou IP do servidor\r\n - firewall "
                                         "do Windows/Linux (liberar a porta 3050)\r\n - nome do "
                                         "banco de dados\r\n - Senha do banco de dados"),
                          QStringLiteral("Falha na conexão com o servidor"));
    }
    FUi->PainelMsg->clear();
}

void TFrmServidorSistema::btnOkClick()
{
    // Without the data module or the INI object, OK does nothing.
    if (!FBancoDados || !FInfFile)
        return;
    if (PortaDigitada() == 0) {
        InformacaoSistema(QStringLiteral("Informe a porta do servidor, um número de 1 a 65535."),
                          QStringLiteral("Porta inválida"));
        FUi->EditPorta->setFocus();
        return;
    }
    // Values go to FBancoDados first, then the INI is written, then the port is written again as
    // its own item under PARAMETROS.
    SalvarCampos();
    FInfFile->GravarINI();
    FInfFile->GravarItemINI(QStringLiteral("PARAMETROS"), QStringLiteral("porta"),
                            FBancoDados->Porta());
    InformacaoSistema(QStringLiteral("Execute-o novamente, para carregar as configurações "
                                     "adequadas."),
                      QStringLiteral("O Sistema será fechado."));
    // Ends through TerminarAplicacao, which asks for confirmation; with no main window nothing
    // happens.
    btnFecharSistemaClick();
}

void TFrmServidorSistema::btnCancelarClick()
{
    close();
}

void TFrmServidorSistema::btnFecharSistemaClick()
{
    if (FrmPrincipal)
        FrmPrincipal->TerminarAplicacao();
}

void TFrmServidorSistema::btnLocalDBClick()
{
    const QString Arquivo = QFileDialog::getOpenFileName(
        this, QStringLiteral("Arquivo Tolmar.FDB"), FUi->EditLocalDB->text(),
        QStringLiteral("Firebird (*.fdb);;Todos (*)"));
    // A cancelled dialog returns an empty name and leaves the box unchanged.
    if (!Arquivo.isEmpty())
        FUi->EditLocalDB->setText(Arquivo);
}
