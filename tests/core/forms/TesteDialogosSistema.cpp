// Testes dos diálogos compartilhados: mensagem, confirmação, status e notificação.
#include "core/forms/TFrmAvisoSistema.h"
#include "core/forms/TFrmFrameBarraTop.h"
#include "core/forms/TFrmMsgConfirmacao.h"
#include "core/forms/TFrmStatus.h"
#include "core/forms/TPopupNotification.h"
#include "platform/ui/Cores.h"
#include "platform/ui/ExibicaoDialogo.h"
#include "platform/ui/TRespostasDialogo.h"
#include "tests/platform/ui/AplicacaoTeste.h"
#include "tests/support/ImpressaoQt.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolButton>

#include <cmath>

#include <gtest/gtest.h>

namespace {

class DialogosSistema : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { AplicacaoTeste(); }
    // Closing any status window here keeps the global FrmStatus from carrying over into the next
    // test.
    void TearDown() override { ExibirStatusProgresso({}, {}, false); }

    TRespostasDialogo Respostas;
};

/// Luminância relativa (sRGB) e a razão de contraste entre duas cores (1 a 21).
double Luminancia(QColor Cor)
{
    // Channel values at or below 0.03928 are linear; above that, the gamma curve is undone. The
    // weights 0.2126, 0.7152 and 0.0722 sum to 1, so white gives 1.0 and black gives 0.
    auto Canal = [](double C) {
        return C <= 0.03928 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * Canal(Cor.redF()) + 0.7152 * Canal(Cor.greenF()) + 0.0722 * Canal(Cor.blueF());
}
double Contraste(QColor A, QColor B)
{
    const double La = Luminancia(A), Lb = Luminancia(B);
    // The 0.05 offset keeps the ratio finite. White against black gives 1.05 / 0.05 = 21, and a
    // colour against itself gives 1.
    return (qMax(La, Lb) + 0.05) / (qMin(La, Lb) + 0.05);
}

struct TAreaBotao
{
    QColor Fundo;
    // Starting at 1, the lowest possible ratio, means a single-colour area reports no legend
    // contrast.
    double Legenda = 1;
};

/// A cor mais comum da área do botão (o fundo) e o maior contraste entre ela e qualquer outro
/// pixel dela (a legenda), no estado normal ou sob o mouse. Sem o evento de entrada é o caso da
/// janela que se abre debaixo do cursor parado: o botão já está sob o mouse sem que ele tenha
/// entrado.
TAreaBotao ContrasteLegenda(QWidget& Dialogo, QToolButton& Botao, bool SobMouse, bool ComEvento)
{
    // Setting WA_UnderMouse without sending Enter reproduces a cursor already resting over the
    // button when the window opens.
    Botao.setAttribute(Qt::WA_UnderMouse, SobMouse);
    if (ComEvento) {
        QEvent Evento(SobMouse ? QEvent::Enter : QEvent::Leave);
        QCoreApplication::sendEvent(&Botao, &Evento);
    }
    // Only the button's rectangle, mapped into dialog coordinates, is grabbed from the rendered
    // dialog.
    const QImage Imagem =
        Dialogo.grab(QRect(Botao.mapTo(&Dialogo, QPoint()), Botao.size())).toImage();
    QHash<QRgb, int> Contagem;
    for (int Y = 0; Y < Imagem.height(); ++Y)
        for (int X = 0; X < Imagem.width(); ++X)
            ++Contagem[Imagem.pixel(X, Y)];
    // Counting starts from key 0, whose count is 0 when absent, so the loop ends on the most
    // frequent pixel colour.
    QRgb Fundo = 0;
    for (auto I = Contagem.cbegin(); I != Contagem.cend(); ++I)
        if (I.value() > Contagem.value(Fundo))
            Fundo = I.key();
    TAreaBotao Area{QColor(Fundo)};
    for (auto I = Contagem.cbegin(); I != Contagem.cend(); ++I)
        Area.Legenda = qMax(Area.Legenda, Contraste(Area.Fundo, QColor(I.key())));
    return Area;
}

TEST_F(DialogosSistema, MolduraVisivelELegendasLegiveisEmTodoEstado)
{
    TFrmAvisoSistema Aviso;
    Aviso.sMSG = "Uma linha.";
    Aviso.sTipo = "PERGUNTA";
    TFrmMsgConfirmacao Confirmacao;
    for (QDialog* Dialogo : {static_cast<QDialog*>(&Aviso), static_cast<QDialog*>(&Confirmacao)}) {
        // The dialog renders and can be grabbed without appearing on screen.
        Dialogo->setAttribute(Qt::WA_DontShowOnScreen);
        Dialogo->show();
        const QImage Imagem = Dialogo->grab().toImage();
        // The midpoints of the four edges are sampled and each must exceed a 7:1 ratio against
        // white.
        const int L = Imagem.width(), A = Imagem.height();
        // As quatro bordas se destacam do fundo branco da janela de trás.
        for (const QPoint& Ponto :
             {QPoint(0, A / 2), QPoint(L - 1, A / 2), QPoint(L / 2, 0), QPoint(L / 2, A - 1)})
            EXPECT_GT(Contraste(Imagem.pixelColor(Ponto), Qt::white), 7.0)
                << Dialogo->metaObject()->className() << " " << Ponto.x() << "," << Ponto.y();
        const auto Botoes = Dialogo->findChildren<QToolButton*>();
        // Each dialog is expected to have exactly two tool buttons, and both are checked in every
        // state.
        ASSERT_EQ(Botoes.size(), 2);
        for (QToolButton* Botao : Botoes) {
            // Ending with "fora de novo" checks that leaving restores the normal look after
            // hovering.
            const struct
            {
                bool SobMouse;
                bool ComEvento;
                const char* Estado;
            } Estados[] = {{false, true, "fora"},
                           {true, false, "sob o mouse ao abrir"},
                           {true, true, "sob o mouse"},
                           {false, true, "fora de novo"}};
            for (const auto& E : Estados) {
                const TAreaBotao Area = ContrasteLegenda(*Dialogo, *Botao, E.SobMouse, E.ComEvento);
                const std::string Onde = Botao->objectName().toStdString() + " " + E.Estado;
                EXPECT_GE(Area.Legenda, 3.0) << Onde;
                // O botão continua um painel colorido: não vira uma caixa branca no diálogo.
                EXPECT_GE(Contraste(Area.Fundo, Qt::white), 2.0) << Onde;
            }
        }
    }
}

TEST_F(DialogosSistema, AreaDaMensagemDoTamanhoDoTexto)
{
    TFrmAvisoSistema Curta;
    Curta.sMSG = "Digite a senha!";
    Curta.setAttribute(Qt::WA_DontShowOnScreen);
    Curta.show();
    auto* Memo = Curta.findChild<QPlainTextEdit*>("Lb_Mensagem");
    const int Linha = Memo->fontMetrics().lineSpacing();
    // A one-line message keeps the memo under three line heights and with no scroll bar.
    EXPECT_LT(Memo->height(), 3 * Linha);
    EXPECT_FALSE(Memo->verticalScrollBar()->isVisible());
    EXPECT_EQ(Memo->toPlainText(), "Digite a senha!");

    TFrmAvisoSistema Longa;
    QStringList Linhas;
    for (int I = 1; I <= 40; ++I)
        Linhas << QStringLiteral("Linha %1 da mensagem").arg(I);
    // The lines are joined with CRLF, the same separator the user-name prefix uses.
    Longa.sMSG = Linhas.join("\r\n");
    Longa.setAttribute(Qt::WA_DontShowOnScreen);
    Longa.show();
    auto* MemoLongo = Longa.findChild<QPlainTextEdit*>("Lb_Mensagem");
    EXPECT_GT(MemoLongo->height(), 4 * Linha);
    EXPECT_TRUE(MemoLongo->verticalScrollBar()->isVisible());
    // O memo não passa por cima dos botões.
    auto* Botoes = Longa.findChild<QWidget*>("pnl_confirmar");
    EXPECT_LE(MemoLongo->geometry().bottom(), Botoes->geometry().top());
    // Even with 40 lines the dialog keeps 650 by 270. The memo scrolls instead, and it ends above
    // the button panel.
    EXPECT_EQ(Longa.size(), QSize(650, 270));
}

TEST_F(DialogosSistema, TextosVaziosGanhamOsPadroes)
{
    // Title, caption and message that are empty or only spaces are replaced by the defaults, and
    // the answer is true.
    EXPECT_TRUE(MensagemSistema(" ", "", "  ", "", "PERGUNTA"));
    ASSERT_EQ(Respostas.Registros().size(), 1);
    const auto& R = Respostas.Registros()[0];
    EXPECT_EQ(R.Classe, "TFrmAvisoSistema");
    EXPECT_EQ(R.Textos,
              (QStringList{"Aviso do Sistema", "Informação", "Nenhuma mensagem foi definida."}));
    EXPECT_EQ(R.Botoes, (QStringList{"SIM ( ENTER )", "NÃO ( ESC )"}));
    // The global dialog pointer is cleared once the call returns.
    EXPECT_EQ(FrmAvisoSistema, nullptr); // destruído ao voltar
}

TEST_F(DialogosSistema, TeclasEBotoesPorTipo)
{
    struct
    {
        const char* Tipo;
        // The keys are queued in order, so Escape followed by Return tests a dialog that ignores
        // the first key.
        std::initializer_list<int> Teclas;
        const char* Botao;
        bool Resposta;
        bool FicouAberto;
        QStringList Botoes;
    } Casos[] = {
        {"OK", {Qt::Key_Return}, nullptr, true, false, {"OK (ENTER)"}},
        {"OK", {Qt::Key_Enter}, nullptr, true, false, {"OK (ENTER)"}},
        {"OK", {Qt::Key_Escape}, nullptr, false, true, {"OK (ENTER)"}},
        {"OK", {Qt::Key_Escape, Qt::Key_Return}, nullptr, true, false, {"OK (ENTER)"}},
        {"ok", {Qt::Key_Escape}, nullptr, false, false, {"OK (ENTER)"}},
        {"PERGUNTA", {Qt::Key_Escape}, nullptr, false, false, {"SIM ( ENTER )", "NÃO ( ESC )"}},
        {"PERGUNTA", {Qt::Key_Return}, nullptr, true, false, {"SIM ( ENTER )", "NÃO ( ESC )"}},
        {"PERGUNTA", {}, "btn_Nao", false, false, {"SIM ( ENTER )", "NÃO ( ESC )"}},
        {"PERGUNTA", {}, "btn_Sim", true, false, {"SIM ( ENTER )", "NÃO ( ESC )"}},
    };
    for (const auto& C : Casos) {
        Respostas.Limpar();
        if (C.Botao) {
            Respostas.Clicar(C.Botao);
        } else {
            Respostas.Teclar(C.Teclas);
        }
        // The fifth argument selects the button set. The fourth, "PERGUNTA", is the icon name.
        EXPECT_EQ(PerguntaSistema("AVISO", "Título", "Texto", "PERGUNTA", C.Tipo), C.Resposta)
            << C.Tipo << " " << C.Teclas.size();
        ASSERT_EQ(Respostas.Registros().size(), 1);
        EXPECT_EQ(Respostas.Registros()[0].FicouAberto, C.FicouAberto) << C.Tipo;
        EXPECT_EQ(Respostas.Registros()[0].Botoes, C.Botoes) << C.Tipo;
    }
}

TEST_F(DialogosSistema, IconePeloNomeSemCaixa)
{
    struct
    {
        const char* Icone;
        int Indice;
    } Casos[] = {{"PERGUNTA", 0}, {"erro", 1}, {"Excluir", 3}, {"", 2}, {"ATENÇÃO", 2}};
    for (const auto& C : Casos) {
        TFrmAvisoSistema Form;
        Form.sCaminhoIcone = C.Icone;
        // FormShow is called directly, so the icon index is resolved without showing the dialog.
        Form.FormShow();
        EXPECT_EQ(Form.IndiceImagem(), C.Indice) << C.Icone;
    }
    EXPECT_EQ(TFrmAvisoSistema::NomeImagem(1), "erro");
    EXPECT_FALSE(TFrmAvisoSistema::Imagem(4).isNull());
}

TEST_F(DialogosSistema, InformacaoFechaAJanelaDeStatus)
{
    ExibirStatusProgresso("Título", "Trabalhando...", true);
    ASSERT_NE(FrmStatus, nullptr);
    // Escape is queued before Return. The count of two steps below shows that Escape did not close
    // the OK-type notice.
    Respostas.Teclar({Qt::Key_Escape, Qt::Key_Return});
    InformacaoSistema("Cliente gravado", "Cadastro");
    // Showing the information message first closes the open status window.
    EXPECT_EQ(FrmStatus, nullptr);
    const auto Avisos = Respostas.Registros("TFrmAvisoSistema");
    ASSERT_EQ(Avisos.size(), 1);
    EXPECT_EQ(Avisos[0].Textos, (QStringList{"INFORMA", "Cadastro", "Cliente gravado"}));
    EXPECT_EQ(Avisos[0].Botoes, QStringList{"OK (ENTER)"});
    EXPECT_EQ(Avisos[0].Passos, 2); // Esc não fecha um aviso de tipo "OK"
}

TEST_F(DialogosSistema, JanelaDeStatus)
{
    // Hiding when no window exists does nothing and creates no window.
    ExibirStatus("x", "y", false); // sem janela: nada a fazer
    EXPECT_EQ(FrmStatus, nullptr);

    ExibirStatus("ATUALIZAÇÃO...", "Verificando...", true);
    ASSERT_NE(FrmStatus, nullptr);
    TFrmStatus* Primeira = FrmStatus;
    EXPECT_TRUE(FrmStatus->isVisible());
    EXPECT_EQ(FrmStatus->FrmFrameBarraTop1()->LblBarraTitulo()->text(), "ATUALIZAÇÃO...");
    EXPECT_EQ(FrmStatus->lblStatus()->text(), "Verificando...");
    // The plain status call leaves the progress bar hidden.
    EXPECT_FALSE(FrmStatus->pgbStatus()->isVisibleTo(FrmStatus));
    EXPECT_EQ(FrmStatus->size(), QSize(800, 100));
    EXPECT_EQ(FrmStatus->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(FrmStatus->FrmFrameBarraTop1()->height(), 35);

    // Hiding keeps the same instance alive for reuse.
    ExibirStatus({}, {}, false);
    EXPECT_EQ(FrmStatus, Primeira); // só escondida
    EXPECT_FALSE(FrmStatus->isVisible());

    FrmStatus->pgbStatus()->setMinimum(5);
    ExibirStatusProgresso("Enviando", "Nota 1 de 3", true);
    EXPECT_EQ(FrmStatus, Primeira);
    EXPECT_TRUE(FrmStatus->isVisible());
    // The progress call resets the minimum to 0 but does not change the bar's visibility.
    EXPECT_EQ(FrmStatus->pgbStatus()->minimum(), 0);
    EXPECT_FALSE(FrmStatus->pgbStatus()->isVisibleTo(FrmStatus)); // visibilidade não muda

    // The progress variant with false frees the window, so the next call creates a new one. That
    // makes three recorded shows in all.
    ExibirStatusProgresso({}, {}, false);
    EXPECT_EQ(FrmStatus, nullptr);
    ExibirStatusProgresso("De novo", "", true);
    ASSERT_NE(FrmStatus, nullptr);
    EXPECT_EQ(Respostas.Registros("TFrmStatus").size(), 3);
}

TEST_F(DialogosSistema, Confirmacao)
{
    struct
    {
        std::initializer_list<int> Teclas;
        const char* Botao;
        bool Resposta;
    } Casos[] = {
        {{}, "btn_Confirma", true},
        {{}, "btn_Cancela", false},
        {{Qt::Key_Escape}, nullptr, false},
    };
    for (const auto& C : Casos) {
        // The answer is queued before the modal opens, and the dialog consumes it when it shows.
        C.Botao ? Respostas.Clicar(C.Botao) : Respostas.Teclar(C.Teclas);
        TFrmMsgConfirmacao Form;
        // Starting from true shows that opening the dialog resets the answer before the queued
        // input is applied.
        Form.bResposta = true; // mostrar volta a falso
        Form.lbl_Pergunta()->setText("Deseja sair do sistema?");
        Form.lbl_Texto()->setText("O sistema será fechado, certifique de salvar suas alterações.");
        ExibirModal(Form);
        EXPECT_EQ(Form.bResposta, C.Resposta);
    }
    const auto R = Respostas.Registros("TFrmMsgConfirmacao");
    ASSERT_EQ(R.size(), 3);
    EXPECT_TRUE(R[0].Textos.contains("Orvi ERP - CONFIRMAÇÃO"));
    EXPECT_TRUE(R[0].Textos.contains("Deseja sair do sistema?"));
    EXPECT_EQ(R[0].Botoes, (QStringList{"Confirmar", "Cancelar"}));
}

TEST_F(DialogosSistema, NotificacaoPosicaoCorTamanho)
{
    const QRect Area = QGuiApplication::primaryScreen()->availableGeometry();
    // The toast is a quarter of the available width by a tenth of the height. For example, an
    // available area of 1920 by 1040 gives 480 by 104, with right-side x at 1920 - 480 - 20 =
    // 1420.
    const QSize Tamanho(Area.width() / 4, Area.height() / 10);
    const int Direita = Area.x() + Area.width() - Tamanho.width() - 20;
    const int Abaixo = Area.y() + Area.height() - Tamanho.height() - 20;
    struct
    {
        TPopupPosition Posicao;
        QPoint Esperada;
    } Casos[] = {
        {ppBottomRight, {Direita, Abaixo}},
        {ppTopRight, {Direita, Area.y() + 130}},
        {ppTopLeft, {Area.x() + 20, Area.y() + 60}},
        {ppBottomLeft, {Area.x() + 20, Abaixo}},
    };
    for (const auto& C : Casos) {
        QPointer<TPopupNotification> Toast = TPopupNotification::ShowPopup(
            "Registro inserido com sucesso", C.Posicao, CorDeTColor(COR_ERRO), 3000);
        ASSERT_FALSE(Toast.isNull());
        EXPECT_EQ(Toast->pos(), C.Esperada) << C.Posicao;
        EXPECT_EQ(Toast->size(), Tamanho);
        EXPECT_EQ(Toast->FLabelMessage->text(), "Registro inserido com sucesso");
        EXPECT_EQ(Toast->palette().color(QPalette::Window), QColor(255, 0, 0));
        EXPECT_EQ(Toast->FLabelMessage->palette().color(QPalette::WindowText), QColor(Qt::white));
        EXPECT_TRUE(Toast->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(Toast->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(Toast->FTimer->interval(), 3000);
        EXPECT_TRUE(Toast->FTimer->isActive());
        // Each toast is deleted before the next case so that only one toast is on screen at a
        // time.
        delete Toast;
    }
    const auto R = Respostas.Registros("TPopupNotification");
    ASSERT_EQ(R.size(), 4);
    EXPECT_FALSE(R[0].Modal);
    EXPECT_EQ(R[0].Cor, QColor(255, 0, 0));
    EXPECT_EQ(R[0].Textos, QStringList{"Registro inserido com sucesso"});
}

TEST_F(DialogosSistema, NotificacaoFechaSozinha)
{
    QPointer<TPopupNotification> Toast = TPopupNotification::ShowPopup(
        "Operação Cancelada", ppTopRight, CorDeTColor(COR_INFORMACAO), 150);
    ASSERT_FALSE(Toast.isNull());
    QElapsedTimer Relogio;
    Relogio.start();
    // This polls every 20 ms for up to 5 s until the 150 ms timer frees the toast.
    while (Toast && Relogio.elapsed() < 5000) {
        QTest::qWait(20);
    }
    EXPECT_TRUE(Toast.isNull());
    // At least 100 ms must pass, so the toast stays up for its interval instead of closing at
    // once.
    EXPECT_GE(Relogio.elapsed(), 100);
}

} // namespace
