// Uma NFC-e de exemplo, válida pelo schema oficial depois de assinada, com N itens.
#pragma once

#include <QByteArray>

/// XML sem assinatura nem declaração, sem brancos entre elementos, chave de acesso
/// 35240311222333000181650010000000011000000019 (emitente 11222333000181, SP, homologação).
QByteArray NotaExemplo(int Itens);

/// A mesma nota com quebras de linha e recuo entre os elementos, como um editor a gravaria.
QByteArray NotaExemploIndentada(int Itens);
