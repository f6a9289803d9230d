// Ambiente dos testes do caixa do balcão: banco no nível atual, operador com senha, banco e cofre.
#pragma once

#include "core/TBaseDados.h"
#include "core/TCriptografia.h"
#include "platform/db/TConsulta.h"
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

inline TAmbienteCaixa::TAmbienteCaixa()
{
    Executar(QStringLiteral(
                 "UPDATE OR INSERT INTO CAD_USUARIO (CODIGO, NOME, USERNAME, SENHA) VALUES (1, "
                 "'OPERADOR', 'operador', '%1') MATCHING (CODIGO);"
                 "INSERT INTO CAD_BANCOS (CODIGO, NOME) VALUES (237, ' BANCO BRADESCO ');"
                 "INSERT INTO CONTA_CORRENTE (CODIGO, EMPRESA, BANCO, AGENCIA, CTA_CORRENTE, "
                 "CTA_CORRENTE_DIG, NOME_CORRENTISTA) VALUES (3, 1, 237, '0123 ', '45678', '9', "
                 "'LOJA UM');"
                 "INSERT INTO COFRE (CODIGO, STATUS, DATA_ABRE) VALUES (4, 'ABERTO', '2026-12-01');"
                 "INSERT INTO COFRE (CODIGO, STATUS, DATA_ABRE) VALUES (5, 'FECHADO', "
                 "'2026-11-01');"
                 "INSERT INTO CONFIG_TERMINAIS (NOME, NFCE_DANFE) VALUES ('%2', 'TELA')")
                 .arg(TCriptografia::Criptografar(QStringLiteral("ABC1")), Terminal()));
}

inline QString TAmbienteCaixa::Terminal()
{
    return TBaseDados::Getcomputer();
}

inline void TAmbienteCaixa::DefinirImpressora(const QString& Modelo, const QString& Porta,
                                              const QString& NFCeDanfe)
{
    TConsulta Gravar(
        Banco.Conexao(),
        QStringLiteral("UPDATE CONFIG_TERMINAIS SET MODELOESCPOS = :MODELO, "
                       "PORTAESCPOS = :PORTA, NFCE_DANFE = :DANFE WHERE NOME = :NOME"));
    Gravar.Param("MODELO", Modelo);
    Gravar.Param("PORTA", Porta);
    Gravar.Param("DANFE", NFCeDanfe);
    Gravar.Param("NOME", Terminal());
    Gravar.Executar();
}

inline QString TAmbienteCaixa::MovimentosCaixa()
{
    return Texto(QStringLiteral(
        "SELECT LIST(TIPO_MOVIMENTO || ':' || DC || ':' || VLR_CREDITO || ':' || VLR_DEBITO || "
        "':' || HISTORICO || ':' || ID_CAIXA, '#') FROM (SELECT * FROM CAIXA_MOVIMENTO ORDER BY "
        "CODIGO)"));
}

inline QString TAmbienteCaixa::MovimentosCofre()
{
    return Texto(QStringLiteral(
        "SELECT LIST(ID_COFRE || ':' || DC || ':' || VL_CREDITO || ':' || VL_DEBITO || ':' || "
        "HISTORICO || ':' || ID_CAIXA || ':' || CONFERIDO, '#') FROM (SELECT * FROM "
        "COFRE_MOVIMENTO ORDER BY CODIGO)"));
}

inline QString TAmbienteCaixa::MovimentosBanco()
{
    return Texto(QStringLiteral(
        "SELECT LIST(CTA_CORRENTE || ':' || DC || ':' || VLR_CREDITO || ':' || VLR_DEBITO || ':' "
        "|| HISTORICO, '#') FROM (SELECT * FROM CONTA_CORRENTE_MOVIMENTO ORDER BY CODIGO)"));
}
