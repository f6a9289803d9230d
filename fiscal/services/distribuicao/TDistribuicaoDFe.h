// Distribuição de DF-e de interesse (distDFeInt) no ambiente nacional.
#pragma once

#include "fiscal/services/webservices/TNFeWebService.h"

#include <QStringList>

#include <memory>

class TRetDistDFeInt;
class TdocZipCollectionItem;

/// Pede ao ambiente nacional os documentos de interesse da empresa (pelo último NSU, por um
/// NSU ou por uma chave), descompacta e salva cada um com nome próprio e lista os arquivos.
/// Verdadeiro com 137 (nada encontrado) ou 138 (documentos entregues).
class TDistribuicaoDFe : public TNFeWebService
{
public:
    explicit TDistribuicaoDFe(TDIDuNFe& AOwner);
    ~TDistribuicaoDFe() override;

    QString NomeClasse() const override { return QStringLiteral("TDistribuicaoDFe"); }
    void Clear() override;

    int cUFAutor() const { return FcUFAutor; }
    void SetcUFAutor(int Valor) { FcUFAutor = Valor; }
    QString CNPJCPF() const { return FCNPJCPF; }
    void SetCNPJCPF(const QString& Valor) { FCNPJCPF = Valor; }
    QString ultNSU() const { return FultNSU; }
    void SetultNSU(const QString& Valor) { FultNSU = Valor; }
    QString NSU() const { return FNSU; }
    void SetNSU(const QString& Valor) { FNSU = Valor; }
    QString chNFe() const { return FchNFe; }
    void SetchNFe(const QString& Valor) { FchNFe = Valor; }
    QString NomeArq() const { return FNomeArq; }
    /// Caminhos completos dos documentos nomeados na última resposta.
    const QStringList& ListaArqs() const { return FlistaArqs; }
    TRetDistDFeInt& retDistDFeInt() { return *FretDistDFeInt; }

    /// A pasta do documento devolvido (criada); vazia para as espécies de outros modelos.
    QString GerarPathDownload(const TdocZipCollectionItem& AItem);

protected:
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    bool TratarResposta() override;
    QString GerarMsgLog() override;
    QString GerarMsgErro(const std::exception& E) override;

private:
    /// Dá nome, lista e salva cada documento descompactado.
    void SalvarDocumentos();

    int FcUFAutor = 0;
    QString FCNPJCPF;
    QString FultNSU;
    QString FNSU;
    QString FchNFe;
    QString FNomeArq;
    QStringList FlistaArqs;
    std::unique_ptr<TRetDistDFeInt> FretDistDFeInt;
};
