// O formulário base dos cadastros: pesquisa com grade, página de dados, teclas e permissões.
#pragma once

#include "core/forms/TFrmBaseHeranca.h"

#include <memory>

class QLineEdit;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QTableView;
class QToolButton;
class QWidget;
class TConsulta;
class TModeloConsulta;
namespace Ui {
class TFrmBaseGrud;
}

/// Tela de cadastro: a página de pesquisa (caixa de busca, grade sobre QryCadastro, seletor
/// Ativos/Inativos/Todos, botões Novo, Editar, Excluir, Sair) e a página de dados (os controles
/// do descendente, Salvar e Cancelar), com teclas de função, campos obrigatórios, permissões por
/// usuário e notificações.
///
/// O descendente: declara Q_OBJECT; no construtor dá o SQL de QryCadastro (um SELECT da tabela
/// com o parâmetro de texto PROCURAR e o marcador "/*where*/" numa linha própria, tabela com
/// ATIVO "SIM"/"NAO" e chave inteira CODIGO), põe o seu painel com DefinirPainelCadastro, liga
/// os controles aos campos, e chama FormCreate() por último.
class TFrmBaseGrud : public TFrmBaseHeranca
{
    Q_OBJECT
public:
    explicit TFrmBaseGrud(QWidget* Pai = nullptr);
    ~TFrmBaseGrud() override;

    /// A consulta do cadastro, sobre BaseDados->DBConexao (nula sem módulo de dados).
    TConsulta* QryCadastro() const { return FQryCadastro.get(); }
    TModeloConsulta* dsCadastro() const { return FdsCadastro.get(); }
    /// O conjunto sobre o qual os botões agem (QryCadastro depois de FormCreate).
    TConsulta* DataSetCadastro() const { return FDataSetCadastro; }
    void DefinirDataSetCadastro(TConsulta* Consulta) { FDataSetCadastro = Consulta; }
    /// As linhas de permissão do usuário (BaseDados->QryConfiguraPermissao depois de mostrar).
    TConsulta* DataSetPermissao() const { return FDataSetPermissao; }

    /// Põe o painel de controles do descendente na página de dados.
    void DefinirPainelCadastro(QWidget* Painel);

    // Componentes.
    QStackedWidget* PagePrincipal() const;
    QWidget* TabPesquisa() const;
    QWidget* TabCadastro() const;
    QLineEdit* EditPesq() const;
    QTableView* JvDBGrid1() const;
    QTabBar* TabSet1() const;
    QToolButton* btnNovo() const;
    QToolButton* btnEditar() const;
    QToolButton* btnExcluir() const;
    QToolButton* btnImprimir() const;
    QToolButton* btnHistorico() const;
    QToolButton* btnSair() const;
    QToolButton* btnSalvar() const;
    QToolButton* btnCancelar() const;
    QScrollArea* ScrollBoxPrincipal() const;
    QWidget* Panel2() const;

    QString vSql;   ///< o SQL montado pela última pesquisa
    QString vSql1;  ///< o SQL de QryCadastro com o marcador, guardado ao mostrar
    QString Filtro; ///< a condição da aba selecionada

    // Tratadores.
    virtual void FormCreate();
    void FormShow() override;
    bool FormKeyDown(QKeyEvent& Tecla) override;
    virtual void btnNovoClick();
    virtual void btnEditarClick();
    virtual void btnExcluirClick();
    /// Falha que escape de Salvar: registrada, notificada em vermelho e relançada.
    virtual void btnSalvarClick();
    virtual void btnCancelarClick();
    /// Encaixada numa aba da janela principal, pede a ela que feche a aba; senão se fecha.
    virtual void btnSairClick();
    void EditPesqChange();
    bool EditPesqKeyDown(QKeyEvent& Tecla);
    void TabSet1Click();
    void JvDBGrid1DblClick();
    virtual void QryCadastroAfterOpen();

    /// Refaz a lista pelo texto de pesquisa e pela aba.
    void Pesquisar();

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    static bool DataSetAtivo(const TConsulta* Consulta);
    void AplicarPermissoes();
    bool ValidarCamposObrigatorios();
    void Salvar();
    bool TeclaPesquisa(QKeyEvent& Tecla);
    bool TeclaCadastro(QKeyEvent& Tecla);
    /// Título da janela ativa, ou deste formulário, ou o nome da classe.
    QString ModuloLog() const;
    void RegistrarAcao(const QString& Acao);
    void Notificar(const QString& Texto, int Duracao);
    void NotificarErro(const QString& Texto);
    void MostrarAviso(const QString& Mensagem);
    void SincronizarGrade(int Linha);

    std::unique_ptr<Ui::TFrmBaseGrud> FUi;
    std::unique_ptr<TConsulta> FQryCadastro;
    std::unique_ptr<TModeloConsulta> FdsCadastro;
    TConsulta* FDataSetCadastro = nullptr;
    TConsulta* FDataSetPermissao = nullptr;
};

extern TFrmBaseGrud* FrmBaseGrud;
