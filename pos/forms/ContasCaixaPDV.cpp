// O que os diálogos do caixa do balcão compartilham: a lista de bancos ou cofres e o valor.
#include "pos/forms/ContasCaixaPDV.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

void CarregarContasCaixa(QComboBox* Lista, TOrigemCaixa Origem)
{
    Lista->clear();
    for (const TContaCaixa& Conta : CaixaPDV::ListarContas(Origem))
        Lista->addItem(Conta.Dados, Conta.ID);
    Lista->setCurrentIndex(-1);
}

int ContaEscolhida(const QComboBox* Lista)
{
    return Lista->currentIndex() < 0 ? 0 : Lista->currentData().toInt();
}

void RestringirValor(QLineEdit* Edit)
{
    Edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), Edit));
}
