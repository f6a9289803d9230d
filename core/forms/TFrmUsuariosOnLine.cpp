// Lista dos usuários conectados.
#include "core/forms/TFrmUsuariosOnLine.h"
#include "ui_TFrmUsuariosOnLine.h"

#include "core/TBaseDados.h"
#include "core/forms/TelasConsulta.h"
#include "platform/db/TConsulta.h"
#include "platform/db/TModeloConsulta.h"

#include <QKeyEvent>

// Global handle to the open window; the destructor clears it only while it still points to this
// instance.
TFrmUsuariosOnLine* FrmUsuariosOnLine = nullptr;

TFrmUsuariosOnLine::TFrmUsuariosOnLine(QWidget* Dono)
    : TFrmBaseHeranca(Dono), FUi(std::make_unique<Ui::TFrmUsuariosOnLine>())
{
    FUi->setupUi(this);
    setWindowTitle(QStringLiteral("Usuários On-Line"));
    // Without a database the query and grid model are never created. The grid stays empty, and
    // FormShow and FormClose skip their query calls.
    if (BaseDados) {
        FQryUsuario = std::make_unique<TConsulta>(
            BaseDados->DBConexao,
            QStringLiteral("SELECT CODIGO, NOME FROM CAD_USUARIO WHERE ONLINE = 'SIM' ORDER BY "
                           "NOME"));
        FdsUsuario = std::make_unique<TModeloConsulta>(FQryUsuario.get());
        // Only NOME is shown, titled "Usuário" and 308 pixels wide; CODIGO is loaded but hidden.
        ConfigurarGrade(FUi->DBGrid1, *FQryUsuario, FdsUsuario.get(), {{"NOME", "Usuário", 308}},
                        {"CODIGO"});
    }
    connect(FUi->btnSair, &QPushButton::clicked, this, &QWidget::close);
}

TFrmUsuariosOnLine::~TFrmUsuariosOnLine()
{
    // The grid is detached before the model and query are freed, so it never holds a model that is
    // already destroyed. The model goes before the query it reads.
    FUi->DBGrid1->setModel(nullptr);
    FdsUsuario.reset();
    FQryUsuario.reset();
    if (FrmUsuariosOnLine == this)
        FrmUsuariosOnLine = nullptr;
}

QTableView* TFrmUsuariosOnLine::DBGrid1() const
{
    return FUi->DBGrid1;
}
QPushButton* TFrmUsuariosOnLine::btnSair() const
{
    return FUi->btnSair;
}

void TFrmUsuariosOnLine::FormShow()
{
    TFrmBaseHeranca::FormShow();
    // Reopened on every show, so the list reflects who is online at that moment rather than at
    // construction.
    if (FQryUsuario)
        FQryUsuario->Reabrir();
}

void TFrmUsuariosOnLine::FormClose()
{
    TFrmBaseHeranca::FormClose();
    if (FQryUsuario)
        FQryUsuario->Fechar();
}

bool TFrmUsuariosOnLine::FormKeyDown(QKeyEvent& Tecla)
{
    // Escape, Return and Enter all act as the Sair button, which closes the window, and report the
    // key as handled.
    switch (Tecla.key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FUi->btnSair->click();
        return true;
    default:
        return TFrmBaseHeranca::FormKeyDown(Tecla);
    }
}
