// Transporte serial: a porta tty com seus parâmetros (velocidade, bits, paridade, fluxo).
#include "devices/portas/TDIDuDeviceSerial.h"

#include "devices/portas/EDIDuDeviceException.h"
#include "devices/portas/TDIDuDevice.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <thread>

namespace {

// Formats a flag as "True" or "False" for the log.
QString Booleano(bool Valor)
{
    return Valor ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// Starts at 9600 baud, 8 data bits, no parity, one stop bit and no handshake.
TDIDuDeviceSerial::TDIDuDeviceSerial(TDIDuDevice* AOwner) : TDIDuDeviceClass(AOwner)
{
    ValoresPadroes();
}

TDIDuDeviceSerial::~TDIDuDeviceSerial() = default;

// Bandwidth and send timeout are stored in TPortaSerial, not in this object.
int TDIDuDeviceSerial::MaxSendBandwidth() const
{
    return fsSerial.MaxBandwidth();
}

int TDIDuDeviceSerial::TimeOutMilissegundos() const
{
    return fsSerial.TimeOutEnvio();
}

void TDIDuDeviceSerial::SetMaxSendBandwidth(int Valor)
{
    fsSerial.SetMaxBandwidth(Valor);
}

void TDIDuDeviceSerial::SetTimeOutMilissegundos(int Valor)
{
    fsSerial.SetTimeOutEnvio(Valor);
}

void TDIDuDeviceSerial::ValoresPadroes()
{
    fsBaud = 9600;
    fsData = 8;
    fsParity = 'N';
    // fsStop is an index: 0 is one stop bit, 1 is one and a half, 2 is two.
    fsStop = 0;
    fsHandShake = TDIDuHandShake::hsNenhum;
    fsHardFlow = false;
    fsSoftFlow = false;
}

// Any port already open is closed first, ignoring errors. The send timeout is set before opening.
// Configuration follows the open because ConfigurarSerial does nothing on a closed port. Limpar
// then drops whatever input was waiting.
void TDIDuDeviceSerial::Conectar(const QString& APorta, int ATimeOutMilissegundos)
{
    TDIDuDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
    Desconectar(true);
    try {
        fsSerial.SetTimeOutEnvio(ATimeOutMilissegundos);
        fsSerial.Abrir(APorta);
        ConfigurarSerial();
        Limpar();
    } catch (const EDIDuDeviceException& E) {
        // ErroNaoEncontrada becomes a message naming the port, while other errors keep their text.
        // The code is kept in both cases, and the port is closed before the error goes to the
        // owner.
        const QString Mensagem = E.Codigo() == TPortaSerial::ErroNaoEncontrada
                                     ? QStringLiteral("Porta %1 não encontrada").arg(APorta)
                                     : E.Mensagem();
        Desconectar(true);
        DoException(EDIDuDeviceException(Mensagem, E.Codigo()));
    }
}

void TDIDuDeviceSerial::Desconectar(bool IgnorarErros)
{
    TDIDuDeviceClass::Desconectar(IgnorarErros);
    try {
        // Errors thrown by Fechar are routed through DoException.
        fsSerial.Fechar(IgnorarErros);
    } catch (const EDIDuDeviceException& E) {
        DoException(E);
    }
}

// Every setter calls this after a change. With the port closed it returns at once, so values set
// before Conectar are applied when the port opens.
void TDIDuDeviceSerial::ConfigurarSerial()
{
    if (!fsSerial.Aberta())
        return;
    GravaLog(QStringLiteral("  ConfigurarSerial"));
    if (fsStop == 1)
        GravaLog(QStringLiteral("  Stop 1,5 não existe nesta porta: usando 2"));
    try {
        fsSerial.Configurar(fsBaud, fsData, fsParity, fsStop, fsSoftFlow, fsHardFlow);
    } catch (const EDIDuDeviceException& E) {
        DoException(E);
    }
    // After configuring, RTS or DTR is raised for the matching hardware handshake. XON/XOFF relies
    // only on the soft-flow flag passed to Configurar.
    if (fsHandShake == TDIDuHandShake::hsRTS_CTS) {
        GravaLog(QStringLiteral("  Serial.RTS"));
        fsSerial.SetRTS(true);
    } else if (fsHandShake == TDIDuHandShake::hsDTR_DSR) {
        GravaLog(QStringLiteral("  Serial.DTR"));
        fsSerial.SetDTR(true);
    }
}

// ---------------------------------------------------------------- parâmetros

void TDIDuDeviceSerial::SetBaud(int Valor)
{
    // An unchanged value returns before validation and reconfiguration. A value outside
    // 50..4000000 throws before it is stored, so fsBaud keeps the old value.
    if (Valor == fsBaud)
        return;
    GravaLog(QStringLiteral("SetBaud(%1)").arg(Valor));
    if (Valor < 50 || Valor > 4000000)
        DoException(EDIDuDeviceException(
            QStringLiteral("Valor deve estar na faixa de 50 a 4000000.\n"
                           "Normalmente os equipamentos Seriais utilizam: 9600")));
    fsBaud = Valor;
    ConfigurarSerial();
}

void TDIDuDeviceSerial::SetData(int Valor)
{
    if (Valor == fsData)
        return;
    GravaLog(QStringLiteral("SetData(%1)").arg(Valor));
    // The same pattern applies here with a range of 5..8: an out-of-range value throws and fsData
    // is left unchanged.
    if (Valor < 5 || Valor > 8)
        DoException(EDIDuDeviceException(
            QStringLiteral("Valor deve estar na faixa de 5 a 8.\n"
                           "Normalmente os equipamentos Seriais utilizam: 7 ou 8")));
    fsData = Valor;
    ConfigurarSerial();
}

TDIDuSerialParity TDIDuDeviceSerial::Parity() const
{
    // Any character other than O, E, M or S reads as no parity.
    switch (fsParity) {
    case 'O':
        return TDIDuSerialParity::pOdd;
    case 'E':
        return TDIDuSerialParity::pEven;
    case 'M':
        return TDIDuSerialParity::pMark;
    case 'S':
        return TDIDuSerialParity::pSpace;
    default:
        return TDIDuSerialParity::pNone;
    }
}

void TDIDuDeviceSerial::SetParity(TDIDuSerialParity Valor)
{
    if (Valor == Parity())
        return;
    GravaLog(QStringLiteral("SetParity(") + NomeEnum(Valor) + QLatin1Char(')'));
    // The enum's position is used as the index into this character table.
    static const char Caracteres[] = {'N', 'O', 'E', 'M', 'S'};
    fsParity = Caracteres[int(Valor)];
    ConfigurarSerial();
}

void TDIDuDeviceSerial::SetStop(TDIDuSerialStop Valor)
{
    if (Valor == Stop())
        return;
    GravaLog(QStringLiteral("SetStop(") + NomeEnum(Valor) + QLatin1Char(')'));
    // The enum's position becomes the fsStop index.
    fsStop = int(Valor);
    ConfigurarSerial();
}

void TDIDuDeviceSerial::SetHandShake(TDIDuHandShake Valor)
{
    // Always reconfigures, even when the value is unchanged. Hard flow is on only for RTS/CTS and
    // soft flow only for XON/XOFF, so DTR/DSR and none clear both.
    GravaLog(QStringLiteral("SetHandShake(") + NomeEnum(Valor) + QLatin1Char(')'));
    fsHandShake = Valor;
    fsHardFlow = Valor == TDIDuHandShake::hsRTS_CTS;
    fsSoftFlow = Valor == TDIDuHandShake::hsXON_XOFF;
    ConfigurarSerial();
}

void TDIDuDeviceSerial::SetHardFlow(bool Valor)
{
    GravaLog(QStringLiteral("SetHardFlow(") + Booleano(Valor) + QLatin1Char(')'));
    // Only fsHandShake changes here. fsHardFlow, fsSoftFlow and the port are updated only by
    // SetHandShake. Turning the flag off clears the handshake only when the current handshake is
    // the matching one.
    if (Valor)
        fsHandShake = TDIDuHandShake::hsRTS_CTS;
    else if (fsHandShake == TDIDuHandShake::hsRTS_CTS)
        fsHandShake = TDIDuHandShake::hsNenhum;
}

void TDIDuDeviceSerial::SetSoftFlow(bool Valor)
{
    GravaLog(QStringLiteral("SetSoftFlow(") + Booleano(Valor) + QLatin1Char(')'));
    if (Valor)
        fsHandShake = TDIDuHandShake::hsXON_XOFF;
    else if (fsHandShake == TDIDuHandShake::hsXON_XOFF)
        fsHandShake = TDIDuHandShake::hsNenhum;
}

// With ApenasExcecoes set, only values that differ from the defaults are written; for example,
// 19200 baud with everything else at default gives "BAUD=19200". HARDFLOW and SOFTFLOW appear
// whenever they are set. Bandwidth and block settings are read from the owner.
QString TDIDuDeviceSerial::ParametrosSerial(bool ApenasExcecoes)
{
    QString Texto;
    if (!ApenasExcecoes || fsBaud != 9600)
        Texto += QStringLiteral(" BAUD=%1").arg(fsBaud);
    if (!ApenasExcecoes || fsData != 8)
        Texto += QStringLiteral(" DATA=%1").arg(fsData);
    if (!ApenasExcecoes || fsParity != 'N')
        Texto += QStringLiteral(" PARITY=") + QLatin1Char(fsParity);
    if (!ApenasExcecoes || fsStop != 0) {
        static const char* const Stops[] = {"1", "1,5", "2"};
        Texto += QStringLiteral(" STOP=") + QLatin1String(Stops[fsStop]);
    }
    if (!ApenasExcecoes || fsHandShake != TDIDuHandShake::hsNenhum) {
        static const char* const Nomes[] = {"", "XON/XOFF", "RTS/CTS", "DTR/DSR"};
        Texto += QStringLiteral(" HANDSHAKE=") + QLatin1String(Nomes[int(fsHandShake)]);
    }
    if (fsHardFlow)
        Texto += QStringLiteral(" HARDFLOW");
    if (fsSoftFlow)
        Texto += QStringLiteral(" SOFTFLOW");
    const int Banda = fpOwner->MaxBandwidth();
    if (!ApenasExcecoes || Banda > 0)
        Texto += QStringLiteral(" MAXBANDWIDTH=%1").arg(Banda);
    if (!ApenasExcecoes || fpOwner->SendBytesCount() > 0)
        Texto += QStringLiteral(" SENDBYTESCOUNT=%1").arg(fpOwner->SendBytesCount());
    if (!ApenasExcecoes || fpOwner->SendBytesInterval() > 0)
        Texto += QStringLiteral(" SENDBYTESINTERVAL=%1").arg(fpOwner->SendBytesInterval());
    // Trimming removes the space in front of the first item.
    Texto = Texto.trimmed();
    GravaLog(QStringLiteral("  DeviceToString: ") + Texto);
    return Texto;
}

void TDIDuDeviceSerial::SetParamsString(const QString& Valor)
{
    GravaLog(QStringLiteral("SetParamsString(") + Valor + QLatin1Char(')'));
    // Serial values are reset to defaults first, so a key missing from Valor falls back to 9600
    // 8N1. The owner's bandwidth and block settings instead keep their current values.
    ValoresPadroes();
    const QString Texto = Valor.toUpper().trimmed();
    // Chave finds the first occurrence of a name anywhere in the uppercased text and returns the
    // word after it, skipping an optional "=". For example, in "baud=19200 parity=e", "BAUD" gives
    // "19200" and "PARITY" gives "E". Only the 200 characters after the name are examined.
    const auto Chave = [&Texto](const QString& Nome) {
        const qsizetype P = Texto.indexOf(Nome);
        if (P < 0)
            return QString();
        QString Resto = Texto.mid(P + Nome.size(), 200).trimmed();
        if (Resto.startsWith(QLatin1Char('=')))
            Resto = Resto.mid(1).trimmed();
        const qsizetype Branco = Resto.indexOf(QLatin1Char(' '));
        return Branco < 0 ? Resto : Resto.left(Branco);
    };
    // A value that does not parse as an integer leaves the given current value.
    const auto Inteiro = [&Chave](const QString& Nome, int Atual) {
        bool Ok = false;
        const int N = Chave(Nome).toInt(&Ok);
        return Ok ? N : Atual;
    };
    SetBaud(Inteiro(QStringLiteral("BAUD"), 9600));
    const QString Paridade = Chave(QStringLiteral("PARITY"));
    // Parity is stored directly from its first character, without reconfiguring. Only E, M, N, O
    // and S are accepted.
    if (!Paridade.isEmpty() && QStringLiteral("EMNOS").contains(Paridade.at(0)))
        fsParity = Paridade.at(0).toLatin1();
    SetData(Inteiro(QStringLiteral("DATA"), fsData));
    const QString Stop = Chave(QStringLiteral("STOP"));
    if (Stop == QLatin1String("1"))
        fsStop = 0;
    else if (Stop == QLatin1String("1,5"))
        fsStop = 1;
    else if (Stop == QLatin1String("2"))
        fsStop = 2;
    // SetSoftFlow runs after SetHardFlow, so when both words are present XON/XOFF wins. An
    // explicit HANDSHAKE key then overrides both.
    SetHardFlow(Texto.contains(QLatin1String("HARDFLOW")));
    SetSoftFlow(Texto.contains(QLatin1String("SOFTFLOW")));
    const QString HandShake = Chave(QStringLiteral("HANDSHAKE"));
    if (HandShake == QLatin1String("XON/XOFF"))
        SetHandShake(TDIDuHandShake::hsXON_XOFF);
    else if (HandShake == QLatin1String("DTR/DSR"))
        SetHandShake(TDIDuHandShake::hsDTR_DSR);
    else if (HandShake == QLatin1String("RTS/CTS"))
        SetHandShake(TDIDuHandShake::hsRTS_CTS);
    fpOwner->SetMaxBandwidth(Inteiro(QStringLiteral("MAXBANDWIDTH"), fpOwner->MaxBandwidth()));
    fpOwner->SetSendBytesCount(
        Inteiro(QStringLiteral("SENDBYTESCOUNT"), fpOwner->SendBytesCount()));
    fpOwner->SetSendBytesInterval(
        Inteiro(QStringLiteral("SENDBYTESINTERVAL"), fpOwner->SendBytesInterval()));
    // One final configuration applies everything, including the parity and stop values stored
    // directly above.
    ConfigurarSerial();
}

// ---------------------------------------------------------------- tráfego

void TDIDuDeviceSerial::EnviaString(const QByteArray& AString)
{
    GravaLog(QStringLiteral("  TDIDuDeviceSerial.EnviaString"));
    // A closed port throws, naming the owner's port.
    if (!fsSerial.Aberta())
        DoException(
            EDIDuDeviceException(QStringLiteral("Porta %1 não está aberta").arg(fpOwner->Porta())));
    // Data goes in blocks of SendBytesCount bytes, or the whole string when that is 0. For
    // example, 25 bytes with a count of 10 go as 10, 10 and 5. The position advances by what
    // Escrever reports, so a short write sends the remainder next time.
    const int Bloco =
        fpOwner->SendBytesCount() > 0 ? fpOwner->SendBytesCount() : int(AString.size());
    const int Intervalo = fpOwner->SendBytesInterval();
    int Posicao = 0;
    int Falhas = 0;
    try {
        // Ten zero-byte writes in a row stop the loop, and any progress resets the count. The
        // interval sleep follows every attempt.
        while (Posicao < AString.size() && Falhas < 10) {
            GravaLog(QStringLiteral("  BytesToSend:%1").arg(Bloco));
            const int Escritos = fsSerial.Escrever(AString.mid(Posicao, Bloco));
            Posicao += Escritos;
            if (Escritos == 0) {
                ++Falhas;
                GravaLog(QStringLiteral("  FailCount:%1").arg(Falhas));
            } else {
                Falhas = 0;
            }
            if (Intervalo > 0) {
                GravaLog(QStringLiteral("  Sleep(%1)").arg(Intervalo));
                std::this_thread::sleep_for(std::chrono::milliseconds(Intervalo));
            }
        }
    } catch (const EDIDuDeviceException& E) {
        DoException(E);
    }
    // Any bytes still unsent after the loop cause an error.
    if (Posicao < AString.size())
        DoException(EDIDuDeviceException(
            QStringLiteral("Erro ao enviar dados para a porta: %1").arg(fpPorta)));
}

QByteArray TDIDuDeviceSerial::LeString(int ATimeOutMilissegundos, int NumBytes,
                                       const QByteArray& Terminador)
{
    if (!fsSerial.Aberta())
        DoException(
            EDIDuDeviceException(QStringLiteral("Porta %1 não está aberta").arg(fpOwner->Porta())));
    try {
        // Reading is delegated to TPortaSerial with the same NumBytes and Terminador arguments.
        // Its errors are routed through DoException.
        return fsSerial.Ler(ATimeOutMilissegundos, NumBytes, Terminador);
    } catch (const EDIDuDeviceException& E) {
        DoException(E);
    }
}

void TDIDuDeviceSerial::Limpar()
{
    fsSerial.Purgar();
}

int TDIDuDeviceSerial::BytesParaLer()
{
    return fsSerial.BytesEsperando();
}

// A closed port is offline. Without a hardware handshake (none or XON/XOFF) the port is online at
// once. For RTS/CTS or DTR/DSR, the CTS or DSR line is polled every 10 ms until it is high or the
// deadline passes, and a failed line read counts as low. A zero timeout tests once.
bool TDIDuDeviceSerial::EmLinha(int ATimeOutMilissegundos)
{
    if (!fsSerial.Aberta())
        return false;
    const auto Testar = [this]() {
        bool Estado = false;
        switch (fsHandShake) {
        case TDIDuHandShake::hsRTS_CTS:
            return fsSerial.LerCTS(Estado) && Estado;
        case TDIDuHandShake::hsDTR_DSR:
            return fsSerial.LerDSR(Estado) && Estado;
        default:
            return true;
        }
    };
    const auto Prazo =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(ATimeOutMilissegundos);
    bool Resultado = Testar();
    while (!Resultado && std::chrono::steady_clock::now() < Prazo) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Resultado = Testar();
    }
    return Resultado;
}

void TDIDuDeviceSerial::AcharPortasSeriais(QStringList& AStringList, int UltimaPorta)
{
    GravaLog(QStringLiteral("AcharPortasSeriais(%1)").arg(UltimaPorta));
    QStringList Candidatas;
    // The candidates are /dev/ttyS0 up to ttyS(UltimaPorta-1), then ttyUSB*, ttyACM* and rfcomm*
    // from /dev in name order. QDir::System is required because device nodes are not regular
    // files.
    for (int N = 0; N < UltimaPorta; ++N)
        Candidatas << QStringLiteral("/dev/ttyS%1").arg(N);
    const QDir Dev(QStringLiteral("/dev"));
    for (const QString& Nome : Dev.entryList(
             {QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*"), QStringLiteral("rfcomm*")},
             QDir::System | QDir::Files, QDir::Name))
        Candidatas << Dev.filePath(Nome);
    // Each existing candidate is kept only if it opens within a 100 ms timeout, and it is closed
    // again ignoring errors. Results are appended to the caller's list.
    for (const QString& Candidata : Candidatas) {
        if (!QFileInfo::exists(Candidata))
            continue;
        TPortaSerial Porta;
        Porta.SetTimeOutEnvio(100);
        try {
            Porta.Abrir(Candidata);
            AStringList << Candidata;
        } catch (const EDIDuDeviceException&) {
            // Não existe, está em uso ou não é serial: fica fora da lista.
        }
        Porta.Fechar(true);
    }
}
