// Transporte de porta paralela e de arquivo: cada envio abre, escreve e fecha o destino.
#pragma once

#include "devices/portas/TDIDuDeviceClass.h"

/// Porta paralela ("LPTn" é /dev/lp(n-1), "/dev/lp...", "/dev/usb/lp...") ou arquivo
/// ("FILE:nome", "....txt", um caminho). A ativação de um arquivo o recria vazio; os envios se
/// acumulam nele. A paralela é aberta sem bloqueio e a escrita respeita o tempo limite.
class TDIDuDeviceLPT : public TDIDuDeviceClass
{
public:
    explicit TDIDuDeviceLPT(TDIDuDevice* AOwner);
    ~TDIDuDeviceLPT() override;

    QString ClassName() const override { return QStringLiteral("TDIDuDeviceLPT"); }

    void Conectar(const QString& APorta, int ATimeOutMilissegundos) override;
    void Desconectar(bool IgnorarErros = false) override;
    void EnviaString(const QByteArray& AString) override;

    /// O arquivo ou dispositivo de uma porta: sem "FILE:", "LPTn" vira /dev/lp(n-1).
    static QString NomeArquivo(const QString& APorta);

private:
    void Abrir();
    void Fechar();
    void Escrever(const char* Dados, int Tamanho);

    int fsHandle = -1;
    QString fsNomeArq;
    int fsTimeOut = 3000;
};
