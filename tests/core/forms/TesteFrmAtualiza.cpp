// Testes da verificação de atualização contra um servidor HTTP local.
#include "core/TAtualizacaoSistema.h"
#include "core/forms/TFrmAtualiza.h"
#include "tests/core/forms/TelasSistemaTeste.h"
#include "tests/support/TPortasTeste.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

/// Servidor HTTP mínimo em 127.0.0.1: a cada pedido responde o código e o corpo definidos.
class TServidorHttpTeste
{
public:
    // Binds to loopback with port 0 so the kernel picks a free port, then reads the port back with
    // getsockname. listen runs before the accept thread starts, so Url() can be used as soon as
    // the constructor returns.
    TServidorHttpTeste()
    {
        FEscuta = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in Endereco{};
        Endereco.sin_family = AF_INET;
        Endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(FEscuta, reinterpret_cast<sockaddr*>(&Endereco), sizeof(Endereco));
        socklen_t Tamanho = sizeof(Endereco);
        getsockname(FEscuta, reinterpret_cast<sockaddr*>(&Endereco), &Tamanho);
        FPorta = ntohs(Endereco.sin_port);
        listen(FEscuta, 4);
        FThread = std::thread([this] { Rodar(); });
    }
    // Setting FParar makes Rodar exit within one 50 ms poll. The listening socket is closed only
    // after join, so the thread never polls a closed descriptor.
    ~TServidorHttpTeste()
    {
        FParar = true;
        FThread.join();
        close(FEscuta);
    }

    // Rodar ignores the request path and gives the same answer to every request.
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1/versao.txt").arg(FPorta); }
    // Takes the mutex because Rodar reads the code and body on the server thread. A change applies
    // from the next accepted connection.
    void Responder(int Codigo, const QByteArray& Corpo)
    {
        std::lock_guard Trava(FTrava);
        FCodigo = Codigo;
        FCorpo = Corpo;
    }

private:
    // Polls the listening socket every 50 ms instead of blocking in accept, so a stop request is
    // noticed.
    void Rodar()
    {
        while (!FParar) {
            pollfd Espera{FEscuta, POLLIN, 0};
            if (poll(&Espera, 1, 50) <= 0)
                continue;
            const int Conexao = accept(FEscuta, nullptr, nullptr);
            if (Conexao < 0)
                continue;
            QByteArray Pedido;
            char Bloco[1024];
            // Reads until the blank line that ends the headers. It stops early after 2 s of
            // silence, at end of stream or on a read error, and a request body is never read.
            while (!Pedido.contains("\r\n\r\n")) {
                pollfd Leitura{Conexao, POLLIN, 0};
                if (poll(&Leitura, 1, 2000) <= 0)
                    break;
                const ssize_t Lidos = read(Conexao, Bloco, sizeof(Bloco));
                if (Lidos <= 0)
                    break;
                Pedido.append(Bloco, Lidos);
            }
            QByteArray Resposta;
            {
                std::lock_guard Trava(FTrava);
                // Builds the status line with a fixed reason phrase. Content-Length is set to the
                // body size, and Connection: close tells the client the connection ends after this
                // body.
                Resposta = "HTTP/1.1 " + QByteArray::number(FCodigo) +
                           " X\r\nContent-Type: text/plain\r\nContent-Length: " +
                           QByteArray::number(FCorpo.size()) + "\r\nConnection: close\r\n\r\n" +
                           FCorpo;
            }
            (void)!write(Conexao, Resposta.constData(), Resposta.size());
            close(Conexao);
        }
    }

    int FEscuta = -1;
    int FPorta = 0;
    std::atomic<bool> FParar{false};
    std::mutex FTrava;
    // The server answers 200 with an empty body until Responder is called.
    int FCodigo = 200;
    QByteArray FCorpo;
    std::thread FThread;
};

class Atualizacao : public TelasSistema
{
protected:
    // The INI's URLAtualizacao points at the local server. The shutdown hook counts shutdown
    // requests, so none ends the test process.
    void SetUp() override
    {
        TelasSistema::SetUp();
        GravarIni({{"URLAtualizacao", Http.Url()}});
        DefinirEncerramentoAtualizacao([this] { ++Encerramentos; });
    }
    void TearDown() override
    {
        DefinirEncerramentoAtualizacao(nullptr);
        TelasSistema::TearDown();
    }

    /// A tela mostrada (a verificação roda ao mostrar), com o atualizador procurado em Pasta.
    std::unique_ptr<TFrmAtualiza> Abrir()
    {
        auto Tela = std::make_unique<TFrmAtualiza>();
        // FPastaApp is where the form looks for the Updater. It points at an empty temporary
        // folder, so the Updater is missing until a test writes one there.
        Tela->FPastaApp = Pasta.path() + "/";
        Tela->setAttribute(Qt::WA_DontShowOnScreen);
        Tela->show();
        return Tela;
    }

    // The form downloads the version file to this path. Every exit path tested here must leave it
    // deleted.
    QString Versao() { return Banco.Pasta().Arquivo("Orvi/Binarios/config_temp.dat"); }

    TServidorHttpTeste Http;
    QTemporaryDir Pasta;
    int Encerramentos = 0;
};

// From these cases: parts compare as numbers, so 5.10.0 is newer than 5.9.9. A missing part counts
// as zero, so 5.0.1 equals 5.0.1.0. A non-numeric part counts as zero, so 1.x.1 is newer than
// 1.0.0. Surrounding spaces are ignored, and an empty string is never newer.
TEST(VersaoMaisNova, PartesComparadasComoNumerosEAusenteValeZero)
{
    struct
    {
        const char* Nova;
        const char* Atual;
        bool Esperado;
    } Casos[] = {
        {"5.0.1", "5.0.1.0", false}, {"5.0.1.0", "5.0.1", false}, {"5.0.1.1", "5.0.1", true},
        {"5.10.0", "5.9.9", true},   {"5.9.9", "5.10.0", false},  {"5.0.0", "5.0.0", false},
        {"6", "5.9.9", true},        {"abc", "0.0.1", false},     {"1.x.1", "1.0.0", true},
        {" 2.0 ", "1.9", true},      {"", "1.0", false},
    };
    for (const auto& C : Casos)
        EXPECT_EQ(VersaoMaisNova(C.Nova, C.Atual), C.Esperado) << C.Nova << " x " << C.Atual;
}

TEST_F(Atualizacao, TelaRespondeNovaMesmaVersaoEArquivoRuim)
{
    // The current version comes from VersaoSistema and is used to build the expected status texts.
    const QByteArray Atual = VersaoSistema().toUtf8();
    struct
    {
        int Codigo;
        QByteArray Corpo;
        QString Status;
        const char* Botao;
        bool TemAtualizacao;
    } Casos[] = {
        {200, "99.0.0\r\nhttps://pacotes.exemplo/orvi-99.zip\r\n",
         "Nova versão disponível: 99.0.0 (atual: " + Atual + ")", "Baixar e Instalar", true},
        {200, Atual + "\nhttps://x/y.zip\n", "Você já possui a versão mais recente: " + Atual,
         "Verificar Novamente", false},
        {200, Atual + ".0\nhttps://x/y.zip", "Você já possui a versão mais recente: " + Atual,
         "Verificar Novamente", false},
        {200, "", "Erro ao verificar atualizações. Verifique sua conexão.", "Tentar Novamente",
         false},
        {200, " \r\n \n", "Erro ao verificar atualizações. Verifique sua conexão.",
         "Tentar Novamente", false},
        {404, "99.0.0\nhttps://x/y.zip", "Erro ao verificar atualizações. Verifique sua conexão.",
         "Tentar Novamente", false},
        {200, "99.0.0\n", "Arquivo de configuração inválido.", "Tentar Novamente", false},
        {200, "\n99.0.0\nhttps://x", "Arquivo de configuração inválido.", "Tentar Novamente",
         false},
    };
    // The first line of the body is the version and the second the package URL. A newer version
    // offers "Baixar e Instalar" and sets FTemAtualizacao. An equal version, even with ".0"
    // appended, offers "Verificar Novamente". An empty or blank body, or a 404, is a connection
    // error. A version with no URL, or an empty first line, is an invalid file.
    for (const auto& C : Casos) {
        Http.Responder(C.Codigo, C.Corpo);
        auto Tela = Abrir();
        EXPECT_EQ(Tela->lbStatus()->text(), C.Status) << C.Corpo.toStdString();
        EXPECT_EQ(Tela->btnAtualizacao()->text(), C.Botao);
        EXPECT_TRUE(Tela->btnAtualizacao()->isEnabled());
        EXPECT_TRUE(Tela->pbDownload()->isHidden());
        EXPECT_EQ(Tela->FTemAtualizacao, C.TemAtualizacao);
        // "Atualizar Depois" apaga o arquivo baixado e fecha.
        Tela->btnSair()->click();
        EXPECT_FALSE(QFile::exists(Versao()));
        EXPECT_FALSE(Tela->isVisible());
    }

    // Sem servidor no endereço.
    GravarIni({{"URLAtualizacao",
                QStringLiteral("http://127.0.0.1:%1/v.txt").arg(TEscutaTCP::PortaFechada())}});
    // PortaFechada gives a port with no listener, so the request fails. The status shows the
    // connection error and no dialog is recorded.
    EXPECT_EQ(Abrir()->lbStatus()->text(),
              "Erro ao verificar atualizações. Verifique sua conexão.");
    EXPECT_TRUE(Respostas.Registros().isEmpty());
}

TEST_F(Atualizacao, InstalarIniciaOAtualizadorOuAvisaQueEleFalta)
{
    // The URL contains a space, so the final step can show that it reaches the Updater as one
    // argument.
    Http.Responder(200, "99.1.0\nhttps://pacotes.exemplo/orvi 99.zip\n");
    auto Tela = Abrir();
    ASSERT_TRUE(Tela->FTemAtualizacao);

    // "Não" na confirmação: nada acontece.
    Respostas.Clicar("Não");
    Tela->btnAtualizacao()->click();
    EXPECT_TRUE(
        UltimosTextos("QMessageBox")
            .contains(
                "Deseja atualizar para a versão 99.1.0?\r\n\r\nVersão atual: " + VersaoSistema() +
                "\r\nNova versão: 99.1.0\r\n\r\nO sistema será fechado durante a atualização."));
    EXPECT_EQ(Encerramentos, 0);

    // Sem o atualizador ao lado do programa.
    Tela->btnAtualizacao()->click();
    EXPECT_EQ(Tela->lbStatus()->text(), "Updater não encontrado!");
    EXPECT_TRUE(
        UltimosTextos("QMessageBox")
            .contains(
                "Arquivo Updater não encontrado!\r\nReinstale o sistema ou entre em contato com o "
                "suporte."));
    EXPECT_EQ(Encerramentos, 0);

    // Com ele: recebe o endereço do pacote num só parâmetro e o sistema é encerrado.
    const QString Saida = Pasta.filePath("parametro.txt");
    // The Updater written here records its first argument and working directory in parametro.txt.
    // It writes a temporary file and renames it, so the waiting test never reads a half-written
    // file.
    QFile Script(Pasta.filePath("Updater"));
    ASSERT_TRUE(Script.open(QIODevice::WriteOnly));
    Script.write("#!/bin/sh\nprintf '%s|%s' \"$1\" \"$(pwd)\" > parametro.tmp && mv parametro.tmp "
                 "parametro.txt\n");
    Script.close();
    // The owner execute bit lets the form run the script.
    Script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    Tela->btnAtualizacao()->click();
    // The form starts the Updater, deletes the downloaded file and calls the shutdown hook once.
    // The script runs on its own, so the test waits up to 10 s for its output.
    EXPECT_EQ(Tela->lbStatus()->text(), "Fechando sistema para atualização...");
    EXPECT_EQ(Encerramentos, 1);
    EXPECT_FALSE(QFile::exists(Versao()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(Saida); }, 10000));
    QFile Lida(Saida);
    ASSERT_TRUE(Lida.open(QIODevice::ReadOnly));
    // The working directory matches FPastaApp's canonical path, so the Updater runs inside its own
    // folder.
    EXPECT_EQ(QString::fromUtf8(Lida.readAll()),
              "https://pacotes.exemplo/orvi 99.zip|" + QDir(Pasta.path()).canonicalPath());
}

TEST_F(Atualizacao, VerificacaoAutomaticaPerguntaEAvisa)
{
    Http.Responder(200, "99.0.0\nhttps://x/y.zip\n");
    // Escape answers the TFrmAvisoSistema question as no, and no download file is left behind.
    Respostas.Teclar({Qt::Key_Escape}); // "NÃO"
    VerificarAtualizacaoAutomatica();
    const auto Pergunta = Respostas.Registros("TFrmAvisoSistema");
    ASSERT_EQ(Pergunta.size(), 1);
    EXPECT_EQ(Pergunta[0].Titulo, "Atualização do Sistema");
    EXPECT_TRUE(Pergunta[0].Textos.contains("Versão atual: " + VersaoSistema() +
                                            "\nNova versão: 99.0.0\n\nDeseja atualizar agora?"));
    EXPECT_FALSE(QFile::exists(Versao()));

    // Sim, mas o atualizador não está ao lado do programa (a pasta dos testes).
    VerificarAtualizacaoAutomatica();
    // On the yes path the missing Updater is reported in a message box prefixed with the user
    // name, and no shutdown is requested.
    EXPECT_TRUE(UltimosTextos("QMessageBox").contains("ADMIN, \r\nUpdater não encontrado!"));
    EXPECT_EQ(Encerramentos, 0);

    // Mesma versão ou arquivo de uma linha: nada a dizer.
    Respostas.Limpar();
    // In the automatic check, the same version or a one-line body produces no dialog at all,
    // whereas the form reports a one-line body as an invalid file.
    for (const QByteArray& Corpo : {VersaoSistema().toUtf8() + "\nhttps://x", QByteArray("99.0")}) {
        Http.Responder(200, Corpo);
        VerificarAtualizacaoAutomatica();
    }
    EXPECT_TRUE(Respostas.Registros().isEmpty());

    // A 500 reply is reported, unlike the cases above: the automatic check shows the connection
    // error in a message box.
    Http.Responder(500, "");
    VerificarAtualizacaoAutomatica();
    EXPECT_TRUE(UltimosTextos("QMessageBox")
                    .contains("Erro ao verificar atualizações. Verifique sua conexão."));
}

} // namespace
