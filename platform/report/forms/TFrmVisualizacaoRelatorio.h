// Visualização de um relatório pronto: páginas, zoom, impressão e gravação em PDF.
#pragma once

#include "platform/report/TPaginaRelatorio.h"

#include <QDialog>

#include <memory>

namespace Ui
{
class TFrmVisualizacaoRelatorio;
}

/// A janela de visualização dos relatórios; as telas a instalam com
/// RegistrarVisualizacaoRelatorio() e os relatórios a abrem por TSaidaRelatorio::Visualizar.
class TFrmVisualizacaoRelatorio : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmVisualizacaoRelatorio(TDocumentoRelatorio& Documento, QWidget* Pai = nullptr);
    ~TFrmVisualizacaoRelatorio() override;

    int PaginaAtual() const { return FPagina; }
    double Zoom() const { return FZoom; }
    void MostrarPagina(int Indice);
    void DefinirZoom(double Zoom);
    /// Grava o documento em PDF no arquivo.
    void SalvarPDF(const QString& Arquivo);

private slots:
    void btnPrimeiraClick();
    void btnAnteriorClick();
    void btnProximaClick();
    void btnUltimaClick();
    void btnZoomMaisClick();
    void btnZoomMenosClick();
    void btnImprimirClick();
    void btnSalvarPDFClick();

private:
    std::unique_ptr<Ui::TFrmVisualizacaoRelatorio> FUi;
    TDocumentoRelatorio& FDocumento;
    int FPagina = 0;
    double FZoom = 1.0;
};

/// Instala a visualização modal e o diálogo da impressora usados por TSaidaRelatorio.
void RegistrarVisualizacaoRelatorio();
