// Ponte entre as configurações de impressão e o gerador de relatórios.
#include "printing/base/TDFeReportBand.h"

#include "printing/base/FormatacaoDANFE.h"
#include "printing/base/TDIDuDFeDANFeReport.h"

#include "platform/report/TRelatorio.h"
#include "platform/util/Caminhos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void TDFeReportBand::AjustarReport(TRelatorio& FReport, TDocumentoRelatorio& Saida,
                                   const TDIDuDFeReport& AConfig)
{
    FReport.MostrarProgresso = AConfig.MostraStatus;
    // The printer dialog is requested only when preview is off.
    Saida.MostrarDialogoImpressora = AConfig.MostraSetup && !AConfig.MostraPreview;
    // With zero or negative copies, the printer and copy count already in Saida are left
    // unchanged.
    if (AConfig.NumCopias() <= 0)
        return;
    // An empty configured printer keeps Saida's current printer.
    if (!AConfig.Impressora.isEmpty() && AConfig.Impressora != Saida.Impressora)
        Saida.Impressora = AConfig.Impressora;
    Saida.Copias = AConfig.NumCopias();
}

void TDFeReportBand::AjustarMargem(TRelatorio& FReport, const TDIDuDFeReport& AConfig)
{
    FReport.MargemSuperior = AConfig.MargemSuperior;
    FReport.MargemInferior = AConfig.MargemInferior;
    FReport.MargemEsquerda = AConfig.MargemEsquerda;
    FReport.MargemDireita = AConfig.MargemDireita;
}

QString TDFeReportBand::AjustarFiltroPDF(TRelatorio& FReport, const TDIDuDFeReport& AConfig,
                                         const QString& AFile)
{
    QString F = AFile.trimmed();
    if (F.isEmpty())
        throw EDIDuNFeException(QStringLiteral("Erro ao gerar PDF. Arquivo não informado"));
    const qsizetype Barra = F.lastIndexOf('/');
    // A bare name with no '/' is placed under CaminhoOrvi("Binarios/"). Otherwise, for
    // "/tmp/nf/a.pdf", the folder "/tmp/nf/" is created with its parents.
    if (Barra < 0) {
        F = CaminhoOrvi(QStringLiteral("Binarios/")) + F;
    } else {
        const QString Pasta = F.left(Barra + 1);
        if (!QDir().mkpath(Pasta) || !QFileInfo(Pasta).isDir())
            throw EDIDuNFeException(QStringLiteral("Erro ao gerar PDF. Diretório: ") + Pasta +
                                    QStringLiteral(" não pode ser criado"));
    }
    FReport.MostrarProgresso = AConfig.MostraStatus;
    return F;
}

void TDFeReportBand::AjustarFiltroStream(TRelatorio& FReport, const TDIDuDFeReport& AConfig)
{
    FReport.MostrarProgresso = AConfig.MostraStatus;
}

bool TDFeReportBand::CarregarLogo(TImagemRelatorio& ALogoImage, const QString& ALogo)
{
    ALogoImage.Figura = QImage();
    if (ALogo.trimmed().isEmpty())
        return false;
    if (QFileInfo(ALogo).isFile())
        return ALogoImage.Figura.load(ALogo) || (ALogoImage.Figura = QImage(), false);
    // Sem arquivo com esse nome: os caracteres são os próprios bytes da imagem.
    if (!ALogoImage.Figura.loadFromData(ALogo.toLatin1())) {
        ALogoImage.Figura = QImage();
        return false;
    }
    return true;
}

void TDFeReportBand::DiminuirFonteSeNecessario(TMemoRelatorio& ARLMemo, int TamanhoMinimo)
{
    const int Minimo = TamanhoMinimo > 0 ? TamanhoMinimo : 1;
    QFont Fonte = ARLMemo.Fonte;
    // pointSizeF is not positive when the font size is set in pixels, so the size is changed in
    // the unit the font already uses.
    const bool EmPontos = Fonte.pointSizeF() > 0;
    double S = EmPontos ? Fonte.pointSizeF() : Fonte.pixelSize();
    auto Largura = [&](double Tamanho) {
        if (EmPontos)
            Fonte.setPointSizeF(Tamanho);
        else
            Fonte.setPixelSize(int(Tamanho));
        return MetricasRelatorio(Fonte).horizontalAdvance(ARLMemo.Texto);
    };
    // The size drops one unit at a time and stops at Minimo even if the text is still too wide:
    // starting at 12 with minimum 8, the last try is 8.
    while (S > Minimo && Largura(S) > ARLMemo.Largura)
        S -= 1;
    if (EmPontos)
        ARLMemo.Fonte.setPointSizeF(S);
    else
        ARLMemo.Fonte.setPixelSize(int(S));
}

QString TDFeReportBand::EspacejarTextoGrafico(const QString& AText, int AWidth,
                                              const QFont& AFonte)
{
    const QFontMetricsF Metricas = MetricasRelatorio(AFonte);
    // N grows from the text length until the spread text reaches AWidth, and the one before it is
    // returned, which is the widest under the limit.
    int N = int(AText.size());
    while (AWidth > 0) {
        ++N;
        if (Metricas.horizontalAdvance(Espalhar(AText, N)) >= AWidth)
            break;
    }
    return Espalhar(AText, N - 1);
}

void TDFeReportBand::AjustarLogo(TImagemRelatorio& ALogoImage,
                                 const TExpandeLogoMarcaConfig& APropExpandeLogoMarca)
{
    ALogoImage.Ajustar = APropExpandeLogoMarca.Dimensionar;
    ALogoImage.Esticar = APropExpandeLogoMarca.Esticar;
    // Position and size are copied only when at least one of the four is positive; if all are
    // zero, the image keeps its current placement.
    if (APropExpandeLogoMarca.Altura > 0 || APropExpandeLogoMarca.Esquerda > 0 ||
        APropExpandeLogoMarca.Topo > 0 || APropExpandeLogoMarca.Largura > 0) {
        ALogoImage.Topo = APropExpandeLogoMarca.Topo;
        ALogoImage.Esquerda = APropExpandeLogoMarca.Esquerda;
        ALogoImage.Altura = APropExpandeLogoMarca.Altura;
        ALogoImage.Largura = APropExpandeLogoMarca.Largura;
    }
}
