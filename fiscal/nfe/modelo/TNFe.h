// Uma NF-e (modelo 55) ou NFC-e (modelo 65) em memória, com todos os grupos do leiaute.
#pragma once

#include "fiscal/foundation/TProcNFe.h"
#include "fiscal/foundation/TSignature.h"
#include "fiscal/nfe/modelo/TCobr.h"
#include "fiscal/nfe/modelo/TDest.h"
#include "fiscal/nfe/modelo/TDetCollection.h"
#include "fiscal/nfe/modelo/TEmit.h"
#include "fiscal/nfe/modelo/TIde.h"
#include "fiscal/nfe/modelo/TInfAdic.h"
#include "fiscal/nfe/modelo/TTotal.h"
#include "fiscal/nfe/modelo/TTransp.h"
#include "fiscal/nfe/modelo/Tagropecuario.h"
#include "fiscal/nfe/modelo/TpagCollection.h"

#include "platform/util/Currency.h"

#include <QString>

/// O atributo Id ("NFe" + a chave de acesso) e a versão do leiaute (4.00, por exemplo).
struct TinfNFe
{
    QString ID;
    double Versao = 0;

    void Assign(const TinfNFe& Origem) { *this = Origem; }
};

/// Intermediador da transação.
struct TinfIntermed
{
    QString CNPJ;
    QString idCadIntTran;

    void Assign(const TinfIntermed& Origem) { *this = Origem; }
};

struct TExporta
{
    QString UFembarq;
    QString xLocEmbarq;
    QString UFSaidaPais;
    QString xLocExporta;
    QString xLocDespacho;

    void Assign(const TExporta& Origem) { *this = Origem; }
};

struct TCompra
{
    QString xNEmp;
    QString xPed;
    QString xCont;

    void Assign(const TCompra& Origem) { *this = Origem; }
};

/// Fornecimento diário de cana.
struct TForDiaCollectionItem
{
    int dia = 0;
    Currency qtde;

    void Assign(const TForDiaCollectionItem& Origem) { *this = Origem; }
};

class TForDiaCollection : public TColecaoNFe<TForDiaCollectionItem>
{
};

struct TDeducCollectionItem
{
    QString xDed;
    Currency vDed;

    void Assign(const TDeducCollectionItem& Origem) { *this = Origem; }
};

class TDeducCollection : public TColecaoNFe<TDeducCollectionItem>
{
};

/// Aquisição de cana.
struct Tcana
{
    QString safra;
    QString ref;
    TForDiaCollection fordia;
    double qTotMes = 0;
    double qTotAnt = 0;
    double qTotGer = 0;
    TDeducCollection deduc;
    Currency vFor;
    Currency vTotDed;
    Currency vLiqFor;

    void Assign(const Tcana& Origem) { *this = Origem; }
};

/// Suplemento da NFC-e: o texto do QR Code e o endereço de consulta.
struct TinfNFeSupl
{
    QString qrCode;
    QString urlChave;

    void Assign(const TinfNFeSupl& Origem) { *this = Origem; }
};

/// Responsável técnico pelo sistema.
struct TinfRespTec
{
    QString CNPJ;
    QString xContato;
    QString email;
    QString fone;
    int idCSRT = 0;
    QString hashCSRT;

    void Assign(const TinfRespTec& Origem) { *this = Origem; }
};

/// A nota: dados puros, sem XML nem conferência. Os grupos existem sempre; as listas são
/// donas dos itens. Escrever Det ou pag (atribuição) copia a lista dada; SetautXML entrega.
class TNFe
{
public:
    TNFe();
    TNFe(const TNFe&) = delete;
    TNFe& operator=(const TNFe&) = delete;

    /// Copia todos os grupos da origem, sem compartilhar nenhum objeto com ela.
    void Assign(const TNFe& Origem);
    /// Passa a usar a lista entregue e libera a que tinha.
    void SetautXML(std::unique_ptr<TautXMLCollection> Lista)
    {
        EntregarLista(autXML, std::move(Lista));
    }

    TinfNFe infNFe;
    TIde Ide;
    TEmit Emit;
    TAvulsa Avulsa;
    TDest Dest;
    TRetirada Retirada;
    TEntrega Entrega;
    TautXMLCollection autXML;
    TDetCollection Det;
    TTotal Total;
    TCobr Cobr;
    TpagCollection pag;
    TTransp Transp;
    TinfIntermed infIntermed;
    TInfAdic InfAdic;
    TExporta exporta;
    TCompra compra;
    Tcana cana;
    TinfNFeSupl infNFeSupl;
    TSignature signature;
    TProcNFe procNFe;
    TinfRespTec infRespTec;
    Tagropecuario agropecuario;
};
