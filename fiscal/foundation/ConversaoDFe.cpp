// Conversões comuns às espécies de documento: UF, registro de conversores de evento, schemas.
#include "fiscal/foundation/ConversaoDFe.h"

#include "fiscal/foundation/ConversaoServicosNFe.h"

#include <stdexcept>
#include <vector>

namespace {

struct TUF
{
    const char* Sigla;
    int Codigo;
};

// Each entry pairs a state abbreviation with its numeric code. Both lookups scan this table
// linearly.
constexpr TUF UFs[] = {{"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23},
                       {"DF", 53}, {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50},
                       {"MG", 31}, {"PA", 15}, {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22},
                       {"RJ", 33}, {"RN", 24}, {"RS", 43}, {"RO", 11}, {"RR", 14}, {"SC", 42},
                       {"SP", 35}, {"SE", 28}, {"TO", 17}};

// Changes only ASCII a-z, so accented letters stay as they are. "nfe" becomes "NFE".
QString MaiusculasAscii(const QString& Texto)
{
    QString Resultado = Texto;
    for (QChar& Letra : Resultado) {
        if (Letra >= u'a' && Letra <= u'z')
            Letra = QChar(Letra.unicode() - (u'a' - u'A'));
    }
    return Resultado;
}

// A function-local static, so the registry exists as soon as first used and already holds the NF-e
// converter under "NFE".
std::vector<TStrToTpEventoDFe>& Registro()
{
    // Criado no primeiro uso, já com o conversor da NF-e, como na partida do programa.
    static std::vector<TStrToTpEventoDFe> Conversores = {
        {&StrToTpcnTpEventoNFe, QStringLiteral("NFE")}};
    return Conversores;
}

} // namespace

int SiglaUFToCodigoUF(const QString& Sigla)
{
    for (const TUF& UF : UFs) {
        // The comparison is case-sensitive: "SP" gives 35, but "sp" falls through to -1.
        if (Sigla == QLatin1StringView(UF.Sigla))
            return UF.Codigo;
    }
    return -1;
}

QString CodigoUFToSiglaUF(int Codigo)
{
    for (const TUF& UF : UFs) {
        if (UF.Codigo == Codigo)
            return QString::fromLatin1(UF.Sigla);
    }
    // An unknown code gives an empty string.
    return QString();
}

void RegistrarConversorTpEvento(TStrToTpEvento Conversor, const QString& NomeDFe)
{
    const QString Nome = MaiusculasAscii(NomeDFe);
    // Names are compared after ASCII uppercasing, so a repeated registration, in any case, is
    // ignored and the first converter stays.
    for (const TStrToTpEventoDFe& Entrada : Registro()) {
        if (Entrada.NomeDFe == Nome)
            return;
    }
    Registro().push_back({Conversor, Nome});
}

TpcnTpEvento StrToTpcnTpEventoPorDFe(bool& Ok, const QString& Texto, const QString& NomeDFe)
{
    const QString Nome = MaiusculasAscii(NomeDFe);
    // With no matching entry, or only entries without a converter, the result is teNaoMapeado and
    // Ok is left unchanged.
    TpcnTpEvento Resultado = TpcnTpEvento::teNaoMapeado;
    for (const TStrToTpEventoDFe& Entrada : Registro()) {
        if (Entrada.NomeDFe == Nome && Entrada.StrToTpEventoMethod)
            Resultado = Entrada.StrToTpEventoMethod(Ok, Texto);
    }
    return Resultado;
}

TSchemaDFe StrToTSchemaDFe(const QString& Texto)
{
    static const QStringList Nomes = {
        "schresNFe",  "schresEvento",     "schprocNFe",        "schprocEventoNFe",
        "schresCTe",  "schprocCTe",       "schprocCTeOS",      "schprocEventoCTe",
        "schresMDFe", "schprocMDFe",      "schprocEventoMDFe", "schresBPe",
        "schprocBPe", "schprocEventoBPe", "schprocGTVe",       "schprocCTeSimp"};

    // Keeps the text before the first underscore and adds the "sch" prefix when missing.
    // "resNFe_v1.01.xsd" becomes "schresNFe", which matches index 0.
    QString Nome = Texto.section(u'_', 0, 0);
    // The prefix test is case-sensitive while the match below is not, so "SCHresNFe" becomes
    // "schSCHresNFe" and matches nothing.
    if (!Nome.startsWith(QLatin1StringView("sch"), Qt::CaseSensitive))
        Nome.prepend(QLatin1StringView("sch"));
    for (qsizetype I = 0; I < Nomes.size(); ++I) {
        if (Nome.compare(Nomes[I], Qt::CaseInsensitive) == 0)
            return static_cast<TSchemaDFe>(I);
    }
    // A name with no match throws std::runtime_error quoting the normalized name.
    throw std::runtime_error(
        (QStringLiteral("\"") + Nome + QStringLiteral("\" não é um valor TSchemaDFe válido."))
            .toStdString());
}
