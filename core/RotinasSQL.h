// Convenção comum das rotinas SQL compartilhadas: consulta própria e registro de falhas.
#pragma once

#include <QString>

#include <exception>
#include <memory>
#include <stdexcept>

class TConsulta;

/// Falha de uma rotina SQL, já com o texto "Erro em <rotina>: <motivo>".
class ERotinaSQL : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Cria uma consulta sobre a conexão compartilhada (FConexao); sem conexão com SemConexao.
std::unique_ptr<TConsulta> CriarQuery(bool SemConexao = false);

/// Monta "Erro em <Rotina>: <motivo>", grava-o em USUARIOLOG (módulo "SQL_ERRO") quando há
/// usuário (falha dessa gravação é ignorada) e devolve a mensagem.
QString LogErroSQL(const QString& Rotina, const std::exception& Falha);
