// Velocidade serial fora da tabela padrão do termios (termios2 do Linux).
// Fica num arquivo à parte: o termios do kernel e o da libc não convivem no mesmo fonte.
#include "devices/portas/BaudArbitrario.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

bool DefinirBaudArbitrario(int Handle, int Baud)
{
    struct termios2 T;
    if (ioctl(Handle, TCGETS2, &T) < 0)
        return false;
    T.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    T.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    T.c_ispeed = unsigned(Baud);
    T.c_ospeed = unsigned(Baud);
    return ioctl(Handle, TCSETS2, &T) == 0;
}
