// Ambiente dos testes do caixa do balcão: banco no nível atual, operador com senha, banco e cofre.
#pragma once

#include "tests/core/AmbienteRotinas.h"

#include <QString>

/// O ambiente das rotinas com o operador 1 ("OPERADOR", usuário "operador", senha "abc1"), a
/// conta corrente 3 do banco 237, o cofre 4 aberto e o terminal "CAIXA-01".
class TAmbienteCaixa : public TAmbienteRotinas
{
public:
    TAmbienteCaixa();

    static QString Terminal() { return QStringLiteral("CAIXA-01"); }
    /// Lista das linhas de uma tabela de movimentos: "TIPO:DC:credito:debito:historico".
    QString MovimentosCaixa();
    QString MovimentosCofre();
    QString MovimentosBanco();
};
