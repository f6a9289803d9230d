// Tela de venda do PDV.
#pragma once

#include <QDialog>

/// Tela de venda do PDV. Por ora mostra só o título.
class TFrmPDV : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmPDV(QWidget* Dono = nullptr);
};
