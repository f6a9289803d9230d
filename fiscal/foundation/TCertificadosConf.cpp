/*
 * Keeps the company certificate's source (URL, file, raw PKCS#12 data, serial number), its
 * password and the validity flag in step with the owner's TDFeSSL. Each setter ignores a value
 * equal to the stored one. Otherwise it stores the value and, when the configuration has an owner,
 * forwards it. The password is held only in scrambled form, under a key that is renewed on every
 * change. Assign copies through the setters, and GravarIni and LerIni move the values to and from
 * the "DFe" INI section, with the data and password in Base64.
 */
#include "fiscal/foundation/TCertificadosConf.h"

#include "fiscal/foundation/TConfiguracoes.h"
#include "fiscal/foundation/TDFeSSL.h"
#include "platform/util/Hash.h"
#include "platform/util/TIniFile.h"

namespace {

/// Base64 de um valor do INI; vazio continua vazio.
QString TextoBase64(const QByteArray& Dados)
{
    return Dados.isEmpty() ? QString() : QString::fromLatin1(CodificarBase64(Dados));
}

} // namespace

TCertificadosConf::TCertificadosConf(TConfiguracoes& AConfiguracoes)
    : fpConfiguracoes(AConfiguracoes)
{
}

TCertificadosConf::~TCertificadosConf() = default;

void TCertificadosConf::SetURLPFX(const QString& Valor)
{
    if (Valor == FURLPFX)
        return;
    FURLPFX = Valor;
    if (TDFeSSL* SSL = fpConfiguracoes.SSL())
        SSL->SetURLPFX(Valor);
}

void TCertificadosConf::SetArquivoPFX(const QString& Valor)
{
    // Only an empty value that matches an empty stored one is skipped.
    if (Valor == FArquivoPFX && Valor.isEmpty())
        return;
    FArquivoPFX = Valor;
    if (TDFeSSL* SSL = fpConfiguracoes.SSL())
        SSL->SetArquivoPFX(Valor);
}

void TCertificadosConf::SetDadosPFX(const QByteArray& Valor)
{
    if (Valor == FDadosPFX)
        return;
    FDadosPFX = Valor;
    if (TDFeSSL* SSL = fpConfiguracoes.SSL())
        SSL->SetDadosPFX(Valor);
}

void TCertificadosConf::SetNumeroSerie(const QString& Valor)
{
    // Example: " ab 12 cd " becomes "AB12CD" before the comparison, so a change in spacing or case
    // alone is never forwarded.
    const QString Serie = QString(Valor).remove(u' ').toUpper().trimmed();
    if (Serie == FNumeroSerie)
        return;
    FNumeroSerie = Serie;
    if (TDFeSSL* SSL = fpConfiguracoes.SSL())
        SSL->SetNumeroSerie(Serie);
}

QByteArray TCertificadosConf::Senha() const
{
    return EmbaralharComChave(FSenha, FK);
}

void TCertificadosConf::SetSenha(const QByteArray& Valor)
{
    // The new value is scrambled with the current key and compared with the stored form. If they
    // are equal, the password has not changed, and FK is kept.
    if (EmbaralharComChave(Valor, FK) == FSenha)
        return;
    // Every real change draws a fresh key, and the getter applies the same call with FK to get the
    // value back.
    FK = NovaChaveEmbaralhamento();
    FSenha = EmbaralharComChave(Valor, FK);
    if (TDFeSSL* SSL = fpConfiguracoes.SSL())
        SSL->SetSenha(Valor);
}

void TCertificadosConf::Assign(TCertificadosConf& DeCertificadosConf)
{
    SetURLPFX(DeCertificadosConf.FURLPFX);
    SetArquivoPFX(DeCertificadosConf.FArquivoPFX);
    SetDadosPFX(DeCertificadosConf.FDadosPFX);
    SetNumeroSerie(DeCertificadosConf.FNumeroSerie);
    // Senha() is read in clear, so this object scrambles it again under its own key.
    // VerificarValidade is copied directly and never reaches TDFeSSL.
    SetSenha(DeCertificadosConf.Senha());
    FVerificarValidade = DeCertificadosConf.FVerificarValidade;
}

void TCertificadosConf::GravarIni(TIniFile& AIni)
{
    const QString DFe = QStringLiteral("DFe");
    AIni.GravarTexto(DFe, QStringLiteral("URLPFX"), FURLPFX);
    AIni.GravarTexto(DFe, QStringLiteral("ArquivoPFX"), FArquivoPFX);
    AIni.GravarTexto(DFe, QStringLiteral("DadosPFX"), TextoBase64(FDadosPFX));
    AIni.GravarTexto(DFe, QStringLiteral("Senha"),
                     TextoBase64(EmbaralharComChave(Senha(), fpConfiguracoes.ChaveCryptINI())));
    AIni.GravarTexto(DFe, QStringLiteral("NumeroSerie"), FNumeroSerie);
    AIni.GravarBooleano(DFe, QStringLiteral("VerificarValidade"), FVerificarValidade);
}

void TCertificadosConf::LerIni(const TIniFile& AIni)
{
    const QString DFe = QStringLiteral("DFe");
    SetURLPFX(AIni.LerTexto(DFe, QStringLiteral("URLPFX"), FURLPFX));
    const QString Arquivo = AIni.LerTexto(DFe, QStringLiteral("ArquivoPFX"), FArquivoPFX);
    // The comparison is made here because SetArquivoPFX forwards a repeated non-empty path.
    // Without it, every INI read would make TDFeSSL load the file again.
    if (Arquivo != FArquivoPFX)
        SetArquivoPFX(Arquivo);
    // DadosPFX and Senha change only when their keys exist, so an INI without them leaves the
    // current values alone. The password is decoded from Base64 and then unscrambled with the INI
    // key.
    if (AIni.ExisteChave(DFe, QStringLiteral("DadosPFX")))
        SetDadosPFX(DecodificarBase64(AIni.LerTexto(DFe, QStringLiteral("DadosPFX")).toLatin1()));
    if (AIni.ExisteChave(DFe, QStringLiteral("Senha")))
        SetSenha(EmbaralharComChave(
            DecodificarBase64(AIni.LerTexto(DFe, QStringLiteral("Senha")).toLatin1()),
            fpConfiguracoes.ChaveCryptINI()));
    SetNumeroSerie(AIni.LerTexto(DFe, QStringLiteral("NumeroSerie"), FNumeroSerie));
    FVerificarValidade =
        AIni.LerBooleano(DFe, QStringLiteral("VerificarValidade"), FVerificarValidade);
}
