// Regras de negócio da autoridade conferidas localmente antes do envio de uma nota.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"

#include <QDateTime>
#include <QStringList>

class TNFe;

/// Confere uma NF-e ou NFC-e contra as regras de rejeição da autoridade, com os textos dela,
/// para que o usuário veja todos os problemas de uma vez. Nada na nota muda; nada é lançado
/// pelas regras (exceções dos acessores do modelo passam).
class TRegrasNegocioNFe
{
public:
    /// Agora: a hora atual no fuso das configurações; a referência das datas é Agora + 300 s.
    TRegrasNegocioNFe(const TNFe& ANFe, TpcnTipoEmissao AFormaEmissao, TpcnTipoAmbiente AAmbiente,
                      int AUFCodigo, const QDateTime& AAgora);

    /// Uma linha por regra que dispara, na ordem das regras; vazia quando a nota passa.
    QStringList Validar();

private:
    void RegrasDaNota();
    void RegrasNFCe();
    void RegrasNFe();
    void RegrasAutXML();
    void RegrasDosItens();
    void Regra772();
    void RegrasDosTotais();
    void RegrasDosPagamentos();
    bool ValidarConcatChave() const;
    void Erro(const char* Texto);
    void ErroItem(const char* Texto, int nItem);

    const TNFe& FNFe;
    TpcnTipoEmissao FFormaEmissao;
    TpcnTipoAmbiente FAmbiente;
    int FUFCodigo;
    QDateTime FReferencia;
    bool FNFCe = false;
    bool FLeiaute400 = false;
    QStringList FErros;
};
