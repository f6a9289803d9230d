// Transporte abstrato de um dispositivo, que também serve de transporte nulo (porta "NULL").
#include "devices/portas/TDIDuDeviceClass.h"

#include "devices/portas/EDIDuDeviceException.h"
#include "devices/portas/TDIDuDevice.h"

TDIDuDeviceClass::TDIDuDeviceClass(TDIDuDevice* AOwner) : fpOwner(AOwner)
{
    // A null owner throws directly, because logging and DoException both go through fpOwner.
    if (!AOwner)
        throw EDIDuDeviceException(QStringLiteral("Dono de TDIDuDeviceClass deve ser TDIDuDevice"));
}

TDIDuDeviceClass::~TDIDuDeviceClass() = default;

void TDIDuDeviceClass::GravaLog(const QString& AString)
{
    fpOwner->GravaLog(AString);
}

void TDIDuDeviceClass::DoException(const EDIDuDeviceException& E)
{
    fpOwner->DoException(E);
}

// As the null transport, connecting only records the port and always succeeds.
void TDIDuDeviceClass::Conectar(const QString& APorta, int ATimeOutMilissegundos)
{
    GravaLog(QStringLiteral("   %1.Conectar(%2, %3)")
                 .arg(ClassName(), APorta)
                 .arg(ATimeOutMilissegundos));
    fpPorta = APorta;
}

void TDIDuDeviceClass::Desconectar(bool IgnorarErros)
{
    GravaLog(
        QStringLiteral("   %1.Desconectar(%2)")
            .arg(ClassName(), IgnorarErros ? QStringLiteral("True") : QStringLiteral("False")));
}

// The null transport always reports online.
bool TDIDuDeviceClass::EmLinha(int)
{
    return true;
}

// Data sent to the null transport is discarded.
void TDIDuDeviceClass::EnviaString(const QByteArray&) {}

void TDIDuDeviceClass::EnviaByte(quint8 AByte)
{
    // EnviaString is virtual, so a transport that overrides only EnviaString also gets EnviaByte.
    EnviaString(QByteArray(1, char(AByte)));
}

QByteArray TDIDuDeviceClass::LeString(int, int, const QByteArray&)
{
    return QByteArray();
}

quint8 TDIDuDeviceClass::LeByte(int ATimeOutMilissegundos)
{
    const QByteArray Lido = LeString(ATimeOutMilissegundos, 1, QByteArray());
    // A missing byte and a received 0 both return 0.
    return Lido.isEmpty() ? 0 : quint8(Lido.at(0));
}

void TDIDuDeviceClass::Limpar()
{
    // Reads in 100 ms waits until one read comes back empty; on the null transport this stops at
    // once.
    while (!LeString(100, 0, QByteArray()).isEmpty()) {
    }
}
