// Documentos da distribuição: Base64 de um gzip, zlib ou zip de uma entrada só.
#pragma once

#include <QByteArray>

/// Teto do documento descompactado: uma NF-e de centenas de itens fica longe dele.
inline constexpr qsizetype LimiteDocumentoDFe = 16 * 1024 * 1024;

/// Decodifica o Base64 e descompacta pelo formato dos primeiros bytes (gzip 1F 8B, zlib 78 xx,
/// zip "PK" de uma entrada só, guardada ou comprimida). Base64 inválido, formato desconhecido,
/// dados truncados ou corrompidos e um documento maior que Limite lançam EDIDuNFeException.
QByteArray DescompactarDocumentoDFe(const QByteArray& InfZip,
                                    qsizetype Limite = LimiteDocumentoDFe);
