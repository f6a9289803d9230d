// Verificação e download de atualizações do programa.
#pragma once

#include <QDialog>

/// Verificação e download de atualizações do programa. Por ora mostra só o título.
class TFrmAtualiza : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmAtualiza(QWidget* Dono = nullptr);
};
