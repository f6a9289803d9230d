// Auxiliares da lógica do PDV.
#pragma once

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

class TConexao;

/// Executa um comando na conexão com os parâmetros dados (nomes do código, valores ligados).
void ExecutarPDV(TConexao& Conexao, const QString& Sql,
                 std::initializer_list<std::pair<const char*, QVariant>> Valores);
