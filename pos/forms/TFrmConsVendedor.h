// A lista de vendedores para escolher o vendedor da venda.
#pragma once

#include "pos/forms/TDialogoPDV.h"
#include "platform/db/TConsulta.h"

#include <QString>

#include <memory>

class QLineEdit;
class QTableView;
class TModeloConsulta;
namespace Ui {
class TFrmConsVendedor;
}

/// Lista os colaboradores vendedores cujo nome começa pelo texto digitado. Cima e Baixo no campo
/// movem a lista; Enter ou duplo clique escolhem; Esc fecha. Fechar de qualquer modo toma a
/// linha atual (idVendedor 0 e vNome vazio com a lista vazia).
class TFrmConsVendedor : public TDialogoPDV
{
    Q_OBJECT
public:
    explicit TFrmConsVendedor(QWidget* Dono = nullptr);
    ~TFrmConsVendedor() override;

    QLineEdit* edtLoc() const;
    QTableView* DBGrid1() const;

    void PesquisarVendedor();
    bool FormKeyDown(QKeyEvent& Tecla);
    void done(int Resultado) override;

    int idVendedor = 0;
    QString vNome;
    TConsulta QryVendedor;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    void MostrarLinhaAtual();

    std::unique_ptr<Ui::TFrmConsVendedor> FUi;
    TModeloConsulta* FModelo = nullptr;
};

extern TFrmConsVendedor* FrmConsVendedor;
