// Base dos componentes fiscais: configurações, TDFeSSL, gravação de XML e tabela de serviços.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/TDFeSSL.h"
#include "fiscal/foundation/TDIDuMail.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>

class QIODevice;
class TConfiguracoes;

class TIniFile;

/// Recebe uma linha de log; marcar Tratado suprime a exceção que viria a seguir.
using TDIDuGravarLog = std::function<void(const QString& ALogLine, bool& Tratado)>;
/// Substitui a troca HTTP de um serviço.
using TDIDuDFeOnTransmit = std::function<void(
    const QByteArray& Dados, const QString& URL, const QString& SoapAction, const QString& MimeType,
    QByteArray& Resposta, int& HTTPResultCode, int& InternalErrorCode)>;
/// Falha de envio: Retentar envia de novo; Tratado encerra sem resposta.
using TDIDuDFeOnTransmitError = std::function<void(
    int HttpError, int InternalError, const QString& URL, const QByteArray& DadosEnviados,
    const QString& SoapAction, bool& Retentar, bool& Tratado)>;
using TDIDuDFeOnTransmitted = std::function<void(const QByteArray& XML, int HTTPResultCode)>;

class TDIDuDFe;

/// A hora atual no fuso configurado no componente (WebServices.TimeZoneConf e UF).
QDateTime DataHoraAtualDFe(TDIDuDFe& ADFe);

/// Base de todo componente de documento fiscal (o da NF-e deriva dela). É dona das
/// configurações e do TDFeSSL, grava os XML, envia e-mail pelo componente ligado, registra o log
/// e lança as exceções do motor num só lugar, acha o schema de um serviço na pasta de schemas e
/// os endereços dos web services na tabela de serviços (recurso embutido ou arquivo INI).
class TDIDuDFe : public QObject
{
public:
    explicit TDIDuDFe(QObject* AOwner = nullptr);
    ~TDIDuDFe() override;

    TDFeSSL& SSL() { return *FSSL; }
    /// Criadas no primeiro acesso por CriarConfiguracoes, que a classe derivada sobrescreve; os
    /// valores de certificado, proxy, tempo e bibliotecas vão então ao SSL.
    TConfiguracoes& Configuracoes();

    TDIDuMail* MAIL() const { return FMAIL; }
    /// Liga o componente de e-mail (não é dono); ele se desliga sozinho quando destruído.
    void SetMAIL(TDIDuMail* AValue);
    QObject* Integrador() const { return FIntegrador; }
    void SetIntegrador(QObject* AValue);

    TDIDuDFeOnTransmit OnTransmit;
    TDIDuDFeOnTransmitError OnTransmitError;
    TDIDuDFeOnTransmitted OnTransmitted;
    std::function<void()> OnStatusChange;
    TDIDuGravarLog OnGerarLog;
    void SetOnAntesDeAssinar(TDFeSSLAntesDeAssinar Evento);

    /// Grava o XML (com a declaração UTF-8) na pasta do nome, em aPath ou em
    /// Arquivos.PathSalvar, criando a pasta. Falso só quando o log tratou a falha.
    bool Gravar(const QString& NomeArquivo, const QByteArray& ConteudoXML,
                const QString& aPath = {}, bool ConteudoEhUTF8 = true);
    /// Envia pelo componente ligado; sem ele, EDIDuDFeException.
    virtual void EnviarEmail(const QString& sPara, const QString& sAssunto,
                             const QStringList& sMensagem = {}, const QStringList& sCC = {},
                             const QStringList& Anexos = {}, QIODevice* StreamNFe = nullptr,
                             const QString& NomeArq = {}, const QStringList& sReplyTo = {},
                             const QStringList& sBCC = {});
    void FazerLog(const QString& Msg, bool& Tratado);
    /// Registra "ERRO: " + texto e lança EDIDuDFeException com o texto, a menos que o log o
    /// trate.
    void GerarException(const QString& Msg, const std::exception* E = nullptr);

    /// Acha URL, namespace (Servico) e ação SOAP de um serviço na tabela, seguindo "Usar";
    /// Versao entra com a versão pedida e sai com a encontrada.
    void LerServicoDeParams(const QString& ModeloDFe, const QString& UF,
                            TpcnTipoAmbiente TipoAmbiente, const QString& NomeServico,
                            double& Versao, QString& URL, QString& Servico, QString& SoapAction);
    void LerServicoDeParams(const QString& ModeloDFe, const QString& UF,
                            TpcnTipoAmbiente TipoAmbiente, const QString& NomeServico,
                            double& Versao, QString& URL);
    /// Procura a chave do serviço numa seção (versão exata, a maior não acima, ou sem versão).
    void LerServicoChaveDeParams(const QString& NomeSessao, const QString& NomeServico,
                                 double& Versao, QString& URL);
    void LerDeParams(const QString& NomeSessao, const QString& NomeServico, double& Versao,
                     QString& Servico);
    virtual double LerVersaoDeParams(const QString& ModeloDFe, const QString& UF,
                                     TpcnTipoAmbiente TipoAmbiente, const QString& NomeServico,
                                     double VersaoBase);
    virtual QString LerURLDeParams(const QString& ModeloDFe, const QString& UF,
                                   TpcnTipoAmbiente TipoAmbiente, const QString& NomeServico,
                                   double VersaoBase);
    /// Carrega a tabela de serviços (de WebServices.Params, lidos do arquivo ou do recurso).
    virtual void CarregarParams(bool SomenteSeNecessario = true);

    virtual QString NomeServicoToNomeSchema(const QString& NomeServico);
    virtual QString ExtrairVersaoSchema(const QString& NomeArquivo);
    virtual QString FormatarVersao(double Versao);
    virtual double StrToVersao(const QString& Texto);
    /// O arquivo do schema (pasta + nome) na pasta de schemas: a versão pedida ou a maior não
    /// acima dela (Versao sai com a achada, 0 quando nenhuma); vazio quando nenhum serve.
    virtual QString LerVersaoSchemaDaPasta(const QString& NomeSchema, double& Versao);
    virtual QString GetNomeModeloDFe() { return {}; }
    virtual QString GetNameSpaceURI() { return {}; }

protected:
    virtual std::unique_ptr<TConfiguracoes> CriarConfiguracoes();
    /// Um componente ligado (e-mail, integrador) foi destruído: o vínculo é desfeito.
    virtual void NotificarRemocao(QObject* AComponent);

private:
    QPointer<TDIDuMail> FMAIL;
    QPointer<QObject> FIntegrador;
    std::unique_ptr<TDFeSSL> FSSL;
    QStringList FListaDeSchemas;
    QString FPathSchemas;
    std::unique_ptr<TConfiguracoes> FPConfiguracoes;
    std::unique_ptr<TIniFile> FPIniParams;
    bool FPIniParamsCarregado = false;
    QString FPSeparadorVersaoSchema = QStringLiteral("_v");
};
