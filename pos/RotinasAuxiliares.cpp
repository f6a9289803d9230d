// Rotinas auxiliares do balcão: textos, lotes de envio, teste de internet e modelo da impressora.
#include "pos/RotinasAuxiliares.h"

#include "core/RotinasSQL.h"
#include "devices/portas/TSocketTCP.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"
#include "platform/util/Formatos.h"

#include <algorithm>
#include <array>

#include <sys/statvfs.h>

// Host and port that ChecarConexaoInternet tries to reach. As a global, it can be changed before
// the check runs.
TEnderecoInternet EnderecoTesteInternet{QStringLiteral("www.google.com"), 80};

QString IfThenStr(bool Condicao, const QString& SeVerdadeiro, const QString& SeFalso)
{
    return Condicao ? SeVerdadeiro : SeFalso;
}

// Text that LerValor cannot read becomes a zero Currency, not an error.
Currency ValorTexto(const QString& Texto)
{
    bool Ok = false;
    const Currency Valor = LerValor(Texto, &Ok);
    return Ok ? Valor : Currency();
}

// Pads on the left and keeps the rightmost characters, so longer text is cut from the left:
// ("12345", 3) gives "345".
QString AlinharDireita(const QString& Texto, int Largura)
{
    if (Largura <= 0)
        return {};
    return (QString(Largura, QLatin1Char(' ')) + Texto).right(Largura);
}

// Pads on the right and keeps the leftmost characters, so longer text loses its end: ("12345", 3)
// gives "123".
QString AlinharEsquerda(const QString& Texto, int Largura)
{
    if (Largura <= 0)
        return {};
    return (Texto + QString(Largura, QLatin1Char(' '))).left(Largura);
}

QString FormatarMoeda(Currency Valor)
{
    return FormatarValor(Valor, 2);
}

// The width never goes below the formatted length, so a value is never cut, only padded.
QString AlinharValor(Currency Valor, int Largura)
{
    const QString Texto = FormatarMoeda(Valor);
    return AlinharDireita(Texto, std::max(Largura, int(Texto.size())));
}

QString GerarLote(const QDateTime& Momento)
{
    return Momento.toString(QStringLiteral("yyyyMMddhhmmss"));
}

QString GerarLoteNFCe(const QDateTime& Momento)
{
    return GerarLote(Momento);
}

// Returns 1 whenever toInt reports that the ten-digit text could not be converted.
int GerarIDLote(const QDateTime& Momento)
{
    bool Ok = false;
    const int Id = Momento.toString(QStringLiteral("yyMMddhhmm")).toInt(&Ok);
    return Ok ? Id : 1;
}

// Any exception from creating, connecting or closing the socket counts as no connection.
bool ChecarConexaoInternet()
{
    try {
        TSocketTCP Socket;
        Socket.SetTimeOutConexao(1000);
        Socket.Conectar(EnderecoTesteInternet.Host, QString::number(EnderecoTesteInternet.Porta));
        Socket.Fechar(true);
        return true;
    } catch (...) {
        return false;
    }
}

// Returns the index in Nomes, compared trimmed and lower-case. Unknown names return 0, the same as
// "pptexto".
int ModeloImpressoraPos(const QString& Nome)
{
    static const std::array<const char*, 8> Nomes = {
        "pptexto",  "ppescposepson", "ppescbematech", "ppescdaruma",
        "ppescvox", "ppescdiebold",  "ppescepsonp2",  "ppcustompos"};
    const QString Procurado = Nome.trimmed().toLower();
    for (int I = 0; I < int(Nomes.size()); ++I)
        if (Procurado == QLatin1String(Nomes[I]))
            return I;
    return 0;
}

int MesData(const QDate& Data)
{
    return Data.month();
}

int AnoData(const QDate& Data)
{
    return Data.year();
}

// Zero or negative inputs give zero, and a percentage above 100 returns the whole value. For
// example, 200 × 15 / 100 = 30, then ArredondarMeioPar is applied with 4 places.
Currency CalcularPercentual(Currency Valor, Currency Percentual)
{
    if (Valor <= Currency() || Percentual <= Currency())
        return {};
    if (Percentual > Currency(100))
        return Valor;
    return ArredondarMeioPar(Valor * Percentual / Currency(100), 4);
}

// QChar::isDigit also accepts non-Latin Unicode digits, unlike SomenteDigitos, which keeps only 0
// to 9.
QString SomenteNumeros(const QString& Texto)
{
    QString Digitos;
    for (const QChar C : Texto)
        if (C.isDigit())
            Digitos += C;
    return Digitos;
}

// An empty path or a failed statvfs gives "00000000". Otherwise f_fsid is cut to 32 bits and
// written as eight upper-case hex digits, zero-padded.
QString SerialVolume(const QString& Caminho)
{
    struct statvfs Info
    {
    };
    if (Caminho.isEmpty() || statvfs(Caminho.toLocal8Bit().constData(), &Info) != 0)
        return QStringLiteral("00000000");
    return QStringLiteral("%1").arg(quint32(Info.f_fsid), 8, 16, QLatin1Char('0')).toUpper();
}

void NovaQuery(std::unique_ptr<TConsulta>& Query, bool SemConexao)
{
    Query = CriarQuery(SemConexao);
}

// A null or closed query is left as is. Exceptions while formatting go to Mostrar when it is given
// and are dropped otherwise.
void FormatarCamposDataSet(TConsulta* Consulta, const std::function<void(const QString&)>& Mostrar)
{
    if (!Consulta || !Consulta->Ativa())
        return;
    try {
        for (TCampo* Campo : Consulta->Campos()) {
            switch (Campo->Tipo()) {
            case TTipoCampo::Inteiro:
                Campo->DefinirFormatoExibicao(QStringLiteral("#,##0"));
                Campo->DefinirFormatoEdicao(QStringLiteral("0"));
                break;
            case TTipoCampo::Decimal:
            case TTipoCampo::Flutuante:
                Campo->DefinirFormatoExibicao(QStringLiteral("#,##0.00"));
                Campo->DefinirFormatoEdicao(QStringLiteral("0.00"));
                break;
            case TTipoCampo::Data:
                Campo->DefinirFormatoExibicao(QStringLiteral("dd/mm/yyyy"));
                Campo->DefinirMascaraEdicao(QStringLiteral("!99/99/0000;1;_"));
                break;
            case TTipoCampo::DataHora:
                Campo->DefinirFormatoExibicao(QStringLiteral("dd/mm/yyyy hh:nn:ss"));
                break;
            default:
                break;
            }
        }
    } catch (const std::exception& E) {
        if (Mostrar)
            Mostrar(QStringLiteral("Erro ao formatar campos: ") + QString::fromUtf8(E.what()));
    }
}
