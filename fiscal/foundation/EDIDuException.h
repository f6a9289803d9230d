// Exceção base do motor fiscal.
#pragma once

#include <QString>

#include <stdexcept>

/// Falha do motor fiscal, só com a mensagem. Os conversores estritos (por índice) a lançam;
/// as exceções próprias do motor derivam dela.
class EDIDuException : public std::runtime_error
{
public:
    explicit EDIDuException(const QString& Mensagem) : std::runtime_error(Mensagem.toStdString()) {}

    /// A mensagem como texto Qt (what() guarda os mesmos bytes em UTF-8).
    QString Mensagem() const { return QString::fromUtf8(what()); }
};
