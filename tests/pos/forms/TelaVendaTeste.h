// Base dos testes das telas do PDV: banco no nível atual, produtos e respostas roteirizadas.
#pragma once

#include "tests/core/AmbienteRotinas.h"
#include "platform/ui/TRespostasDialogo.h"
#include "tests/platform/ui/AplicacaoTeste.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

/// Empresa 1 com o operador 1, três produtos (um de balança) e dois vendedores.
class TelaVenda : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { AplicacaoTeste(); }

    TelaVenda()
    {
        Ambiente.Executar(QStringLiteral(
            "INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, ATIVO, REFERENCIA, DESCRICAO, UNIDADE, "
            "PRC_VENDA, PRC_CUSTO, ESTOQUESALDO, ID_NCM, ID_CST_ORIGEM, ALIQ_ICMS, "
            "CFOP_DENTRO_ESTADO, BALANCA) VALUES (1, 1, 'SIM', 'CAF01', 'CAFE TORRADO 500G', "
            "'UN', 12.5, 8, 50, '09012100', 0, 18, 5102, 'NAO');"
            "INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, ATIVO, REFERENCIA, DESCRICAO, UNIDADE, "
            "PRC_VENDA, PRC_CUSTO, ESTOQUESALDO, ID_NCM, ID_CST_ORIGEM, ALIQ_ICMS, "
            "CFOP_DENTRO_ESTADO, BALANCA) VALUES (2, 1, 'SIM', 'ACU02', 'ACUCAR CRISTAL 1KG', "
            "'UN', 4.9, 3, 80, '17019900', 0, 18, 5102, 'NAO');"
            "INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, ATIVO, REFERENCIA, DESCRICAO, UNIDADE, "
            "PRC_VENDA, PRC_CUSTO, ESTOQUESALDO, ID_NCM, ID_CST_ORIGEM, ALIQ_ICMS, "
            "CFOP_DENTRO_ESTADO, BALANCA) VALUES (3, 1, 'SIM', 'QUE03', 'QUEIJO MUSSARELA KG', "
            "'KG', 39.9, 25, 20, '04061010', 0, 18, 5102, 'SIM');"
            "INSERT INTO CAD_PRODUTOS_CODBARRAS (ID_PRODUTO, COD_BARRAS) VALUES (1, "
            "'7891000100103');"
            "INSERT INTO CAD_PRODUTOS_CODBARRAS (ID_PRODUTO, COD_BARRAS) VALUES (2, "
            "'7896005800010');"
            "INSERT INTO CAD_COLABORADOR (CODIGO, NOME, CLASSIFICACAO) VALUES (1, 'MARIA SOUZA', "
            "'VENDEDOR');"
            "INSERT INTO CAD_COLABORADOR (CODIGO, NOME, CLASSIFICACAO) VALUES (2, 'JOSE LIMA', "
            "'VENDEDOR');"
            "INSERT INTO CAD_COLABORADOR (CODIGO, NOME, CLASSIFICACAO) VALUES (3, 'MARCOS RH', "
            "'GERENTE')"));
    }

    /// Mostra a janela fora da tela e a ativa (o foco e as saídas de campo dependem disso).
    static void Mostrar(QWidget& Janela)
    {
        Janela.setAttribute(Qt::WA_DontShowOnScreen);
        Janela.show();
        QApplication::setActiveWindow(&Janela);
        QCoreApplication::processEvents();
    }

    /// Os textos dos avisos do sistema mostrados, na ordem.
    QStringList Avisos() const
    {
        QStringList Lista;
        for (const auto& R : Respostas.Registros(QStringLiteral("TFrmAvisoSistema")))
            Lista << R.Textos.join(QLatin1Char('|'));
        return Lista;
    }

    TAmbienteRotinas Ambiente;
    TRespostasDialogo Respostas;
};
