// Ambiente das rotinas SQL nos testes: banco no nível atual, globais como depois do login.
#pragma once

#include "tests/support/TBancoTeste.h"

class TServidorFirebirdTeste;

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

/// Terminais de caixa concorrentes: cada um é um processo deste executável que se conecta ao
/// banco pelo servidor, espera os outros e roda as rotinas. Modo "estoque": Quantidade saídas
/// de 1 unidade do Produto por MovimentarEstoqueVenda, venda (terminal + 1) x 1000 + i
/// (devolve as falhas, uma por linha);
/// modo "nfce": Quantidade números de GerarNumeroNFCe(1) (devolve os números, um por linha).
/// Devolve a saída de cada terminal; um terminal que falha lança std::runtime_error.
QStringList RodarTerminais(const TServidorFirebirdTeste& Servidor, const QString& Arquivo,
                           const QString& Modo, int Quantidade, int Produto, int Terminais = 2);
