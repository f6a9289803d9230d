// Componente de e-mail (SMTP) ligado ao componente fiscal: mensagem, anexos e envio.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

/// As etapas de um envio, na ordem em que acontecem; emErro encerra um envio que falhou.
enum class TEtapaEmail : quint8
{
    emInicio,
    emCabecalho,
    emPartesMime,
    emLogin,
    emInicioEnvio,
    emDestinatarios,
    emCopias,
    emCopiasOcultas,
    emResponderPara,
    emDados,
    emLogout,
    emConcluido,
    emErro
};

/// Componente de e-mail ligado a um TDIDuDFe (propriedade MAIL): o componente fiscal (e as telas
/// de e-mail) montam a mensagem por estas chamadas e Send a entrega pelo SMTP do servidor
/// configurado (libcurl), com STARTTLS (SetTLS) ou SMTPS (SetSSL, ou a porta 465 com os dois),
/// autenticação quando há usuário, anexos como partes MIME e tempo de espera.
class TDIDuMail : public QObject
{
public:
    using QObject::QObject;

    virtual void Clear();
    virtual void AddAddress(const QString& Endereco);
    virtual void SetSubject(const QString& Assunto);
    virtual void SetBody(const QString& Corpo);
    /// Corpo alternativo em texto puro.
    virtual void SetAltBody(const QString& Corpo);
    virtual void ClearAttachments();
    virtual void AddAttachment(const QByteArray& Dados, const QString& NomeArquivo);
    /// O arquivo é lido no envio; um arquivo que não abre faz o envio falhar.
    virtual void AddAttachmentFile(const QString& Arquivo);
    virtual void AddCC(const QString& Endereco);
    virtual void AddBCC(const QString& Endereco);
    virtual void AddReplyTo(const QString& Endereco);
    /// Envia; uma falha lança EDIDuException com a mensagem do servidor (ou da conexão).
    virtual void Send();

    QString Host;
    QString Port = QStringLiteral("25");
    QString Username;
    QString Password;
    QString From;
    QString FromName;
    /// TLS desde a conexão (SMTPS).
    bool SetSSL = false;
    /// STARTTLS obrigatório depois da saudação.
    bool SetTLS = false;
    /// Pede confirmação de leitura ao remetente (Disposition-Notification-To).
    bool ReadingConfirmation = false;
    /// Tentativas de conexão quando o servidor não atende.
    int Attempts = 3;
    /// Milissegundos de espera da conexão e do envio inteiro.
    int TimeOut = 60000;
    /// Arquivo PEM de autoridades confiadas além das do sistema.
    QString ArquivoCA;
    /// Chamado a cada etapa do envio.
    std::function<void(TEtapaEmail)> OnMailProcess;

    QString Subject() const { return FAssunto; }

private:
    struct TAnexo
    {
        QByteArray Dados;
        QString NomeArquivo;
        /// Anexo a ler do disco no envio (Dados vazio).
        QString Arquivo;
    };
    void Etapa(TEtapaEmail AEtapa);
    QByteArray MontarMensagem() const;

    QStringList FPara;
    QStringList FCC;
    QStringList FBCC;
    QStringList FResponderPara;
    QString FAssunto;
    QString FCorpo;
    QString FCorpoAlternativo;
    QList<TAnexo> FAnexos;
};
