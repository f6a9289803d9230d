// Base dos dialetos de impressora de cupom; sozinha é o dialeto "Texto".
#pragma once

#include "devices/impressora/TDIDuPosComandos.h"
#include "devices/impressora/TDIDuPosPrinterTipos.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>

class TDIDuPosPrinter;

/// Imagem monocromática em linhas de cima para baixo, oito pontos por byte, o ponto da
/// esquerda no bit mais alto, 1 = preto, cada linha completada com branco até o byte.
struct TRasterImagem
{
    QByteArray Dados;
    int Largura = 0;
    int Altura = 0;
};

/// Traduz os pedidos da impressora de cupom (fonte, código de barras, gaveta, status) nos bytes
/// de uma família de impressoras. A base imprime só texto: todos os comandos são vazios e os
/// códigos de barras saem como o próprio texto. A impressora é dona do dialeto.
class TDIDuPosPrinterClass
{
public:
    explicit TDIDuPosPrinterClass(TDIDuPosPrinter* AOwner);
    virtual ~TDIDuPosPrinterClass();
    TDIDuPosPrinterClass(const TDIDuPosPrinterClass&) = delete;
    TDIDuPosPrinterClass& operator=(const TDIDuPosPrinterClass&) = delete;

    TDIDuPosPrinter* PosPrinter() const { return FPosPrinter; }

    TDIDuPosComandos Cmd;
    TDIDuPosRazaoColunaFonte RazaoColunaFonte;
    QStringList TagsNaoSuportadas;
    QStringList Info;
    QString ModeloStr = QStringLiteral("Texto");

    virtual void AntesDecodificar(QByteArray& ABinaryString);
    virtual void AdicionarBlocoResposta(const QByteArray& ConteudoBloco);
    virtual void DepoisDecodificar(QByteArray& ABinaryString);
    virtual bool TraduzirTag(const QString& ATag, QByteArray& TagTraduzida);
    virtual bool TraduzirTagBloco(const QString& ATag, const QByteArray& ConteudoBloco,
                                  QByteArray& BlocoTraduzido);
    virtual QByteArray ComandoCodBarras(const QString& ATag, const QByteArray& ACodigo);
    virtual QByteArray ComandoQrCode(const QByteArray& ACodigo);
    virtual QByteArray ComandoEspacoEntreLinhas(std::uint8_t Espacos);
    virtual QByteArray ComandoPaginaCodigo(TDIDuPosPaginaCodigo APagCodigo);
    virtual QByteArray ComandoGaveta(int NumGaveta = 1);
    virtual QByteArray ComandoInicializa();
    virtual QByteArray ComandoPuloLinhas(int NLinhas);
    virtual QByteArray ComandoFonte(TDIDuPosTipoFonte TipoFonte, bool Ligar);
    virtual QByteArray ComandoConfiguraModoPagina();
    virtual QByteArray ComandoPosicionaModoPagina(const QPoint& APoint);
    virtual QByteArray ComandoCarregaCheque(bool LerCMC7, std::uint8_t SegundosEspera);
    virtual QByteArray ComandoEjetarCheque();
    /// Chamado depois que a porta abre.
    virtual void Configurar();
    virtual void LerStatus(TDIDuPosPrinterStatus& AStatus);
    virtual QString LerInfo();
    virtual QByteArray ComandoLerCMC7(std::uint8_t SegundosEspera);
    virtual QByteArray LeituraCheque();
    virtual QByteArray ComandoImprimirImagemRasterStr(const QByteArray& RasterStr, int AWidth,
                                                      int AHeight);
    virtual QByteArray ComandoLogo();
    virtual QByteArray ComandoGravarLogoRasterStr(const QByteArray& RasterStr, int AWidth,
                                                  int AHeight);
    virtual QByteArray ComandoApagarLogo();

    /// Imagem de um arquivo (qualquer formato que o Qt leia; BMP monocromático lido à mão).
    /// Arquivo ausente lança "Arquivo: %s não encontrado".
    QByteArray ComandoImprimirImagemArquivo(const QString& ArquivoBMP);
    QByteArray ComandoGravarLogoArquivo(const QString& ArquivoBMP);
    /// Imagem de um BMP monocromático em memória; outro conteúdo lança
    /// "Imagem não é BMP Monocromática".
    QByteArray ComandoImprimirImagemStream(const QByteArray& ABMPStream);
    QByteArray ComandoGravarLogoStream(const QByteArray& ABMPStream);

    static TRasterImagem ArquivoImagemToRasterStr(const QString& ArquivoImagem);
    static TRasterImagem BMPMonocromaticoToRasterStr(const QByteArray& ABMPStream);
    /// Verdadeiro quando os bytes começam como um BMP de 1 plano e 1 bit por ponto.
    static bool EhBMPMonocromatico(const QByteArray& ABMPStream);

    /// Guarda "Nome=valor" em Info: o texto sem brancos nas pontas e sem ":" ou "_" no início;
    /// valor vazio não é guardado.
    void AdicionarInfo(const QString& Nome, const QString& Valor);
    void AdicionarInfo(const QString& Nome, bool Valor);

private:
    TDIDuPosPrinter* FPosPrinter;
};
