// Configurações de um componente fiscal: geral, web services, certificados, arquivos e técnico.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class TDIDuDFe;
class TDFeSSL;
class TIniFile;
class TGeralConf;
class TWebServicesConf;
class TCertificadosConf;
class TArquivosConf;
class TRespTecConf;

/// As configurações de um componente fiscal, em cinco grupos. O dono, quando há, é um
/// TDIDuDFe: por ele os grupos repassam certificado, senha, proxy, tempo de espera e bibliotecas
/// ao TDFeSSL. Os grupos nascem no primeiro acesso, pelas fábricas virtuais (uma classe derivada
/// troca os grupos sobrescrevendo-as), na ordem Geral, WebServices, Certificados, Arquivos,
/// RespTec.
class TConfiguracoes
{
public:
    /// Lança EDIDuDFeException quando AOwner é dado e não é um TDIDuDFe.
    explicit TConfiguracoes(QObject* AOwner = nullptr);
    /// Como o construtor acima, com a seção INI do tipo de documento.
    TConfiguracoes(QObject* AOwner, const QString& aSessaoIni);
    virtual ~TConfiguracoes();
    TConfiguracoes(const TConfiguracoes&) = delete;
    TConfiguracoes& operator=(const TConfiguracoes&) = delete;

    QString Name() const { return QStringLiteral("Configuracoes"); }
    TDIDuDFe* Owner() const { return FOwner; }
    /// O TDFeSSL do dono; nulo sem dono.
    TDFeSSL* SSL() const;
    /// O nome do modelo do dono ("NFe", "NFCe"); vazio sem dono.
    QString NomeModeloDFe() const;

    TGeralConf& Geral();
    TWebServicesConf& WebServices();
    TCertificadosConf& Certificados();
    TArquivosConf& Arquivos();
    TRespTecConf& RespTec();

    QString SessaoIni() const { return FPSessaoIni; }
    /// Chave com que as senhas são embaralhadas no arquivo INI (vazia: sem embaralhar).
    QByteArray ChaveCryptINI() const { return FChaveCryptINI; }
    void SetChaveCryptINI(const QByteArray& Valor) { FChaveCryptINI = Valor; }

    virtual void Assign(TConfiguracoes& DeConfiguracoes);
    virtual void GravarIni(TIniFile& AIni);
    virtual void LerIni(const TIniFile& AIni);
    /// As linhas do arquivo viram WebServices.Params; arquivo ausente lança EDIDuDFeException.
    void LerParams(const QString& NomeArqParams);

protected:
    virtual std::unique_ptr<TGeralConf> CriarGeralConf();
    virtual std::unique_ptr<TWebServicesConf> CriarWebServicesConf();
    virtual std::unique_ptr<TCertificadosConf> CriarCertificadosConf();
    virtual std::unique_ptr<TArquivosConf> CriarArquivosConf();
    virtual std::unique_ptr<TRespTecConf> CriarRespTecConf();
    void SetSessaoIni(const QString& Valor) { FPSessaoIni = Valor; }

private:
    void CriarGrupos();

    TDIDuDFe* FOwner = nullptr;
    std::unique_ptr<TGeralConf> FPGeral;
    std::unique_ptr<TWebServicesConf> FPWebServices;
    std::unique_ptr<TCertificadosConf> FPCertificados;
    std::unique_ptr<TArquivosConf> FPArquivos;
    QString FPSessaoIni;
    QByteArray FChaveCryptINI;
    std::unique_ptr<TRespTecConf> FPRespTec;
};
