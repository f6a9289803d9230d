// A assinatura eletrônica: o usuário logado digita de novo a senha para assumir uma ação.
#pragma once

#include <QDialog>

#include <memory>

class QKeyEvent;
class QLineEdit;
class QPushButton;
namespace Ui {
class TFrmAutenticarAcao;
}

/// Pede a senha do usuário logado (FUsuario); fecha com OK só quando ela confere, sem
/// distinguir maiúsculas. Enter confirma e Esc cancela.
class TFrmAutenticarAcao : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAutenticarAcao(QWidget* Pai = nullptr);
    ~TFrmAutenticarAcao() override;

    QLineEdit* EditUsuario() const;
    QLineEdit* EditSenha() const;
    QPushButton* BtnConfirmar() const;
    QPushButton* BtnCancelar() const;

    void FormShow();
    bool FormKeyDown(QKeyEvent& Tecla);
    void BtnConfirmarClick();
    void BtnCancelarClick();

    /// Mostra o diálogo (sem dono) e diz se ele fechou com OK; qualquer falha dá falso.
    static bool Autenticar();

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    std::unique_ptr<Ui::TFrmAutenticarAcao> FUi;
};
