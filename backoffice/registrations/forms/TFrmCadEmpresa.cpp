// Cadastro de uma empresa nova.
#include "backoffice/registrations/forms/TFrmCadEmpresa.h"
#include "ui_TFrmCadEmpresa.h"

#include "backoffice/registrations/RotinasCadastro.h"
#include "backoffice/registrations/forms/TFrmPesquisaMunicipio.h"
#include "core/TBaseDados.h"
#include "core/forms/CaixasMensagem.h"
#include "platform/ui/ExibicaoDialogo.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/ui/TFiltroTeclas.h"

#include <QFile>
#include <QFileDialog>
#include <QFocusEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include <stdexcept>

// Points at the live dialog; the destructor clears it only when it still points at that same
// instance.
TFrmCadEmpresa* FrmCadEmpresa = nullptr;

namespace {

// The case rule applied to a bound box's text before the text is written to its column.
enum class TCaixaLetra
{
    Normal,
    Maiusculas,
    Minusculas
};

// Throws std::runtime_error when BaseDados is null. Because QryParametros is initialized from this
// before FUi, the constructor fails before any widget is built.
TConexao& ConexaoCompartilhada()
{
    if (!BaseDados)
        throw std::runtime_error("O módulo de dados não foi criado.");
    return BaseDados->DBConexao;
}

} // namespace

// One line edit bound to one CONFIG_EMPRESAS column, with its case rule. Each textEdited lambda
// holds its own copy.
struct TFrmCadEmpresa::TLigacao
{
    QLineEdit* Caixa;
    QString Campo;
    TCaixaLetra Letra;
};

TFrmCadEmpresa::TFrmCadEmpresa(QWidget* Dono)
    : QDialog(Dono),
      QryParametros(ConexaoCompartilhada(), QStringLiteral("SELECT * FROM CONFIG_EMPRESAS WHERE "
                                                           "EMPRESA=:EMPRESA")),
      FUi(std::make_unique<Ui::TFrmCadEmpresa>())
{
    // setupUi has to run before FLigacoes is filled, because the binding table takes its widget
    // pointers from FUi.
    FUi->setupUi(this);
    setObjectName(QStringLiteral("FrmCadEmpresa"));
    QryParametros.DefinirAutoIncremento(QStringLiteral("EMPRESA"));
    QryParametros.DefinirCampo(QStringLiteral("EMPRESA"))
        .DefinirRotulo(QStringLiteral("ID Empresa"));

    // RAZAO_SOCIAL is forced to upper case and SITE and EMAIL to lower case; the rest are stored
    // as typed. CarregarCampos fills the boxes from this same table.
    FLigacoes = {
        {FUi->EditRazaoSocial, QStringLiteral("RAZAO_SOCIAL"), TCaixaLetra::Maiusculas},
        {FUi->EditNomeFantasia, QStringLiteral("NOME_FANTASIA"), TCaixaLetra::Normal},
        {FUi->EditCNPJ, QStringLiteral("CNPJ"), TCaixaLetra::Normal},
        {FUi->EditIE, QStringLiteral("INSC_ESTADUAL"), TCaixaLetra::Normal},
        {FUi->EditIM, QStringLiteral("INSC_MUNICIPAL"), TCaixaLetra::Normal},
        {FUi->EditCNAE, QStringLiteral("ATIVIDADE_CNAE"), TCaixaLetra::Normal},
        {FUi->edtCEP, QStringLiteral("END_CEP"), TCaixaLetra::Normal},
        {FUi->EditEndereco, QStringLiteral("END_ENDERECO"), TCaixaLetra::Normal},
        {FUi->EditNumero, QStringLiteral("END_NUMERO"), TCaixaLetra::Normal},
        {FUi->EditComplemento, QStringLiteral("END_COMPLEMENTO"), TCaixaLetra::Normal},
        {FUi->EditBairro, QStringLiteral("END_BAIRRO"), TCaixaLetra::Normal},
        {FUi->IDBEditDialog1, QStringLiteral("END_IDCIDADE"), TCaixaLetra::Normal},
        {FUi->EditCidade, QStringLiteral("END_CIDADE"), TCaixaLetra::Normal},
        {FUi->EditUF, QStringLiteral("END_UF"), TCaixaLetra::Normal},
        {FUi->EditTelefone, QStringLiteral("TELEFONE"), TCaixaLetra::Normal},
        {FUi->EditSite, QStringLiteral("SITE"), TCaixaLetra::Minusculas},
        {FUi->EditEmail, QStringLiteral("EMAIL"), TCaixaLetra::Minusculas},
    };
    for (const TLigacao& Ligacao : FLigacoes) {
        // Boxes that are read-only at construction get no edit handler. Their columns change only
        // through code that calls EscreverCampo directly.
        if (Ligacao.Caixa->isReadOnly())
            continue;
        // textEdited fires only for user edits and not for setText, so the setText inside
        // TextoEditado does not call it again.
        connect(Ligacao.Caixa, &QLineEdit::textEdited, this, [this, Ligacao](const QString& Texto) {
            ExecutarProtegido([&] { TextoEditado(Ligacao, Texto); });
        });
    }
    connect(FUi->cbRegimeTributario, &QComboBox::activated, this, [this](int Indice) {
        // The combo index starts at 0 and REGIME_TRIB starts at 1, so index 0 is written as 1.
        // CarregarCampos subtracts 1 on the way back. activated fires only for a user choice.
        ExecutarProtegido([&] { EscreverCampo(QStringLiteral("REGIME_TRIB"), Indice + 1); });
    });

    // Both radio buttons lead to the same handler, which reads the checked state rather than the
    // sender.
    LigarProtegido(FUi->rbJuridica, &QRadioButton::clicked, this,
                   &TFrmCadEmpresa::TipoClienteClick);
    LigarProtegido(FUi->rbFisica, &QRadioButton::clicked, this, &TFrmCadEmpresa::TipoClienteClick);
    LigarProtegido(FUi->BtnLogoRelatorios, &QPushButton::clicked, this,
                   &TFrmCadEmpresa::BtnLogoRelatoriosClick);
    LigarProtegido(FUi->btnGravar, &QPushButton::clicked, this, &TFrmCadEmpresa::btnGravarClick);
    LigarProtegido(FUi->btnCancelar, &QPushButton::clicked, this,
                   &TFrmCadEmpresa::btnCancelarClick);
    LigarProtegido(FUi->btnPesquisaCidade, &QToolButton::clicked, this,
                   &TFrmCadEmpresa::btnPesquisaCidadeClick);
    // Only integers from 0 to 9999999 can be typed, so toInt in IDBEditDialog1Exit sees digits; an
    // empty box is still possible.
    FUi->IDBEditDialog1->setValidator(new QIntValidator(0, 9999999, FUi->IDBEditDialog1));
    // eventFilter treats the FocusOut of these three boxes as their exit events.
    FUi->EditCNPJ->installEventFilter(this);
    FUi->edtCEP->installEventFilter(this);
    FUi->IDBEditDialog1->installEventFilter(this);

    // A consulta não tem um evento de linha nova: a passagem para inserção o faz.
    connect(&QryParametros, &TConsulta::PosicaoAlterada, this, [this] {
        // Leaving the insert state resets the flag. Only the first position signal while inserting
        // applies the defaults, so later signals during the same insert do not overwrite what the
        // user typed.
        if (QryParametros.Estado() != TEstadoConsulta::Inserindo) {
            FPadroesAplicados = false;
        } else if (!FPadroesAplicados) {
            FPadroesAplicados = true;
            QryParametrosNewRecord();
        }
    });
    // The key filter handles the Enter navigation described in FormKeyDown.
    TFiltroTeclas::Registrar(this, [this](QKeyEvent& Tecla) { return FormKeyDown(Tecla); });
}

TFrmCadEmpresa::~TFrmCadEmpresa()
{
    // Another instance may have replaced the global since this one was created, so it is left
    // alone in that case.
    if (FrmCadEmpresa == this)
        FrmCadEmpresa = nullptr;
}

void TFrmCadEmpresa::QryParametrosNewRecord()
{
    PreencherPadroesEmpresa(QryParametros);
}

void TFrmCadEmpresa::showEvent(QShowEvent* Evento)
{
    QDialog::showEvent(Evento);
    // The fields are reloaded from the query on every show, not only the first one.
    ExecutarProtegido([this] { FormShow(); });
}

void TFrmCadEmpresa::FormShow()
{
    CarregarCampos();
    FUi->EditRazaoSocial->setFocus();
}

bool TFrmCadEmpresa::FormKeyDown(QKeyEvent& Tecla)
{
    // Returning false passes every key other than Return or Enter on unchanged.
    if (Tecla.type() != QEvent::KeyPress ||
        (Tecla.key() != Qt::Key_Return && Tecla.key() != Qt::Key_Enter))
        return false;
    QWidget* Foco = focusWidget();
    // Multi-line text keeps Enter for line breaks.
    if (qobject_cast<QPlainTextEdit*>(Foco) || qobject_cast<QTextEdit*>(Foco))
        return false;
    // Enter clicks a focused button. The two type radio buttons are excluded, so Enter on them
    // moves on instead of changing the type.
    if (auto* Botao = qobject_cast<QAbstractButton*>(Foco);
        Botao && Botao != FUi->rbJuridica && Botao != FUi->rbFisica) {
        Botao->click();
        return true;
    }
    // Moving the focus forward causes the FocusOut that eventFilter turns into the box's exit
    // check.
    focusNextChild();
    return true;
}

void TFrmCadEmpresa::keyPressEvent(QKeyEvent* Evento)
{
    // Esc não fecha o cadastro: só "Cancelar e Sair" (ou o fechar da janela) descarta a linha.
    if (Evento->key() == Qt::Key_Escape) {
        // The key is accepted and the base handler is skipped, so QDialog never calls reject for
        // Esc.
        Evento->accept();
        return;
    }
    QDialog::keyPressEvent(Evento);
}

QString TFrmCadEmpresa::Tipo() const
{
    // Anything other than rbFisica checked counts as JURIDICA, including when neither button is
    // checked.
    return FUi->rbFisica->isChecked() ? QStringLiteral("FISICA") : QStringLiteral("JURIDICA");
}

void TFrmCadEmpresa::TipoClienteClick()
{
    // The document already typed is not checked again here; that happens on the next exit from its
    // box.
    EscreverCampo(QStringLiteral("TIPO"), Tipo());
    FUi->lblCNPJ->setText(TipoDocumentoEmpresa(Tipo()));
}

bool TFrmCadEmpresa::EditCNPJExit()
{
    return ValidarDocumento();
}

bool TFrmCadEmpresa::ValidarDocumento()
{
    const std::optional<QString> Documento = ConferirDocumento(Tipo(), FUi->EditCNPJ->text());
    if (!Documento) {
        MsgAtencao(
            QStringLiteral("%1 inválido ou não informado!").arg(TipoDocumentoEmpresa(Tipo())));
        // This flag makes btnGravarClick refuse to record while the document stays rejected.
        FSaidaRecusada = true;
        FUi->EditCNPJ->setFocus();
        return false;
    }
    AplicarDocumento(*Documento);
    return true;
}

void TFrmCadEmpresa::AplicarDocumento(const QString& Documento)
{
    // The flag is cleared even when the text is unchanged. When the box already shows the
    // formatted text, nothing is written, because TextoEditado already stored it while the user
    // typed.
    FSaidaRecusada = false;
    if (FUi->EditCNPJ->text() == Documento)
        return;
    FUi->EditCNPJ->setText(Documento);
    EscreverCampo(QStringLiteral("CNPJ"), Documento);
}

bool TFrmCadEmpresa::ValidarInscricaoEstadual()
{
    const QString Inscricao = FUi->EditIE->text();
    // An empty registration passes without looking at the UF.
    if (Inscricao.trimmed().isEmpty())
        return true;
    const std::optional<QString> Formatada =
        ConferirInscricaoEstadual(Inscricao, FUi->EditUF->text());
    if (!Formatada) {
        MsgErro(QStringLiteral("Isncrição Estadua Invalida!"));
        FUi->EditIE->setFocus();
        return false;
    }
    FUi->EditIE->setText(*Formatada);
    EscreverCampo(QStringLiteral("INSC_ESTADUAL"), *Formatada);
    return true;
}

void TFrmCadEmpresa::edtCEPExit()
{
    FormatarCEP();
}

void TFrmCadEmpresa::FormatarCEP()
{
    // The global qualifier selects the free function over this member of the same name. For
    // example, "01310100" becomes "01310-100". When the text is already in that form, nothing is
    // written.
    const QString CEP = ::FormatarCEP(FUi->edtCEP->text());
    if (CEP == FUi->edtCEP->text())
        return;
    FUi->edtCEP->setText(CEP);
    EscreverCampo(QStringLiteral("END_CEP"), CEP);
}

void TFrmCadEmpresa::IDBEditDialog1Exit()
{
    const QString Codigo = FUi->IDBEditDialog1->text().trimmed();
    // Without the editing check, a lookup would run outside insert or edit.
    if (Codigo.isEmpty() || !Editando())
        return;
    const std::optional<TMunicipio> Municipio =
        BuscarMunicipio(ConexaoCompartilhada(), Codigo.toInt());
    // For an unknown code, the city box shows "***" and the UF box, END_IDUF and END_UF are
    // cleared. END_IDCIDADE and END_CIDADE keep their previous values.
    if (!Municipio) {
        FUi->EditCidade->setText(QStringLiteral("***"));
        FUi->EditUF->clear();
        EscreverCampo(QStringLiteral("END_IDUF"), QVariant());
        EscreverCampo(QStringLiteral("END_UF"), QVariant());
        return;
    }
    FUi->EditCidade->setText(Municipio->Nome);
    FUi->EditUF->setText(Municipio->UF);
    EscreverCampo(QStringLiteral("END_IDCIDADE"), Municipio->Codigo);
    EscreverCampo(QStringLiteral("END_CIDADE"), Municipio->Nome);
    EscreverCampo(QStringLiteral("END_IDUF"), Municipio->CodigoUF);
    EscreverCampo(QStringLiteral("END_UF"), Municipio->UF);
}

void TFrmCadEmpresa::btnPesquisaCidadeClick()
{
    const std::optional<TMunicipio> Municipio =
        TFrmPesquisaMunicipio::Pesquisar(ConexaoCompartilhada(), this);
    if (!Municipio)
        return;
    // setText does not emit textEdited, so END_IDCIDADE is written here before the shared exit
    // logic fills the city and UF.
    FUi->IDBEditDialog1->setText(QString::number(Municipio->Codigo));
    EscreverCampo(QStringLiteral("END_IDCIDADE"), Municipio->Codigo);
    IDBEditDialog1Exit();
}

void TFrmCadEmpresa::BtnLogoRelatoriosClick()
{
    QFileDialog Dialogo(this, QStringLiteral("Logo na NF-e"), QString(),
                        QStringLiteral("Imagens (*.gif *.jpg *.jpeg *.bmp *.ico *.emf *.wmf "
                                       "*.png)"));
    Dialogo.setFileMode(QFileDialog::ExistingFile);
    // A cancelled dialog or an empty selection leaves IMG_LOGO untouched.
    if (ExibirModal(Dialogo) != QDialog::Accepted || Dialogo.selectedFiles().isEmpty())
        return;
    CarregarLogo(Dialogo.selectedFiles().constFirst());
}

void TFrmCadEmpresa::CarregarLogo(const QString& Arquivo)
{
    QFile Imagem(Arquivo);
    if (!Imagem.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Não foi possível ler o arquivo %1.").arg(Arquivo).toStdString());
    // The raw file bytes are stored. MostrarLogo decodes them, so a file that is not an image just
    // leaves the preview blank.
    EscreverCampo(QStringLiteral("IMG_LOGO"), Imagem.readAll());
    MostrarLogo();
}

void TFrmCadEmpresa::btnGravarClick()
{
    // The click takes the focus from EditCNPJ first, and that FocusOut sets FSaidaRecusada
    // synchronously, so a rejected document blocks this same click. The document itself is not
    // checked again here.
    if (FSaidaRecusada || !ValidarInscricaoEstadual())
        return;
    // The dialog is accepted even when the query is not in insert or edit, in which case there is
    // nothing to record.
    if (Editando())
        QryParametros.Gravar();
    accept();
}

void TFrmCadEmpresa::btnCancelarClick()
{
    // This goes through the overridden reject below, so the pending row is discarded.
    reject();
}

void TFrmCadEmpresa::reject()
{
    // Closing the window also arrives here, so the inserted row is cancelled on every path that
    // rejects.
    if (Editando())
        QryParametros.Cancelar();
    QDialog::reject();
}

bool TFrmCadEmpresa::eventFilter(QObject* Objeto, QEvent* Evento)
{
    if (Evento->type() != QEvent::FocusOut)
        return QDialog::eventFilter(Objeto, Evento);
    // A troca de janela (uma caixa de mensagem, outro programa) não é saída da caixa.
    const Qt::FocusReason Motivo = static_cast<QFocusEvent*>(Evento)->reason();
    // Returning false still delivers the event to the box.
    if (Motivo == Qt::ActiveWindowFocusReason || Motivo == Qt::PopupFocusReason)
        return false;
    if (Objeto == FUi->EditCNPJ) {
        // The check runs synchronously so that the flag is set before the handler of the button
        // that took the focus runs.
        const std::optional<QString> Documento = ConferirDocumento(Tipo(), FUi->EditCNPJ->text());
        FSaidaRecusada = !Documento;
        if (Documento) {
            ExecutarProtegido([&] { AplicarDocumento(*Documento); });
        } else {
            // A mensagem e a volta do foco vêm depois da troca de foco em curso.
            QTimer::singleShot(0, this, [this] {
                // The dialog may have been closed before the deferred call runs; in that case no
                // message is shown.
                if (isVisible())
                    ExecutarProtegido([this] { EditCNPJExit(); });
            });
        }
    } else if (Objeto == FUi->edtCEP) {
        ExecutarProtegido([this] { edtCEPExit(); });
    } else if (Objeto == FUi->IDBEditDialog1) {
        ExecutarProtegido([this] { IDBEditDialog1Exit(); });
    }
    // Always returns false, so the boxes still handle their own FocusOut.
    return false;
}

bool TFrmCadEmpresa::Editando() const
{
    // Both inserting and editing count as editing.
    return QryParametros.Estado() == TEstadoConsulta::Inserindo ||
           QryParametros.Estado() == TEstadoConsulta::Editando;
}

void TFrmCadEmpresa::EscreverCampo(const QString& Campo, const QVariant& Valor)
{
    // On an inactive or empty query the write is silently dropped.
    if (!QryParametros.Ativa() || QryParametros.Vazia())
        return;
    // A row that is only being browsed is first put into edit, so any edit handler can start
    // editing.
    if (!Editando())
        QryParametros.Editar();
    QryParametros.Campo(Campo).Definir(Valor);
}

void TFrmCadEmpresa::TextoEditado(const TLigacao& Ligacao, const QString& Texto)
{
    QString Valor = Texto;
    if (Ligacao.Letra == TCaixaLetra::Maiusculas)
        Valor = Texto.toUpper();
    else if (Ligacao.Letra == TCaixaLetra::Minusculas)
        Valor = Texto.toLower();
    if (Valor != Texto) {
        // setText moves the cursor to the end, so the position is saved and restored to allow
        // typing in the middle of the text.
        const int Cursor = Ligacao.Caixa->cursorPosition();
        Ligacao.Caixa->setText(Valor);
        Ligacao.Caixa->setCursorPosition(Cursor);
    }
    // Clearing a box stores a null column, not an empty string.
    EscreverCampo(Ligacao.Campo, Valor.isEmpty() ? QVariant() : QVariant(Valor));
}

void TFrmCadEmpresa::CarregarCampos()
{
    // With no row, the boxes keep whatever they already show.
    if (!QryParametros.Ativa() || QryParametros.Vazia())
        return;
    FUi->edtEmpresa->setText(QryParametros.Campo("EMPRESA").AsString());
    for (const TLigacao& Ligacao : FLigacoes)
        Ligacao.Caixa->setText(QryParametros.Campo(Ligacao.Campo).AsString());
    // Only the exact text "FISICA" checks rbFisica; any other value, null included, means
    // JURIDICA.
    const bool Fisica = QryParametros.Campo("TIPO").AsString() == QLatin1String("FISICA");
    FUi->rbFisica->setChecked(Fisica);
    FUi->rbJuridica->setChecked(!Fisica);
    FUi->lblCNPJ->setText(TipoDocumentoEmpresa(Tipo()));
    const TCampo& Regime = QryParametros.Campo("REGIME_TRIB");
    // A null REGIME_TRIB shows no selection (-1); for example, 3 selects index 2.
    FUi->cbRegimeTributario->setCurrentIndex(Regime.IsNull() ? -1 : Regime.AsInteger() - 1);
    MostrarLogo();
}

void TFrmCadEmpresa::MostrarLogo()
{
    QPixmap Logo;
    // Empty or undecodable bytes leave the pixmap null, and the preview is cleared.
    if (QryParametros.Ativa() && !QryParametros.Vazia())
        Logo.loadFromData(QryParametros.Campo("IMG_LOGO").AsBytes());
    if (Logo.isNull()) {
        FUi->ImgLogo->clear();
        return;
    }
    // The image is scaled to the label's current size and keeps its aspect ratio.
    FUi->ImgLogo->setPixmap(
        Logo.scaled(FUi->ImgLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}
