// A balança do ponto de venda: dispositivo, driver do modelo e o monitor por timer.
#include "devices/balanca/TDIDuBAL.h"

#include "devices/portas/EDIDuDeviceException.h"
#include "devices/portas/TDIDuDevice.h"

TDIDuBAL::TDIDuBAL(QObject* AOwner) : QObject(AOwner), fsDevice(std::make_unique<TDIDuDevice>())
{
    // Port and timeout set here are the defaults before any SetPorta call.
    fsDevice->SetPorta(QStringLiteral("COM1"));
    fsDevice->SetTimeOut(1);
    fsTimer.setInterval(fsIntervalo);
    connect(&fsTimer, &QTimer::timeout, this, [this] { MonitorarTimer(); });
    // The driver is built last because its constructor takes the device from this owner through
    // Device().
    fsBAL = std::make_unique<TDIDuBALClass>(this);
}

TDIDuBAL::~TDIDuBAL()
{
    // Only std::exception is caught here.
    try {
        Desativar();
    } catch (const std::exception&) {
        // O fechamento não pode lançar num destrutor.
    }
    fsTimer.stop();
    // The driver holds a pointer to fsDevice, so it is released while the device still exists.
    fsBAL.reset();
}

std::unique_ptr<TDIDuBALClass> TDIDuBAL::CriarDriver(TDIDuBALModelo AModelo)
{
    switch (AModelo) {
    case TDIDuBALModelo::balNenhum:
    case TDIDuBALModelo::balGenerica:
        return std::make_unique<TDIDuBALClass>(this);
    default:
        throw EDIDuDeviceException(
            QStringLiteral("Modelo de balança %1 não disponível").arg(NomeEnum(AModelo)));
    }
}

void TDIDuBAL::SetModelo(TDIDuBALModelo Valor)
{
    if (Valor == fsModelo)
        return;
    if (fsAtivo)
        throw EDIDuDeviceException(
            QStringLiteral("Não é possível mudar o Modelo com DIDuBAL Ativo"));
    // Log file, log callback and field positions are copied from the old driver and reapplied to
    // the new one, so a model change keeps them.
    const QString ArqLOG = fsBAL->ArqLOG();
    const TDIDuGravarLog GravarLog = fsBAL->OnGravarLog();
    const int Ini = fsBAL->PosIni();
    const int Fim = fsBAL->PosFim();
    // O driver novo é criado antes de soltar o antigo: um modelo sem driver deixa tudo como
    // estava.
    std::unique_ptr<TDIDuBALClass> Novo = CriarDriver(Valor);
    fsBAL = std::move(Novo);
    fsBAL->SetPosIni(Ini);
    fsBAL->SetPosFim(Fim);
    fsBAL->SetArqLOG(ArqLOG);
    fsBAL->SetOnGravarLog(GravarLog);
    fsModelo = Valor;
}

QString TDIDuBAL::Porta() const
{
    return fsDevice->Porta();
}

void TDIDuBAL::SetPorta(const QString& Valor)
{
    fsDevice->SetPorta(Valor);
}

void TDIDuBAL::AplicarIntervalo(int Valor)
{
    // Negative intervals are clamped to 0, and an interval of 0 keeps the monitor stopped.
    fsTimer.setInterval(std::max(Valor, 0));
    fsIntervalo = fsTimer.interval();
    // The timer runs only when monitoring is on, the scale is active and the interval is positive;
    // every setter that affects one of these calls this.
    if (fsMonitorarBalanca && fsAtivo && fsIntervalo > 0)
        fsTimer.start();
    else
        fsTimer.stop();
}

void TDIDuBAL::SetIntervalo(int Valor)
{
    AplicarIntervalo(Valor);
}

void TDIDuBAL::SetMonitorarBalanca(bool Valor)
{
    fsMonitorarBalanca = Valor;
    AplicarIntervalo(fsIntervalo);
}

void TDIDuBAL::SetAtivo(bool Valor)
{
    if (Valor)
        Ativar();
    else
        Desativar();
}

void TDIDuBAL::Ativar()
{
    if (fsAtivo)
        return;
    // If the driver throws, fsAtivo stays false and the timer is not armed.
    fsBAL->Ativar();
    fsAtivo = true;
    AplicarIntervalo(fsIntervalo);
}

void TDIDuBAL::Desativar()
{
    if (!fsAtivo)
        return;
    // The timer is stopped before the port closes, so no monitor tick reads a closing device.
    fsTimer.stop();
    fsAtivo = false;
    fsBAL->Desativar();
}

double TDIDuBAL::LePeso(int MillisecTimeOut)
{
    const bool EstavaAtivo = fsAtivo;
    const bool Monitorava = fsMonitorarBalanca;
    // Active state is restored first, so the monitor's AplicarIntervalo sees the final fsAtivo.
    // Example: inactive and monitoring before the call gives deactivate, then a monitor flag that
    // leaves the timer stopped.
    const auto Restaurar = [&] {
        SetAtivo(EstavaAtivo);
        SetMonitorarBalanca(Monitorava);
    };
    double Resultado = 0;
    try {
        // The monitor is turned off so the timer does not consume the bytes of this reading.
        SetMonitorarBalanca(false);
        if (!fsAtivo)
            Ativar();
        Resultado = fsBAL->LePeso(MillisecTimeOut);
        if (fsOnLePeso)
            fsOnLePeso(fsBAL->UltimoPesoLido(), fsBAL->UltimaResposta());
    } catch (...) {
        Restaurar();
        throw;
    }
    Restaurar();
    return Resultado;
}

void TDIDuBAL::SolicitarPeso()
{
    fsBAL->SolicitarPeso();
}

double TDIDuBAL::InterpretarRepostaPeso(const QByteArray& aResposta)
{
    return fsBAL->InterpretarRepostaPeso(aResposta);
}

void TDIDuBAL::MonitorarTimer()
{
    // Stopped first so a slow read cannot queue further ticks; it is rearmed at the end.
    fsTimer.stop();
    // Reads only when bytes are waiting, with a 500 ms limit, so an idle scale costs one check per
    // tick.
    if (fsDevice->Ativo() && fsDevice->BytesParaLer() > 0) {
        fsBAL->LeSerial(500);
        if (fsOnLePeso)
            fsOnLePeso(fsBAL->UltimoPesoLido(), fsBAL->UltimaResposta());
    }
    // O aviso pode ter desativado a balança ou o monitor: só volta quando ainda valem.
    AplicarIntervalo(fsIntervalo);
}
