// Configurações dos web services: UF, ambiente, proxy, tempos, tentativas e tabela de serviços.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/TDFeSSL.h"
#include "platform/util/TTimeZoneConf.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TConfiguracoes;
class TIniFile;

/// UF e ambiente do emitente, proxy, tempo de espera, TLS, tentativas de consulta do recibo e
/// a tabela de serviços (Params, texto INI). Proxy, TLS e tempo de espera vão ao TDFeSSL do dono.
class TWebServicesConf
{
public:
    explicit TWebServicesConf(TConfiguracoes& AConfiguracoes);
    virtual ~TWebServicesConf();
    TWebServicesConf(const TWebServicesConf&) = delete;
    TWebServicesConf& operator=(const TWebServicesConf&) = delete;

    QString Name() const { return QStringLiteral("WebServicesConf"); }
    virtual void Assign(TWebServicesConf& DeWebServicesConf);
    virtual void GravarIni(TIniFile& AIni);
    virtual void LerIni(const TIniFile& AIni);
    /// O arquivo Arquivos.IniServicos, quando existe; senão vazio.
    virtual QByteArray LerParamsDeArquivo();
    /// O recurso ResourceName do programa (tabela de serviços embutida).
    virtual QByteArray LerParamsDeRecurso();
    /// Preenche Params com o arquivo ou, sem ele, com o recurso.
    virtual void LerParams();

    QString UF() const { return FUF; }
    /// Uma das 27 siglas (com distinção de maiúsculas); outro texto é ignorado.
    void SetUF(const QString& Valor);
    int UFCodigo() const { return FUFCodigo; }
    TpcnTipoAmbiente Ambiente() const { return FAmbiente; }
    void SetAmbiente(TpcnTipoAmbiente Valor) { FAmbiente = Valor; }
    /// 1 produção, 2 homologação.
    int AmbienteCodigo() const;
    bool Visualizar() const { return FVisualizar; }
    void SetVisualizar(bool Valor) { FVisualizar = Valor; }
    QString ProxyHost() const { return FProxyHost; }
    void SetProxyHost(const QString& Valor);
    QString ProxyPort() const { return FProxyPort; }
    void SetProxyPort(const QString& Valor);
    QString ProxyUser() const { return FProxyUser; }
    void SetProxyUser(const QString& Valor);
    QString ProxyPass() const { return FProxyPass; }
    void SetProxyPass(const QString& Valor);
    /// Milissegundos antes da primeira consulta do recibo.
    uint AguardarConsultaRet() const { return FAguardarConsultaRet; }
    void SetAguardarConsultaRet(uint Valor) { FAguardarConsultaRet = Valor; }
    int Tentativas() const { return FTentativas; }
    /// Zero ou menos vira 5.
    void SetTentativas(int Valor) { FTentativas = Valor <= 0 ? 5 : Valor; }
    /// Milissegundos entre as consultas do recibo (no mínimo 1000).
    uint IntervaloTentativas() const { return FIntervaloTentativas; }
    void SetIntervaloTentativas(uint Valor) { FIntervaloTentativas = qMax(Valor, 1000u); }
    bool AjustaAguardaConsultaRet() const { return FAjustaAguardaConsultaRet; }
    void SetAjustaAguardaConsultaRet(bool Valor) { FAjustaAguardaConsultaRet = Valor; }
    /// Salvar os envelopes SOAP enviados e recebidos.
    bool Salvar() const { return FSalvar; }
    void SetSalvar(bool Valor) { FSalvar = Valor; }
    QStringList& Params() { return FParams; }
    void SetParams(const QStringList& Valor) { FParams = Valor; }
    /// Milissegundos.
    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int Valor);
    bool TimeOutPorThread() const { return FTimeOutPorThread; }
    void SetTimeOutPorThread(bool Valor);
    QString QuebradeLinha() const { return FQuebradeLinha; }
    void SetQuebradeLinha(const QString& Valor) { FQuebradeLinha = Valor; }
    TTimeZoneConf& TimeZoneConf() { return FTimeZoneConf; }
    TSSLType SSLType() const { return FSSLType; }
    void SetSSLType(TSSLType Valor);
    QString ResourceName() const { return FResourceName; }
    void SetResourceName(const QString& Valor) { FResourceName = Valor; }
    /// Arquivo PEM de autoridades em que os servidores também podem confiar.
    QString ArquivoCA() const { return FArquivoCA; }
    void SetArquivoCA(const QString& Valor);

protected:
    TConfiguracoes& fpConfiguracoes;

private:
    QString FUF = QStringLiteral("SP");
    int FUFCodigo = 35;
    TpcnTipoAmbiente FAmbiente = TpcnTipoAmbiente::taHomologacao;
    bool FVisualizar = false;
    QString FProxyHost;
    QString FProxyPort;
    QString FProxyUser;
    QString FProxyPass;
    uint FAguardarConsultaRet = 0;
    int FTentativas = 5;
    uint FIntervaloTentativas = 1000;
    bool FAjustaAguardaConsultaRet = false;
    bool FSalvar = false;
    QStringList FParams;
    int FTimeOut = 5000;
    bool FTimeOutPorThread = false;
    QString FQuebradeLinha = QStringLiteral("|");
    TTimeZoneConf FTimeZoneConf;
    TSSLType FSSLType = TSSLType::LT_TLSv1_2;
    QString FResourceName = QStringLiteral("DIDuServicos");
    QString FArquivoCA;
};
