// Administração do código de segurança do contribuinte da NFC-e (admCscNFCe).
#pragma once

#include "fiscal/services/webservices/TNFeWebService.h"

#include <memory>

class TRetAdmCSCNFCe;

/// Consulta, gera ou revoga o CSC da empresa; verdadeiro com 150 a 153. Sempre manda o
/// cabeçalho SOAP (cUF e versaoDados).
class TAdministrarCSCNFCe : public TNFeWebService
{
public:
    explicit TAdministrarCSCNFCe(TDIDuNFe& AOwner);
    ~TAdministrarCSCNFCe() override;

    QString NomeClasse() const override { return QStringLiteral("TAdministrarCSCNFCe"); }
    void Clear() override;

    QString RaizCNPJ() const { return FRaizCNPJ; }
    void SetRaizCNPJ(const QString& Valor) { FRaizCNPJ = Valor; }
    TpcnIndOperacao indOP() const { return FindOp; }
    void SetindOP(TpcnIndOperacao Valor) { FindOp = Valor; }
    int idCsc() const { return FIdCSC; }
    void SetidCsc(int Valor) { FIdCSC = Valor; }
    QString codigoCsc() const { return FCodigoCSC; }
    void SetcodigoCsc(const QString& Valor) { FCodigoCSC = Valor; }
    TRetAdmCSCNFCe& retAdmCSCNFCe() { return *FretAdmCSCNFCe; }

protected:
    void InicializarServico() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarMsgErro(const std::exception& E) override;

private:
    QString FRaizCNPJ;
    TpcnIndOperacao FindOp = TpcnIndOperacao::ioConsultaCSC;
    int FIdCSC = 0;
    QString FCodigoCSC;
    std::unique_ptr<TRetAdmCSCNFCe> FretAdmCSCNFCe;
};
