// A árvore de pastas do Orvi e as rotinas que a criam.
#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

class EConstantesException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class EConfiguracaoException : public EConstantesException
{
public:
    using EConstantesException::EConstantesException;
};

/// Pastas dos documentos. O ponto de venda as lê pela posição.
QStringList PastasNFe();
QStringList PastasNFCe();
QStringList PastasSAT();
QStringList PastasIntegrador();
/// As sete pastas fixas, na ordem de criação.
QStringList PastasFixas();

/// Cria a pasta com os pais que faltam; falha lança EConfiguracaoException
/// "Erro ao criar diretório \"pasta\": motivo".
bool CriarPasta(const QString& Pasta);
/// Verdadeiro quando a pasta do Orvi, DB, Binarios e o arquivo INI existem.
bool EstruturaPastasExiste();
/// Cria as pastas fixas e as das quatro listas; falha lança EConfiguracaoException
/// "Erro ao criar estrutura de pastas: " + motivo.
bool CriarEstruturaPastas();
/// O que o programa faz ao carregar: cria a árvore quando falta, engolindo falhas.
void InicializarPastas();
