// O que os diálogos do caixa do balcão compartilham: a lista de bancos ou cofres e o valor.
#pragma once

#include "pos/caixa/TCaixaPDV.h"

#include <optional>

class QComboBox;
class QDialog;
class QLineEdit;
class QString;

/// Enche a lista com as contas correntes ou os cofres abertos, sem nenhum escolhido.
void CarregarContasCaixa(QComboBox* Lista, TOrigemCaixa Origem);
/// A conta ou cofre escolhido; 0 sem escolha.
int ContaEscolhida(const QComboBox* Lista);
/// O campo de valor aceita só dígitos e ",".
void RestringirValor(QLineEdit* Edit);
/// O operador do código digitado no diálogo. Sem código, sem cadastro ("Operador(a) de caixa não
/// encontrado.", com o título dado) ou com erro na consulta, avisa e fecha o diálogo cancelado.
std::optional<CaixaPDV::TOperador> OperadorDoDialogo(QDialog& Dialogo, int ID,
                                                     const QString& TituloNaoEncontrado);
