// DANFCe no gerador de relatórios: impressora, visualização ou PDF de 80 mm.
#pragma once

#include "printing/base/TDIDuNFeDANFCEClass.h"

#include <QFont>

/// Filtro de exportação do relatório.
enum class TDIDuNFeDANFCeFiltro { fiNenhum, fiPDF };

/// O DANFCe em bandas: a venda (completa ou resumida) e o cancelamento, impressos, vistos na
/// tela ou gravados em PDF (arquivo ou fluxo). Um PDF em lote sai um arquivo por nota.
class TDIDuNFeDANFCeBand : public TDIDuNFeDANFCEClass
{
public:
    TDIDuNFeDANFCeBand();
    QString NomeClasse() const override { return QStringLiteral("TDIDuNFeDANFCeBand"); }

    QFont FonteLinhaItem;
    int TamanhoLogoHeight = 50;
    int TamanhoLogoWidth = 77;

    void ImprimirDANFE(TNFe* NFE) override;
    void ImprimirDANFEResumido(TNFe* NFE) override;
    void ImprimirDANFECancelado(TNFe* NFE) override;
    void ImprimirEVENTO(TNFe* NFE) override;
    void ImprimirEVENTOPDF(TNFe* NFE) override;
    void ImprimirEVENTOPDF(QIODevice& AStream, TNFe* NFE) override;
    void ImprimirDANFEPDF(TNFe* NFE) override;
    void ImprimirDANFEPDF(QIODevice& AStream, TNFe* ANFe) override;
    void ImprimirDANFEResumidoPDF(TNFe* NFE) override;
    void ImprimirDANFEResumidoPDF(QIODevice& AStream, TNFe* ANFe) override;

    /// Largura do papel em milímetros: LarguraBobina a 96 pontos por polegada, arredondada
    /// (metade para o par).
    int LarguraPapelMm() const;

private:
    void AtribuirNFe(TNFe* NFE);
    void ExecutarRelatorio(bool ACancelamento, bool AResumido, QIODevice* AStream,
                           TDIDuNFeDANFCeFiltro AFiltro, bool Lote = false);

    TNFe* FpNFe = nullptr;
};
