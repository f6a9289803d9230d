// NFC-e de teste para a impressão: montada pelo modelo, assinada com o certificado de teste,
// com o suplemento do QR Code e o protocolo preenchidos pelo próprio teste.
#pragma once

#include "fiscal/nfe/modelo/TNFe.h"

#include <QByteArray>
#include <QString>

namespace NotaImpressao
{

/// Endereço de consulta e texto do QR Code que o teste põe no suplemento.
inline const QString UrlChave = QStringLiteral("https://www.homologacao.nfce.fazenda.sp.gov.br/consulta");
QString TextoQRCode(const TNFe& Nota);

/// Preenche uma NFC-e com Itens itens, gera e assina o XML (a chave vai para infNFe.ID), põe o
/// suplemento e, com Autorizada, o protocolo 135240000000001 de 05/03/2024 14:07:30.
void Preencher(TNFe& Nota, int Itens, bool Autorizada = true, int nNF = 123);

/// Preenche uma NF-e (modelo 55) com Itens itens, gera e assina o XML (a chave vai para
/// infNFe.ID) e, com Autorizada, põe o protocolo 135240000000001 de 05/03/2024 14:07:30.
void PreencherNFe(TNFe& Nota, int Itens, bool Autorizada = true, int nNF = 4567);

/// Texto decodificado dos bytes ESC/POS, com os bytes de fora do ASCII lidos como UTF-8.
QString TextoEscPos(const QByteArray& Bytes);

} // namespace NotaImpressao
