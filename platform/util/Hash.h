// Resumos criptográficos e Base64 (OpenSSL).
#pragma once

#include <QByteArray>
#include <QString>

QByteArray ResumoSHA1(const QByteArray& Dados);   ///< 20 bytes
QByteArray ResumoSHA256(const QByteArray& Dados); ///< 32 bytes

/// Base64 padrão com "=" de preenchimento; com QuebraLinha > 0, CR LF depois de cada
/// QuebraLinha caracteres de saída (nunca no fim).
QByteArray CodificarBase64(const QByteArray& Dados, int QuebraLinha = 0);

/// Decodifica Base64 padrão; brancos e quebras de linha são ignorados. Texto inválido dá
/// vazio, Ok = false e a razão em Erro.
QByteArray DecodificarBase64(const QByteArray& Texto, bool* Ok = nullptr, QString* Erro = nullptr);
