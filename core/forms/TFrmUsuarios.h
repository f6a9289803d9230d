// Cadastro dos usuários e das suas permissões.
#pragma once

#include "core/forms/TFrmBaseGrud.h"

#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TConsulta;
namespace Ui {
class TFrmUsuarios;
}

/// Cadastro de CAD_USUARIO com a senha cifrada e a árvore de direitos do usuário na empresa
/// atual (categoria > tela > Visualizar/Incluir/Editar/Excluir). Os direitos mudados pela
/// árvore e pelos botões de permissão são gravados na hora; os dados do usuário, no Salvar.
class TFrmUsuarios : public TFrmBaseGrud
{
    Q_OBJECT

public:
    explicit TFrmUsuarios(QWidget* Dono = nullptr);
    ~TFrmUsuarios() override;

    /// As linhas de PERMISSAO_USUARIO do usuário na empresa atual.
    TConsulta* QryPermissoes() const { return FQryPermissoes.get(); }

    // Componentes.
    QLineEdit* DBEdit1() const;
    QLineEdit* DBEdit2() const;
    QLineEdit* DBEdit3() const;
    QLineEdit* EditConfirma() const;
    QPushButton* btnExibir() const;
    QRadioButton* rbAtivoSim() const;
    QRadioButton* rbAtivoNao() const;
    QTreeWidget* TreeViewPermissoes() const;
    QPushButton* SpeedButton1() const;
    QPushButton* BtnCadastraPermissoes() const;
    QPushButton* BtnLimpaTudo() const;

    // Tratadores.
    void FormCreate() override;
    void btnNovoClick() override;
    void btnEditarClick() override;
    void btnSalvarClick() override;
    void QryCadastroAfterOpen() override;
    void btnExibirClick();
    void SpeedButton1Click();
    void BtnLimpaTudoClick();
    void BtnCadastraPermissoesClick();
    /// Clique na árvore: categoria, tela ou direito sob o mouse (nada no botão de expandir).
    void TreeViewPermissoesMouseDown(QTreeWidgetItem* No);

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    bool ValidarSenha();
    void CarregarArvore();
    void CarregarFormulariosCategoria(QTreeWidgetItem* NoCategoria, const QString& Categoria);
    void ExpandirCategorias();
    void SelecionarNo(int IdFormulario);
    void AlternarPermissao(QTreeWidgetItem* No);
    void AlternarCategoria(QTreeWidgetItem* No);
    void AlternarFormulario(QTreeWidgetItem* No);
    bool CategoriaTemPermissoes(const QString& Categoria);
    void AplicarCategoria(const QString& Categoria, bool Conceder);

    /// O código do usuário da linha atual; 0 para uma linha nova ou sem linha.
    int CodigoUsuario() const;
    /// Código (70) e Nome (940) na grade de pesquisa.
    void AjustarColunas();
    void AbrirPermissoes(int IdUsuario);
    void InserirPermissao(int IdFormulario, const char* Valor);
    void AtualizarPermissoes(const QString& SimNao);
    void MostrarCampos();
    void DefinirCampo(const char* Campo, const QVariant& Valor);

    std::unique_ptr<Ui::TFrmUsuarios> FUi;
    QWidget* FPainel = nullptr;
    std::unique_ptr<TConsulta> FQryPermissoes;
};

extern TFrmUsuarios* FrmUsuarios;
