// Tabela de municípios do IBGE: código, UF e nome.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <stdexcept>

/// Falha ao ler uma tabela de municípios.
class ETabelaMunicipios : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Um município da tabela do IBGE.
struct TMunicipio
{
    int Codigo = 0; ///< código de 7 dígitos
    QString UF;     ///< sigla
    QString Nome;
};

/// Os municípios do IBGE com as buscas por código e por nome dentro da UF. A tabela embutida
/// no programa vem de Padrao(); um arquivo no mesmo formato (texto UTF-8, uma linha por
/// município com código, UF e nome separados por tabulação; a linha de títulos é opcional)
/// pode substituí-la.
class TTabelaMunicipios
{
public:
    /// Nome do arquivo que substitui a tabela embutida na tabela compartilhada.
    static inline const QString NomeArquivo = QStringLiteral("DIDuIBGE.txt");

    /// A tabela embutida no programa.
    static const TTabelaMunicipios& Padrao();

    /// Lê o arquivo; um arquivo que não abre ou uma linha fora do formato lança
    /// ETabelaMunicipios com o caminho (e o número da linha).
    static TTabelaMunicipios CarregarArquivo(const QString& Caminho);
    /// Lê o texto já carregado; Origem nomeia-o nas mensagens de erro.
    static TTabelaMunicipios CarregarTexto(const QByteArray& Texto, const QString& Origem);

    int Count() const { return static_cast<int>(FMunicipios.size()); }
    const QList<TMunicipio>& Municipios() const { return FMunicipios; }

    /// O primeiro município com o código; nulo quando não há.
    const TMunicipio* PorCodigo(int Codigo) const;
    /// O código do primeiro município com o nome na UF, sem diferença de maiúsculas, acentos e
    /// brancos repetidos; 0 quando não há.
    int CodigoPorNome(const QString& Nome, const QString& UF) const;

private:
    QList<TMunicipio> FMunicipios;
    QHash<int, int> FPorCodigo;   // código -> índice do primeiro
    QHash<QString, int> FPorNome; // UF + "|" + nome normalizado -> índice do primeiro
};

/// A tabela compartilhada do processo. O primeiro uso fixa o arquivo: NomeArquivo na Pasta ou,
/// com a Pasta em branco, na pasta do programa (Orvi/Binarios); quando ele existe, é lido no
/// lugar da tabela embutida. Uma falha de leitura lança ETabelaMunicipios e a próxima chamada
/// tenta de novo.
const TTabelaMunicipios& TabelaMunicipiosCompartilhada(const QString& Pasta = QString());
