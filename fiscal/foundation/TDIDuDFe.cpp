/*
 * Implements the shared base of the fiscal components. It builds the configuration object lazily
 * and copies its certificate, proxy, timeout and library settings into the owned TDFeSSL. It also
 * writes XML files, sends e-mail through a linked TDIDuMail, and routes every error through the
 * log hook before throwing. Service URLs come from a services table that is loaded into an INI
 * object from WebServices.Params; each lookup picks a section named model_UF_H or model_UF_P,
 * follows its "Usar" redirects, and then lets the schema folder refine the version. The schema
 * file listing is cached per schemas folder in FListaDeSchemas.
 */
#include "fiscal/foundation/TDIDuDFe.h"

#include "fiscal/foundation/DIDuDFeUtil.h"
#include "fiscal/foundation/EDIDuDFeException.h"
#include "fiscal/foundation/TArquivosConf.h"
#include "fiscal/foundation/TCertificadosConf.h"
#include "fiscal/foundation/TConfiguracoes.h"
#include "fiscal/foundation/TGeralConf.h"
#include "fiscal/foundation/TWebServicesConf.h"
#include "platform/util/TIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// Wraps a name in double quotes for the error messages of the service lookup.
QString Aspas(const QString& Texto)
{
    return u'"' + Texto + u'"';
}

} // namespace

// Delegates to the overload that takes the time zone settings and the UF, both read from
// WebServices; the call creates the configuration if it does not exist yet.
QDateTime DataHoraAtualDFe(TDIDuDFe& ADFe)
{
    TWebServicesConf& WebServices = ADFe.Configuracoes().WebServices();
    return DataHoraAtualDFe(WebServices.TimeZoneConf(), WebServices.UF());
}

// The SSL object exists from construction, so SSL() works before Configuracoes() is first called;
// the INI holder starts empty and is filled by CarregarParams.
TDIDuDFe::TDIDuDFe(QObject* AOwner) : QObject(AOwner), FSSL(std::make_unique<TDFeSSL>())
{
    FPIniParams = std::make_unique<TIniFile>();
}

TDIDuDFe::~TDIDuDFe()
{
    // As configurações referenciam o SSL: vão antes dele.
    FPConfiguracoes.reset();
    FSSL.reset();
}

// Default factory for the base configuration; a derived component overrides it to return its own
// configuration type, and Configuracoes() uses whatever it returns.
std::unique_ptr<TConfiguracoes> TDIDuDFe::CriarConfiguracoes()
{
    return std::make_unique<TConfiguracoes>(this);
}

TConfiguracoes& TDIDuDFe::Configuracoes()
{
    // This block runs only once, when the configuration is created, so values changed on the
    // configuration afterwards are not copied to the SSL by it.
    if (!FPConfiguracoes) {
        FPConfiguracoes = CriarConfiguracoes();
        TCertificadosConf& Certificados = FPConfiguracoes->Certificados();
        TWebServicesConf& WebServices = FPConfiguracoes->WebServices();
        TGeralConf& Geral = FPConfiguracoes->Geral();
        FSSL->SetURLPFX(Certificados.URLPFX());
        FSSL->SetArquivoPFX(Certificados.ArquivoPFX());
        FSSL->SetDadosPFX(Certificados.DadosPFX());
        // GetNameSpaceURI is virtual and this code runs after construction, so a derived
        // component's namespace is the one that reaches the SSL.
        FSSL->SetNameSpaceURI(GetNameSpaceURI());
        FSSL->SetNumeroSerie(Certificados.NumeroSerie());
        FSSL->SetSenha(Certificados.Senha());
        FSSL->SetProxyHost(WebServices.ProxyHost());
        FSSL->SetProxyPort(WebServices.ProxyPort());
        FSSL->SetProxyUser(WebServices.ProxyUser());
        FSSL->SetProxyPass(WebServices.ProxyPass());
        FSSL->SetTimeOut(WebServices.TimeOut());
        FSSL->SetTimeOutPorThread(WebServices.TimeOutPorThread());
        FSSL->SetSSLCryptLib(Geral.SSLCryptLib());
        FSSL->SetSSLHttpLib(Geral.SSLHttpLib());
        FSSL->SetSSLXmlSignLib(Geral.SSLXmlSignLib());
    }
    return *FPConfiguracoes;
}

// Drops the destroyed-signal connection of the previous component before connecting the new one,
// so that destroying the old component later cannot clear the new link; passing null only unlinks.
void TDIDuDFe::SetMAIL(TDIDuMail* AValue)
{
    if (FMAIL == AValue)
        return;
    if (FMAIL)
        disconnect(FMAIL, &QObject::destroyed, this, nullptr);
    FMAIL = AValue;
    if (AValue)
        connect(AValue, &QObject::destroyed, this,
                [this](QObject* Objeto) { NotificarRemocao(Objeto); });
}

// Same linking rule as SetMAIL, but for any QObject.
void TDIDuDFe::SetIntegrador(QObject* AValue)
{
    if (FIntegrador == AValue)
        return;
    if (FIntegrador)
        disconnect(FIntegrador, &QObject::destroyed, this, nullptr);
    FIntegrador = AValue;
    if (AValue)
        connect(AValue, &QObject::destroyed, this,
                [this](QObject* Objeto) { NotificarRemocao(Objeto); });
}

// Runs from the destroyed signal of either linked object. QPointer may already read null by then,
// so a null pointer is reset as well, which has no effect beyond clearing it.
void TDIDuDFe::NotificarRemocao(QObject* AComponent)
{
    if (AComponent == static_cast<QObject*>(FMAIL.data()) || FMAIL.isNull())
        FMAIL = nullptr;
    if (AComponent == FIntegrador.data() || FIntegrador.isNull())
        FIntegrador = nullptr;
}

void TDIDuDFe::SetOnAntesDeAssinar(TDFeSSLAntesDeAssinar Evento)
{
    FSSL->SetAntesDeAssinar(std::move(Evento));
}

// Tratado starts false, so an empty message or a missing handler always leaves the caller to
// throw; only OnGerarLog can set it to true.
void TDIDuDFe::FazerLog(const QString& Msg, bool& Tratado)
{
    Tratado = false;
    if (!Msg.isEmpty() && OnGerarLog)
        OnGerarLog(Msg, Tratado);
}

// Joins Msg and the exception's what() with CRLF when both are present. For example, Msg "Erro ao
// salvar." and what() "X" give "Erro ao salvar.\r\nX"; with an empty Msg only "X" is used. The
// thrown exception always carries code 0.
void TDIDuDFe::GerarException(const QString& Msg, const std::exception* E)
{
    QString Texto = Msg;
    if (E) {
        const QString Detalhe = QString::fromUtf8(E->what());
        Texto = Msg.isEmpty() ? Detalhe : Msg + QStringLiteral("\r\n") + Detalhe;
    }
    bool Tratado = false;
    FazerLog(QStringLiteral("ERRO: ") + Texto, Tratado);
    if (!Tratado)
        throw EDIDuDFeException(Texto, 0);
}

// Returns true after a complete write. It returns false only when the log handler marked the error
// as handled; otherwise the error propagates as EDIDuDFeException.
bool TDIDuDFe::Gravar(const QString& NomeArquivo, const QByteArray& ConteudoXML,
                      const QString& aPath, bool ConteudoEhUTF8)
{
    try {
        const QFileInfo Info(NomeArquivo);
        if (Info.fileName().isEmpty())
            throw EDIDuDFeException(QStringLiteral("Nome de arquivo não informado"));
        // The folder in NomeArquivo is used only when the name contains a '/'; otherwise aPath is
        // used, and if that is empty, Arquivos.PathSalvar. For example, "nfe.xml" with aPath
        // "/tmp/x" writes "/tmp/x/nfe.xml", while "a/nfe.xml" writes under "a/" and ignores aPath.
        QString Pasta = NomeArquivo.contains(QLatin1Char('/')) ? Info.path() : QString();
        if (Pasta.isEmpty())
            Pasta = aPath;
        if (Pasta.isEmpty())
            Pasta = Configuracoes().Arquivos().PathSalvar();
        if (!Pasta.endsWith(QLatin1Char('/')))
            Pasta += QLatin1Char('/');

        QByteArray Conteudo = ConteudoXML;
        // Every occurrence of this marker is stripped before the XML declaration is normalised.
        Conteudo.replace("<-><->", QByteArray());
        // Sempre UTF-8 com uma só declaração: uma declaração de outra codificação sai.
        Q_UNUSED(ConteudoEhUTF8);
        Conteudo = XmlComDeclaracaoUTF8(Conteudo);

        // mkpath also succeeds when the folder already exists. Failures here and in the write
        // raise std::runtime_error, which the second handler passes to GerarException with the
        // "Erro ao salvar." prefix.
        if (!QDir().mkpath(Pasta))
            throw std::runtime_error(
                (QStringLiteral("Não foi possível criar a pasta ") + Pasta).toStdString());
        QFile Arquivo(Pasta + Info.fileName());
        // A short write counts as a failure, so a partly written file is reported rather than
        // returned as success.
        if (!Arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            Arquivo.write(Conteudo) != Conteudo.size())
            throw std::runtime_error(Arquivo.errorString().toStdString());
        Arquivo.close();
        return true;
    } catch (const EDIDuDFeException& E) {
        bool Tratado = false;
        FazerLog(QStringLiteral("ERRO: ") + E.Mensagem(), Tratado);
        if (!Tratado)
            throw;
        return false;
    } catch (const std::exception& E) {
        GerarException(QStringLiteral("Erro ao salvar."), &E);
        return false;
    }
}

// Clears the mail component before filling it, so recipients, body and attachments from an earlier
// send never carry over.
void TDIDuDFe::EnviarEmail(const QString& sPara, const QString& sAssunto,
                           const QStringList& sMensagem, const QStringList& sCC,
                           const QStringList& Anexos, QIODevice* StreamNFe, const QString& NomeArq,
                           const QStringList& sReplyTo, const QStringList& sBCC)
{
    if (!FMAIL)
        throw EDIDuDFeException(QStringLiteral("Componente DIDuMail não associado"));
    TDIDuMail& Mail = *FMAIL;
    Mail.Clear();
    Mail.AddAddress(sPara);
    Mail.SetSubject(sAssunto);
    if (!sMensagem.isEmpty()) {
        const QString Corpo = sMensagem.join(QStringLiteral("\r\n"));
        Mail.SetBody(Corpo);
        // The alternative body is the joined text with every <...> span removed; for example,
        // "<b>Oi</b>" becomes "Oi".
        Mail.SetAltBody(QString(Corpo).remove(QRegularExpression(QStringLiteral("<[^>]*>"))));
    }
    Mail.ClearAttachments();
    if (StreamNFe) {
        // Seekable streams are rewound so the whole content is attached even if it was read
        // before; a sequential stream gives only what is left in it.
        if (!StreamNFe->isSequential())
            StreamNFe->seek(0);
        Mail.AddAttachment(StreamNFe->readAll(), NomeArq);
    }
    for (const QString& Anexo : Anexos)
        Mail.AddAttachmentFile(Anexo);
    for (const QString& Endereco : sCC)
        Mail.AddCC(Endereco);
    for (const QString& Endereco : sBCC)
        Mail.AddBCC(Endereco);
    for (const QString& Endereco : sReplyTo)
        Mail.AddReplyTo(Endereco);
    Mail.Send();
}

// Tabela de serviços

void TDIDuDFe::CarregarParams(bool SomenteSeNecessario)
{
    // With SomenteSeNecessario the table loads once per component; passing false reloads it from
    // the current Params.
    if (SomenteSeNecessario && FPIniParamsCarregado)
        return;
    TWebServicesConf& WebServices = Configuracoes().WebServices();
    // Params counts as empty when all its lines, joined and trimmed, are empty; only then is
    // LerParams asked to fill it.
    if (WebServices.Params().join(QString()).trimmed().isEmpty())
        WebServices.LerParams();
    FPIniParams->CarregarTexto(WebServices.Params().join(QLatin1Char('\n')));
    FPIniParamsCarregado = true;
}

// Looks up the key in three steps and leaves URL empty and Versao unchanged when the section is
// missing. With service "Status" and Versao 4.0 it first tries "STATUS_4.00", keeping Versao.
// Failing that, it scans the keys that start with "STATUS_" and keeps the highest numeric suffix
// not above 4.0; for example, from _3.10 and _4.10 it picks 3.10 and sets Versao to 3.1. With no
// such key, Versao becomes 0 and the plain service name is read.
void TDIDuDFe::LerServicoChaveDeParams(const QString& NomeSessao, const QString& NomeServico,
                                       double& Versao, QString& URL)
{
    CarregarParams(true);
    URL.clear();
    if (!FPIniParams->ExisteSecao(NomeSessao))
        return;
    const QString Exata = NomeServico.toUpper() + u'_' + QString::number(Versao, 'f', 2);
    URL = FPIniParams->LerTexto(NomeSessao, Exata);
    if (!URL.isEmpty())
        return;

    const QString Prefixo = NomeServico.toUpper() + u'_';
    QString Escolhida;
    double Melhor = 0;
    for (const QString& Chave : FPIniParams->LerChaves(NomeSessao)) {
        const QString Maiuscula = Chave.toUpper();
        if (!Maiuscula.startsWith(Prefixo))
            continue;
        bool Ok = false;
        const double VersaoChave = Maiuscula.mid(Prefixo.size()).toDouble(&Ok);
        if (Ok && VersaoChave > 0 && VersaoChave <= Versao && VersaoChave > Melhor) {
            Melhor = VersaoChave;
            Escolhida = Chave;
        }
    }
    Versao = Melhor;
    URL = Versao > 0 ? FPIniParams->LerTexto(NomeSessao, Escolhida)
                     : FPIniParams->LerTexto(NomeSessao, NomeServico);
}

void TDIDuDFe::LerDeParams(const QString& NomeSessao, const QString& NomeServico, double& Versao,
                           QString& Servico)
{
    LerServicoChaveDeParams(NomeSessao, NomeServico, Versao, Servico);
}

// Sessions are named ModeloDFe_UF_H for homologation and ModeloDFe_UF_P otherwise. The values of a
// session's WSDL and SoapAction entries are themselves section names, in which the service key is
// looked up to give Servico and SoapAction.
void TDIDuDFe::LerServicoDeParams(const QString& ModeloDFe, const QString& UF,
                                  TpcnTipoAmbiente TipoAmbiente, const QString& NomeServico,
                                  double& Versao, QString& URL, QString& Servico,
                                  QString& SoapAction)
{
    if (ModeloDFe.isEmpty())
        throw EDIDuDFeException(QStringLiteral("ModeloDFe não pode ser vazio"));
    if (UF.isEmpty())
        throw EDIDuDFeException(QStringLiteral("UF não pode ser vazia"));
    CarregarParams(true);
    const QString Recurso = Configuracoes().WebServices().ResourceName();
    QString Sessao = ModeloDFe + u'_' + UF + u'_' +
                     (TipoAmbiente == TpcnTipoAmbiente::taHomologacao ? u'H' : u'P');

    // W carries the version found for the URL into the WSDL and SoapAction lookups, so all three
    // use the same version. It is reset to the requested Versao before each redirected session.
    double W = Versao;
    auto LerSessao = [&] {
        LerServicoChaveDeParams(Sessao, NomeServico, W, URL);
        LerServicoChaveDeParams(FPIniParams->LerTexto(Sessao, QStringLiteral("WSDL")), NomeServico,
                                W, Servico);
        LerServicoChaveDeParams(FPIniParams->LerTexto(Sessao, QStringLiteral("SoapAction")),
                                NomeServico, W, SoapAction);
    };
    LerSessao();
    QStringList Visitadas;
    // While no URL has been found, the session's "Usar" entry names the next session to try.
    // Visitadas stops a loop such as A to B to A with an error, and a missing section or an empty
    // Usar also ends in an error.
    while (URL.isEmpty()) {
        if (Visitadas.contains(Sessao, Qt::CaseInsensitive))
            throw EDIDuDFeException(QStringLiteral("Redirecionamento circular detectado: Sessão ") +
                                    Aspas(Sessao) + QStringLiteral(" no arquivo ") +
                                    Aspas(Recurso));
        Visitadas.append(Sessao);
        if (!FPIniParams->ExisteSecao(Sessao))
            throw EDIDuDFeException(QStringLiteral("Sessão ") + Aspas(Sessao) +
                                    QStringLiteral(", não encontrada no arquivo ") +
                                    Aspas(Recurso));
        const QString Usar = FPIniParams->LerTexto(Sessao, QStringLiteral("Usar"));
        if (Usar.isEmpty())
            throw EDIDuDFeException(QStringLiteral("URL para o serviço ") + Aspas(NomeServico) +
                                    QStringLiteral(" não encontrada na sessão ") + Aspas(Sessao) +
                                    QStringLiteral(" no arquivo ") + Aspas(Recurso));
        Sessao = Usar;
        W = Versao;
        LerSessao();
    }

    // A schema found in the folder replaces W. An exact file for the requested version sets W back
    // to the requested Versao. Versao is written back only when the final W is positive.
    const QString Schema = NomeServicoToNomeSchema(NomeServico);
    if (!Schema.isEmpty()) {
        double VersaoSchema = Versao;
        LerVersaoSchemaDaPasta(Schema, VersaoSchema);
        if (VersaoSchema > 0)
            W = VersaoSchema;
    }
    if (W > 0)
        Versao = W;
}

// Convenience overload that discards the namespace and the SOAP action.
void TDIDuDFe::LerServicoDeParams(const QString& ModeloDFe, const QString& UF,
                                  TpcnTipoAmbiente TipoAmbiente, const QString& NomeServico,
                                  double& Versao, QString& URL)
{
    QString Servico;
    QString SoapAction;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, Versao, URL, Servico, SoapAction);
}

// Returns the version actually found, or VersaoBase when the lookup yields no positive version;
// lookup errors still throw.
double TDIDuDFe::LerVersaoDeParams(const QString& ModeloDFe, const QString& UF,
                                   TpcnTipoAmbiente TipoAmbiente, const QString& NomeServico,
                                   double VersaoBase)
{
    double Versao = VersaoBase;
    QString URL;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, Versao, URL);
    return Versao;
}

QString TDIDuDFe::LerURLDeParams(const QString& ModeloDFe, const QString& UF,
                                 TpcnTipoAmbiente TipoAmbiente, const QString& NomeServico,
                                 double VersaoBase)
{
    double Versao = VersaoBase;
    QString URL;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, Versao, URL);
    return URL;
}

// Schemas

QString TDIDuDFe::NomeServicoToNomeSchema(const QString&)
{
    // The base class maps no service to a schema, so LerServicoDeParams skips the schema folder
    // unless a derived class overrides this.
    return {};
}

// Takes the text between the first separator and ".xsd", where only the ".xsd" match ignores case.
// For example, "cons_v4.00.xsd" gives "4.00", a name without ".xsd" gives the rest of the name,
// and a name without the separator gives an empty string.
QString TDIDuDFe::ExtrairVersaoSchema(const QString& NomeArquivo)
{
    const qsizetype Inicio = NomeArquivo.indexOf(FPSeparadorVersaoSchema);
    if (Inicio < 0)
        return {};
    const qsizetype Depois = Inicio + FPSeparadorVersaoSchema.size();
    const qsizetype Fim = NomeArquivo.indexOf(QLatin1String(".xsd"), Depois, Qt::CaseInsensitive);
    return Fim < 0 ? NomeArquivo.mid(Depois) : NomeArquivo.mid(Depois, Fim - Depois);
}

// Always uses two decimals, matching the table keys and file names: 4 gives "4.00", and zero or a
// negative value gives an empty string.
QString TDIDuDFe::FormatarVersao(double Versao)
{
    return Versao > 0 ? QString::number(Versao, 'f', 2) : QString();
}

// Accepts a comma as the decimal separator, so " 3,10" gives 3.1; text that cannot be parsed gives
// 0.
double TDIDuDFe::StrToVersao(const QString& Texto)
{
    bool Ok = false;
    const double Versao = QString(Texto).replace(u',', u'.').trimmed().toDouble(&Ok);
    return Ok ? Versao : 0;
}

QString TDIDuDFe::LerVersaoSchemaDaPasta(const QString& NomeSchema, double& Versao)
{
    if (NomeSchema.isEmpty())
        return {};
    const QString Pasta = Configuracoes().Arquivos().PathSchemas();
    // The cached listing belongs to the folder it was read from and is rebuilt only when
    // PathSchemas changes. Files added to the same folder afterwards are not seen.
    if (Pasta != FPathSchemas) {
        FListaDeSchemas.clear();
        FPathSchemas = Pasta;
    }
    if (FListaDeSchemas.isEmpty()) {
        FListaDeSchemas = QDir(Pasta).entryList({QStringLiteral("*.xsd"), QStringLiteral("*.XSD")},
                                                QDir::Files, QDir::Name);
        // A folder with no .xsd files always throws, even for a lookup that would otherwise return
        // an empty string.
        if (FListaDeSchemas.isEmpty())
            throw EDIDuDFeException(
                QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n") + Pasta);
    }
    // Os nomes pedidos e os dos arquivos oficiais diferem na caixa: compara-se sem ela.
    const QString Desejado = Versao != 0 ? NomeSchema + FPSeparadorVersaoSchema +
                                               FormatarVersao(Versao) + QStringLiteral(".xsd")
                                         : NomeSchema + QStringLiteral(".xsd");
    QString Achado;
    for (const QString& Arquivo : FListaDeSchemas)
        if (Arquivo.compare(Desejado, Qt::CaseInsensitive) == 0) {
            Achado = Arquivo;
            break;
        }
    // Without an exact match and with a positive Versao, the highest version not above the request
    // wins. For example, files _v3.10 and _v4.00 with a request of 3.5 give 3.10. Versao becomes 0
    // when no file qualifies.
    if (Achado.isEmpty() && Versao > 0) {
        const QString Prefixo = NomeSchema + FPSeparadorVersaoSchema;
        double Melhor = 0;
        for (const QString& Arquivo : FListaDeSchemas) {
            if (!Arquivo.startsWith(Prefixo, Qt::CaseInsensitive))
                continue;
            const double VersaoArquivo = StrToVersao(ExtrairVersaoSchema(Arquivo));
            if (VersaoArquivo > 0 && VersaoArquivo <= Versao && VersaoArquivo > Melhor) {
                Melhor = VersaoArquivo;
                Achado = Arquivo;
            }
        }
        Versao = Melhor;
    }
    if (Achado.isEmpty())
        return {};
    // The result keeps the file name's case as it is on disk.
    QString Caminho = Pasta;
    if (!Caminho.endsWith(QLatin1Char('/')))
        Caminho += QLatin1Char('/');
    return Caminho + Achado;
}
