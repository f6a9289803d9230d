// Janela "Sobre" do programa.
#pragma once

#include <QDialog>

/// Janela "Sobre" do programa, aberta modalmente pelo menu Ajuda; fora do registro de telas.
/// Por ora mostra só o título: "Sistema " seguido do título da aplicação.
class TFrmAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmAboutBox(QWidget* Dono = nullptr);
};
