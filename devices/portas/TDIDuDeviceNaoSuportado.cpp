// Transporte das portas que este sistema não tem (USB direto, Bluetooth).
#include "devices/portas/TDIDuDeviceNaoSuportado.h"

#include "devices/portas/EDIDuDeviceException.h"

TDIDuDeviceNaoSuportado::TDIDuDeviceNaoSuportado(TDIDuDevice* AOwner, const QString& ATipo)
    : TDIDuDeviceClass(AOwner), fsTipo(ATipo)
{
}

// The base step runs, then connecting always throws, naming the port and the type given to the
// constructor. Nothing else is overridden, so every other call behaves like the null transport.
void TDIDuDeviceNaoSuportado::Conectar(const QString& APorta, int ATimeOutMilissegundos)
{
    TDIDuDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
    DoException(EDIDuDeviceException(
        QStringLiteral("Porta %1 não suportada: conexão %2 direta não está disponível neste "
                       "sistema")
            .arg(APorta, fsTipo)));
}
