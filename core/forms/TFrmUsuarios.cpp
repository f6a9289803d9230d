// Cadastro dos usuários e das suas permissões.
#include "core/forms/TFrmUsuarios.h"
#include "ui_TFrmUsuarios.h"

#include "core/ObjetosGlobais.h"
#include "core/RotinasSQL.h"
#include "core/TBaseDados.h"
#include "core/TCriptografia.h"
#include "core/TSistema.h"
#include "core/forms/CaixasMensagem.h"
#include "core/forms/TFrmAvisoSistema.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "platform/db/TTransacao.h"
#include "platform/ui/ProtecaoSlot.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

// Pointer to the open user form. The destructor clears it only when it refers to this instance.
TFrmUsuarios* FrmUsuarios = nullptr;

namespace {

// Visible prefixes put in front of node texts. SemPrefixo strips them to recover the category name
// or form title, so the text used here must match exactly when the tree is built and when it is
// read.
const QString PrefixoCategoria = QStringLiteral("📁 ");
const QString PrefixoFormulario = QStringLiteral("📋 ");
// Marks shown before each right's name. The tree shows grant state only through these marks, which
// are rebuilt from the database on every reload.
const QString Marcado = QStringLiteral("☑ ");
const QString Desmarcado = QStringLiteral("☐ ");

/// Os direitos na ordem da árvore: o dado do nó (1 a 4), o nome e a coluna.
struct TDireito
{
    const char* Nome;
    const char* Campo;
};
// Order matters. Each right node stores its 1-based position in this array as its data, and
// AlternarPermissao maps it back with Direitos[Dado - 1], so Visualizar is 1 and Excluir is 4.
const TDireito Direitos[] = {{"Visualizar", "PERMISSAO_VISUALIZAR"},
                             {"Incluir", "PERMISSAO_INCLUIR"},
                             {"Editar", "PERMISSAO_EDITAR"},
                             {"Excluir", "PERMISSAO_EXCLUIR"}};

const char* const SemUsuario = "Selecione um usuário primeiro!";

void Informar(const QString& Mensagem)
{
    InformacaoSistema(Mensagem, QString());
}

// Removes the prefix only when it is present. For example "📁 Vendas" gives "Vendas", and text
// without the prefix is returned unchanged.
QString SemPrefixo(const QString& Texto, const QString& Prefixo)
{
    return Texto.startsWith(Prefixo) ? Texto.mid(Prefixo.size()) : Texto;
}

} // namespace

TFrmUsuarios::TFrmUsuarios(QWidget* Dono)
    : TFrmBaseGrud(Dono), FUi(std::make_unique<Ui::TFrmUsuarios>())
{
    setWindowTitle(QStringLiteral("Cadastro de Usuário"));
    // The edit fields live on their own panel, which is handed to the base class with
    // DefinirPainelCadastro.
    FPainel = new QWidget;
    FUi->setupUi(FPainel);
    DefinirPainelCadastro(FPainel);

    if (TConsulta* Cadastro = QryCadastro()) {
        // The name filter is case-insensitive through UPPER on both sides of LIKE. Every column is
        // selected, but only CODIGO and NOME stay visible in the grid.
        Cadastro->DefinirSql(QStringLiteral("SELECT * FROM CAD_USUARIO\n"
                                            "WHERE UPPER(NOME) LIKE UPPER(:PROCURAR)\n"
                                            "/*where*/\n"
                                            "ORDER BY NOME"));
        Cadastro->DefinirCampo(QStringLiteral("CODIGO")).DefinirRotulo(QStringLiteral("Código"));
        Cadastro->DefinirCampo(QStringLiteral("NOME")).DefinirRotulo(QStringLiteral("Nome"));
        for (const char* Oculto : {"USERNAME", "SENHA", "ATIVO", "ONLINE"})
            Cadastro->DefinirCampo(QString::fromLatin1(Oculto)).DefinirVisivel(false);
        // A pesquisa solta a grade do modelo e a liga de novo: as larguras voltam a cada ligação.
        connect(JvDBGrid1()->horizontalHeader(), &QHeaderView::sectionCountChanged, this,
                [this] { AjustarColunas(); });
    }
    // The permissions query exists only when there is a database.
    if (BaseDados) {
        FQryPermissoes = std::make_unique<TConsulta>(
            BaseDados->DBConexao,
            QStringLiteral(
                "SELECT P.IDPERMISSAO_USUARIO, P.IDFORMULARIO, P.IDUSUARIO, P.IDEMPRESA, "
                "P.PERMISSAO_INCLUIR, P.PERMISSAO_EXCLUIR, P.PERMISSAO_EDITAR, "
                "P.PERMISSAO_VISUALIZAR, F.NOME_FORMULARIO, F.TITULO_FORMULARIO "
                "FROM PERMISSAO_USUARIO P LEFT JOIN FORMULARIO F ON F.IDFORMULARIO = "
                "P.IDFORMULARIO WHERE P.IDUSUARIO = :IDUSUARIO AND P.IDEMPRESA = :IDEMPRESA "
                "AND P.STATUS_PERMISSAO = 'ATIVA' AND (P.DATA_FIM IS NULL OR P.DATA_FIM >= "
                "CURRENT_DATE) ORDER BY F.ORDEM_EXIBICAO, F.NOME_FORMULARIO"));
        // The update table, key and auto-increment field let the query write inserted, edited and
        // deleted rows back to PERMISSAO_USUARIO. The two FORMULARIO columns come from the join
        // and are read-only. Only rows with status ATIVA and an end date that is null or not yet
        // past are loaded, for one user and one company.
        FQryPermissoes->DefinirTabelaAtualizacao(QStringLiteral("PERMISSAO_USUARIO"));
        FQryPermissoes->DefinirCamposChave({QStringLiteral("IDPERMISSAO_USUARIO")});
        FQryPermissoes->DefinirAutoIncremento(QStringLiteral("IDPERMISSAO_USUARIO"));
        FQryPermissoes->DefinirCampo(QStringLiteral("NOME_FORMULARIO")).DefinirSomenteLeitura(true);
        FQryPermissoes->DefinirCampo(QStringLiteral("TITULO_FORMULARIO"))
            .DefinirSomenteLeitura(true);
    }

    // Caixas em maiúsculas, ligadas aos campos da linha em edição.
    auto Ligar = [this](QLineEdit* Caixa, const char* Campo) {
        // Typed text is uppercased in place and the cursor is put back, so typing "joão" shows
        // "JOÃO". textEdited fires only for user edits, so the setText here does not trigger the
        // handler again. A box with a field name also writes the uppercased value through
        // DefinirCampo.
        connect(Caixa, &QLineEdit::textEdited, this, [this, Caixa, Campo](const QString& Texto) {
            const QString Maiusculo = Texto.toUpper();
            if (Maiusculo != Texto) {
                const int Cursor = Caixa->cursorPosition();
                Caixa->setText(Maiusculo);
                Caixa->setCursorPosition(Cursor);
            }
            if (Campo)
                DefinirCampo(Campo, Maiusculo);
        });
    };
    Ligar(FUi->DBEdit1, "NOME");
    Ligar(FUi->DBEdit2, "USERNAME");
    // A senha vai cifrada para o campo só ao salvar (ValidarSenha).
    Ligar(FUi->DBEdit3, nullptr);
    Ligar(FUi->EditConfirma, nullptr);
    // Only Sim is connected. Choosing Não unchecks Sim, which then writes NAO.
    connect(FUi->rbAtivoSim, &QRadioButton::toggled, this, [this](bool Marcado) {
        DefinirCampo("ATIVO", Marcado ? QStringLiteral("SIM") : QStringLiteral("NAO"));
    });

    FUi->TreeViewPermissoes->setSelectionBehavior(QAbstractItemView::SelectRows);
    FUi->TreeViewPermissoes->setMouseTracking(true); // realce sob o mouse
    // The viewport filter catches mouse presses (see eventFilter) so that clicks on nodes toggle
    // rights. It is removed in the destructor before the tree goes away.
    FUi->TreeViewPermissoes->viewport()->installEventFilter(this);
    LigarProtegido(FUi->btnExibir, &QPushButton::clicked, this, &TFrmUsuarios::btnExibirClick);
    LigarProtegido(FUi->SpeedButton1, &QPushButton::clicked, this,
                   &TFrmUsuarios::SpeedButton1Click);
    LigarProtegido(FUi->BtnLimpaTudo, &QPushButton::clicked, this,
                   &TFrmUsuarios::BtnLimpaTudoClick);
    LigarProtegido(FUi->BtnCadastraPermissoes, &QPushButton::clicked, this,
                   &TFrmUsuarios::BtnCadastraPermissoesClick);
    FormCreate();
}

TFrmUsuarios::~TFrmUsuarios()
{
    // Removed first because eventFilter reads FUi and the tree.
    FUi->TreeViewPermissoes->viewport()->removeEventFilter(this);
    FQryPermissoes.reset();
    if (FrmUsuarios == this)
        FrmUsuarios = nullptr;
}

QLineEdit* TFrmUsuarios::DBEdit1() const
{
    return FUi->DBEdit1;
}
QLineEdit* TFrmUsuarios::DBEdit2() const
{
    return FUi->DBEdit2;
}
QLineEdit* TFrmUsuarios::DBEdit3() const
{
    return FUi->DBEdit3;
}
QLineEdit* TFrmUsuarios::EditConfirma() const
{
    return FUi->EditConfirma;
}
QPushButton* TFrmUsuarios::btnExibir() const
{
    return FUi->btnExibir;
}
QRadioButton* TFrmUsuarios::rbAtivoSim() const
{
    return FUi->rbAtivoSim;
}
QRadioButton* TFrmUsuarios::rbAtivoNao() const
{
    return FUi->rbAtivoNao;
}
QTreeWidget* TFrmUsuarios::TreeViewPermissoes() const
{
    return FUi->TreeViewPermissoes;
}
QPushButton* TFrmUsuarios::SpeedButton1() const
{
    return FUi->SpeedButton1;
}
QPushButton* TFrmUsuarios::BtnCadastraPermissoes() const
{
    return FUi->BtnCadastraPermissoes;
}
QPushButton* TFrmUsuarios::BtnLimpaTudo() const
{
    return FUi->BtnLimpaTudo;
}

void TFrmUsuarios::FormCreate()
{
    TFrmBaseGrud::FormCreate();
    FUi->TreeViewPermissoes->setItemsExpandable(true);
    FUi->TreeViewPermissoes->header()->setStretchLastSection(true);
}

void TFrmUsuarios::QryCadastroAfterOpen()
{
    TFrmBaseGrud::QryCadastroAfterOpen();
    // Widths are reapplied after every open, together with the header signal connected in the
    // constructor.
    AjustarColunas();
}

void TFrmUsuarios::AjustarColunas()
{
    // Column 0 gets 70 pixels and column 1 gets 940. With fewer than two columns, for example
    // before a model is attached, the widths are left alone.
    if (JvDBGrid1()->horizontalHeader()->count() >= 2) {
        JvDBGrid1()->setColumnWidth(0, 70);
        JvDBGrid1()->setColumnWidth(1, 940);
    }
}

// Returns 0 when there is no open query or no current row. Callers treat 0 or less as no user
// selected.
int TFrmUsuarios::CodigoUsuario() const
{
    TConsulta* Cadastro = QryCadastro();
    if (!Cadastro || !Cadastro->Ativa() || Cadastro->Vazia())
        return 0;
    return Cadastro->Campo(QStringLiteral("CODIGO")).AsInteger();
}

// Writes only while the record is being inserted or edited. In any other state the value is
// dropped, so typing in a box before Novo or Editar leaves the data unchanged.
void TFrmUsuarios::DefinirCampo(const char* Campo, const QVariant& Valor)
{
    TConsulta* Cadastro = QryCadastro();
    if (!Cadastro)
        return;
    const TEstadoConsulta Estado = Cadastro->Estado();
    if (Estado == TEstadoConsulta::Inserindo || Estado == TEstadoConsulta::Editando)
        Cadastro->Campo(QString::fromLatin1(Campo)).Definir(Valor);
}

// ATIVO counts as active unless it is exactly "NAO", so an empty value shows Sim. The blocker
// stops the toggled handler from writing the loaded value back into the record.
void TFrmUsuarios::MostrarCampos()
{
    TConsulta* Cadastro = QryCadastro();
    auto Texto = [Cadastro](const char* Campo) {
        return Cadastro->Campo(QString::fromLatin1(Campo)).AsString();
    };
    FUi->DBEdit1->setText(Texto("NOME"));
    FUi->DBEdit2->setText(Texto("USERNAME"));
    const QSignalBlocker Bloqueio(FUi->rbAtivoSim);
    const bool Ativo = Texto("ATIVO") != QLatin1String("NAO");
    FUi->rbAtivoSim->setChecked(Ativo);
    FUi->rbAtivoNao->setChecked(!Ativo);
}

// Closes first so the new parameters take effect. The company comes from EmpresaAtual.
void TFrmUsuarios::AbrirPermissoes(int IdUsuario)
{
    if (!FQryPermissoes)
        return;
    FQryPermissoes->Fechar();
    FQryPermissoes->Param(QStringLiteral("IDUSUARIO"), IdUsuario);
    FQryPermissoes->Param(QStringLiteral("IDEMPRESA"), EmpresaAtual());
    FQryPermissoes->Abrir();
}

void TFrmUsuarios::btnNovoClick()
{
    // The base class puts the record into insert mode. If the state is not Inserindo afterwards,
    // nothing else is done.
    TFrmBaseGrud::btnNovoClick();
    TConsulta* Cadastro = QryCadastro();
    if (!Cadastro || Cadastro->Estado() != TEstadoConsulta::Inserindo)
        return;
    // New users start active. Their permissions are loaded with user id -1, and the password boxes
    // are emptied.
    Cadastro->Campo(QStringLiteral("ATIVO")).Definir(QStringLiteral("SIM"));
    MostrarCampos();
    FUi->DBEdit3->clear();
    FUi->EditConfirma->clear();
    AbrirPermissoes(-1);
    CarregarArvore();
    FUi->DBEdit1->setFocus();
}

void TFrmUsuarios::btnEditarClick()
{
    TFrmBaseGrud::btnEditarClick();
    TConsulta* Cadastro = QryCadastro();
    if (!Cadastro || Cadastro->Estado() != TEstadoConsulta::Editando)
        return;
    MostrarCampos();
    AbrirPermissoes(CodigoUsuario());
    CarregarArvore();
    // Both boxes receive the decrypted password, so saving without changes encrypts the same text
    // again.
    QString Senha;
    try {
        Senha = TCriptografia::Descriptografar(Cadastro->Campo(QStringLiteral("SENHA")).AsString());
    } catch (const ECriptografia&) {
        // Senha guardada ilegível: as caixas ficam vazias para que se digite outra.
    }
    FUi->DBEdit3->setText(Senha);
    FUi->EditConfirma->setText(Senha);
}

// Username, password and confirmation must each be non-blank after trimming, then the two
// passwords must match exactly without trimming, so "abc" and "abc " differ. On a mismatch focus
// goes to the username box.
bool TFrmUsuarios::ValidarSenha()
{
    if (FUi->DBEdit2->text().trimmed().isEmpty()) {
        Informar(QStringLiteral("Digite o usuário!"));
        return false;
    }
    if (FUi->DBEdit3->text().trimmed().isEmpty()) {
        Informar(QStringLiteral("Digite a senha!"));
        return false;
    }
    if (FUi->EditConfirma->text().trimmed().isEmpty()) {
        Informar(QStringLiteral("confirme a senha!"));
        return false;
    }
    if (FUi->EditConfirma->text() != FUi->DBEdit3->text()) {
        Informar(QStringLiteral("Senhas são diferentes!\r\nSenhas devem ser iguais!"));
        FUi->DBEdit2->setFocus();
        return false;
    }
    // Cifrada a partir do texto da caixa: uma nova tentativa de salvar não cifra duas vezes.
    DefinirCampo("SENHA", TCriptografia::Criptografar(FUi->DBEdit3->text()));
    return true;
}

void TFrmUsuarios::btnSalvarClick()
{
    TConsulta* Cadastro = QryCadastro();
    const bool EmEdicao = Cadastro && (Cadastro->Estado() == TEstadoConsulta::Inserindo ||
                                       Cadastro->Estado() == TEstadoConsulta::Editando);
    // Validation runs only in insert or edit mode. A save in any other state goes straight to the
    // base class.
    if (EmEdicao && !ValidarSenha())
        return;
    // Pending permission changes are written before the base class saves the user record.
    if (FQryPermissoes && (FQryPermissoes->Estado() == TEstadoConsulta::Inserindo ||
                           FQryPermissoes->Estado() == TEstadoConsulta::Editando))
        FQryPermissoes->Gravar();
    TFrmBaseGrud::btnSalvarClick();
}

void TFrmUsuarios::btnExibirClick()
{
    // The button's own text holds the state. "Exibir" shows both password boxes in clear and
    // relabels the button "Ocultar"; any other text masks them and relabels it "Exibir".
    const bool Exibir = FUi->btnExibir->text() == QLatin1String("Exibir");
    const QLineEdit::EchoMode Modo = Exibir ? QLineEdit::Normal : QLineEdit::Password;
    FUi->DBEdit3->setEchoMode(Modo);
    FUi->EditConfirma->setEchoMode(Modo);
    FUi->btnExibir->setText(Exibir ? QStringLiteral("Ocultar") : QStringLiteral("Exibir"));
}

void TFrmUsuarios::AtualizarPermissoes(const QString& SimNao)
{
    // Todas as linhas do usuário, em todas as empresas.
    try {
        // One UPDATE sets all four rights to SimNao. On error it is rethrown as ERotinaSQL
        // carrying the text from LogErroSQL. The list and tree are reloaded only on success.
        std::unique_ptr<TConsulta> Q = CriarQuery();
        Q->DefinirSql(QStringLiteral(
            " UPDATE PERMISSAO_USUARIO SET"
            " PERMISSAO_VISUALIZAR=:SIMNAO,PERMISSAO_INCLUIR=:SIMNAO,PERMISSAO_EDITAR=:SIMNAO,"
            "PERMISSAO_EXCLUIR=:SIMNAO WHERE IDUSUARIO=:IDUSUARIO"));
        Q->Param(QStringLiteral("SIMNAO"), SimNao);
        Q->Param(QStringLiteral("IDUSUARIO"), CodigoUsuario());
        Q->Executar();
    } catch (const std::exception& Erro) {
        throw ERotinaSQL(LogErroSQL(QStringLiteral("SQLUpdatePermissao"), Erro).toStdString());
    }
    AbrirPermissoes(CodigoUsuario());
    CarregarArvore();
}

void TFrmUsuarios::SpeedButton1Click()
{
    // Sets every right of the user to NAO.
    AtualizarPermissoes(QStringLiteral("NAO"));
}

void TFrmUsuarios::BtnLimpaTudoClick()
{
    // Sets every right of the user to SIM.
    AtualizarPermissoes(QStringLiteral("SIM"));
}

// Leaves FQryPermissoes in insert mode with user, company, form and all four rights set to Valor.
// The caller must call Gravar, possibly after changing one right.
void TFrmUsuarios::InserirPermissao(int IdFormulario, const char* Valor)
{
    FQryPermissoes->Inserir();
    FQryPermissoes->Campo(QStringLiteral("IDUSUARIO")).Definir(CodigoUsuario());
    FQryPermissoes->Campo(QStringLiteral("IDEMPRESA")).Definir(EmpresaAtual());
    FQryPermissoes->Campo(QStringLiteral("IDFORMULARIO")).Definir(IdFormulario);
    for (const TDireito& Direito : Direitos)
        FQryPermissoes->Campo(QString::fromLatin1(Direito.Campo)).Definir(Valor);
}

void TFrmUsuarios::BtnCadastraPermissoesClick()
{
    if (!FQryPermissoes || !BaseDados)
        return;
    // Reloads this user's rows, then adds a row with all rights SIM for each form that has none,
    // writing each at once. Inactive or expired rows are not loaded, so their forms get a new row
    // too. With 10 forms and 7 loaded rows, 3 rows are inserted.
    AbrirPermissoes(CodigoUsuario());
    TConsulta& Formularios = BaseDados->QryFormularios;
    Formularios.Reabrir();
    for (Formularios.Primeiro(); !Formularios.Eof(); Formularios.Proximo()) {
        const int Id = Formularios.Campo(QStringLiteral("IDFORMULARIO")).AsInteger();
        if (FQryPermissoes->Localizar(QStringLiteral("IDFORMULARIO"), Id))
            continue;
        InserirPermissao(Id, "SIM");
        FQryPermissoes->Gravar();
    }
    AbrirPermissoes(CodigoUsuario());
    CarregarArvore();
}

void TFrmUsuarios::CarregarArvore()
{
    QTreeWidget* Arvore = FUi->TreeViewPermissoes;
    // The tree is rebuilt from scratch, so the current item and the expansion state are lost.
    // Callers that need them back use SelecionarNo.
    Arvore->clear();
    if (!BaseDados)
        return;
    TConsulta Categorias(BaseDados->DBConexao,
                         QStringLiteral("SELECT DISTINCT CATEGORIA FROM FORMULARIO ORDER BY "
                                        "CATEGORIA"));
    Categorias.Abrir();
    // One top-level node per distinct CATEGORIA, each filled with its forms.
    for (; !Categorias.Eof(); Categorias.Proximo()) {
        const QString Categoria = Categorias.Campo(0).AsString();
        auto* No = new QTreeWidgetItem(Arvore, {PrefixoCategoria + Categoria});
        CarregarFormulariosCategoria(No, Categoria);
    }
    ExpandirCategorias();
}

void TFrmUsuarios::CarregarFormulariosCategoria(QTreeWidgetItem* NoCategoria,
                                                const QString& Categoria)
{
    // The user and company are in the ON clause, so the LEFT JOIN keeps every form of the
    // category, and COALESCE shows NAO for forms without a row. IS NOT DISTINCT FROM lets a null
    // parameter match forms whose CATEGORIA is null.
    TConsulta Formularios(
        BaseDados->DBConexao,
        QStringLiteral("SELECT F.IDFORMULARIO, F.TITULO_FORMULARIO, "
                       "COALESCE(P.PERMISSAO_VISUALIZAR, 'NAO') AS PERMISSAO_VISUALIZAR, "
                       "COALESCE(P.PERMISSAO_INCLUIR, 'NAO') AS PERMISSAO_INCLUIR, "
                       "COALESCE(P.PERMISSAO_EDITAR, 'NAO') AS PERMISSAO_EDITAR, "
                       "COALESCE(P.PERMISSAO_EXCLUIR, 'NAO') AS PERMISSAO_EXCLUIR "
                       "FROM FORMULARIO F LEFT JOIN PERMISSAO_USUARIO P ON P.IDFORMULARIO = "
                       "F.IDFORMULARIO AND P.IDUSUARIO = :IDUSUARIO AND P.IDEMPRESA = :IDEMPRESA "
                       "WHERE F.CATEGORIA IS NOT DISTINCT FROM :CATEGORIA "
                       "ORDER BY F.TITULO_FORMULARIO"));
    const int Usuario = CodigoUsuario();
    // A missing user, 0 or less, is bound as -1.
    Formularios.Param(QStringLiteral("IDUSUARIO"), Usuario > 0 ? Usuario : -1);
    Formularios.Param(QStringLiteral("IDEMPRESA"), EmpresaAtual());
    Formularios.Param(QStringLiteral("CATEGORIA"),
                      Categoria.isNull() ? QVariant() : QVariant(Categoria));
    Formularios.Abrir();
    for (; !Formularios.Eof(); Formularios.Proximo()) {
        auto* NoForm = new QTreeWidgetItem(
            NoCategoria, {PrefixoFormulario +
                          Formularios.Campo(QStringLiteral("TITULO_FORMULARIO")).AsString()});
        // Form nodes carry IDFORMULARIO as data. The right nodes below carry 1 to 4, and
        // SelecionarNo and the click handler tell them apart by depth.
        NoForm->setData(0, Qt::UserRole,
                        Formularios.Campo(QStringLiteral("IDFORMULARIO")).AsInteger());
        int Dado = 1;
        for (const TDireito& Direito : Direitos) {
            const bool Sim = Formularios.Campo(QString::fromLatin1(Direito.Campo)).AsString() ==
                             QLatin1String("SIM");
            auto* NoDireito = new QTreeWidgetItem(
                NoForm, {(Sim ? Marcado : Desmarcado) + QString::fromUtf8(Direito.Nome)});
            NoDireito->setData(0, Qt::UserRole, Dado++);
        }
    }
}

void TFrmUsuarios::ExpandirCategorias()
{
    QTreeWidget* Arvore = FUi->TreeViewPermissoes;
    // Collapses everything, then expands only the categories: forms are visible and their rights
    // stay folded.
    Arvore->collapseAll();
    for (int I = 0; I < Arvore->topLevelItemCount(); ++I)
        Arvore->topLevelItem(I)->setExpanded(true);
}

void TFrmUsuarios::SelecionarNo(int IdFormulario)
{
    // Só os nós de tela: os de direito também levam números (1 a 4) no dado.
    QTreeWidget* Arvore = FUi->TreeViewPermissoes;
    // Searches only the second level, where form nodes are.
    for (int C = 0; C < Arvore->topLevelItemCount(); ++C) {
        QTreeWidgetItem* Categoria = Arvore->topLevelItem(C);
        for (int F = 0; F < Categoria->childCount(); ++F) {
            QTreeWidgetItem* No = Categoria->child(F);
            if (No->data(0, Qt::UserRole).toInt() == IdFormulario) {
                Arvore->setCurrentItem(No);
                No->setExpanded(true);
                return;
            }
        }
    }
}

bool TFrmUsuarios::eventFilter(QObject* Objeto, QEvent* Evento)
{
    QTreeWidget* Arvore = FUi ? FUi->TreeViewPermissoes : nullptr;
    // Only presses on the viewport are intercepted. Everything else goes to the base class.
    if (Arvore && Objeto == Arvore->viewport() && Evento->type() == QEvent::MouseButtonPress) {
        const QPoint Ponto = static_cast<QMouseEvent*>(Evento)->position().toPoint();
        QTreeWidgetItem* No = Arvore->itemAt(Ponto);
        if (!No)
            return false;
        // À esquerda do texto fica o botão de expandir: esse clique é só da árvore.
        if (Ponto.x() < Arvore->visualItemRect(No).left())
            return false;
        // The press is consumed by returning true, so the tree does not also handle it. The toggle
        // runs inside ExecutarProtegido.
        ExecutarProtegido([this, No] { TreeViewPermissoesMouseDown(No); });
        return true;
    }
    return TFrmBaseGrud::eventFilter(Objeto, Evento);
}

// Dispatches by depth. A top-level node is a category, a second-level node with data is a form,
// and a deeper node with data 1 to 4 is a right.
void TFrmUsuarios::TreeViewPermissoesMouseDown(QTreeWidgetItem* No)
{
    if (!No)
        return;
    FUi->TreeViewPermissoes->setCurrentItem(No);
    QTreeWidgetItem* Pai = No->parent();
    if (!Pai) {
        AlternarCategoria(No);
    } else if (!Pai->parent() && No->data(0, Qt::UserRole).isValid()) {
        AlternarFormulario(No);
    } else {
        const int Dado = No->data(0, Qt::UserRole).toInt();
        if (Dado >= 1 && Dado <= 4)
            AlternarPermissao(No);
    }
}

// Counts this user's rows for the category in the current company, regardless of status or end
// date. Any error counts as zero, so the click then offers a grant.
bool TFrmUsuarios::CategoriaTemPermissoes(const QString& Categoria)
{
    try {
        TConsulta Q(BaseDados->DBConexao,
                    QStringLiteral("SELECT COUNT(*) as TOTAL FROM PERMISSAO_USUARIO P INNER JOIN "
                                   "FORMULARIO F ON (P.IDFORMULARIO = F.IDFORMULARIO) WHERE "
                                   "P.IDUSUARIO = :IDUSUARIO   AND P.IDEMPRESA = :IDEMPRESA   "
                                   "AND F.CATEGORIA = :CATEGORIA"));
        Q.Param(QStringLiteral("IDUSUARIO"), CodigoUsuario());
        Q.Param(QStringLiteral("IDEMPRESA"), EmpresaAtual());
        Q.Param(QStringLiteral("CATEGORIA"), Categoria);
        Q.Abrir();
        return Q.Campo(0).AsInteger() > 0;
    } catch (const std::exception&) {
        return false;
    }
}

void TFrmUsuarios::AlternarCategoria(QTreeWidgetItem* No)
{
    // The prefix is stripped to get the category name used in the SQL.
    const QString Categoria = SemPrefixo(No->text(0), PrefixoCategoria);
    if (CodigoUsuario() <= 0) {
        Informar(QString::fromUtf8(SemUsuario));
        return;
    }
    // Any existing row makes the click a removal; otherwise it is a grant. Both ask for
    // confirmation first.
    if (CategoriaTemPermissoes(Categoria)) {
        if (PerguntarSimNao(
                QStringLiteral("Confirmar Remoção em Massa"),
                QStringLiteral("Deseja REMOVER todas as permissões da categoria \"%1\"?")
                    .arg(Categoria)))
            AplicarCategoria(Categoria, false);
    } else if (PerguntarSimNao(
                   QStringLiteral("Confirmar Concessão em Massa"),
                   QStringLiteral("Deseja CONCEDER todas as permissões da categoria \"%1\"?")
                       .arg(Categoria))) {
        AplicarCategoria(Categoria, true);
    }
}

void TFrmUsuarios::AplicarCategoria(const QString& Categoria, bool Conceder)
{
    {
        // Runs in one transaction. A grant inserts a row with all rights SIM only for forms of the
        // category that have no row for this user and company. A removal deletes every row for the
        // category's forms. Both then reload the list and the tree.
        TTransacao Transacao(BaseDados->DBConexao);
        TConsulta Q(Transacao,
                    Conceder
                        ? QStringLiteral(
                              "INSERT INTO PERMISSAO_USUARIO (IDUSUARIO, IDEMPRESA, IDFORMULARIO, "
                              "PERMISSAO_VISUALIZAR, PERMISSAO_INCLUIR, PERMISSAO_EDITAR, "
                              "PERMISSAO_EXCLUIR) SELECT :IDUSUARIO, :IDEMPRESA, F.IDFORMULARIO, "
                              "'SIM', 'SIM', 'SIM', 'SIM' FROM FORMULARIO F WHERE F.CATEGORIA = "
                              ":CATEGORIA AND NOT EXISTS (SELECT 1 FROM PERMISSAO_USUARIO P WHERE "
                              "P.IDUSUARIO = :IDUSUARIO AND P.IDEMPRESA = :IDEMPRESA AND "
                              "P.IDFORMULARIO = F.IDFORMULARIO)")
                        : QStringLiteral("DELETE FROM PERMISSAO_USUARIO WHERE IDUSUARIO = "
                                         ":IDUSUARIO   AND IDEMPRESA = :IDEMPRESA   AND "
                                         "IDFORMULARIO IN (SELECT IDFORMULARIO FROM FORMULARIO "
                                         "WHERE CATEGORIA = :CATEGORIA)"));
        Q.Param(QStringLiteral("IDUSUARIO"), CodigoUsuario());
        Q.Param(QStringLiteral("IDEMPRESA"), EmpresaAtual());
        Q.Param(QStringLiteral("CATEGORIA"), Categoria);
        Q.Executar();
        Transacao.Commit();
    }
    AbrirPermissoes(CodigoUsuario());
    CarregarArvore();
}

void TFrmUsuarios::AlternarFormulario(QTreeWidgetItem* No)
{
    const QString Titulo = SemPrefixo(No->text(0), PrefixoFormulario);
    const int IdFormulario = No->data(0, Qt::UserRole).toInt();
    if (CodigoUsuario() <= 0) {
        Informar(QString::fromUtf8(SemUsuario));
        return;
    }
    // A loaded row for the form means removing the whole row. Otherwise a new row with all rights
    // SIM is inserted and written. Either way the user confirms first.
    if (FQryPermissoes->Localizar(QStringLiteral("IDFORMULARIO"), IdFormulario)) {
        if (!PerguntarSimNao(
                QStringLiteral("Confirmar Remoção"),
                QStringLiteral("Deseja REMOVER todas as permissões do formulário \"%1\"?")
                    .arg(Titulo)))
            return;
        FQryPermissoes->Excluir();
    } else {
        if (!PerguntarSimNao(
                QStringLiteral("Confirmar Concessão"),
                QStringLiteral("Deseja CONCEDER todas as permissões do formulário \"%1\"?")
                    .arg(Titulo)))
            return;
        InserirPermissao(IdFormulario, "SIM");
        FQryPermissoes->Gravar();
    }
    // The tree is rebuilt and the form node is selected and expanded again.
    CarregarArvore();
    SelecionarNo(IdFormulario);
}

void TFrmUsuarios::AlternarPermissao(QTreeWidgetItem* No)
{
    if (CodigoUsuario() < 1) {
        Informar(QString::fromUtf8(SemUsuario));
        return;
    }
    // Dado is between 1 and 4, as TreeViewPermissoesMouseDown checks. The parent is the form node
    // that holds IDFORMULARIO.
    const int Dado = No->data(0, Qt::UserRole).toInt();
    const int IdFormulario = No->parent()->data(0, Qt::UserRole).toInt();
    const TDireito& Direito = Direitos[Dado - 1];
    // An existing row is edited in place. Without one, a row is inserted with all rights NAO, so
    // the toggle grants only this right.
    if (FQryPermissoes->Localizar(QStringLiteral("IDFORMULARIO"), IdFormulario)) {
        FQryPermissoes->Editar();
    } else {
        InserirPermissao(IdFormulario, "NAO");
    }
    TCampo& Campo = FQryPermissoes->Campo(QString::fromLatin1(Direito.Campo));
    // Anything other than SIM counts as not granted and becomes SIM; SIM becomes NAO. For example
    // NAO turns into SIM and is reported as CONCEDIDA.
    const bool Concedida = Campo.AsString() != QLatin1String("SIM");
    Campo.Definir(Concedida ? QStringLiteral("SIM") : QStringLiteral("NAO"));
    try {
        FQryPermissoes->Gravar();
    } catch (...) {
        FQryPermissoes->Cancelar();
        throw;
    }
    Informar(QStringLiteral("Permissão \"%1\" %2 com sucesso!")
                 .arg(QString::fromUtf8(Direito.Nome),
                      Concedida ? QStringLiteral("CONCEDIDA") : QStringLiteral("REMOVIDA")));
    CarregarArvore();
    SelecionarNo(IdFormulario);
}
