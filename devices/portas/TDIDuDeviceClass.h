// Transporte abstrato de um dispositivo, que também serve de transporte nulo (porta "NULL").
#pragma once

#include "devices/portas/TiposDevice.h"

#include <QByteArray>
#include <QString>

class TDIDuDevice;
class EDIDuDeviceException;

/// O contrato de todo transporte da `TDIDuDevice`: abrir, fechar, enviar e receber bytes.
/// O comportamento da própria classe é o do transporte nulo: envios descartados, leituras vazias.
class TDIDuDeviceClass
{
public:
    /// Lança "Dono de TDIDuDeviceClass deve ser TDIDuDevice" sem dono.
    explicit TDIDuDeviceClass(TDIDuDevice* AOwner);
    virtual ~TDIDuDeviceClass();
    TDIDuDeviceClass(const TDIDuDeviceClass&) = delete;
    TDIDuDeviceClass& operator=(const TDIDuDeviceClass&) = delete;

    virtual QString ClassName() const { return QStringLiteral("TDIDuDeviceClass"); }

    /// Limite de envio em bytes por segundo (0 sem limite).
    virtual int MaxSendBandwidth() const { return 0; }
    virtual int TimeOutMilissegundos() const { return 100; }
    virtual void SetMaxSendBandwidth(int) {}
    virtual void SetTimeOutMilissegundos(int) {}

    virtual bool PedirPermissoes() { return true; }
    virtual void Conectar(const QString& APorta, int ATimeOutMilissegundos);
    virtual void Desconectar(bool IgnorarErros = false);
    virtual bool EmLinha(int ATimeOutMilissegundos);
    virtual int BytesParaLer() { return 0; }
    virtual void EnviaString(const QByteArray& AString);
    virtual void EnviaByte(quint8 AByte);
    /// NumBytes > 0 lê exatamente essa quantidade; senão, com Terminador, lê até ele (sem
    /// devolvê-lo); senão, um pacote (o que chegar). Milissegundos.
    virtual QByteArray LeString(int ATimeOutMilissegundos, int NumBytes,
                                const QByteArray& Terminador);
    virtual quint8 LeByte(int ATimeOutMilissegundos);
    /// Descarta o que chegar, de 100 em 100 ms, até não vir mais nada.
    virtual void Limpar();

    QString Porta() const { return fpPorta; }
    void GravaLog(const QString& AString);
    [[noreturn]] void DoException(const EDIDuDeviceException& E);

protected:
    TDIDuDevice* fpOwner;
    QString fpPorta;
};
