/*
 * Sends process termination through an optional hook kept in a function-local static. When no hook
 * is set, it flushes every C stream and ends the process with _Exit.
 */
#include "core/Processo.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::function<void(int)>& Interceptador()
{
    static std::function<void(int)> Funcao;
    return Funcao;
}

} // namespace

void TerminarProcesso(int Codigo)
{
    if (Interceptador()) {
        Interceptador()(Codigo);
        throw EProcessoTerminado{Codigo};
    }
    std::fflush(nullptr);
    std::_Exit(Codigo);
}

void DefinirInterceptadorTermino(std::function<void(int)> Funcao)
{
    Interceptador() = std::move(Funcao);
}
