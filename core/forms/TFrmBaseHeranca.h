// O formulário base da maioria das telas: registro de uso e liberação ao fechar.
#pragma once

#include <QDateTime>
#include <QWidget>

#include <memory>

class QKeyEvent;
namespace Ui {
class TFrmBaseHeranca;
}

/// Base das telas (996 x 580, branca, Segoe UI, pré-visualização de teclas): ao ser mostrada,
/// uma vez por abertura (não a cada volta à sua aba), grava "Acessou o formulário: " + nome em
/// USUARIOLOG e começa a contar o tempo de uso; ao fechar grava o tempo de uso (a
/// partir de 0,1 minuto) e se libera. O nome é o título sem brancos, ou o nome da classe.
/// Descendentes declaram Q_OBJECT (o nome da classe vem do meta-objeto) e sobrescrevem
/// FormShow/FormClose chamando antes a versão da base.
class TFrmBaseHeranca : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmBaseHeranca(QWidget* Pai = nullptr);
    ~TFrmBaseHeranca() override;

    /// O momento em que o formulário foi mostrado pela última vez.
    QDateTime TempoAbertura() const { return FTimeAbertura; }
    void DefinirTempoAbertura(const QDateTime& Momento) { FTimeAbertura = Momento; }

    /// O nome do formulário no registro de uso: o título sem brancos, ou o nome da classe.
    QString NomeFormularioLog() const;
    QString NomeClasse() const;

    virtual void FormShow();
    /// Grava o fechamento e marca o formulário para ser liberado.
    virtual void FormClose();
    /// Teclas pré-visualizadas pelo formulário; verdadeiro consome a tecla.
    virtual bool FormKeyDown(QKeyEvent& Tecla);

protected:
    void showEvent(QShowEvent* Evento) override;
    void closeEvent(QCloseEvent* Evento) override;

private:
    std::unique_ptr<Ui::TFrmBaseHeranca> FUi;
    QDateTime FTimeAbertura;
    bool FAberto = false; ///< FormShow já rodou nesta abertura
};

/// Pode guardar uma instância; a destruição dela a esvazia.
extern TFrmBaseHeranca* FrmBaseHeranca;

/// O título da janela ativa da aplicação; nulo quando nenhuma está ativa. É a fonte do
/// formulário ativo do registro de uso (TUsuario::DefinirFormularioAtivo).
QString TituloFormularioAtivo();
