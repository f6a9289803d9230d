// O componente da NF-e como a impressão o lê: a ligação real por trás de TVinculoDANFE.
#pragma once

#include "printing/base/TVinculoDANFE.h"

class TDIDuNFe;

/// Dá aos leiautes a lista de notas, as configurações, os endereços da NFC-e e a inutilização
/// de um TDIDuNFe, e o primeiro evento do seu lote de eventos com a resposta a ele.
class TVinculoDIDuNFe : public TVinculoDANFE
{
public:
    explicit TVinculoDIDuNFe(TDIDuNFe& AComponente) : FComponente(AComponente) {}

    TDIDuNFe& Componente() const { return FComponente; }

    int QuantidadeNotas() const override;
    TNFe& Nota(int Indice) override;
    TConfiguracoesNFe& Configuracoes() override;
    QString GetNomeModeloDFe() const override;
    QString GetURLQRCode(const TNFe& Nota) override;
    QString GetURLConsultaNFCe(int cUF, TpcnTipoAmbiente tpAmb, double Versao) override;
    /// O primeiro evento de EventoNFe do componente; nulo com o lote vazio.
    const TEventoDANFE* EventoNFe() const override;
    QList<TEventoDANFE> EventosNFe() const override;
    /// A resposta guardada no pedido de inutilização do componente.
    const TInutilizacaoDANFE* InutNFe() const override;

private:
    TDIDuNFe& FComponente;
    mutable TInutilizacaoDANFE FInutilizacao;
    mutable TEventoDANFE FEvento;
};
