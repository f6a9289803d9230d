// Rotinas das telas de cadastro: valores iniciais da empresa nova, conferência de documentos e
// a consulta de municípios.
#pragma once

#include <QList>
#include <QString>

#include <optional>

class TConexao;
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

/// Uma linha de VIEW_MUNICIPIO_ESTADO: o município do IBGE e a sua UF.
struct TMunicipio
{
    int Codigo = 0;
    QString Nome;
    int CodigoUF = 0;
    QString UF;
};

/// O município do código IBGE na tabela de municípios do banco; nada quando não existe.
std::optional<TMunicipio> BuscarMunicipio(TConexao& Conexao, int Codigo);

/// Os campos da pesquisa de municípios: código igual, nome ou UF que começa pelo texto.
enum class TCampoPesquisaMunicipio
{
    Codigo,
    Municipio,
    UF
};

/// Os municípios que atendem a pesquisa, por nome (o texto vazio traz todos; um código que não
/// é número, nenhum).
QList<TMunicipio> PesquisarMunicipios(TConexao& Conexao, TCampoPesquisaMunicipio Campo,
                                      const QString& Texto);
