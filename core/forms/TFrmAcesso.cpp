// A tela de entrada no sistema: empresa, usuário e senha.
#include "core/forms/TFrmAcesso.h"
#include "ui_TFrmAcesso.h"

#include "core/ObjetosGlobais.h"
#include "core/Processo.h"
#include "core/TCriptografia.h"
#include "core/TInfFile.h"
#include "core/TSistema.h"
#include "core/TUsuario.h"
#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmPrincipal.h"
#include "platform/db/TCampo.h"
#include "platform/ui/Cores.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/ui/TFiltroTeclas.h"
#include "platform/util/Caminhos.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>

// Points to the live login dialog. The destructor clears it only if it still points at that
// instance.
TFrmAcesso* FrmAcesso = nullptr;

namespace {

// O logotipo do login, desenhado: o nome do sistema sobre a cor da barra de ferramentas.
QPixmap Logotipo()
{
    QPixmap Imagem(180, 64);
    Imagem.fill(Qt::transparent);
    QPainter Pintor(&Imagem);
    Pintor.setRenderHint(QPainter::Antialiasing);
    Pintor.setPen(Qt::NoPen);
    Pintor.setBrush(CorDeTColor(10377728));
    // Same bounds as the text below, so the name is centred on the filled rounded rectangle.
    Pintor.drawRoundedRect(QRectF(0, 0, 180, 64), 10, 10);
    QFont Fonte(QStringLiteral("Segoe UI"));
    Fonte.setPixelSize(32);
    Fonte.setBold(true);
    Pintor.setFont(Fonte);
    Pintor.setPen(Qt::white);
    Pintor.drawText(QRect(0, 0, 180, 64), Qt::AlignCenter, QStringLiteral("Orvi"));
    return Imagem;
}

} // namespace

TFrmAcesso::TFrmAcesso(TConexao& Conexao, QWidget* Pai)
    : QDialog(Pai),
      // A senha cifrada (Base64) é comparada byte a byte: a collation da coluna ignoraria a caixa
      // e os acentos e deixaria entrar senhas erradas. A caixa da senha digitada não importa
      // porque os dois lados são cifrados a partir da senha em maiúsculas.
      QryUsuario(Conexao,
                 QStringLiteral("SELECT * FROM CAD_USUARIO WHERE UPPER(USERNAME) = :USERNAME AND "
                                "CAST(SENHA AS VARCHAR(500) CHARACTER SET OCTETS) = "
                                "CAST(:SENHA AS VARCHAR(500) CHARACTER SET OCTETS)")),
      QryFilial(Conexao,
                QStringLiteral("SELECT COALESCE(EMPRESA, 1) AS ID,  '(' ||CAST(EMPRESA AS  "
                               "VARCHAR(3) ) || ') ' || TRIM(COALESCE(EMP_NOME, '')) || ' (' || "
                               "TRIM(COALESCE(EMP_CIDADE,'')) || ')' AS DADOS FROM VIEW_EMPRESA")),
      FUi(std::make_unique<Ui::TFrmAcesso>())
{
    FUi->setupUi(this);
    // The window is frameless, so closing goes through btn_fechar or Escape, and the position is
    // centred by hand below.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    PintarFundo(*this, CorDeTColor(10377728));
    PintarFundo(*FUi->Pnl_Principal, Qt::white);
    PintarFonte(*FUi->btn_fechar, Qt::white);
    FUi->imgLogo->setPixmap(Logotipo());
    // Centres on the primary screen's available area. Without a screen, the window system places
    // the dialog.
    if (QScreen* Tela = QGuiApplication::primaryScreen()) {
        QRect Area(QPoint(), size());
        Area.moveCenter(Tela->availableGeometry().center());
        move(Area.topLeft());
    }
    FrmAcesso = this;

    QryUsuario.Abrir();
    QryFilial.Abrir();
    // Items are added in query order, so a combo index equals a QryFilial row number. The index
    // handler and FormShow rely on this when they call IrPara.
    for (QryFilial.Primeiro(); !QryFilial.Eof(); QryFilial.Proximo())
        FUi->cbxEmpresa->addItem(QryFilial.Campo("DADOS").AsString(),
                                 QryFilial.Campo("ID").AsInteger());
    // Starts with no company selected; FormShow then picks the company from the INI.
    FUi->cbxEmpresa->setCurrentIndex(-1);
    // A caixa de empresas mostra QryFilial: escolher uma linha posiciona a consulta nela.
    connect(FUi->cbxEmpresa, &QComboBox::currentIndexChanged, this, [this](int Indice) {
        // A cleared selection (-1) or an index past the last row leaves the query row as it is.
        if (Indice >= 0 && Indice < QryFilial.QuantidadeLinhas())
            QryFilial.IrPara(Indice);
    });
    // setText does not emit textEdited, so forcing upper case here does not call itself again.
    connect(FUi->EditUsuario, &QLineEdit::textEdited, this,
            [this](const QString& Texto) { Maiusculas(FUi->EditUsuario, Texto); });
    connect(FUi->EditSenha, &QLineEdit::textEdited, this,
            [this](const QString& Texto) { Maiusculas(FUi->EditSenha, Texto); });
    connect(FUi->BtnLoguin, &QPushButton::clicked, this,
            [this] { Protegido(&TFrmAcesso::EfetuarLogin); });
    connect(FUi->BtnSair, &QPushButton::clicked, this,
            [this] { Protegido(&TFrmAcesso::CancelarLogin); });
    connect(FUi->btn_fechar, &QToolButton::clicked, this,
            [this] { Protegido(&TFrmAcesso::CancelarLogin); });
    // Enter logs in and Escape cancels through FormKeyDown; both keys are consumed.
    TFiltroTeclas::Registrar(this, [this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmAcesso::~TFrmAcesso()
{
    if (FrmAcesso == this)
        FrmAcesso = nullptr;
}

QComboBox* TFrmAcesso::cbxEmpresa() const
{
    return FUi->cbxEmpresa;
}

QLineEdit* TFrmAcesso::EditUsuario() const
{
    return FUi->EditUsuario;
}

QLineEdit* TFrmAcesso::EditSenha() const
{
    return FUi->EditSenha;
}

QPushButton* TFrmAcesso::BtnLoguin() const
{
    return FUi->BtnLoguin;
}

QPushButton* TFrmAcesso::BtnSair() const
{
    return FUi->BtnSair;
}

QToolButton* TFrmAcesso::btn_fechar() const
{
    return FUi->btn_fechar;
}

QString TFrmAcesso::ArquivoSenhaMaster()
{
    return CaminhoOrvi(QStringLiteral("Binarios/ArquivoSenhaMaster.txt"));
}

QString TFrmAcesso::SenhaMaster()
{
    return QStringLiteral("PEXUN@7342");
}

void TFrmAcesso::Protegido(void (TFrmAcesso::*Acao)())
{
    // O término do processo (interceptado só nos testes) não atravessa o código do Qt: fica
    // guardado para quem mostrou a tela, que o repassa.
    try {
        // Only EProcessoTerminado is caught here. It is stored in FTermino, and the dialog closes
        // with reject.
        ExecutarProtegido([this, Acao] { (this->*Acao)(); });
    } catch (const EProcessoTerminado& Termino) {
        FTermino = Termino.Codigo;
        reject();
    }
}

void TFrmAcesso::Maiusculas(QLineEdit* Edit, const QString& Texto)
{
    const QString Maiusculo = Texto.toUpper();
    // Returns early when the text is already upper case, so setText runs only when something
    // changes.
    if (Maiusculo == Texto)
        return;
    const int Cursor = Edit->cursorPosition();
    Edit->setText(Maiusculo);
    // setText moves the cursor to the end, so the position saved before it is put back.
    Edit->setCursorPosition(Cursor);
}

void TFrmAcesso::showEvent(QShowEvent* Evento)
{
    QDialog::showEvent(Evento);
    // Spontaneous shows come from the window system, such as restoring a minimized window.
    // FormShow runs only when the program itself shows the dialog.
    if (!Evento->spontaneous())
        Protegido(&TFrmAcesso::FormShow);
}

void TFrmAcesso::resizeEvent(QResizeEvent* Evento)
{
    QDialog::resizeEvent(Evento);
    CentralizarPainel();
}

void TFrmAcesso::CentralizarPainel()
{
    QWidget* Painel = FUi->Pnl_Principal;
    // Rounds half the free space. For example, a 400-wide dialog with a 301-wide panel gives 49.5,
    // which rounds to 50.
    Painel->move(int(std::lround((width() - Painel->width()) / 2.0)),
                 int(std::lround((height() - Painel->height()) / 2.0)));
}

void TFrmAcesso::FormShow()
{
    // Um valor ilegível vale o padrão, 1: a partida já o avisou ao ler a empresa do INI.
    int Empresa = 1;
    try {
        // Without the global INI reader, the default 1 stays.
        if (FInfFile)
            Empresa =
                FInfFile->LerItemINI(QStringLiteral("PARAMETROS"), QStringLiteral("Empresa"), 1)
                    .toInt();
    } catch (const std::exception&) {
        Empresa = 1;
    }
    // Fills in the user and password fields when this file exists.
    if (QFileInfo::exists(ArquivoSenhaMaster())) {
        FUi->EditUsuario->setText(QStringLiteral("MASTER"));
        FUi->EditSenha->setText(SenhaMaster());
    }
    // Each show withdraws any earlier authorization before a new login.
    if (FrmPrincipal)
        FrmPrincipal->FUsuarioAutorizado = false;
    QryUsuario.Abrir();
    QryFilial.Primeiro();
    // findData gives -1 when the INI company is not listed. The combo is then left empty, and the
    // login asks for a company.
    const int Linha = FUi->cbxEmpresa->findData(Empresa);
    FUi->cbxEmpresa->setCurrentIndex(Linha);
    // Primeiro above moved the row back to the first, and setCurrentIndex emits nothing when the
    // index is unchanged, so the row is set here directly.
    if (Linha >= 0)
        QryFilial.IrPara(Linha);
    FUi->EditUsuario->setFocus();
}

bool TFrmAcesso::FormKeyDown(QKeyEvent& Tecla)
{
    switch (Tecla.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Protegido(&TFrmAcesso::EfetuarLogin);
        return true;
    case Qt::Key_Escape:
        Protegido(&TFrmAcesso::CancelarLogin);
        return true;
    default:
        return false;
    }
}

void TFrmAcesso::EfetuarLogin()
{
    auto NegarAcesso = [this] {
        if (FrmPrincipal)
            FrmPrincipal->FUsuarioAutorizado = false;
    };
    const int Empresa = FUi->cbxEmpresa->currentData().toInt();
    // With no selection, currentData is invalid and toInt gives 0. Both checks block that case
    // before anything else is validated.
    if (FUi->cbxEmpresa->currentIndex() < 0 || Empresa < 1) {
        InformacaoSistema(QStringLiteral("Informe a empresa que deseja trabalhar"), QString());
        return;
    }
    if (FUi->EditUsuario->text().isEmpty()) {
        NegarAcesso();
        InformacaoSistema(QStringLiteral("Você esqueceu de informar o seu NOME de Login"),
                          QString());
        FUi->EditUsuario->setFocus();
        return;
    }
    if (FUi->EditSenha->text().isEmpty()) {
        NegarAcesso();
        InformacaoSistema(QStringLiteral("Você esqueceu de informar a sua SENHA Login"), QString());
        FUi->EditSenha->setFocus();
        return;
    }
    // Both values are upper-cased. The query compares UPPER(USERNAME), and the stored password is
    // encrypted from its upper-case form.
    const QString Usuario = FUi->EditUsuario->text().toUpper();
    const QString Senha = FUi->EditSenha->text().toUpper();
    // AutorizarUsuario sets FAutorizado on this path, so the database lookup below is skipped.
    if (Usuario == QLatin1String("MASTER") && Senha == SenhaMaster()) {
        // O mestre é sempre o usuário 1: uma tentativa anterior não pode lhe emprestar a linha
        // de outro usuário.
        QryUsuario.Fechar();
        QryUsuario.LimparParametros();
        QryUsuario.Abrir();
        AutorizarUsuario();
    }
    // The setters throw EUsuario for a name over 100 characters or a password under 4. The
    // exception leaves EfetuarLogin before the lookup runs.
    FUsuario->SetNome(Usuario);
    FUsuario->SetSenha(Senha);
    if (!FAutorizado) {
        QryUsuario.Fechar();
        QryUsuario.Param(QStringLiteral("USERNAME"), Usuario);
        QryUsuario.Param(QStringLiteral("SENHA"), TCriptografia::Criptografar(Senha));
        QryUsuario.Abrir();
        if (QryUsuario.Vazia()) {
            NegarAcesso();
            InformacaoSistema(QStringLiteral("Usuário \"%1\" não foi reconhecido pelo sistema.")
                                  .arg(FUsuario->Nome()),
                              QStringLiteral("Acesso negado"));
            FUi->EditUsuario->setFocus();
            return;
        }
        // Only the exact text "NAO" blocks access. Any other value, empty included, lets the user
        // in.
        if (QryUsuario.Campo("ATIVO").AsString() == QLatin1String("NAO")) {
            MensagemSistema(QStringLiteral("ATENÇÃO"),
                            QStringLiteral("Prezado(a): ") + FUsuario->Nome(),
                            QStringLiteral("Você está cadastrado no sistema, porém seu acesso não "
                                           "está autorizado.\r\nPor favor, informe ao "
                                           "administrador do sistema."),
                            QString(), QStringLiteral("OK"));
            NegarAcesso();
            FUi->EditUsuario->setFocus();
            return;
        }
        AutorizarUsuario();
    }
    accept();
}

void TFrmAcesso::AutorizarUsuario()
{
    // An empty result or a code below 1 becomes user 1. For example, code 0 gives ID 1, while code
    // 7 stays 7.
    const int Codigo = QryUsuario.Vazia() ? 0 : QryUsuario.Campo("CODIGO").AsInteger();
    FUsuario->SetID(Codigo < 1 ? 1 : Codigo);
    // The company is read from QryFilial's current row, which the combo selection positions, not
    // from the combo itself. SetEmpresa turns 0 or less into 1.
    FSistema->SetEmpresa(QryFilial.Campo("ID").AsInteger());
    if (FrmPrincipal)
        FrmPrincipal->FUsuarioAutorizado = true;
    FAutorizado = true;
    // setResult only marks the result; the dialog stays open until EfetuarLogin calls accept.
    setResult(QDialog::Accepted);
}

void TFrmAcesso::CancelarLogin()
{
    // Ends the whole process with code 0 instead of just rejecting the dialog.
    TerminarProcesso(0);
}
