// O dispositivo: deduz o transporte do texto da porta e repassa abrir, enviar e receber a ele.
#include "devices/portas/TDIDuDevice.h"

#include "devices/LogDispositivos.h"
#include "devices/portas/EDIDuDeviceException.h"
#include "devices/portas/TDIDuDeviceClass.h"
#include "devices/portas/TDIDuDeviceHook.h"
#include "devices/portas/TDIDuDeviceLPT.h"
#include "devices/portas/TDIDuDeviceNaoSuportado.h"
#include "devices/portas/TDIDuDeviceRaw.h"
#include "devices/portas/TDIDuDeviceSerial.h"
#include "devices/portas/TDIDuDeviceTCP.h"

#include <algorithm>

// Every transport is built up front with this device as its owner, so switching ports only
// repoints fsDeviceAtivo and never builds or frees a transport. USB and Bluetooth share the
// unsupported class and differ only by their label.
TDIDuDevice::TDIDuDevice()
    : fsDeviceNenhum(std::make_unique<TDIDuDeviceClass>(this)),
      fsDeviceSerial(std::make_unique<TDIDuDeviceSerial>(this)),
      fsDeviceTCP(std::make_unique<TDIDuDeviceTCP>(this)),
      fsDeviceLPT(std::make_unique<TDIDuDeviceLPT>(this)),
      fsDeviceHook(std::make_unique<TDIDuDeviceHook>(this)),
      fsDeviceRaw(std::make_unique<TDIDuDeviceRaw>(this)),
      fsDeviceWinUSB(std::make_unique<TDIDuDeviceNaoSuportado>(this, QStringLiteral("USB"))),
      fsDeviceBlueTooth(
          std::make_unique<TDIDuDeviceNaoSuportado>(this, QStringLiteral("Bluetooth")))
{
    // Forwarding members such as MaxBandwidth and SetTimeOut go through fsDeviceAtivo, so it must
    // point at the null transport before any port has been set.
    fsDeviceAtivo = fsDeviceNenhum.get();
    SetDefaultValues();
}

TDIDuDevice::~TDIDuDevice()
{
    GravaLog(QStringLiteral("Destroy"));
}

void TDIDuDevice::SetDefaultValues()
{
    GravaLog(QStringLiteral("SetDefaultValues"));
    // Only the serial transport holds defaults here; fsArqLOG is still empty when the constructor
    // calls this, so the log lines reach the debug category only.
    fsDeviceSerial->ValoresPadroes();
    fsPosImp = QPoint(0, 0);
}

// ---------------------------------------------------------------- parâmetros seriais

int TDIDuDevice::Baud() const
{
    // The serial parameters are read from and written to the serial transport whether or not it is
    // the active one, so they survive SetPorta switching to TCP and back.
    return fsDeviceSerial->Baud();
}

void TDIDuDevice::SetBaud(int Valor)
{
    fsDeviceSerial->SetBaud(Valor);
}

int TDIDuDevice::Data() const
{
    return fsDeviceSerial->Data();
}

void TDIDuDevice::SetData(int Valor)
{
    fsDeviceSerial->SetData(Valor);
}

TDIDuSerialParity TDIDuDevice::Parity() const
{
    return fsDeviceSerial->Parity();
}

void TDIDuDevice::SetParity(TDIDuSerialParity Valor)
{
    fsDeviceSerial->SetParity(Valor);
}

TDIDuSerialStop TDIDuDevice::Stop() const
{
    return fsDeviceSerial->Stop();
}

void TDIDuDevice::SetStop(TDIDuSerialStop Valor)
{
    fsDeviceSerial->SetStop(Valor);
}

TDIDuHandShake TDIDuDevice::HandShake() const
{
    return fsDeviceSerial->HandShake();
}

void TDIDuDevice::SetHandShake(TDIDuHandShake Valor)
{
    fsDeviceSerial->SetHandShake(Valor);
}

bool TDIDuDevice::SoftFlow() const
{
    return fsDeviceSerial->SoftFlow();
}

void TDIDuDevice::SetSoftFlow(bool Valor)
{
    fsDeviceSerial->SetSoftFlow(Valor);
}

bool TDIDuDevice::HardFlow() const
{
    return fsDeviceSerial->HardFlow();
}

void TDIDuDevice::SetHardFlow(bool Valor)
{
    fsDeviceSerial->SetHardFlow(Valor);
}

TPortaSerialStatus TDIDuDevice::OnStatus() const
{
    return fsDeviceSerial->OnStatus();
}

void TDIDuDevice::SetOnStatus(const TPortaSerialStatus& Valor)
{
    fsDeviceSerial->SetOnStatus(Valor);
}

QString TDIDuDevice::ParamsString() const
{
    return fsDeviceSerial->ParamsString();
}

void TDIDuDevice::SetParamsString(const QString& Valor)
{
    fsDeviceSerial->SetParamsString(Valor);
}

QString TDIDuDevice::DeviceToString(bool OnlyException)
{
    // Describes the serial parameters even when another transport is active.
    return fsDeviceSerial->ParametrosSerial(OnlyException);
}

int TDIDuDevice::MaxBandwidth() const
{
    // The limit belongs to the active transport, so a value set before SetPorta picks another type
    // stays with the old transport.
    return fsDeviceAtivo->MaxSendBandwidth();
}

void TDIDuDevice::SetMaxBandwidth(int Valor)
{
    fsDeviceAtivo->SetMaxSendBandwidth(Valor);
}

QString TDIDuDevice::NomeDocumento()
{
    // The default is filled in on read, so after SetNomeDocumento("  ") trims to empty, the next
    // read gives "TDIDuDevice" again.
    if (fsNomeDocumento.isEmpty())
        fsNomeDocumento = ClassName();
    return fsNomeDocumento;
}

void TDIDuDevice::SetNomeDocumento(const QString& Valor)
{
    GravaLog(QStringLiteral("SetNomeDocumento(") + Valor + QLatin1Char(')'));
    fsNomeDocumento = Valor.trimmed();
}

TDIDuDeviceHookAtivar TDIDuDevice::HookAtivar() const
{
    // The hooks live on the hook transport and can be set or read while any other transport is
    // active.
    return fsDeviceHook->fsHookAtivar;
}

void TDIDuDevice::SetHookAtivar(const TDIDuDeviceHookAtivar& Valor)
{
    fsDeviceHook->fsHookAtivar = Valor;
}

TDIDuDeviceHookDesativar TDIDuDevice::HookDesativar() const
{
    return fsDeviceHook->fsHookDesativar;
}

void TDIDuDevice::SetHookDesativar(const TDIDuDeviceHookDesativar& Valor)
{
    fsDeviceHook->fsHookDesativar = Valor;
}

TDIDuDeviceHookEnviaString TDIDuDevice::HookEnviaString() const
{
    return fsDeviceHook->fsHookEnviaString;
}

void TDIDuDevice::SetHookEnviaString(const TDIDuDeviceHookEnviaString& Valor)
{
    fsDeviceHook->fsHookEnviaString = Valor;
}

TDIDuDeviceHookLeString TDIDuDevice::HookLeString() const
{
    return fsDeviceHook->fsHookLeString;
}

void TDIDuDevice::SetHookLeString(const TDIDuDeviceHookLeString& Valor)
{
    fsDeviceHook->fsHookLeString = Valor;
}

void TDIDuDevice::SetArqLOG(const QString& Valor)
{
    if (Valor != fsArqLOG)
        fsArqLOG = Valor;
}

TPortaSerial& TDIDuDevice::Serial()
{
    // Hands out the serial transport's port even when the active transport is another one.
    return fsDeviceSerial->Serial();
}

TSocketTCP& TDIDuDevice::Socket()
{
    return fsDeviceTCP->Socket();
}

// ---------------------------------------------------------------- porta e tipo

TDIDuDeviceType TDIDuDevice::DeduzirTipoPorta(const QString& APorta)
{
    GravaLog(QStringLiteral("DeduzirTipoPorta(") + APorta + QLatin1Char(')'));
    // The first matching rule wins. Upper makes the keyword prefixes case-insensitive, while "*",
    // the backslash prefix and the /dev paths are compared as written.
    const QString Upper = APorta.toUpper();
    const auto Tipo = [&]() {
        using T = TDIDuDeviceType;
        if (APorta == QLatin1String("*"))
            return T::dtRawPrinter;
        if (Upper.startsWith(QLatin1String("NULL")))
            return T::dtNenhum;
        if (Upper.startsWith(QLatin1String("TCP:")))
            return T::dtTCP;
        if (Upper.startsWith(QLatin1String("RAW:")))
            return T::dtRawPrinter;
        if (Upper.startsWith(QLatin1String("BTH:")))
            return T::dtBlueTooth;
        // This is checked before LPT and COM, so "COM1.TXT" is a file; "TCP:x.txt" stays TCP
        // because the TCP rule comes first.
        if (Upper.endsWith(QLatin1String(".TXT")))
            return T::dtFile;
        if (Upper.startsWith(QLatin1String("FILE:")))
            return T::dtFile;
        if (Upper.startsWith(QLatin1String("LPT")))
            return T::dtParallel;
        if (Upper.startsWith(QLatin1String("COM")))
            return T::dtSerial;
        if (APorta.startsWith(QLatin1String("\\\\.\\")))
            return T::dtSerial;
        if (Upper.startsWith(QLatin1String("DLL")))
            return T::dtHook;
        if (Upper.startsWith(QLatin1String("USB")))
            return T::dtUSB;
        if (APorta.left(7).toLower() == QLatin1String("\\\\?\\usb"))
            return T::dtUSB;
        // These /dev prefixes come before the slash rule below, so "/dev/ttyUSB0" is serial and
        // "/dev/usb/lp0" parallel rather than a file.
        for (const char* Prefixo : {"/dev/tty", "/dev/pts/", "/dev/serial/", "/dev/rfcomm"})
            if (APorta.startsWith(QLatin1String(Prefixo)))
                return T::dtSerial;
        for (const char* Prefixo : {"/dev/lp", "/dev/usb/lp"})
            if (APorta.startsWith(QLatin1String(Prefixo)))
                return T::dtParallel;
        // Any other path with a slash, such as "/tmp/saida", is written as a file.
        if (APorta.contains(QLatin1Char('/')))
            return T::dtFile;
        // A bare name such as a queue name is looked up in the raw transport. The empty check
        // keeps "" from being looked up, and "" ends up as dtNenhum.
        if (!APorta.isEmpty() && fsDeviceRaw->GetLabelPrinterIndex(APorta) >= 0)
            return T::dtRawPrinter;
        if (APorta.contains(QLatin1Char('\\')))
            return T::dtFile;
        return T::dtNenhum;
    }();
    if (!fsArqLOG.isEmpty())
        GravaLog(QStringLiteral("  ") + NomeEnum(Tipo));
    return Tipo;
}

void TDIDuDevice::SetPorta(const QString& Valor)
{
    // Returning on an unchanged value comes before the active check, so repeating the current port
    // while active does not throw.
    if (Valor == fsPorta)
        return;
    GravaLog(QStringLiteral("SetPorta(") + Valor + QLatin1Char(')'));
    // DoException always throws, so fsPorta and the transport stay unchanged.
    if (fsAtivo)
        DoException(EDIDuDeviceException(
            QStringLiteral("Não é possível mudar a Porta com o Dispositivo Ativo")));
    const QString Aparada = Valor.trimmed();
    const QString Upper = Aparada.toUpper();
    // Only LPT and COM names are upper-cased, for example " com1 " becomes "COM1"; "TCP:Host:9100"
    // is only trimmed.
    const QString Nova =
        Upper.startsWith(QLatin1String("LPT")) || Upper.startsWith(QLatin1String("COM")) ? Upper
                                                                                         : Aparada;
    const TDIDuDeviceType Tipo = DeduzirTipoPorta(Nova);
    fsPorta = Nova;
    // O tipo deduzido da própria porta sempre cabe: escolhe o transporte sem nova dedução.
    if (Tipo != fsDeviceType) {
        if (!fsArqLOG.isEmpty())
            GravaLog(QStringLiteral("SetDeviceType(") + NomeEnum(Tipo) + QLatin1Char(')'));
        // When the deduced type equals the current one, the same transport object stays active.
        fsDeviceType = Tipo;
        fsDeviceAtivo = TransporteDoTipo(Tipo);
    }
}

void TDIDuDevice::SetDeviceType(TDIDuDeviceType Valor)
{
    // An unchanged type returns without checking it against the port.
    if (Valor == fsDeviceType)
        return;
    if (!fsArqLOG.isEmpty())
        GravaLog(QStringLiteral("SetDeviceType(") + NomeEnum(Valor) + QLatin1Char(')'));
    using T = TDIDuDeviceType;
    // TCP, raw, hook, USB and Bluetooth need the port to deduce exactly that type. File and serial
    // accept each other, so "/dev/ttyS0" may be forced to dtFile and written through the LPT
    // transport. dtNenhum and dtParallel are accepted with any port.
    bool Cabe = true;
    switch (Valor) {
    case T::dtTCP:
    case T::dtRawPrinter:
    case T::dtHook:
    case T::dtUSB:
    case T::dtBlueTooth:
        Cabe = DeduzirTipoPorta(fsPorta) == Valor;
        break;
    case T::dtFile:
    case T::dtSerial: {
        const T Deduzido = DeduzirTipoPorta(fsPorta);
        Cabe = Deduzido == T::dtFile || Deduzido == T::dtSerial;
        break;
    }
    case T::dtNenhum:
    case T::dtParallel:
        break;
    }
    // On a mismatch the throw leaves fsDeviceType and fsDeviceAtivo as they were.
    if (!Cabe)
        DoException(EDIDuDeviceException(
            QStringLiteral("Tipo de dispositivo informado não condiz com o valor da Porta")));
    fsDeviceType = Valor;
    fsDeviceAtivo = TransporteDoTipo(Valor);
}

TDIDuDeviceClass* TDIDuDevice::TransporteDoTipo(TDIDuDeviceType Tipo) const
{
    using T = TDIDuDeviceType;
    // File and parallel share the LPT transport; dtNenhum falls through to the null transport.
    switch (Tipo) {
    case T::dtFile:
    case T::dtParallel:
        return fsDeviceLPT.get();
    case T::dtSerial:
        return fsDeviceSerial.get();
    case T::dtTCP:
        return fsDeviceTCP.get();
    case T::dtRawPrinter:
        return fsDeviceRaw.get();
    case T::dtHook:
        return fsDeviceHook.get();
    case T::dtUSB:
        return fsDeviceWinUSB.get();
    case T::dtBlueTooth:
        return fsDeviceBlueTooth.get();
    case T::dtNenhum:
        break;
    }
    return fsDeviceNenhum.get();
}

// ---------------------------------------------------------------- ativação e tempos

void TDIDuDevice::SetAtivo(bool Valor)
{
    if (Valor)
        Ativar();
    else
        Desativar();
}

void TDIDuDevice::Ativar()
{
    // A second Ativar does not reconnect.
    if (fsAtivo)
        return;
    // mid(2) drops the first two characters of the enum name.
    GravaLog(QStringLiteral("Ativar - Porta ") + NomeEnum(fsDeviceType).mid(2) +
             QStringLiteral(": ") + fsPorta);
    // An unrecognised name such as "Zebra" deduces dtNenhum and is refused here, while "NULL..."
    // is let through to the null transport.
    if (fsPorta.isEmpty() || (fsDeviceType == TDIDuDeviceType::dtNenhum &&
                              !fsPorta.toUpper().startsWith(QLatin1String("NULL"))))
        DoException(EDIDuDeviceException(QStringLiteral("Porta não definida")));
    // If Conectar throws, fsAtivo is never set, so the device stays inactive.
    fsDeviceAtivo->Conectar(fsPorta, fsTimeOutMilissegundos);
    fsAtivo = true;
}

void TDIDuDevice::Desativar()
{
    if (!fsAtivo)
        return;
    GravaLog(QStringLiteral("Desativar"));
    // Inativo mesmo que o fechamento falhe: a porta não fica presa num estado ativo falso.
    fsAtivo = false;
    // Errors are ignored on close, so Desativar does not throw from the transport.
    fsDeviceAtivo->Desconectar(true);
}

int TDIDuDevice::TimeOut() const
{
    // Integer seconds: 1500 ms gives 1, 2999 gives 2, 500 gives 0 and is reported as 1.
    const int Segundos = fsTimeOutMilissegundos / 1000;
    return Segundos < 2 ? 1 : Segundos;
}

void TDIDuDevice::SetTimeOut(int Valor)
{
    // Zero or negative seconds become 1000 ms. The comparison with the stored value comes before
    // logging, so repeating the value logs nothing.
    const int Milissegundos = std::max(Valor, 1) * 1000;
    if (Milissegundos == fsTimeOutMilissegundos)
        return;
    GravaLog(QStringLiteral("SetTimeOut(%1)").arg(Valor));
    fsTimeOutMilissegundos = Milissegundos;
    // Only the active transport gets the new value now; any transport gets fsTimeOutMilissegundos
    // again when Ativar calls Conectar.
    fsDeviceAtivo->SetTimeOutMilissegundos(Milissegundos);
}

void TDIDuDevice::SetTimeOutMilissegundos(int Valor)
{
    // Unlike SetTimeOut, no minimum is applied here.
    if (Valor == fsTimeOutMilissegundos)
        return;
    GravaLog(QStringLiteral("SetTimeOutMilissegundos(%1)").arg(Valor));
    fsTimeOutMilissegundos = Valor;
    fsDeviceAtivo->SetTimeOutMilissegundos(Valor);
}

// ---------------------------------------------------------------- tráfego

void TDIDuDevice::EnviaString(const QByteArray& AString)
{
    // TraduzirLog builds a string for every byte sent, so it runs only when a log will actually be
    // written.
    if (LogAtivo())
        GravaLog(QStringLiteral("EnviaString") + TraduzirLog(AString) + QLatin1Char(')'));
    fsDeviceAtivo->EnviaString(AString);
}

void TDIDuDevice::EnviaByte(quint8 AByte)
{
    GravaLog(QStringLiteral("EnviaByte(%1)").arg(AByte));
    fsDeviceAtivo->EnviaByte(AByte);
}

QByteArray TDIDuDevice::LeString(int ATimeOutMilissegundos, int NumBytes,
                                 const QByteArray& Terminador)
{
    // The default also applies to a negative value, so -1 reads with TimeOutMilissegundos.
    if (ATimeOutMilissegundos < 1)
        ATimeOutMilissegundos = fsTimeOutMilissegundos;
    GravaLog(QStringLiteral("LeString(%1, %2, %3)")
                 .arg(ATimeOutMilissegundos)
                 .arg(NumBytes)
                 .arg(TraduzirLog(Terminador)));
    // The null transport returns empty at once.
    const QByteArray Lido = fsDeviceAtivo->LeString(ATimeOutMilissegundos, NumBytes, Terminador);
    if (LogAtivo())
        GravaLog(QStringLiteral("  ") + TraduzirLog(Lido));
    return Lido;
}

quint8 TDIDuDevice::LeByte(int ATimeOutMilissegundos)
{
    if (ATimeOutMilissegundos <= 0)
        ATimeOutMilissegundos = fsTimeOutMilissegundos;
    GravaLog(QStringLiteral("LeByte(%1)").arg(ATimeOutMilissegundos));
    const quint8 Lido = fsDeviceAtivo->LeByte(ATimeOutMilissegundos);
    GravaLog(QStringLiteral("  %1").arg(Lido));
    return Lido;
}

void TDIDuDevice::Limpar()
{
    GravaLog(QStringLiteral("Limpar"));
    fsDeviceAtivo->Limpar();
}

int TDIDuDevice::BytesParaLer()
{
    const int N = fsDeviceAtivo->BytesParaLer();
    GravaLog(QStringLiteral("BytesParaLer: %1").arg(N));
    return N;
}

bool TDIDuDevice::EmLinha(int ATimeOutSegundos)
{
    GravaLog(QStringLiteral("EmLinha(%1)").arg(ATimeOutSegundos));
    // Seconds are turned into milliseconds with at least 1 s, so EmLinha(0) waits up to 1000 ms.
    const bool Resultado = fsDeviceAtivo->EmLinha(std::max(ATimeOutSegundos, 1) * 1000);
    GravaLog(QStringLiteral("  ") + (Resultado ? QStringLiteral("True") : QStringLiteral("False")));
    return Resultado;
}

// ---------------------------------------------------------------- portas existentes

void TDIDuDevice::AcharPortas(QStringList& AStringList)
{
    // Appends in this order; the USB and Bluetooth searches add nothing, so the list holds serial
    // ports followed by CUPS queues.
    AcharPortasUSB(AStringList);
    AcharPortasSeriais(AStringList, 64);
    AcharPortasRAW(AStringList);
    AcharPortasBlueTooth(AStringList, true);
}

void TDIDuDevice::AcharPortasSeriais(QStringList& AStringList, int UltimaPorta)
{
    fsDeviceSerial->AcharPortasSeriais(AStringList, UltimaPorta);
}

void TDIDuDevice::AcharPortasRAW(QStringList& AStringList)
{
    fsDeviceRaw->AcharPortasRAW(AStringList);
}

// Leaves the list untouched.
void TDIDuDevice::AcharPortasUSB(QStringList&) {}

void TDIDuDevice::AcharPortasBlueTooth(QStringList&, bool) {}

void TDIDuDevice::DetectarTipoEProtocoloDispositivoUSB(TDIDuUSBHardwareType&, int& ProtocoloDIDu)
{
    // Only the protocol is zeroed; the hardware type is left as the caller passed it.
    ProtocoloDIDu = 0;
}

bool TDIDuDevice::PedirPermissoes()
{
    GravaLog(QStringLiteral("PedirPermissoes"));
    const bool Resultado = fsDeviceAtivo->PedirPermissoes();
    GravaLog(QStringLiteral("  ") + (Resultado ? QStringLiteral("True") : QStringLiteral("False")));
    return Resultado;
}

bool TDIDuDevice::PedirPermissoesBlueTooth()
{
    GravaLog(QStringLiteral("PedirPermissoesBlueTooth"));
    // Asks the Bluetooth transport even when another transport is active.
    const bool Resultado = fsDeviceBlueTooth->PedirPermissoes();
    GravaLog(QStringLiteral("  ") + (Resultado ? QStringLiteral("True") : QStringLiteral("False")));
    return Resultado;
}

// ---------------------------------------------------------------- log e falhas

bool TDIDuDevice::LogAtivo() const
{
    return !fsArqLOG.isEmpty() || lcDispositivos().isDebugEnabled();
}

void TDIDuDevice::GravaLog(const QString& AString)
{
    // Every line goes to the debug category, where Qt filters it; with ArqLOG set it is also
    // appended with a leading space.
    qCDebug(lcDispositivos).noquote() << AString;
    if (!fsArqLOG.isEmpty())
        AnexarAoLog(fsArqLOG, ' ' + AString.toUtf8());
}

QString TDIDuDevice::TraduzirLog(const QByteArray& AString)
{
    QString Texto;
    Texto.reserve(AString.size() * 2);
    // For example CR LF ESC 'A' 0xC8 gives "[CR][LF][ESC]A[200]"; bytes 4, 7 and 127 have no name
    // and appear as "[4]", "[7]" and "[127]".
    for (const char C : AString) {
        // Casting to quint8 makes bytes above 127 print as 128..255 instead of negative numbers.
        const quint8 B = quint8(C);
        const char* Nome = nullptr;
        switch (B) {
        case 0:
            Nome = "[NUL]";
            break;
        case 1:
            Nome = "[SOH]";
            break;
        case 2:
            Nome = "[STX]";
            break;
        case 3:
            Nome = "[ETX]";
            break;
        case 5:
            Nome = "[ENQ]";
            break;
        case 6:
            Nome = "[ACK]";
            break;
        case 8:
            Nome = "[BS]";
            break;
        case 9:
            Nome = "[TAB]";
            break;
        case 10:
            Nome = "[LF]";
            break;
        case 12:
            Nome = "[FF]";
            break;
        case 13:
            Nome = "[CR]";
            break;
        case 17:
            Nome = "[WAK]";
            break;
        case 21:
            Nome = "[NAK]";
            break;
        case 27:
            Nome = "[ESC]";
            break;
        case 28:
            Nome = "[FS]";
            break;
        case 29:
            Nome = "[GS]";
            break;
        default:
            break;
        }
        // Named controls win; then the printable range 32..126, including space, is copied as is;
        // everything else is written in decimal.
        if (Nome)
            Texto += QLatin1String(Nome);
        else if (B >= 32 && B <= 126)
            Texto += QLatin1Char(C);
        else
            Texto += QStringLiteral("[%1]").arg(B);
    }
    return Texto;
}

void TDIDuDevice::DoException(const EDIDuDeviceException& E)
{
    // The log line is written before the throw, so it is kept even when the caller catches the
    // exception.
    GravaLog(E.ClassName() + QStringLiteral(": ") + E.Mensagem());
    E.Lancar();
    throw E; // não chega aqui: Lancar sempre lança
}

// ---------------------------------------------------------------- impressora de linha

void TDIDuDevice::ImprimePos(int Linha, int Coluna, const QByteArray& AString)
{
    // Empty text or a negative position sends nothing and leaves fsPosImp unchanged.
    if (AString.isEmpty() || Linha < 0 || Coluna < 0)
        return;
    // Going back to an earlier line ejects first. From (5,10), ImprimePos(2,0,"AB") sends a form
    // feed, then "\n\n\rAB", and ends at (2,2).
    if (Linha < fsPosImp.x())
        Eject();
    QByteArray Prefixo;
    if (fsPosImp.x() < Linha) {
        // Line feeds leave the column count as it is, so only the carriage return below brings y
        // back to 0.
        Prefixo.append(Linha - fsPosImp.x(), '\n');
        fsPosImp.setX(Linha);
    }
    if (Coluna < fsPosImp.y()) {
        Prefixo.append('\r');
        fsPosImp.setY(0);
    }
    if (fsPosImp.y() < Coluna) {
        Prefixo.append(Coluna - fsPosImp.y(), ' ');
        fsPosImp.setY(Coluna);
    }
    EnviaString(Prefixo + AString);
    // The column advances by the byte count of the text; line breaks inside the text are not
    // tracked.
    fsPosImp.setY(fsPosImp.y() + int(AString.size()));
}

void TDIDuDevice::Eject()
{
    // Only the line is reset; the column is left for the next ImprimePos to fix with a carriage
    // return.
    EnviaString(QByteArray(1, '\f'));
    fsPosImp.setX(0);
}

void TDIDuDevice::Assign(TDIDuDevice& Source)
{
    SetBaud(Source.Baud());
    SetData(Source.Data());
    SetParity(Source.Parity());
    SetStop(Source.Stop());
    // Source's limit is read from its active transport and written to this device's active
    // transport.
    SetMaxBandwidth(Source.MaxBandwidth());
    SetSendBytesCount(Source.SendBytesCount());
    SetSendBytesInterval(Source.SendBytesInterval());
    SetHandShake(Source.HandShake());
    SetSoftFlow(Source.SoftFlow());
    SetHardFlow(Source.HardFlow());
    SetProcessMessages(Source.ProcessMessages());
    SetOnStatus(Source.OnStatus());
    SetHookAtivar(Source.HookAtivar());
    SetHookDesativar(Source.HookDesativar());
    SetHookEnviaString(Source.HookEnviaString());
    SetHookLeString(Source.HookLeString());
}
