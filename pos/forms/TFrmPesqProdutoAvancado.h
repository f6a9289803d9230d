// A pesquisa detalhada de produtos (código, descrição, referência, código de barras).
#pragma once

#include "pos/forms/TDialogoPDV.h"
#include "platform/db/TConsulta.h"

#include <QString>

#include <memory>

class QLineEdit;
class QTableView;
class TModeloConsulta;
namespace Ui {
class TFrmPesqProdutoAvancado;
}

/// Filtra os produtos da empresa a cada mudança das caixas (F2 a F7 levam a elas; F8 filtra e
/// vai à grade). Enter ou duplo clique na grade escolhem o produto (vDescricao, vReferencia,
/// vCodigo) e fecham com OK; Esc fecha.
class TFrmPesqProdutoAvancado : public TDialogoPDV
{
    Q_OBJECT
public:
    explicit TFrmPesqProdutoAvancado(QWidget* Dono = nullptr);
    ~TFrmPesqProdutoAvancado() override;

    QLineEdit* edtCod() const;
    QLineEdit* edtDescricao() const;
    QLineEdit* edtReferencia() const;
    QLineEdit* edtAplicacao() const;
    QLineEdit* edtMarca() const;
    QLineEdit* edtBarra() const;
    QTableView* DBGrid1() const;

    void FiltrarProdutos();
    void SelecionarProduto();
    bool FormKeyDown(QKeyEvent& Tecla);

    TConsulta QryPesquisa;
    QString vDescricao;
    QString vReferencia;
    int vCodigo = 0;

private:
    std::unique_ptr<Ui::TFrmPesqProdutoAvancado> FUi;
    TModeloConsulta* FModelo = nullptr;
};

extern TFrmPesqProdutoAvancado* FrmPesqProdutoAvancado;
