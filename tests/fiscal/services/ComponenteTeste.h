// Componente da NF-e configurado para os testes da lista de notas, do QR Code e do e-mail.
#pragma once

#include "fiscal/foundation/ConversaoServicosNFe.h"

#include <QString>

class TDIDuNFe;

namespace ComponenteTeste {

/// CSC e identificador de teste da NFC-e.
inline const QString CSC = QStringLiteral("A1B2C3D4E5F6A7B8C9D0E1F2A3B4C5D6");
inline const int IdCSC = 2;

/// Leiaute 4.00, produção, SP, QR Code 2, certificado A1 de teste e os arquivos na pasta dada.
void Configurar(TDIDuNFe& NFe, const QString& Pasta, TpcnModeloDF Modelo = TpcnModeloDF::moNFCe);

} // namespace ComponenteTeste
