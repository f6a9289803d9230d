// Um componente fiscal mínimo para os testes da impressão: lista de notas, configurações,
// endereços da NFC-e e os objetos de evento e inutilização.
#pragma once

#include "printing/base/TVinculoDANFE.h"

#include "fiscal/foundation/TWebServicesConf.h"
#include "fiscal/nfe/configuracao/TConfiguracoesNFe.h"
#include "fiscal/nfe/modelo/TNFe.h"

#include <memory>
#include <optional>
#include <vector>

// Test double for TVinculoDANFE. The tests fill the public fields directly, and the overrides hand
// those fields back unchanged.
class TVinculoDANFETeste : public TVinculoDANFE
{
public:
    // Owned through unique_ptr so that references returned by NovaNota and Nota stay valid when
    // later push_backs reallocate the vector.
    std::vector<std::unique_ptr<TNFe>> Notas;
    TConfiguracoesNFe Conf;
    // While empty, EventoNFe returns nullptr. Once set, it returns the address of the stored
    // value.
    std::optional<TEventoDANFE> Evento;
    std::optional<TInutilizacaoDANFE> Inutilizacao;

    TNFe& NovaNota()
    {
        Notas.push_back(std::make_unique<TNFe>());
        return *Notas.back();
    }
    int QuantidadeNotas() const override { return int(Notas.size()); }
    // at() throws std::out_of_range for any index outside 0 to QuantidadeNotas()-1.
    TNFe& Nota(int Indice) override { return *Notas.at(size_t(Indice)); }
    TConfiguracoesNFe& Configuracoes() override { return Conf; }
    QString GetNomeModeloDFe() const override { return QStringLiteral("NFCe"); }
    QString GetURLQRCode(const TNFe& Nota) override
    {
        // mid(3) drops the first three characters of the note's ID before appending it as the
        // query value.
        return QStringLiteral("https://qr.exemplo/qrcode?p=") + Nota.infNFe.ID.mid(3);
    }
    QString GetURLConsultaNFCe(int, TpcnTipoAmbiente, double) override
    {
        return QStringLiteral("https://consulta.exemplo/nfce");
    }
    const TEventoDANFE* EventoNFe() const override { return Evento ? &*Evento : nullptr; }
    const TInutilizacaoDANFE* InutNFe() const override
    {
        return Inutilizacao ? &*Inutilizacao : nullptr;
    }
};
