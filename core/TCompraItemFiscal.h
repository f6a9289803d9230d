// Valores fiscais de um item comprado, lidos da última compra do produto.
#pragma once

#include "platform/util/Currency.h"

#include <QString>

/// Os valores fiscais de um item de compra (por unidade onde o nome diz valor).
class TCompraItemFiscal
{
public:
    int ID = 0;
    QString CodFabricante;
    QString Descricao;
    Currency QTDE;
    Currency PICMS;
    Currency VICMS;
    Currency PREDBCST;
    Currency VBCST;
    Currency PICMSST;
    Currency VICMSST;
    Currency PST;
    Currency VBCSTRet;
    Currency VICMSSTRet;
    Currency VICMSSubstituto;
    Currency PREDBCEfet;
    Currency VBCEfet;
    Currency PICMSEfet;
    Currency VICMSEfet;
};
