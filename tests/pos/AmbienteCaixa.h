// Ambiente dos testes do caixa do balcão: banco no nível atual, operador com senha, banco e cofre.
#pragma once

#include "tests/core/AmbienteRotinas.h"

#include <QString>

/// O ambiente das rotinas com o operador 1 ("OPERADOR", usuário "operador", senha "abc1"), a
/// conta corrente 3 do banco 237, o cofre 4 aberto e este computador
/// como terminal.
class TAmbienteCaixa : public TAmbienteRotinas
{
public:
    TAmbienteCaixa();

    /// Este computador, como o terminal em CONFIG_TERMINAIS.
    static QString Terminal();
    /// Põe a impressora de cupom do terminal.
    void DefinirImpressora(const QString& Modelo, const QString& Porta,
                           const QString& NFCeDanfe = QStringLiteral("TELA"));
    /// Lista das linhas de uma tabela de movimentos: "TIPO:DC:credito:debito:historico".
    QString MovimentosCaixa();
    QString MovimentosCofre();
    QString MovimentosBanco();
};
