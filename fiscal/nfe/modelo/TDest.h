// Destinatário, locais de retirada e de entrega e os autorizados a baixar o XML.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/nfe/modelo/TColecaoNFe.h"

#include <QString>

/// Endereço do destinatário.
struct TEnderDest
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

    void Assign(const TEnderDest& Origem) { *this = Origem; }
};

struct TDest
{
    QString CNPJCPF;
    QString idEstrangeiro;
    QString xNome;
    TEnderDest EnderDest;
    TpcnindIEDest indIEDest = TpcnindIEDest::inContribuinte;
    QString IE;
    QString ISUF;
    QString IM;
    QString Email;

    void Assign(const TDest& Origem) { *this = Origem; }
};

/// Local de retirada ou de entrega (os dois grupos têm os mesmos campos).
struct TLocalNFe
{
    QString CNPJCPF;
    QString xNome;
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
    QString Email;
    QString IE;
};

struct TRetirada : TLocalNFe
{
    void Assign(const TRetirada& Origem) { *this = Origem; }
};

struct TEntrega : TLocalNFe
{
    void Assign(const TEntrega& Origem) { *this = Origem; }
};

/// CNPJ ou CPF autorizado a baixar o XML.
struct TautXMLCollectionItem
{
    QString CNPJCPF;

    void Assign(const TautXMLCollectionItem& Origem) { *this = Origem; }
};

class TautXMLCollection : public TColecaoNFe<TautXMLCollectionItem>
{
};
