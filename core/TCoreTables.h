// Conjuntos de consultas de uma tela tratados como um só.
#pragma once

#include <QString>

#include <initializer_list>

class TConsulta;

/// Abre, fecha, grava e cancela as consultas de uma tela de uma vez, e roda um texto SQL numa
/// transação. Consultas nulas ou sem conexão (CriarQuery(true)) são puladas; a primeira falha
/// interrompe e chega ao chamador, e as anteriores ficam como ficaram.
class TCoreTables
{
public:
    static void Abrir(std::initializer_list<TConsulta*> aTabelas);
    static void Fechar(std::initializer_list<TConsulta*> aTabelas);
    static void Gravar(std::initializer_list<TConsulta*> aTabelas);
    static void Cancelar(std::initializer_list<TConsulta*> aTabelas);
    /// Roda o texto numa transação em FConexao: True confirmado; falha do banco desfaz e dá False.
    static bool ExecSQL(const QString& mSQL);
};
