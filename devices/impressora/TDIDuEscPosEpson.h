// Dialeto ESC/POS da Epson para a impressora de cupom.
#pragma once

#include "devices/impressora/TDIDuPosPrinterClass.h"

/// Os comandos ESC/POS da Epson; outros dialetos da família derivam dele e mudam poucos
/// comandos.
class TDIDuEscPosEpson : public TDIDuPosPrinterClass
{
public:
    explicit TDIDuEscPosEpson(TDIDuPosPrinter* AOwner);

    QByteArray ComandoCodBarras(const QString& ATag, const QByteArray& ACodigo) override;
    QByteArray ComandoQrCode(const QByteArray& ACodigo) override;
    QByteArray ComandoPaginaCodigo(TDIDuPosPaginaCodigo APagCodigo) override;
    QByteArray ComandoGaveta(int NumGaveta = 1) override;
    QByteArray ComandoFonte(TDIDuPosTipoFonte TipoFonte, bool Ligar) override;
    QByteArray ComandoConfiguraModoPagina() override;
    QByteArray ComandoPosicionaModoPagina(const QPoint& APoint) override;
    /// Consulta o status em tempo real; nunca lança: uma falha aparece como stErroLeitura.
    void LerStatus(TDIDuPosPrinterStatus& AStatus) override;
    QString LerInfo() override;
    QByteArray ComandoImprimirImagemRasterStr(const QByteArray& RasterStr, int AWidth,
                                              int AHeight) override;
    QByteArray ComandoLogo() override;
    QByteArray ComandoGravarLogoRasterStr(const QByteArray& RasterStr, int AWidth,
                                          int AHeight) override;
    QByteArray ComandoApagarLogo() override;

    /// No modo gráfico, as chaves do logotipo precisam estar entre 32 e 126.
    virtual void VerificarKeyCodes();

protected:
    QByteArray ComandoImprimirImagemColunas(const QByteArray& RasterStr, int AWidth, int AHeight);
    QByteArray ComandoGravarLogoLegado(const QByteArray& RasterStr, int AWidth, int AHeight);
};

/// O código de barras ESC/POS (GS k) com largura, altura e posição do texto.
QByteArray ComandoCodBarrasEscPos(const QString& ATag, const QByteArray& ACodigo,
                                  bool MostrarCodigo, int LarguraLinha, int Altura);
