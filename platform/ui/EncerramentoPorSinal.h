// Pedido de encerramento do sistema operacional (SIGTERM, SIGINT, SIGHUP) tratado na fila de
// eventos da janela, e não pelos tratadores que as bibliotecas instalam.
#pragma once

#include <functional>

/// Bloqueia os três sinais em todo o processo (chame no começo do main, antes de qualquer
/// thread) e os espera numa thread própria; cada um chama Encerrar na thread da interface.
/// O motor embutido do Firebird instala tratadores que engolem o SIGTERM: com os sinais
/// bloqueados eles nunca rodam, e um desligamento da máquina fecha o programa direito.
void InstalarEncerramentoPorSinal(std::function<void()> Encerrar);
