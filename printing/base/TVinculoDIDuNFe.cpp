// O componente da NF-e como a impressão o lê.
#include "printing/base/TVinculoDIDuNFe.h"

#include "fiscal/services/componente/TDIDuNFe.h"
#include "fiscal/services/eventos/TEventoNFe.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "fiscal/services/webservices/TinutNFe.h"

int TVinculoDIDuNFe::QuantidadeNotas() const
{
    // Counts the notes loaded in the component, which is the upper bound for the index that Nota
    // takes.
    return FComponente.NotasFiscais().Count();
}

TNFe& TVinculoDIDuNFe::Nota(int Indice)
{
    // Returns a reference into the component's own collection, so Indice must be within
    // 0..QuantidadeNotas()-1.
    return FComponente.NotasFiscais().Items(Indice).NFe();
}

TConfiguracoesNFe& TVinculoDIDuNFe::Configuracoes()
{
    return FComponente.Configuracoes();
}

QString TVinculoDIDuNFe::GetNomeModeloDFe() const
{
    return FComponente.GetNomeModeloDFe();
}

QString TVinculoDIDuNFe::GetURLQRCode(const TNFe& Nota)
{
    return FComponente.GetURLQRCode(Nota);
}

QString TVinculoDIDuNFe::GetURLConsultaNFCe(int cUF, TpcnTipoAmbiente tpAmb, double Versao)
{
    return FComponente.GetURLConsultaNFCe(cUF, tpAmb, Versao);
}

const TInutilizacaoDANFE* TVinculoDIDuNFe::InutNFe() const
{
    const TinutNFe& Inut = FComponente.InutNFe();
    const TRetInutNFe& R = Inut.RetInutNFe;
    // Rebuilds the cached FInutilizacao on every call from the stored response plus the request
    // ID, and never returns null. The pointer always refers to the same member, so a later call
    // overwrites what an earlier caller holds.
    FInutilizacao =
        TInutilizacaoDANFE{R.cUF,   R.tpAmb,   R.ano,   R.Modelo,   R.Serie, R.nNFIni, R.nNFFin,
                           R.cStat, R.xMotivo, R.nProt, R.dhRecbto, R.xJust, Inut.ID};
    return &FInutilizacao;
}

namespace {

TEventoDANFE EventoDoItem(const TInfEventoCollectionItem& Item)
{
    TEventoDANFE Evento;
    const TInfEvento& E = Item.InfEvento;
    const TRetInfEvento& R = Item.RetInfEvento;
    // Tem is set so that the printed event sections show this entry; those sections return early
    // when Tem is false.
    Evento.Tem = true;
    Evento.Id = E.id;
    Evento.chNFe = E.chNFe;
    Evento.TipoEvento = E.TipoEvento();
    Evento.DescEvento = E.DescEvento();
    Evento.cOrgao = E.cOrgao();
    Evento.dhEvento = E.dhEvento;
    Evento.nSeqEvento = E.nSeqEvento;
    Evento.versaoEvento = E.versaoEvento;
    Evento.xJust = E.detEvento.xJust;
    Evento.xCorrecao = E.detEvento.xCorrecao;
    Evento.RettpAmb = R.tpAmb;
    Evento.RetxMotivo = R.xMotivo;
    Evento.RetnProt = R.nProt;
    Evento.RetdhRegEvento = R.dhRegEvento;
    return Evento;
}

} // namespace

const TEventoDANFE* TVinculoDIDuNFe::EventoNFe() const
{
    const TInfEventoCollection& Eventos = FComponente.EventoNFe().Evento();
    // An empty lot gives null, and the ESC/POS event print turns that null into an exception.
    if (Eventos.Count() == 0)
        return nullptr;
    // Only item 0 is converted, into the mutable FEvento, so the next call overwrites what the
    // returned pointer refers to.
    FEvento = EventoDoItem(Eventos.Items(0));
    return &FEvento;
}

QList<TEventoDANFE> TVinculoDIDuNFe::EventosNFe() const
{
    const TInfEventoCollection& Eventos = FComponente.EventoNFe().Evento();
    QList<TEventoDANFE> Lista;
    // Unlike EventoNFe, this converts every item in lot order into new values and caches nothing.
    // An empty lot gives an empty list.
    for (int I = 0; I < Eventos.Count(); ++I)
        Lista.append(EventoDoItem(Eventos.Items(I)));
    return Lista;
}
