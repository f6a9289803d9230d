// Categoria de log do modelo e do XML da NF-e.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcNFe)
