// Verificação e download de atualizações do programa.
#pragma once

#include <QDialog>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
namespace Ui {
class TFrmAtualiza;
}

/// "Atualizador Automático": ao ser mostrada baixa o arquivo de versão, compara com a versão do
/// programa e, havendo uma nova, oferece iniciar o atualizador e fechar o sistema.
class TFrmAtualiza : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmAtualiza(QWidget* Dono = nullptr);
    ~TFrmAtualiza() override;

    QString FVersaoAtual;
    QString FVersaoServidor;
    QString FURLDownload;
    /// A pasta do executável, com a barra final (onde está o atualizador).
    QString FPastaApp;
    /// O arquivo de versão baixado ("config_temp.dat" da pasta Binarios do Orvi).
    QString FArquivoVersao;
    bool FTemAtualizacao = false;

    QLabel* lbStatus() const;
    QProgressBar* pbDownload() const;
    QPushButton* btnAtualizacao() const;
    QPushButton* btnSair() const;

    void VerificarAtualizacoes();
    void btnAtualizacaoClick();
    void InstalarAtualizacao();
    void btnSairClick();
    void ApagarArquivoVersao();

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    void Concluir(const QString& Status, const QString& Botao);
    std::unique_ptr<Ui::TFrmAtualiza> FUi;
    bool FVerificado = false;
};

extern TFrmAtualiza* FrmAtualiza;

/// A verificação automática da partida: baixa o arquivo de versão e, havendo versão nova,
/// pergunta se atualiza agora e inicia o atualizador. Falhas viram caixas de mensagem.
void VerificarAtualizacaoAutomatica();
