// Cliente TCP bloqueante sobre sockets POSIX, com tempos limite em toda operação.
#pragma once

#include "devices/portas/TCanalFD.h"

/// Socket cliente TCP: conexão com tempo limite, envio e leitura por contagem, até um
/// terminador ou por pacote. Falhas lançam EDIDuDeviceException com o número do erro do
/// sistema; a leitura que não recebe a tempo usa o código 10060.
class TSocketTCP : public TCanalFD
{
public:
    TSocketTCP() = default;
    ~TSocketTCP() override;

    static constexpr int ErroTempoEsgotado = 10060;

    void Conectar(const QString& AHost, const QString& APorta);
    void Fechar(bool IgnorarErros = false);
    bool Conectado() const { return FHandle >= 0; }
    QString Destino() const { return FDestino; }

    /// Tempo limite da conexão e de um envio sem progresso, em milissegundos.
    int TimeOutConexao() const { return FTimeOutConexao; }
    void SetTimeOutConexao(int Valor) { FTimeOutConexao = Valor; }

    /// Envia tudo; sem progresso por TimeOutConexao lança o erro de tempo esgotado.
    void Enviar(const QByteArray& Dados);

protected:
    [[noreturn]] void LancarTempoEsgotado() override;
    [[noreturn]] void LancarErroSistema(int Erro, const QString& Operacao) override;
    long EscreverBruto(const char* Dados, unsigned long Tamanho) override;

private:
    QString FDestino;
    int FTimeOutConexao = 3000;
};
