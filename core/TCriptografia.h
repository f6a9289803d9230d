// Cifra simétrica das senhas guardadas no banco.
#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

/// Falha ao decifrar um texto.
class ECriptografia : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Cifra determinística de textos curtos (senhas de usuário e do certificado): XOR com o SHA-256
/// da chave, em Base64 com quebra de linha a cada 76 caracteres. Chave vazia usa a chave padrão.
class TCriptografia
{
public:
    static QString Criptografar(const QString& Texto, const QString& Chave = {});
    /// Lança ECriptografia "Erro ao descriptografar: " + motivo.
    static QString Descriptografar(const QString& TextoCriptografado, const QString& Chave = {});
    /// SHA-256 do texto em UTF-8, 64 dígitos hexadecimais minúsculos.
    static QString GerarHash(const QString& Texto);
    /// 32 caracteres sorteados de letras, dígitos e "!@#$%^&*()".
    static QString GerarChaveAleatoria();

private:
    static QByteArray GerarChaveBytes(const QString& Chave);
};
