// Rotinas das telas de cadastro: valores iniciais da empresa nova e conferência de documentos.
#pragma once

#include <QString>

#include <optional>

class TConsulta;

/// Os valores iniciais de uma empresa nova na linha em inserção de CONFIG_EMPRESAS: tipo
/// jurídica, estoque negativo permitido, país Brasil, versão 2 do QR-Code e as contas padrão
/// do plano de contas.
void PreencherPadroesEmpresa(TConsulta& Empresa);

/// "CPF" para o tipo "FISICA"; "CNPJ" para os demais.
QString TipoDocumentoEmpresa(const QString& Tipo);

/// Confere o CPF (tipo "FISICA") ou o CNPJ (demais tipos), ignorando ".", "/" e "-". Válido,
/// devolve o documento formatado; vazio ou inválido, nada.
std::optional<QString> ConferirDocumento(const QString& Tipo, const QString& Documento);

/// Confere a inscrição estadual para a UF. Válida, devolve a inscrição formatada; inválida
/// (ou a UF não é uma UF), nada.
std::optional<QString> ConferirInscricaoEstadual(const QString& Inscricao, const QString& UF);

/// O CEP na forma 99999-999 quando tem 8 dígitos; senão o texto como veio, sem brancos nas
/// pontas.
QString FormatarCEP(const QString& CEP);
