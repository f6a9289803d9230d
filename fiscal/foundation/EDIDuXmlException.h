// Exceção das operações do modelo de documento XML.
#pragma once

#include <QString>

#include <stdexcept>

/// Falha do modelo de documento XML (documento, nós, atributos, namespaces).
/// A mensagem fica em UTF-8; Mensagem() a devolve como texto.
class EDIDuXmlException : public std::runtime_error
{
public:
    explicit EDIDuXmlException(const QString& Msg) : std::runtime_error(Msg.toStdString()) {}
    QString Mensagem() const { return QString::fromUtf8(what()); }
};
