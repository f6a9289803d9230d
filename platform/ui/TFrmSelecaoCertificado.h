// Seleção de um certificado digital da lista do repositório (cartões, tokens e pasta A1).
#pragma once

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

namespace Ui {
class TFrmSelecaoCertificado;
}

/// Uma linha da lista: o que o usuário vê de cada certificado.
struct TLinhaCertificado
{
    QString Titular;
    QString CNPJ;
    QString NumeroSerie;
    QDateTime Validade;
};

/// O diálogo da seleção de certificado que o motor fiscal pede pela sua função de seleção:
/// mostra titular, CNPJ, série e validade (emissor, uso e local ficam de fora) e devolve a
/// linha escolhida.
class TFrmSelecaoCertificado : public QDialog
{
    Q_OBJECT

public:
    TFrmSelecaoCertificado(const QList<TLinhaCertificado>& Linhas, const QString& Titulo,
                           const QString& Texto, QWidget* Pai = nullptr);
    ~TFrmSelecaoCertificado() override;

    /// O índice da linha selecionada; -1 sem seleção.
    int Selecionada() const;
    /// Mostra o diálogo (por ExibirModal) e devolve o índice escolhido, ou -1 se cancelado.
    static int Selecionar(const QList<TLinhaCertificado>& Linhas, const QString& Titulo,
                          const QString& Texto, QWidget* Pai = nullptr);

private:
    void btnOKClick();

    std::unique_ptr<Ui::TFrmSelecaoCertificado> FUi;
};
