// Configurações do certificado digital: origem (URL, arquivo, dados, série) e senha.
#pragma once

#include <QByteArray>
#include <QString>

class TConfiguracoes;
class TIniFile;

/// A origem do certificado da empresa e a senha (guardada embaralhada). Cada valor vai ao
/// TDFeSSL do dono, que limpa as outras origens.
class TCertificadosConf
{
public:
    explicit TCertificadosConf(TConfiguracoes& AConfiguracoes);
    virtual ~TCertificadosConf();
    TCertificadosConf(const TCertificadosConf&) = delete;
    TCertificadosConf& operator=(const TCertificadosConf&) = delete;

    QString Name() const { return QStringLiteral("CertificadosConf"); }
    virtual void Assign(TCertificadosConf& DeCertificadosConf);
    virtual void GravarIni(TIniFile& AIni);
    virtual void LerIni(const TIniFile& AIni);

    QString URLPFX() const { return FURLPFX; }
    void SetURLPFX(const QString& Valor);
    QString ArquivoPFX() const { return FArquivoPFX; }
    /// O mesmo caminho de novo também é repassado: um certificado renovado no mesmo arquivo é
    /// lido outra vez.
    void SetArquivoPFX(const QString& Valor);
    QByteArray DadosPFX() const { return FDadosPFX; }
    void SetDadosPFX(const QByteArray& Valor);
    QByteArray Senha() const;
    void SetSenha(const QByteArray& Valor);
    QString NumeroSerie() const { return FNumeroSerie; }
    /// Sem brancos, em maiúsculas.
    void SetNumeroSerie(const QString& Valor);
    /// Com ela ligada, o envio recusa um certificado vencido.
    bool VerificarValidade() const { return FVerificarValidade; }
    void SetVerificarValidade(bool Valor) { FVerificarValidade = Valor; }

protected:
    TConfiguracoes& fpConfiguracoes;

private:
    QString FURLPFX;
    QString FArquivoPFX;
    QByteArray FDadosPFX;
    QString FNumeroSerie;
    bool FVerificarValidade = true;
    QByteArray FSenha;
    QByteArray FK;
};
