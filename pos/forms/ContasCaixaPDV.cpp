// O que os diálogos do caixa do balcão compartilham: a lista de bancos ou cofres e o valor.
#include "pos/forms/ContasCaixaPDV.h"

#include "core/forms/TFrmAvisoSistema.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTimer>

void CarregarContasCaixa(QComboBox* Lista, TOrigemCaixa Origem)
{
    // Clearing first makes a change of origin replace the list. If the query throws, the list
    // stays empty.
    Lista->clear();
    // Each item keeps the account or safe ID as its data, for ContaEscolhida.
    for (const TContaCaixa& Conta : CaixaPDV::ListarContas(Origem))
        Lista->addItem(Conta.Dados, Conta.ID);
    // Index -1 leaves nothing chosen, so ContaEscolhida returns 0 until the user picks an entry.
    Lista->setCurrentIndex(-1);
}

int ContaEscolhida(const QComboBox* Lista)
{
    return Lista->currentIndex() < 0 ? 0 : Lista->currentData().toInt();
}

void RestringirValor(QLineEdit* Edit)
{
    // The validator is parented to the edit and is deleted with it. The pattern accepts empty text
    // and any mix of digits and commas, including several commas.
    Edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), Edit));
}

std::optional<CaixaPDV::TOperador> OperadorDoDialogo(QDialog& Dialogo, int ID,
                                                     const QString& TituloNaoEncontrado)
{
    // The reject is queued with a zero timer, so it runs after the current event, such as the show
    // event, has returned instead of closing the dialog inside it.
    const auto Cancelar = [&Dialogo] { QTimer::singleShot(0, &Dialogo, &QDialog::reject); };
    // A missing or non-positive code closes the dialog without a message.
    if (ID <= 0) {
        Cancelar();
        return std::nullopt;
    }
    try {
        auto Operador = CaixaPDV::LerOperador(ID);
        if (!Operador) {
            InformacaoSistema(QStringLiteral("Operador(a) de caixa não encontrado."),
                              TituloNaoEncontrado);
            Cancelar();
        }
        return Operador;
    } catch (const std::exception& E) {
        InformacaoSistema(QStringLiteral("Erro ao consultar operador: ") +
                              QString::fromUtf8(E.what()),
                          QStringLiteral("Erro"));
        Cancelar();
        return std::nullopt;
    }
}
