// Driver de balança: o protocolo genérico (ENQ e campo por posição), base dos demais modelos.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class TDIDuBAL;
class TDIDuDevice;

/// Os modelos de balança, na ordem em que a configuração os guarda (pelo nome).
enum class TDIDuBALModelo
{
    balNenhum,
    balFilizola,
    balToledo,
    balToledo2090,
    balToledo2180,
    balUrano,
    balLucasTec,
    balMagna,
    balDigitron,
    balMagellan,
    balUranoPOP,
    balLider,
    balRinnert,
    balMuller,
    balSaturno,
    balAFTS,
    balGenerica,
    balLibratek,
    balMicheletti,
    balAlfa,
    balToledo9091_8530_8540,
    balWeightechWT1000,
    balMarelCG62XL,
    balWeightechWT3000_ABS,
    balToledo2090N,
    balToledoBCS21,
    balPrecision,
    balDigitron_UL,
    balLibratekWT3000IR,
    balToledoTi420,
    balWeightechWT27R_ETH,
    balCapital,
    balMarte,
    balLenkeLK2500,
    balWeighTRUTest,
    balUranoUDC,
    balSiciliano,
    balTrentin,
    balWeightechWT3000IR_ABS
};

/// O nome da enumeração ("balGenerica"), como a configuração guarda o modelo.
QString NomeEnum(TDIDuBALModelo Valor);
/// O modelo pelo nome da enumeração; falso quando o nome não é de um modelo.
bool ModeloPorNome(const QString& Nome, TDIDuBALModelo& Modelo);

/// Um peso foi lido: o valor (ou o código de estado) e a resposta crua.
using TDIDuBALLePeso = std::function<void(double Peso, const QByteArray& Resposta)>;
/// Uma linha de log oferecida ao dono; Tratado verdadeiro a tira do arquivo de log.
using TDIDuGravarLog = std::function<void(const QString& ALogLine, bool& Tratado)>;

/// O driver de uma balança, criado pela `TDIDuBAL` conforme o `Modelo`. Esta classe é o
/// protocolo genérico: pede com ENQ e lê o campo de `PosFim` caracteres a partir de `PosIni`.
/// Resultado das leituras: peso em kg (> 0), 0 sem peso, -1 instável, -2 negativo, -9 falha de
/// leitura, -10 sobrecarga. As leituras nunca lançam.
class TDIDuBALClass
{
public:
    /// Lança "Essa Classe deve ser instanciada por TDIDuBAL" sem dono. Volta os parâmetros
    /// seriais do dispositivo ao padrão.
    explicit TDIDuBALClass(TDIDuBAL* AOwner);
    virtual ~TDIDuBALClass();
    TDIDuBALClass(const TDIDuBALClass&) = delete;
    TDIDuBALClass& operator=(const TDIDuBALClass&) = delete;

    /// Pede e lê de novo enquanto a leitura for instável (-1), até o prazo; cada leitura
    /// espera ao menos um segundo.
    virtual double AguardarRespostaPeso(int MillisecTimeOut, bool SolicitarAntes);
    virtual void Ativar();
    virtual void Desativar();
    /// Envia ENQ (byte 5) depois de limpar a entrada.
    virtual void SolicitarPeso();
    /// Lê um pacote e o interpreta; falhas viram -9.
    virtual void LeSerial(int MillisecTimeOut);
    virtual double LePeso(int MillisecTimeOut);
    virtual double InterpretarRepostaPeso(const QByteArray& aResposta);
    /// Só alguns modelos enviam o preço por quilo; aqui lança "Modelo ... não possui essa
    /// funcionalidade".
    virtual bool EnviarPrecoKg(int aMillisecTimeOut, double aValor);

    QString ModeloStr() const { return fpModeloStr; }
    bool Ativo() const { return fAtivo; }
    QString ArqLOG() const { return fArqLOG; }
    void SetArqLOG(const QString& Valor) { fArqLOG = Valor; }
    TDIDuGravarLog OnGravarLog() const { return fOnGravarLog; }
    void SetOnGravarLog(const TDIDuGravarLog& Valor) { fOnGravarLog = Valor; }
    int PosIni() const { return fPosIni; }
    void SetPosIni(int Valor) { fPosIni = Valor; }
    int PosFim() const { return fPosFim; }
    void SetPosFim(int Valor) { fPosFim = Valor; }
    QByteArray UltimaResposta() const { return fpUltimaResposta; }
    double UltimoPesoLido() const { return fpUltimoPesoLido; }

    void GravaLog(const QString& AString);

protected:
    bool fAtivo = false;
    TDIDuGravarLog fOnGravarLog;
    QString fArqLOG;
    int fPosIni = 0;
    int fPosFim = 0;
    TDIDuDevice* fpDevice;
    QString fpModeloStr = QStringLiteral("Generica");
    double fpUltimoPesoLido = 0;
    QByteArray fpUltimaResposta;
};

/// Converte um número de resposta de balança sem depender do locale: "." e "," são o
/// separador decimal; sem separador é um inteiro dividido por Divisor. Falso quando não é
/// número.
bool LerNumeroBalanca(const QString& Campo, double Divisor, double& Valor);
