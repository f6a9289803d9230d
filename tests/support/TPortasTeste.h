// Pontas de teste das portas dos dispositivos: par de pseudo-terminais, escuta TCP local e um
// agendador CUPS particular.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

#include <termios.h>

/// Um par de pseudo-terminais: o dispositivo abre o lado escravo pelo nome (/dev/pts/N) e o
/// teste faz o equipamento pelo lado mestre. O termios lido do mestre é o do escravo.
class TParPty
{
public:
    TParPty();
    ~TParPty();
    TParPty(const TParPty&) = delete;
    TParPty& operator=(const TParPty&) = delete;

    QString NomeEscravo() const { return FNome; }
    int Mestre() const { return FMestre; }
    /// O termios do lado escravo (como o dispositivo o configurou).
    termios Termios() const;
    /// O equipamento envia bytes ao dispositivo.
    void Escrever(const QByteArray& Dados);
    /// O que o dispositivo enviou: até NumBytes bytes ou até o tempo passar.
    QByteArray Ler(int NumBytes, int TimeOutMs);
    /// Fecha o lado escravo que o próprio teste mantinha aberto.
    void FecharEscravo();
    /// Fecha o lado mestre (o equipamento "some").
    void FecharMestre();

private:
    int FMestre = -1;
    int FEscravo = -1;
    QString FNome;
};

/// Uma balança falsa no lado mestre de um par de pseudo-terminais: a cada ENQ (byte 5)
/// responde o próximo quadro do roteiro; acabado o roteiro, fica calada. Roda numa thread do
/// teste enquanto o dispositivo espera a resposta.
class TBalancaFalsa
{
public:
    TBalancaFalsa(TParPty& APty, const QList<QByteArray>& Roteiro);
    ~TBalancaFalsa();
    TBalancaFalsa(const TBalancaFalsa&) = delete;
    TBalancaFalsa& operator=(const TBalancaFalsa&) = delete;

    /// Quantos pedidos (ENQ) chegaram.
    int Pedidos() const { return FPedidos; }

private:
    void Rodar();

    TParPty& FPty;
    QList<QByteArray> FRoteiro;
    std::atomic<bool> FParar{false};
    std::atomic<int> FPedidos{0};
    std::thread FThread;
};

/// Escuta TCP em 127.0.0.1 numa porta livre escolhida pelo sistema.
class TEscutaTCP
{
public:
    TEscutaTCP();
    ~TEscutaTCP();
    TEscutaTCP(const TEscutaTCP&) = delete;
    TEscutaTCP& operator=(const TEscutaTCP&) = delete;

    int Porta() const { return FPorta; }
    /// Aceita uma conexão; falso se nenhuma chegar no tempo.
    bool Aceitar(int TimeOutMs);
    void Escrever(const QByteArray& Dados);
    /// Até NumBytes bytes da conexão aceita, ou o que chegar até o tempo passar.
    QByteArray Ler(int NumBytes, int TimeOutMs);
    /// Tudo o que chegar até o outro lado fechar (ou o tempo passar), aceitando antes se
    /// preciso.
    QByteArray LerAteFechar(int TimeOutMs);
    void FecharConexao();

    /// Uma porta de 127.0.0.1 onde ninguém escuta (a conexão é recusada).
    static int PortaFechada();

private:
    int FEscuta = -1;
    int FConexao = -1;
    int FPorta = 0;
};

/// Um agendador CUPS só do teste (cupsd -f com configuração própria numa pasta temporária,
/// ouvindo num soquete local). Sem cupsd instalado ou sem conseguir subir, `Disponivel` é
/// falso e `Motivo` diz por quê.
class TCupsTeste
{
public:
    TCupsTeste();
    ~TCupsTeste();
    TCupsTeste(const TCupsTeste&) = delete;
    TCupsTeste& operator=(const TCupsTeste&) = delete;

    bool Disponivel() const { return FDisponivel; }
    QString Motivo() const { return FMotivo; }
    /// O soquete do agendador, para CUPS_SERVER ou cupsSetServer.
    QString Servidor() const;
    /// Roda uma ferramenta do CUPS (lpadmin, cupsdisable, cupsreject...) contra este agendador;
    /// devolve a saída de erro quando falha, vazio quando dá certo.
    QString Executar(const QString& Programa, const QStringList& Argumentos);
    /// Cria uma fila crua cujo dispositivo é Uri (socket://127.0.0.1:porta).
    QString AdicionarFila(const QString& Nome, const QString& Uri);

private:
    QTemporaryDir FPasta;
    QProcess FCupsd;
    bool FDisponivel = false;
    QString FMotivo;
};
