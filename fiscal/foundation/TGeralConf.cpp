/*
 * Holds the general settings: the SSL library choices, the emission form and the XML output
 * options. The combined SSLLib value maps through the Conjuntos table to one crypto, one HTTP and
 * one signing library. Each single-library setter forwards its value to the owner's TDFeSSL, when
 * there is one, before storing it, and then recomputes SSLLib as the matching preset or libCustom.
 * SetSSLLib turns that recomputation off while it applies a preset. The library values persist in
 * section "DFe"; the other options persist in the owner's section and are skipped when that
 * section name is empty.
 */
#include "fiscal/foundation/TGeralConf.h"

#include "fiscal/foundation/TConfiguracoes.h"
#include "platform/util/TIniFile.h"

namespace {

// One row per preset, holding the three libraries it selects.
struct TConjunto
{
    TSSLLib Lib;
    TSSLCryptLib Crypt;
    TSSLHttpLib Http;
    TSSLXmlSignLib XmlSign;
};

// No two rows share the same triple, so CalcularSSLLib's reverse lookup is unambiguous. libCapicom
// and libCapicomDelphiSoap differ only in the HTTP library.
constexpr TConjunto Conjuntos[] = {
    {TSSLLib::libNone, TSSLCryptLib::cryNone, TSSLHttpLib::httpNone, TSSLXmlSignLib::xsNone},
    {TSSLLib::libOpenSSL, TSSLCryptLib::cryOpenSSL, TSSLHttpLib::httpOpenSSL,
     TSSLXmlSignLib::xsLibXml2},
    {TSSLLib::libCapicom, TSSLCryptLib::cryCapicom, TSSLHttpLib::httpWinINet,
     TSSLXmlSignLib::xsMsXmlCapicom},
    {TSSLLib::libCapicomDelphiSoap, TSSLCryptLib::cryCapicom, TSSLHttpLib::httpIndy,
     TSSLXmlSignLib::xsMsXmlCapicom},
    {TSSLLib::libWinCrypt, TSSLCryptLib::cryWinCrypt, TSSLHttpLib::httpWinHttp,
     TSSLXmlSignLib::xsLibXml2},
};

} // namespace

// Only a reference is kept, so the owning TConfiguracoes must outlive this object.
TGeralConf::TGeralConf(TConfiguracoes& AConfiguracoes) : fpConfiguracoes(AConfiguracoes) {}

TGeralConf::~TGeralConf() = default;

QString TGeralConf::FormatoAlertaPadrao()
{
    return QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
}

QString TGeralConf::FormatoAlerta() const
{
    // One marker is enough to keep a custom format; "ID:%ID%" alone is accepted. An empty text has
    // no markers and falls back to the default.
    for (const char* Marca : {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"})
        if (FFormatoAlerta.contains(QLatin1String(Marca)))
            return FFormatoAlerta;
    return FormatoAlertaPadrao();
}

int TGeralConf::FormaEmissaoCodigo() const
{
    // The code comes from the enum's text form. A text that is not numeric gives 0.
    return TpcnTipoEmissaoToStr(FFormaEmissao).toInt();
}

void TGeralConf::SetSSLLib(TSSLLib Valor)
{
    // Recomputation is off while the three setters run. The mixed triples in between would
    // otherwise rewrite FSSLLib.
    FCalcSSLLib = false;
    try {
        for (const TConjunto& Conjunto : Conjuntos) {
            if (Conjunto.Lib != Valor)
                continue;
            SetSSLCryptLib(Conjunto.Crypt);
            SetSSLHttpLib(Conjunto.Http);
            SetSSLXmlSignLib(Conjunto.XmlSign);
        }
    } catch (...) {
        FCalcSSLLib = true;
        throw;
    }
    FCalcSSLLib = true;
    FSSLLib = Valor;
}

void TGeralConf::SetSSLCryptLib(TSSLCryptLib Valor)
{
    // Without an SSL object only the local field is updated.
    if (TDFeSSL* SSL = fpConfiguracoes.SSL())
        SSL->SetSSLCryptLib(Valor);
    // The field is stored only after the forward succeeds, so a refused value leaves it unchanged.
    FSSLCryptLib = Valor;
    CalcularSSLLib();
}

void TGeralConf::SetSSLHttpLib(TSSLHttpLib Valor)
{
    if (TDFeSSL* SSL = fpConfiguracoes.SSL())
        SSL->SetSSLHttpLib(Valor);
    FSSLHttpLib = Valor;
    CalcularSSLLib();
}

void TGeralConf::SetSSLXmlSignLib(TSSLXmlSignLib Valor)
{
    if (TDFeSSL* SSL = fpConfiguracoes.SSL())
        SSL->SetSSLXmlSignLib(Valor);
    FSSLXmlSignLib = Valor;
    CalcularSSLLib();
}

void TGeralConf::CalcularSSLLib()
{
    if (!FCalcSSLLib)
        return;
    // Example: cryOpenSSL with httpWinHttp and xsLibXml2 matches no row and gives libCustom.
    FSSLLib = TSSLLib::libCustom;
    for (const TConjunto& Conjunto : Conjuntos)
        if (Conjunto.Crypt == FSSLCryptLib && Conjunto.Http == FSSLHttpLib &&
            Conjunto.XmlSign == FSSLXmlSignLib) {
            FSSLLib = Conjunto.Lib;
            return;
        }
}

void TGeralConf::Assign(TGeralConf& DeGeralConf)
{
    // The preset goes first and the three individual setters follow. They recompute SSLLib from
    // the copied triple, so a source set to libCustom ends as libCustom. Every value is also
    // forwarded to this object's own SSL.
    SetSSLLib(DeGeralConf.SSLLib());
    SetSSLCryptLib(DeGeralConf.SSLCryptLib());
    SetSSLHttpLib(DeGeralConf.SSLHttpLib());
    SetSSLXmlSignLib(DeGeralConf.SSLXmlSignLib());
    FFormaEmissao = DeGeralConf.FFormaEmissao;
    FSalvar = DeGeralConf.FSalvar;
    FExibirErroSchema = DeGeralConf.FExibirErroSchema;
    // The raw stored format is copied, not the resolved one from FormatoAlerta().
    FFormatoAlerta = DeGeralConf.FFormatoAlerta;
    FRetirarAcentos = DeGeralConf.FRetirarAcentos;
    FRetirarEspacos = DeGeralConf.FRetirarEspacos;
    FIdentarXML = DeGeralConf.FIdentarXML;
    FValidarDigest = DeGeralConf.FValidarDigest;
}

void TGeralConf::GravarIni(TIniFile& AIni)
{
    const QString DFe = QStringLiteral("DFe");
    // Only the three libraries are written; SSLLib is recomputed from them when read back.
    AIni.GravarInteiro(DFe, QStringLiteral("SSLCryptLib"), int(FSSLCryptLib));
    AIni.GravarInteiro(DFe, QStringLiteral("SSLHttpLib"), int(FSSLHttpLib));
    AIni.GravarInteiro(DFe, QStringLiteral("SSLXmlSignLib"), int(FSSLXmlSignLib));
    const QString Sessao = fpConfiguracoes.SessaoIni();
    // With no owner section, only the "DFe" keys are written.
    if (Sessao.isEmpty())
        return;
    AIni.GravarInteiro(Sessao, QStringLiteral("FormaEmissao"), int(FFormaEmissao));
    AIni.GravarBooleano(Sessao, QStringLiteral("SalvarGer"), FSalvar);
    AIni.GravarBooleano(Sessao, QStringLiteral("ExibirErroSchema"), FExibirErroSchema);
    AIni.GravarTexto(Sessao, QStringLiteral("FormatoAlerta"), FFormatoAlerta);
    AIni.GravarBooleano(Sessao, QStringLiteral("RetirarAcentos"), FRetirarAcentos);
    AIni.GravarBooleano(Sessao, QStringLiteral("RetirarEspacos"), FRetirarEspacos);
    AIni.GravarBooleano(Sessao, QStringLiteral("IdentarXML"), FIdentarXML);
    AIni.GravarBooleano(Sessao, QStringLiteral("ValidarDigest"), FValidarDigest);
}

void TGeralConf::LerIni(const TIniFile& AIni)
{
    const QString DFe = QStringLiteral("DFe");
    // Each current value is the default, so a missing key keeps the present setting. The integer
    // read is cast straight to the enum and goes through the setter, which forwards it to SSL.
    SetSSLCryptLib(
        TSSLCryptLib(AIni.LerInteiro(DFe, QStringLiteral("SSLCryptLib"), int(FSSLCryptLib))));
    SetSSLHttpLib(
        TSSLHttpLib(AIni.LerInteiro(DFe, QStringLiteral("SSLHttpLib"), int(FSSLHttpLib))));
    SetSSLXmlSignLib(
        TSSLXmlSignLib(AIni.LerInteiro(DFe, QStringLiteral("SSLXmlSignLib"), int(FSSLXmlSignLib))));
    const QString Sessao = fpConfiguracoes.SessaoIni();
    if (Sessao.isEmpty())
        return;
    // The same rule holds here: a missing key leaves the field as it is.
    FFormaEmissao = TpcnTipoEmissao(
        AIni.LerInteiro(Sessao, QStringLiteral("FormaEmissao"), int(FFormaEmissao)));
    FSalvar = AIni.LerBooleano(Sessao, QStringLiteral("SalvarGer"), FSalvar);
    FExibirErroSchema =
        AIni.LerBooleano(Sessao, QStringLiteral("ExibirErroSchema"), FExibirErroSchema);
    FFormatoAlerta = AIni.LerTexto(Sessao, QStringLiteral("FormatoAlerta"), FFormatoAlerta);
    FRetirarAcentos = AIni.LerBooleano(Sessao, QStringLiteral("RetirarAcentos"), FRetirarAcentos);
    FRetirarEspacos = AIni.LerBooleano(Sessao, QStringLiteral("RetirarEspacos"), FRetirarEspacos);
    FIdentarXML = AIni.LerBooleano(Sessao, QStringLiteral("IdentarXML"), FIdentarXML);
    FValidarDigest = AIni.LerBooleano(Sessao, QStringLiteral("ValidarDigest"), FValidarDigest);
}
