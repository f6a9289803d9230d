// A tela de venda do PDV: teclas, campo do produto, grades, totais e diálogos da venda.
#pragma once

#include <QDialog>

#include <memory>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;
class TModeloConsulta;
class TNFCeService;
class TVendaPDV;
namespace Ui {
class TFrmPDV;
}

/// A tela de venda, dirigida pelo teclado: cada tecla passa pelo tratador da tela antes do
/// controle com o foco (F2 a F12, Shift+letra como comando, Esc e Del). O campo do produto
/// passa o que se digita para maiúsculas e trata Enter, "*", "+", "-" e "/". A lógica da venda
/// está em TVendaPDV; a tela liga os diálogos a ela e mostra o resultado.
class TFrmPDV : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmPDV(QWidget* Dono = nullptr);
    ~TFrmPDV() override;

    TVendaPDV& Venda() const { return *FVenda; }
    QLineEdit* EdtProdutoP() const;
    QTableView* DBGridBuscaP() const;
    QTableView* JvDBGrid1() const;
    QLabel* lblQtde() const;
    QLabel* lblPrecoUnit() const;
    QLabel* lblTotalItem() const;
    QLabel* lblValorTotal() const;
    QLabel* lbStatus() const;
    QLabel* lbVendedor() const;
    QLabel* lblTipoDFe() const;

    bool FormKeyDown(QKeyEvent& Tecla);
    /// Teclas do campo do produto (Enter, "*", "+", "-", "/", Cima, Baixo, F8).
    bool EdtProdutoPKeyPress(QKeyEvent& Tecla);
    void EdtProdutoPChange();
    void FormShow();

    void NovaVenda();
    /// F12: uma venda a partir de um pedido de venda em aberto.
    void ImportarPedidoVenda();
    void ConcluirVenda();
    void PerguntarCancelarVenda();
    void ExcluirItem();
    void RemoverItemLeitor();
    void DescontoItem();
    void InformarCPF();
    void SelecionarVendedor();
    void PesquisaAvancada();
    void BuscaPreco();
    void LimparCampos();
    void SairPDV();
    /// Abre modalmente a tela registrada com esse nome de classe (nada quando não há).
    void AbrirTela(const QString& Classe);
    void OcultarPaineis();
    /// Shift+A: abre o caixa do operador neste terminal (TFrmAbreCaixa).
    void AbrirCaixa();
    /// F7: o resumo financeiro do caixa impresso como comprovante.
    void ResumoCaixa();
    /// "Sangria" e F10: retirada ou reforço do caixa aberto do operador.
    void RetiradaCaixa(bool Reforco);
    /// O comprovante de venda do terminal não fiscal da venda de CODIGO dado (erros lançam).
    void CupomNaoFiscal(int aNumeroNota);
    /// Mostra os totais da venda e do item atual nas caixas.
    void ExibirTotais();
    /// O campo do produto habilitado (branco, com o foco) ou não (cinza).
    void HabilitarCampoCodigo(bool aValue);

protected:
    void showEvent(QShowEvent* Evento) override;
    void closeEvent(QCloseEvent* Evento) override;
    void keyPressEvent(QKeyEvent* Evento) override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void LigarLogica();
    void LigarBotoes();
    void AlternarPainel(QWidget* Painel);
    /// Depois de cada operação: grades, totais e o campo do produto conforme a venda.
    void Atualizar();
    void MoverPesquisa(int Passo);
    void MoverItens(int Passo);
    /// O ID do caixa aberto do operador lido na última CheckTblMovimento (0 sem caixa).
    int CaixaAberto() const;

    std::unique_ptr<Ui::TFrmPDV> FUi;
    std::unique_ptr<TNFCeService> FNFCeService;
    std::unique_ptr<TVendaPDV> FVenda;
    TModeloConsulta* FModeloItens = nullptr;
    TModeloConsulta* FModeloPesquisa = nullptr;
    QTimer* Timer1 = nullptr;
    bool FMostrada = false;
};

/// A tela de venda aberta (nula sem ela).
extern TFrmPDV* FrmPDV;
