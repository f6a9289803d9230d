// Rotinas do PIX estático: tipos de chave, validações e o CRC do BR Code.
#pragma once

#include "platform/util/Currency.h"

#include <QString>

#include <stdexcept>

/// Falha ao montar um código PIX (campo obrigatório, chave ou TxId inválidos, tamanho EMV).
class EDIDuPixException : public std::runtime_error
{
public:
    explicit EDIDuPixException(const QString& Mensagem) : std::runtime_error(Mensagem.toStdString())
    {
    }
};

enum TDIDuPIXTipoChave
{
    tchNenhuma,
    tchEmail,
    tchCPF,
    tchCNPJ,
    tchCelular,
    tchAleatoria
};

/// CPF ou CNPJ válidos (só dígitos), celular "+55" com 11 dígitos, um único endereço de e-mail
/// ou chave aleatória; qualquer outro texto é tchNenhuma.
TDIDuPIXTipoChave DetectarTipoChavePIX(const QString& Chave);
/// 36 caracteres no padrão 8-4-4-4-12, letras e dígitos entre os hífens.
bool ValidarChaveAleatoria(const QString& Chave);
/// Vazio quando o TxId (sem brancos nas pontas) tem de MinLength a MaxLength letras ou dígitos;
/// senão o motivo.
QString ValidarTxId(const QString& TxId, int MaxLength, int MinLength);
/// Vazio até 99999999; senão "Código ISPB fora da Faixa, 0-99999999".
QString ValidarISPB(qint64 ISPB);
/// O valor com duas casas, ponto decimal e sem milhar: 1234,5 dá "1234.50".
QString FormatarValorPIX(Currency Valor);
/// CRC-16/CCITT-FALSE dos bytes do texto, em 4 dígitos hexadecimais maiúsculos.
QString CalcularCRC16PIX(const QString& Texto);
/// O texto só com ASCII imprimível: letras acentuadas viram a letra simples e o resto vira
/// branco (nome, cidade e informação adicional do código).
QString TextoPIX(const QString& Texto);
