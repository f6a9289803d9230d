// Tipos da impressora de cupom: enumerações, conjuntos, configurações e a exceção.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <stdexcept>

/// Falha da impressora de cupom, só com a mensagem.
class EPosPrinterException : public std::runtime_error
{
public:
    explicit EPosPrinterException(const QString& Mensagem)
        : std::runtime_error(Mensagem.toStdString())
    {
    }
    QString Mensagem() const { return QString::fromUtf8(what()); }
};

/// Conjunto de valores de uma enumeração sequencial (até 32 valores), como os conjuntos de
/// estado da impressora.
template <class E> class TConjunto
{
public:
    TConjunto() = default;
    TConjunto(std::initializer_list<E> Valores)
    {
        for (E Valor : Valores)
            Incluir(Valor);
    }
    bool Contem(E Valor) const { return (FBits & Bit(Valor)) != 0; }
    void Incluir(E Valor) { FBits |= Bit(Valor); }
    void Excluir(E Valor) { FBits &= ~Bit(Valor); }
    void Alternar(E Valor) { FBits ^= Bit(Valor); }
    bool Vazio() const { return FBits == 0; }
    bool operator==(const TConjunto& Outro) const = default;

private:
    static std::uint32_t Bit(E Valor) { return std::uint32_t(1) << static_cast<int>(Valor); }
    std::uint32_t FBits = 0;
};

enum class TDIDuPosPrinterModelo
{
    ppTexto,
    ppEscPosEpson,
    ppEscBematech,
    ppEscDaruma,
    ppEscVox,
    ppEscDiebold,
    ppEscEpsonP2,
    ppCustomPos,
    ppEscPosStar,
    ppEscZJiang,
    ppEscGPrinter,
    ppEscDatecs,
    ppEscSunmi,
    ppExterno
};

enum class TDIDuPosPaginaCodigo
{
    pcNone,
    pc437,
    pc850,
    pc852,
    pc860,
    pcUTF8,
    pc1252
};

enum class TDIDuPosTipoCorte
{
    ctTotal,
    ctParcial
};

enum class TDIDuPosDirecao
{
    dirEsquerdaParaDireita,
    dirTopoParaBaixo,
    dirDireitaParaEsquerda,
    dirBaixoParaTopo
};

enum class TDIDuPosTipoFonte
{
    ftNormal,
    ftCondensado,
    ftExpandido,
    ftNegrito,
    ftSublinhado,
    ftInvertido,
    ftItalico,
    ftFonteB,
    ftAlturaDupla
};
using TDIDuPosFonte = TConjunto<TDIDuPosTipoFonte>;

enum class TDIDuPosTipoAlinhamento
{
    alEsquerda,
    alCentro,
    alDireita
};

enum class TDIDuPosTipoStatus
{
    stErro,
    stApenasEscrita,
    stPoucoPapel,
    stSemPapel,
    stGavetaAberta,
    stImprimindo,
    stOffLine,
    stTampaAberta,
    stErroLeitura,
    stSlip,
    stMICR,
    stAguardandoSlip,
    stTOF,
    stBOF
};
using TDIDuPosPrinterStatus = TConjunto<TDIDuPosTipoStatus>;

/// Nomes das enumerações, como aparecem no log.
QString NomeModelo(TDIDuPosPrinterModelo Modelo);
QString NomeStatus(TDIDuPosTipoStatus Status);
/// Os nomes dos membros do conjunto, separados por vírgula.
QString NomesStatus(const TDIDuPosPrinterStatus& Status);

/// Configuração dos códigos de barras.
struct TDIDuECFConfigBarras
{
    bool MostrarCodigo = false;
    int LarguraLinha = 0;
    int Altura = 0;
    int Margem = 0;
};

/// Configuração do QR Code; os limites valem pelos setters.
class TDIDuConfigQRCode
{
public:
    int Tipo() const { return FTipo; }
    void SetTipo(int Valor) { FTipo = Valor > 1 ? 2 : 1; }
    int LarguraModulo() const { return FLarguraModulo; }
    void SetLarguraModulo(int Valor) { FLarguraModulo = qBound(1, Valor, 16); }
    int ErrorLevel() const { return FErrorLevel; }
    void SetErrorLevel(int Valor) { FErrorLevel = qBound(0, Valor, 3); }

private:
    int FTipo = 2;
    int FLarguraModulo = 4;
    int FErrorLevel = 0;
};

/// Logotipo gravado na impressora: a chave (KeyCode1, KeyCode2) e a escala.
struct TDIDuConfigLogo
{
    std::uint8_t KeyCode1 = 32;
    std::uint8_t KeyCode2 = 32;
    std::uint8_t FatorX = 1;
    std::uint8_t FatorY = 1;
    bool IgnorarLogo = false;
};

/// Pulso da gaveta de dinheiro, em unidades de 2 ms.
struct TDIDuConfigGaveta
{
    bool SinalInvertido = false;
    std::uint8_t TempoON = 50;
    std::uint8_t TempoOFF = 200;
};

/// Região do modo página, em unidades da impressora.
struct TDIDuConfigModoPagina
{
    int Largura = 0;
    int Altura = 0;
    int Esquerda = 0;
    int Topo = 0;
    TDIDuPosDirecao Direcao = TDIDuPosDirecao::dirEsquerdaParaDireita;
    std::uint8_t EspacoEntreLinhas = 0;
};
