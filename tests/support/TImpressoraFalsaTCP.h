// Impressora falsa num socket TCP de loopback, que responde às consultas de um roteiro.
#pragma once

#include <QByteArray>
#include <QMap>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

/// Escuta em 127.0.0.1, numa porta escolhida pelo sistema, e guarda tudo o que recebe. Quando
/// os bytes recebidos trazem uma consulta do roteiro, responde com o texto dela (uma resposta
/// vazia é o silêncio); o resto é só guardado. Atende uma conexão por vez, numa linha própria,
/// até ser destruída.
class TImpressoraFalsaTCP
{
public:
    explicit TImpressoraFalsaTCP(const QMap<QByteArray, QByteArray>& Roteiro = {});
    ~TImpressoraFalsaTCP();
    TImpressoraFalsaTCP(const TImpressoraFalsaTCP&) = delete;
    TImpressoraFalsaTCP& operator=(const TImpressoraFalsaTCP&) = delete;

    int Porta() const { return FPorta; }
    /// "TCP:127.0.0.1:" e a porta, como o dispositivo a escreve.
    QString PortaDispositivo() const;
    QByteArray Recebido() const;
    /// Espera o trecho chegar, até o tempo dado em milissegundos; diz se chegou.
    bool AguardarRecebido(const QByteArray& Trecho, int TimeOutMilissegundos) const;

private:
    void Atender();
    void Responder(int Conexao, QByteArray& Pendente);

    QMap<QByteArray, QByteArray> FRoteiro;
    int FEscuta = -1;
    int FPorta = 0;
    std::atomic<bool> FParar{false};
    mutable std::mutex FTrava;
    mutable std::condition_variable FChegou;
    QByteArray FRecebido;
    std::thread FLinha;
};
