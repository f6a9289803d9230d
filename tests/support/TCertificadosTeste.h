// Autoridade certificadora e certificados de teste, gerados com o OpenSSL durante o teste.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

/// O que pedir a TCertificadosTeste::Gerar: titular, validade, chave e quem assina.
struct TPedidoCertificado
{
    /// Nome comum do titular (no padrão ICP-Brasil, "RAZAO SOCIAL:CNPJ").
    QString NomeComum = QStringLiteral("EMPRESA TESTE LTDA:11222333000181");
    /// CNPJ no nome alternativo do titular (otherName 2.16.76.1.3.3); vazio: sem ele.
    QString CNPJAlternativo = QStringLiteral("11222333000181");
    /// Validade em dias a partir de agora (negativo: no passado).
    int DiasInicio = -1;
    int DiasFim = 365;
    /// Assinado por outra autoridade, que o servidor de teste não conhece.
    bool AutoridadeEstranha = false;
    /// Número de série (zero: um novo a cada pedido).
    quint64 NumeroSerie = 0;
};

/// Um certificado gerado, nas formas que os testes usam.
struct TCertificadoGerado
{
    QByteArray CertificadoDer;
    QByteArray CertificadoPem;
    /// Chave privada em PKCS#8 PEM, sem senha.
    QByteArray ChavePem;
    /// Número de série em hexadecimal maiúsculo.
    QString NumeroSerie;

    /// Arquivo PKCS#12 com a chave (ou sem ela) cifrado com algoritmos atuais ou, com Legado,
    /// com RC2/3DES como nos arquivos A1 mais antigos.
    QByteArray PFX(const QByteArray& Senha, bool ComChave = true, bool Legado = false) const;
};

/// A autoridade de teste (uma por processo), o certificado do servidor local (127.0.0.1 e
/// localhost) e os certificados de empresa pedidos pelos testes. Nada é gravado no repositório.
class TCertificadosTeste
{
public:
    static TCertificadosTeste& Instancia();
    ~TCertificadosTeste();

    QByteArray CAPem() const { return FCAPem; }
    /// Arquivo PEM com o certificado da autoridade de teste (vive até o fim do processo).
    QString ArquivoCA() const { return FArquivoCA; }
    const TCertificadoGerado& Servidor() const { return FServidor; }
    /// O certificado de empresa padrão (TPedidoCertificado()).
    const TCertificadoGerado& Empresa() const { return FEmpresa; }
    /// Um certificado novo de empresa, com a chave de empresa compartilhada.
    TCertificadoGerado Gerar(const TPedidoCertificado& Pedido);

private:
    friend struct TCertificadoGerado;
    TCertificadosTeste();
    struct TDados;
    std::unique_ptr<TDados> FDados;
    QByteArray FCAPem;
    QString FArquivoCA;
    TCertificadoGerado FServidor;
    TCertificadoGerado FEmpresa;
};
