// Texto XML levado a UTF-8: marca de ordem de bytes e codificação declarada.
#pragma once

#include <QByteArray>

/// O texto sem a marca de ordem de bytes UTF-8 e, quando a declaração XML dele nomeia outra
/// codificação (ISO-8859-1, windows-1252...), convertido dela para UTF-8, com a declaração
/// trocada por <?xml version="1.0" encoding="UTF-8"?>. Um texto que declara UTF-8 fica como
/// está; um sem declaração é tomado como UTF-8 e a ganha. Codificação desconhecida ou bytes
/// que não são dela lançam EDIDuNFeException.
QByteArray XmlEmUTF8(const QByteArray& Texto);

/// O texto sem a declaração XML do início (e sem os brancos antes dela).
QByteArray SemDeclaracaoXml(const QByteArray& Texto);
