// O fim do processo passa por aqui, para que os testes possam interceptá-lo.
#pragma once

#include <functional>

/// Termina o processo de imediato com o código dado, depois da limpeza que o chamador já fez
/// (nenhum destrutor de formulário roda). Com um interceptador instalado, chama-o em vez de
/// terminar e lança EProcessoTerminado, que desenrola a pilha até o teste.
[[noreturn]] void TerminarProcesso(int Codigo = 0);

/// Lançada por TerminarProcesso quando há interceptador (só em testes).
struct EProcessoTerminado
{
    int Codigo;
};

/// Instala (ou, com nullptr, remove) o interceptador de TerminarProcesso.
void DefinirInterceptadorTermino(std::function<void(int)> Interceptador);
