// Dados de um certificado digital e a lista deles.
#pragma once

#include "fiscal/foundation/TDFeSSL.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <vector>

/// Os dados de um certificado (série, titular, emissor, validade, tipo, DER). Definir o assunto
/// também tira dele a razão social e o CNPJ; definir o emissor tira a certificadora.
class TDadosCertificado
{
public:
    void Clear();

    QString ThumbPrint() const { return FThumbPrint; }
    void SetThumbPrint(const QString& Valor) { FThumbPrint = Valor; }
    QString Certificadora() const { return FCertificadora; }
    void SetCertificadora(const QString& Valor) { FCertificadora = Valor; }
    QString CNPJ() const { return FCNPJ; }
    void SetCNPJ(const QString& Valor) { FCNPJ = Valor; }
    QDateTime DataVenc() const { return FDataVenc; }
    void SetDataVenc(const QDateTime& Valor) { FDataVenc = Valor; }
    QString IssuerName() const { return FIssuerName; }
    void SetIssuerName(const QString& Valor);
    QString NumeroSerie() const { return FNumeroSerie; }
    void SetNumeroSerie(const QString& Valor) { FNumeroSerie = Valor; }
    QString RazaoSocial() const { return FRazaoSocial; }
    void SetRazaoSocial(const QString& Valor) { FRazaoSocial = Valor; }
    QString SubjectName() const { return FSubjectName; }
    void SetSubjectName(const QString& Valor);
    TSSLTipoCertificado Tipo() const { return FTipo; }
    void SetTipo(TSSLTipoCertificado Valor) { FTipo = Valor; }
    QString DERBase64() const { return FDERBase64; }
    void SetDERBase64(const QString& Valor) { FDERBase64 = Valor; }
    QDateTime DataInicioValidade() const { return FDataInicioValidade; }
    void SetDataInicioValidade(const QDateTime& Valor) { FDataInicioValidade = Valor; }

    /// CNPJ (ou CPF) de um assunto "CN=RAZAO:NNNNNNNNNNNNNN,...": os 14 caracteres depois do
    /// primeiro ":" após "CN=", só dígitos; vazio quando não formam CNPJ nem CPF válido.
    static QString CNPJDoAssunto(const QString& Assunto);
    /// O texto após "CN=" até o próximo ":" (ou "," quando não há, ou o fim).
    static QString RazaoSocialDoAssunto(const QString& Assunto);
    /// O texto após "CN=" do emissor até "RFB" (ou a próxima "," ou o fim), sem brancos.
    static QString CertificadoraDoEmissor(const QString& Emissor);

private:
    QString FThumbPrint;
    QString FCertificadora;
    QString FCNPJ;
    QDateTime FDataVenc;
    QString FIssuerName;
    QString FNumeroSerie;
    QString FRazaoSocial;
    QString FSubjectName;
    TSSLTipoCertificado FTipo = TSSLTipoCertificado::tpcDesconhecido;
    QString FDERBase64;
    QDateTime FDataInicioValidade;
};

/// Lista dona dos seus TDadosCertificado. Índice fora da faixa lança std::out_of_range.
class TListaCertificados
{
public:
    TDadosCertificado& New();
    void Add(std::unique_ptr<TDadosCertificado> Item);
    int Count() const { return int(FItens.size()); }
    TDadosCertificado& Items(int Indice) const;
    TDadosCertificado& operator[](int Indice) const { return Items(Indice); }
    void Clear() { FItens.clear(); }

private:
    std::vector<std::unique_ptr<TDadosCertificado>> FItens;
};
