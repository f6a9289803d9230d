// Codificador de QR Code (libqrencode): a matriz de módulos de um texto.
#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

/// Nível de correção de erros do QR Code.
enum class TNivelCorrecaoQR { L, M, Q, H };

/// A matriz de um QR Code já com a zona de silêncio: `Lado` módulos por lado, um byte por
/// módulo (1 preto, 0 branco), linha a linha.
struct TMatrizQRCode
{
    int Lado = 0;
    QByteArray Modulos;
    bool Preto(int X, int Y) const { return Modulos.at(Y * Lado + X) != 0; }
};

/// Codifica exatamente os bytes UTF-8 do texto (sem marca de ordem de bytes), em modo de 8
/// bits, com Borda módulos brancos em volta. Texto vazio ou grande demais para um QR Code lança
/// std::runtime_error com o motivo.
TMatrizQRCode GerarQRCode(const QString& Texto, int Borda = 1,
                          TNivelCorrecaoQR Nivel = TNivelCorrecaoQR::M);
