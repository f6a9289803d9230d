// Lista dos usuários conectados.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

#include <memory>

class QPushButton;
class QTableView;
class TConsulta;
class TModeloConsulta;
namespace Ui {
class TFrmUsuariosOnLine;
}

/// "Usuários On-Line": os usuários cujo ONLINE é 'SIM'.
class TFrmUsuariosOnLine : public TFrmBaseHeranca
{
    Q_OBJECT

public:
    explicit TFrmUsuariosOnLine(QWidget* Dono = nullptr);
    ~TFrmUsuariosOnLine() override;

    // Null when no database existed at construction.
    TConsulta* QryUsuario() const { return FQryUsuario.get(); }
    QTableView* DBGrid1() const;
    QPushButton* btnSair() const;

    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent& Tecla) override;

private:
    std::unique_ptr<Ui::TFrmUsuariosOnLine> FUi;
    // Owned here; freed explicitly in the destructor after the grid lets go of the model.
    std::unique_ptr<TConsulta> FQryUsuario;
    // The grid's model over FQryUsuario; it must be released before the query.
    std::unique_ptr<TModeloConsulta> FdsUsuario;
};

extern TFrmUsuariosOnLine* FrmUsuariosOnLine;
