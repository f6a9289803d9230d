// A pesquisa de um cadastro pelo código ou pelo nome, aberta pelas edições de busca do balcão.
#pragma once

#include "pos/forms/TDialogoPDV.h"
#include "platform/db/TConsulta.h"

#include <QList>
#include <QString>

#include <memory>

class QComboBox;
class QLineEdit;
class QTableView;
class TModeloConsulta;
namespace Ui {
class TFrmProcuraCadastroPDV;
}

/// Um campo por onde se procura: igual (número) ou contendo o texto (sem diferenciar caixa).
struct TCampoProcuraPDV
{
    QString Campo;
    QString Rotulo;
    bool Igual = false;
};

/// Lista CODIGO e NOME das linhas de SqlBase (um SELECT com WHERE) filtradas pelo campo
/// escolhido; o texto digitado vai sempre como parâmetro. Enter ou duplo clique escolhem a linha
/// atual (Codigo) e fecham com OK; Esc cancela.
class TFrmProcuraCadastroPDV : public TDialogoPDV
{
    Q_OBJECT
public:
    TFrmProcuraCadastroPDV(TConexao& Conexao, const QString& SqlBase,
                           QList<TCampoProcuraPDV> Campos, QWidget* Dono = nullptr);
    ~TFrmProcuraCadastroPDV() override;

    QComboBox* cbxCampo() const;
    QLineEdit* edtProcurar() const;
    QTableView* grdProcura() const;

    void Pesquisar();
    bool FormKeyDown(QKeyEvent& Tecla);

    TConsulta QryProcura;
    int Codigo = 0;

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    void Escolher();
    void DesligarGrade();
    QString FSqlBase;
    QList<TCampoProcuraPDV> FCampos;
    std::unique_ptr<Ui::TFrmProcuraCadastroPDV> FUi;
    TModeloConsulta* FModelo = nullptr;
};
