// Velocidade serial fora da tabela padrão do termios.
#pragma once

/// Aplica a velocidade em bits por segundo ao tty aberto, mesmo fora das constantes Bnnnn.
/// Falso quando o driver recusa.
bool DefinirBaudArbitrario(int Handle, int Baud);
