/*
 * Keeps the web-service settings of a TConfiguracoes (state, environment, proxy, timeouts, SSL
 * type, retries) and carries them to and from an INI file and a list of service parameter lines.
 * The setters that touch the connection act only on a real change and then pass the new value to
 * the configuration's SSL object when one exists, so settings made before that object exists are
 * held here only. LerParams fills the parameter lines from the configured services file or,
 * failing that, from an embedded resource. GravarIni and LerIni mirror each other, writing the
 * proxy password scrambled and base64-encoded and reading it back with the same key.
 */
#include "fiscal/foundation/TWebServicesConf.h"

#include "fiscal/foundation/ConversaoDFe.h"
#include "fiscal/foundation/TArquivosConf.h"
#include "fiscal/foundation/TConfiguracoes.h"
#include "platform/util/Hash.h"
#include "platform/util/TIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TWebServicesConf::TWebServicesConf(TConfiguracoes& AConfiguracoes) : fpConfiguracoes(AConfiguracoes)
{
}

TWebServicesConf::~TWebServicesConf() = default;

void TWebServicesConf::SetUF(const QString& Valor)
{
    // A negative code marks an unknown abbreviation; the call then changes nothing, so the
    // previous UF and its code stay together.
    const int Codigo = SiglaUFToCodigoUF(Valor);
    if (Codigo < 0)
        return;
    FUF = Valor;
    FUFCodigo = Codigo;
}

int TWebServicesConf::AmbienteCodigo() const
{
    // The environment is converted to its text form and then through toInt; text that is not a
    // number yields 0.
    return TpcnTipoAmbienteToStr(FAmbiente).toInt();
}

void TWebServicesConf::SetProxyHost(const QString& Valor)
{
    // Comparing first keeps unchanged values from being pushed to the SSL object again; the same
    // pattern holds for every setter down to SetArquivoCA.
    if (Valor == FProxyHost)
        return;
    FProxyHost = Valor;
    // The SSL object may be absent, in which case only the stored value changes.
    if (TDFeSSL* SSL = fpConfiguracoes.SSL())
        SSL->SetProxyHost(Valor);
}

void TWebServicesConf::SetProxyPort(const QString& Valor)
{
    if (Valor == FProxyPort)
        return;
    FProxyPort = Valor;
    if (TDFeSSL* SSL = fpConfiguracoes.SSL())
        SSL->SetProxyPort(Valor);
}

void TWebServicesConf::SetProxyUser(const QString& Valor)
{
    if (Valor == FProxyUser)
        return;
    FProxyUser = Valor;
    if (TDFeSSL* SSL = fpConfiguracoes.SSL())
        SSL->SetProxyUser(Valor);
}

void TWebServicesConf::SetProxyPass(const QString& Valor)
{
    if (Valor == FProxyPass)
        return;
    FProxyPass = Valor;
    if (TDFeSSL* SSL = fpConfiguracoes.SSL())
        SSL->SetProxyPass(Valor);
}

void TWebServicesConf::SetTimeOut(int Valor)
{
    if (Valor == FTimeOut)
        return;
    FTimeOut = Valor;
    if (TDFeSSL* SSL = fpConfiguracoes.SSL())
        SSL->SetTimeOut(Valor);
}

void TWebServicesConf::SetTimeOutPorThread(bool Valor)
{
    if (Valor == FTimeOutPorThread)
        return;
    FTimeOutPorThread = Valor;
    if (TDFeSSL* SSL = fpConfiguracoes.SSL())
        SSL->SetTimeOutPorThread(Valor);
}

void TWebServicesConf::SetSSLType(TSSLType Valor)
{
    if (Valor == FSSLType)
        return;
    FSSLType = Valor;
    if (TDFeSSL* SSL = fpConfiguracoes.SSL())
        SSL->SetSSLType(Valor);
}

void TWebServicesConf::SetArquivoCA(const QString& Valor)
{
    if (Valor == FArquivoCA)
        return;
    FArquivoCA = Valor;
    if (TDFeSSL* SSL = fpConfiguracoes.SSL())
        SSL->SetArquivoCA(Valor);
}

QByteArray TWebServicesConf::LerParamsDeArquivo()
{
    const QString Arquivo = fpConfiguracoes.Arquivos().IniServicos();
    // A blank name, a missing file and a failed open all return empty bytes, which LerParams
    // treats as a reason to try the resource.
    if (Arquivo.trimmed().isEmpty() || !QFileInfo::exists(Arquivo))
        return {};
    QFile Leitor(Arquivo);
    return Leitor.open(QIODevice::ReadOnly) ? Leitor.readAll() : QByteArray();
}

QByteArray TWebServicesConf::LerParamsDeRecurso()
{
    // O nome do recurso vale sem distinção de maiúsculas ("DIDUNFESERVICOS").
    const QDir Recursos(QStringLiteral(":/servicos"));
    // completeBaseName drops only the last extension, so "didunfeservicos.ini" matches a
    // FResourceName of "DIDUNFESERVICOS"; the first match that opens is returned.
    for (const QString& Nome : Recursos.entryList(QDir::Files))
        if (QFileInfo(Nome).completeBaseName().compare(FResourceName, Qt::CaseInsensitive) == 0) {
            QFile Leitor(Recursos.filePath(Nome));
            if (Leitor.open(QIODevice::ReadOnly))
                return Leitor.readAll();
        }
    return {};
}

void TWebServicesConf::LerParams()
{
    QByteArray Dados = LerParamsDeArquivo();
    // An empty services file also falls back to the resource, not only a missing one.
    if (Dados.isEmpty())
        Dados = LerParamsDeRecurso();
    // Removing every carriage return lets CRLF text split cleanly: "a\r\nb\r\n" becomes "a", "b"
    // and a final empty line.
    FParams = QString::fromUtf8(Dados).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
}

void TWebServicesConf::Assign(TWebServicesConf& DeWebServicesConf)
{
    // Settings tied to SSL or validation go through their setters, so the SSL object is updated
    // and an unknown UF in the source leaves this one unchanged; the rest are copied directly.
    SetUF(DeWebServicesConf.FUF);
    FAmbiente = DeWebServicesConf.FAmbiente;
    FVisualizar = DeWebServicesConf.FVisualizar;
    SetProxyHost(DeWebServicesConf.FProxyHost);
    SetProxyPort(DeWebServicesConf.FProxyPort);
    SetProxyUser(DeWebServicesConf.FProxyUser);
    SetProxyPass(DeWebServicesConf.FProxyPass);
    FAguardarConsultaRet = DeWebServicesConf.FAguardarConsultaRet;
    SetTentativas(DeWebServicesConf.FTentativas);
    SetIntervaloTentativas(DeWebServicesConf.FIntervaloTentativas);
    FAjustaAguardaConsultaRet = DeWebServicesConf.FAjustaAguardaConsultaRet;
    FSalvar = DeWebServicesConf.FSalvar;
    FParams = DeWebServicesConf.FParams;
    SetTimeOut(DeWebServicesConf.FTimeOut);
    SetTimeOutPorThread(DeWebServicesConf.FTimeOutPorThread);
    FQuebradeLinha = DeWebServicesConf.FQuebradeLinha;
    FTimeZoneConf.Assign(DeWebServicesConf.FTimeZoneConf);
    SetSSLType(DeWebServicesConf.FSSLType);
    FResourceName = DeWebServicesConf.FResourceName;
    SetArquivoCA(DeWebServicesConf.FArquivoCA);
}

void TWebServicesConf::GravarIni(TIniFile& AIni)
{
    const QString DFe = QStringLiteral("DFe");
    AIni.GravarTexto(DFe, QStringLiteral("UF"), FUF);
    AIni.GravarInteiro(DFe, QStringLiteral("TimeZone.Modo"), int(FTimeZoneConf.ModoDeteccao()));
    AIni.GravarTexto(DFe, QStringLiteral("TimeZone.Str"), FTimeZoneConf.TimeZoneStr());

    // A senha do proxy vai embaralhada com a chave do INI ou, sem ela, com o próprio servidor.
    const QString Proxy = QStringLiteral("Proxy");
    // The key is the configured INI key unless it is blank after trimming; in that case the proxy
    // host's bytes are used. LerIni builds the key the same way.
    const QByteArray Chave = fpConfiguracoes.ChaveCryptINI().trimmed().isEmpty()
                                 ? FProxyHost.toUtf8()
                                 : fpConfiguracoes.ChaveCryptINI();
    AIni.GravarTexto(Proxy, QStringLiteral("Servidor"), FProxyHost);
    AIni.GravarTexto(Proxy, QStringLiteral("Porta"), FProxyPort);
    AIni.GravarTexto(Proxy, QStringLiteral("Usuario"), FProxyUser);
    const QByteArray Senha = EmbaralharComChave(FProxyPass.toUtf8(), Chave);
    // An empty scrambled result is written as an empty value instead of an encoded one.
    AIni.GravarTexto(Proxy, QStringLiteral("Senha"),
                     Senha.isEmpty() ? QString() : QString::fromLatin1(CodificarBase64(Senha)));

    const QString Sessao = fpConfiguracoes.SessaoIni();
    // Without a session name, the environment, timeout, retry and SSL settings are not written;
    // LerIni skips them in the same way.
    if (Sessao.isEmpty())
        return;
    AIni.GravarInteiro(Sessao, QStringLiteral("Ambiente"), int(FAmbiente));
    AIni.GravarBooleano(Sessao, QStringLiteral("SalvarWS"), FSalvar);
    AIni.GravarInteiro(Sessao, QStringLiteral("Timeout"), FTimeOut);
    AIni.GravarBooleano(Sessao, QStringLiteral("TimeoutPorThread"), FTimeOutPorThread);
    AIni.GravarBooleano(Sessao, QStringLiteral("Visualizar"), FVisualizar);
    AIni.GravarBooleano(Sessao, QStringLiteral("AjustaAguardaConsultaRet"),
                        FAjustaAguardaConsultaRet);
    AIni.GravarInteiro(Sessao, QStringLiteral("AguardarConsultaRet"), int(FAguardarConsultaRet));
    AIni.GravarInteiro(Sessao, QStringLiteral("IntervaloTentativas"), int(FIntervaloTentativas));
    AIni.GravarInteiro(Sessao, QStringLiteral("Tentativas"), FTentativas);
    AIni.GravarInteiro(Sessao, QStringLiteral("SSLType"), int(FSSLType));
    AIni.GravarTexto(Sessao, QStringLiteral("QuebradeLinha"), FQuebradeLinha);
}

void TWebServicesConf::LerIni(const TIniFile& AIni)
{
    const QString DFe = QStringLiteral("DFe");
    // Each read passes the current value as its default, so a missing key leaves that setting as
    // it was.
    SetUF(AIni.LerTexto(DFe, QStringLiteral("UF"), FUF));
    FTimeZoneConf.SetModoDeteccao(TTimeZoneModoDeteccao(
        AIni.LerInteiro(DFe, QStringLiteral("TimeZone.Modo"), int(FTimeZoneConf.ModoDeteccao()))));
    FTimeZoneConf.SetTimeZoneStr(
        AIni.LerTexto(DFe, QStringLiteral("TimeZone.Str"), FTimeZoneConf.TimeZoneStr()));

    const QString Proxy = QStringLiteral("Proxy");
    // The host must be read before the key below is built, because a blank INI key falls back to
    // the host that GravarIni used when it wrote the password.
    SetProxyHost(AIni.LerTexto(Proxy, QStringLiteral("Servidor"), FProxyHost));
    SetProxyPort(AIni.LerTexto(Proxy, QStringLiteral("Porta"), FProxyPort));
    SetProxyUser(AIni.LerTexto(Proxy, QStringLiteral("Usuario"), FProxyUser));
    const QByteArray Chave = fpConfiguracoes.ChaveCryptINI().trimmed().isEmpty()
                                 ? FProxyHost.toUtf8()
                                 : fpConfiguracoes.ChaveCryptINI();
    // The password changes only when its key exists; its value is decoded from base64 and passed
    // through EmbaralharComChave with the same key that GravarIni used.
    if (AIni.ExisteChave(Proxy, QStringLiteral("Senha")))
        SetProxyPass(QString::fromUtf8(EmbaralharComChave(
            DecodificarBase64(AIni.LerTexto(Proxy, QStringLiteral("Senha")).toLatin1()), Chave)));

    const QString Sessao = fpConfiguracoes.SessaoIni();
    if (Sessao.isEmpty())
        return;
    // The stored integers are cast back to the enum and unsigned types that GravarIni wrote as
    // int.
    FAmbiente =
        TpcnTipoAmbiente(AIni.LerInteiro(Sessao, QStringLiteral("Ambiente"), int(FAmbiente)));
    FSalvar = AIni.LerBooleano(Sessao, QStringLiteral("SalvarWS"), FSalvar);
    SetTimeOut(AIni.LerInteiro(Sessao, QStringLiteral("Timeout"), FTimeOut));
    SetTimeOutPorThread(
        AIni.LerBooleano(Sessao, QStringLiteral("TimeoutPorThread"), FTimeOutPorThread));
    FVisualizar = AIni.LerBooleano(Sessao, QStringLiteral("Visualizar"), FVisualizar);
    FAjustaAguardaConsultaRet = AIni.LerBooleano(Sessao, QStringLiteral("AjustaAguardaConsultaRet"),
                                                 FAjustaAguardaConsultaRet);
    FAguardarConsultaRet = uint(
        AIni.LerInteiro(Sessao, QStringLiteral("AguardarConsultaRet"), int(FAguardarConsultaRet)));
    SetIntervaloTentativas(uint(
        AIni.LerInteiro(Sessao, QStringLiteral("IntervaloTentativas"), int(FIntervaloTentativas))));
    SetTentativas(AIni.LerInteiro(Sessao, QStringLiteral("Tentativas"), FTentativas));
    SetSSLType(TSSLType(AIni.LerInteiro(Sessao, QStringLiteral("SSLType"), int(FSSLType))));
    FQuebradeLinha = AIni.LerTexto(Sessao, QStringLiteral("QuebradeLinha"), FQuebradeLinha);
}
