/*
 * Blocks SIGTERM, SIGINT and SIGHUP in the calling thread, a mask that threads created afterwards
 * inherit, and waits for them in a detached thread. Each signal queues Encerrar onto the
 * application object's thread; with no QCoreApplication the process exits at once with code 128
 * plus the signal number.
 */
#include "platform/ui/EncerramentoPorSinal.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <csignal>
#include <pthread.h>
#include <thread>

void InstalarEncerramentoPorSinal(std::function<void()> Encerrar)
{
    sigset_t Sinais;
    sigemptyset(&Sinais);
    sigaddset(&Sinais, SIGTERM);
    sigaddset(&Sinais, SIGINT);
    sigaddset(&Sinais, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &Sinais, nullptr);
    std::thread([Sinais, Encerrar = std::move(Encerrar)] {
        for (;;) {
            int Sinal = 0;
            if (sigwait(&Sinais, &Sinal) != 0)
                continue;
            if (auto* App = QCoreApplication::instance())
                QMetaObject::invokeMethod(App, Encerrar, Qt::QueuedConnection);
            else
                std::_Exit(128 + Sinal);
        }
    }).detach();
}
