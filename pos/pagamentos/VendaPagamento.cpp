// O que os diálogos de pagamento do balcão fazem na linha da venda e nos títulos dela.
#include "pos/pagamentos/VendaPagamento.h"

#include "core/RotinasGerais.h"
#include "platform/db/TConsulta.h"

int InteiroVenda(TConsulta& Venda, const char* Coluna)
{
    // A closed query or one with no row gives 0, so keys can be read before the sale is loaded.
    if (!Venda.Ativa() || Venda.Vazia())
        return 0;
    return Venda.Campo(QLatin1String(Coluna)).AsInteger();
}

QDate EmissaoVenda(TConsulta& Venda)
{
    QDate Data;
    if (Venda.Ativa() && !Venda.Vazia())
        Data = Venda.Campo(QStringLiteral("EMISSAO")).AsDate();
    // A null or invalid EMISSAO also falls back to today, so parcel dates never start from an
    // invalid date.
    return Data.isValid() ? Data : QDate::currentDate();
}

void GravarVendaEditada(TConsulta& Venda)
{
    // On a row that is neither in edit nor in insert this does nothing, so calling it twice in a
    // row is harmless.
    if (Venda.Estado() == TEstadoConsulta::Editando || Venda.Estado() == TEstadoConsulta::Inserindo)
        Venda.Gravar();
}

void DefinirColunaVenda(TConsulta& Venda, const char* Coluna, const QVariant& Valor)
{
    if (!Venda.Ativa() || Venda.Vazia())
        return;
    // Only a browsing row is put into edit; a row already in edit or insert keeps its state.
    if (Venda.Estado() == TEstadoConsulta::Navegando)
        Venda.Editar();
    Venda.Campo(QLatin1String(Coluna)).Definir(Valor);
}

void DefinirChaveVenda(TConsulta& Venda, const char* Coluna, int Valor)
{
    DefinirColunaVenda(Venda, Coluna, ChaveOuNulo(Valor));
}

Currency SomarColuna(TConsulta& Consulta, const QString& Coluna)
{
    Currency Soma;
    if (!Consulta.Ativa() || Consulta.Vazia())
        return Soma;
    const int Atual = Consulta.Linha();
    // Walks every row and then returns to the row that was current, so a grid showing the query
    // keeps its position.
    for (Consulta.Primeiro(); !Consulta.Eof(); Consulta.Proximo())
        Soma += Consulta.Campo(Coluna).AsCurrency();
    Consulta.IrPara(Atual);
    return Soma;
}

void AtualizarClienteFormaPagtoVenda(TConsulta& Venda, int Cliente, int FormaPagto)
{
    if (!Venda.Ativa() || Venda.Vazia())
        return;
    DefinirChaveVenda(Venda, "ID_CLIENTE", Cliente);
    DefinirChaveVenda(Venda, "ID_FORMAPAGTO", FormaPagto);
    // Saved here without a state check, since DefinirChaveVenda has left the row in edit.
    Venda.Gravar();
}

QString HistoricoPagamentoVenda(int Venda)
{
    return QStringLiteral("ORIGEM: NFC-e | CÓDIGO DA VENDA: ") + QString::number(Venda);
}

QString DocumentoParcelaVenda(int Venda, int Parcela)
{
    // For sale 57, parcel 12, this gives "57/012".
    return QString::number(Venda) + QLatin1Char('/') + ZerosEsquerda(QString::number(Parcela), 3);
}

QVariant ChaveOuNulo(int Valor)
{
    // Both 0 and -3 give a null QVariant.
    return Valor > 0 ? QVariant(Valor) : QVariant();
}
