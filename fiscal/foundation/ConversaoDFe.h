// Conversões comuns às espécies de documento: UF, registro de conversores de evento, schemas.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"

#include <QString>

/// Código IBGE da sigla de uma UF (comparação exata: "sp" não é sigla); -1 fora das 27.
int SiglaUFToCodigoUF(const QString& Sigla);

/// Sigla da UF de um código IBGE; vazio fora dos 27.
QString CodigoUFToSiglaUF(int Codigo);

/// Conversor de código de evento de uma espécie de documento.
using TStrToTpEvento = TpcnTpEvento (*)(bool& Ok, const QString& Texto);

/// Entrada do registro de conversores de evento.
struct TStrToTpEventoDFe
{
    TStrToTpEvento StrToTpEventoMethod = nullptr;
    QString NomeDFe; ///< Em maiúsculas ("NFE").
};

/// Registra o conversor de eventos de uma espécie de documento. O nome é guardado em maiúsculas e
/// o primeiro registro de um nome fica: registrar de novo o mesmo nome não muda nada. O registro
/// já nasce com o conversor da NF-e (StrToTpcnTpEventoNFe sob "NFe"). Só na partida do programa,
/// na linha principal, antes de qualquer consulta.
void RegistrarConversorTpEvento(TStrToTpEvento Conversor, const QString& NomeDFe);

/// Código de evento -> tipo, pelo conversor registrado para a espécie (nome sem distinção de
/// maiúsculas). Sem conversor registrado dá teNaoMapeado e Ok não é escrito.
TpcnTpEvento StrToTpcnTpEventoPorDFe(bool& Ok, const QString& Texto, const QString& NomeDFe);

/// Espécie de documento distribuído pelo nome do schema ("resNFe_v1.01" dá schresNFe). Lança
/// std::runtime_error "\"<nome>\" não é um valor TSchemaDFe válido." para um nome desconhecido.
TSchemaDFe StrToTSchemaDFe(const QString& Texto);
