// A tela de venda num terminal não fiscal com o caixa aberto, para os testes que vendem por ela.
#pragma once

#include "core/ObjetosGlobais.h"
#include "core/RotinasSQLFinanceiro.h"
#include "core/TBaseDados.h"
#include "core/TParametros.h"
#include "core/TSistema.h"
#include "pos/TModuloPDV.h"
#include "pos/TVendaPDV.h"
#include "pos/forms/TFrmPDV.h"
#include "tests/pos/forms/TelaVendaTeste.h"
#include "tests/support/Amostras.h"
#include "tests/support/TDecodificadorEscPos.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <memory>

/// O terminal não fiscal "CAIXA01" com o caixa do operador 1 aberto e a tela de venda mostrada.
class TelaPDV : public TelaVenda
{
protected:
    // Sets up the terminal, its data and the open cashier, and only then builds and shows the
    // form.
    TelaPDV()
    {
        // The terminal name must match the CONFIG_TERMINAIS row and the cashier opened below.
        Base.NomeTerminal = QStringLiteral("CAIXA01");
        // Points the global base at this fixture's member. The destructor clears it again.
        BaseDados = &Base;
        // The configuration file lives in the temporary folder and is removed along with it.
        FSistema->SetArquivoCFG(Pasta.filePath(QStringLiteral("Orvi.ini")));
        // The terminal's EscPos printer port is the file cupom.prn in the temporary folder, so
        // printed output lands where Impresso reads it. All four products use NCMs that have IBPT
        // rows, and only 2002 is weighed.
        Ambiente.Executar(
            QStringLiteral(
                "INSERT INTO CONFIG_TERMINAIS (NOME, EMPRESA, PDVTIPOFISCAL, NFCE_DANFE, "
                "ABRIRGAVETA, "
                "MODELOESCPOS, PORTAESCPOS, NFCE_QRCODE) VALUES ('CAIXA01', 1, 'NAOFISCAL', 'PDV', "
                "'NAO', 'ppEscPosEpson', '%1', 2);"
                "INSERT INTO CAD_CLIENTES (CODIGO, NOME) VALUES (1, 'CONSUMIDOR FINAL');"
                "INSERT INTO CAD_NCM (CODIGO, DESCRICAO) VALUES ('10063021', 'ARROZ');"
                "INSERT INTO CAD_NCM (CODIGO, DESCRICAO) VALUES ('04069000', 'QUEIJO');"
                "INSERT INTO CAD_IBPT (ID, EXTIPI, TIPO, ALIQ_NACIONAL, ALIQ_IMPORTADO, "
                "ALIQ_ESTADUAL, "
                "ALIQ_MUNICIPAL) VALUES ('10063021', '', 0, 4.2, 6, 7, 0);"
                "INSERT INTO CAD_IBPT (ID, EXTIPI, TIPO, ALIQ_NACIONAL, ALIQ_IMPORTADO, "
                "ALIQ_ESTADUAL, "
                "ALIQ_MUNICIPAL) VALUES ('04069000', '', 0, 9.8, 12, 18, 0);"
                "INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, UNIDADE, "
                "PRC_VENDA, "
                "PRC_CUSTO, ESTOQUESALDO, ATIVO, BALANCA, ID_NCM, ID_CST_ORIGEM, ALIQ_ICMS, "
                "CFOP_DENTRO_ESTADO) VALUES (11, 1, '1001', 'ARROZ 5KG', 'UN', 22.50, 18, 100, "
                "'SIM', "
                "'NAO', '10063021', 0, 18, 5102);"
                "INSERT INTO CAD_PRODUTOS_CODBARRAS (ID_PRODUTO, COD_BARRAS) VALUES (11, "
                "'7891000315507');"
                "INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, UNIDADE, "
                "PRC_VENDA, "
                "ESTOQUESALDO, ATIVO, BALANCA, ID_NCM, ALIQ_ICMS, CFOP_DENTRO_ESTADO) VALUES (12, "
                "1, "
                "'2002', 'QUEIJO MINAS KG', 'KG', 40, 50, 'SIM', 'SIM', '04069000', 0, 5405);"
                "INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, UNIDADE, "
                "PRC_VENDA, "
                "ESTOQUESALDO, ATIVO, BALANCA, ID_NCM, ALIQ_ICMS, CFOP_DENTRO_ESTADO) VALUES (13, "
                "1, "
                "'3003', 'FEIJAO PRETO 1KG', 'UN', 8.60, 50, 'SIM', 'NAO', '10063021', 18, 5102);"
                "INSERT INTO CAD_PRODUTOS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, UNIDADE, "
                "PRC_VENDA, "
                "ESTOQUESALDO, ATIVO, BALANCA, ID_NCM, ALIQ_ICMS, CFOP_DENTRO_ESTADO) VALUES (14, "
                "1, "
                "'3004', 'FEIJAO CARIOCA 1KG', 'UN', 7.90, 50, 'SIM', 'NAO', '10063021', 18, 5102)")
                .arg(Pasta.filePath(QStringLiteral("cupom.prn"))));
        FParametros->Alerta.EstoqueNegativo = QStringLiteral("NAO");
        FParametros->Empresa.NomeFantasia = QStringLiteral("LOJA UM");
        // Opens the cashier of user 1 on CAIXA01 before the form exists.
        SQLAbreCaixaPDV(1, 0, QStringLiteral("CAIXA01"), 100);
        Tela = std::make_unique<TFrmPDV>();
        Mostrar(*Tela);
    }

    ~TelaPDV() override
    {
        // The form is destroyed first, while BaseDados still points at Base. Base and Pasta are
        // destroyed only after this body.
        Tela.reset();
        BaseDados = nullptr;
    }

    void Tecla(int Chave, Qt::KeyboardModifiers Mod = Qt::NoModifier)
    {
        // The key is sent to the form widget itself, not to a child field.
        QTest::keyClick(Tela.get(), Qt::Key(Chave), Mod);
    }
    /// Digita no campo do produto (e tecla Enter quando pedido).
    void Digitar(const QString& Texto, bool Enter = true)
    {
        // Types into the product field. Without Enter the text stays there unsubmitted.
        QTest::keyClicks(Tela->EdtProdutoP(), Texto);
        if (Enter)
            QTest::keyClick(Tela->EdtProdutoP(), Qt::Key_Return);
    }
    QVariant Coluna(const QString& Nome)
    {
        // Reads a column of the sale the form currently holds.
        return Ambiente.Valor(QStringLiteral("SELECT %1 FROM VENDAS WHERE CODIGO = %2")
                                  .arg(Nome)
                                  .arg(Tela->Venda().CodigoVenda()));
    }
    std::string Linhas()
    {
        TConsulta Q(Ambiente.Banco.Conexao(),
                    QStringLiteral("SELECT ITEM, CODIGOBARRA, QUANTIDADE, VLR_UNIT, VLR_DESCONTO "
                                   "FROM VENDAS_ITENS WHERE CODIGO = :C ORDER BY ITEM"));
        Q.Param(QStringLiteral("C"), Tela->Venda().CodigoVenda());
        Q.Abrir();
        QStringList L;
        // Quantity, price and discount come in as plain doubles, so a line reads like "1 1001
        // 2x22.5 -0", without fixed decimals.
        for (Q.Primeiro(); !Q.Eof(); Q.Proximo())
            L << QStringLiteral("%1 %2 %3x%4 -%5")
                     .arg(Q.Campo(0).AsInteger())
                     .arg(Q.Campo(1).AsString())
                     .arg(Q.Campo(2).AsDouble())
                     .arg(Q.Campo(3).AsDouble())
                     .arg(Q.Campo(4).AsDouble());
        return L.join(QStringLiteral("; ")).toStdString();
    }
    /// O texto impresso na porta da impressora de cupom (e sua amostra); a porta é esvaziada.
    QString Impresso(const QString& Amostra)
    {
        // A missing file gives empty bytes. Removing the file afterwards means each call sees only
        // what was printed since the previous call.
        QFile F(Pasta.filePath(QStringLiteral("cupom.prn")));
        const QByteArray Bytes = F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
        F.close();
        F.remove();
        // The raw bytes are saved as a sample before being decoded from EscPos commands to text.
        GravarAmostra(Amostra, Bytes);
        return TDecodificadorEscPos(Bytes).Texto();
    }
    double Saldo(int Produto)
    {
        return Ambiente
            .Valor(QStringLiteral("SELECT ESTOQUESALDO FROM CAD_PRODUTOS WHERE CODIGO = %1")
                       .arg(Produto))
            .toDouble();
    }

    // Declared first, so it outlives Base and Tela. QTemporaryDir deletes the folder, with the
    // configuration and print files, when it is destroyed.
    QTemporaryDir Pasta;
    TBaseDados Base;
    std::unique_ptr<TFrmPDV> Tela;
};
