// Transporte das portas que este sistema não tem (USB direto, Bluetooth).
#pragma once

#include "devices/portas/TDIDuDeviceClass.h"

/// Ocupa o lugar dos transportes USB e Bluetooth: ativar uma porta dessas falha com uma
/// mensagem que a nomeia.
class TDIDuDeviceNaoSuportado : public TDIDuDeviceClass
{
public:
    TDIDuDeviceNaoSuportado(TDIDuDevice* AOwner, const QString& ATipo);

    QString ClassName() const override { return QStringLiteral("TDIDuDeviceNaoSuportado"); }

    void Conectar(const QString& APorta, int ATimeOutMilissegundos) override;

private:
    QString fsTipo;
};
