// Categoria de log dos dispositivos do balcão.
#include "devices/LogDispositivos.h"

Q_LOGGING_CATEGORY(lcDispositivos, "orvi.devices", QtInfoMsg)
