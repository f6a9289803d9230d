// Montagem das pastas da NF-e e a persistência em INI das opções de arquivos.
#include "fiscal/nfe/configuracao/TArquivosConfNFe.h"

#include "fiscal/foundation/EDIDuDFeException.h"
#include "fiscal/foundation/TConfiguracoes.h"

#include "platform/util/TIniFile.h"

#include <QDir>

TArquivosConfNFe::TArquivosConfNFe(TConfiguracoes& AConfiguracoes) : TArquivosConf(AConfiguracoes)
{
}

// Base options are copied first, then the eight NF-e fields; the source object is only read.
void TArquivosConfNFe::Assign(TArquivosConfNFe& DeArquivosConfNFe)
{
    TArquivosConf::Assign(DeArquivosConfNFe);
    EmissaoPathNFe = DeArquivosConfNFe.EmissaoPathNFe;
    SalvarEvento = DeArquivosConfNFe.SalvarEvento;
    SalvarApenasNFeProcessadas = DeArquivosConfNFe.SalvarApenasNFeProcessadas;
    NormatizarMunicipios = DeArquivosConfNFe.NormatizarMunicipios;
    PathNFe = DeArquivosConfNFe.PathNFe;
    PathInu = DeArquivosConfNFe.PathInu;
    PathEvento = DeArquivosConfNFe.PathEvento;
    PathArquivoMunicipios = DeArquivosConfNFe.PathArquivoMunicipios;
}

// Keys go to the owner's SessaoIni section after the base's keys, and their names must match those
// read in LerIni or the values would not survive a round trip.
void TArquivosConfNFe::GravarIni(TIniFile& AIni)
{
    TArquivosConf::GravarIni(AIni);
    const QString Sessao = fpConfiguracoes.SessaoIni();
    AIni.GravarBooleano(Sessao, QStringLiteral("SalvarEvento"), SalvarEvento);
    AIni.GravarBooleano(Sessao, QStringLiteral("SalvarApenasNFeProcessadas"),
                        SalvarApenasNFeProcessadas);
    AIni.GravarBooleano(Sessao, QStringLiteral("EmissaoPathNFe"), EmissaoPathNFe);
    AIni.GravarBooleano(Sessao, QStringLiteral("NormatizarMunicipios"), NormatizarMunicipios);
    AIni.GravarTexto(Sessao, QStringLiteral("PathNFe"), PathNFe);
    AIni.GravarTexto(Sessao, QStringLiteral("PathInu"), PathInu);
    AIni.GravarTexto(Sessao, QStringLiteral("PathEvento"), PathEvento);
    AIni.GravarTexto(Sessao, QStringLiteral("PathArquivoMunicipios"), PathArquivoMunicipios);
}

// Each read uses the current value as its default, so a key missing from the file leaves that
// field unchanged rather than resetting it.
void TArquivosConfNFe::LerIni(const TIniFile& AIni)
{
    TArquivosConf::LerIni(AIni);
    const QString Sessao = fpConfiguracoes.SessaoIni();
    SalvarEvento = AIni.LerBooleano(Sessao, QStringLiteral("SalvarEvento"), SalvarEvento);
    SalvarApenasNFeProcessadas = AIni.LerBooleano(
        Sessao, QStringLiteral("SalvarApenasNFeProcessadas"), SalvarApenasNFeProcessadas);
    EmissaoPathNFe = AIni.LerBooleano(Sessao, QStringLiteral("EmissaoPathNFe"), EmissaoPathNFe);
    NormatizarMunicipios =
        AIni.LerBooleano(Sessao, QStringLiteral("NormatizarMunicipios"), NormatizarMunicipios);
    PathNFe = AIni.LerTexto(Sessao, QStringLiteral("PathNFe"), PathNFe);
    PathInu = AIni.LerTexto(Sessao, QStringLiteral("PathInu"), PathInu);
    PathEvento = AIni.LerTexto(Sessao, QStringLiteral("PathEvento"), PathEvento);
    PathArquivoMunicipios =
        AIni.LerTexto(Sessao, QStringLiteral("PathArquivoMunicipios"), PathArquivoMunicipios);
}

// The chosen literal is passed twice, as the folder literal and as the last argument, which
// GetPathInu fills with the model text; for example Modelo 65 gives "NFCe" in both places, and
// Modelo 57 gives an empty literal.
QString TArquivosConfNFe::GetPathNFe(const QDateTime& Data, const QString& CNPJ, const QString& IE,
                                     int Modelo)
{
    QString Literal;
    if (Modelo == 55)
        Literal = QStringLiteral("NFe");
    else if (Modelo == 65)
        Literal = QStringLiteral("NFCe");
    else if (Modelo == 0) {
        // Modelo 0 asks the owning configuration for its model name, and an empty answer falls
        // back to "NFe".
        Literal = fpConfiguracoes.NomeModeloDFe();
        if (Literal.isEmpty())
            Literal = QStringLiteral("NFe");
    }
    return GetPath(PathNFe, Literal, CNPJ, IE, Data, Literal);
}

QString TArquivosConfNFe::GetPathInu(const QString& CNPJ, const QString& IE, const QString& AModelo)
{
    // A null QDateTime is passed as the date, with "Inu" as the literal and the caller's model
    // text as the last argument.
    return GetPath(PathInu, QStringLiteral("Inu"), CNPJ, IE, QDateTime(), AModelo);
}

QString TArquivosConfNFe::GetPathEvento(TpcnTpEvento tipoEvento, const QString& CNPJ,
                                        const QString& IE, const QDateTime& Data)
{
    // The event folder is built with no model text; the per-event subfolder below is added only
    // when AdicionarLiteral is on.
    QString Pasta = GetPath(PathEvento, QStringLiteral("Evento"), CNPJ, IE, Data, QString());
    if (AdicionarLiteral()) {
        const QChar Separador = QDir::separator();
        // The separator is appended only when missing, so a base path that already ends in one
        // does not get a doubled separator.
        if (!Pasta.endsWith(Separador))
            Pasta += Separador;
        Pasta += TpcnTpEventoToDescricao(tipoEvento);
        // mkpath also succeeds when the folder already exists; only a real failure to create it
        // raises EDIDuDFeException naming the full path.
        if (!QDir().mkpath(Pasta))
            throw EDIDuDFeException(QStringLiteral("Não foi possível criar a pasta: ") + Pasta);
    }
    return Pasta;
}
