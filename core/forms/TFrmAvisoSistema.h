// O diálogo de mensagens do sistema e as rotinas que o mostram.
#pragma once

#include <QDialog>
#include <QPixmap>

#include <memory>

class QKeyEvent;
namespace Ui {
class TFrmAvisoSistema;
}

/// Diálogo sem borda de 650 x 270, com moldura: título da janela, título da mensagem, a mensagem,
/// um ícone e os botões SIM/NÃO (ou só OK). Quem chama preenche os campos s* e lê bRespostaMSG. Um
/// por vez, na global FrmAvisoSistema enquanto existe.
class TFrmAvisoSistema : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAvisoSistema(QWidget* Pai = nullptr);
    ~TFrmAvisoSistema() override;

    bool bRespostaMSG = false;
    QString sTituloJanela;
    QString sTituloMensagem;
    QString sMSG;
    QString sCaminhoIcone;
    QString sTipo;

    /// Índice da imagem mostrada na coleção: 0 "perguntas-de", 1 "erro", 2 "sinal-de",
    /// 3 "excluir", 4 "atencao".
    int IndiceImagem() const { return FIndiceImagem; }
    static QString NomeImagem(int Indice);
    static QPixmap Imagem(int Indice);

    void FormShow();
    /// Enter confirma; Esc cancela, a não ser que o tipo seja exatamente "OK".
    bool FormKeyDown(QKeyEvent& Tecla);
    void btn_SimClick();
    void btn_NaoClick();

protected:
    void showEvent(QShowEvent* Evento) override;
    void paintEvent(QPaintEvent* Evento) override;

private:
    std::unique_ptr<Ui::TFrmAvisoSistema> FUi;
    int FIndiceImagem = 2;
};

extern TFrmAvisoSistema* FrmAvisoSistema;

/// Mostra o diálogo com os cinco textos e devolve verdadeiro quando o operador confirmou.
/// Costume: avisos e erros (tipo "OK", ícone "ATENÇÃO", janela "AVISO" ou "ERRO").
bool MensagemSistema(const QString& TituloJanela, const QString& TituloMensagem,
                     const QString& Mensagem, const QString& Icone, const QString& Tipo);
/// O mesmo que MensagemSistema; costume: perguntas (tipo "PERGUNTA", ícone "PERGUNTA" ou
/// "EXCLUIR").
bool PerguntaSistema(const QString& TituloJanela, const QString& TituloMensagem,
                     const QString& Mensagem, const QString& Icone, const QString& Tipo);
/// Fecha a janela de status, mostra a mensagem (janela "INFORMA", tipo "OK") e fecha a janela de
/// status de novo, mesmo que mostrar falhe.
void InformacaoSistema(const QString& Mensagem, const QString& TituloMensagem);
