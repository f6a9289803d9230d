// Servidor SMTP de teste em 127.0.0.1: texto puro, STARTTLS ou SMTPS, com autenticação.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <thread>

/// Uma mensagem entregue ao servidor de teste.
struct TMensagemSmtp
{
    QByteArray Remetente;
    QList<QByteArray> Destinatarios;
    /// A mensagem como chegou depois de DATA (sem o ponto final).
    QByteArray Dados;
    /// Usuário e senha da autenticação (vazios sem AUTH).
    QByteArray Usuario;
    QByteArray Senha;
    /// A conexão estava cifrada quando DATA chegou.
    bool Cifrada = false;
};

/// Servidor SMTP (thread própria) com o certificado do servidor local da autoridade de teste.
class TServidorSmtpTeste
{
public:
    enum class TModo
    {
        Texto,
        StartTls,
        Smtps
    };

    explicit TServidorSmtpTeste(TModo Modo = TModo::Texto);
    ~TServidorSmtpTeste();
    TServidorSmtpTeste(const TServidorSmtpTeste&) = delete;
    TServidorSmtpTeste& operator=(const TServidorSmtpTeste&) = delete;

    quint16 Porta() const { return FPorta; }
    /// Só aceita este usuário e senha (vazios: aceita qualquer um); os outros recebem 535.
    void ExigirLogin(const QByteArray& Usuario, const QByteArray& Senha);
    /// Resposta dada a RCPT TO deste endereço, em vez de 250.
    void RecusarDestinatario(const QByteArray& Endereco, const QByteArray& Resposta);
    /// Não responde nada depois da saudação (para o tempo de espera do cliente).
    void Travar();

    /// Espera a primeira mensagem até TempoMs; vazia quando não chegou.
    QList<TMensagemSmtp> Mensagens(int TempoMs = 0) const;

private:
    void Laco();
    void Atender(int Socket);

    struct TEstado;
    std::unique_ptr<TEstado> FEstado;
    quint16 FPorta = 0;
    std::thread FThread;
};
