// O que os diálogos do caixa do balcão compartilham: a lista de bancos ou cofres e o valor.
#pragma once

#include "pos/caixa/TCaixaPDV.h"

class QComboBox;
class QLineEdit;

/// Enche a lista com as contas correntes ou os cofres abertos, sem nenhum escolhido.
void CarregarContasCaixa(QComboBox* Lista, TOrigemCaixa Origem);
/// A conta ou cofre escolhido; 0 sem escolha.
int ContaEscolhida(const QComboBox* Lista);
/// O campo de valor aceita só dígitos e ",".
void RestringirValor(QLineEdit* Edit);
