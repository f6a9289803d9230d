// Transporte de ganchos: o driver encaminha o tráfego para callbacks de uma biblioteca.
#pragma once

#include "devices/portas/TDIDuDeviceClass.h"

/// Porta "DLL...": ativar, desativar, enviar e ler chamam os ganchos instalados pelo driver.
/// Sem nenhum gancho instalado não há biblioteca de fabricante por trás e a ativação falha.
class TDIDuDeviceHook : public TDIDuDeviceClass
{
public:
    explicit TDIDuDeviceHook(TDIDuDevice* AOwner);

    QString ClassName() const override { return QStringLiteral("TDIDuDeviceHook"); }

    void Conectar(const QString& APorta, int ATimeOutMilissegundos) override;
    void Desconectar(bool IgnorarErros = false) override;
    void EnviaString(const QByteArray& AString) override;
    /// Junta o que os ganchos devolverem até NumBytes (ou o terminador) ou o tempo passar;
    /// o tempo esgotado devolve o que veio, talvez nada, sem lançar.
    QByteArray LeString(int ATimeOutMilissegundos, int NumBytes,
                        const QByteArray& Terminador) override;

    TDIDuDeviceHookAtivar fsHookAtivar;
    TDIDuDeviceHookDesativar fsHookDesativar;
    TDIDuDeviceHookEnviaString fsHookEnviaString;
    TDIDuDeviceHookLeString fsHookLeString;
};
