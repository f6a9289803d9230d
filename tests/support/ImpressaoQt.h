// Mostra QString e QByteArray legíveis nas mensagens do GoogleTest.
#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

inline void PrintTo(const QString& Texto, std::ostream* Saida)
{
    *Saida << '"' << Texto.toStdString() << '"';
}

inline void PrintTo(const QByteArray& Bytes, std::ostream* Saida)
{
    *Saida << '"' << Bytes.toStdString() << '"';
}
