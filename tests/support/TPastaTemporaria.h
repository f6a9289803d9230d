// Pasta temporária que faz as vezes do drive do Orvi durante um teste.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

/// Cria uma pasta temporária e aponta ORVI_DRIVE para ela enquanto existir.
/// O valor anterior da variável volta no destrutor.
class TPastaTemporaria
{
public:
    TPastaTemporaria();
    ~TPastaTemporaria();
    TPastaTemporaria(const TPastaTemporaria&) = delete;
    TPastaTemporaria& operator=(const TPastaTemporaria&) = delete;

    QString Caminho() const { return FPasta.path(); }
    /// Caminho de um arquivo ou pasta dentro da pasta temporária.
    QString Arquivo(const QString& Relativo) const { return FPasta.filePath(Relativo); }

private:
    QTemporaryDir FPasta;
    QByteArray FDriveAnterior;
    bool FTinhaDrive = false;
};
