// Auxiliares do gerador de texto XML: zeros à esquerda, conferência da chave e filtro do texto.
// As demais conferências e extrações da chave são as de DIDuDFeUtil.h.
#pragma once

#include "fiscal/foundation/DIDuDFeUtil.h"

#include <QString>
#include <QtGlobal>

/// Os últimos ATamanho caracteres de ATamanho zeros seguidos do valor: (123, 5) dá "00123";
/// (123456, 5) dá "23456".
QString PreencherComZeros(qint64 AValor, int ATamanho);

/// A mesma conferência de ValidarChaveAcesso.
bool ConferirChaveAcesso(const QString& AChave);

/// O filtro de FiltrarTextoXML com os cinco caracteres especiais do XML escapados logo depois
/// dos acentos ("&" uma vez só), antes de juntar os brancos e trocar as quebras de linha.
QString TratarTextoXML(bool ARetirarEspacos, const QString& AText, bool ARetirarAcentos = true,
                       bool ASubstituirQuebras = true, const QString& AQuebraLinha = QString());
