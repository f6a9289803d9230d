// Pré-visualização de um relatório de texto e sua impressão no cupom, numa fila ou em arquivo.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QKeyEvent;
namespace Ui {
class TFrmPDVPrint;
}

/// Mostra um relatório de texto (fechamento, cupom não fiscal, resumo) e o imprime na
/// impressora de cupom do terminal (ESC/POS), numa fila do CUPS ou o salva como texto. Aberto
/// por ImprimirTexto.
class TFrmPDVPrint : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmPDVPrint(QWidget* Pai = nullptr);
    ~TFrmPDVPrint() override;

    QString TituloDocumento;
    int Copias = 1;
    /// Imprime na fila sem perguntar qual (a fila padrão ou FilaPadrao).
    bool ImpressaoDireta = false;
    Qt::Alignment Alinhamento = Qt::AlignHCenter;
    int FModelo = 1;
    QString FPorta;
    QString FTexto;
    /// A fila da impressão direta (vazia: a padrão do CUPS).
    QString FilaPadrao;

    /// Quem escolhe o arquivo do "Salvar" e a fila do CUPS; vazio é cancelado. Os testes trocam.
    static std::function<QString(QWidget*)> EscolherArquivo;
    static std::function<QString(QWidget*)> EscolherFila;

    void Adicionar(const QString& aTexto);
    QString TextoPreview() const;
    void Imprimir();
    void ImprimirPos(const QString& aPorta, int aModelo);
    void ImprimirWindows(const QString& aTitulo);
    /// Grava as linhas da pré-visualização no arquivo.
    void SalvarArquivo(const QString& Arquivo) const;
    void SelecionarImpressora(int Indice);

    void FormShow();
    bool FormKeyDown(QKeyEvent& Tecla);
    void actImprimirExecute();
    void actSalvarExecute();
    void actSairExecute();

protected:
    void showEvent(QShowEvent* Evento) override;

private:
    std::unique_ptr<Ui::TFrmPDVPrint> FUi;
};

/// A instância mostrada por ImprimirTexto, enquanto aberta.
extern TFrmPDVPrint* FrmPDVPrint;
