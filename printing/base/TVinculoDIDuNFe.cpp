// O componente da NF-e como a impressão o lê.
#include "printing/base/TVinculoDIDuNFe.h"

#include "fiscal/services/componente/TDIDuNFe.h"
#include "fiscal/services/eventos/TEventoNFe.h"
#include "fiscal/services/notas/TNotasFiscais.h"
#include "fiscal/services/webservices/TinutNFe.h"

int TVinculoDIDuNFe::QuantidadeNotas() const
{
    return FComponente.NotasFiscais().Count();
}

TNFe& TVinculoDIDuNFe::Nota(int Indice)
{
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
    const TRetInutNFe& R = FComponente.InutNFe().RetInutNFe;
    FInutilizacao = TInutilizacaoDANFE{R.cUF,    R.tpAmb, R.ano,     R.Modelo, R.Serie,    R.nNFIni,
                                       R.nNFFin, R.cStat, R.xMotivo, R.nProt,  R.dhRecbto, R.xJust};
    return &FInutilizacao;
}

const TEventoDANFE* TVinculoDIDuNFe::EventoNFe() const
{
    const TInfEventoCollection& Eventos = FComponente.EventoNFe().Evento();
    if (Eventos.Count() == 0)
        return nullptr;
    FEvento = TEventoDANFE();
    const TInfEvento& E = Eventos.Items(0).InfEvento;
    const TRetInfEvento& R = Eventos.Items(0).RetInfEvento;
    FEvento.Tem = true;
    FEvento.TipoEvento = E.TipoEvento();
    FEvento.DescEvento = E.DescEvento();
    FEvento.cOrgao = E.cOrgao();
    FEvento.dhEvento = E.dhEvento;
    FEvento.nSeqEvento = E.nSeqEvento;
    FEvento.versaoEvento = E.versaoEvento;
    FEvento.xJust = E.detEvento.xJust;
    FEvento.xCorrecao = E.detEvento.xCorrecao;
    FEvento.RettpAmb = R.tpAmb;
    FEvento.RetxMotivo = R.xMotivo;
    FEvento.RetnProt = R.nProt;
    FEvento.RetdhRegEvento = R.dhRegEvento;
    return &FEvento;
}
