/*
 * Holds the folder and file settings of the fiscal engine and turns them into the folder of each
 * saved or downloaded document. PathSalvar, PathSchemas and IniServicos fill a blank setting with
 * a default only when the shared TConfiguracoes has an owner, and they store the result back in
 * the field. GetPath starts from a base folder and adds one level for each entry of
 * FOrdenacaoPath. It then creates the whole chain on disk and throws EDIDuDFeException when it
 * cannot. The download methods choose their base through BaseDownload and then reuse GetPath,
 * while GravarIni and LerIni move every setting to and from the configuration's INI section.
 */
#include "fiscal/foundation/TArquivosConf.h"

#include "fiscal/foundation/EDIDuDFeException.h"
#include "fiscal/foundation/TConfiguracoes.h"
#include "fiscal/foundation/TDFeSSL.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "platform/util/Caminhos.h"
#include "platform/util/TIniFile.h"
#include "platform/util/TextoUtil.h"

#include <QDir>

namespace {

// Trims and ensures a single trailing "/": " docs " becomes "docs/", "docs/" is kept, and an empty
// input gives "/".
QString ComBarra(const QString& Pasta)
{
    const QString Limpa = Pasta.trimmed();
    return Limpa.endsWith(QLatin1Char('/')) ? Limpa : Limpa + QLatin1Char('/');
}

// Keeps only letters and digits, so a name such as "Ab & Cd 1." becomes "AbCd1" and fits in one
// folder level.
QString LetrasEDigitos(const QString& Texto)
{
    QString Resultado;
    for (const QChar C : Texto)
        if (C.isLetterOrNumber())
            Resultado += C;
    return Resultado;
}

} // namespace

QString TOrdenacaoPathItem::GetDisplayName() const
{
    switch (Item) {
    case TTagOrdenacaoPath::opNenhum:
        return QStringLiteral("(nenhum)");
    case TTagOrdenacaoPath::opCNPJ:
        return QStringLiteral("CNPJ");
    case TTagOrdenacaoPath::opModelo:
        return QStringLiteral("Modelo");
    case TTagOrdenacaoPath::opData:
        return QStringLiteral("Data");
    case TTagOrdenacaoPath::opLiteral:
        return QStringLiteral("Literal");
    case TTagOrdenacaoPath::opIE:
        return QStringLiteral("IE");
    }
    return {};
}

TArquivosConf::TArquivosConf(TConfiguracoes& AConfiguracoes) : fpConfiguracoes(AConfiguracoes) {}

TArquivosConf::~TArquivosConf() = default;

QString TArquivosConf::PastaPrograma()
{
    return CaminhoOrvi(QStringLiteral("Binarios/"));
}

QString TArquivosConf::PathSalvar()
{
    // The default applies only when the field is blank and the configuration has an owner; a
    // nonblank value is stored back trimmed and slash-terminated, while a blank one with no owner
    // is returned as it is.
    if (FPathSalvar.trimmed().isEmpty() && fpConfiguracoes.Owner())
        FPathSalvar = PastaPrograma() + QStringLiteral("Docs");
    if (!FPathSalvar.trimmed().isEmpty())
        FPathSalvar = ComBarra(FPathSalvar);
    return FPathSalvar;
}

QString TArquivosConf::PathSchemas()
{
    // A pasta padrão de schemas é a embutida no programa (recursos Qt).
    if (FPathSchemas.trimmed().isEmpty() && fpConfiguracoes.Owner())
        FPathSchemas = QStringLiteral(":/xsd/PL_010b_V1.30");
    if (!FPathSchemas.trimmed().isEmpty())
        FPathSchemas = ComBarra(FPathSchemas);
    return FPathSchemas;
}

QString TArquivosConf::IniServicos()
{
    // A file name, so it gets no trailing slash; the default is stored, so later changes to the
    // WebServices resource name do not move it.
    if (FIniServicos.trimmed().isEmpty() && fpConfiguracoes.Owner())
        FIniServicos =
            PastaPrograma() + fpConfiguracoes.WebServices().ResourceName() + QStringLiteral(".ini");
    return FIniServicos;
}

void TArquivosConf::SetSepararPorMes(bool Valor)
{
    FSepararPorMes = Valor;
    // Turning months off also clears days, and SetSepararPorDia turns months on, so day separation
    // always implies month separation.
    if (!Valor)
        FSepararPorDia = false;
}

void TArquivosConf::SetSepararPorDia(bool Valor)
{
    FSepararPorDia = Valor;
    if (Valor)
        FSepararPorMes = true;
}

QString TArquivosConf::GetPath(const QString& APath, const QString& ALiteral, const QString& CNPJ,
                               const QString& IE, const QDateTime& Data, const QString& ModeloDescr)
{
    QString Pasta = APath.isEmpty() ? PathSalvar() : APath;
    // The order list is built from the flags only while it is empty; once filled, here or by a
    // caller through OrdenacaoPath(), it is reused as is, so later flag changes add or remove no
    // levels.
    if (FOrdenacaoPath.isEmpty()) {
        auto Incluir = [this](bool Ligado, TTagOrdenacaoPath Tag) {
            if (Ligado)
                FOrdenacaoPath.append(TOrdenacaoPathItem{Tag});
        };
        Incluir(FSepararPorCNPJ, TTagOrdenacaoPath::opCNPJ);
        Incluir(FSepararPorIE, TTagOrdenacaoPath::opIE);
        Incluir(FSepararPorModelo, TTagOrdenacaoPath::opModelo);
        Incluir(FSepararPorAno || FSepararPorMes || FSepararPorDia, TTagOrdenacaoPath::opData);
        Incluir(FAdicionarLiteral, TTagOrdenacaoPath::opLiteral);
    }
    // An invalid date, including a default-constructed one, falls back to the current moment for
    // the date levels.
    const QDateTime Quando = Data.isValid() ? Data : QDateTime::currentDateTime();
    bool Acrescentou = false;
    // Empty levels are skipped, so a missing CNPJ or IE creates no empty folder name; Acrescentou
    // records whether any level was appended.
    auto Acrescentar = [&](const QString& Nivel) {
        if (Nivel.isEmpty())
            return;
        Pasta = ComBarra(Pasta) + Nivel;
        Acrescentou = true;
    };
    for (const TOrdenacaoPathItem& Item : FOrdenacaoPath) {
        switch (Item.Item) {
        case TTagOrdenacaoPath::opCNPJ: {
            QString Digitos = SomenteDigitos(CNPJ);
            // With no digits in the given CNPJ, the certificate's CNPJ is used when an SSL object
            // is available.
            if (Digitos.isEmpty())
                if (TDFeSSL* SSL = fpConfiguracoes.SSL())
                    Digitos = SomenteDigitos(SSL->CertCNPJ());
            Acrescentar(Digitos);
            break;
        }
        case TTagOrdenacaoPath::opIE:
            Acrescentar(SomenteDigitos(IE));
            break;
        case TTagOrdenacaoPath::opModelo:
            Acrescentar(ModeloDescr.isEmpty() ? fpConfiguracoes.NomeModeloDFe() : ModeloDescr);
            break;
        case TTagOrdenacaoPath::opLiteral: {
            // Skipped when the folder, without trailing slashes, already ends with the literal, so
            // a base such as ".../Down" gets no second "Down".
            QString SemBarra = Pasta;
            while (SemBarra.endsWith(QLatin1Char('/')))
                SemBarra.chop(1);
            if (!ALiteral.isEmpty() && !SemBarra.endsWith(ALiteral))
                Acrescentar(ALiteral);
            break;
        }
        case TTagOrdenacaoPath::opData:
            // Combined flags give separate levels: year, month and day give "yyyy/MM/dd", month
            // alone gives "yyyyMM", and month with day gives "yyyyMM/dd".
            if (FSepararPorAno)
                Acrescentar(Quando.toString(QStringLiteral("yyyy")));
            if (FSepararPorMes) {
                Acrescentar(Quando.toString(FSepararPorAno ? QStringLiteral("MM")
                                                           : QStringLiteral("yyyyMM")));
                if (FSepararPorDia)
                    Acrescentar(Quando.toString(QStringLiteral("dd")));
            }
            break;
        case TTagOrdenacaoPath::opNenhum:
            break;
        }
    }
    // mkpath also creates every missing parent and succeeds when the folder already exists.
    if (!QDir().mkpath(Pasta))
        throw EDIDuDFeException(QStringLiteral("Não foi possível criar a pasta: ") + Pasta);
    // Slashes are stripped only when a level was added; with none, a base such as "Docs/" is
    // returned unchanged.
    if (Acrescentou)
        while (Pasta.endsWith(QLatin1Char('/')))
            Pasta.chop(1);
    return Pasta;
}

QString TArquivosConf::BaseDownload(const QString& xNome)
{
    // An empty download folder is replaced by PathSalvar and kept, so it stays fixed even if
    // PathSalvar changes later.
    if (FDownloadDFe.PathDownload.isEmpty())
        FDownloadDFe.PathDownload = PathSalvar();
    QString Base = FDownloadDFe.PathDownload;
    if (FDownloadDFe.SepararPorNome && !xNome.isEmpty())
        Base = ComBarra(Base) + LetrasEDigitos(xNome);
    return Base;
}

QString TArquivosConf::GetPathDownload(const QString& xNome, const QString& CNPJ, const QString& IE,
                                       const QDateTime& Data)
{
    return GetPath(BaseDownload(xNome), QStringLiteral("Down"), CNPJ, IE, Data, QString());
}

QString TArquivosConf::GetPathDownloadEvento(TpcnTpEvento tipoEvento, const QString& xNome,
                                             const QString& CNPJ, const QString& IE,
                                             const QDateTime& Data)
{
    QString Pasta =
        GetPath(BaseDownload(xNome), QStringLiteral("Evento"), CNPJ, IE, Data, QString());
    // GetPath has already created its part, so the event-description level needs its own mkpath;
    // ComBarra restores the separator that GetPath may have stripped.
    if (FAdicionarLiteral) {
        Pasta = ComBarra(Pasta) + TpcnTpEventoToDescricao(tipoEvento);
        if (!QDir().mkpath(Pasta))
            throw EDIDuDFeException(QStringLiteral("Não foi possível criar a pasta: ") + Pasta);
    }
    return Pasta;
}

// The configuration reference is not touched, so the copy keeps using its own TConfiguracoes for
// defaults, owner and INI section.
void TArquivosConf::Assign(TArquivosConf& DeArquivosConf)
{
    FPathSalvar = DeArquivosConf.FPathSalvar;
    FPathSchemas = DeArquivosConf.FPathSchemas;
    FIniServicos = DeArquivosConf.FIniServicos;
    FSalvar = DeArquivosConf.FSalvar;
    FAdicionarLiteral = DeArquivosConf.FAdicionarLiteral;
    FSepararPorCNPJ = DeArquivosConf.FSepararPorCNPJ;
    FSepararPorIE = DeArquivosConf.FSepararPorIE;
    FSepararPorModelo = DeArquivosConf.FSepararPorModelo;
    FSepararPorAno = DeArquivosConf.FSepararPorAno;
    FSepararPorMes = DeArquivosConf.FSepararPorMes;
    FSepararPorDia = DeArquivosConf.FSepararPorDia;
    FOrdenacaoPath.clear();
    for (const TOrdenacaoPathItem& Item : DeArquivosConf.FOrdenacaoPath)
        FOrdenacaoPath.append(Item);
    FDownloadDFe = DeArquivosConf.FDownloadDFe;
}

void TArquivosConf::GravarIni(TIniFile& AIni)
{
    const QString Sessao = fpConfiguracoes.SessaoIni();
    if (Sessao.isEmpty())
        return;
    // Writing through the getters first resolves and stores the default paths, so saving also
    // fills the blank fields of this object.
    AIni.GravarTexto(Sessao, QStringLiteral("PathSalvar"), PathSalvar());
    AIni.GravarTexto(Sessao, QStringLiteral("PathSchemas"), PathSchemas());
    AIni.GravarTexto(Sessao, QStringLiteral("IniServicos"), IniServicos());
    AIni.GravarBooleano(Sessao, QStringLiteral("SalvarArq"), FSalvar);
    AIni.GravarBooleano(Sessao, QStringLiteral("AdicionarLiteral"), FAdicionarLiteral);
    AIni.GravarBooleano(Sessao, QStringLiteral("SepararPorCNPJ"), FSepararPorCNPJ);
    AIni.GravarBooleano(Sessao, QStringLiteral("SepararPorIE"), FSepararPorIE);
    AIni.GravarBooleano(Sessao, QStringLiteral("SepararPorModelo"), FSepararPorModelo);
    AIni.GravarBooleano(Sessao, QStringLiteral("SepararPorAno"), FSepararPorAno);
    AIni.GravarBooleano(Sessao, QStringLiteral("SepararPorMes"), FSepararPorMes);
    AIni.GravarBooleano(Sessao, QStringLiteral("SepararPorDia"), FSepararPorDia);
    AIni.GravarTexto(Sessao, QStringLiteral("Download.PathDownload"), FDownloadDFe.PathDownload);
    AIni.GravarBooleano(Sessao, QStringLiteral("Download.SepararPorNome"),
                        FDownloadDFe.SepararPorNome);
}

void TArquivosConf::LerIni(const TIniFile& AIni)
{
    // With no section name nothing is read; otherwise each key falls back to the current value, so
    // a missing key leaves that setting unchanged.
    const QString Sessao = fpConfiguracoes.SessaoIni();
    if (Sessao.isEmpty())
        return;
    FPathSalvar = AIni.LerTexto(Sessao, QStringLiteral("PathSalvar"), FPathSalvar);
    FPathSchemas = AIni.LerTexto(Sessao, QStringLiteral("PathSchemas"), FPathSchemas);
    FIniServicos = AIni.LerTexto(Sessao, QStringLiteral("IniServicos"), FIniServicos);
    FSalvar = AIni.LerBooleano(Sessao, QStringLiteral("SalvarArq"), FSalvar);
    FAdicionarLiteral =
        AIni.LerBooleano(Sessao, QStringLiteral("AdicionarLiteral"), FAdicionarLiteral);
    FSepararPorCNPJ = AIni.LerBooleano(Sessao, QStringLiteral("SepararPorCNPJ"), FSepararPorCNPJ);
    FSepararPorIE = AIni.LerBooleano(Sessao, QStringLiteral("SepararPorIE"), FSepararPorIE);
    FSepararPorModelo =
        AIni.LerBooleano(Sessao, QStringLiteral("SepararPorModelo"), FSepararPorModelo);
    FSepararPorAno = AIni.LerBooleano(Sessao, QStringLiteral("SepararPorAno"), FSepararPorAno);
    // Month goes through its setter before day so that the rule holds: a stored day of true turns
    // month back on, and a month read as false makes the day default below false.
    SetSepararPorMes(AIni.LerBooleano(Sessao, QStringLiteral("SepararPorMes"), FSepararPorMes));
    SetSepararPorDia(AIni.LerBooleano(Sessao, QStringLiteral("SepararPorDia"), FSepararPorDia));
    FDownloadDFe.PathDownload =
        AIni.LerTexto(Sessao, QStringLiteral("Download.PathDownload"), FDownloadDFe.PathDownload);
    FDownloadDFe.SepararPorNome = AIni.LerBooleano(
        Sessao, QStringLiteral("Download.SepararPorNome"), FDownloadDFe.SepararPorNome);
}
