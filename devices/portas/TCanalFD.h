// Base das portas bloqueantes sobre um descritor (serial e TCP): leituras com tempo limite.
#pragma once

#include <QByteArray>
#include <QString>

/// Descritor aberto sem bloqueio, com um buffer de recepção: o que chega depois de um
/// terminador fica guardado para a próxima leitura. As três leituras esperam no máximo o tempo
/// dado; quando ele passa sem dados, `LancarTempoEsgotado` decide o erro.
class TCanalFD
{
public:
    TCanalFD() = default;
    virtual ~TCanalFD() = default;
    TCanalFD(const TCanalFD&) = delete;
    TCanalFD& operator=(const TCanalFD&) = delete;

    int Handle() const { return FHandle; }
    int MaxBandwidth() const { return FMaxBandwidth; }
    void SetMaxBandwidth(int Valor) { FMaxBandwidth = Valor; }

    /// NumBytes > 0: LerContagem; senão, com Terminador, LerAte; senão LerPacote.
    QByteArray Ler(int ATimeOut, int NumBytes, const QByteArray& Terminador);
    /// Exatamente NumBytes. Quando o tempo passa sem nada, o erro de tempo esgotado; quando já
    /// havia chegado parte, devolve vazio e a parte fica guardada.
    QByteArray LerContagem(int NumBytes, int ATimeOut);
    /// Até o terminador, sem ele; o que vem depois fica guardado.
    QByteArray LerAte(const QByteArray& Terminador, int ATimeOut);
    /// O que estiver esperando, ou o primeiro dado que chegar dentro do tempo.
    QByteArray LerPacote(int ATimeOut);
    int BytesEsperando();
    /// Descarta o que foi recebido e ainda não lido.
    virtual void Purgar();

protected:
    /// Erro de tempo esgotado de leitura desta porta.
    [[noreturn]] virtual void LancarTempoEsgotado() = 0;
    /// Erro de sistema (errno) de uma operação desta porta.
    [[noreturn]] virtual void LancarErroSistema(int Erro, const QString& Operacao) = 0;
    /// Espera o descritor ficar pronto (POLLIN ou POLLOUT) até o prazo (relógio monotônico, ms);
    /// falso quando o prazo passou.
    bool Aguardar(short Eventos, qint64 Prazo);
    /// Passa para o buffer o que estiver esperando no descritor; falso no fim do fluxo.
    bool Drenar();
    /// Escreve o que o descritor aceitar até o prazo; devolve quantos bytes foram.
    int EscreverAte(const char* Dados, int Tamanho, qint64 Prazo);
    /// Respeita MaxBandwidth depois de enviar Tamanho bytes a partir de Inicio (ms monotônico).
    void LimitarBanda(qint64 Inicio, qint64 Enviados);
    void FecharHandle();
    /// Uma chamada de escrita ao descritor (o socket não deve gerar SIGPIPE).
    virtual long EscreverBruto(const char* Dados, unsigned long Tamanho);
    static qint64 Agora();

    int FHandle = -1;
    QByteArray FBuffer;
    bool FFimDoFluxo = false;

private:
    int FMaxBandwidth = 0;
};
