// A balança do ponto de venda: dispositivo, driver do modelo e o monitor por timer.
#pragma once

#include "devices/balanca/TDIDuBALClass.h"

#include <QObject>
#include <QTimer>

#include <memory>

class TDIDuDevice;

/// A balança do balcão. Dono de um `TDIDuDevice` ("COM1", tempo de 1 s) e do driver do
/// `Modelo`. `LePeso` devolve o peso em kg ou um código de estado (0, -1, -2, -9, -10) e nunca
/// lança por falha de leitura; só a abertura da porta lança. Com `MonitorarBalanca` e ativa, um
/// timer de `Intervalo` ms lê o que a balança mandar sozinha e avisa por `OnLePeso`.
class TDIDuBAL : public QObject
{
    Q_OBJECT

public:
    explicit TDIDuBAL(QObject* AOwner = nullptr);
    ~TDIDuBAL() override;

    TDIDuBALModelo Modelo() const { return fsModelo; }
    /// Ativa lança "Não é possível mudar o Modelo com DIDuBAL Ativo".
    void SetModelo(TDIDuBALModelo Valor);
    QString Porta() const;
    void SetPorta(const QString& Valor);
    int Intervalo() const { return fsIntervalo; }
    void SetIntervalo(int Valor);
    bool MonitorarBalanca() const { return fsMonitorarBalanca; }
    void SetMonitorarBalanca(bool Valor);
    QString ArqLOG() const { return fsBAL->ArqLOG(); }
    void SetArqLOG(const QString& Valor) { fsBAL->SetArqLOG(Valor); }
    TDIDuGravarLog OnGravarLog() const { return fsBAL->OnGravarLog(); }
    void SetOnGravarLog(const TDIDuGravarLog& Valor) { fsBAL->SetOnGravarLog(Valor); }
    int PosIni() const { return fsBAL->PosIni(); }
    void SetPosIni(int Valor) { fsBAL->SetPosIni(Valor); }
    int PosFim() const { return fsBAL->PosFim(); }
    void SetPosFim(int Valor) { fsBAL->SetPosFim(Valor); }
    TDIDuDevice& Device() { return *fsDevice; }
    TDIDuBALLePeso OnLePeso() const { return fsOnLePeso; }
    void SetOnLePeso(const TDIDuBALLePeso& Valor) { fsOnLePeso = Valor; }

    double UltimoPesoLido() const { return fsBAL->UltimoPesoLido(); }
    QByteArray UltimaResposta() const { return fsBAL->UltimaResposta(); }
    QString ModeloStr() const { return fsBAL->ModeloStr(); }
    TDIDuBALClass& BAL() { return *fsBAL; }
    bool Ativo() const { return fsAtivo; }
    void SetAtivo(bool Valor);

    /// Abre a porta (falhas do dispositivo chegam ao chamador) e arma o monitor.
    void Ativar();
    void Desativar();
    /// Um peso dentro do tempo; ativa só para a leitura quando inativa e devolve o estado
    /// (ativo e monitor) como estava, também quando algo lança.
    double LePeso(int MillisecTimeOut = 3000);
    void SolicitarPeso();
    virtual double InterpretarRepostaPeso(const QByteArray& aResposta);

protected:
    /// O monitor: lê o que a balança mandou sozinha, sem pedir.
    virtual void MonitorarTimer();

private:
    /// O driver do modelo; os modelos sem driver próprio ainda não estão disponíveis.
    std::unique_ptr<TDIDuBALClass> CriarDriver(TDIDuBALModelo AModelo);
    void AplicarIntervalo(int Valor);

    std::unique_ptr<TDIDuDevice> fsDevice;
    QTimer fsTimer;
    bool fsAtivo = false;
    TDIDuBALModelo fsModelo = TDIDuBALModelo::balNenhum;
    std::unique_ptr<TDIDuBALClass> fsBAL;
    TDIDuBALLePeso fsOnLePeso;
    bool fsMonitorarBalanca = false;
    int fsIntervalo = 200;
};
