// Emitente e o seu endereço, e o grupo do fisco emitente (avulsa).
#pragma once

#include "fiscal/foundation/ConversaoNFe.h"

#include "platform/util/Currency.h"

#include <QDateTime>
#include <QString>

/// Endereço do emitente.
struct TenderEmit
{
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    QString UF;
    int CEP = 0;
    int cPais = 0;
    QString xPais;
    QString fone;

    void Assign(const TenderEmit& Origem) { *this = Origem; }
};

struct TEmit
{
    QString CNPJCPF;
    QString xNome;
    QString xFant;
    TenderEmit EnderEmit;
    QString IE;
    QString IEST;
    QString IM;
    QString CNAE;
    TpcnCRT CRT = TpcnCRT::crtRegimeNormal;

    void Assign(const TEmit& Origem) { *this = Origem; }
};

/// Dados do fisco emitente, na nota avulsa.
struct TAvulsa
{
    QString CNPJ;
    QString xOrgao;
    QString matr;
    QString xAgente;
    QString fone;
    QString UF;
    QString nDAR;
    QDateTime dEmi;
    Currency vDAR;
    QString repEmi;
    QDateTime dPag;

    void Assign(const TAvulsa& Origem) { *this = Origem; }
};
