// Testes do cadastro da empresa nova sobre um banco embutido real, aberto como a partida o abre.
#include "backoffice/registrations/forms/TFrmCadEmpresa.h"
#include "backoffice/registrations/forms/TFrmPesquisaMunicipio.h"
#include "platform/db/TCampo.h"
#include "platform/ui/TRespostasDialogo.h"
#include "tests/backoffice/TModuloDadosTeste.h"
#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/support/ImpressaoQt.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CadEmpresa : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { AplicacaoTeste(); }

    // Every test gets a fresh form whose QryParametros is reopened with EMPRESA -1 and put into
    // insert. So each test starts on a new unsaved row, with no company in the table.
    void SetUp() override
    {
        Form = std::make_unique<TFrmCadEmpresa>();
        // The name FrmCadEmpresa is pointed at this instance, so code that reaches the form
        // through that name works on the one under test.
        FrmCadEmpresa = Form.get();
        TConsulta& Qry = Form->QryParametros;
        Qry.Fechar();
        Qry.Param("EMPRESA", -1);
        Qry.Abrir();
        Qry.Inserir();
    }

    // Making the form the active window lets focus and key handling behave as they do for an
    // operator.
    void Mostrar()
    {
        Form->show();
        QApplication::setActiveWindow(Form.get());
    }

    // A missing child records a failure naming it, but still returns nullptr to the caller.
    template <typename T = QLineEdit> T* Componente(const char* Nome)
    {
        T* C = Form->findChild<T*>(Nome);
        EXPECT_NE(C, nullptr) << Nome;
        return C;
    }

    /// Digita na caixa como o operador (o texto passa pelas regras de maiúsculas da caixa).
    void Digitar(const char* Caixa, const QString& Texto)
    {
        QLineEdit* Edit = Componente(Caixa);
        Edit->clear();
        QTest::keyClicks(Edit, Texto);
    }

    /// A saída da caixa por Tab, como a troca de foco a entrega.
    void Sair(const char* Caixa)
    {
        // A synthetic FocusOut with TabFocusReason is sent straight to the box instead of moving
        // focus. Processing events afterwards lets work posted by the exit handler finish before
        // the next check.
        QFocusEvent Saida(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(Componente(Caixa), &Saida);
        QCoreApplication::processEvents();
    }

    void Clicar(const char* Botao) { Componente<QPushButton>(Botao)->click(); }

    // Counts the rows directly in the test database, independent of the form's own query.
    int Empresas() { return Dados.Valor("SELECT COUNT(*) FROM CONFIG_EMPRESAS").toInt(); }

    // Joins each recorded dialog's texts into one line. It is used only to print unexpected
    // dialogs in failure messages.
    QStringList Mensagens() const
    {
        QStringList Textos;
        for (const TRegistroDialogo& R : Respostas.Registros())
            Textos << R.Textos.join(' ');
        return Textos;
    }

    TModuloDadosTeste Dados;
    TRespostasDialogo Respostas;
    std::unique_ptr<TFrmCadEmpresa> Form;
};

TEST_F(CadEmpresa, GravarComIEVaziaGravaALinhaComOsPadroes)
{
    Mostrar();
    EXPECT_EQ(Form->windowTitle(), "Cadastro Empresa Nova");
    EXPECT_TRUE(Componente<QRadioButton>("rbJuridica")->isChecked());
    Digitar("EditRazaoSocial", "Loja Nova");
    // The box uppercases as it receives keys.
    EXPECT_EQ(Componente("EditRazaoSocial")->text(), "LOJA NOVA");
    Digitar("EditEmail", "Contato@Loja.COM");
    Digitar("EditCNPJ", "11222333000181");
    Sair("EditCNPJ");
    EXPECT_EQ(Componente("EditCNPJ")->text(), "11.222.333/0001-81");
    Digitar("edtCEP", "01310100");
    Sair("edtCEP");
    EXPECT_EQ(Componente("edtCEP")->text(), "01310-100");
    auto* Regime = Componente<QComboBox>("cbRegimeTributario");
    // The regime starts with no selection. activated is emitted by hand because setCurrentIndex
    // alone does not emit it. Index 2 is expected to be saved as REGIME_TRIB 3.
    EXPECT_EQ(Regime->currentIndex(), -1);
    Regime->setCurrentIndex(2);
    emit Regime->activated(2);

    Clicar("btnGravar");

    EXPECT_EQ(Form->result(), QDialog::Accepted);
    EXPECT_TRUE(Respostas.Registros().isEmpty()) << Mensagens().join('\n').toStdString();
    ASSERT_EQ(Empresas(), 1);
    TConsulta Linha(Dados.Dados.DBConexao, "SELECT * FROM CONFIG_EMPRESAS");
    Linha.Abrir();
    // The fields the operator filled, plus those the form fills on its own. Each is compared as a
    // string, so numbers and text share one check.
    const struct
    {
        const char* Campo;
        QVariant Valor;
    } Esperados[] = {
        {"RAZAO_SOCIAL", "LOJA NOVA"},
        {"EMAIL", "contato@loja.com"},
        {"CNPJ", "11.222.333/0001-81"},
        {"END_CEP", "01310-100"},
        {"REGIME_TRIB", 3},
        {"TIPO", "JURIDICA"},
        {"CONF_ESTOQUENEGATIVO", "SIM"},
        {"END_IDPAIS", 1058},
        {"END_NOMEPAIS", "BRASIL"},
        {"NFCE_QRCODE", 2},
        {"PLA_CONTAS_COMISSAO", 283},
        {"PLA_CONTAS_VENDASPADRAO", 205},
        {"PLA_CONTAS_FORNECEDOR", 229},
        {"PLA_CONTAS_VENDACANCELADA", 212},
        {"PLA_CONTAS_RECEBJUROS", 335},
        {"PLA_CONTAS_RECEBEMULTA", 333},
        {"PLA_CONTAS_PGTOJUROS", 330},
        {"PLA_CONTAS_PGTOMULTA", 377},
        {"PLA_CONTAS_DESC_RECEBIDO", 334},
        {"PLA_CONTAS_DESC_CONCEDIDO", 331},
    };
    for (const auto& E : Esperados)
        EXPECT_EQ(Linha.Campo(E.Campo).AsString(), E.Valor.toString()) << E.Campo;
    // The blank registration is stored as NULL, not as an empty string.
    EXPECT_TRUE(Linha.Campo("INSC_ESTADUAL").IsNull());
    // The saved row gets a positive key, not the -1 used to open the query.
    EXPECT_GT(Linha.Campo("EMPRESA").AsInteger(), 0);
}

TEST_F(CadEmpresa, OsPadroesValemMesmoSemNadaPreenchido)
{
    Mostrar();
    Clicar("btnGravar");
    ASSERT_EQ(Empresas(), 1);
    EXPECT_EQ(Dados.Valor("SELECT PLA_CONTAS_PGTOMULTA FROM CONFIG_EMPRESAS").toInt(), 377);
    EXPECT_EQ(Dados.Valor("SELECT TIPO FROM CONFIG_EMPRESAS").toString(), "JURIDICA");
}

TEST_F(CadEmpresa, CancelarEFecharDescartamALinha)
{
    Mostrar();
    Digitar("EditRazaoSocial", "Loja");
    // Cancel rejects the dialog, hides it, and takes the query from insert back to browsing
    // without writing a row.
    Clicar("btnCancelar");
    EXPECT_EQ(Form->result(), QDialog::Rejected);
    EXPECT_FALSE(Form->isVisible());
    EXPECT_EQ(Form->QryParametros.Estado(), TEstadoConsulta::Navegando);
    EXPECT_EQ(Empresas(), 0);

    // Esc não fecha; o fechar da janela descarta como o cancelar.
    Form->QryParametros.Inserir();
    Mostrar();
    QTest::keyClick(Form.get(), Qt::Key_Escape);
    EXPECT_TRUE(Form->isVisible());
    Form->close();
    EXPECT_EQ(Form->QryParametros.Estado(), TEstadoConsulta::Navegando);
    EXPECT_EQ(Empresas(), 0);
}

TEST_F(CadEmpresa, DocumentoRecusadoNaSaidaAvisaEImpedeGravar)
{
    // Each case first clicks the person type, which also relabels lblCNPJ. Leaving the box with a
    // refused document must show exactly one dialog containing the matching message.
    const struct
    {
        bool Fisica;
        const char* Documento;
        const char* Mensagem;
    } Casos[] = {
        {false, "11222333000182", "CNPJ inválido ou não informado!"},
        {false, "", "CNPJ inválido ou não informado!"},
        {true, "11222333000181", "CPF inválido ou não informado!"},
    };
    Mostrar();
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(Caso.Documento);
        Respostas.Limpar();
        Componente<QRadioButton>(Caso.Fisica ? "rbFisica" : "rbJuridica")->click();
        EXPECT_EQ(Componente<QLabel>("lblCNPJ")->text(), Caso.Fisica ? "CPF" : "CNPJ");
        Digitar("EditCNPJ", Caso.Documento);
        Sair("EditCNPJ");
        ASSERT_EQ(Respostas.Registros().size(), 1);
        EXPECT_TRUE(Respostas.Registros()[0].Textos.join(' ').contains(Caso.Mensagem))
            << Mensagens().join('\n').toStdString();

        Clicar("btnGravar"); // o clique que tirou o foco da caixa não grava
        EXPECT_TRUE(Form->isVisible());
        // The form stays open and no row is written, so a refused document blocks saving.
        EXPECT_EQ(Empresas(), 0);
    }
    // Corrigido o documento, a saída passa e a gravação segue.
    Digitar("EditCNPJ", "52998224725");
    Sair("EditCNPJ");
    EXPECT_EQ(Componente("EditCNPJ")->text(), "529.982.247-25");
    Clicar("btnGravar");
    EXPECT_EQ(Empresas(), 1);
    EXPECT_EQ(Dados.Valor("SELECT TIPO FROM CONFIG_EMPRESAS").toString(), "FISICA");
    EXPECT_EQ(Dados.Valor("SELECT CNPJ FROM CONFIG_EMPRESAS").toString(), "529.982.247-25");
}

TEST_F(CadEmpresa, InscricaoEstadualConferidaPelaUF)
{
    // An SP number with its last digit changed is refused, and so is a valid number with no UF.
    // Only the valid SP number is saved, and it is saved formatted.
    const struct
    {
        const char* UF;
        const char* Inscricao;
        const char* Gravada; ///< nullptr: recusada
    } Casos[] = {
        {"SP", "110042490115", nullptr},
        {"", "110042490114", nullptr},
        {"SP", "110042490114", "110.042.490.114"},
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(std::string(Caso.UF) + " " + Caso.Inscricao);
        Respostas.Limpar();
        Form->hide(); // mostrar de novo recarrega as caixas da linha
        // The UF is set directly on the query field, so the reload on Mostrar shows it in the
        // boxes.
        Form->QryParametros.Campo("END_UF").Definir(QString::fromLatin1(Caso.UF));
        Mostrar();
        Digitar("EditIE", Caso.Inscricao);
        Clicar("btnGravar");
        if (!Caso.Gravada) {
            // A refusal shows one dialog with exactly that text. The form stays open, and the
            // query remains in insert, so nothing reaches the table.
            ASSERT_EQ(Respostas.Registros().size(), 1);
            EXPECT_EQ(Respostas.Registros()[0].Textos, QStringList{"Isncrição Estadua Invalida!"});
            EXPECT_TRUE(Form->isVisible());
            EXPECT_EQ(Form->QryParametros.Estado(), TEstadoConsulta::Inserindo);
            EXPECT_EQ(Empresas(), 0);
        } else {
            EXPECT_TRUE(Respostas.Registros().isEmpty());
            EXPECT_EQ(Dados.Valor("SELECT INSC_ESTADUAL FROM CONFIG_EMPRESAS").toString(),
                      Caso.Gravada);
        }
    }
}

// O primeiro dia de uma loja: a cidade pelo código do IBGE traz a UF, e com ela a inscrição
// estadual é aceita e gravada.
TEST_F(CadEmpresa, CidadeDoCodigoIBGETrazAUFEAInscricaoEstadualGrava)
{
    Mostrar();
    Digitar("EditRazaoSocial", "Loja Nova");
    Digitar("EditCNPJ", "11222333000181");
    Sair("EditCNPJ");

    // An unknown code fills the city with *** and leaves the UF blank.
    Digitar("IDBEditDialog1", "9999999");
    Sair("IDBEditDialog1");
    EXPECT_EQ(Componente("EditCidade")->text(), "***");
    EXPECT_TRUE(Componente("EditUF")->text().isEmpty());
    Digitar("IDBEditDialog1", "abc"); // só números entram
    EXPECT_TRUE(Componente("IDBEditDialog1")->text().isEmpty());

    // Code 3550308 resolves to São Paulo and SP. That lets the following registration pass the UF
    // check.
    Digitar("IDBEditDialog1", "3550308");
    Sair("IDBEditDialog1");
    EXPECT_EQ(Componente("EditCidade")->text(), "São Paulo");
    EXPECT_EQ(Componente("EditUF")->text(), "SP");
    Digitar("EditIE", "110042490114");
    Clicar("btnGravar");

    EXPECT_TRUE(Respostas.Registros().isEmpty()) << Mensagens().join('\n').toStdString();
    ASSERT_EQ(Empresas(), 1);
    TConsulta Linha(Dados.Dados.DBConexao, "SELECT * FROM CONFIG_EMPRESAS");
    Linha.Abrir();
    // The row stores the city code and name, the numeric UF id 35 and the abbreviation SP, all
    // from the one lookup.
    EXPECT_EQ(Linha.Campo("END_IDCIDADE").AsInteger(), 3550308);
    EXPECT_EQ(Linha.Campo("END_CIDADE").AsString(), "São Paulo");
    EXPECT_EQ(Linha.Campo("END_IDUF").AsInteger(), 35);
    EXPECT_EQ(Linha.Campo("END_UF").AsString(), "SP");
    EXPECT_EQ(Linha.Campo("INSC_ESTADUAL").AsString(), "110.042.490.114");
}

TEST_F(CadEmpresa, PesquisaDeMunicipios)
{
    TConexao& Conexao = Dados.Dados.DBConexao;
    using C = TCampoPesquisaMunicipio;
    // Quantidade -1 means more than one row. Nome is checked against the first row, and UF against
    // every row. Code search needs the whole code, since "35503" finds nothing. Name search
    // ignores accents and case and accepts a partial name. Empty text returns the whole list.
    const struct
    {
        C Campo;
        const char* Texto;
        int Quantidade;   ///< -1: mais de um, sem número fixo
        const char* Nome; ///< o primeiro, por nome
        const char* UF;   ///< a UF de todos
    } Casos[] = {
        {C::Codigo, "3550308", 1, "São Paulo", "SP"},
        {C::Codigo, "35503", 0, nullptr, nullptr},
        {C::Codigo, "abc", 0, nullptr, nullptr},
        {C::Municipio, "sao paulo", -1, "São Paulo", nullptr},
        {C::Municipio, "ribeirão pre", 1, "Ribeirão Preto", "SP"},
        {C::UF, "rr", 15, nullptr, "RR"},
        {C::Municipio, "", -1, nullptr, nullptr},
    };
    for (const auto& Caso : Casos) {
        SCOPED_TRACE(Caso.Texto);
        const QList<TMunicipio> Lista = PesquisarMunicipios(Conexao, Caso.Campo, Caso.Texto);
        if (Caso.Quantidade >= 0) {
            EXPECT_EQ(Lista.size(), Caso.Quantidade);
        } else {
            EXPECT_GT(Lista.size(), 1);
        }
        if (Caso.Nome && !Lista.isEmpty()) {
            EXPECT_EQ(Lista[0].Nome, Caso.Nome);
        }
        for (const TMunicipio& M : Lista) {
            if (Caso.UF) {
                EXPECT_EQ(M.UF, Caso.UF) << M.Nome.toStdString();
            }
        }
    }
    // With empty text the whole table comes back, more than 5500 municipalities.
    EXPECT_GT(PesquisarMunicipios(Conexao, C::Municipio, "").size(), 5500);

    // O diálogo filtra pelo que se digita e devolve a linha escolhida.
    TFrmPesquisaMunicipio Pesquisa(Conexao);
    EXPECT_EQ(Pesquisa.windowTitle(), "Pesquisa");
    // Typing without the accent filters the grid to one row. That row is selected, and its code is
    // 3543402.
    QTest::keyClicks(Pesquisa.findChild<QLineEdit*>("edtProcurar"), "ribeirao pre");
    EXPECT_EQ(Pesquisa.findChild<QTableWidget*>("grdMunicipios")->rowCount(), 1);
    ASSERT_TRUE(Pesquisa.Selecionado());
    EXPECT_EQ(Pesquisa.Selecionado()->Codigo, 3543402);
}

TEST_F(CadEmpresa, BotaoDaCidadeAbreAPesquisaEPreencheCidadeEUF)
{
    Mostrar();
    // Return accepts the dialog's current row. It is expected to be the first row of the
    // unfiltered list.
    const TMunicipio Primeiro =
        PesquisarMunicipios(Dados.Dados.DBConexao, TCampoPesquisaMunicipio::Municipio, "")[0];
    Respostas.Teclar({Qt::Key_Return});
    Componente<QToolButton>("btnPesquisaCidade")->click();
    ASSERT_EQ(Respostas.Registros().size(), 1);
    EXPECT_EQ(Respostas.Registros()[0].Classe, "TFrmPesquisaMunicipio");
    EXPECT_EQ(Componente("IDBEditDialog1")->text(), QString::number(Primeiro.Codigo));
    EXPECT_EQ(Componente("EditCidade")->text(), Primeiro.Nome);
    EXPECT_EQ(Componente("EditUF")->text(), Primeiro.UF);

    Respostas.Teclar({Qt::Key_Escape}); // cancelada, nada muda
    Componente<QToolButton>("btnPesquisaCidade")->click();
    EXPECT_EQ(Componente("EditCidade")->text(), Primeiro.Nome);
    // Saving stores the code picked by the first search, since the cancelled one changed nothing.
    Clicar("btnGravar");
    EXPECT_EQ(Dados.Valor("SELECT END_IDCIDADE FROM CONFIG_EMPRESAS").toInt(), Primeiro.Codigo);
}

TEST_F(CadEmpresa, LogoGravadoNaLinha)
{
    Mostrar();
    const QString Arquivo = Dados.Banco.Pasta().Arquivo("logo.png");
    // A small red PNG is written, and its raw file bytes are kept. IMG_LOGO must then hold exactly
    // those bytes.
    QImage Imagem(8, 4, QImage::Format_RGB32);
    Imagem.fill(Qt::red);
    ASSERT_TRUE(Imagem.save(Arquivo));
    QFile Bytes(Arquivo);
    ASSERT_TRUE(Bytes.open(QIODevice::ReadOnly));

    Form->CarregarLogo(Arquivo);
    EXPECT_FALSE(Componente<QLabel>("ImgLogo")->pixmap().isNull());
    // A missing file throws std::runtime_error. The save below still stores the first logo.
    EXPECT_THROW(Form->CarregarLogo(Dados.Banco.Pasta().Arquivo("nao-existe.png")),
                 std::runtime_error);
    Clicar("btnGravar");
    EXPECT_EQ(Dados.Valor("SELECT IMG_LOGO FROM CONFIG_EMPRESAS").toByteArray(), Bytes.readAll());
}

TEST_F(CadEmpresa, EnterPassaAoProximoControle)
{
    Mostrar();
    QLineEdit* Razao = Componente("EditRazaoSocial");
    // Waits for the window to become active so that focus is real. Return then moves to the next
    // box instead of saving or closing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    EXPECT_EQ(QApplication::focusWidget(), Razao);
    QTest::keyClick(Razao, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), Componente("EditNomeFantasia"));
    EXPECT_TRUE(Form->isVisible());
    EXPECT_EQ(Empresas(), 0);
}

} // namespace
