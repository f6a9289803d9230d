// Construção e cópia da nota.
#include "fiscal/nfe/modelo/TNFe.h"

// Country name and code are set together on the emitter and recipient addresses; Retirada and
// Entrega keep cPais 0 and an empty xPais.
TNFe::TNFe()
{
    infNFe.Versao = 0;
    Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
    Emit.EnderEmit.cPais = 1058;
    Dest.EnderDest.xPais = QStringLiteral("BRASIL");
    Dest.EnderDest.cPais = 1058;
}

// Copy construction and operator= are deleted, so this is how a note is copied. The early return
// stops any group, including signature and procNFe, from being assigned from itself.
void TNFe::Assign(const TNFe& Origem)
{
    if (&Origem == this)
        return;
    infNFe = Origem.infNFe;
    Ide = Origem.Ide;
    Emit = Origem.Emit;
    Avulsa = Origem.Avulsa;
    Dest = Origem.Dest;
    Retirada = Origem.Retirada;
    Entrega = Origem.Entrega;
    autXML = Origem.autXML;
    Det = Origem.Det;
    Total = Origem.Total;
    Transp = Origem.Transp;
    Cobr = Origem.Cobr;
    pag = Origem.pag;
    infIntermed = Origem.infIntermed;
    InfAdic = Origem.InfAdic;
    exporta = Origem.exporta;
    compra = Origem.compra;
    cana = Origem.cana;
    infNFeSupl = Origem.infNFeSupl;
    signature.Assign(Origem.signature);
    procNFe.Assign(Origem.procNFe);
    infRespTec = Origem.infRespTec;
    agropecuario = Origem.agropecuario;
}
