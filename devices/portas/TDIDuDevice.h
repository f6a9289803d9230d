// O dispositivo: deduz o transporte do texto da porta e repassa abrir, enviar e receber a ele.
#pragma once

#include "devices/portas/TiposDevice.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <memory>

class EDIDuDeviceException;
class TDIDuDeviceClass;
class TDIDuDeviceSerial;
class TDIDuDeviceTCP;
class TDIDuDeviceLPT;
class TDIDuDeviceHook;
class TDIDuDeviceRaw;
class TDIDuDeviceNaoSuportado;
class TPortaSerial;
class TSocketTCP;

/// O único caminho dos drivers (impressora de cupom, balança, etiquetas) até o equipamento.
/// O texto da porta escolhe o transporte: serial ("COMn", "/dev/tty...", "/dev/pts/...",
/// "/dev/serial/...", "/dev/rfcomm..."), rede ("TCP:host[:porta]", 9100 por padrão), paralela
/// ("LPTn", "/dev/lp...", "/dev/usb/lp..."), arquivo ("FILE:nome", "....txt", um caminho),
/// fila do CUPS ("RAW:fila", "*" a fila padrão, ou o nome de uma fila), "NULL" nenhum.
/// Os parâmetros seriais moram no transporte serial e sobrevivem à troca de porta.
/// Toda falha é gravada no log e lançada (EDIDuDeviceException ou derivada).
class TDIDuDevice
{
public:
    TDIDuDevice();
    ~TDIDuDevice();
    TDIDuDevice(const TDIDuDevice&) = delete;
    TDIDuDevice& operator=(const TDIDuDevice&) = delete;

    QString ClassName() const { return QStringLiteral("TDIDuDevice"); }

    // Parâmetros seriais (valem para o transporte serial, qualquer que seja a porta atual).
    int Baud() const;
    /// Fora de 50..4000000 lança a mensagem da faixa.
    void SetBaud(int Valor);
    int Data() const;
    /// Fora de 5..8 lança a mensagem da faixa.
    void SetData(int Valor);
    TDIDuSerialParity Parity() const;
    void SetParity(TDIDuSerialParity Valor);
    TDIDuSerialStop Stop() const;
    void SetStop(TDIDuSerialStop Valor);
    TDIDuHandShake HandShake() const;
    void SetHandShake(TDIDuHandShake Valor);
    bool SoftFlow() const;
    void SetSoftFlow(bool Valor);
    bool HardFlow() const;
    void SetHardFlow(bool Valor);
    TPortaSerialStatus OnStatus() const;
    void SetOnStatus(const TPortaSerialStatus& Valor);
    /// O texto dos parâmetros seriais que diferem do padrão ("BAUD=4800 PARITY=E ...").
    QString ParamsString() const;
    void SetParamsString(const QString& Valor);
    QString DeviceToString(bool OnlyException);

    /// Limite de envio do transporte ativo em bytes por segundo (0 sem limite).
    int MaxBandwidth() const;
    void SetMaxBandwidth(int Valor);
    /// Tamanho dos blocos de envio (0 tudo de uma vez) e pausa em ms depois de cada bloco.
    int SendBytesCount() const { return fsSendBytesCount; }
    void SetSendBytesCount(int Valor) { fsSendBytesCount = Valor; }
    int SendBytesInterval() const { return fsSendBytesInterval; }
    void SetSendBytesInterval(int Valor) { fsSendBytesInterval = Valor; }
    /// O título do trabalho na fila de impressão; vazio vira "TDIDuDevice".
    QString NomeDocumento();
    void SetNomeDocumento(const QString& Valor);
    bool ProcessMessages() const { return fProcessMessages; }
    void SetProcessMessages(bool Valor) { fProcessMessages = Valor; }

    TDIDuDeviceHookAtivar HookAtivar() const;
    void SetHookAtivar(const TDIDuDeviceHookAtivar& Valor);
    TDIDuDeviceHookDesativar HookDesativar() const;
    void SetHookDesativar(const TDIDuDeviceHookDesativar& Valor);
    TDIDuDeviceHookEnviaString HookEnviaString() const;
    void SetHookEnviaString(const TDIDuDeviceHookEnviaString& Valor);
    TDIDuDeviceHookLeString HookLeString() const;
    void SetHookLeString(const TDIDuDeviceHookLeString& Valor);

    /// Arquivo do log de rastreio (vazio: sem log).
    QString ArqLOG() const { return fsArqLOG; }
    void SetArqLOG(const QString& Valor);

    bool Ativo() const { return fsAtivo; }
    void SetAtivo(bool Valor);
    QString Porta() const { return fsPorta; }
    /// Com o dispositivo ativo lança "Não é possível mudar a Porta com o Dispositivo Ativo".
    void SetPorta(const QString& Valor);
    TDIDuDeviceType DeviceType() const { return fsDeviceType; }
    /// Lança "Tipo de dispositivo informado não condiz com o valor da Porta" quando não cabe.
    void SetDeviceType(TDIDuDeviceType Valor);
    /// Em segundos: abaixo de 2 vale 1.
    int TimeOut() const;
    void SetTimeOut(int Valor);
    int TimeOutMilissegundos() const { return fsTimeOutMilissegundos; }
    void SetTimeOutMilissegundos(int Valor);
    /// Linha (x) e coluna (y) atuais de `ImprimePos`.
    QPoint PosImp() const { return fsPosImp; }
    void SetPosImp(const QPoint& Valor) { fsPosImp = Valor; }

    /// A porta serial do transporte serial e o socket do transporte TCP.
    TPortaSerial& Serial();
    TSocketTCP& Socket();

    TDIDuDeviceType DeduzirTipoPorta(const QString& APorta);
    void SetDefaultValues();
    /// Abre a porta; sem porta utilizável lança "Porta não definida". Falhando, fica inativo.
    void Ativar();
    void Desativar();

    void EnviaString(const QByteArray& AString);
    void EnviaByte(quint8 AByte);
    /// Tempo em milissegundos (abaixo de 1: TimeOutMilissegundos). Veja TDIDuDeviceClass.
    QByteArray LeString(int ATimeOutMilissegundos = 0, int NumBytes = 0,
                        const QByteArray& Terminador = QByteArray());
    quint8 LeByte(int ATimeOutMilissegundos = 0);
    void Limpar();
    int BytesParaLer();
    bool EmLinha(int ATimeOutSegundos);

    /// Portas seriais e filas do CUPS ("RAW:" + fila).
    void AcharPortas(QStringList& AStringList);
    /// Os dispositivos seriais que existem e abrem (/dev/ttyS0 até UltimaPorta - 1,
    /// /dev/ttyUSB*, /dev/ttyACM*, /dev/rfcomm*).
    void AcharPortasSeriais(QStringList& AStringList, int UltimaPorta = 64);
    void AcharPortasRAW(QStringList& AStringList);
    /// Sem transporte USB neste sistema: não acha nada.
    void AcharPortasUSB(QStringList& AStringList);
    /// Sem transporte Bluetooth neste sistema: não acha nada.
    void AcharPortasBlueTooth(QStringList& AStringList, bool TodasPortas);
    /// Zera ProtocoloDIDu; sem detecção USB neste sistema, TipoHardware fica como está.
    void DetectarTipoEProtocoloDispositivoUSB(TDIDuUSBHardwareType& TipoHardware,
                                              int& ProtocoloDIDu);

    bool IsSerialPort() const { return fsDeviceType == TDIDuDeviceType::dtSerial; }
    bool IsParallelPort() const { return fsDeviceType == TDIDuDeviceType::dtParallel; }
    bool IsTCPPort() const { return fsDeviceType == TDIDuDeviceType::dtTCP; }
    bool IsRawPort() const { return fsDeviceType == TDIDuDeviceType::dtRawPrinter; }
    bool IsTXTFilePort() const { return fsDeviceType == TDIDuDeviceType::dtFile; }
    bool IsDLLPort() const { return fsDeviceType == TDIDuDeviceType::dtHook; }
    bool IsUSBPort() const { return fsDeviceType == TDIDuDeviceType::dtUSB; }

    bool PedirPermissoes();
    bool PedirPermissoesBlueTooth();

    /// Uma linha no log de rastreio, quando há ArqLOG (falhas ao gravar são ignoradas).
    void GravaLog(const QString& AString);
    /// Verdadeiro quando há para onde mandar o log (ArqLOG ou a categoria orvi.devices em
    /// depuração): só então os dados enviados e recebidos são traduzidos.
    bool LogAtivo() const;
    /// Os bytes legíveis no log: controles como "[ESC]", "[LF]", outros como "[200]".
    static QString TraduzirLog(const QByteArray& AString);
    /// Grava "classe: mensagem" no log e lança a exceção ao chamador.
    [[noreturn]] void DoException(const EDIDuDeviceException& E);

    /// Texto posicionado em impressora de linha (avança linhas, volta o carro, completa com
    /// brancos); linha anterior à atual ejeta a página antes.
    void ImprimePos(int Linha, int Coluna, const QByteArray& AString);
    /// Avança a página (byte 12) e volta à linha 0.
    void Eject();
    /// Copia os parâmetros seriais, o envio em blocos, ProcessMessages e os ganchos; nem a
    /// porta nem o tempo limite.
    void Assign(TDIDuDevice& Source);

private:
    TDIDuDeviceClass* TransporteDoTipo(TDIDuDeviceType Tipo) const;

    TDIDuDeviceClass* fsDeviceAtivo = nullptr;
    std::unique_ptr<TDIDuDeviceClass> fsDeviceNenhum;
    std::unique_ptr<TDIDuDeviceSerial> fsDeviceSerial;
    std::unique_ptr<TDIDuDeviceTCP> fsDeviceTCP;
    std::unique_ptr<TDIDuDeviceLPT> fsDeviceLPT;
    std::unique_ptr<TDIDuDeviceHook> fsDeviceHook;
    std::unique_ptr<TDIDuDeviceRaw> fsDeviceRaw;
    std::unique_ptr<TDIDuDeviceNaoSuportado> fsDeviceWinUSB;
    std::unique_ptr<TDIDuDeviceNaoSuportado> fsDeviceBlueTooth;
    QPoint fsPosImp;
    QString fsPorta;
    QString fsNomeDocumento;
    TDIDuDeviceType fsDeviceType = TDIDuDeviceType::dtNenhum;
    int fsTimeOutMilissegundos = 3000;
    bool fsAtivo = false;
    int fsSendBytesCount = 0;
    int fsSendBytesInterval = 0;
    bool fProcessMessages = true;
    QString fsArqLOG;
};
