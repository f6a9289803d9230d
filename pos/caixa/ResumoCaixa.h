// O resumo financeiro do caixa (F7 da tela de venda): vendas, ICMS, sangrias, reforços e gaveta.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

/// As linhas do resumo "RESUMO FINANCEIRO" (61 colunas; um valor maior alarga sua coluna).
/// Usuario e Caixa 0 tiram a condição do operador e do caixa das vendas e do ICMS (sangrias e
/// reforços comparam sempre com o caixa). Dia inválido é hoje. Só entram as NFC-e concluídas
/// ("TRANSMITIDO" ou "CONTIGENCIA"); as vendas de terminais não fiscais ficam de fora. Falhas
/// das consultas lançam.
QStringList GerarResumoCaixa(const QString& Tipo, const QDateTime& Dia, int Usuario, int Caixa);
