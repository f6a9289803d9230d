// Transporte de ganchos: o driver encaminha o tráfego para callbacks de uma biblioteca.
#include "devices/portas/TDIDuDeviceHook.h"

#include "devices/portas/EDIDuDeviceException.h"
#include "devices/portas/TDIDuDevice.h"

#include <QElapsedTimer>

#include <algorithm>

TDIDuDeviceHook::TDIDuDeviceHook(TDIDuDevice* AOwner) : TDIDuDeviceClass(AOwner) {}

// The base step runs first. Connecting fails only when none of the four hooks is installed, so any
// single hook is enough to accept the port.
void TDIDuDeviceHook::Conectar(const QString& APorta, int ATimeOutMilissegundos)
{
    TDIDuDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
    if (!fsHookAtivar && !fsHookDesativar && !fsHookEnviaString && !fsHookLeString)
        DoException(EDIDuDeviceException(
            QStringLiteral("Porta %1 não suportada: bibliotecas de fabricante (DLL) não estão "
                           "disponíveis neste sistema")
                .arg(APorta)));
    // The activation hook receives the port name and the owner's description of the device.
    if (fsHookAtivar)
        fsHookAtivar(APorta, fpOwner->DeviceToString(false));
}

void TDIDuDeviceHook::Desconectar(bool IgnorarErros)
{
    TDIDuDeviceClass::Desconectar(IgnorarErros);
    if (fsHookDesativar)
        fsHookDesativar(fpPorta);
}

void TDIDuDeviceHook::EnviaString(const QByteArray& AString)
{
    // With no send hook the bytes are dropped silently, as the null transport does.
    if (!fsHookEnviaString)
        return;
    GravaLog(QStringLiteral("  TDIDuDeviceHook.EnviaString"));
    fsHookEnviaString(AString);
}

QByteArray TDIDuDeviceHook::LeString(int ATimeOutMilissegundos, int NumBytes,
                                     const QByteArray& Terminador)
{
    QByteArray Resultado;
    if (!fsHookLeString)
        return Resultado;
    // Quer is at least 1, so a read without NumBytes stops as soon as any byte arrives. Each hook
    // call asks for Quer bytes again, not for the part still missing.
    const int Quer = std::max(NumBytes, 1);
    QElapsedTimer Relogio;
    Relogio.start();
    bool Terminou = false;
    // The clock is checked only after each hook call, so at least one call happens even with a
    // zero timeout.
    do {
        QByteArray Pedaco;
        fsHookLeString(Quer, ATimeOutMilissegundos, Pedaco);
        // The terminator is recognised only when it ends a single returned chunk. It is cut off
        // and ends the loop.
        if (!Terminador.isEmpty() && !Pedaco.isEmpty() && Pedaco.endsWith(Terminador)) {
            Pedaco.chop(Terminador.size());
            Terminou = true;
        }
        Resultado += Pedaco;
    } while (!Terminou && Resultado.size() < Quer && Relogio.elapsed() < ATimeOutMilissegundos);
    return Resultado;
}
