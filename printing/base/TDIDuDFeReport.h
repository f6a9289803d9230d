// Base dos documentos fiscais impressos: impressora, cópias, PDF, margens, logo e formatos.
#pragma once

#include <QString>

/// Formatos dos números dos itens.
enum class TDetFormato { tdetInteger, tdetMascara };

/// Casas decimais ou máscaras de quantidades, valores unitários e alíquotas.
class TCasasDecimais
{
public:
    TDetFormato Formato = TDetFormato::tdetInteger;
    QString MaskqCom = QStringLiteral(",0.00");
    QString MaskvUnCom = QStringLiteral(",0.00");
    QString MaskAliquota = QStringLiteral(",0.00");

    int qCom() const { return FqCom; }
    void SetqCom(int Valor);         ///< limitado a 0..4
    int vUnCom() const { return FvUnCom; }
    void SetvUnCom(int Valor);       ///< limitado a 0..10
    int Aliquota() const { return FAliquota; }
    void SetAliquota(int Valor);     ///< limitado a 0..4

private:
    int FqCom = 2;
    int FvUnCom = 2;
    int FAliquota = 2;
};

/// Posição e tamanho do logo nos relatórios.
struct TExpandeLogoMarcaConfig
{
    int Altura = 0;
    int Esquerda = 0;
    int Topo = 0;
    int Largura = 0;
    bool Dimensionar = false;
    bool Esticar = true;
};

/// Configurações de impressão que não dependem do tipo de documento.
class TDIDuDFeReport
{
public:
    TDIDuDFeReport();
    virtual ~TDIDuDFeReport();
    TDIDuDFeReport(const TDIDuDFeReport&) = delete;
    TDIDuDFeReport& operator=(const TDIDuDFeReport&) = delete;

    /// Nome da classe de impressão, como as mensagens o citam.
    virtual QString NomeClasse() const { return QStringLiteral("TDIDuDFeReport"); }

    bool FormularioContinuo = false;
    bool UsaSeparadorPathPDF = false;
    QString Impressora;
    bool MostraSetup = false;
    bool MostraPreview = true;
    bool MostraStatus = true;
    QString Logo;
    QString Sistema;
    QString Usuario;
    QString Site;
    QString Email;
    double MargemInferior = 8;  ///< milímetros
    double MargemSuperior = 8;
    double MargemEsquerda = 6;
    double MargemDireita = 5.1;
    TCasasDecimais CasasDecimais;
    bool ExpandeLogoMarca = false;
    TExpandeLogoMarcaConfig ExpandeLogoMarcaConfig;
    bool AlterarEscalaPadrao = false;
    int NovaEscala = 96;
    int IndexImpressaoIndividual = 0;
    int IndexImpressaoEventosIndividual = 0;

    int NumCopias() const { return FNumCopias; }
    void SetNumCopias(int Valor); ///< negativo é ignorado

    /// A pasta dos PDFs terminada em "/"; vazia dá a pasta "pdf/" do programa.
    QString PathPDF();
    /// Um nome com extensão separa a pasta e passa o nome a NomeDocumento; vazio não muda nada.
    void SetPathPDF(const QString& Valor);
    QString NomeDocumento() const { return FNomeDocumento; }
    /// Uma pasta no nome vai para PathPDF; sem extensão ganha ".pdf"; vazio não muda nada.
    void SetNomeDocumento(const QString& Valor);
    /// O último PDF gravado.
    QString ArquivoPDF() const { return FArquivoPDF; }

    virtual QString SepararPathPDF(const QString& APath);
    virtual QString FormatarQuantidade(double dValor, bool dForcarDecimais = true);
    virtual QString FormatarValorUnitario(double dValor);
    virtual QString FormatarAliquota(double dValor);

protected:
    QString FArquivoPDF;

private:
    QString FPathPDF;
    QString FNomeDocumento;
    int FNumCopias = 1;
};
