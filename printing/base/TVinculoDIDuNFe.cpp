// O componente da NF-e como a impressão o lê.
#include "printing/base/TVinculoDIDuNFe.h"

#include "fiscal/services/componente/TDIDuNFe.h"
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
