// Base das chamadas aos web services da autoridade fiscal (SOAP 1.2 sobre HTTPS).
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <functional>

class TDIDuDFe;
class TConfiguracoes;
class TGeradorOpcoes;
class TDIDuXmlWriterOptions;

/// Uma chamada a um web service: o serviço concreto diz o endereço, o namespace, a ação e a
/// mensagem e lê a resposta; a base monta o envelope SOAP, salva envio e resposta, confere a
/// validade do certificado, envia pelo TDFeSSL (ou pelo OnTransmit do componente), repete
/// quando o tratador de falha pede e lança as falhas como EDIDuDFeException.
class TDFeWebService
{
public:
    explicit TDFeWebService(TDIDuDFe& AOwner);
    virtual ~TDFeWebService();
    TDFeWebService(const TDFeWebService&) = delete;
    TDFeWebService& operator=(const TDFeWebService&) = delete;

    virtual QString NomeClasse() const { return QStringLiteral("TDFeWebService"); }
    virtual void Clear();
    /// Executa a chamada; o resultado é o de TratarResposta (falso após falha tratada pelo log).
    virtual bool Executar();

    /// Opções do gerador de texto XML tiradas das configurações (formato dos alertas, acentos,
    /// espaços, identação, quebra de linha); também copia o fuso para o fuso do processo.
    void AjustarOpcoesGerador(TGeradorOpcoes& Opcoes);
    /// As mesmas opções para o escritor tipado, sem o fuso.
    void AjustarOpcoesWriter(TDIDuXmlWriterOptions& Opcoes);

    /// Onde as mensagens com exibição pedida (WebServices.Visualizar) aparecem ao usuário.
    static void DefinirExibicaoMensagem(std::function<void(const QString&)> Funcao);

    QString SoapVersion() const { return FPSoapVersion; }
    QString SoapEnvelopeAtributtes() const { return FPSoapEnvelopeAtributtes; }
    QString HeaderElement() const { return FPHeaderElement; }
    QString BodyElement() const { return FPBodyElement; }
    QByteArray CabMsg() const { return FPCabMsg; }
    QByteArray DadosMsg() const { return FPDadosMsg; }
    QByteArray EnvelopeSoap() const { return FPEnvelopeSoap; }
    QByteArray RetornoWS() const { return FPRetornoWS; }
    QByteArray RetWS() const { return FPRetWS; }
    QString Msg() const { return FPMsg; }
    QString URL() const { return FPURL; }
    QString VersaoServico() const { return FPVersaoServico; }
    QString ArqEnv() const { return FPArqEnv; }
    QString ArqResp() const { return FPArqResp; }
    QString Servico() const { return FPServico; }
    QString SoapAction() const { return FPSoapAction; }
    QString MimeType() const { return FPMimeType; }
    QString AuthorizationHeader() const { return FPAuthorizationHeader; }
    bool ValidateReturnCode() const { return FPValidateReturnCode; }

protected:
    virtual void FazerLog(const QString& Msg, bool Exibir);
    virtual void GerarException(const QString& Msg, const std::exception* E = nullptr);
    virtual void InicializarServico();
    virtual void DefinirServicoEAction();
    virtual void DefinirURL();
    virtual void DefinirDadosMsg();
    virtual void DefinirDadosIntegrador();
    virtual void DefinirEnvelopeSoap();
    virtual void SalvarEnvio();
    virtual void EnviarDados();
    virtual bool TratarResposta();
    virtual void SalvarResposta();
    virtual void FinalizarServico();
    /// Sem RetWS, lança "Erro ao obter resposta do webservice." com a resposta bruta.
    virtual void VerificarSemResposta();
    virtual QString ObterUrlWsdl();
    /// DadosMsg := o texto assinado; a falha vem com MsgErro à frente.
    virtual void AssinarXML(const QByteArray& ConteudoXML, const QString& docElement,
                            const QString& infElement, const QString& MsgErro,
                            const QString& SignatureNode = {},
                            const QString& SelectionNamespaces = {},
                            const QString& IdSignature = {});
    virtual QString GerarMsgLog();
    virtual QString GerarMsgErro(const std::exception& E);
    virtual QString GerarCabecalhoSoap();
    virtual QString GerarVersaoDadosSoap();
    virtual QString GerarUFSoap();
    /// Data e hora atuais "yyyymmddhhnnss", à frente dos arquivos salvos.
    virtual QString GerarPrefixoArquivo();

    QString FPSoapVersion;
    QString FPSoapEnvelopeAtributtes;
    QString FPHeaderElement;
    QString FPBodyElement;
    QByteArray FPCabMsg;
    QByteArray FPDadosMsg;
    QByteArray FPEnvelopeSoap;
    QByteArray FPRetornoWS;
    QByteArray FPRetWS;
    QString FPMsg;
    QString FPURL;
    QString FPVersaoServico;
    TConfiguracoes& FPConfiguracoes;
    TDIDuDFe& FPDFeOwner;
    QString FPArqEnv;
    QString FPArqResp;
    QString FPServico;
    QString FPSoapAction;
    QString FPMimeType;
    QString FPAuthorizationHeader;
    bool FPValidateReturnCode = true;

private:
    void NaoImplementado(const char* Operacao);
};
