// O formulário de confirmação (sim ou não) usado pela janela principal.
#pragma once

#include <QDialog>

#include <memory>

class QFrame;
class QLabel;
namespace Ui {
class TFrmMsgConfirmacao;
}

/// Diálogo sem borda de 500 x 230, com moldura: cabeçalho "Orvi ERP - CONFIRMAÇÃO", a pergunta, o
/// detalhe e os botões Confirmar e Cancelar. Não tem rotina própria: quem chama cria o formulário,
/// põe os textos de lbl_Pergunta e lbl_Texto, mostra por ExibirModal e lê bResposta.
class TFrmMsgConfirmacao : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmMsgConfirmacao(QWidget* Pai = nullptr);
    ~TFrmMsgConfirmacao() override;

    bool bResposta = false;

    QLabel* lbl_Pergunta() const;
    QLabel* lbl_Texto() const;
    /// O cabeçalho do topo (o texto "Orvi ERP - CONFIRMAÇÃO" por padrão).
    QLabel* lblCabecalho() const;
    QFrame* pnl_confirmar() const;
    QFrame* pnl_cancelar() const;

    void FormShow();
    void btn_ConfirmaClick();
    void btn_CancelaClick();

protected:
    void showEvent(QShowEvent* Evento) override;
    void paintEvent(QPaintEvent* Evento) override;

private:
    std::unique_ptr<Ui::TFrmMsgConfirmacao> FUi;
};
