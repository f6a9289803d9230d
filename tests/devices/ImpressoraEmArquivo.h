// Impressora de cupom dos testes numa porta de arquivo, com cada envio guardado à parte.
#pragma once

#include "devices/impressora/TDIDuPosPrinter.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>

/// Impressora Epson (850, sem espaçamento) gravando num arquivo temporário.
struct TImpressoraEmArquivo
{
    TImpressoraEmArquivo()
    {
        Impressora.SetModelo(TDIDuPosPrinterModelo::ppEscPosEpson);
        Impressora.SetPorta(Pasta.filePath("cupom.prn"));
        Impressora.OnEnviarStringDevice = [this](const QByteArray& Bytes, bool&) {
            Envios << Bytes;
        };
    }
    /// Tudo o que chegou ao arquivo desde a última abertura da porta.
    QByteArray Arquivo() const
    {
        QFile F(Pasta.filePath("cupom.prn"));
        return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
    }
    QString Caminho(const QString& Nome) const { return Pasta.filePath(Nome); }

    QTemporaryDir Pasta;
    TDIDuPosPrinter Impressora;
    QList<QByteArray> Envios;
};
