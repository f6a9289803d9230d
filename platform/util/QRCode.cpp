// Codificador de QR Code sobre a libqrencode.
#include "platform/util/QRCode.h"

#include <qrencode.h>

#include <cerrno>
#include <memory>

TMatrizQRCode GerarQRCode(const QString& Texto, int Borda, TNivelCorrecaoQR Nivel)
{
    // toUtf8 nunca põe a marca de ordem de bytes; uma que venha no próprio texto é tirada.
    QByteArray Bytes = Texto.toUtf8();
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        Bytes.remove(0, 3);
    if (Bytes.isEmpty())
        throw std::runtime_error("Texto do QR Code não informado");
    // Indexed by the enum value, so the order must stay L, M, Q, H.
    static const QRecLevel Niveis[] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
    // Cleared so that an ERANGE seen afterwards comes from this encoding call.
    errno = 0;
    // Version 0 lets libqrencode pick the smallest symbol that fits; QRcode_free releases the
    // result on every path, exceptions included.
    std::unique_ptr<QRcode, void (*)(QRcode*)> Codigo(
        QRcode_encodeData(int(Bytes.size()), reinterpret_cast<const unsigned char*>(Bytes.constData()),
                          0, Niveis[int(Nivel)]),
        QRcode_free);
    if (!Codigo) {
        if (errno == ERANGE)
            throw std::runtime_error("Texto grande demais para um QR Code (" +
                                     std::to_string(Bytes.size()) + " bytes)");
        throw std::runtime_error("Não foi possível gerar o QR Code");
    }
    if (Borda < 0)
        Borda = 0;
    TMatrizQRCode Matriz;
    // A 21-module symbol with Borda 1 gives Lado 23.
    Matriz.Lado = Codigo->width + 2 * Borda;
    Matriz.Modulos = QByteArray(Matriz.Lado * Matriz.Lado, '\0');
    for (int Y = 0; Y < Codigo->width; ++Y)
        for (int X = 0; X < Codigo->width; ++X)
            if (Codigo->data[Y * Codigo->width + X] & 1)
                Matriz.Modulos[(Y + Borda) * Matriz.Lado + X + Borda] = 1;
    return Matriz;
}
