/*
 * Implements the certificate record and the list that owns the records. Setting the subject also
 * fills the company name and the CNPJ by parsing the text after "CN=". Setting the issuer fills
 * the certifying authority the same way. The list stores each record on the heap through
 * unique_ptr and hands out references; an index out of range throws.
 */
#include "fiscal/foundation/TDadosCertificado.h"

#include "platform/util/TextoUtil.h"
#include "platform/util/Validadores.h"

#include <stdexcept>

// Assigning a default-constructed object resets every field at once, including Tipo back to
// tpcDesconhecido.
void TDadosCertificado::Clear()
{
    *this = TDadosCertificado();
}

void TDadosCertificado::SetSubjectName(const QString& Valor)
{
    // Setting the same subject again returns early, so values given before through SetRazaoSocial
    // or SetCNPJ are not overwritten.
    if (FSubjectName == Valor)
        return;
    FSubjectName = Valor;
    // A changed subject always overwrites both derived fields, even with empty strings when the
    // subject has no "CN=".
    FRazaoSocial = RazaoSocialDoAssunto(Valor);
    FCNPJ = CNPJDoAssunto(Valor);
}

void TDadosCertificado::SetIssuerName(const QString& Valor)
{
    if (FIssuerName == Valor)
        return;
    FIssuerName = Valor;
    FCertificadora = CertificadoraDoEmissor(Valor);
}

QString TDadosCertificado::CNPJDoAssunto(const QString& Assunto)
{
    const qsizetype InicioCN = Assunto.indexOf(QLatin1String("CN="));
    if (InicioCN < 0)
        return {};
    const qsizetype DoisPontos = Assunto.indexOf(QLatin1Char(':'), InicioCN);
    if (DoisPontos < 0)
        return {};
    // Takes at most 14 characters after the colon and keeps only digits. Example: "CN=EMPRESA
    // X:12345678000199,OU=A" gives "12345678000199". "CN=NOME:12345678901,OU=A" gives
    // "12345678901". The validators return an empty text when the number is valid, so either one
    // passing accepts it.
    const QString Documento = SomenteDigitos(Assunto.mid(DoisPontos + 1, 14));
    if (ValidarCNPJ(Documento).isEmpty() || ValidarCPF(Documento).isEmpty())
        return Documento;
    return {};
}

QString TDadosCertificado::RazaoSocialDoAssunto(const QString& Assunto)
{
    const qsizetype InicioCN = Assunto.indexOf(QLatin1String("CN="));
    if (InicioCN < 0)
        return {};
    const qsizetype Inicio = InicioCN + 3;
    // Example: "CN=EMPRESA X:12345678000199,OU=A" gives "EMPRESA X". Without a colon, the name
    // runs up to the first comma.
    qsizetype Fim = Assunto.indexOf(QLatin1Char(':'), Inicio);
    if (Fim < 0)
        Fim = Assunto.indexOf(QLatin1Char(','), Inicio);
    return Fim < 0 ? Assunto.mid(Inicio) : Assunto.mid(Inicio, Fim - Inicio);
}

QString TDadosCertificado::CertificadoraDoEmissor(const QString& Emissor)
{
    const qsizetype InicioCN = Emissor.indexOf(QLatin1String("CN="));
    if (InicioCN < 0)
        return {};
    const qsizetype Inicio = InicioCN + 3;
    // "RFB" is searched to the end of the text, not only inside the CN part. "CN=AC X, OU=RFB"
    // therefore gives "AC X, OU=" after trimming.
    qsizetype Fim = Emissor.indexOf(QLatin1String("RFB"), Inicio);
    if (Fim < 0)
        Fim = Emissor.indexOf(QLatin1Char(','), Inicio);
    return (Fim < 0 ? Emissor.mid(Inicio) : Emissor.mid(Inicio, Fim - Inicio)).trimmed();
}

TDadosCertificado& TListaCertificados::New()
{
    FItens.push_back(std::make_unique<TDadosCertificado>());
    // Each item lives on the heap, so a returned reference stays valid when the vector grows. It
    // stays valid until Clear runs or the list is destroyed.
    return *FItens.back();
}

void TListaCertificados::Add(std::unique_ptr<TDadosCertificado> Item)
{
    FItens.push_back(std::move(Item));
}

TDadosCertificado& TListaCertificados::Items(int Indice) const
{
    // Count converts the size to int, so the check covers both a negative index and one past the
    // end.
    if (Indice < 0 || Indice >= Count())
        throw std::out_of_range("Índice fora da faixa da lista de certificados");
    return *FItens[size_t(Indice)];
}
