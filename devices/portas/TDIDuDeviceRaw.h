// Transporte da fila de impressão (CUPS): cada envio é um trabalho cru.
#pragma once

#include "devices/portas/TDIDuDeviceClass.h"

#include <QStringList>

/// Porta "RAW:fila", "*" (a fila padrão) ou o nome de uma fila do CUPS. Cada envio é um
/// trabalho cru com o título `NomeDocumento`; criação, escrita ou fechamento que falham lançam
/// o nome da fila e a mensagem do CUPS. Toda conversa com o CUPS respeita o tempo limite.
class TDIDuDeviceRaw : public TDIDuDeviceClass
{
public:
    explicit TDIDuDeviceRaw(TDIDuDevice* AOwner);

    QString ClassName() const override { return QStringLiteral("TDIDuDeviceRaw"); }

    void Conectar(const QString& APorta, int ATimeOutMilissegundos) override;
    void EnviaString(const QByteArray& AString) override;

    /// "RAW:" + cada fila do CUPS.
    void AcharPortasRAW(QStringList& AStringList);
    /// A posição da fila na lista do CUPS, sem diferenciar caixa; -1 quando não existe.
    int GetLabelPrinterIndex(const QString& APrinterName);
    /// A fila da porta atual; lança "Impressora não encontrada [%s]" ou "Erro Nenhuma
    /// impressora Padrão foi detectada".
    int GetPrinterIndex();

    /// As filas do CUPS (vazia quando não há CUPS) e a posição da padrão (-1 sem padrão).
    static QStringList Impressoras(int* IndicePadrao = nullptr, int ATimeOut = 3000);

private:
    /// A posição da fila da porta atual entre Nomes (Padrao: a posição da fila padrão);
    /// lança as mensagens de GetPrinterIndex.
    int ResolverIndice(const QStringList& Nomes, int Padrao);

    int fsTimeOut = 3000;
};
