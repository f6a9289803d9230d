// Transporte de rede: "TCP:host[:porta]", a impressora de rede na porta 9100.
#pragma once

#include "devices/portas/TDIDuDeviceClass.h"
#include "devices/portas/TSocketTCP.h"

/// Transporte TCP cru. O tempo limite do dispositivo é o da conexão (e do envio sem progresso).
class TDIDuDeviceTCP : public TDIDuDeviceClass
{
public:
    explicit TDIDuDeviceTCP(TDIDuDevice* AOwner);
    ~TDIDuDeviceTCP() override;

    QString ClassName() const override { return QStringLiteral("TDIDuDeviceTCP"); }

    int MaxSendBandwidth() const override { return fsSocket.MaxBandwidth(); }
    int TimeOutMilissegundos() const override { return fsSocket.TimeOutConexao(); }
    void SetMaxSendBandwidth(int Valor) override { fsSocket.SetMaxBandwidth(Valor); }
    void SetTimeOutMilissegundos(int Valor) override { fsSocket.SetTimeOutConexao(Valor); }

    void Conectar(const QString& APorta, int ATimeOutMilissegundos) override;
    void Desconectar(bool IgnorarErros = false) override;
    int BytesParaLer() override;
    void EnviaString(const QByteArray& AString) override;
    QByteArray LeString(int ATimeOutMilissegundos, int NumBytes,
                        const QByteArray& Terminador) override;
    void Limpar() override;

    /// Host e porta ("9100" quando não vem) tirados do texto da porta no último Conectar.
    QString IP() const { return fsIP; }
    QString Porta() const { return fsPorta; }
    TSocketTCP& Socket() { return fsSocket; }

    /// Separa "TCP:host[:porta]" em host e porta (no máximo cinco caracteres; vazia é 9100).
    static void SepararHostPorta(const QString& APorta, QString& AHost, QString& ANumeroPorta);

private:
    TSocketTCP fsSocket;
    QString fsIP;
    QString fsPorta;
};
