// A tela de venda dirigida pelo teclado sobre um banco real: itens digitados, lidos, buscados,
// quantidade, preço, cliente, vendedor, desconto, cancelamento de item e pagamento em dinheiro.
#include "core/ObjetosGlobais.h"
#include "core/RotinasSQLFinanceiro.h"
#include "core/TBaseDados.h"
#include "core/TParametros.h"
#include "core/TSistema.h"
#include "pos/TModuloPDV.h"
#include "pos/TVendaPDV.h"
#include "pos/forms/RegistroFormulariosPDV.h"
#include "pos/forms/TFrmPDV.h"
#include "core/forms/RegistroFormularios.h"
#include "core/TCriptografia.h"
#include "tests/pos/forms/TelaPDVTeste.h"
#include "tests/support/Amostras.h"
#include "tests/support/TDecodificadorEscPos.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>

namespace {

TEST_F(TelaPDV, VendaPeloTecladoAteOTrocoEmDinheiro)
{
    EXPECT_EQ(FrmPDV, Tela.get());
    EXPECT_EQ(Tela->lblTipoDFe()->text(), "PDV");
    EXPECT_FALSE(Tela->EdtProdutoP()->isEnabled());
    Tecla(Qt::Key_F3);
    ASSERT_GT(Tela->Venda().CodigoVenda(), 0) << Avisos().join('\n').toStdString();
    ASSERT_TRUE(Tela->EdtProdutoP()->isEnabled());
    // A série do volume do drive da loja, em 8 dígitos hexadecimais.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}$"))
                    .match(Coluna(QStringLiteral("HDDSERIE")).toString())
                    .hasMatch());

    // "3*" e a referência digitada em minúsculas (o campo passa a maiúsculas).
    Digitar(QStringLiteral("3*"), false);
    EXPECT_TRUE(Tela->EdtProdutoP()->text().isEmpty());
    Digitar(QStringLiteral("1001"));
    // O código de barras lido.
    Digitar(QStringLiteral("7891000315507"));
    // A busca viva: "feij" lista CARIOCA e PRETO; Baixo e Enter levam o PRETO.
    Digitar(QStringLiteral("feij"), false);
    EXPECT_EQ(Tela->EdtProdutoP()->text(), "FEIJ");
    EXPECT_TRUE(Tela->DBGridBuscaP()->isVisibleTo(Tela.get()));
    EXPECT_EQ(ModuloPDV->QryPesqProd.QuantidadeLinhas(), 2);
    QTest::keyClick(Tela->EdtProdutoP(), Qt::Key_Down);
    QTest::keyClick(Tela->EdtProdutoP(), Qt::Key_Return);
    EXPECT_FALSE(Tela->DBGridBuscaP()->isVisibleTo(Tela.get()));
    // "12,50+" e o produto: o preço digitado vale sobre o cadastrado.
    Digitar(QStringLiteral("12,50+"), false);
    Digitar(QStringLiteral("3004"));
    EXPECT_EQ(Linhas(), "1 1001 3x22.5 -0; 2 1001 1x22.5 -0; 3 3003 1x8.6 -0; "
                        "4 3004 1x12.5 -0")
        << Avisos().join('\n').toStdString();
    EXPECT_EQ(Tela->lblPrecoUnit()->text(), "12,50");
    EXPECT_EQ(Saldo(11), 96);

    // F9: o CPF do cliente; F2: o vendedor.
    Respostas.Digitar(QStringLiteral("52998224725"), {Qt::Key_Return});
    Tecla(Qt::Key_F9);
    EXPECT_EQ(Coluna(QStringLiteral("CLIENTE_CPFCNPJ")).toString(), "52998224725");
    Respostas.Digitar(QStringLiteral("JO"), {Qt::Key_Return});
    Tecla(Qt::Key_F2);
    EXPECT_EQ(Coluna(QStringLiteral("ID_VENDEDOR")).toInt(), 2);
    EXPECT_EQ(Tela->lbVendedor()->text(), "Vendedor:JOSE LIMA");

    // Shift+D: 10% no item atual (o último); F4: sai o item 2, com o estoque de volta.
    Respostas.Digitar(QStringLiteral("10"), {Qt::Key_F5});
    Tecla(Qt::Key_D, Qt::ShiftModifier);
    Respostas.Digitar(QStringLiteral("2"), {Qt::Key_Return});
    Tecla(Qt::Key_F4);
    EXPECT_EQ(Linhas(), "1 1001 3x22.5 -0; 2 3003 1x8.6 -0; 3 3004 1x12.5 -1.25")
        << Avisos().join('\n').toStdString();
    EXPECT_EQ(Saldo(11), 97);
    EXPECT_DOUBLE_EQ(Coluna(QStringLiteral("TOTAL_NF")).toDouble(), 87.35);
    EXPECT_EQ(Tela->lblValorTotal()->text(), "R$ 87,35");

    // F5: dinheiro 100,00 sobre 87,35 dá troco de 12,65.
    const int Venda = Tela->Venda().CodigoVenda();
    Respostas.Teclar({Qt::Key_F1, Qt::Key_F5});
    Respostas.Digitar(QStringLiteral("100,00"), {Qt::Key_Return});
    Respostas.Clicar(QStringLiteral("btnImprimir"));
    Tecla(Qt::Key_F5);
    const auto Pagamentos = Respostas.Registros(QStringLiteral("TFrmPgtoPDV"));
    ASSERT_EQ(Pagamentos.size(), 1);
    EXPECT_EQ(Pagamentos.first().Resultado, QDialog::Accepted);
    const auto Lido = [&](const char* Campo) {
        return Ambiente
            .Valor(QStringLiteral("SELECT %1 FROM VENDAS WHERE CODIGO = %2")
                       .arg(QString::fromLatin1(Campo))
                       .arg(Venda))
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(Lido("VALORRECEBIDO"), 100);
    EXPECT_DOUBLE_EQ(Lido("TROCO"), 12.65);
    EXPECT_DOUBLE_EQ(Lido("VALORDINHEIRO"), 87.35);
    // A venda foi concluída e a tela voltou ao estado sem venda.
    EXPECT_FALSE(Tela->Venda().FVendaIniciada) << Avisos().join('\n').toStdString();
    EXPECT_FALSE(Tela->EdtProdutoP()->isEnabled());
    // O terminal não fiscal imprime o comprovante pela pré-visualização, com o número da venda.
    ASSERT_EQ(Respostas.Registros(QStringLiteral("TFrmPDVPrint")).size(), 1);
    EXPECT_EQ(Ambiente.Texto(QStringLiteral("SELECT STATUS || '|' || NFE_TRANSMITIDO FROM VENDAS "
                                            "WHERE CODIGO = %1")
                                 .arg(Venda)),
              "FATURADO|NAO");
    const QString Cupom = Impresso(QStringLiteral("comprovante_venda_tela_pdv.escpos"));
    EXPECT_TRUE(Cupom.contains(
        QStringLiteral("COMPROVANTE DE VENDA: %1").arg(Venda, 6, 10, QLatin1Char('0'))))
        << Cupom.toStdString();
    EXPECT_TRUE(Cupom.contains(QStringLiteral("87,35"))) << Cupom.toStdString();
}

TEST_F(TelaPDV, TeclasDoCaixaAbremReforcamEResumem)
{
    Ambiente.Executar(QStringLiteral("UPDATE OR INSERT INTO CAD_USUARIO (CODIGO, NOME, USERNAME, SENHA) "
                                     "VALUES (1, 'OPERADOR', 'operador', '%1') MATCHING (CODIGO);"
                                     "UPDATE CAIXA SET STATUS = 'FECHADO'")
                          .arg(TCriptografia::Criptografar(QStringLiteral("ABC1"))));
    // A abertura relê o caixa do usuário na conexão do módulo de dados, como no programa.
    Base.DBConexao.Params().Definir(QStringLiteral("Database"), Ambiente.Banco.Arquivo());
    Base.DBConexao.Conectar();
    const auto Abertos = [&] {
        return Ambiente.Contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE STATUS = "
                                              "'ABERTO' AND ID_USUARIO = 1"));
    };
    // Sem caixa aberto, F10 e o botão "Sangria" não abrem nada.
    Tecla(Qt::Key_F10);
    Tela->findChild<QPushButton*>(QStringLiteral("btnSangria"))->click();
    EXPECT_TRUE(Respostas.Registros().isEmpty());

    // Shift+A: a abertura com o operador da tela; a senha em minúsculas, sem valor inicial.
    Respostas.Digitar(QStringLiteral("abc1"), {Qt::Key_F2});
    Respostas.Clicar(QStringLiteral("btnImprimir"));
    Tecla(Qt::Key_A, Qt::ShiftModifier);
    const auto Abertura = Respostas.Registros(QStringLiteral("TFrmAbreCaixa"));
    ASSERT_EQ(Abertura.size(), 1) << Avisos().join('\n').toStdString();
    EXPECT_EQ(Abertura.first().Resultado, QDialog::Accepted) << Avisos().join('\n').toStdString();
    EXPECT_EQ(Abertos(), 1);
    EXPECT_EQ(Tela->Venda().FSituacaoCaixa, "ABERTO");
    EXPECT_TRUE(Impresso(QStringLiteral("abertura_caixa_tela_pdv.escpos"))
                    .contains(QStringLiteral("ABERTURA DE CAIXA")));
    // De novo: o caixa já está aberto, o aviso e nenhum diálogo.
    Tecla(Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(Respostas.Registros(QStringLiteral("TFrmAbreCaixa")).size(), 1);
    EXPECT_TRUE(Avisos().last().contains(QStringLiteral("Caixa já está Aberto.")));
    EXPECT_EQ(Abertos(), 1);

    // F10: o reforço do caixa aberto, com o operador da tela; Esc sai sem gravar.
    Respostas.Teclar({Qt::Key_Escape});
    Tecla(Qt::Key_F10);
    const auto Reforco = Respostas.Registros(QStringLiteral("TFrmReforcoCaixaPDV"));
    ASSERT_EQ(Reforco.size(), 1);
    EXPECT_EQ(Reforco.first().Resultado, QDialog::Rejected);
    EXPECT_EQ(Ambiente.Contar(QStringLiteral("SELECT COUNT(*) FROM CAIXA_MOVIMENTO WHERE "
                                             "TIPO_MOVIMENTO <> 'SALDO INICIAL'")),
              0);

    // F7: o resumo financeiro do caixa pela pré-visualização, na impressora de cupom.
    Respostas.Clicar(QStringLiteral("btnImprimir"));
    Tecla(Qt::Key_F7);
    const QString Resumo = Impresso(QStringLiteral("resumo_caixa_tela_pdv.escpos"));
    EXPECT_TRUE(Resumo.contains(QStringLiteral(">> RESUMO FINANCEIRO <<"))) << Resumo.toStdString();
}

TEST_F(TelaPDV, F5RecusaTotalZeroBalancaSemPesoEPagamentoMenor)
{
    Tecla(Qt::Key_F3);
    // Sem itens: nada a receber, nenhum diálogo de pagamento.
    Tecla(Qt::Key_F5);
    EXPECT_TRUE(Avisos().last().contains("Não há valor a receber na venda."))
        << Avisos().join('\n').toStdString();
    EXPECT_TRUE(Respostas.Registros(QStringLiteral("TFrmPgtoPDV")).isEmpty());

    // O queijo de balança: o peso manual cancelado deixa a linha sem peso, que barra o próximo
    // item e o F5.
    Digitar(QStringLiteral("1001"));
    Respostas.Teclar({Qt::Key_Escape});
    Digitar(QStringLiteral("2002"));
    Digitar(QStringLiteral("3003"));
    EXPECT_TRUE(
        Avisos().last().contains("Produto [QUEIJO MINAS KG] ainda não foi pesado na balança"))
        << Avisos().join('\n').toStdString();
    Tecla(Qt::Key_F5);
    EXPECT_TRUE(Avisos().last().contains("ainda não foi pesado na balança"))
        << Avisos().join(QLatin1Char(10)).toStdString();
    EXPECT_TRUE(Respostas.Registros(QStringLiteral("TFrmPgtoPDV")).isEmpty());

    // "/" pesa à mão (sem balança configurada): 0,350 kg troca a linha.
    Respostas.Digitar(QStringLiteral("0,350"), {Qt::Key_Return});
    Digitar(QStringLiteral("/"), false);
    EXPECT_EQ(Linhas(), "1 1001 1x22.5 -0; 2 2002 0.35x40 -0") << Avisos().join('\n').toStdString();
    EXPECT_EQ(Tela->lblQtde()->text(), "0,350");

    // Recebido menor que o devido: o pagamento não fecha; sair dele limpa o que havia.
    Respostas.Teclar({Qt::Key_F1, Qt::Key_F5, Qt::Key_Escape});
    Respostas.Digitar(QStringLiteral("10"), {Qt::Key_Return});
    Respostas.Teclar({Qt::Key_Return}); // o aviso
    Respostas.Teclar({Qt::Key_Return}); // "sim" à pergunta de sair
    Tecla(Qt::Key_F5);
    EXPECT_TRUE(Avisos().join('\n').contains("Valor pago é insuficiente para concluir venda."));
    EXPECT_TRUE(Tela->Venda().FVendaIniciada);
    EXPECT_FALSE(Tela->Venda().FPagamentoIniciado);
    EXPECT_DOUBLE_EQ(Coluna(QStringLiteral("VALORDINHEIRO")).toDouble(), 0);
    EXPECT_EQ(Coluna(QStringLiteral("STATUS")).toString(), "ABERTO");
}

TEST_F(TelaPDV, TeclasDeComandoCancelamentoESaida)
{
    Tecla(Qt::Key_F3);
    Digitar(QStringLiteral("2*"), false);
    Digitar(QStringLiteral("1001"));
    EXPECT_EQ(Saldo(11), 98);
    // Shift com letra fora do mapa escreve no campo; sem produto, Enter limpa sem aviso.
    QTest::keyClick(Tela->EdtProdutoP(), Qt::Key_X, Qt::ShiftModifier);
    QTest::keyClicks(Tela->EdtProdutoP(), QStringLiteral("yz"));
    EXPECT_EQ(Tela->EdtProdutoP()->text(), "XYZ");
    QTest::keyClick(Tela->EdtProdutoP(), Qt::Key_Return);
    EXPECT_TRUE(Tela->EdtProdutoP()->text().isEmpty());
    // "-" e Del limpam o campo; Alt+F4 não cancela item.
    QTest::keyClicks(Tela->EdtProdutoP(), QStringLiteral("ABC-"));
    EXPECT_TRUE(Tela->EdtProdutoP()->text().isEmpty());
    Tecla(Qt::Key_F4, Qt::AltModifier);
    EXPECT_TRUE(Respostas.Registros(QStringLiteral("TFrmExcluirItem")).isEmpty());
    EXPECT_TRUE(Avisos().isEmpty()) << Avisos().join('\n').toStdString();

    // F6 com "não" mantém a venda; com "sim" a apaga e devolve o estoque.
    const int Venda = Tela->Venda().CodigoVenda();
    Respostas.Clicar(QStringLiteral("btn_Nao"));
    Tecla(Qt::Key_F6);
    EXPECT_TRUE(Tela->Venda().FVendaIniciada);
    Tecla(Qt::Key_F6);
    EXPECT_FALSE(Tela->Venda().FVendaIniciada);
    EXPECT_EQ(
        Ambiente.Contar(QStringLiteral("SELECT COUNT(*) FROM VENDAS WHERE CODIGO = %1").arg(Venda)),
        0);
    EXPECT_EQ(Saldo(11), 100);

    // Esc com venda na tela pergunta; "não" fica, "sim" cancela a venda e fecha a tela.
    Tecla(Qt::Key_F3);
    Digitar(QStringLiteral("1001"));
    Respostas.Clicar(QStringLiteral("btn_Nao"));
    Tecla(Qt::Key_Escape);
    EXPECT_TRUE(Tela->isVisible());
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(Tela->isVisible());
    EXPECT_EQ(Saldo(11), 100);
    EXPECT_EQ(Ambiente.Contar(QStringLiteral("SELECT COUNT(*) FROM VENDAS")), 0);
}

TEST_F(TelaPDV, VendaDeixadaAbertaVoltaNaProximaF3)
{
    Tecla(Qt::Key_F3);
    const int Venda = Tela->Venda().CodigoVenda();
    Digitar(QStringLiteral("3003"));
    // O programa parou com a venda aberta: a próxima tela a oferece na F3 ("sim" restaura).
    Tela.reset();
    Tela = std::make_unique<TFrmPDV>();
    Mostrar(*Tela);
    Respostas.Limpar();
    Tecla(Qt::Key_F3);
    ASSERT_FALSE(Respostas.Registros().isEmpty());
    EXPECT_TRUE(Respostas.Registros().first().Textos.join('|').contains(
        "Há uma venda pendente... Deseja restaurar?"));
    EXPECT_EQ(Tela->Venda().CodigoVenda(), Venda);
    EXPECT_TRUE(Tela->EdtProdutoP()->isEnabled());
    EXPECT_EQ(Tela->lblValorTotal()->text(), "R$ 8,60");
    EXPECT_EQ(Tela->JvDBGrid1()->model()->rowCount(), 1);
}

TEST_F(TelaPDV, F12ImportaOPedidoEscolhidoNaProcura)
{
    Ambiente.Executar(QStringLiteral(
        "INSERT INTO CAD_CLIENTES (CODIGO, NOME, CPF_CNPJ) VALUES (7, 'ANA PEREIRA', "
        "'52998224725');"
        "INSERT INTO PEDIDOS (CODIGO, EMPRESA, CLIENTE, VENDEDOR, DATA, STATUS, VLR_TOTAL) VALUES "
        "(501, 1, 7, 2, '2026-12-10', 'NAO', 30.40);"
        "INSERT INTO PEDIDOS (CODIGO, EMPRESA, CLIENTE, DATA, STATUS, VLR_TOTAL) VALUES "
        "(502, 1, 1, '2026-12-11', 'NAO', 9);"
        "INSERT INTO PEDIDOS_ITENS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, VLR_UNIT, QTDE, "
        "DESCONTO) VALUES (501, 1, '1001', 'ARROZ 5KG', 22.50, 1, 0);"
        "INSERT INTO PEDIDOS_ITENS (CODIGO, EMPRESA, REFERENCIA, DESCRICAO, VLR_UNIT, QTDE, "
        "DESCONTO) VALUES (501, 1, '3004', 'FEIJAO CARIOCA 1KG', 7.90, 1, 0)"));
    // A procura pelo cliente ("ana"), Enter; a pergunta "sim"; o aviso final.
    Respostas.Digitar(QStringLiteral("ana"), {Qt::Key_Return});
    Tecla(Qt::Key_F12);
    const auto Registros = Respostas.Registros();
    ASSERT_GE(Registros.size(), 3) << Avisos().join('\n').toStdString();
    EXPECT_EQ(Registros.at(0).Classe, "TPedidoProcurar");
    EXPECT_EQ(Registros.at(0).Titulo, "Pesquisa");
    EXPECT_TRUE(Registros.at(1).Textos.join('|').contains("PEDIDO.......: 501"));
    EXPECT_TRUE(Registros.at(1).Textos.join('|').contains("CLIENTE......: ANA PEREIRA"));
    EXPECT_TRUE(Avisos().last().contains("Pedido importado com sucesso."));
    EXPECT_TRUE(Avisos().last().contains("Importação de Pedido [501]"));
    EXPECT_EQ(Linhas(), "1 1001 1x22.5 -0; 2 3004 1x7.9 -0");
    EXPECT_EQ(Coluna(QStringLiteral("ID_PEDIDO")).toInt(), 501);
    EXPECT_EQ(Saldo(11), 99); // as linhas do pedido tiram o estoque como os itens digitados
    EXPECT_EQ(Coluna(QStringLiteral("ID_VENDEDOR")).toInt(), 2);
    EXPECT_EQ(Tela->lblValorTotal()->text(), "R$ 30,40");
    // Com a venda na tela, F12 recusa.
    Tecla(Qt::Key_F12);
    EXPECT_TRUE(Avisos().last().contains("Venda já foi iniciada."));
}

TEST_F(TelaPDV, ShiftComLetraAbreAsTelasRegistradas)
{
    // Uma tela de clientes registrada pelo nome abre com Shift+C; sem registro, Shift+I não abre
    // nada nem escreve no campo.
    RegistrarCriadorFormulario(QStringLiteral("TFrmClientes"), [](QWidget* Dono) {
        auto* Tela = new QDialog(Dono);
        Tela->setWindowTitle(QStringLiteral("Clientes"));
        return Tela;
    });
    Tecla(Qt::Key_F3);
    Tecla(Qt::Key_C, Qt::ShiftModifier);
    ASSERT_EQ(Respostas.Registros().size(), 1);
    EXPECT_EQ(Respostas.Registros().first().Titulo, "Clientes");
    if (!ExisteCriadorFormulario(QStringLiteral("TFrmManutencaoNFCePDV"))) {
        QTest::keyClick(Tela->EdtProdutoP(), Qt::Key_I, Qt::ShiftModifier);
        EXPECT_EQ(Respostas.Registros().size(), 1);
        EXPECT_TRUE(Tela->EdtProdutoP()->text().isEmpty());
    }
}

TEST_F(TelaPDV, ShiftIAbreAsVendasEmitidasDoCaixa)
{
    // Registradas as telas do PDV, Shift+I abre as vendas emitidas do terminal não fiscal.
    RegistrarFormulariosPDV();
    Tecla(Qt::Key_I, Qt::ShiftModifier);
    ASSERT_EQ(Respostas.Registros().size(), 1);
    EXPECT_EQ(Respostas.Registros().first().Classe, QStringLiteral("TFrmManutencaoNFCePDV"));
    EXPECT_EQ(Respostas.Registros().first().Titulo, QStringLiteral("Vendas Emitidas (PDV)"));
    EXPECT_TRUE(Tela->EdtProdutoP()->text().isEmpty());
}

} // namespace
