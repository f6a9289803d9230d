// Categoria de log dos dispositivos do balcão.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDispositivos)
