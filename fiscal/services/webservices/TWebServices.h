// Fachada dos web services da NF-e que o componente possui.
#pragma once

#include <QString>

#include <memory>

class TDIDuNFe;
class TAdministrarCSCNFCe;
class TDistribuicaoDFe;
class TNFeConsulta;
class TNFeConsultaCadastro;
class TNFeEnvioWebService;
class TNFeEnvEvento;
class TNFeInutilizacao;
class TNFeRecepcao;
class TNFeRecibo;
class TNFeRetRecepcao;
class TNFeStatusServico;

/// Um objeto de cada serviço e as duas operações compostas: Envia (autorizar um lote e obter os
/// protocolos) e Inutiliza. As telas leem os resultados por aqui (Consulta().cStat(),
/// Retorno().Recibo(), Inutilizacao().ID(), ...). O componente deve criar a sua lista de notas
/// antes desta fachada.
class TWebServices
{
public:
    explicit TWebServices(TDIDuNFe& AOwner);
    ~TWebServices();
    TWebServices(const TWebServices&) = delete;
    TWebServices& operator=(const TWebServices&) = delete;

    TDIDuNFe& DIDuNFe() const { return FDIDuNFe; }
    TNFeStatusServico& StatusServico() { return *FStatusServico; }
    TNFeRecepcao& Enviar() { return *FEnviar; }
    TNFeRetRecepcao& Retorno() { return *FRetorno; }
    TNFeRecibo& Recibo() { return *FRecibo; }
    TNFeConsulta& Consulta() { return *FConsulta; }
    TNFeInutilizacao& Inutilizacao() { return *FInutilizacao; }
    TNFeConsultaCadastro& ConsultaCadastro() { return *FConsultaCadastro; }
    /// A distribuição de DF-e do ambiente nacional.
    TDistribuicaoDFe& DistribuicaoDFe() { return *FDistribuicaoDFe; }
    TAdministrarCSCNFCe& AdministrarCSCNFCe() { return *FAdministrarCSCNFCe; }
    TNFeEnvioWebService& EnvioWebService() { return *FEnvioWebService; }
    /// O envio do lote de eventos do componente (EventoNFe).
    TNFeEnvEvento& EnvEvento() { return *FEnvEvento; }

    /// Autoriza as notas carregadas no componente: verdadeiro ou a exceção do motor com a
    /// mensagem da autoridade. Com 103 e recibo (também no pedido síncrono) consulta o recibo.
    bool Envia(qint64 ALote, bool ASincrono = false, bool AZipado = false);
    bool Envia(const QString& ALote, bool ASincrono = false, bool AZipado = false);
    /// Inutiliza a faixa; falha por exceção (CNPJ/CPF inválido, justificativa, rejeição).
    void Inutiliza(const QString& ACNPJ, const QString& AJustificativa, int Ano, int Modelo,
                   int Serie, int NumeroInicial, int NumeroFinal);

private:
    TDIDuNFe& FDIDuNFe;
    std::unique_ptr<TNFeStatusServico> FStatusServico;
    std::unique_ptr<TNFeRecepcao> FEnviar;
    std::unique_ptr<TNFeRetRecepcao> FRetorno;
    std::unique_ptr<TNFeRecibo> FRecibo;
    std::unique_ptr<TNFeConsulta> FConsulta;
    std::unique_ptr<TNFeInutilizacao> FInutilizacao;
    std::unique_ptr<TNFeConsultaCadastro> FConsultaCadastro;
    std::unique_ptr<TDistribuicaoDFe> FDistribuicaoDFe;
    std::unique_ptr<TAdministrarCSCNFCe> FAdministrarCSCNFCe;
    std::unique_ptr<TNFeEnvioWebService> FEnvioWebService;
    std::unique_ptr<TNFeEnvEvento> FEnvEvento;
};
