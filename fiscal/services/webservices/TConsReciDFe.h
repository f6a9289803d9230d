// Pedido de consulta do recibo de um lote (consReciNFe), escrito pelo gerador.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/TGerador.h"

#include <QString>

/// Monta o consReci<grupo> com o ambiente e o número do recibo.
class TConsReciDFe
{
public:
    TConsReciDFe(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupoMsg);

    TGerador& Gerador() { return FGerador; }
    TpcnTipoAmbiente tpAmb() const { return FtpAmb; }
    void SettpAmb(TpcnTipoAmbiente Valor) { FtpAmb = Valor; }
    QString nRec() const { return FnRec; }
    void SetnRec(const QString& Valor) { FnRec = Valor; }

    /// Verdadeiro quando o gerador não juntou alerta.
    bool GerarXML();
    QString ObterNomeArquivo() const;

private:
    TGerador FGerador;
    TpcnTipoAmbiente FtpAmb = TpcnTipoAmbiente::taHomologacao;
    QString FnRec;
    QString FVersao;
    QString FNameSpace;
    QString FtagGrupoMsg;
};
