// Exceções do motor de documentos fiscais eletrônicos.
#pragma once

#include "fiscal/foundation/EDIDuException.h"

/// Falha do motor fiscal (certificados, assinatura, envio, serviços). Só a mensagem.
class EDIDuDFeException : public EDIDuException
{
public:
    explicit EDIDuDFeException(const QString& Msg) : EDIDuException(Msg) {}
    /// Mesmo efeito do construtor de uma mensagem; o número é ignorado.
    EDIDuDFeException(const QString& Msg, int) : EDIDuException(Msg) {}
};

/// O certificado não tem (ou não permite usar) a chave privada.
class EDIDuDFeExceptionNoPrivateKey : public EDIDuDFeException
{
public:
    using EDIDuDFeException::EDIDuDFeException;
};

/// A conexão com o serviço esgotou o tempo de espera.
class EDIDuDFeExceptionTimeOut : public EDIDuDFeException
{
public:
    using EDIDuDFeException::EDIDuDFeException;
};
