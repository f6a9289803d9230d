// Transporte serial: a porta tty com seus parâmetros (velocidade, bits, paridade, fluxo).
#pragma once

#include "devices/portas/TDIDuDeviceClass.h"
#include "devices/portas/TPortaSerial.h"

#include <QStringList>

/// Transporte das portas seriais. Guarda os parâmetros seriais do dispositivo (que valem
/// mesmo com outra porta escolhida) e os aplica à porta aberta a cada mudança.
class TDIDuDeviceSerial : public TDIDuDeviceClass
{
public:
    explicit TDIDuDeviceSerial(TDIDuDevice* AOwner);
    ~TDIDuDeviceSerial() override;

    // Returns the class name as a fixed literal, independent of the port that is open.
    QString ClassName() const override { return QStringLiteral("TDIDuDeviceSerial"); }

    int MaxSendBandwidth() const override;
    int TimeOutMilissegundos() const override;
    void SetMaxSendBandwidth(int Valor) override;
    void SetTimeOutMilissegundos(int Valor) override;

    void Conectar(const QString& APorta, int ATimeOutMilissegundos) override;
    void Desconectar(bool IgnorarErros = false) override;
    bool EmLinha(int ATimeOutMilissegundos) override;
    int BytesParaLer() override;
    void EnviaString(const QByteArray& AString) override;
    QByteArray LeString(int ATimeOutMilissegundos, int NumBytes,
                        const QByteArray& Terminador) override;
    void Limpar() override;

    void AcharPortasSeriais(QStringList& AStringList, int UltimaPorta);
    QString ParametrosSerial(bool ApenasExcecoes);
    void ConfigurarSerial();
    void ValoresPadroes();

    int Baud() const { return fsBaud; }
    void SetBaud(int Valor);
    int Data() const { return fsData; }
    void SetData(int Valor);
    // Unlike the other getters, this is not inline, because the parity is stored as the letter in
    // fsParity rather than as the enum.
    TDIDuSerialParity Parity() const;
    void SetParity(TDIDuSerialParity Valor);
    // This is a plain cast of the stored integer, so fsStop 0, 1 and 2 read as s1, s1eMeio and s2.
    // These are the same values TPortaSerial::Configurar takes as AStop.
    TDIDuSerialStop Stop() const { return static_cast<TDIDuSerialStop>(fsStop); }
    void SetStop(TDIDuSerialStop Valor);
    TDIDuHandShake HandShake() const { return fsHandShake; }
    void SetHandShake(TDIDuHandShake Valor);
    bool SoftFlow() const { return fsSoftFlow; }
    void SetSoftFlow(bool Valor);
    bool HardFlow() const { return fsHardFlow; }
    void SetHardFlow(bool Valor);
    // The status callback lives only in fsSerial; this class keeps no copy of its own, so getter
    // and setter read and write the port's callback directly.
    TPortaSerialStatus OnStatus() const { return fsSerial.OnStatus(); }
    void SetOnStatus(const TPortaSerialStatus& Valor) { fsSerial.SetOnStatus(Valor); }
    TPortaSerial& Serial() { return fsSerial; }
    // Passes true for ApenasExcecoes; the text produced is whatever ParametrosSerial builds for
    // that flag.
    QString ParamsString() { return ParametrosSerial(true); }
    void SetParamsString(const QString& Valor);

private:
    // The port is held by value. When this object is destroyed, the TPortaSerial destructor runs
    // and closes the port with errors ignored.
    TPortaSerial fsSerial;
    bool fsHardFlow = false;
    bool fsSoftFlow = false;
    TDIDuHandShake fsHandShake = TDIDuHandShake::hsNenhum;
    // The parity letter uses the codes Configurar understands ('N', 'O', 'E', 'M', 'S').
    // Configurar treats any other letter as no parity.
    char fsParity = 'N';
    // The defaults are 9600 baud, 8 data bits, parity 'N' and stop code 0 (one stop bit), with no
    // flow control.
    int fsData = 8;
    int fsBaud = 9600;
    int fsStop = 0;
};
