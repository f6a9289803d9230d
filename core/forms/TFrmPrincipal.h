// A janela principal: a partida do programa, as abas das telas, o menu e o fim do processo.
#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class TBaseDados;
namespace Ui {
class TFrmPrincipal;
}

/// O que a janela principal usa das camadas acima do núcleo (fiscal, financeiro, cadastros),
/// que ela não pode incluir: o programa preenche estas ligações antes de criar a janela. As
/// telas em si vêm do criador de telas pelo nome da classe (RegistroFormularios.h).
struct TLigacoesPrincipal
{
    /// Cria os módulos de dados do fiscal (TdmNFe) e do painel (TBaseDashboard), com o dono dado.
    std::function<void(QObject* Dono)> CriarDataModules;
    /// Carrega no motor fiscal o certificado e as configurações da empresa atual.
    std::function<void()> SetCertificados;
    /// Redesenha o painel (TFrmDashboard::AtualizarGrafico).
    std::function<void(QWidget* Dashboard)> AtualizarGrafico;
    /// Prepara o cadastro de empresa recém-criado numa linha nova (QryParametros fechada, EMPRESA
    /// = -1, aberta, inserção).
    std::function<void(QWidget* CadEmpresa)> NovaEmpresa;
    /// A verificação de atualização do programa; sem ela, a verificação automática de
    /// TFrmAtualiza.h.
    std::function<void()> VerificarAtualizacao;
};

/// A janela principal ("Bem vindo(a) ao Orvi"): dona do módulo de dados da conexão (BaseDados),
/// dos módulos de dados das outras camadas e da aba do painel. A partida tem dois passos,
/// FormCreate (logo depois de criada) e FormShow (ao ser mostrada a primeira vez); todo fim do
/// processo passa por ForcarFechamento ou FinalizarAplicacao, que terminam o processo.
class TFrmPrincipal : public QMainWindow
{
    Q_OBJECT
public:
    explicit TFrmPrincipal(QWidget* Pai = nullptr);
    ~TFrmPrincipal() override;

    /// As ligações com as outras camadas; valem para as janelas criadas depois.
    static void DefinirLigacoes(TLigacoesPrincipal Ligacoes);

    /// Escrito pelo login quando um usuário é aceito.
    bool FUsuarioAutorizado = false;

    /// Primeiro passo da partida: objetos globais, INI, pastas, banco, atualização do esquema,
    /// empresa, terminal e painel. Uma falha termina o processo.
    void FormCreate();
    /// Segundo passo: pastas de trabalho, arquivo do banco, login, empresa, parâmetros,
    /// permissões, registro de acesso e usuário on-line. Roda uma vez.
    void FormShow();

    /// Abre a tela da classe numa aba (ou ativa a aba que já a tem); falha é registrada e mostrada
    /// como "Erro ao abrir <NomeFormulario>: <motivo>".
    void AbrirFormulario(const QString& ClasseForm, const QString& NomeFormulario);
    /// Cria a tela com a janela principal como dona, mostra-a modalmente e a libera.
    void AbrirFormularioModal(const QString& ClasseForm, const QString& NomeFormulario);
    /// A aba da tela (nova, ou a que já a tem encaixada). Lança quando a classe não é conhecida.
    QWidget* NovaAba(const QString& ClasseForm, int IndiceImagem);
    /// Falso, com a aba em TabSheet, quando uma aba tem encaixada uma tela exatamente dessa classe;
    /// verdadeiro, com TabSheet nulo, quando nenhuma tem.
    bool PodeAbrirFormulario(const QString& ClasseForm, QWidget*& TabSheet) const;
    /// Fecha a aba (nunca a do painel) se a tela dela aceitar fechar.
    void FecharAba(QWidget* Aba);
    /// Fecha, da última para a primeira, toda aba que não seja Aba nem a do painel.
    void FecharAba(QWidget* Aba, bool TodasExcetoEssa);
    /// Abas cuja tela (encaixada ou não) é exatamente dessa classe.
    int ContarAbas(const QString& ClasseForm) const;
    /// Com mais de uma aba da classe, os títulos ganham " (1)", " (2)"... na ordem das abas.
    void NumerarAbas(const QString& ClasseForm);
    /// Solta a tela da aba ativa numa janela livre (a aba fica escondida).
    void DesacoplarAba();
    /// Título da janela pela aba ativa; mostra a tela solta dela; redesenha o painel.
    void PageControlChange();
    /// O ponto de venda, modal, depois do aviso das NFC-e emitidas fora do ar.
    void AbrirPDV();
    void AtualizarBarraStatus();
    /// Realce dos botões rápidos abaixo de AParent.
    void ConfigurarSpeedButtons(QWidget* AParent);

    QString CaptionAplicacao() const { return FCaptionAplicacao; }
    /// Troca, no título da janela, o texto anterior pelo novo; o título da aplicação o acompanha.
    void SetCaptionAplicacao(const QString& Valor);
    /// O título da aplicação (o da janela, a cada troca de aba).
    QString TituloAplicacao() const { return FTituloAplicacao; }

    /// Pergunta "Deseja sair do sistema?" e, confirmado, ForcarFechamento.
    void TerminarAplicacao();
    /// Usuário off-line, conexão fechada, INI gravado; termina o processo.
    [[noreturn]] void ForcarFechamento();
    /// A partida falhou: avisa "Falha na Inicialização" e termina o processo. Nada faz enquanto o
    /// login existe.
    void FinalizarAplicacao();

    bool Prosseguir() const { return FProsseguir; }
    bool DirPrincipal() const { return FDirPrincipal; }
    bool ErroConectaDB() const { return FErroConectaDB; }

    QTabWidget* PageControl() const;
    QWidget* TabDashboard() const { return FTabDashboard; }
    QWidget* Dashboard() const { return FDashboard; }
    QMenu* PopupMenuPrincipal() const { return FPopupMenuPrincipal; }
    QTimer* Timer2() const { return FTimer2; }
    QLabel* LblEmpresa() const;
    QLabel* LblUsuario() const;
    /// A ação (ou item de menu) pelo nome do objeto; nullptr quando não existe.
    QAction* Acao(const QString& Nome) const;

protected:
    bool event(QEvent* Evento) override;
    void showEvent(QShowEvent* Evento) override;
    void closeEvent(QCloseEvent* Evento) override;

private:
    void ConfigurarAcoes();
    void ConfigurarFormatos();
    void ConfigurarPageControl();
    void CarregarConfiguracao();
    void ChecarPastas();
    void AvisoPastaInexistente(const QString& Caminho);
    int LerEmpresaINI();
    void InicializarBanco();
    void CriarDataModules();
    void ConectarBanco();
    void AtualizarBanco();
    bool ChecarEmpresa();
    void CriarDashboard();
    QWidget* CriarAba(const QString& Titulo);
    void CriarPastas();
    void DefinirExeName();
    void ExibirLogin();
    void ConcluirInicializacao();
    bool CarregarEmpresa();
    void CarregarCertificados();
    void MsgFecharAba(QWidget* Aba);
    void FormCloseQuery();
    void Timer2Timer();
    bool BancoEmbutido() const;
    void AtivarPagina(QWidget* Pagina);
    int ExibirTelaModal(QWidget* Tela);
    /// Corpo de um tratador de evento da interface: exceções viram a caixa de erro padrão, e o
    /// término interceptado (só nos testes) para aqui, sem atravessar o código do Qt.
    void Tratador(const std::function<void()>& Corpo);

    std::unique_ptr<Ui::TFrmPrincipal> FUi;
    std::unique_ptr<TBaseDados> FBaseDados;
    QMenu* FPopupMenuPrincipal = nullptr;
    QTimer* FTimer2 = nullptr;

    bool FDirPrincipal = false;
    bool FPnlExpandido = false;
    bool FProsseguir = false;
    bool FErroConectaDB = false;
    QWidget* FTabDashboard = nullptr;
    QWidget* FDashboard = nullptr;
    QString FCaptionAplicacao;
    QString FTituloAplicacao;
    bool FFormShowExecutado = false;
};

/// A janela principal enquanto existe.
extern TFrmPrincipal* FrmPrincipal;

/// O passo da partida na barra de título da tela de abertura, entre colchetes, enquanto ela
/// existe; processa os eventos pendentes para que ela se redesenhe.
void MostrarStatusSplash(const QString& Texto);
