// O pedido de encerramento do sistema chega à fila de eventos mesmo com um tratador que o engole.
#include "platform/ui/EncerramentoPorSinal.h"

#include <QCoreApplication>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

TEST(EncerramentoPorSinal, SigtermChegaAoEncerramentoApesarDeOutroTratador)
{
    const pid_t Filho = fork();
    ASSERT_GE(Filho, 0);
    if (Filho == 0) {
        InstalarEncerramentoPorSinal([] { _exit(7); });
        // Como o motor embutido do Firebird: um tratador que engole o SIGTERM.
        std::signal(SIGTERM, [](int) {});
        int Argc = 0;
        QCoreApplication App(Argc, nullptr);
        kill(getpid(), SIGTERM);
        alarm(10); // sem o encerramento, o alarme termina o filho com outro código
        App.exec();
        _exit(1);
    }
    int Estado = 0;
    ASSERT_EQ(waitpid(Filho, &Estado, 0), Filho);
    ASSERT_TRUE(WIFEXITED(Estado));
    EXPECT_EQ(WEXITSTATUS(Estado), 7);
}
