// Opções do gerador de XML em texto.
#pragma once

#include "fiscal/foundation/TOpcoesEscritaXml.h"

/// Opções de TGerador: além das comuns, a identação e a forma do elemento vazio; as quebras
/// de linha dos textos são removidas.
class TGeradorOpcoes : public TOpcoesEscritaXml
{
public:
    TGeradorOpcoes() : TOpcoesEscritaXml(QString()) {}

    /// Nível atual de identação.
    int NivelIdentacao() const { return FNivelIdentacao; }
    void SetNivelIdentacao(int Valor) { FNivelIdentacao = Valor; }
    /// Brancos por nível.
    int TamanhoIdentacao() const { return FTamanhoIdentacao; }
    void SetTamanhoIdentacao(int Valor) { FTamanhoIdentacao = Valor; }
    /// Elemento vazio na forma curta ("<TAG/>"); desligado, marca de início e de fim.
    bool TagVaziaNoFormatoResumido() const { return FTagVaziaNoFormatoResumido; }
    void SetTagVaziaNoFormatoResumido(bool Valor) { FTagVaziaNoFormatoResumido = Valor; }

private:
    int FNivelIdentacao = 0;
    int FTamanhoIdentacao = 3;
    bool FTagVaziaNoFormatoResumido = true;
};
