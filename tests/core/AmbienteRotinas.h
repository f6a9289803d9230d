// Ambiente das rotinas SQL nos testes: banco no nível atual, globais como depois do login.
#pragma once

#include "tests/support/TBancoTeste.h"

#include <QString>
#include <QStringList>
#include <QVariant>

/// Banco embutido com o esquema base e as atualizações do programa, a empresa 1 cadastrada e
/// lida em FParametros, o usuário 1 ("OPERADOR") logado com um formulário ativo, e os avisos
/// das rotinas guardados em Avisos.
class TAmbienteRotinas
{
public:
    TAmbienteRotinas();
    ~TAmbienteRotinas();
    TAmbienteRotinas(const TAmbienteRotinas&) = delete;
    TAmbienteRotinas& operator=(const TAmbienteRotinas&) = delete;

    /// Primeira coluna da primeira linha (QVariant inválido sem linha).
    QVariant Valor(const QString& Sql);
    int Contar(const QString& Sql) { return Valor(Sql).toInt(); }
    QString Texto(const QString& Sql) { return Valor(Sql).toString(); }
    void Executar(const QString& Script) { Banco.Executar(Script); }
    /// As mensagens de SQL_ERRO gravadas em USUARIOLOG, em ordem.
    QStringList ErrosRegistrados();

    TBancoTeste Banco{true};
    QStringList Avisos;
};
