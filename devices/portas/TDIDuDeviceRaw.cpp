// Transporte da fila de impressão (CUPS): cada envio é um trabalho cru.
#include "devices/portas/TDIDuDeviceRaw.h"

#include "devices/portas/EDIDuDeviceException.h"
#include "devices/portas/TDIDuDevice.h"

#include <algorithm>

#ifdef ORVI_COM_CUPS
#include <cups/cups.h>
#endif

namespace {

/// Uma fila do CUPS com o que o envio precisa saber dela.
struct TFilaCups
{
    QString Nome;
    bool Padrao = false;
    bool Parada = false;
    bool Aceitando = true;
    QString Mensagem;
};

#ifdef ORVI_COM_CUPS

/// Conexão com o agendador do CUPS, com tempo limite na conexão e em cada operação.
class TConexaoCups
{
public:
    // The timeout in milliseconds bounds the connection attempt. Converted to seconds, it also
    // bounds each later operation, so 3000 gives 3.0 s. Zero or negative values become 1 ms. A
    // failed connection leaves FHttp null.
    explicit TConexaoCups(int ATimeOut)
    {
        FHttp = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                             std::max(ATimeOut, 1), nullptr);
        if (FHttp)
            httpSetTimeout(FHttp, std::max(ATimeOut, 1) / 1000.0, nullptr, nullptr);
    }
    // Closes the connection only if one was made.
    ~TConexaoCups()
    {
        if (FHttp)
            httpClose(FHttp);
    }
    TConexaoCups(const TConexaoCups&) = delete;
    TConexaoCups& operator=(const TConexaoCups&) = delete;
    http_t* Http() const { return FHttp; }

private:
    http_t* FHttp = nullptr;
};

// A null connection gives an empty list. The later port lookup then fails with its own message.
QList<TFilaCups> ListarFilas(http_t* Http)
{
    QList<TFilaCups> Filas;
    if (!Http)
        return Filas;
    cups_dest_t* Destinos = nullptr;
    const int N = cupsGetDests2(Http, &Destinos);
    for (int I = 0; I < N; ++I) {
        const cups_dest_t& D = Destinos[I];
        // Instances of a queue are skipped, so each name appears once and positions match between
        // listing and sending.
        if (D.instance)
            continue;
        TFilaCups Fila;
        Fila.Nome = QString::fromUtf8(D.name);
        Fila.Padrao = D.is_default != 0;
        const char* Estado = cupsGetOption("printer-state", D.num_options, D.options);
        // The queue is marked stopped only when printer-state reads 5.
        Fila.Parada = Estado && qstrcmp(Estado, "5") == 0;
        const char* Aceita = cupsGetOption("printer-is-accepting-jobs", D.num_options, D.options);
        // A missing printer-is-accepting-jobs option counts as accepting. Only "false", in any
        // case, marks the queue as rejecting.
        Fila.Aceitando = !Aceita || qstricmp(Aceita, "false") != 0;
        Fila.Mensagem =
            QString::fromUtf8(cupsGetOption("printer-state-message", D.num_options, D.options));
        Filas << Fila;
    }
    // The array from cupsGetDests2 is freed only after every needed field has been copied into Qt
    // values.
    cupsFreeDests(N, Destinos);
    return Filas;
}

/// Os nomes das filas e a posição da padrão (-1 sem padrão).
QStringList NomesDasFilas(const QList<TFilaCups>& Filas, int* IndicePadrao)
{
    // IndicePadrao is written only when a default queue is seen, so the caller must preset it to
    // -1.
    QStringList Nomes;
    for (const TFilaCups& Fila : Filas) {
        if (Fila.Padrao && IndicePadrao)
            *IndicePadrao = int(Nomes.size());
        Nomes << Fila.Nome;
    }
    return Nomes;
}

#endif

} // namespace

TDIDuDeviceRaw::TDIDuDeviceRaw(TDIDuDevice* AOwner) : TDIDuDeviceClass(AOwner) {}

QStringList TDIDuDeviceRaw::Impressoras(int* IndicePadrao, int ATimeOut)
{
    QStringList Nomes;
    // Without CUPS support the list stays empty and the default index stays -1.
    if (IndicePadrao)
        *IndicePadrao = -1;
#ifdef ORVI_COM_CUPS
    const TConexaoCups Conexao(ATimeOut);
    Nomes = NomesDasFilas(ListarFilas(Conexao.Http()), IndicePadrao);
#else
    Q_UNUSED(ATimeOut);
#endif
    return Nomes;
}

void TDIDuDeviceRaw::AcharPortasRAW(QStringList& AStringList)
{
    // Appends to the caller's list without clearing it, using the owner's timeout.
    for (const QString& Nome : Impressoras(nullptr, fpOwner->TimeOutMilissegundos()))
        AStringList << QStringLiteral("RAW:") + Nome;
}

int TDIDuDeviceRaw::GetLabelPrinterIndex(const QString& APrinterName)
{
    // Returns the first match, ignoring case.
    const QStringList Nomes = Impressoras(nullptr, fpOwner->TimeOutMilissegundos());
    for (int I = 0; I < Nomes.size(); ++I)
        if (Nomes.at(I).compare(APrinterName, Qt::CaseInsensitive) == 0)
            return I;
    return -1;
}

int TDIDuDeviceRaw::GetPrinterIndex()
{
    GravaLog(QStringLiteral("GetPrinterIndex"));
    int Padrao = -1;
    // Uses the timeout stored by Conectar, which is 3000 until then.
    const QStringList Nomes = Impressoras(&Padrao, fsTimeOut);
    return ResolverIndice(Nomes, Padrao);
}

// Strips a "RAW:" prefix in any case. Any name other than "*" must match a queue, ignoring case.
// "*" takes the default queue, or the first queue when none is default. For example, "raw:*" with
// queues A and B and no default gives 0. Both failures throw instead of returning -1.
int TDIDuDeviceRaw::ResolverIndice(const QStringList& Nomes, int Padrao)
{
    QString Nome = fpPorta;
    if (Nome.toUpper().startsWith(QLatin1String("RAW:")))
        Nome = Nome.mid(4);
    int Indice = -1;
    if (Nome != QLatin1String("*")) {
        for (int I = 0; I < Nomes.size() && Indice < 0; ++I)
            if (Nomes.at(I).compare(Nome, Qt::CaseInsensitive) == 0)
                Indice = I;
        if (Indice < 0)
            DoException(
                EDIDuDeviceException(QStringLiteral("Impressora não encontrada [%1]").arg(Nome)));
    } else {
        Indice = Padrao >= 0 ? Padrao : (Nomes.isEmpty() ? -1 : 0);
        if (Indice < 0)
            DoException(EDIDuDeviceException(
                QStringLiteral("Erro Nenhuma impressora Padrão foi detectada")));
    }
    GravaLog(QStringLiteral("  %1").arg(Indice));
    return Indice;
}

void TDIDuDeviceRaw::Conectar(const QString& APorta, int ATimeOutMilissegundos)
{
    TDIDuDeviceClass::Conectar(APorta, ATimeOutMilissegundos);
    fsTimeOut = ATimeOutMilissegundos;
    // The index is discarded: connecting only shows that the queue exists now.
    GetPrinterIndex();
}

void TDIDuDeviceRaw::EnviaString(const QByteArray& AString)
{
    GravaLog(QStringLiteral("  TDIDuDeviceRaw.EnviaStringCups"));
#ifdef ORVI_COM_CUPS
    // Uma conexão só para achar a fila, conferir seu estado e mandar o trabalho.
    const TConexaoCups Conexao(fsTimeOut);
    const QList<TFilaCups> Filas = ListarFilas(Conexao.Http());
    int Padrao = -1;
    const QStringList Nomes = NomesDasFilas(Filas, &Padrao);
    GravaLog(QStringLiteral("GetPrinterIndex"));
    // ResolverIndice throws instead of returning -1, so the index passed to at() is always valid.
    const TFilaCups Fila = Filas.at(ResolverIndice(Nomes, Padrao));
    // A stopped or rejecting queue fails before any job is created, and the error carries the CUPS
    // state message.
    if (Fila.Parada)
        DoException(EDIDuDeviceException(
            QStringLiteral("Impressora %1 parada: %2").arg(Fila.Nome, Fila.Mensagem)));
    if (!Fila.Aceitando)
        DoException(
            EDIDuDeviceException(QStringLiteral("Impressora %1 não está aceitando trabalhos: %2")
                                     .arg(Fila.Nome, Fila.Mensagem)));
    http_t* Http = Conexao.Http();
    const QByteArray Nome = Fila.Nome.toUtf8();
    const QByteArray Titulo = fpOwner->NomeDocumento().toUtf8();
    // Falhar captures the CUPS error text, cancels the job when one was created (id above 0), and
    // throws. DoException never returns, so each failing step ends the send.
    const auto Falhar = [&](int Trabalho) {
        const QString Mensagem = QString::fromUtf8(cupsLastErrorString());
        if (Trabalho > 0)
            cupsCancelJob2(Http, Nome.constData(), Trabalho, 0);
        DoException(EDIDuDeviceException(
            QStringLiteral("Erro ao imprimir na impressora %1: %2").arg(Fila.Nome, Mensagem)));
    };
    // The steps run in order. First the job is created. Then its single document is started in raw
    // format, with the last-document flag set to 1. Then the data is written, and finally the
    // document is finished.
    const int Trabalho = cupsCreateJob(Http, Nome.constData(), Titulo.constData(), 0, nullptr);
    if (Trabalho <= 0)
        Falhar(0);
    if (cupsStartDocument(Http, Nome.constData(), Trabalho, Titulo.constData(), CUPS_FORMAT_RAW,
                          1) != HTTP_STATUS_CONTINUE)
        Falhar(Trabalho);
    if (cupsWriteRequestData(Http, AString.constData(), size_t(AString.size())) !=
        HTTP_STATUS_CONTINUE)
        Falhar(Trabalho);
    if (cupsFinishDocument(Http, Nome.constData()) != IPP_STATUS_OK)
        Falhar(Trabalho);
#else
    // Without CUPS every send fails with the same message as a missing default queue.
    Q_UNUSED(AString);
    DoException(
        EDIDuDeviceException(QStringLiteral("Erro Nenhuma impressora Padrão foi detectada")));
#endif
}
