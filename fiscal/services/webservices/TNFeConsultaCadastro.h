// Consulta do cadastro de contribuintes de uma UF (ConsCad).
#pragma once

#include "fiscal/services/webservices/TNFeWebService.h"

#include <QDateTime>

#include <memory>

class TRetConsCad;

/// Consulta um contribuinte por IE, CNPJ ou CPF (só um vai no pedido); verdadeiro com 111 ou
/// 112, e os cadastros em RetConsCad.
class TNFeConsultaCadastro : public TNFeWebService
{
public:
    explicit TNFeConsultaCadastro(TDIDuNFe& AOwner);
    ~TNFeConsultaCadastro() override;

    QString NomeClasse() const override { return QStringLiteral("TNFeConsultaCadastro"); }
    void Clear() override;

    QString versao() const { return Fversao; }
    QString verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    QString xMotivo() const { return FxMotivo; }
    QString UF() const { return FUF; }
    // May stay empty; DefinirURL then fills it from the configuration.
    void SetUF(const QString& Valor) { FUF = Valor; }
    QString IE() const { return FIE; }
    // A non-empty value clears CNPJ and CPF, and the CNPJ and CPF setters do the same for the
    // other two.
    void SetIE(const QString& Valor);
    QString CNPJ() const { return FCNPJ; }
    void SetCNPJ(const QString& Valor);
    QString CPF() const { return FCPF; }
    void SetCPF(const QString& Valor);
    int cUF() const { return FcUF; }
    QDateTime DhCons() const { return FdhCons; }
    // Dereferences the reader created in Clear; it holds data only after TratarResposta.
    TRetConsCad& RetConsCad() { return *FRetConsCad; }

protected:
    void InicializarServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    QString GerarUFSoap() override;
    bool TratarResposta() override;
    void FinalizarServico() override;
    QString GerarMsgLog() override;

private:
    bool CorpoProprioMT() const;

    // Holds the body element from before InicializarServico so FinalizarServico can put it back.
    QString FOldBodyElement;
    QString Fversao;
    QString FverAplic;
    int FcStat = 0;
    QString FxMotivo;
    QString FUF;
    QString FIE;
    QString FCNPJ;
    QString FCPF;
    // Configured state code after Clear, and the reply's cUF after a response.
    int FcUF = 0;
    QDateTime FdhCons;
    std::unique_ptr<TRetConsCad> FRetConsCad;
};
