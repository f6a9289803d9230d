// Testes dos auxiliares de interface: cores, teclas, diálogos, guarda dos slots, abas.
#include "platform/ui/Cores.h"
#include "platform/ui/ExibicaoDialogo.h"
#include "platform/ui/JanelaPrincipal.h"
#include "platform/ui/ProtecaoSlot.h"
#include "platform/ui/TDesenhoCelulaGrid.h"
#include "platform/ui/TEventoFecharAba.h"
#include "platform/ui/TFiltroTeclas.h"
#include "platform/ui/TRespostasDialogo.h"
#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/support/ImpressaoQt.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Fixture whose only job is to make sure the process-wide QApplication exists before any widget in
// the suite is built.
class InterfaceComum : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { AplicacaoTeste(); }
};

// Each integer is read as BGR, so the low byte is red: 255 gives pure red, and 10576407 is
// 0xA16217, whose bytes A1, 62 and 17 become blue, green and red of QColor(0x17, 0x62, 0xA1).
TEST_F(InterfaceComum, CoresTColorSaoBGR)
{
    struct
    {
        int TColor;
        QColor Esperada;
    } Casos[] = {
        {255, QColor(255, 0, 0)},          {10576407, QColor(0x17, 0x62, 0xA1)},
        {16752190, QColor(62, 158, 255)},  {0x800000, QColor(0, 0, 128)},
        {0xFFFFFF, QColor(255, 255, 255)},
    };
    for (const auto& C : Casos) {
        // Streaming the raw TColor makes a failing case name itself in the output.
        EXPECT_EQ(CorDeTColor(C.TColor), C.Esperada) << C.TColor;
    }
}

/// Formulário com uma caixa de texto e o registro das teclas que pré-visualizou.
struct TFormularioTeclas
{
    QWidget Form;
    QLineEdit* Edit = new QLineEdit(&Form);
    // Keys in the order the form's handler saw them, one entry per delivery.
    QList<int> Vistas;
    // Keys for which the handler returns true, which keeps them from reaching the focused control.
    QList<int> Consome;

    TFormularioTeclas()
    {
        // Capturing this is fine here because Form is a member and is destroyed together with the
        // struct that owns the lists.
        TFiltroTeclas::Registrar(&Form, [this](QKeyEvent& K) {
            Vistas.append(K.key());
            return Consome.contains(K.key());
        });
    }
};

TEST_F(InterfaceComum, FormularioVeAsTeclasAntesDoControleUmaVezSo)
{
    TFormularioTeclas F;
    F.Consome = {Qt::Key_F2, Qt::Key_A};
    QTest::keyClick(F.Edit, Qt::Key_A);  // consumida: não chega à caixa
    QTest::keyClick(F.Edit, Qt::Key_B);  // segue para a caixa
    QTest::keyClick(F.Edit, Qt::Key_F5); // a caixa ignora e ela sobe ao formulário: vista uma vez
    QTest::keyClick(F.Edit, Qt::Key_F2);
    // Only B reached the edit; A and F2 were both consumed by the form before the control could
    // use them.
    EXPECT_EQ(F.Edit->text(), "b");
    EXPECT_EQ(F.Vistas, (QList<int>{Qt::Key_A, Qt::Key_B, Qt::Key_F5, Qt::Key_F2}));
}

// Three distinct events built at the same stack address must each be reported, so the filter
// cannot use the event pointer to recognise a repeat.
TEST_F(InterfaceComum, TeclasSeguidasSemSoltarSaoTodasVistas)
{
    TFormularioTeclas F;
    for (int I = 0; I < 3; ++I) {
        QKeyEvent Tecla(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier); // mesmo endereço
        QCoreApplication::sendEvent(F.Edit, &Tecla);
    }
    EXPECT_EQ(F.Vistas.size(), 3);
}

// The inner handler runs first: a key it consumes (F3) never reaches the outer form, while one it
// passes on (F4) is seen by both.
TEST_F(InterfaceComum, FormularioEncaixadoVemAntesDoExterno)
{
    TFormularioTeclas Externo;
    auto* Interno = new QWidget(&Externo.Form);
    auto* Edit = new QLineEdit(Interno);
    QList<int> VistasInterno;
    TFiltroTeclas::Registrar(Interno, [&](QKeyEvent& K) {
        VistasInterno.append(K.key());
        return K.key() == Qt::Key_F3;
    });
    QTest::keyClick(Edit, Qt::Key_F3);
    QTest::keyClick(Edit, Qt::Key_F4);
    EXPECT_EQ(VistasInterno, (QList<int>{Qt::Key_F3, Qt::Key_F4}));
    EXPECT_EQ(Externo.Vistas, (QList<int>{Qt::Key_F4}));
    delete Interno; // o registro sai junto; teclas seguintes não o alcançam
    QTest::keyClick(Externo.Edit, Qt::Key_F3);
    // The count stays at the two keys seen before the inner widget was deleted.
    EXPECT_EQ(VistasInterno.size(), 2);
}

// The handler deletes the form that owns the target edit and returns false; the test passes only
// by not crashing afterwards.
TEST_F(InterfaceComum, TratadorQueDestroiOFormularioConsomeATecla)
{
    auto* Form = new QWidget;
    auto* Edit = new QLineEdit(Form);
    TFiltroTeclas::Registrar(Form, [Form](QKeyEvent&) {
        delete Form;
        return false;
    });
    QTest::keyClick(Edit, Qt::Key_X); // não pode entregar a tecla a um controle destruído
    SUCCEED();
}

// Scripts are consumed in order, one per modal dialog: the first box gets Escape, the second a
// click on the button labelled "Não", and the third finds no script left.
TEST_F(InterfaceComum, RespostasRegistramTextosEAplicamTeclasEBotoes)
{
    TRespostasDialogo Respostas;
    Respostas.Teclar({Qt::Key_Escape});
    Respostas.Clicar("Não");
    {
        QMessageBox Caixa(QMessageBox::Warning, "Atenção", "Primeira", QMessageBox::Ok);
        // Escape on a box whose only button is Ok still returns Ok.
        EXPECT_EQ(ExibirModal(Caixa), QMessageBox::Ok);
    }
    {
        QMessageBox Caixa(QMessageBox::Question, "Pergunta", "Segunda",
                          QMessageBox::Yes | QMessageBox::No);
        // Clicar matches buttons by their visible text, so the label must equal the text the
        // script names.
        Caixa.button(QMessageBox::No)->setText("Não");
        EXPECT_EQ(ExibirModal(Caixa), QMessageBox::No);
    }
    {
        QMessageBox Caixa(QMessageBox::Information, "Info", "Terceira", QMessageBox::Ok);
        EXPECT_EQ(ExibirModal(Caixa), QMessageBox::Ok); // sem roteiro: Enter
    }
    // Every dialog is recorded, scripted or not; entry 1 is the question box, with its class,
    // title, texts and button labels.
    ASSERT_EQ(Respostas.Registros().size(), 3);
    const auto& R = Respostas.Registros()[1];
    EXPECT_EQ(R.Classe, "QMessageBox");
    EXPECT_EQ(R.Titulo, "Pergunta");
    EXPECT_TRUE(R.Textos.contains("Segunda"));
    EXPECT_TRUE(R.Botoes.contains("Não"));
    EXPECT_EQ(Respostas.Registros()[2].Textos.value(0), "Terceira");
}

/// Diálogo que não fecha com Esc.
class TDialogoTeimoso : public QDialog
{
protected:
    void keyPressEvent(QKeyEvent* Evento) override
    {
        if (Evento->key() != Qt::Key_Escape) {
            QDialog::keyPressEvent(Evento);
        }
    }
};

// The first script is only Escape, which this dialog ignores, so ExibirModal returns Rejected and
// marks the record as left open; the second adds Return, which presses the default OK and accepts.
TEST_F(InterfaceComum, DialogoQueNaoFechaEhRejeitadoEAnotado)
{
    TRespostasDialogo Respostas;
    Respostas.Teclar({Qt::Key_Escape});
    Respostas.Teclar({Qt::Key_Escape, Qt::Key_Return});
    TDialogoTeimoso D;
    auto* Ok = new QPushButton("OK", &D);
    Ok->setDefault(true);
    QObject::connect(Ok, &QPushButton::clicked, &D, &QDialog::accept);
    EXPECT_EQ(ExibirModal(D), QDialog::Rejected);
    EXPECT_EQ(ExibirModal(D), QDialog::Accepted);
    ASSERT_EQ(Respostas.Registros().size(), 2);
    EXPECT_TRUE(Respostas.Registros()[0].FicouAberto);
    EXPECT_FALSE(Respostas.Registros()[1].FicouAberto);
    // Passos counts the two keys applied from the second script.
    EXPECT_EQ(Respostas.Registros()[1].Passos, 2);
}

// A std::exception thrown inside ExecutarProtegido is shown in a QMessageBox with a period
// appended to its message; a call that does not throw records nothing.
TEST_F(InterfaceComum, GuardaDoSlotMostraAExcecaoNaCaixaPadrao)
{
    TRespostasDialogo Respostas;
    ExecutarProtegido([] { throw std::runtime_error("Falhou a gravação"); });
    ExecutarProtegido([] {});
    ASSERT_EQ(Respostas.Registros().size(), 1);
    EXPECT_EQ(Respostas.Registros()[0].Classe, "QMessageBox");
    EXPECT_TRUE(Respostas.Registros()[0].Textos.contains("Falhou a gravação."));
    // Exceptions not derived from std::exception pass through to the caller.
    EXPECT_THROW(ExecutarProtegido([] { throw 7; }), int);

    QPushButton Botao;
    struct TAlvo : QObject
    {
        void Falhar() { throw std::runtime_error("Do slot"); }
    } Alvo;
    // LigarProtegido wraps the slot the same way, so the exception from the clicked handler
    // becomes the second recorded box.
    LigarProtegido(&Botao, &QPushButton::clicked, &Alvo, &TAlvo::Falhar);
    Botao.click();
    ASSERT_EQ(Respostas.Registros().size(), 2);
    EXPECT_TRUE(Respostas.Registros()[1].Textos.contains("Do slot."));
}

/// Recebe os pedidos de fechar aba, como a janela principal.
struct TReceptorAbas : QObject
{
    // Tab pages in the order their close requests arrived.
    QList<QWidget*> Pedidos;
    bool event(QEvent* Evento) override
    {
        // Close-tab events are accepted and their page recorded; every other event takes the
        // normal QObject route.
        if (Evento->type() == WM_FECHAR_ABA) {
            Pedidos.append(static_cast<TEventoFecharAba*>(Evento)->Aba());
            return true;
        }
        return QObject::event(Evento);
    }
};

// Tela, created directly inside the tab page, yields Pagina; Neto, one level deeper, yields
// nullptr, as do a parentless widget and nullptr itself.
TEST_F(InterfaceComum, AbaHospedeiraEPedidoDeFechar)
{
    QTabWidget Abas;
    auto* Pagina = new QWidget;
    Abas.addTab(Pagina, "Tela");
    auto* Tela = new QWidget(Pagina);
    auto* Neto = new QWidget(Tela);
    QWidget Solta;
    EXPECT_EQ(AbaHospedeira(Tela), Pagina);
    EXPECT_EQ(AbaHospedeira(Neto), nullptr);
    EXPECT_EQ(AbaHospedeira(&Solta), nullptr);
    EXPECT_EQ(AbaHospedeira(nullptr), nullptr);

    TReceptorAbas Principal;
    DefinirJanelaPrincipal(&Abas);
    EXPECT_EQ(JanelaPrincipal(), &Abas);
    // PostarFecharAba queues the event, so the receiver sees nothing until processEvents runs.
    PostarFecharAba(&Principal, Pagina);
    EXPECT_TRUE(Principal.Pedidos.isEmpty()); // postado, não enviado
    QCoreApplication::processEvents();
    EXPECT_EQ(Principal.Pedidos, (QList<QWidget*>{Pagina}));
    // Clearing the main window keeps a pointer to Abas, which dies at the end of this test, away
    // from later tests.
    DefinirJanelaPrincipal(nullptr);
    EXPECT_EQ(JanelaPrincipal(), nullptr);
}

// ConfigurarSpeedButtons reaches tool buttons nested below a panel; Enter turns their text navy
// and Leave turns it back to white.
TEST_F(InterfaceComum, BotoesRapidosMudamAFonteSobOMouse)
{
    QWidget Pai;
    auto* Painel = new QWidget(&Pai);
    auto* Botao = new QToolButton(Painel);
    ConfigurarSpeedButtons(&Pai);
    ConfigurarSpeedButtons(&Pai); // uma segunda vez não duplica nada
    QEvent Entrar(QEvent::Enter);
    QCoreApplication::sendEvent(Botao, &Entrar);
    EXPECT_EQ(Botao->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
    QEvent Sair(QEvent::Leave);
    QCoreApplication::sendEvent(Botao, &Sair);
    EXPECT_EQ(Botao->palette().color(QPalette::ButtonText), QColor(255, 255, 255));
    // The button holds a single child after two calls, so the repeated setup added nothing to it.
    EXPECT_EQ(Botao->children().size(), 1);
}

// The delegate is called directly: the cell is painted over a green 40x19 image and the centre
// pixel (20, 9) is checked, white normally and the blue (62, 158, 255) when selected.
TEST_F(InterfaceComum, CelulaDaGradeSelecionadaEmAzul)
{
    QStandardItemModel Modelo(1, 1);
    Modelo.setItem(0, 0, new QStandardItem(" "));
    QTableView Grade;
    Grade.setModel(&Modelo);
    DesenharCelulaGrid(&Grade);
    // qobject_cast confirms that DesenharCelulaGrid installed its own delegate on the view.
    auto* Pintor = qobject_cast<TDesenhoCelulaGrid*>(Grade.itemDelegate());
    ASSERT_NE(Pintor, nullptr);
    for (bool Selecionada : {false, true}) {
        QImage Imagem(40, 19, QImage::Format_RGB32);
        Imagem.fill(Qt::green);
        QStyleOptionViewItem Opcao;
        // initFrom takes palette and state from the grid, so only State_Selected differs between
        // the two passes.
        Opcao.initFrom(&Grade);
        Opcao.rect = Imagem.rect();
        if (Selecionada) {
            Opcao.state |= QStyle::State_Selected;
        }
        {
            // The painter is scoped so it finishes before the pixel is read.
            QPainter P(&Imagem);
            Pintor->paint(&P, Opcao, Modelo.index(0, 0));
        }
        EXPECT_EQ(QColor(Imagem.pixel(20, 9)),
                  Selecionada ? QColor(62, 158, 255) : QColor(Qt::white));
    }
}

} // namespace
