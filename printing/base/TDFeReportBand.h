// Ponte entre as configurações de impressão e o gerador de relatórios.
#pragma once

#include <QFont>
#include <QString>

class TDIDuDFeReport;
class TRelatorio;
class TImagemRelatorio;
class TMemoRelatorio;
struct TDocumentoRelatorio;
struct TExpandeLogoMarcaConfig;

/// Operações de classe que aplicam um TDIDuDFeReport aos relatórios dos leiautes.
class TDFeReportBand
{
public:
    /// Janela de progresso; impressora, cópias e frente e verso (só com NumCopias > 0).
    static void AjustarReport(TRelatorio& FReport, TDocumentoRelatorio& Saida,
                              const TDIDuDFeReport& AConfig);
    /// As quatro margens, em milímetros.
    static void AjustarMargem(TRelatorio& FReport, const TDIDuDFeReport& AConfig);
    /// O nome final do PDF; cria a pasta. Lança "Erro ao gerar PDF. Arquivo não informado" e
    /// "Erro ao gerar PDF. Diretório: <pasta> não pode ser criado".
    static QString AjustarFiltroPDF(TRelatorio& FReport, const TDIDuDFeReport& AConfig,
                                    const QString& AFile);
    static void AjustarFiltroStream(TRelatorio& FReport, const TDIDuDFeReport& AConfig);
    /// Um arquivo, ou os próprios bytes da imagem; falso (e figura vazia) quando não carrega.
    static bool CarregarLogo(TImagemRelatorio& ALogoImage, const QString& ALogo);
    /// Reduz a fonte do memo, ponto a ponto, até o texto caber numa linha da largura.
    static void DiminuirFonteSeNecessario(TMemoRelatorio& ARLMemo, int TamanhoMinimo);
    /// O texto de colunas "|" espalhado no maior número de caracteres que fica abaixo de
    /// AWidth pixels (1/96 polegada) na fonte.
    static QString EspacejarTextoGrafico(const QString& AText, int AWidth, const QFont& AFonte);
    static void AjustarLogo(TImagemRelatorio& ALogoImage,
                            const TExpandeLogoMarcaConfig& APropExpandeLogoMarca);
};
