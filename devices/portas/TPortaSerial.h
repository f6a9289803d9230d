// Porta serial bloqueante sobre termios, com tempos limite em toda operação.
#pragma once

#include "devices/portas/TCanalFD.h"
#include "devices/portas/TiposDevice.h"

/// A porta serial do sistema (um dispositivo tty): abre para uso exclusivo, configura pelo
/// termios e lê por contagem, até um terminador ou por pacote, sempre com tempo limite.
/// Falhas lançam EDIDuDeviceException com o código do erro (2 não encontrada, 5 em uso ou sem
/// acesso, 13 dados inválidos, 9997 tempo de leitura esgotado).
class TPortaSerial : public TCanalFD
{
public:
    TPortaSerial() = default;
    ~TPortaSerial() override;

    static constexpr int ErroNaoEncontrada = 2;
    static constexpr int ErroAcessoNegado = 5;
    static constexpr int ErroDadosInvalidos = 13;
    static constexpr int ErroTempoEsgotado = 9997;

    /// O caminho do dispositivo: "COMn" e "\\.\COMn" viram /dev/ttyS(n-1); o resto fica.
    static QString CaminhoDispositivo(const QString& APorta);

    void Abrir(const QString& APorta);
    /// Sem exceções quando IgnorarErros.
    void Fechar(bool IgnorarErros = false);
    bool Aberta() const { return FHandle >= 0; }
    QString Nome() const { return FNome; }

    /// Aplica os parâmetros; paridade 'N', 'O', 'E', 'M' ou 'S'; AStop 0 um, 1 um e meio (vai
    /// como dois), 2 dois.
    void Configurar(int ABaud, int AData, char AParidade, int AStop, bool SoftFlow, bool HardFlow);
    void SetRTS(bool Valor);
    void SetDTR(bool Valor);
    /// Verdadeiro quando o dispositivo informa as linhas de modem; Valor recebe o estado.
    bool LerCTS(bool& Valor);
    bool LerDSR(bool& Valor);

    /// Tempo sem progresso que encerra uma escrita, em milissegundos.
    int TimeOutEnvio() const { return FTimeOutEnvio; }
    void SetTimeOutEnvio(int Valor) { FTimeOutEnvio = Valor; }
    TPortaSerialStatus OnStatus() const { return FOnStatus; }
    void SetOnStatus(const TPortaSerialStatus& Valor) { FOnStatus = Valor; }

    /// Uma escrita: o que a porta aceitar em até um décimo do tempo de envio. Devolve quantos
    /// bytes foram (0 quando a porta não aceitou nada).
    int Escrever(const QByteArray& Dados);
    /// Descarta as filas de entrada e de saída.
    void Purgar() override;

protected:
    [[noreturn]] void LancarTempoEsgotado() override;
    [[noreturn]] void LancarErroSistema(int Erro, const QString& Operacao) override;

private:
    bool LerLinha(int Linha, bool& Valor);
    void MudarLinha(int Linha, bool Valor);
    void Avisar(TPortaSerialEvento Evento, const QString& Valor);

    QString FNome;
    int FTimeOutEnvio = 3000;
    TPortaSerialStatus FOnStatus;
};
